/*
 * Stops and resumes play around the pause, lose and win dialogs. A loss runs from a white flash to
 * handleLose, which either returns to the menu or freezes the game and offers a continue;
 * continueGame then revives the soldier and puts the state back to play. The number of continues
 * taken is kept in mCountContinue and decides which way the next loss goes. A win freezes the
 * world, records the level as completed and leaves only the way back to the menu.
 */
#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeTo.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "gameplay/LoseDialog.h"
#include "gameplay/MainModel.h"
#include "gameplay/PauseDialog.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/WinDialog.h"
#include "gameplay/WorldPause.h"

namespace {
constexpr int kSoundClick = 11;
constexpr int kMaxContinues = 4;
constexpr int kLivesPerContinue = 2;
constexpr float kFlashSeconds = 0.2f;
} // namespace

void PlayScreen::pause()
{
    // Outside play (the flash into a loss, an open lose or win dialog) a pause could free the screen under a
    // pending step: it acts only while playing.
    if (mStateGame != STATE_PLAY || physicsSpeed() == 0.f) return;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    setWorldSpeed(0.f);
    engine::Director::getInstance()->pause();
    if (PauseDialog* dialog = PauseDialog::create([this](engine::Ref*) { backMenu(); })) dialog->show();
}

void PlayScreen::runEffectLose()
{
    engine::LayerColor* flash = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), 1200.f, 720.f);
    flash->setAnchorPoint(engine::Vec2(0.f, 0.f));
    flash->setPosition(engine::Vec2(0.f, 0.f));
    flash->setGlobalZOrder(7.f);
    addToScene(flash, 0);
    // The steps run in order: fade out in 0.2 seconds, open the loss, then remove the layer.
    flash->runAction(engine::Sequence::create(
        engine::FadeTo::create(kFlashSeconds, 0),
        engine::CallFunc::create([this, flash]() {
            // The flash leaves the screen's nodes before it removes itself.
            mListNodeParent.erase(std::remove(mListNodeParent.begin(), mListNodeParent.end(), flash),
                                  mListNodeParent.end());
            handleLose();
        }),
        engine::RemoveSelf::create(true), nullptr));
}

// The dialog is offered while fewer than four continues have been taken; after the fourth, the
// next loss goes straight to the menu.
void PlayScreen::handleLose()
{
    if (mCountContinue >= kMaxContinues) {
        backMenu();
        return;
    }
    setWorldSpeed(0.f);
    engine::Director::getInstance()->pause();
    LoseDialog* dialog =
        LoseDialog::create([this](engine::Ref*) { continueGame(); }, [this](engine::Ref*) { backMenu(); });
    if (dialog) dialog->show();
}

void PlayScreen::handleWin()
{
    if (engine::Node* scene = sceneNode()) {
        // Keeps the pause and auto-shoot buttons from being tapped while the win dialog is open.
        if (auto* menu = dynamic_cast<engine::Menu*>(scene->getChildByTag(kTagHudMenu))) menu->setEnabled(false);
    }
    setWorldSpeed(0.f);
    AppManager::getInstance()->completeLevel();
    if (WinDialog* dialog = WinDialog::create([this](engine::Ref*) { backMenu(); })) dialog->show();
}

// The labels are refreshed last, after the soldier has been revived and the counters changed.
void PlayScreen::continueGame()
{
    if (mMain) mMain->reborn(kLivesPerContinue);
    mStateGame = STATE_PLAY;
    mCountFrame = 0;
    ++mCountContinue;
    mResult = 0;
    updateHudLabels();
}

void PlayScreen::runEffectWin() {}
