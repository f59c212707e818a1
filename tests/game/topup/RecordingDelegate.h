/*
 * Keeps the first three arguments of each result in the order they arrive, leaving out the fourth,
 * so that a test can compare them later.
 */
#pragma once

#include <string>
#include <vector>

#include "services/IAVNDelegate.h"

/// What the top-up client's delegate heard.
struct HeardResult {
    int status;
    std::string tranId;
    int amount;
};

class RecordingDelegate : public IAVNDelegate {
public:
    void onResultIAVN(int status, const std::string& tranId, int amount, const std::string&) override
    {
        heard.push_back({status, tranId, amount});
    }
    std::vector<HeardResult> heard;
};
