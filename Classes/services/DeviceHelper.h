#pragma once

#include <string>

/// Reads the device identifier from the Java activity "com/games/activities/GameActivity". Stateless.
class DeviceHelper {
public:
    /// Java's answer as UTF-8; "" when the method is missing or answers null.
    static std::string getDeviceId();
};
