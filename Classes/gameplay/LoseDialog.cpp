#include "gameplay/LoseDialog.h"

#include <new>

#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "frame/AppManager.h"
#include "gameplay/WorldPause.h"
#include "services/AdvHelper.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgBoard = 141;
constexpr int kImgBack = 142;
constexpr int kImgBuy = 145;
constexpr int kImgLife = 146;
constexpr int kImgPlate = 147;
constexpr int kImgWatch = 148;
constexpr int kSoundClick = 11;
constexpr int kSoundReward = 12;
constexpr int kStatusWatched = 5;
const char* const kFont = "fonts/UTM Helve.ttf";
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";
const Color3B kWhite(255, 255, 255);

} // namespace

LoseDialog* LoseDialog::mInstance = nullptr;

LoseDialog* LoseDialog::create(Callback onContinue, Callback onBack)
{
    auto* dialog = new (std::nothrow) LoseDialog();
    if (!dialog) return nullptr;
    if (!dialog->init(std::move(onContinue), std::move(onBack))) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

LoseDialog::~LoseDialog()
{
    AdvHelper::clearGiftDelegate(this);
    if (mInstance == this) mInstance = nullptr;
}

bool LoseDialog::init(Callback onContinue, Callback onBack)
{
    const bool ok = BaseDialog::init();
    mOnContinue = std::move(onContinue);
    mOnBack = std::move(onBack);
    AppManager* app = AppManager::getInstance();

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
    if (engine::Label* title =
            makeLabel("Continue ?", kFont, 30, Vec2(0.5f * plateSize.width, 0.55f * plateSize.height), kWhite))
        plate->addChild(title);
    board->addChild(makeSprite(kImgLife, Vec2(0.4f * w, 0.6f * h), false));
    if (engine::Label* lives = makeLabel(engine::StringUtils::format("+ %d", kLivesOffered), kFont, 50,
                                         Vec2(0.58f * w, 0.6f * h), kWhite))
        board->addChild(lives);

    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    board->addChild(menu);

    mVideo = MenuItemLabelEx::create(MySprite::create(kImgWatch), [this](engine::Ref*) { watchVideo(); });
    mVideo->setScale(0.8f);
    mVideo->setPosition(Vec2(0.5f * w, 0.25f * h));
    mVideo->setEnabled(app->getTimesWatchVideo() >= 1);
    menu->addChild(mVideo);

    const int price = app->getCoinReborn();
    mBuy = MenuItemLabelEx::create(MySprite::create(kImgBuy), [this](engine::Ref*) { buyLife(); });
    mBuy->setScale(0.8f);
    mBuy->setPosition(Vec2(0.8f * w, 0.25f * h));
    mBuy->setEnabled(app->getCoin() >= price);
    menu->addChild(mBuy);
    const engine::Size buySize = mBuy->getContentSize();
    if (engine::Label* text = makeLabel(engine::StringUtils::format("%d", price), kButtonFont, 30,
                                        Vec2(0.3f * buySize.width, 0.6f * buySize.height), kWhite)) {
        text->setAnchorPoint(Vec2(0.f, 0.5f));
        text->setAlignment(engine::TextHAlignment::LEFT);
        mBuy->addChild(text);
    }

    mBack = MenuItemLabelEx::create(MySprite::create(kImgBack), [this](engine::Ref*) { quit(); });
    mBack->setScale(0.8f);
    mBack->setPosition(Vec2(0.2f * w, 0.25f * h));
    menu->addChild(mBack);
    const engine::Size backSize = mBack->getContentSize();
    if (engine::Label* text =
            makeLabel("Back", kButtonFont, 30, Vec2(0.5f * backSize.width, 0.6f * backSize.height), kWhite))
        mBack->addChild(text);

    mInstance = this;
    return ok;
}

void LoseDialog::watchVideo()
{
    LoseDialog* dialog = mInstance ? mInstance : this;
    // The Java side may never answer: only this button waits for it; buy and back stay usable.
    if (dialog->mVideoPending) return;
    dialog->mVideoPending = true;
    if (AdvHelper::showGift(dialog) != 0) dialog->mVideoPending = false;
}

void LoseDialog::onShowGift(int status, int)
{
    LoseDialog* dialog = mInstance;
    if (!dialog) return;
    dialog->mVideoPending = false;
    if (status != kStatusWatched) {
        dialog->quit();
        return;
    }
    AppManager* app = AppManager::getInstance();
    app->updateTimesWatchVideo();
    app->playSoundEff(kSoundReward);
    dialog->retain(); // the callback may drop the last outside hold on the dialog
    resumeWorld();
    if (dialog->mOnContinue) dialog->mOnContinue(dialog);
    dialog->dismiss();
    dialog->release();
}

void LoseDialog::buyLife()
{
    LoseDialog* dialog = mInstance ? mInstance : this;
    AppManager* app = AppManager::getInstance();
    const int price = app->getCoinReborn();
    // The button is disabled below the price; a stale press still never takes the balance below zero.
    if (app->getCoin() < price) return;
    app->playSoundEff(kSoundReward);
    app->addCoin(-price);
    app->updateCoinReborn();
    dialog->retain();
    resumeWorld();
    if (dialog->mOnContinue) dialog->mOnContinue(dialog);
    dialog->dismiss();
    dialog->release();
}

void LoseDialog::quit()
{
    LoseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->retain();
    resumeWorld();
    if (dialog->mOnBack) dialog->mOnBack(dialog);
    dialog->dismiss();
    dialog->release();
}

void LoseDialog::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*)
{
    // A plain dismissal would leave the world stopped with no dialog: the back key is the Back button.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        quit();
}

void LoseDialog::dismiss()
{
    AdvHelper::clearGiftDelegate(this);
    BaseDialog::dismiss();
}
