#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Debug chatter drowns failure output; tests that check logs use LogCapture, which sees every level.
    engine::Log::setStderrEnabled(std::getenv("RUNGUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
