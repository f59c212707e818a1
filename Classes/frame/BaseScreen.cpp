/*
 * Runs the input, back-key state and slide actions of a screen whose display lives in a separate
 * layer. Touch and keyboard listeners are tied to that layer, so they can be registered only while
 * mLayer is set; a control request made earlier is parked in mPendingControl and applied by
 * setLayer. The layer's exit callback leads back to onDesTroyLayer, which drops both listeners.
 * Closing and back presses are handed to AppManager, so the stack decides what happens to the
 * screen.
 */
#include "frame/BaseScreen.h"

#include "engine/action/MoveTo.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "frame/Progress.h"
#include "utils/Util.h"

namespace {

constexpr int64_t kBusyWatchdogMillis = 15000;
constexpr float kSlideSeconds = 0.25f;
constexpr float kDesignWidth = 1200.f;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

} // namespace

BaseScreen::~BaseScreen()
{
    // The listeners normally went with onDesTroyLayer; these are only our own references.
    if (mTouchListener) mTouchListener->release();
    if (mKeyboardListener) mKeyboardListener->release();
}

void BaseScreen::onUpdate(float)
{
    if (mTimeShowProgress <= 0) return;
    // The limit itself does not trigger: with a start at 1000, an update at 16000 gives 15000 and
    // waits, while one at 16001 hides the indicator. Setting the start to -1 makes later updates
    // stop at the first test, so the hiding happens once per start.
    if (Util::systemCurrentMilisecond() - mTimeShowProgress > kBusyWatchdogMillis) {
        mTimeShowProgress = -1;
        hideBusyIndicator();
    }
}

void BaseScreen::hideBusyIndicator() { Progress::hide(); }

void BaseScreen::enableControl()
{
    mIsEnableControl = true;
    if (mLayer) {
        mLayer->enableControl();
        setKeyPadEnable(true);
        registerTouch();
    } else {
        // Only the latest request is remembered: a disable followed by an enable before any layer
        // arrives leaves 1, and the next setLayer switches input on.
        mPendingControl = 1;
    }
}

void BaseScreen::disableControl()
{
    mIsEnableControl = false;
    if (mLayer) {
        mLayer->disableControl();
        setKeyPadEnable(false);
        unRegisterTouch();
    } else {
        mPendingControl = 2;
    }
}

void BaseScreen::onCreate()
{
    mPendingControl = 0;
    mStateBackPress = -1;
    mIsKeypadEnabled = false;
    setLayer(nullptr);
}

BaseLayer* BaseScreen::createLayer() { return BaseLayer::create(); }

void BaseScreen::onLayerCreated()
{
    if (mPendingControl == 2) {
        mIsEnableControl = false;
        if (mLayer) mLayer->disableControl();
        unRegisterTouch();
        setKeyPadEnable(false);
    } else {
        mIsEnableControl = true;
        if (mLayer) mLayer->enableControl();
        registerTouch();
        setKeyPadEnable(true);
    }
    // Armed only from -1, so a screen that is shown again without a new onCreate keeps the value
    // it had.
    if (mStateBackPress == -1) mStateBackPress = 1;
}

void BaseScreen::onDesTroyLayer()
{
    unRegisterTouch();
    setKeyPadEnable(false);
}

void BaseScreen::onDestroy()
{
    setLayer(nullptr);
    // The list holds the references behind the four action pointers, so they are nulled together
    // with it. An empty list also lets createAni build a new set.
    mListAni.clear();
    mAniShow = mAniFinish = mAniReshow = mAniHide = nullptr;
}

void BaseScreen::onBannerShowHide(int) {}

// Returning true is what makes the later moved, ended and cancelled calls for this touch arrive;
// an override that returns false gives them up.
bool BaseScreen::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void BaseScreen::onTouchMoved(engine::Touch*, engine::Event*) {}
void BaseScreen::onTouchEnded(engine::Touch*, engine::Event*) {}
void BaseScreen::onTouchCancelled(engine::Touch*, engine::Event*) {}

void BaseScreen::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE) {
        AppManager::getInstance()->onBackPress();
    }
}

void BaseScreen::onKeyPressed(engine::EventKeyboard::KeyCode, engine::Event*) {}

void BaseScreen::setLayer(BaseLayer* layer)
{
    if (!layer) {
        // The old layer keeps its exit callback: it is on its way out of the scene.
        mLayer = nullptr;
        return;
    }
    if (!mLayer) {
        mLayer = layer;
        // Set only for a layer that is taken on. A second layer passed without a null in between
        // is ignored here and gets no exit callback.
        layer->setOnExitCallback([this]() { onDesTroyLayer(); });
    }
    if (mPendingControl == 1) {
        enableControl();
    } else if (mPendingControl == 2) {
        disableControl();
    }
    // mLayer is set by now, so the base enableControl and disableControl take their direct branch
    // and do not store the request again.
    mPendingControl = 0;
}

void BaseScreen::setKeyPadEnable(bool enable)
{
    // The flag alone is not enough for an enable: a call made without a layer leaves it true with
    // no listener, and the next enable must get past this test to create one.
    if (enable == mIsKeypadEnabled && (mKeyboardListener || !enable)) return;
    mIsKeypadEnabled = enable;
    // Any listener still held goes first, so a new one never runs beside it and a key is not
    // handled twice.
    if (mKeyboardListener) {
        dispatcher()->removeEventListener(mKeyboardListener);
        mKeyboardListener->release();
        mKeyboardListener = nullptr;
    }
    if (!enable || !mLayer) return;
    engine::EventListenerKeyboard* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyPressed(code, event);
    };
    listener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    // When the dispatcher refuses the listener nothing is kept: the member stays null, and a later
    // enable tries again.
    if (!dispatcher()->addEventListenerWithSceneGraphPriority(listener, mLayer)) return;
    listener->retain();
    mKeyboardListener = listener;
}

void BaseScreen::registerTouch()
{
    // Makes repeated calls harmless: enableControl and onLayerCreated both come here, and a second
    // listener would run every touch handler twice.
    if (mTouchListener || !mLayer) return;
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchCancelled(touch, event);
    };
    if (!dispatcher()->addEventListenerWithSceneGraphPriority(listener, mLayer)) return;
    listener->retain();
    mTouchListener = listener;
}

void BaseScreen::unRegisterTouch()
{
    if (!mTouchListener) return;
    // Removed from the dispatcher before our reference is given up, so the pointer is still valid
    // during the call.
    dispatcher()->removeEventListener(mTouchListener);
    mTouchListener->release();
    mTouchListener = nullptr;
}

void BaseScreen::finish() { AppManager::getInstance()->finishScreen(this); }

void BaseScreen::createAni()
{
    if (!mListAni.empty()) return;
    // Show and reshow both end at x 0; finish and hide end at -1200, one design width to the left.
    // Together with onStartAniShow a screen comes in from the right and leaves to the left.
    mAniShow = engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.f, 0.f));
    mAniFinish = engine::MoveTo::create(kSlideSeconds, engine::Vec2(-kDesignWidth, 0.f));
    mAniReshow = engine::MoveTo::create(kSlideSeconds, engine::Vec2(0.f, 0.f));
    mAniHide = engine::MoveTo::create(kSlideSeconds, engine::Vec2(-kDesignWidth, 0.f));
    // The created actions are autoreleased, so without this list the four raw pointers would
    // dangle once the pool is drained.
    mListAni.pushBack(mAniShow);
    mListAni.pushBack(mAniFinish);
    mListAni.pushBack(mAniReshow);
    mListAni.pushBack(mAniHide);
}

void BaseScreen::onStartAniShow(int aniType)
{
    // Other types leave the layer where it is. For 1 and 2 the start is x 1200, from where the
    // show action travels to 0.
    if ((aniType == 1 || aniType == 2) && mLayer) mLayer->setPositionX(kDesignWidth);
}

void BaseScreen::addChild(engine::Node* node) { mLayer->addChild(node); }
void BaseScreen::addChild(engine::Node* node, int zOrder) { mLayer->addChild(node, zOrder); }
void BaseScreen::addChild(engine::Node* node, int zOrder, int tag) { mLayer->addChild(node, zOrder, tag); }
void BaseScreen::removeChild(engine::Node* node) { mLayer->removeChild(node, true); }
void BaseScreen::removeChildByTag(int tag) { mLayer->removeChildByTag(tag, true); }
