/*
 * Checks how the sound switch governs music and effects, and whether its state is saved. Each case
 * launches the app with a given saved switch, runs a short script of operations, and compares the
 * recorded audio calls, the live switch and the stored key with the table. A separate test records
 * the launch itself and expects the same preloads with the switch on or off.
 */
#include <sstream>
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "res/Res.h"

namespace {

const char* const kSoundKey = "key_save_bg_music";

std::vector<std::string> recordedCalls()
{
    std::vector<std::string> out;
    for (const engine::AudioRecorder::Call& call : engine::AudioRecorder::calls()) out.push_back(call.toString());
    return out;
}

// Replaces {m} with the music's file and {e} with the click effect's.
std::string expand(std::string text)
{
    const std::string music = Res::getSound(1);
    const std::string effect = Res::getSound(11);
    // Each pass replaces the first marker left, three characters long, and the loop ends when none
    // is found. It relies on the file name not containing the marker itself.
    for (size_t at; (at = text.find("{m}")) != std::string::npos;) text.replace(at, 3, music);
    for (size_t at; (at = text.find("{e}")) != std::string::npos;) text.replace(at, 3, effect);
    return text;
}

class SoundTest : public FrameTest {
protected:
    /// Launches with the saved switch (absent = first launch, which means on) and records from then on.
    void launch(bool savedOn, bool absent)
    {
        // The key has to be written before startApp for the launch to see it.
        if (!absent) engine::UserDefault::getInstance()->setBoolForKey(kSoundKey, savedOn);
        app_->startApp();
        // Discards the preloads made during launch, so the table lists only what the script
        // causes.
        engine::AudioRecorder::clear();
        engine::AudioRecorder::setEnabled(true);
    }
};

TEST_F(SoundTest, InitSoundPreloadsTheMusicThenTheEffectsInOrderWhateverTheSwitch)
{
    std::vector<std::string> expected{"preloadBackgroundMusic(" + Res::getSound(1) + ")"};
    for (int id : {2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18}) {
        expected.push_back("preloadEffect(" + Res::getSound(id) + ")");
    }
    for (bool savedOn : {true, false}) {
        SCOPED_TRACE(savedOn ? "sound on" : "sound off");
        engine::UserDefault::getInstance()->setBoolForKey(kSoundKey, savedOn);
        // Unlike launch(), recording starts before startApp here, because the preloads are the
        // subject of the test.
        engine::AudioRecorder::clear();
        engine::AudioRecorder::setEnabled(true);
        app_->startApp();
        engine::AudioRecorder::setEnabled(false);
        EXPECT_EQ(recordedCalls(), expected);
        EXPECT_EQ(app_->soundIsPlay(), savedOn);
    }
    // An empty name would appear on both sides of the comparison above and let it pass without
    // proving anything.
    EXPECT_FALSE(Res::getSound(1).empty());
}

struct SoundCase {
    const char* name;
    bool absentAtLaunch; // first launch: the switch defaults to on
    bool onAtLaunch;
    const char* script; // music = playSoundBackground(1), eff = playSoundEff(11), toggle, flag = toggle flag-only
    // Expected calls in order, with {m} and {e} standing for file names that are filled in when
    // the test runs.
    std::vector<std::string> calls;
    bool onAfter;
    // Kept apart from onAfter because a flag-only toggle changes the live switch without saving
    // it: launched off, "flag" ends with on live and off stored.
    bool savedAfter;
};

class SoundSwitchTest : public SoundTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundSwitchTest, AudioCallsAndSavedSwitchFollowTheScript)
{
    const SoundCase& c = GetParam();
    launch(c.onAtLaunch, c.absentAtLaunch);

    std::istringstream script(c.script);
    for (std::string op; script >> op;) {
        if (op == "music") {
            app_->playSoundBackground(1);
        } else if (op == "eff") {
            app_->playSoundEff(11, true);
        } else if (op == "toggle") {
            app_->setSoundOn_Off(false);
        } else if (op == "flag") {
            app_->setSoundOn_Off(true);
        } else {
            FAIL() << "bad script op " << op;
        }
    }

    std::vector<std::string> expected;
    for (const std::string& call : c.calls) expected.push_back(expand(call));
    EXPECT_EQ(recordedCalls(), expected);
    EXPECT_EQ(app_->soundIsPlay(), c.onAfter);
    // The default is the opposite of the expected value, so a missing key fails instead of passing
    // by accident.
    EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(kSoundKey, !c.savedAfter), c.savedAfter);
}

// Music asked for while the switch is off makes no call but is remembered: "music eff toggle"
// launched off records a single playBackgroundMusic at the toggle, and the effect is lost. Once
// music has started, further toggles pause and resume it. A flag-only toggle makes no audio call,
// so after "flag" the music starts only when "music" asks for it.
const SoundCase kSoundCases[] = {
    {"OnPlayOffOnResumes", true, true, "music toggle toggle",
     {"stopBackgroundMusic(false)", "playBackgroundMusic({m},true)", "pauseBackgroundMusic()",
      "resumeBackgroundMusic()"},
     true, true},
    {"OnEffectThenOffSilencesEffects", true, true, "eff toggle eff",
     {"playEffect({e},false,1,0,1)", "pauseBackgroundMusic()"}, false, false},
    {"OffAtLaunchOnStartsTheRememberedMusic", false, false, "music eff toggle",
     {"playBackgroundMusic({m},true)"}, true, true},
    {"OffAtLaunchOnOffOnResumes", false, false, "music toggle toggle toggle",
     {"playBackgroundMusic({m},true)", "pauseBackgroundMusic()", "resumeBackgroundMusic()"}, true, true},
    {"OffAtLaunchFlagOnlyTouchesNothing", false, false, "flag", {}, true, false},
    {"OffAtLaunchFlagOnlyThenMusicPlays", false, false, "flag music",
     {"stopBackgroundMusic(false)", "playBackgroundMusic({m},true)"}, true, false},
    {"OnWithoutMusicOffOnResumes", true, true, "toggle toggle", {"pauseBackgroundMusic()", "resumeBackgroundMusic()"},
     true, true},
    {"OffWithoutMusicOnResumesNothing", false, false, "toggle", {"resumeBackgroundMusic()"}, true, true},
    {"SavedOnPlayOff", false, true, "music toggle",
     {"stopBackgroundMusic(false)", "playBackgroundMusic({m},true)", "pauseBackgroundMusic()"}, false, false},
};

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Matrix, SoundSwitchTest, ::testing::ValuesIn(kSoundCases),
                         [](const ::testing::TestParamInfo<SoundCase>& param) { return param.param.name; });

} // namespace
