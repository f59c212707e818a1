/*
 * Shows short messages one at a time. The static show() starts a toast or, while mIsShowing is
 * set, appends it to the waiting list. The other show() builds the label and backdrop and runs a
 * timed sequence that ends in endShow(), which removes the toast and starts the next. mIsShowing
 * stays set through that handover and falls only when the list is empty.
 */
#include "frame/Toast.h"

#include <new>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

bool Toast::mIsShowing = false;
Vector<Toast*> Toast::mListWait4Show;

namespace {
constexpr int kBackImage = 21;
constexpr float kFade = 0.3f;
} // namespace

Toast* Toast::create(Scene* scene, const std::string& text, float seconds)
{
    auto* toast = new (std::nothrow) Toast();
    if (!toast) return nullptr;
    if (!toast->init()) {
        delete toast;
        return nullptr;
    }
    toast->mScene = scene;
    toast->mText = text;
    toast->mTime = seconds;
    toast->autorelease();
    return toast;
}

void Toast::show(Scene* scene, const std::string& text, float seconds)
{
    Toast* toast = create(scene, text, seconds);
    if (!toast) return;
    if (mIsShowing)
        mListWait4Show.pushBack(toast);
    else
        toast->show();
}

void Toast::show()
{
    mIsShowing = true;
    Label* label = Label::createWithTTF(mText, "fonts/arial.ttf", 26.f, Size::zero(), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    if (!label || !mScene) {
        // A toast that can't be shown must still end properly, or mIsShowing would stay set and
        // the waiting ones would never start.
        endShow();
        return;
    }
    Util::reScaleSprite(label);
    // A margin of 10 at each side: text 400 wide on the screen gives a backdrop of 420 by 50.
    float w = label->getContentSize().width * label->getScaleX() + 20.f;
    int h = 50;
    // Longer text is wrapped and the height is read again afterwards; wrapped text 60 high gives a
    // backdrop 80 high.
    if (w > 1100.f) {
        w = 1120.f;
        label->setMaxLineWidth(1100.f);
        h = static_cast<int>(label->getContentSize().height * label->getScaleY() + 20.f);
    }
    Scale9Sprite* back = MySprite::createUiScale(Rect(5.f, 5.f, 2.f, 2.f), kBackImage);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(w, 50.f));
    label->setPosition(Vec2(w / 2.f, static_cast<float>(h / 2)));
    if (back) {
        back->setContentSize(Size(w, static_cast<float>(h)));
        back->setAnchorPoint(Vec2(0.f, 0.f));
        back->setPosition(Vec2(0.f, 0.f));
        addChild(back);
    }
    addChild(label);
    setPosition(Vec2(600.f, 150.f));
    mScene->addChild(this, 10000);

    // Starts almost transparent, so the text doesn't flash before the fade.
    label->setOpacity(1);
    label->stopAllActions();
    label->runAction(Sequence::create(FadeIn::create(kFade), DelayTime::create(mTime), FadeOut::create(kFade), nullptr));
    auto end = CallFunc::create([this]() { endShow(); });
    if (back) {
        back->setOpacity(1);
        back->stopAllActions();
        // The backdrop carries the end call and runs as long as the label: a time of 2 gives 0.3 +
        // 2 + 0.3 = 2.6 s.
        back->runAction(
            Sequence::create(FadeIn::create(kFade), DelayTime::create(mTime), FadeOut::create(kFade), end, nullptr));
    } else {
        // Without a backdrop the toast itself waits the same total time.
        runAction(Sequence::create(DelayTime::create(2.f * kFade + mTime), end, nullptr));
    }
}

void Toast::endShow()
{
    retain(); // the scene's reference goes first; the next toast is started after
    if (getParent()) removeFromParentAndCleanup(true);
    if (mListWait4Show.empty()) {
        mIsShowing = false;
    } else {
        Toast* next = mListWait4Show.at(0);
        // Erasing drops the list's reference, so the toast is held until show() has put it in its
        // scene.
        next->retain();
        mListWait4Show.erase(0);
        next->show();
        next->release();
    }
    release();
}
