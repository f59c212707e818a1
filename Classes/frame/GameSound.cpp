/*
 * Plays music and effects through two engine players, with the volumes read from AppManager at
 * each call. The setters store a volume there and pass it to the simple player, while
 * playSoundEffect() hands the stored volume to the other player with each sound.
 */
#include "frame/GameSound.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "frame/AppManager.h"
#include "res/Res.h"

namespace {

// The float 0.05f is slightly above this double, so a volume set to exactly 0.05f is still
// audible.
constexpr double kAudibleVolume = 0.05;

engine::SimpleAudioEngine* simple() { return engine::SimpleAudioEngine::getInstance(); }
bool audible(float volume) { return static_cast<double>(volume) >= kAudibleVolume; }

} // namespace

void setValueMusic(float v)
{
    AppManager::getInstance()->storeValueMusic(v);
    simple()->setBackgroundMusicVolume(v);
}

void setValueEff(float v)
{
    AppManager::getInstance()->storeValueEff(v);
    simple()->setEffectsVolume(v);
}

void playSoundBg(int id)
{
    // Checked before the stop, so a call at a muted volume leaves the current music alone.
    if (!audible(AppManager::getInstance()->getValueMusic())) return;
    const std::string file = Res::getFullPathSound(id);
    simple()->stopBackgroundMusic(true);
    simple()->preloadBackgroundMusic(file);
    simple()->playBackgroundMusic(file, true);
}

void stopSoundBg() { simple()->stopBackgroundMusic(true); }

void playMusic(int id)
{
    // Follows the effect volume although the sound goes to the music channel.
    if (!audible(AppManager::getInstance()->getValueEff())) return;
    const std::string file = Res::getFullPathSound(id);
    simple()->preloadBackgroundMusic(file);
    simple()->playBackgroundMusic(file, false);
}

void playSoundNew(int id)
{
    // Reads no stored volume, so it sounds even when effects are muted.
    engine::AudioEngine::stopAll();
    engine::AudioEngine::play2d(Res::getFullPathSound(id), false, 1.0f);
}

int playSoundEffect(int id, bool loop)
{
    const float volume = AppManager::getInstance()->getValueEff();
    if (!audible(volume)) return 0;
    return engine::AudioEngine::play2d(Res::getFullPathSound(id), loop, volume);
}

void pauseSoundBG() { simple()->pauseBackgroundMusic(); }

void resumeSoundBG() { simple()->resumeBackgroundMusic(); }

bool isPlayingBG() { return simple()->isBackgroundMusicPlaying(); }

void stopSoundEffect() { engine::AudioEngine::stopAll(); }

void stopSoundEffect(unsigned int audioId) { engine::AudioEngine::stop(static_cast<int>(audioId)); }
