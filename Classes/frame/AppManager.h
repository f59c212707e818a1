#pragma once

#include <string>

#include "engine/base/Size.h"
#include "frame/ApplicationManager.h"

class BaseDialog;
class PlayerModel;

/// The one scene of the game for the whole run (a physics scene, gravity (0, -1000)), with the screen and
/// dialog stacks of ApplicationManager plus the game-wide state: saved progress (coins, highest unlocked
/// map, bonus lives, weapon levels, sound switch), per-launch and per-run counters, sound helpers by sound
/// id, the language flag, the device id and the player record.
/// Lifetime: created by the first getInstance() and never released. Main thread only.
class AppManager : public ApplicationManager {
public:
    static AppManager* getInstance();
    /// Test harness only: releases the instance (after the director let go of it); the next getInstance()
    /// builds a fresh one.
    static void destroyInstanceForTests();

    /// Loads the resource tables and the saved progress, prepares the sounds and starts the first screen.
    void startApp();
    /// Pops the splash, then afterSplash().
    void finishSplash();
    /// Starts the music (sound id 1) and shows the menu.
    void afterSplash();

    /// False after a launch whose store stayed locked by another process through the start-up wait, until
    /// the store answers (asked again every second) and the progress kept meanwhile is saved on top of the
    /// store's own values. Meanwhile coins and maps won are kept in memory; other writes are refused. A toast
    /// says so.
    bool isStoreSynced() const { return mStoreSynced; }

    int getCoin() const { return mCoin; }
    /// Any sign; the new balance is saved at once and may go below zero.
    void addCoin(int n);
    int getLevel() const { return mLevel; }
    void setLevel(int level) { mLevel = level; }
    int getMaxLevel() const { return mMaxLevel; }
    /// Winning the highest unlocked map unlocks the next one (also past the last map) and saves it.
    void completeLevel();
    /// Read from the store on every call and held to 0..3, the range the upgrade screen writes.
    int getBonusHealth();
    void setBonusHealth(int n);
    /// Weapon index 0 to 5; read from the store on every call (1 when absent).
    int getLVBullet(int type);
    /// Level first, weapon index second.
    void setLVBullet(int level, int type);

    int getCoinReborn() const { return mCoinReborn; }
    void updateCoinReborn() { mCoinReborn += 300; }
    void resetCoinReborn() { mCoinReborn = 300; }
    int getTimesWatchVideo() const { return mTimesWatchVideo; }
    void updateTimesWatchVideo() { --mTimesWatchVideo; }
    void resetTimesWatchVideo() { mTimesWatchVideo = 2; }
    int getTimesFreeCoin() const { return mTimesFreeCoin; }
    void updateTimesFreeCoin() { --mTimesFreeCoin; }
    /// Takes one of this launch's free-coin videos for a payout: false, with nothing taken, when none is left, so
    /// the count never goes below 0 through it.
    bool takeFreeCoinVideo();

    bool soundIsPlay() const { return mIsSoundOn; }
    /// Toggles the sound switch. Off: pauses the music and saves false. On: with flagOnly nothing more;
    /// otherwise the music asked for last is played when none has started yet (else resumed), and true saved.
    void setSoundOn_Off(bool flagOnly);
    /// When the sound is on: the effect of `id` once. The second argument has no effect.
    void playSoundEff(int id, bool ignored = false);
    /// Remembers `id` as the music; when the sound is on, stops the current music and loops this one.
    void playSoundBackground(int id);
    void pauseSoundBackground(bool pause);
    void setBGSoundVolumm(float volume);
    void setEffSoundVolumm(float volume);
    void setValueM(float volume, bool noSave);
    void setValueE(float volume);
    /// Preloads sound id 1 as music, then the effects 2-6 and 10-18 in that order.
    void initSound();

    /// Holds an empty dialog (not shown) while none is held.
    void showProgress();
    /// Takes the held dialog off the scene and drops it.
    void hideProgress();
    BaseDialog* getProgress() const { return mProgress; }
    void loadPlayer() {}
    void savePlayer() {}

    PlayerModel* getPlayer() const { return mPlayer; }
    const engine::Size& getScaleView() const { return mScaleView; }
    void setScaleView(const engine::Size& scale) { mScaleView = scale; }
    float getValueMusic() const { return mValueMusic; }
    float getValueEff() const { return mValueEff; }
    /// The volume fields alone, for the free sound functions that also set the players' volumes.
    void storeValueMusic(float volume) { mValueMusic = volume; }
    void storeValueEff(float volume) { mValueEff = volume; }

    ~AppManager() override;

    /// The device language is Vietnamese (set by startApp).
    static bool mIsVn;
    /// From the device bridge; empty when unavailable.
    static std::string mDeviceId;

private:
    AppManager();
    void readDeviceId();
    void startAdsBridge();
    void showSplash();
    void showMenu();
    /// True once the saved values come from the store; syncs first when someone else has opened it meanwhile.
    bool storeAnswers();
    /// Reads the saved values again and saves what was kept meanwhile on top of them. When that save fails,
    /// memory goes back to what was kept and the game stays unsynced.
    void syncWithStore();
    /// Every second for the whole launch: asks an unsynced store again; once synced, offers the answers the
    /// billing bridge holds in memory to the store again.
    void pollStore(float dt);
    /// A toast: progress kept for later, or a write refused; each told at most once in 30 s.
    void tellStoreWaiting(bool refused);

    static AppManager* instance;

    float mValueMusic = 1.f;
    float mValueEff = 1.f;
    engine::Size mScaleView;
    PlayerModel* mPlayer = nullptr;
    BaseDialog* mProgress = nullptr;
    int mLevel = 1;
    int mMaxLevel = 1;
    int mCoin = 0;
    int mCoinReborn = 300;
    int mTimesWatchVideo = 2;
    int mTimesFreeCoin = 5;
    bool mIsSoundOn = true;
    /// While not synced, mCoin counts from 0 and mMaxLevel from 1: what was earned and won since the launch.
    bool mStoreSynced = true;
    bool mSoundChosen = false; // the switch was moved while not synced: that choice is saved
    float mKeptToastPause = 0.f; // seconds before each toast may show again
    float mRefusedToastPause = 0.f;
    /// Sound id of the music asked for last (-1: none), and whether any music has been started, so turning
    /// the sound on after a silent launch starts the music instead of resuming nothing.
    int mLastMusicId = -1;
    bool mMusicStarted = false;
};
