#pragma once

#include <string>

/// Told the social network's login answer: the status and four strings as the Java side sends them.
class FBDelegate {
public:
    virtual ~FBDelegate() = default;
    virtual void onLoginFb(int status, const std::string& s1, const std::string& s2, const std::string& s3,
                           const std::string& s4)
    {
        (void)status, (void)s1, (void)s2, (void)s3, (void)s4;
    }
};
