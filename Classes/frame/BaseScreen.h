#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Vector.h"
#include "engine/event/EventKeyboard.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Touch;
} // namespace engine

class BaseLayer;

/// Base of every screen: a reference-counted controller, not a node. The screen stack (ApplicationManager)
/// retains it and gives it a fresh BaseLayer each time it reaches the top; the scene owns that layer and
/// the screen only points at it while it is on top. The base switches the screen's input (menus and
/// scroll views under the layer, one touch listener, one keyboard listener), keeps the back-key state and
/// the four slide actions. A screen dropped by the stack is released at the end of the frame, so finish()
/// from the screen's own handler is safe.
///
/// One show, as driven by the stack: onCreate (only when pushed), createLayer, setLayer(layer),
/// onCreateLayer(layer), the layer enters the scene, onLayerCreated. Covering or finishing it removes the
/// layer, which runs onDesTroyLayer through the layer's exit callback; finishing also runs onDestroy.
class BaseScreen : public engine::Ref {
public:
    ~BaseScreen() override;

    /// Every update of the stack while this is the current screen (dt in seconds). Default: the busy
    /// indicator watchdog (15 s after mTimeShowProgress).
    virtual void onUpdate(float dt);
    /// Input on: with a layer, its menus and scroll views, the keypad and the touch listener; without one
    /// the request waits for the next setLayer.
    virtual void enableControl();
    /// The mirror of enableControl.
    virtual void disableControl();
    virtual bool isEnableControl() { return mIsEnableControl; }
    /// When pushed. Default: clears the pending control state, resets the back-key state to -1, marks the
    /// keypad off (the listener itself stays until replaced) and forgets the layer. Overrides call it first.
    virtual void onCreate();
    /// Default: BaseLayer::create().
    virtual BaseLayer* createLayer();
    /// Builds the whole display into `layer`; every screen supplies it.
    virtual void onCreateLayer(BaseLayer* layer) = 0;
    /// After the layer entered the scene. Default: input on (off when a disable is pending) and the back-key
    /// state armed to 1. Overrides call it first.
    virtual void onLayerCreated();
    /// When the layer leaves the scene. Default: drops the touch and keyboard listeners. Overrides call it
    /// first.
    virtual void onDesTroyLayer();
    /// When the screen leaves the stack. Default: forgets the layer, releases the slide actions. Overrides
    /// call it first.
    virtual void onDestroy();
    /// Default: nothing.
    virtual void onBannerShowHide(int state);
    /// Touch handlers of the screen's listener. Defaults: began claims the touch; the rest do nothing.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// Default: key code 6 (back, Escape) or 7 (Backspace) asks the stack's onBackPress(); others nothing.
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    /// Default: nothing.
    virtual void onKeyPressed(engine::EventKeyboard::KeyCode code, engine::Event* event);

    BaseLayer* getLayer() const { return mLayer; }
    /// Null forgets the layer. Otherwise the first layer given is kept (callers pass null between two
    /// layers) and its exit callback set to onDesTroyLayer; then a pending control state is applied.
    void setLayer(BaseLayer* layer);
    void setKeyPadEnable(bool enable);
    void registerTouch();
    void unRegisterTouch();
    /// Asks the stack to finish this screen.
    void finish();
    /// Makes the four 0.25 s slide actions once: show, finish, reshow, hide.
    void createAni();
    /// 1 or 2: the layer starts one design width (1200) to the right.
    void onStartAniShow(int aniType);
    int getStateBackPress() const { return mStateBackPress; }

    /// Forwarders to the layer; the screen must have one.
    void addChild(engine::Node* node);
    void addChild(engine::Node* node, int zOrder);
    void addChild(engine::Node* node, int zOrder, int tag);
    void removeChild(engine::Node* node);
    void removeChildByTag(int tag);

    engine::ActionInterval* getAniShow() const { return mAniShow; }
    engine::ActionInterval* getAniFinish() const { return mAniFinish; }
    engine::ActionInterval* getAniReshow() const { return mAniReshow; }
    engine::ActionInterval* getAniHide() const { return mAniHide; }
    bool hasAni() const { return !mListAni.empty(); }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return mTouchListener; }
    engine::EventListenerKeyboard* getKeyboardListener() const { return mKeyboardListener; }

protected:
    BaseScreen() = default;

    // Held through mListAni.
    engine::ActionInterval* mAniShow = nullptr;
    engine::ActionInterval* mAniFinish = nullptr;
    engine::ActionInterval* mAniReshow = nullptr;
    engine::ActionInterval* mAniHide = nullptr;
    /// Milliseconds since the epoch; 0 or less: no busy indicator watched.
    int64_t mTimeShowProgress = 0;
    // Both listeners are retained while held, so the engine's clean-up of a layer never leaves them dangling.
    engine::EventListenerTouchOneByOne* mTouchListener = nullptr;
    engine::EventListenerKeyboard* mKeyboardListener = nullptr;
    bool mIsKeypadEnabled = false;
    /// -1 until the first layer has been created, then 1.
    int mStateBackPress = -1;
    bool mIsEnableControl = false;
    BaseLayer* mLayer = nullptr;
    engine::Vector<engine::ActionInterval*> mListAni;
    /// Control state asked for without a layer: 0 none, 1 enable, 2 disable.
    int mPendingControl = 0;

private:
    void hideBusyIndicator();
};
