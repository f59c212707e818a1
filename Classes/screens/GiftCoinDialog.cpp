#include "screens/GiftCoinDialog.h"

#include <new>

#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "services/AdvHelper.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgCoin = 83;
constexpr int kImgBoard = 141;
constexpr int kImgBack = 142;
constexpr int kImgPlate = 147;
constexpr int kImgWatch = 148;
constexpr int kSoundClick = 11;
constexpr int kSoundReward = 12;
constexpr int kStatusWatched = 5;

const char* const kFont = "fonts/UTM Helve.ttf";
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";
const Color3B kWhite(255, 255, 255);
const Color3B kGiftColour(247, 156, 15);

} // namespace

GiftCoinDialog* GiftCoinDialog::mInstance = nullptr;

GiftCoinDialog* GiftCoinDialog::create()
{
    auto* dialog = new (std::nothrow) GiftCoinDialog();
    if (!dialog) return nullptr;
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

GiftCoinDialog::~GiftCoinDialog()
{
    AdvHelper::clearGiftDelegate(this);
    if (mInstance == this) mInstance = nullptr;
}

bool GiftCoinDialog::init()
{
    const bool ok = BaseDialog::init();

    engine::Sprite* board = makeSprite(kImgBoard, Vec2(600.f, 360.f), true);
    if (!board) return false;
    addChild(board);
    width = static_cast<int>(board->getContentSize().width);
    height = static_cast<int>(board->getContentSize().height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    engine::Sprite* plate = makeSprite(kImgPlate, Vec2(static_cast<float>(width / 2), h), false);
    board->addChild(plate);
    const engine::Size plateSize = plate->getContentSize();
    if (engine::Label* title = makeLabel("FREE COIN", kFont, 30,
                                         Vec2(0.5f * plateSize.width, 0.55f * plateSize.height), kWhite))
        plate->addChild(title);

    board->addChild(makeSprite(kImgCoin, Vec2(0.4f * w, 0.7f * h), false));
    if (engine::Label* amount =
            makeLabel(engine::StringUtils::format("+ %d", kCoins), kFont, 40, Vec2(0.55f * w, 0.7f * h), kWhite))
        board->addChild(amount);

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    board->addChild(menu);

    MenuItemLabelEx* watch = MenuItemLabelEx::create(MySprite::create(kImgWatch), [this](engine::Ref*) { watchVideo(); });
    watch->setPosition(Vec2(0.5f * w, 0.4f * h));
    watch->setEnabled(AppManager::getInstance()->getTimesFreeCoin() >= 1);
    menu->addChild(watch);

    MenuItemLabelEx* back = MenuItemLabelEx::create(MySprite::create(kImgBack), [this](engine::Ref*) { quit(); });
    back->setPosition(Vec2(0.5f * w, 0.2f * h));
    menu->addChild(back);
    const engine::Size backSize = back->getContentSize();
    if (engine::Label* text =
            makeLabel("Back", kButtonFont, 30, Vec2(0.5f * backSize.width, 0.6f * backSize.height), kWhite))
        back->addChild(text);

    mInstance = this;
    return ok;
}

void GiftCoinDialog::dismiss()
{
    AdvHelper::clearGiftDelegate(this);
    BaseDialog::dismiss();
}

void GiftCoinDialog::watchVideo() { AdvHelper::showGift(this); }

void GiftCoinDialog::onShowGift(int status, int)
{
    GiftCoinDialog* dialog = mInstance;
    if (!dialog) return;
    if (status <= 0) {
        dialog->dismiss();
        return;
    }
    // As the shop and the lose dialog: only a video watched to the end pays.
    if (status != kStatusWatched) return;
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundReward);
    app->updateTimesFreeCoin();
    app->addCoin(kCoins);
    dialog->displayGift(kCoins);
}

void GiftCoinDialog::quit()
{
    GiftCoinDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->dismiss();
}

void GiftCoinDialog::displayGift(int n)
{
    engine::Label* label = makeLabel(engine::StringUtils::format("+ %d", n), kFont, 60,
                                     Vec2(0.5f * static_cast<float>(width), 0.65f * static_cast<float>(height)),
                                     kGiftColour);
    if (!label) return;
    addChild(label, 10);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(0.f, 300.f)),
                                              engine::RemoveSelf::create(true)));
}
