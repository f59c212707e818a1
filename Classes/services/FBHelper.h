#pragma once

#include <string>

#include "engine/base/Ref.h"

/// Bridge to the social network's Java helper "com/games/helper/fb/FBHelper". A process-wide singleton made on
/// first use and kept until the process ends. For now it carries event logging only.
class FBHelper : public engine::Ref {
public:
    static FBHelper* getInstance();

    /// Java "logEvent"(name).
    void logEvent(const std::string& name);

private:
    FBHelper() = default;
    static FBHelper* mInstance;
};
