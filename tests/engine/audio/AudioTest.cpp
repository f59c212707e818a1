/*
 * Drives the two sound players, SimpleAudioEngine with one music track plus effects and
 * AudioEngine with integer ids, on real files through SDL's dummy driver unless the environment
 * names another. The suite generates its sounds once into a temp dir; around each fixture test the
 * search paths are pointed there and put back, the call recorder is emptied and both players are
 * ended. Playback runs in real time beside the test, so results that need time are polled for. The
 * case without an audio device runs in a second process, where no player has been started yet.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "TestEnv.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/LogCapture.h"
#include "engine/data/FileUtils.h"

using engine::AudioEngine;
using engine::AudioRecorder;
using engine::FileUtils;
using engine::SimpleAudioEngine;
using State = engine::AudioEngine::AudioState;

namespace {

// The low byte goes first whatever the byte order of the host, as WAV requires: 22050 is 0x5622,
// so four bytes come out as 22 56 00 00. The count must not exceed 4, because shifting a 32-bit
// value by 32 or more is undefined.
void putLE(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A mono 16-bit PCM WAV of a 440 Hz tone, written field by field (RIFF, fmt, data).
void writeToneWav(const std::string& path, double seconds, int rate = 22050)
{
    // A fraction of a frame is dropped: 0.05 s at 22050 Hz gives 1102.5, so 1102 frames and 2204
    // bytes of samples.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::string pcm;
    for (uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2.0 * M_PI * 440.0 * i / rate);
        // Going through int16_t and then uint16_t keeps the two's complement bits of a negative
        // sample without sign extension: -8000 becomes 0xE0C0 and is written as C0 E0. The peak of
        // 8000 stays well inside the 16-bit limit of 32767.
        putLE(pcm, static_cast<uint16_t>(static_cast<int16_t>(s * 8000)), 2);
    }
    std::string wav = "RIFF";
    // The RIFF size counts all that follows it: 4 bytes for WAVE, 8 + 16 for the fmt chunk and 8
    // for the data header make 36, plus the samples. With 2204 bytes of samples it is 2240.
    putLE(wav, 36 + static_cast<uint32_t>(pcm.size()), 4);
    wav += "WAVEfmt ";
    putLE(wav, 16, 4);                          // fmt chunk size
    putLE(wav, 1, 2);                           // PCM
    putLE(wav, 1, 2);                           // channels
    putLE(wav, static_cast<uint32_t>(rate), 4); // sample rate
    // Bytes per second: one channel at two bytes a sample, so 44100 for a rate of 22050.
    putLE(wav, static_cast<uint32_t>(rate) * 2, 4);
    putLE(wav, 2, 2);  // block align
    putLE(wav, 16, 2); // bits per sample
    wav += "data";
    putLE(wav, static_cast<uint32_t>(pcm.size()), 4);
    wav += pcm;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything else, such as lame, opens it.
    std::ofstream(path, std::ios::binary) << wav;
}

// Waits for an audio-thread outcome; the mixer plays in real time even on the dummy driver.
// The limit only guards against a hang, it is not a speed check.
bool eventually(const std::function<bool()>& condition)
{
    // A steady clock keeps the limit right even if the system time is changed while waiting.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < limit) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look, for a condition that came true during the final sleep.
    return condition();
}

// Generated sounds in a temp dir that is the only asset root: blip.wav (50 ms), long.wav (3 s),
// music.mp3 (3 s, encoded by the lame CLI) and broken.wav (not audio).
class AudioTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests share these files and a test that
    // moves one has to put it back.
    static void SetUpTestSuite()
    {
        // The 0 keeps a driver already set in the environment; the dummy one is only the default.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // File names are appended directly to this path, so it has to end in a slash.
        s_dir = testenv::makeTempDir("audio");
        writeToneWav(s_dir + "blip.wav", 0.05);
        writeToneWav(s_dir + "long.wav", 3.0);
        writeToneWav(s_dir + "music-src.wav", 3.0, 44100);
        std::ofstream(s_dir + "broken.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEjunkjunkjunk";
        const std::string cmd = "lame --quiet -b 64 '" + s_dir + "music-src.wav' '" + s_dir + "music.mp3'";
        // The status is also non-zero when the shell cannot find lame. It is kept here and checked
        // in SetUp, where each test can then fail with the reason.
        s_haveMp3 = std::system(cmd.c_str()) == 0;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_haveMp3) << "the lame CLI is needed to make the mp3 fixture (scripts/install-deps.sh)";
        // FileUtils is shared by the whole process, so the old roots are saved for TearDown before
        // they are replaced.
        _savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({s_dir});
        AudioRecorder::clear();
    }

    void TearDown() override
    {
        // Recording is switched off before it is emptied, so a test that ended early at an
        // assertion does not leave it on for the next one. Ending both players also stops any
        // looping sound the test left behind.
        AudioRecorder::setEnabled(false);
        AudioRecorder::clear();
        AudioEngine::end();
        SimpleAudioEngine::end();
        FileUtils::getInstance()->setSearchPaths(_savedPaths);
    }

    static std::string s_dir;
    static bool s_haveMp3;
    std::vector<std::string> _savedPaths;
};

std::string AudioTest::s_dir;
bool AudioTest::s_haveMp3 = false;

// Stopping without an argument keeps the loaded music, while stopping with true drops it. The file
// is renamed in between, so a later play can succeed only from the kept data.
TEST_F(AudioTest, MusicPlaysPausesResumesAndStopKeepsItsData)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(sae->playBackgroundMusic("music.mp3", true));
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
    sae->pauseBackgroundMusic();
    // Paused music counts as not playing, unlike a paused effect, which still reports that it is
    // playing.
    EXPECT_FALSE(sae->isBackgroundMusicPlaying());
    sae->resumeBackgroundMusic();
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
    sae->stopBackgroundMusic();
    EXPECT_FALSE(sae->isBackgroundMusicPlaying());

    // The file is gone from disk; the kept data still plays.
    const std::string moved = s_dir + "music-moved.mp3";
    ASSERT_EQ(std::rename((s_dir + "music.mp3").c_str(), moved.c_str()), 0);
    EXPECT_TRUE(sae->playBackgroundMusic("music.mp3", true));
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
    sae->stopBackgroundMusic(true);
    // Capturing starts only here, so a logged file name must come from the failed reload below.
    engine::LogCapture log;
    EXPECT_FALSE(sae->playBackgroundMusic("music.mp3", true)); // released: must load again, and cannot
    EXPECT_TRUE(log.contains("music.mp3"));
    // The rename is undone because the following tests still need music.mp3 in the shared
    // directory.
    ASSERT_EQ(std::rename(moved.c_str(), (s_dir + "music.mp3").c_str()), 0);
}

TEST_F(AudioTest, MusicWithoutLoopEndsAndWavMusicPlays)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(sae->playBackgroundMusic("blip.wav", false));
    EXPECT_TRUE(eventually([&] { return !sae->isBackgroundMusicPlaying(); }));
    ASSERT_TRUE(sae->playBackgroundMusic("blip.wav", true));
    // Three 50 ms effects played one after another measure mixer time: a looping 50 ms track is still
    // on after them, where a single pass would have ended.
    for (int i = 0; i < 3; ++i) {
        // Each effect is waited for before the next one starts, so at least 3 x 50 ms of mixing
        // lie between starting the track and the final check.
        const unsigned id = sae->playEffect("blip.wav");
        ASSERT_NE(id, 0u);
        ASSERT_TRUE(eventually([&] { return !sae->isEffectPlaying(id); }));
    }
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
}

// Three plays of the same 50 ms file are told apart by their ids. The one left alone serves as the
// clock: once it has run out, the paused one, started before it, would have ended too had it kept
// running.
TEST_F(AudioTest, EffectsLoopStopPauseAndResume)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    const unsigned looped = sae->playEffect("blip.wav", true);
    const unsigned paused = sae->playEffect("blip.wav");
    const unsigned once = sae->playEffect("blip.wav");
    // At 3 s this effect far outlasts the 50 ms ones, so it should still be on when they have
    // ended and gives stopAllEffects something to stop.
    const unsigned mp3 = sae->playEffect("music.mp3");
    ASSERT_NE(looped, 0u);
    ASSERT_NE(paused, 0u);
    ASSERT_NE(once, 0u);
    ASSERT_NE(mp3, 0u);
    EXPECT_NE(looped, once);
    sae->pauseEffect(paused);

    ASSERT_TRUE(eventually([&] { return !sae->isEffectPlaying(once); }));
    EXPECT_TRUE(sae->isEffectPlaying(looped));
    EXPECT_TRUE(sae->isEffectPlaying(paused)) << "a paused effect must not run out";
    EXPECT_TRUE(sae->isEffectPlaying(mp3));

    sae->resumeEffect(paused);
    // After resuming, the effect plays out its remainder and ends by itself, which shows that the
    // pause did not turn it into a loop or drop it.
    EXPECT_TRUE(eventually([&] { return !sae->isEffectPlaying(paused); }));
    sae->stopEffect(looped);
    EXPECT_FALSE(sae->isEffectPlaying(looped));
    sae->stopAllEffects();
    EXPECT_FALSE(sae->isEffectPlaying(mp3));
    // Unknown and stale ids are ignored.
    sae->stopEffect(0);
    // This id was valid once but its effect has been stopped, unlike 0 and 123456, which were not
    // handed out here.
    sae->stopEffect(looped);
    sae->pauseEffect(123456);
}

TEST_F(AudioTest, UnloadEffectStopsItAndForgetsTheData)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(sae->preloadEffect("long.wav"));
    // Looped, so it cannot end by itself; if it is off after the unload, the unload stopped it.
    const unsigned id = sae->playEffect("long.wav", true);
    ASSERT_TRUE(sae->isEffectPlaying(id));
    sae->unloadEffect("long.wav");
    EXPECT_FALSE(sae->isEffectPlaying(id));
    EXPECT_NE(sae->playEffect("long.wav"), 0u); // loads again from disk
}

// Ids of this player are valid from 0 upwards, whereas 0 means failure for SimpleAudioEngine
// effects. A sound that ran out, one that was stopped and an id that was not handed out all report
// State::Error, so callers cannot tell these cases apart by state.
TEST_F(AudioTest, MultiChannelPlayerIdsAndStates)
{
    const int looped = AudioEngine::play2d("blip.wav", true, 0.5f);
    const int once = AudioEngine::play2d("blip.wav");
    const int mp3 = AudioEngine::play2d("music.mp3", false, 1.0f);
    ASSERT_GE(looped, 0);
    ASSERT_GE(once, 0);
    ASSERT_GE(mp3, 0);
    EXPECT_NE(looped, once);
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);

    ASSERT_TRUE(eventually([&] { return AudioEngine::getState(once) == State::Error; }));
    EXPECT_EQ(AudioEngine::getState(looped), State::Playing);
    AudioEngine::setVolume(looped, 0.1f);
    AudioEngine::stop(looped);
    EXPECT_EQ(AudioEngine::getState(looped), State::Error);
    EXPECT_EQ(AudioEngine::getState(mp3), State::Playing);
    EXPECT_EQ(AudioEngine::getState(-1), State::Error);
    EXPECT_EQ(AudioEngine::getState(987654), State::Error);
}

// Both directions are checked: AudioEngine::stopAll must spare effects and music of the simple
// player, and stopAllEffects must spare both the other player's sounds and the music. The sounds
// loop, so none can end by itself and blur the result.
TEST_F(AudioTest, EachPlayersStopAllLeavesTheOtherAlone)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    ASSERT_TRUE(sae->playBackgroundMusic("music.mp3", true));
    const unsigned effect = sae->playEffect("long.wav", true);
    const int first = AudioEngine::play2d("long.wav", true);
    const int second = AudioEngine::play2d("blip.wav", true);
    ASSERT_NE(effect, 0u);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);

    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(first), State::Error);
    EXPECT_EQ(AudioEngine::getState(second), State::Error);
    EXPECT_TRUE(sae->isEffectPlaying(effect));
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());

    // Started after stopAll, so it also shows that the player still accepts new sounds.
    const int third = AudioEngine::play2d("long.wav", true);
    sae->stopAllEffects();
    EXPECT_FALSE(sae->isEffectPlaying(effect));
    EXPECT_EQ(AudioEngine::getState(third), State::Playing);
    EXPECT_TRUE(sae->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, ManyEffectsReuseChannelsWithoutConfusingIds)
{
    // More sounds than either player has channels: the oldest give way, live ids stay distinct.
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    std::vector<unsigned> ids;
    // A play beyond the channel limit still succeeds by displacing an older effect. Of 40 looping
    // effects 24 give way and 16 stay, so the first id is dead and the last one alive.
    for (int i = 0; i < 40; ++i) ids.push_back(sae->playEffect("long.wav", true));
    for (unsigned id : ids) ASSERT_NE(id, 0u);
    EXPECT_FALSE(sae->isEffectPlaying(ids.front()));
    EXPECT_TRUE(sae->isEffectPlaying(ids.back()));
    sae->stopEffect(ids.front()); // stale id: must not stop the sound now on its old channel
    int alive = 0;
    // Each true adds 1. The count would be 15 if the stale id above had stopped the channel's new
    // owner.
    for (unsigned id : ids) alive += sae->isEffectPlaying(id);
    EXPECT_EQ(alive, 16);

    std::vector<int> multi;
    // Another 40 plays overrun the second player too; the recount then shows whether it displaced
    // any of the simple player's 16 effects.
    for (int i = 0; i < 40; ++i) multi.push_back(AudioEngine::play2d("long.wav", true));
    EXPECT_EQ(AudioEngine::getState(multi.front()), State::Error);
    EXPECT_EQ(AudioEngine::getState(multi.back()), State::Playing);
    alive = 0;
    for (unsigned id : ids) alive += sae->isEffectPlaying(id);
    EXPECT_EQ(alive, 16) << "the multi-channel player took the simple player's channels";
}

// One row of the bad file table: the name labels the test, the file is what gets passed to the
// players.
struct BadFileCase {
    const char* name;
    const char* file;
};

// Test names instead of raw bytes in failure messages.
void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

// Inherits the fixture, so the parameterized cases run with the same generated files and search
// root.
class AudioBadFile : public AudioTest, public ::testing::WithParamInterface<BadFileCase> {};

// Each way of loading must report failure through its own return value: false, effect id 0 or
// INVALID_AUDIO_ID.
TEST_P(AudioBadFile, FailsCleanlyAndSaysWhich)
{
    const char* file = GetParam().file;
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    engine::LogCapture log;
    EXPECT_FALSE(sae->preloadBackgroundMusic(file));
    EXPECT_FALSE(sae->playBackgroundMusic(file, true));
    EXPECT_FALSE(sae->isBackgroundMusicPlaying());
    EXPECT_FALSE(sae->preloadEffect(file));
    EXPECT_EQ(sae->playEffect(file), 0u);
    EXPECT_EQ(AudioEngine::play2d(file), AudioEngine::INVALID_AUDIO_ID);
    // Five of the calls above try to load the file, two for music, two for effects and one for
    // AudioEngine. Each has to log its name again, even though an earlier attempt already failed.
    EXPECT_GE(log.count(file), 5);
}

// The last argument builds the test name from the label, because GoogleTest accepts only letters,
// digits and underscores there and a path like sound/none.wav has a slash and a dot.
INSTANTIATE_TEST_SUITE_P(Table, AudioBadFile,
    ::testing::Values(BadFileCase{"missing", "sound/none.wav"}, BadFileCase{"missing_mp3", "none.mp3"},
                      BadFileCase{"not_audio", "broken.wav"}, BadFileCase{"empty_name", ""}),
    [](const ::testing::TestParamInfo<BadFileCase>& tc) { return std::string(tc.param.name); });

// Calls to both players must land in one list, in call order, with default arguments filled in.
// The effect before enabling and the stop after disabling must be absent.
TEST_F(AudioTest, RecorderListsCallsInOrderOnlyWhileEnabled)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    sae->playEffect("blip.wav"); // not recorded
    AudioRecorder::setEnabled(true);
    sae->preloadBackgroundMusic("music.mp3");
    sae->playBackgroundMusic("music.mp3", true);
    sae->setBackgroundMusicVolume(0.5f);
    // Fractions such as -0.25 and 0.75 are exact in binary, so their text form has no rounding
    // digits to compare.
    const unsigned id = sae->playEffect("blip.wav", false, 1.0f, -0.25f, 0.75f);
    sae->stopEffect(id);
    const int audioId = AudioEngine::play2d("long.wav", true, 0.5f);
    AudioEngine::stop(audioId);
    AudioEngine::stopAll();
    sae->stopBackgroundMusic();
    AudioRecorder::setEnabled(false);
    sae->stopAllEffects(); // not recorded

    std::vector<std::string> lines;
    for (const AudioRecorder::Call& call : AudioRecorder::calls()) lines.push_back(call.toString());
    // The two ids are only known at run time, so they are spliced in. The last entry shows false
    // although the call passed no argument.
    const std::vector<std::string> expected = {
        "preloadBackgroundMusic(music.mp3)",
        "playBackgroundMusic(music.mp3,true)",
        "setBackgroundMusicVolume(0.5)",
        "playEffect(blip.wav,false,1,-0.25,0.75)",
        "stopEffect(" + std::to_string(id) + ")",
        "play2d(long.wav,true,0.5)",
        "stop(" + std::to_string(audioId) + ")",
        "stopAll()",
        "stopBackgroundMusic(false)",
    };
    EXPECT_EQ(lines, expected);
    // Recording sits on top of real playback.
    EXPECT_NE(id, 0u);
    EXPECT_GE(audioId, 0);
}

// Values above 1 become 1 and values below 0 become 0, while 0.25 comes back unchanged.
TEST_F(AudioTest, VolumesAreClampedToUnitRange)
{
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    sae->setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(sae->getBackgroundMusicVolume(), 1.0f);
    sae->setBackgroundMusicVolume(-0.5f);
    EXPECT_EQ(sae->getBackgroundMusicVolume(), 0.0f);
    sae->setEffectsVolume(0.25f);
    EXPECT_EQ(sae->getEffectsVolume(), 0.25f);
    // NaN compares false with everything, so checks like v < 0 or v > 1 alone would let it
    // through; it has to end up as 0.
    sae->setEffectsVolume(std::nanf(""));
    EXPECT_EQ(sae->getEffectsVolume(), 0.0f);
}

// Runs in a child process started by NoDeviceFailsQuietly with an audio driver that does not exist;
// disabled so it never runs on its own.
TEST(AudioNoDeviceChild, DISABLED_EveryCallFailsAndLogsOnce)
{
    // The directory comes through the environment because this test does not use the AudioTest
    // fixture; the parent's generated files are reused.
    const char* dir = std::getenv("RUNGUN_AUDIO_FIXTURE_DIR");
    ASSERT_NE(dir, nullptr);
    FileUtils::getInstance()->setSearchPaths({dir});
    engine::LogCapture log;
    SimpleAudioEngine* sae = SimpleAudioEngine::getInstance();
    // Repeating the calls shows that the missing device is reported once for both players
    // together: three rounds make twelve failing load or play calls but a single "no audio" line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(sae->preloadEffect("blip.wav"));
        EXPECT_EQ(sae->playEffect("blip.wav"), 0u);
        EXPECT_FALSE(sae->playBackgroundMusic("blip.wav", true));
        EXPECT_FALSE(sae->isBackgroundMusicPlaying());
        sae->pauseBackgroundMusic();
        sae->stopAllEffects();
        EXPECT_EQ(AudioEngine::play2d("blip.wav"), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::getState(0), State::Error);
        AudioEngine::stopAll();
    }
    EXPECT_EQ(log.count("no audio"), 1);
    SimpleAudioEngine::end();
    AudioEngine::end();
}

// The test binary starts itself again with a driver that cannot be opened and judges the result by
// the exit status, so the failed audio setup cannot affect this process.
TEST_F(AudioTest, NoDeviceFailsQuietly)
{
    char self[4096];
    // readlink adds no terminator, so one byte of the buffer is held back for the one written
    // below.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The 1 overwrites the driver inherited from this process; with 0 the child would open the
        // working one.
        setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
        setenv("RUNGUN_AUDIO_FIXTURE_DIR", s_dir.c_str(), 1);
        // The second flag is required because the DISABLED_ prefix would otherwise keep the
        // filtered test from running.
        execl(self, self, "--gtest_filter=AudioNoDeviceChild.*", "--gtest_also_run_disabled_tests",
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output copied
        // from the parent, and 127 makes the status check below fail.
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The exit status has a meaning only after a normal exit, so death by a signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "run " << self << " with the same filter to see why";
}

} // namespace
