#include "gameplay/WinDialog.h"

#include <new>

#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintTo.h"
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
constexpr int kImgPlate = 147;
constexpr int kSoundClick = 11;
const char* const kFont = "fonts/UTM Helve.ttf";
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";

} // namespace

WinDialog* WinDialog::mInstance = nullptr;

WinDialog* WinDialog::create(Callback onBack)
{
    auto* dialog = new (std::nothrow) WinDialog();
    if (!dialog) return nullptr;
    if (!dialog->init(std::move(onBack))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

WinDialog::~WinDialog()
{
    if (mInstance == this) mInstance = nullptr;
}

bool WinDialog::init(Callback onBack)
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

    engine::Sprite* plate = makeSprite(kImgPlate, Vec2(static_cast<float>(width / 2), h), false);
    plate->setScale(1.2f);
    board->addChild(plate);
    if (engine::Label* heading =
            makeLabel("Congratulations", kFont, 30, Vec2(static_cast<float>(width / 2), h + 5.f), Color3B(255, 185, 0)))
        board->addChild(heading);
    if (engine::Label* message =
            makeLabel("MISSION COMPLETE!", kFont, 60, Vec2(0.5f * w, 0.6f * h), Color3B(207, 63, 11))) {
        message->setMaxLineWidth(500.f);
        message->setAlignment(engine::TextHAlignment::CENTER);
        board->addChild(message);
        message->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::TintTo::create(0.5f, 225, 224, 53), engine::TintTo::create(0.5f, 207, 63, 11), nullptr)));
    }

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    board->addChild(menu);
    MenuItemLabelEx* back = MenuItemLabelEx::create(MySprite::create(kImgBack), [this](engine::Ref*) { quit(); });
    mBack = back;
    back->setPosition(Vec2(0.5f * w, 0.25f * h));
    menu->addChild(back);
    const engine::Size size = back->getContentSize();
    if (engine::Label* text =
            makeLabel("Back", kButtonFont, 30, Vec2(0.5f * size.width, 0.6f * size.height), Color3B(255, 255, 255)))
        back->addChild(text);

    mInstance = this;
    return ok;
}

void WinDialog::quit()
{
    WinDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->retain();
    resumeWorld();
    if (dialog->mOnBack) dialog->mOnBack(dialog);
    dialog->dismiss();
    dialog->release();
}

void WinDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        quit();
}
