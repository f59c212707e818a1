/*
 * Keeps the stack of screens and the stack of dialogs, and decides which of them gets input as
 * they are pushed, slid and popped. A push takes the old layer away, at once or by a slide, but
 * leaves its screen on the stack; a pop builds a new layer for the screen that comes back. Screens
 * in mid-slide wait in mListHiding or mListFinishing until the callback that ends the slide takes
 * one off the front. Opening a dialog turns off control of what lies beneath, and removing the top
 * one gives it back. Downloaded picture textures are tracked in a separate list.
 */
#include "frame/ApplicationManager.h"

#include "services/ImageLoader.h"
#include "services/ManagerImageLoader.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/data/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DrawNode.h"
#include "frame/BaseDialog.h"
#include "frame/BaseLayer.h"
#include "frame/BaseScreen.h"
#include "frame/MyTexture.h"
#include "frame/Toast.h"
#include "services/ImageLoader.h"
#include "services/ManagerImageLoader.h"

namespace {

const char* const kTag = "AppManager";
const char* const kUpdateKey = "ApplicationManager::update";
// Shorter than a frame at 60 frames a second, so the scheduler fires it once per frame with the frame's dt.
constexpr float kUpdateInterval = 0.01f;
constexpr size_t kTextureListKeep = 50;

} // namespace

ApplicationManager::ApplicationManager()
{
    schedule([this](float dt) { update(dt); }, kUpdateInterval, kUpdateKey);
}

ApplicationManager::~ApplicationManager()
{
    // The lists go first because they hold the references; mCurrentScreen and mFocus are plain
    // pointers that own nothing, so they are cleared here rather than released.
    mListScreen.clear();
    mListDialog.clear();
    mCurrentScreen = nullptr;
    mFocus = nullptr;
    stopPictureQueue();
    mListHiding.clear();
    mListFinishing.clear();
    mListTexture.clear();
}

void ApplicationManager::stopPictureQueue()
{
    // Only an existing queue is stopped: shutting down must not start a worker.
    if (ManagerImageLoader::instance) ManagerImageLoader::instance->destroy();
    // Then the transfers still in flight are cancelled: none of their callbacks may outlive the frame.
    engine::HttpClient::destroyInstance();
}

// Takes an entry off a list without freeing it on the spot. The extra retain balances the
// autorelease, so when erase gives up the list's reference one is still left until the autorelease
// pool drains. Callers may therefore be running inside the very object they drop.
template <typename T>
void ApplicationManager::dropLater(engine::Vector<T*>& list, size_t index)
{
    T* entry = list.at(index);
    entry->retain();
    entry->autorelease();
    list.erase(index);
}

void ApplicationManager::update(float dt)
{
    ++mUpdateCount;
    // There is no current screen before the first push and after the last pop.
    if (mCurrentScreen) mCurrentScreen->onUpdate(dt);
}

void ApplicationManager::removeLayer(BaseLayer* layer)
{
    // Tolerates a null layer and one that has already left the scene, so callers need not check
    // which stage a screen had reached.
    if (layer && layer->getParent()) layer->removeFromParentAndCleanup(true);
}

void ApplicationManager::releaseUnusedTextures()
{
    // The screen that went may still be alive until the callback that removed it returns (an action or
    // a touch on its own layer): its pictures are let go at the start of the next frame.
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [] { engine::TextureCache::getInstance()->removeUnusedTextures(); });
}

void ApplicationManager::switchScreen(BaseScreen* screen) { switchScreenWithAni(screen, -1, true); }

void ApplicationManager::switchScreenWithAni(BaseScreen* screen) { switchScreenWithAni(screen, 1, true); }

void ApplicationManager::switchScreenWithAni(BaseScreen* screen, int aniType, bool callOnCreate)
{
    if (!screen) {
        ENGINE_LOGE(kTag, "switchScreen: null screen");
        return;
    }
    // Held for the whole switch: the screen's own callbacks may drop every other reference to it.
    screen->retain();
    // Immediate switch: the old layer leaves before the new one is built. The old screen gets no
    // onDestroy and stays in mListScreen; only its layer pointer is cleared, and
    // finishCurrentScreen builds another layer when the screen is uncovered.
    if (aniType == -1) {
        if (mCurrentScreen) {
            removeLayer(mCurrentScreen->getLayer());
            mCurrentScreen->setLayer(nullptr);
            releaseUnusedTextures();
        }
        mCurrentScreen = screen;
        // The callbacks run in a fixed order: onCreate, createLayer, onCreateLayer once the screen
        // knows its layer, and onLayerCreated last, when the layer is in the scene.
        if (callOnCreate) screen->onCreate();
        BaseLayer* layer = screen->createLayer();
        mFocus = layer;
        screen->setLayer(layer);
        screen->onCreateLayer(layer);
        // From here the stack owns the screen. Until this push only the retain above protects it,
        // because mCurrentScreen holds no reference.
        mListScreen.pushBack(screen);
        addChild(layer, kZOrderScreen);
        // A screen pushed under an open dialog starts disabled; removeDialog enables the current
        // screen when the last dialog goes.
        if (!mListDialog.empty()) screen->disableControl();
        screen->onLayerCreated();
        screen->release();
        return;
    }

    // Sliding switch: the incoming screen supplies both halves, getAniHide for the old layer and
    // getAniShow for its own, so createAni is called on it before either is read.
    screen->createAni();
    BaseScreen* oldScreen = mCurrentScreen;
    BaseLayer* oldLayer = nullptr;
    if (oldScreen) {
        // Keeps the outgoing screen referenced until endAniHide, even if it is dropped from
        // mListScreen during the slide.
        mListHiding.pushBack(oldScreen);
        oldLayer = oldScreen->getLayer();
    }
    mCurrentScreen = screen;
    if (callOnCreate) screen->onCreate();
    BaseLayer* layer = screen->createLayer();
    mFocus = layer;
    screen->setLayer(nullptr);
    screen->setLayer(layer);
    screen->onCreateLayer(layer);
    mListScreen.pushBack(screen);
    addChild(layer, kZOrderScreen);
    if (!mListDialog.empty()) screen->disableControl();
    if (oldScreen && oldLayer) {
        oldLayer->runAction(engine::Sequence::create(screen->getAniHide(),
                                                     engine::CallFunc::create([this, oldLayer]() {
                                                         endAniHide(oldLayer);
                                                     })));
    }
    // Clears actions already started on the new layer. It has to come before runAction, or it
    // would cancel the slide as well.
    layer->stopAllActions();
    // The value tells the screen which way it appears: the push's own aniType here (1 from the
    // one-argument overload), 2 when finishCurrentScreen uncovers it.
    screen->onStartAniShow(aniType);
    layer->runAction(engine::Sequence::create(screen->getAniShow(),
                                              engine::CallFunc::create([this, screen]() { endAniShow(screen); })));
    screen->release();
}

// Ends one slide-out. The layer comes from the callback but the screen from the front of
// mListHiding, so the list relies on slides ending in the order they began.
void ApplicationManager::endAniHide(engine::Node* layer)
{
    if (layer && layer->getParent()) layer->removeFromParentAndCleanup(true);
    if (mListHiding.empty()) return;
    BaseScreen* first = mListHiding.front();
    // A screen brought back to the top during its own slide-out already has a new layer. Clearing
    // the pointer then would cut the current screen off from it.
    if (first && first != mCurrentScreen) first->setLayer(nullptr);
    dropLater(mListHiding, 0);
    releaseUnusedTextures();
}

void ApplicationManager::endAniShow(BaseScreen* screen)
{
    // A screen finished or covered during its slide-in keeps its layer until its own slide ends; arming it
    // then would give touches and keys to a screen that is no longer on top.
    if (screen && screen == mCurrentScreen && screen->getLayer()) screen->onLayerCreated();
}

// Second half of an animated pop: finishCurrentScreen has already taken the screen off the stack,
// and its layer removal and onDestroy wait until the slide is over.
void ApplicationManager::endAniFinish()
{
    ENGINE_LOGI(kTag, "endAniFinish");
    if (mListFinishing.empty()) return;
    BaseScreen* finished = mListFinishing.front();
    if (finished) {
        removeLayer(finished->getLayer());
        finished->setLayer(nullptr);
        finished->onDestroy();
    }
    dropLater(mListFinishing, 0);
}

// Moves a screen to the top without losing its state: with the stack A, B, C, bringing A gives B,
// C, A. A is not created again, but it does get a new layer. Asking for the current screen does
// nothing.
void ApplicationManager::bringScreen(BaseScreen* screen)
{
    if (!screen || screen == mCurrentScreen) return;
    const long index = mListScreen.getIndex(screen);
    if (index < 0) {
        switchScreenWithAni(screen, 1, true);
        return;
    }
    // The erase may give up the last reference, so the screen is held until the switch has pushed
    // it again.
    screen->retain();
    mListScreen.erase(static_cast<size_t>(index));
    switchScreenWithAni(screen, screen->hasAni() ? 1 : -1, false);
    screen->release();
}

// Pops in two steps: first the current screen is taken down, by a slide or at once, then the
// screen now on top is given a new layer. When none is left, mCurrentScreen stays null and nothing
// is shown.
void ApplicationManager::finishCurrentScreen()
{
    engine::FiniteTimeAction* reshow = nullptr;
    if (BaseScreen* current = mCurrentScreen) {
        BaseLayer* layer = current->getLayer();
        if (current->hasAni()) {
            // The leaving screen supplies the animation for the screen it uncovers. A null reshow
            // later means no slide, so onLayerCreated runs immediately.
            reshow = current->getAniReshow();
            mListFinishing.pushBack(current);
            if (layer) {
                layer->runAction(engine::Sequence::create(
                    current->getAniFinish(), engine::CallFunc::create([this]() { endAniFinish(); })));
            }
        } else {
            removeLayer(layer);
            current->setLayer(nullptr);
            current->onDestroy();
        }
        // Only focus on the leaving layer is cleared. When a dialog has the focus it keeps it
        // through the pop.
        if (layer && mFocus == layer) mFocus = nullptr;
        const long index = mListScreen.getIndex(current);
        // The stack's top is normally the current screen; a bringScreen in an odd order may differ.
        if (!mListScreen.empty() && mListScreen.back() == current) {
            dropLater(mListScreen, mListScreen.size() - 1);
        } else if (index >= 0) {
            dropLater(mListScreen, static_cast<size_t>(index));
        }
        mCurrentScreen = nullptr;
    }
    if (mListScreen.empty()) return;

    BaseScreen* top = mListScreen.back();
    mCurrentScreen = top;
    BaseLayer* layer = top->createLayer();
    top->setLayer(nullptr);
    top->setLayer(layer);
    top->onCreateLayer(layer);
    addChild(layer, kZOrderScreen);
    // Under an open dialog the uncovered screen is shown but gets neither control nor focus;
    // removeDialog passes both on later.
    if (!mListDialog.empty()) {
        top->disableControl();
    } else {
        mFocus = layer;
    }
    if (reshow) {
        layer->stopAllActions();
        top->onStartAniShow(2);
        layer->runAction(
            engine::Sequence::create(reshow, engine::CallFunc::create([this, top]() { endAniShow(top); })));
    } else {
        top->onLayerCreated();
    }
}

void ApplicationManager::finishScreen(BaseScreen* screen)
{
    if (!screen) return;
    if (screen == mCurrentScreen) {
        // A sliding pop leaves the layer in the scene for a while, so control is turned off before
        // the pop starts.
        screen->disableControl();
        finishCurrentScreen();
        return;
    }
    // A lower screen has no slide to wait for: onDestroy runs at once, while the stack still holds
    // the screen.
    for (size_t i = mListScreen.size(); i-- > 0;) {
        if (mListScreen.at(i) == screen) {
            screen->onDestroy();
            dropLater(mListScreen, i);
            return;
        }
    }
}

void ApplicationManager::finishOtherCurr()
{
    if (mListScreen.size() < 2) return;
    // Snapshot: finishScreen shrinks the stack under us.
    std::vector<BaseScreen*> below(mListScreen.data().begin(), mListScreen.data().end() - 1);
    // Each onDestroy may drop other screens, so the extra references keep the copied pointers
    // valid until the loop ends. With A, B, C on the stack, B is finished first, then A.
    for (BaseScreen* screen : below) screen->retain();
    for (auto it = below.rbegin(); it != below.rend(); ++it) finishScreen(*it);
    for (BaseScreen* screen : below) screen->release();
}

void ApplicationManager::removeScreen(BaseScreen* screen)
{
    if (!screen) return;
    if (screen == mCurrentScreen) {
        ENGINE_LOGW(kTag, "removeScreen: refused for the current screen; finish it instead");
        return;
    }
    const long index = mListScreen.getIndex(screen);
    if (index >= 0) dropLater(mListScreen, static_cast<size_t>(index));
}

void ApplicationManager::addDialog(BaseDialog* dialog, bool dim)
{
    if (!dialog) {
        ENGINE_LOGE(kTag, "addDialog: null dialog");
        return;
    }
    // A dialog shown twice would leave a second stack entry that no removal ever takes off.
    if (dialog->getParent() || mListDialog.contains(dialog)) {
        ENGINE_LOGW(kTag, "addDialog: the dialog is already shown");
        return;
    }
    if (mListDialog.empty()) {
        if (mCurrentScreen) mCurrentScreen->disableControl();
        if (dim) addtrans();
    } else {
        // The overlay is shared by all open dialogs, so a second dimming dialog reuses the one
        // already there. It is looked up by tag because an earlier dialog may have been added
        // without dimming.
        if (dim && !getChildByTag(kTagDimOverlay)) addtrans();
        mListDialog.back()->disableControl();
    }
    // Stack and focus are set before addChild, so code that runs as the dialog enters the scene
    // already finds it on top.
    mListDialog.pushBack(dialog);
    mFocus = dialog;
    addChild(dialog, kZOrderDialog);
}

void ApplicationManager::removeDialog(BaseDialog* dialog)
{
    if (mListDialog.empty() || !dialog) return;
    // Kept alive to the end of the frame: the caller is often the dialog's own handler.
    dialog->retain();
    dialog->autorelease();
    if (dialog->getParent() == this) removeChild(dialog, true);
    if (mListDialog.back() == dialog) {
        mListDialog.popBack();
        if (mListDialog.empty()) {
            // The overlay goes with the last dialog, screen or not: one left behind would stay for good under
            // the next dimming dialog, whose removal takes only one.
            removeTrans();
            if (mCurrentScreen) {
                mFocus = mCurrentScreen->getLayer();
                mCurrentScreen->enableControl();
            } else if (mFocus == dialog) {
                // No screen takes the focus over; it must not outlive the dialog (freed at the end of the frame).
                mFocus = nullptr;
            }
        } else {
            BaseDialog* top = mListDialog.back();
            mFocus = top;
            top->enableControl();
        }
        return;
    }
    // A dialog below the top was already disabled when it was covered, so it just leaves the list;
    // focus and control stay with the top one.
    mListDialog.eraseObject(dialog);
}

void ApplicationManager::removeDialogByTag(int tag)
{
    if (mListDialog.empty()) return;
    engine::Node* child = getChildByTag(tag);
    // The kind check makes the cast valid: BaseDialog's constructor sets Kind::Dialog, and another
    // node with the same tag is left alone.
    if (child && child->isKind(engine::Node::Kind::Dialog)) removeDialog(static_cast<BaseDialog*>(child));
}

void ApplicationManager::onBackPress()
{
    if (!mFocus) return;
    BaseDialog* top = mListDialog.empty() ? nullptr : mListDialog.back();
    if (top && mFocus == top) {
        // A top dialog that cannot be cancelled still uses up the key, so the screen beneath is
        // not popped.
        if (top->isCancel()) removeDialog(top);
        return;
    }
    if (mListScreen.size() >= 2 && mListScreen.back()->getStateBackPress() == 1) finishCurrentScreen();
}

void ApplicationManager::finishApp() { engine::Director::getInstance()->end(); }

void ApplicationManager::onShowHintExit() { Toast::show(this, "Press back again to exit", 1.5f); }

// The dimming is only visual: a black rectangle of 1200 by 720 at 20% opacity. Input beneath is
// turned off by the disableControl calls in addDialog.
void ApplicationManager::addtrans()
{
    engine::DrawNode* overlay = engine::DrawNode::create();
    overlay->drawSolidRect(engine::Vec2(0.f, 0.f), engine::Vec2(1200.f, 720.f), engine::Color4F(0.f, 0.f, 0.f, 0.2f));
    addChild(overlay, kZOrderDimOverlay, kTagDimOverlay);
}

void ApplicationManager::removeTrans() { removeChildByTag(kTagDimOverlay, true); }

std::string ApplicationManager::pictureCachePath(const std::string& url)
{
    return ImageLoader::getFullPathFromUrl(url, false);
}

void ApplicationManager::addListRemove(int id, const std::string& url)
{
    const std::string path = pictureCachePath(url);
    // Removing the old entry before adding the new one keeps at most one per id, so the search can
    // stop at the first match.
    for (size_t i = 0; i < mListTexture.size(); ++i) {
        if (mListTexture.at(i)->mId == id) {
            mListTexture.erase(i);
            break;
        }
    }
    if (MyTexture* texture = MyTexture::create(id, path)) mListTexture.insert(0, texture);
}

void ApplicationManager::clearListRemove()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (MyTexture* texture : mListTexture) cache->removeTextureForKey(texture->mPath);
    mListTexture.clear();
}

void ApplicationManager::removeOldUnuser()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Index 50 is the 51st entry, the newest one over the limit. Erasing moves the rest down, so
    // the same index is used each time: 53 entries take three rounds and leave 50.
    while (mListTexture.size() > kTextureListKeep) {
        cache->removeTextureForKey(mListTexture.at(kTextureListKeep)->mPath);
        mListTexture.erase(kTextureListKeep);
    }
}
