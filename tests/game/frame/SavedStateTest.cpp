/*
 * Proves that game state outlives the process that changed it. The parent test walks a cumulative
 * table of steps and starts this binary twice per step: one child applies the actions, and a
 * second, fresh child writes what it loads to a report file. The processes share nothing in
 * memory; the directory and the script travel through environment variables, and the report and
 * the child's output come back as files in that directory. A step's report is compared as one line
 * of text with the expected line in the table.
 */
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "frame/AppManager.h"

extern char** environ;

namespace {

// The saved state is checked across processes: each step runs this binary again, filtered to the child test
// below, which launches the game state from the store in FRAME_STATE_DIR, runs FRAME_STATE_ACTIONS and, for
// "report", writes what a fresh launch reads back.
const char* const kDirVar = "FRAME_STATE_DIR";
const char* const kActionsVar = "FRAME_STATE_ACTIONS";
const char* const kReportFile = "report.txt";

// The parent compares this text literally with the readBack strings, so a change of label, order
// or spacing here must be made in the table too. It has to stay on one line, because the parent
// reads a single line back.
std::string report(AppManager* app)
{
    std::ostringstream out;
    out << "max=" << app->getMaxLevel() << " coin=" << app->getCoin() << " sound=" << app->soundIsPlay()
        << " health=" << app->getBonusHealth() << " bullets=";
    for (int type = 0; type < 6; ++type) out << (type ? "," : "") << app->getLVBullet(type);
    return out.str();
}

TEST(SavedStateChild, Run)
{
    // In an ordinary run of the whole binary the variables are absent and the test skips itself,
    // so it does work only when runChild has set both.
    const char* dir = std::getenv(kDirVar);
    const char* actions = std::getenv(kActionsVar);
    if (!dir || !actions) GTEST_SKIP() << "runs only as the child of SavedStateTest";

    engine::Director::getInstance()->resetForTests();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({testenv::binaryDir() + "assets/"});
    files->setWritablePath(dir);
    engine::UserDefault::purgeForTests();
    engine::Device::setLanguageCodeOverride("en");
    AppManager* app = AppManager::getInstance();
    engine::Director::getInstance()->runWithScene(app);
    app->startApp();

    std::istringstream script(actions);
    // Splits the script at semicolons and runs the pieces in order: "coin:250;coin:-75" adds 250,
    // then -75, which takes a balance of 0 to 175.
    for (std::string op; std::getline(script, op, ';');) {
        int a = 0;
        int b = 0;
        if (op == "report") {
            std::ofstream(std::string(dir) + kReportFile) << report(app);
        } else if (op == "complete") {
            app->completeLevel();
        } else if (std::sscanf(op.c_str(), "coin:%d", &a) == 1) {
            app->addCoin(a);
        } else if (std::sscanf(op.c_str(), "level:%d", &a) == 1) {
            app->setLevel(a);
        } else if (std::sscanf(op.c_str(), "bullet:%d:%d", &a, &b) == 2) {
            // The script gives the level first and the weapon type second, so "bullet:3:2" sets
            // type 2 to level 3 and shows up as the third number in the report.
            app->setLVBullet(a, b);
            EXPECT_EQ(app->getLVBullet(b), a) << "read back from the store at once";
        } else if (!op.empty()) {
            // A mistyped action fails the child, whose non-zero exit makes runChild return false
            // in the parent.
            FAIL() << "bad action " << op;
        }
    }
    engine::Director::getInstance()->resetForTests();
}

/// Runs the child test in a new process; true when it exited 0.
bool runChild(const std::string& dir, const std::string& actions)
{
    const std::string filter = "--gtest_filter=SavedStateChild.Run";
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        // Tests whether the entry begins with either name. Inherited copies are dropped because
        // with two entries for one name it would be unclear which value the child reads.
        if (text.rfind(kDirVar, 0) != 0 && text.rfind(kActionsVar, 0) != 0) env.push_back(text);
    }
    env.push_back(std::string(kDirVar) + "=" + dir);
    env.push_back(std::string(kActionsVar) + "=" + actions);
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp;
    // The pointers refer to the strings held in env, so nothing may be added to env after this
    // loop: a reallocation would leave them dangling.
    for (std::string& text : env) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::vector<char*> argv{self.data(), const_cast<char*>(filter.c_str()), nullptr};

    // The child's output goes to a file that the failure message shows.
    const std::string logPath = dir + "child.log";
    posix_spawn_file_actions_t actionsToRun;
    posix_spawn_file_actions_init(&actionsToRun);
    posix_spawn_file_actions_addopen(&actionsToRun, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the log when 2 is
    // duplicated from it.
    posix_spawn_file_actions_adddup2(&actionsToRun, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actionsToRun, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actionsToRun);
    int status = 0;
    // posix_spawn returns an error number, not -1, and on failure there is no pid to wait for,
    // hence the short circuit. A child killed by a signal fails WIFEXITED and counts as a failure.
    const bool ok = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        ADD_FAILURE() << "child '" << actions << "' failed:\n" << text.str();
    }
    return ok;
}

struct StateStep {
    const char* what;
    const char* actions; // run in one process
    const char* readBack; // what the next process reads at launch
};

// Cumulative: every step starts from the store the previous steps left.
const StateStep kSteps[] = {
    {"first launch defaults", "", "max=1 coin=0 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"addCoin both signs", "coin:250;coin:-75", "max=1 coin=175 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"spending below zero", "coin:-200", "max=1 coin=-25 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"win the highest map", "level:1;complete", "max=2 coin=-25 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"win below the highest", "level:1;complete", "max=2 coin=-25 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"climb to six", "level:2;complete;level:3;complete;level:4;complete;level:5;complete",
     "max=6 coin=-25 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"win map six as the highest", "level:6;complete", "max=7 coin=-25 sound=1 health=0 bullets=1,1,1,1,1,1"},
    {"level first, weapon second", "bullet:3:2", "max=7 coin=-25 sound=1 health=0 bullets=1,1,3,1,1,1"},
};

TEST(SavedStateTest, NewProcessReadsBackWhatTheLastOneSaved)
{
    const std::string dir = testenv::makeTempDir("SavedStateTest");
    for (const StateStep& step : kSteps) {
        SCOPED_TRACE(step.what);
        // Stops at the first broken child, since the later steps build on the store this one
        // should have left.
        ASSERT_TRUE(runChild(dir, step.actions));
        // Without this, a child that wrote no report would be judged by the previous step's file.
        // With the file gone, the line stays empty and the comparison fails.
        std::remove((dir + kReportFile).c_str());
        ASSERT_TRUE(runChild(dir, "report"));
        std::ifstream in(dir + kReportFile);
        std::string line;
        std::getline(in, line);
        EXPECT_EQ(line, step.readBack);
    }
}

} // namespace
