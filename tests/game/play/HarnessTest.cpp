// The scripted-run harness on the real map 1: streaming, the camera, and the same script giving the same run.
#include <string>

#include "InputScript.h"
#include "PlayTestEnv.h"
#include "ScriptedRun.h"
#include "TestEnv.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/director/Director.h"
#include "engine/platform/GLViewEGL.h"
#include "frame/AppManager.h"

namespace {

// Right from the end of the ready pause, a jump every 45 frames (over gaps, enemies and their bullets), and
// the fire held by auto-shoot.
std::string walkAndJump(long frames)
{
    // Right is pressed once and never released, so the walk lasts for the whole run.
    std::string text = "61 press right\n";
    // For 200 frames the jumps start at 90, 135 and 180 and are let go at 96, 141 and 186. A jump
    // begun in the last few frames gets its release step after the end of the run.
    for (long f = 90; f < frames; f += 45) {
        text += std::to_string(f) + " press jump\n" + std::to_string(f + 6) + " release jump\n";
    }
    return text;
}

} // namespace

class HarnessTest : public PlayTest {
protected:
    /// A fresh launch on the generated levels with a store of its own: the game as the launcher starts it, with
    /// drawing off (an input-only view; the headless GL context stays current, so pictures still load).
    void launch(const std::string& storeName)
    {
        engine::Director* director = engine::Director::getInstance();
        // The director, the app and the store outlive a single run in this process, so all three
        // are dropped first. Anything left over would make a second run start differently from the
        // first.
        director->resetForTests();
        AppManager::destroyInstanceForTests();
        engine::UserDefault::purgeForTests();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The search and writable paths are set before the app is created below, so that it starts
        // on these levels and on this run's own store.
        files->setSearchPaths({testenv::binaryDir() + "assets/"});
        files->setWritablePath(testenv::makeTempDir(storeName));
        engine::GLView* input = engine::GLView::create("harness");
        // Frame and design size are equal, so the view scales by 1 and a touch position is the
        // same in both.
        input->setFrameSize(1200.f, 720.f);
        input->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(input);
        view_->makeCurrent();
        // The app the fixture held was destroyed above, so the pointer has to be taken again
        // before anything uses it.
        app_ = AppManager::getInstance();
        director->runWithScene(app_);
        app_->startApp();
    }

    // Map and seed are fixed, so two runs differ only by the script, the number of frames and the
    // store's name. Each call launches afresh, which replaces app_; do not keep an older pointer
    // across it.
    harness::RunReport run(const std::string& storeName, const std::string& script, long frames)
    {
        launch(storeName);
        std::string error;
        std::optional<harness::InputScript> input = harness::InputScript::parse(script, &error);
        // ASSERT cannot be used in a function that returns a value. A script that does not parse
        // is recorded as a failure and the run goes on with an empty one.
        EXPECT_TRUE(input) << error;
        harness::RunConfig config;
        config.map = 1;
        config.seed = 42;
        config.maxFrames = frames;
        config.invulnerable = true;
        return harness::ScriptedRun::runHeadless(config, input ? *input : harness::InputScript{});
    }
};

TEST_F(HarnessTest, MapOneStreamsAndTheCameraFollowsWithoutErrors)
{
    // Capturing starts before the launch, so errors logged while the app starts and loads are
    // checked too.
    engine::LogCapture log;
    const harness::RunReport report = run("harness_map1", walkAndJump(3600), 3600);
    // The run leaves the director on its input-only view; this puts the fixture's own view back
    // before the checks.
    engine::Director::getInstance()->setOpenGLView(view_);
    SCOPED_TRACE(report.toText());
    EXPECT_NE(report.endState, "not-started");
    EXPECT_NE(report.endState, "lost");
    EXPECT_GT(report.frames, 600);
    EXPECT_GE(report.chunksCreated, 5) << "chunks ahead stream in";
    EXPECT_GE(report.chunksRemoved, 1) << "chunks behind stream out";
    // The screen is 1200 wide, so this is two and a half screens of travel.
    EXPECT_GT(report.cameraMaxX, 3000.f) << "the camera followed the player";
    // One hash is taken for each full 60 frames, and the division drops the rest: 3600 frames give
    // 60 hashes, 659 give 10.
    EXPECT_EQ(report.hashes.size(), static_cast<size_t>(report.frames / 60));
    for (const engine::LogCapture::Line& line : log.lines()) {
        // Without a JVM every Java call fails by design and says so.
        if (line.tag == "JniHelper") continue;
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.tag << ": " << line.message;
    }
}

TEST_F(HarnessTest, TheSameScriptGivesTheSameRun)
{
    // Regenerating nothing: the test compares two runs of this build, never a stored value.
    const std::string script = walkAndJump(1200);
    const harness::RunReport first = run("harness_first", script, 1200);
    const harness::RunReport second = run("harness_second", script, 1200);
    // Two empty lists would compare equal, so this first makes sure that the run got far enough to
    // mean something. A full run of 1200 frames has 20 hashes.
    ASSERT_GE(first.hashes.size(), 10u);
    EXPECT_EQ(first.hashes, second.hashes);
    EXPECT_EQ(first.toText(), second.toText());

    // A different input gives a different run: the hash sees the game.
    const harness::RunReport standing = run("harness_standing", "", 1200);
    EXPECT_NE(standing.hashes, first.hashes);
}

TEST(InputScriptTest, ParsesStepsInFrameOrderAndNamesTheBadLine)
{
    std::string error;
    // The release at 120 is written first but must come last. The comment line, the empty line and
    // the trailing comment give no steps.
    std::optional<harness::InputScript> script =
        harness::InputScript::parse("# a run\n\n120 release right\n61 press right  # go\n61 press auto\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[0].frame, 61);
    EXPECT_EQ(script->steps[0].button, harness::Button::Right);
    EXPECT_TRUE(script->steps[0].press);
    EXPECT_EQ(script->steps[1].button, harness::Button::AutoShoot) << "same frame keeps the file order";
    EXPECT_FALSE(script->steps[2].press);
    EXPECT_FALSE(script->answersVideo());

    // A tap is a press and a release in one frame; a video answer carries its status.
    script = harness::InputScript::parse("700 tap buy\n650 answer video 5\n640 press pause\n", &error);
    ASSERT_TRUE(script) << error;
    // Three lines make four steps, because the tap counts twice: 640 pause, 650 answer, 700 press,
    // 700 release.
    ASSERT_EQ(script->steps.size(), 4u);
    EXPECT_EQ(script->steps[0].button, harness::Button::Pause);
    EXPECT_EQ(script->steps[1].kind, harness::StepKind::AnswerVideo);
    EXPECT_EQ(script->steps[1].status, 5);
    EXPECT_EQ(script->steps[2].kind, harness::StepKind::Press);
    EXPECT_EQ(script->steps[2].button, harness::Button::Buy);
    EXPECT_EQ(script->steps[3].kind, harness::StepKind::Release);
    EXPECT_EQ(script->steps[3].frame, 700);
    EXPECT_TRUE(script->answersVideo());

    // Each message is only a part of the expected error. Frames and statuses must be plain digits,
    // so even "+5" is refused, and the twenty-digit frame is too large for a 64-bit number and
    // must fail instead of wrapping round.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"10 press\n", "line 1: expected"},
        {"1 press left\nx press left\n", "line 2: bad frame 'x'"},
        {"-3 press left\n", "bad frame '-3'"},
        {"99999999999999999999 press left\n", "bad frame"},
        {"+5 press left\n", "bad frame '+5'"},
        {"5 hold left\n", "expected press or release"},
        {"5 press fire\n", "unknown button 'fire'"},
        {"5 press left now\n", "unexpected 'now'"},
        {"5 answer video\n", "expected 'answer video <status>'"},
        {"5 answer jump 5\n", "only the video is answered"},
        {"5 answer video x\n", "bad status 'x'"},
        {"5 answer video +5\n", "bad status '+5'"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        // Without this, the message left by the row before could satisfy the search below.
        error.clear();
        EXPECT_FALSE(harness::InputScript::parse(c.text, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    EXPECT_FALSE(harness::InputScript::load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
    // A directory opens as a stream that reads nothing; it must not pass for an empty script.
    EXPECT_FALSE(harness::InputScript::load("/", &error));
    EXPECT_NE(error.find("cannot read '/': it is a directory"), std::string::npos) << error;
}

TEST(InputScriptTest, AStoreLineGivesTheStoreTheRunStartsWith)
{
    std::string error;
    std::optional<harness::InputScript> script = harness::InputScript::parse(
        "# made by hand\nstore coins 1250 lives 2 weapons 2 1 3 1 1 4\n61 press right\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(script->store.has_value());
    EXPECT_EQ(script->store->coins, 1250);
    EXPECT_EQ(script->store->lives, 2);
    const int levels[] = {2, 1, 3, 1, 1, 4};
    for (int type = 0; type < 6; ++type) EXPECT_EQ(script->store->weapons[type], levels[type]) << type;
    // Writing the store out gives back the line it was read from, without the line end.
    EXPECT_EQ(script->store->toLine(), "store coins 1250 lives 2 weapons 2 1 3 1 1 4");
    EXPECT_EQ(script->steps.size(), 1u) << "the store line is no step";
    // No store line leaves the optional empty, which is different from a store with zero coins and
    // lives.
    EXPECT_FALSE(harness::InputScript::parse("61 press right\n", &error)->store.has_value());

    // The line is strict: fixed word order, plain digits, and exactly six weapon levels from 1 to
    // 4, so 0 and 5 are refused. Five levels break the pattern, while a seventh is reported as an
    // unexpected word, since the six before it already made a complete store.
    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"store coins 5 lives 0 weapons 1 1 1 1 1 1\nstore coins 5 lives 0 weapons 1 1 1 1 1 1\n",
         "line 2: a second store line"},
        {"store coins -1 lives 0 weapons 1 1 1 1 1 1\n", "line 1: expected 'store coins"},
        {"store coins 5 lives 4 weapons 1 1 1 1 1 1\n", "expected 'store coins"},
        {"store coins 5 lives 0 weapons 1 1 1 1 1\n", "expected 'store coins"},
        {"store coins 5 lives 0 weapons 1 1 5 1 1 1\n", "expected 'store coins"},
        {"store coins 5 lives 0 weapons 0 1 1 1 1 1\n", "expected 'store coins"},
        {"store lives 0 coins 5 weapons 1 1 1 1 1 1\n", "expected 'store coins"},
        {"store coins 5x lives 0 weapons 1 1 1 1 1 1\n", "expected 'store coins"},
        {"store coins +5 lives 0 weapons 1 1 1 1 1 1\n", "expected 'store coins"},
        {"store coins 5 lives 0 weapons 1 1 1 1 1 1 1\n", "unexpected '1'"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        error.clear();
        EXPECT_FALSE(harness::InputScript::parse(c.text, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(HarnessTest, AStoreLineIsTheSavedStoreWhenTheMapStarts)
{
    // A new player's store would start the soldier with 3 lives, 0 coins and every weapon at level 1.
    const harness::RunReport report =
        run("store_line", "store coins 1250 lives 2 weapons 3 1 1 1 1 4\n", 10);
    EXPECT_EQ(report.endState, "running");
    EXPECT_EQ(report.coins, 1250);
    EXPECT_EQ(report.lives, 5) << "two extra lives bought";
    EXPECT_EQ(app_->getBonusHealth(), 2);
    // Weapon indexes follow the order in the line, so index 0 has the first level, 3, and index 5
    // the last, 4.
    EXPECT_EQ(app_->getLVBullet(0), 3);
    EXPECT_EQ(app_->getLVBullet(1), 1);
    EXPECT_EQ(app_->getLVBullet(5), 4);
}
