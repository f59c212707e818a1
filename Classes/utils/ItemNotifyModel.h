#pragma once

#include <cstdint>
#include <string>

/// One record of the notification file.
struct ItemNotifyModel {
    int64_t value = 0;
    std::string text;
};
