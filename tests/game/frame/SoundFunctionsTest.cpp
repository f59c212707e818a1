/*
 * Checks the free sound functions and the app's volume setters by recording the calls that reach
 * the audio layer and comparing them, as text and in order, with the expected ones. The fixture
 * launches the app first and starts recording afterwards, and the tests restart the recording
 * whenever earlier calls would get in the way. Two rules stand out: below a volume of 0.05 nothing
 * is played, and the app's music setter can change the volume without saving it.
 */
#include <string>
#include <vector>

#include "FrameTestEnv.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/data/UserDefault.h"
#include "frame/AppManager.h"
#include "frame/GameSound.h"
#include "res/Res.h"

namespace {

std::vector<std::string> recordedCalls()
{
    std::vector<std::string> out;
    for (const engine::AudioRecorder::Call& call : engine::AudioRecorder::calls()) out.push_back(call.toString());
    return out;
}

class SoundFunctionsTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        app_->startApp();
        music_ = Res::getFullPathSound(1);
        effect_ = Res::getFullPathSound(11);
        record();
    }
    void TearDown() override
    {
        // The recorder is shared by the whole process, so leaving it on would carry calls over
        // into later tests.
        engine::AudioRecorder::setEnabled(false);
        engine::AudioRecorder::clear();
        FrameTest::TearDown();
    }
    static void record()
    {
        engine::AudioRecorder::clear();
        engine::AudioRecorder::setEnabled(true);
    }
    std::string music_, effect_;
};

TEST_F(SoundFunctionsTest, MusicPlaysFromAVolumeOfFiveHundredths)
{
    setValueMusic(0.04f);
    EXPECT_FLOAT_EQ(app_->getValueMusic(), 0.04f);
    // Restarts the recording so that anything the volume setter itself recorded is not counted.
    record();
    playSoundBg(1);
    // Below the threshold even the stop call is left out, so the request has no effect on the
    // player at all.
    EXPECT_EQ(recordedCalls(), std::vector<std::string>{});

    setValueMusic(0.05f);
    record();
    playSoundBg(1);
    EXPECT_EQ(recordedCalls(), (std::vector<std::string>{"stopBackgroundMusic(true)",
                                                         "preloadBackgroundMusic(" + music_ + ")",
                                                         "playBackgroundMusic(" + music_ + ",true)"}));
    EXPECT_TRUE(isPlayingBG());
    pauseSoundBG();
    EXPECT_FALSE(isPlayingBG());
    resumeSoundBG();
    EXPECT_TRUE(isPlayingBG());
    stopSoundBg();
    EXPECT_FALSE(isPlayingBG());
}

TEST_F(SoundFunctionsTest, EffectsGiveZeroBelowFiveHundredthsAndAnIdAtOrAbove)
{
    setValueEff(0.049f);
    record();
    EXPECT_EQ(playSoundEffect(11, false), 0);
    // playMusic depends on the effects volume, not the music volume: it stays silent here and
    // plays, without looping, once the effects volume is 0.5.
    playMusic(1);
    EXPECT_EQ(recordedCalls(), std::vector<std::string>{});

    setValueEff(0.5f);
    record();
    const int first = playSoundEffect(11, true);
    const int second = playSoundEffect(11, false);
    EXPECT_GE(first, 0);
    EXPECT_NE(first, second);
    playMusic(1);
    EXPECT_EQ(recordedCalls(), (std::vector<std::string>{"play2d(" + effect_ + ",true,0.5)",
                                                         "play2d(" + effect_ + ",false,0.5)",
                                                         "preloadBackgroundMusic(" + music_ + ")",
                                                         "playBackgroundMusic(" + music_ + ",false)"}));
    stopSoundEffect(static_cast<unsigned int>(first));
    record();
    // Stops everything before it plays, and plays at full volume even though the effects volume is
    // 0.5.
    playSoundNew(11);
    stopSoundEffect();
    EXPECT_EQ(recordedCalls(), (std::vector<std::string>{"stopAll()", "play2d(" + effect_ + ",false,1)", "stopAll()"}));
}

// Both branches of setValueM reach the players; only the saving one changes the saved key.
TEST_F(SoundFunctionsTest, SettingVolumesThroughTheAppReachesThePlayers)
{
    auto* store = engine::UserDefault::getInstance();
    app_->setValueM(0.3f, false);
    EXPECT_FLOAT_EQ(store->getFloatForKey("vmusicapp", -1.f), 0.3f);
    // The second argument chooses the branch: true changes the live volume to 0.7 but leaves the
    // stored 0.3 alone.
    app_->setValueM(0.7f, true);
    EXPECT_FLOAT_EQ(store->getFloatForKey("vmusicapp", -1.f), 0.3f);
    EXPECT_FLOAT_EQ(app_->getValueMusic(), 0.7f);
    app_->setValueE(0.2f);
    EXPECT_FLOAT_EQ(store->getFloatForKey("veffapp", -1.f), 0.2f);
    EXPECT_FLOAT_EQ(app_->getValueEff(), 0.2f);
    EXPECT_EQ(recordedCalls(), (std::vector<std::string>{"setBackgroundMusicVolume(0.3)", "setBackgroundMusicVolume(0.7)",
                                                         "setEffectsVolume(0.2)"}));
}

} // namespace
