/*
 * Builds a pause board with sound, continue and back buttons and routes their taps to the handlers
 * below. Continue and back both play the click and end in leaveWorldDialog; only back hands over
 * the stored callback. The sound button swaps its picture and leaves the dialog open. A static
 * pointer to the latest fully built dialog ties the handlers to that dialog.
 */
#include "gameplay/PauseDialog.h"

#include <new>

#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/WorldDialogExit.h"
#include "widgets/DialogBoard.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"

namespace {

constexpr int kImgBack = 142;
constexpr int kImgContinue = 143;
constexpr int kImgSoundOn = 136;
constexpr int kImgSoundOff = 137;
constexpr int kSoundClick = 11;
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";

} // namespace

PauseDialog* PauseDialog::mInstance = nullptr;

PauseDialog* PauseDialog::create(Callback onBack)
{
    return finishCreate(new (std::nothrow) PauseDialog(),
                        [&](PauseDialog& dialog) { return dialog.init(std::move(onBack)); });
}

PauseDialog::~PauseDialog()
{
    // A newer dialog may have taken over mInstance; destroying an older one must not clear it.
    if (mInstance == this) mInstance = nullptr;
}

bool PauseDialog::init(Callback onBack)
{
    const bool ok = BaseDialog::init();
    mOnBack = std::move(onBack);
    DialogBoard board;
    // Leaving here keeps mInstance as it was, so a half-built dialog is never registered.
    if (!board.build(this)) return false;
    width = board.width();
    height = board.height();
    board.addPlate(true);
    board.addPlateTitle("PAUSE", kButtonFont, 40);

    mSoundPicture = MySprite::create(AppManager::getInstance()->soundIsPlay() ? kImgSoundOn : kImgSoundOff);
    mSound = board.addButton(mSoundPicture, board.at(0.5f, 0.7f), [this](engine::Ref*) { sound(mSoundPicture); });
    mContinue =
        board.addButton(MySprite::create(kImgContinue), board.at(0.5f, 0.45f), [this](engine::Ref*) { resumeGame(); });
    DialogBoard::labelButton(mContinue, "Continue");
    mBack = board.addButton(MySprite::create(kImgBack), board.at(0.5f, 0.2f), [this](engine::Ref*) { quit(); });
    DialogBoard::labelButton(mBack, "Back");

    mInstance = this;
    return ok;
}

void PauseDialog::resumeGame()
{
    // Falls back to this dialog when none is registered.
    PauseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    leaveWorldDialog(dialog, nullptr);
}

void PauseDialog::quit()
{
    PauseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    leaveWorldDialog(dialog, dialog->mOnBack);
}

void PauseDialog::sound(engine::Sprite* button)
{
    AppManager* app = AppManager::getInstance();
    // The state is read before setSoundOn_Off runs, so the choice is the reverse of init's: while
    // sound plays, init shows 136 and a tap switches to 137.
    if (button) MySprite::setTexture(button, app->soundIsPlay() ? kImgSoundOff : kImgSoundOn);
    app->setSoundOn_Off(false);
}

void PauseDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    // A plain dismissal would leave the world stopped with no dialog: the back key is the Continue button.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        resumeGame();
}
