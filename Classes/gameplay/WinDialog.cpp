/*
 * Builds the victory dialog with its heading, a pulsing message and a Back button. The button and
 * the Back and Backspace keys all lead to quit(), which plays the click and passes the dialog with
 * its stored callback to leaveWorldDialog. init publishes the dialog in mInstance as its last
 * step, and the destructor withdraws it.
 */
#include "gameplay/WinDialog.h"

#include <new>

#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintTo.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/WorldDialogExit.h"
#include "widgets/DialogBoard.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgBack = 142;
constexpr int kSoundClick = 11;
const char* const kFont = "fonts/UTM Helve.ttf";

} // namespace

WinDialog* WinDialog::mInstance = nullptr;

WinDialog* WinDialog::create(Callback onBack)
{
    return finishCreate(new (std::nothrow) WinDialog(),
                        [&](WinDialog& dialog) { return dialog.init(std::move(onBack)); });
}

WinDialog::~WinDialog()
{
    // A newer dialog may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (mInstance == this) mInstance = nullptr;
}

bool WinDialog::init(Callback onBack)
{
    const bool ok = BaseDialog::init();
    mOnBack = std::move(onBack);
    DialogBoard board;
    // Failing here leaves mInstance as it was, so it never points to a dialog without a board.
    if (!board.build(this)) return false;
    width = board.width();
    height = board.height();
    board.addPlate(false)->setScale(1.2f);
    if (engine::Label* heading =
            makeLabel("Congratulations", kFont, 30,
                      Vec2(static_cast<float>(width / 2), static_cast<float>(height) + 5.f), Color3B(255, 185, 0)))
        board.board()->addChild(heading);
    if (engine::Label* message =
            makeLabel("MISSION COMPLETE!", kFont, 60, board.at(0.5f, 0.6f), Color3B(207, 63, 11))) {
        message->setMaxLineWidth(500.f);
        message->setAlignment(engine::TextHAlignment::CENTER);
        board.board()->addChild(message);
        // One pulse takes a second and ends on the label's own starting colour, so the loop
        // repeats without a jump.
        message->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::TintTo::create(0.5f, 225, 224, 53), engine::TintTo::create(0.5f, 207, 63, 11), nullptr)));
    }

    mBack = board.addButton(MySprite::create(kImgBack), board.at(0.5f, 0.25f), [this](engine::Ref*) { quit(); });
    DialogBoard::labelButton(mBack, "Back");

    mInstance = this;
    return ok;
}

void WinDialog::quit()
{
    // The published dialog takes precedence; this one is used only when none is registered.
    WinDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    leaveWorldDialog(dialog, dialog->mOnBack);
}

void WinDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        quit();
}
