#include "frame/AppManager.h"

#include <algorithm>
#include <new>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/physics/PhysicsWorld.h"
#include "frame/BaseDialog.h"
#include "frame/GameSound.h"
#include "frame/PlayerModel.h"
#include "frame/Toast.h"
#include "res/Res.h"
#include "screens/MenuScreen.h"
#include "screens/ShopPurchase.h"
#include "screens/SplashScreen.h"
#include "services/AdvHelper.h"
#include "services/DeviceHelper.h"
#include "services/IAHelper.h"
#include "utils/Util.h"

namespace {

const char* const kKeyMaxLevel = "key_save_maxlevel";
const char* const kKeyCoin = "key_save_coin";
const char* const kKeySound = "key_save_bg_music";
const char* const kKeyHealth = "key_save_health";
const char* const kKeyMusicVolume = "vmusicapp";
const char* const kKeyEffectVolume = "veffapp";

const char* const kTag = "AppManager";
const char* const kStorePoll = "store-poll";
const char* const kToastKept =
    "Your saved game cannot be reached yet. New coins and maps are kept and saved when it can.";
const char* const kToastRefused =
    "Your saved game cannot be reached yet, so this change cannot be saved. Try again later.";
constexpr float kToastSeconds = 3.f;
constexpr float kToastRepeatSeconds = 30.f;
constexpr int kDefaultMaxLevel = 1;

constexpr int kMusicSoundId = 1;
constexpr int kPreloadedEffects[] = {2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18};

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
engine::SimpleAudioEngine* audio() { return engine::SimpleAudioEngine::getInstance(); }

} // namespace

AppManager* AppManager::instance = nullptr;
bool AppManager::mIsVn = false;
std::string AppManager::mDeviceId;

AppManager::AppManager() : mPlayer(new PlayerModel()) {}

AppManager::~AppManager()
{
    if (mProgress) mProgress->release();
    delete mPlayer;
}

AppManager* AppManager::getInstance()
{
    if (!instance) {
        instance = new AppManager();
        instance->initWithPhysics();
        if (engine::PhysicsWorld* world = instance->getPhysicsWorld()) world->setGravity(engine::Vec2(0.f, -1000.f));
    }
    return instance;
}

void AppManager::destroyInstanceForTests()
{
    if (!instance) return;
    AppManager* old = instance;
    instance = nullptr;
    old->release();
}

void AppManager::startApp()
{
    mIsVn = Util::isVn();
    Res::initRes(mIsVn ? 1 : 0);
    // Waits when another process holds the store; past the wait the reads below give their defaults at once.
    mStoreSynced = store()->isAvailable();
    mSoundChosen = false;
    mKeptToastPause = 0.f;
    mRefusedToastPause = 0.f;
    unschedule(kStorePoll);
    mMaxLevel = store()->getIntegerForKey(kKeyMaxLevel, kDefaultMaxLevel);
    mLevel = 1;
    mCoin = store()->getIntegerForKey(kKeyCoin, 0);
    mCoinReborn = 300;
    mTimesFreeCoin = 5;
    mTimesWatchVideo = 2;
    mIsSoundOn = store()->getBoolForKey(kKeySound, true);
    initSound();
    mValueMusic = 1.f;
    mValueEff = 1.f;
    readDeviceId();
    mPlayer->initPlayer();
    loadPlayer();
    startAdsBridge();
    showSplash();
    schedule([this](float dt) { pollStore(dt); }, 1.f, kStorePoll);
    if (!mStoreSynced) {
        ENGINE_LOGW(kTag, "the store does not answer: coins and maps won are kept until it does");
        tellStoreWaiting(false);
    }
}

bool AppManager::storeAnswers()
{
    if (!mStoreSynced && store()->isOpen()) syncWithStore();
    return mStoreSynced;
}

void AppManager::pollStore(float dt)
{
    mKeptToastPause = std::max(0.f, mKeptToastPause - dt);
    mRefusedToastPause = std::max(0.f, mRefusedToastPause - dt);
    if (!mStoreSynced) {
        if (store()->isAvailable()) syncWithStore();
        return;
    }
    // An open store can still refuse writes (a full disk): a coin-pack answer it could not take when it came is
    // offered to it again every second, so it is credited in this launch once writes work again.
    if (IAHelper::heldAnswerCount() > 0) IAHelper::saveHeldAnswers();
}

void AppManager::syncWithStore()
{
    const int earned = mCoin;
    // Maps are won in order from the first, so winning up to `reached` from 1 unlocks the same from any saved level.
    const int reached = mMaxLevel;
    // Set first, so the sound switch below writes through as in a synced game.
    mStoreSynced = true;
    const int savedCoin = store()->getIntegerForKey(kKeyCoin, 0);
    const int savedMaxLevel = store()->getIntegerForKey(kKeyMaxLevel, kDefaultMaxLevel);
    const bool savedSound = store()->getBoolForKey(kKeySound, true);
    mCoin = savedCoin + earned;
    mMaxLevel = reached > kDefaultMaxLevel ? std::max(savedMaxLevel, reached) : savedMaxLevel;
    bool saved = false;
    {
        engine::UserDefault::Transaction kept;
        if (earned != 0) store()->setIntegerForKey(kKeyCoin, mCoin);
        if (mMaxLevel != savedMaxLevel) store()->setIntegerForKey(kKeyMaxLevel, mMaxLevel);
        if (mSoundChosen && savedSound != mIsSoundOn) {
            store()->setBoolForKey(kKeySound, mIsSoundOn);
        } else if (!mSoundChosen && savedSound != mIsSoundOn) {
            setSoundOn_Off(false); // the saved switch, with its music, as a launch would have read it
        }
        saved = kept.commit();
    }
    if (!saved) {
        // Memory follows the store, which has none of it: what was earned and won stays kept, and the store is
        // asked again at the next poll.
        mStoreSynced = false;
        mCoin = earned;
        mMaxLevel = reached;
        ENGINE_LOGE(kTag, "the progress kept while the store did not answer could not be saved; it stays kept");
        return;
    }
    mSoundChosen = false;
    AdvHelper::onStoreAnswers();
    ShopPurchase::getInstance()->onStoreAnswers();
    ENGINE_LOGI(kTag, "the store answers: coins %d (%d of them earned meanwhile), highest map %d", mCoin, earned,
        mMaxLevel);
}

void AppManager::tellStoreWaiting(bool refused)
{
    float& pause = refused ? mRefusedToastPause : mKeptToastPause;
    if (pause > 0.f) return;
    pause = kToastRepeatSeconds;
    Toast::show(this, refused ? kToastRefused : kToastKept, kToastSeconds);
}

void AppManager::readDeviceId() { mDeviceId = DeviceHelper::getDeviceId(); }
void AppManager::startAdsBridge()
{
    AdvHelper::init();
    // A coin pack bought in an earlier launch whose answer never came is awaited again.
    ShopPurchase::getInstance()->restore();
}
void AppManager::showSplash() { switchScreen(SplashScreen::create()); }
void AppManager::showMenu() { switchScreen(MenuScreen::create()); }

void AppManager::finishSplash()
{
    finishCurrentScreen();
    afterSplash();
}

void AppManager::afterSplash()
{
    playSoundBackground(kMusicSoundId);
    showMenu();
}

bool AppManager::takeFreeCoinVideo()
{
    if (mTimesFreeCoin < 1) {
        ENGINE_LOGI(kTag, "a watched video with no free-coin video left in this launch pays nothing");
        return false;
    }
    --mTimesFreeCoin;
    return true;
}

void AppManager::addCoin(int n)
{
    const bool synced = storeAnswers();
    mCoin += n;
    if (synced)
        store()->setIntegerForKey(kKeyCoin, mCoin);
    else
        tellStoreWaiting(false);
}

void AppManager::completeLevel()
{
    const bool synced = storeAnswers();
    if (mLevel != mMaxLevel) return;
    ++mMaxLevel;
    if (synced)
        store()->setIntegerForKey(kKeyMaxLevel, mMaxLevel);
    else
        tellStoreWaiting(false);
}

int AppManager::getBonusHealth()
{
    // The upgrade screen writes 0 to 3; a damaged store must give neither more lives nor fewer than none, so
    // the soldier, the map screen and the upgrade screen agree.
    const int stored = store()->getIntegerForKey(kKeyHealth, 0);
    return stored < 0 ? 0 : (stored > 3 ? 3 : stored);
}

void AppManager::setBonusHealth(int n)
{
    // Built from a read that gave the default while the store did not answer: never written over the saved value.
    if (!storeAnswers()) return tellStoreWaiting(true);
    store()->setIntegerForKey(kKeyHealth, n);
}

int AppManager::getLVBullet(int type)
{
    return store()->getIntegerForKey(engine::StringUtils::format("key_save_bullet%d", type), 1);
}

void AppManager::setLVBullet(int level, int type)
{
    if (!storeAnswers()) return tellStoreWaiting(true);
    store()->setIntegerForKey(engine::StringUtils::format("key_save_bullet%d", type), level);
}

void AppManager::setSoundOn_Off(bool flagOnly)
{
    const bool synced = storeAnswers();
    if (mIsSoundOn) {
        mIsSoundOn = false;
        audio()->pauseBackgroundMusic();
        if (synced) {
            store()->setBoolForKey(kKeySound, false);
        } else {
            mSoundChosen = true;
            tellStoreWaiting(false);
        }
        return;
    }
    mIsSoundOn = true;
    if (flagOnly) return;
    if (!mMusicStarted && mLastMusicId >= 0) {
        audio()->playBackgroundMusic(Res::getSound(mLastMusicId), true);
        mMusicStarted = true;
    } else {
        audio()->resumeBackgroundMusic();
    }
    if (synced) {
        store()->setBoolForKey(kKeySound, true);
    } else {
        mSoundChosen = true;
        tellStoreWaiting(false);
    }
}

void AppManager::playSoundEff(int id, bool)
{
    if (!mIsSoundOn) return;
    audio()->playEffect(Res::getSound(id), false, 1.0f, 0.0f, 1.0f);
}

void AppManager::playSoundBackground(int id)
{
    mLastMusicId = id;
    if (!mIsSoundOn) return;
    audio()->stopBackgroundMusic(false);
    audio()->playBackgroundMusic(Res::getSound(id), true);
    mMusicStarted = true;
}

void AppManager::pauseSoundBackground(bool pause)
{
    if (pause) {
        audio()->pauseBackgroundMusic();
    } else {
        audio()->resumeBackgroundMusic();
    }
}

void AppManager::setBGSoundVolumm(float volume) { audio()->setBackgroundMusicVolume(volume); }

void AppManager::setEffSoundVolumm(float volume) { audio()->setEffectsVolume(volume); }

void AppManager::setValueM(float volume, bool noSave)
{
    if (!noSave) {
        mValueMusic = volume;
        if (storeAnswers())
            store()->setFloatForKey(kKeyMusicVolume, volume);
        else
            tellStoreWaiting(true);
    }
    setValueMusic(volume);
}

void AppManager::setValueE(float volume)
{
    mValueEff = volume;
    if (storeAnswers())
        store()->setFloatForKey(kKeyEffectVolume, volume);
    else
        tellStoreWaiting(true);
    setValueEff(volume);
}

void AppManager::initSound()
{
    audio()->preloadBackgroundMusic(Res::getSound(kMusicSoundId));
    for (int id : kPreloadedEffects) audio()->preloadEffect(Res::getSound(id));
}

void AppManager::showProgress()
{
    if (mProgress) return;
    BaseDialog* dialog = BaseDialog::create();
    if (!dialog) return;
    dialog->retain();
    mProgress = dialog;
}

void AppManager::hideProgress()
{
    if (!mProgress) return;
    if (mProgress->getParent()) mProgress->removeFromParentAndCleanup(true);
    mProgress->release();
    mProgress = nullptr;
}
