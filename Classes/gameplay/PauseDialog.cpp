#include "gameplay/PauseDialog.h"

#include <new>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "gameplay/WorldPause.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgBoard = 141;
constexpr int kImgBack = 142;
constexpr int kImgContinue = 143;
constexpr int kImgPlate = 147;
constexpr int kImgSoundOn = 136;
constexpr int kImgSoundOff = 137;
constexpr int kSoundClick = 11;
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";
const Color3B kWhite(255, 255, 255);

void labelButton(MenuItemLabelEx* button, const char* text)
{
    const engine::Size size = button->getContentSize();
    if (engine::Label* label = makeLabel(text, kButtonFont, 30, Vec2(0.5f * size.width, 0.6f * size.height), kWhite))
        button->addChild(label);
}

} // namespace

PauseDialog* PauseDialog::mInstance = nullptr;

PauseDialog* PauseDialog::create(Callback onBack)
{
    auto* dialog = new (std::nothrow) PauseDialog();
    if (!dialog) return nullptr;
    if (!dialog->init(std::move(onBack))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

PauseDialog::~PauseDialog()
{
    if (mInstance == this) mInstance = nullptr;
}

bool PauseDialog::init(Callback onBack)
{
    const bool ok = BaseDialog::init();
    mOnBack = std::move(onBack);
    engine::Sprite* board = makeSprite(kImgBoard, Vec2(600.f, 360.f), true);
    if (!board) return false;
    addChild(board);
    width = static_cast<int>(board->getContentSize().width);
    height = static_cast<int>(board->getContentSize().height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    engine::Sprite* plate = makeSprite(kImgPlate, Vec2(static_cast<float>(width / 2), h), true);
    board->addChild(plate);
    const engine::Size plateSize = plate->getContentSize();
    if (engine::Label* title =
            makeLabel("PAUSE", kButtonFont, 40, Vec2(0.5f * plateSize.width, 0.55f * plateSize.height), kWhite))
        plate->addChild(title);

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    board->addChild(menu);

    mSoundPicture = MySprite::create(AppManager::getInstance()->soundIsPlay() ? kImgSoundOn : kImgSoundOff);
    mSound = MenuItemLabelEx::create(mSoundPicture, [this](engine::Ref*) { sound(mSoundPicture); });
    mSound->setPosition(Vec2(0.5f * w, 0.7f * h));
    menu->addChild(mSound);

    MenuItemLabelEx* resume = MenuItemLabelEx::create(MySprite::create(kImgContinue), [this](engine::Ref*) { resumeGame(); });
    mContinue = resume;
    resume->setPosition(Vec2(0.5f * w, 0.45f * h));
    menu->addChild(resume);
    labelButton(resume, "Continue");

    MenuItemLabelEx* back = MenuItemLabelEx::create(MySprite::create(kImgBack), [this](engine::Ref*) { quit(); });
    mBack = back;
    back->setPosition(Vec2(0.5f * w, 0.2f * h));
    menu->addChild(back);
    labelButton(back, "Back");

    mInstance = this;
    return ok;
}

void PauseDialog::resumeGame()
{
    PauseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->retain();
    resumeWorld();
    dialog->dismiss();
    dialog->release();
}

void PauseDialog::quit()
{
    PauseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->retain();
    resumeWorld();
    if (dialog->mOnBack) dialog->mOnBack(dialog);
    dialog->dismiss();
    dialog->release();
}

void PauseDialog::sound(engine::Sprite* button)
{
    AppManager* app = AppManager::getInstance();
    if (button) MySprite::setTexture(button, app->soundIsPlay() ? kImgSoundOff : kImgSoundOn);
    app->setSoundOn_Off(false);
}

void PauseDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    // A plain dismissal would leave the world stopped with no dialog: the back key is the Continue button.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        resumeGame();
}
