#include "frame/AppManager.h"

#include <new>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/StringUtils.h"
#include "engine/data/UserDefault.h"
#include "engine/physics/PhysicsWorld.h"
#include "frame/BaseDialog.h"
#include "frame/GameSound.h"
#include "frame/PlayerModel.h"
#include "res/Res.h"
#include "screens/MenuScreen.h"
#include "screens/ShopPurchase.h"
#include "screens/SplashScreen.h"
#include "services/AdvHelper.h"
#include "services/DeviceHelper.h"
#include "utils/Util.h"

namespace {

const char* const kKeyMaxLevel = "key_save_maxlevel";
const char* const kKeyCoin = "key_save_coin";
const char* const kKeySound = "key_save_bg_music";
const char* const kKeyHealth = "key_save_health";
const char* const kKeyMusicVolume = "vmusicapp";
const char* const kKeyEffectVolume = "veffapp";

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
    mMaxLevel = store()->getIntegerForKey(kKeyMaxLevel, 1);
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

void AppManager::addCoin(int n)
{
    mCoin += n;
    store()->setIntegerForKey(kKeyCoin, mCoin);
}

void AppManager::completeLevel()
{
    if (mLevel != mMaxLevel) return;
    ++mMaxLevel;
    store()->setIntegerForKey(kKeyMaxLevel, mMaxLevel);
}

int AppManager::getBonusHealth()
{
    // The upgrade screen writes 0 to 3; a damaged store must give neither more lives nor fewer than none, so
    // the soldier, the map screen and the upgrade screen agree.
    const int stored = store()->getIntegerForKey(kKeyHealth, 0);
    return stored < 0 ? 0 : (stored > 3 ? 3 : stored);
}

void AppManager::setBonusHealth(int n) { store()->setIntegerForKey(kKeyHealth, n); }

int AppManager::getLVBullet(int type)
{
    return store()->getIntegerForKey(engine::StringUtils::format("key_save_bullet%d", type), 1);
}

void AppManager::setLVBullet(int level, int type)
{
    store()->setIntegerForKey(engine::StringUtils::format("key_save_bullet%d", type), level);
}

void AppManager::setSoundOn_Off(bool flagOnly)
{
    if (mIsSoundOn) {
        mIsSoundOn = false;
        audio()->pauseBackgroundMusic();
        store()->setBoolForKey(kKeySound, false);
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
    store()->setBoolForKey(kKeySound, true);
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
        store()->setFloatForKey(kKeyMusicVolume, volume);
    }
    setValueMusic(volume);
}

void AppManager::setValueE(float volume)
{
    mValueEff = volume;
    store()->setFloatForKey(kKeyEffectVolume, volume);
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
