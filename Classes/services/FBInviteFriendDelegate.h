#pragma once

#include <string>
#include <vector>

/// Told the friend ids invited now that were not invited before.
class FBInviteFriendDelegate {
public:
    virtual ~FBInviteFriendDelegate() = default;
    virtual void onInviteFriends(std::vector<std::string> ids) { (void)ids; }
};
