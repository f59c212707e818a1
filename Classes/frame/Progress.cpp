/*
 * Keeps one busy indicator on screen and takes it down when its time is up. show() creates it and
 * hands it to AppManager, or only renews the time stamp of the one in mInstance. A scheduled
 * update() compares that stamp with the clock and calls hide(). hide() empties mInstance before
 * the removal, so onExit() and the destructor can tell whether a newer indicator has taken its
 * place.
 */
#include "frame/Progress.h"

#include <new>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "frame/AppManager.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

Progress* Progress::mInstance = nullptr;
bool Progress::isShowing = false;

namespace {
constexpr int kSpinnerImage = 36;
constexpr float kCell = 120.f;
constexpr float kSpinnerScale = 4.7f / 6.f;
} // namespace

Progress* Progress::create()
{
    return finishCreate(new (std::nothrow) Progress(), [](Progress& progress) { return progress.init(); });
}

void Progress::show(bool)
{
    // Both are tested because hide() clears mInstance at once, while isShowing falls only in
    // onExit() or the destructor.
    if (isShowing && mInstance) {
        mInstance->mTimeShow = Util::systemCurrentMilisecond();
        return;
    }
    mInstance = create();
    if (!mInstance) return;
    isShowing = true;
    mInstance->mTimeShow = Util::systemCurrentMilisecond();
    AppManager::getInstance()->addDialog(mInstance, true);
}

void Progress::hide()
{
    Progress* shown = mInstance;
    if (!shown) return;
    shown->mTimeShow = -1;
    shown->stopAllActions();
    mInstance = nullptr;
    AppManager::getInstance()->removeDialog(shown);
}

bool Progress::init()
{
    const bool result = BaseDialog::init();
    addChild(LayerColor::create(Color4B(0, 0, 0, 120), 1200.f, 720.f));

    mListFrame.clear();
    mSpinner = MySprite::create(kSpinnerImage, Rect(0.f, 0.f, kCell, kCell));
    if (mSpinner) {
        mSpinner->setPosition(Vec2(600.f, 360.f));
        addChild(mSpinner);
    }

    // Widen the squeezed axis so the spinner keeps its drawn aspect under the stretched design resolution.
    const Size view = AppManager::getInstance()->getScaleView();
    // With a view scale of 0.8 by 1.0 the x scale becomes 1.25 * 0.783 = 0.979 and y stays at
    // 0.783. A zero or negative view keeps both equal, which also avoids a division by zero.
    mScaleX = mScaleY = kSpinnerScale;
    if (view.width > 0.f && view.height > 0.f) {
        if (view.width < view.height)
            mScaleX = view.height / view.width * kSpinnerScale;
        else
            mScaleY = view.width / view.height * kSpinnerScale;
    }
    if (mSpinner) {
        mSpinner->setScaleX(mScaleX);
        mSpinner->setScaleY(mScaleY);
    }

    // A sheet of three columns and three rows, read row by row.
    for (int i = 0; i < 9; ++i) {
        // Frame 5 is column 2, row 1, so its cell starts at (240, 120).
        SpriteFrame* frame =
            MySprite::createSpriteFrame(kSpinnerImage, Rect((i % 3) * kCell, (i / 3) * kCell, kCell, kCell));
        if (frame) mListFrame.pushBack(frame);
    }
    if (mSpinner && !mListFrame.empty()) {
        Animation* animation = Animation::createWithSpriteFrames(mListFrame, 0.04f);
        // One pass of nine frames takes 0.36 s, then rotateStep() turns the picture before the
        // next pass.
        mSpinner->runAction(RepeatForever::create(
            Sequence::create(Animate::create(animation), CallFunc::create([this]() { rotateStep(); }), nullptr)));
    }
    // Checks ten times a second. Until show() sets the stamp, mTimeShow is 0 and update() does
    // nothing.
    schedule([this](float dt) { update(dt); }, 0.1f, "progress_update");
    return result;
}

void Progress::rotateStep()
{
    if (!mSpinner) return;
    mSpinner->setRotation(static_cast<float>(static_cast<int>(mSpinner->getRotation()) + 90));
    // A quarter turn swaps the picture's axes on the screen, so the two scales must swap too to
    // keep the widening on the same screen axis.
    std::swap(mScaleX, mScaleY);
    mSpinner->setScaleX(mScaleX);
    mSpinner->setScaleY(mScaleY);
}

void Progress::update(float)
{
    // 0 means not stamped yet and -1 means already hidden; neither may time out.
    if (mTimeShow <= 0) return;
    if (Util::systemCurrentMilisecond() - mTimeShow > kAutoHideMillis) {
        mTimeShow = -1;
        // Only the shown indicator hides the shown one.
        if (mInstance == this) hide();
    }
}

void Progress::onExit()
{
    BaseDialog::onExit();
    // An older indicator that exits after a newer one was stored must leave the flag set.
    if (mInstance == this || !mInstance) isShowing = false;
}

Progress::~Progress()
{
    mListFrame.clear();
    if (mInstance == this) {
        mInstance = nullptr;
        isShowing = false;
    }
}
