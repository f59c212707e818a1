/*
 * Swaps the global file paths for a test's own and later restores them; enter() has to run inside
 * a test, since it takes the folder name from gtest's current test.
 */
#include "FileSandbox.h"

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"

namespace testenv {

void FileSandbox::enter()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    savedPaths_ = files->getSearchPaths();
    savedWritable_ = files->getWritablePath();
    files->setSearchPaths({binaryDir() + "assets/"});
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
        // A slash left in the name would make nested folders instead of one.
        if (c == '/') c = '_';
    }
    files->setWritablePath(makeTempDir(name));
    engine::UserDefault::purgeForTests();
}

void FileSandbox::leave()
{
    engine::UserDefault::purgeForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths(savedPaths_);
    files->setWritablePath(savedWritable_);
}

} // namespace testenv
