#include "gameplay/LoseDialog.h"

#include <new>

#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/WorldDialogExit.h"
#include "services/AdvHelper.h"
#include "widgets/DialogBoard.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgBack = 142;
constexpr int kImgBuy = 145;
constexpr int kImgLife = 146;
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
    return finishCreate(new (std::nothrow) LoseDialog(),
                        [&](LoseDialog& dialog) { return dialog.init(std::move(onContinue), std::move(onBack)); });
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

    DialogBoard board;
    if (!board.build(this)) return false;
    width = board.width();
    height = board.height();
    board.addPlate(false);
    board.addPlateTitle("Continue ?", kFont, 30);
    board.board()->addChild(makeSprite(kImgLife, board.at(0.4f, 0.6f), false));
    if (engine::Label* lives =
            makeLabel(engine::StringUtils::format("+ %d", kLivesOffered), kFont, 50, board.at(0.58f, 0.6f), kWhite))
        board.board()->addChild(lives);

    mVideo =
        board.addButton(MySprite::create(kImgWatch), board.at(0.5f, 0.25f), [this](engine::Ref*) { watchVideo(); });
    mVideo->setScale(0.8f);
    mVideo->setEnabled(app->getTimesWatchVideo() >= 1);

    const int price = app->getCoinReborn();
    mBuy = board.addButton(MySprite::create(kImgBuy), board.at(0.8f, 0.25f), [this](engine::Ref*) { buyLife(); });
    mBuy->setScale(0.8f);
    mBuy->setEnabled(app->getCoin() >= price);
    const engine::Size buySize = mBuy->getContentSize();
    if (engine::Label* text = makeLabel(engine::StringUtils::format("%d", price), kButtonFont, 30,
                                        Vec2(0.3f * buySize.width, 0.6f * buySize.height), kWhite)) {
        text->setAnchorPoint(Vec2(0.f, 0.5f));
        text->setAlignment(engine::TextHAlignment::LEFT);
        mBuy->addChild(text);
    }

    mBack = board.addButton(MySprite::create(kImgBack), board.at(0.2f, 0.25f), [this](engine::Ref*) { quit(); });
    mBack->setScale(0.8f);
    DialogBoard::labelButton(mBack, "Back");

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
    leaveWorldDialog(dialog, dialog->mOnContinue);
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
    leaveWorldDialog(dialog, dialog->mOnContinue);
}

void LoseDialog::quit()
{
    LoseDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    leaveWorldDialog(dialog, dialog->mOnBack);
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
