/*
 * Pays coins for a rewarded video. init() builds the board and records the dialog in mInstance,
 * and watchVideo() hands the dialog to AdvHelper as the delegate. The answer comes back through
 * onShowGift(), which acts on mInstance and pays only after AppManager grants the video. Closing
 * runs through dismiss(), and the destructor clears the same links for a dialog destroyed without
 * it.
 */
#include "screens/GiftCoinDialog.h"

#include <new>

#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "services/AdvHelper.h"
#include "widgets/DialogBoard.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr int kImgCoin = 83;
constexpr int kImgBack = 142;
constexpr int kImgWatch = 148;
constexpr int kSoundClick = 11;
constexpr int kSoundReward = 12;
constexpr int kStatusWatched = 5;

const char* const kFont = "fonts/UTM Helve.ttf";
const Color3B kWhite(255, 255, 255);
const Color3B kGiftColour(247, 156, 15);

} // namespace

GiftCoinDialog* GiftCoinDialog::mInstance = nullptr;

GiftCoinDialog* GiftCoinDialog::create()
{
    return finishCreate(new (std::nothrow) GiftCoinDialog(), [](GiftCoinDialog& dialog) { return dialog.init(); });
}

GiftCoinDialog::~GiftCoinDialog()
{
    // Without this the slot could keep a pointer to a destroyed dialog.
    AdvHelper::clearGiftDelegate(this);
    // The test matters when a newer dialog has taken over mInstance: clearing it then would cut
    // that one off from its answers.
    if (mInstance == this) mInstance = nullptr;
}

bool GiftCoinDialog::init()
{
    const bool ok = BaseDialog::init();

    DialogBoard board;
    // A failed board ends init() before mInstance is set, so answers never reach a half-built
    // dialog.
    if (!board.build(this)) return false;
    width = board.width();
    height = board.height();
    board.addPlate(false);
    board.addPlateTitle("FREE COIN", kFont, 30);

    board.board()->addChild(makeSprite(kImgCoin, board.at(0.4f, 0.7f), false));
    if (engine::Label* amount =
            makeLabel(engine::StringUtils::format("+ %d", kCoins), kFont, 40, board.at(0.55f, 0.7f), kWhite))
        board.board()->addChild(amount);

    mWatch =
        board.addButton(MySprite::create(kImgWatch), board.at(0.5f, 0.4f), [this](engine::Ref*) { watchVideo(); });
    // Sets the state at opening; onShowGift() switches the button off later, when the last video
    // is used.
    mWatch->setEnabled(AppManager::getInstance()->getTimesFreeCoin() >= 1);
    MenuItemLabelEx* back =
        board.addButton(MySprite::create(kImgBack), board.at(0.5f, 0.2f), [this](engine::Ref*) { quit(); });
    DialogBoard::labelButton(back, "Back");

    mInstance = this;
    return ok;
}

void GiftCoinDialog::dismiss()
{
    // The slot is emptied before the base class starts closing, so no answer can arrive during
    // that work.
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
    // Two videos asked for before the last one's answer: only the launch's allowance pays.
    if (!app->takeFreeCoinVideo()) return;
    app->playSoundEff(kSoundReward);
    app->addCoin(kCoins);
    dialog->displayGift(kCoins);
    // The count is read after takeFreeCoinVideo(), so it already reflects the video just paid.
    if (app->getTimesFreeCoin() < 1 && dialog->mWatch) dialog->mWatch->setEnabled(false);
}

void GiftCoinDialog::quit()
{
    GiftCoinDialog* dialog = mInstance ? mInstance : this;
    AppManager::getInstance()->playSoundEff(kSoundClick);
    dialog->dismiss();
}

void GiftCoinDialog::displayGift(int n)
{
    // Starts at the middle of the width and 65% of the height: a board of 800 by 600 gives (400,
    // 390). It then rises 300 units in half a second and removes itself.
    engine::Label* label = makeLabel(engine::StringUtils::format("+ %d", n), kFont, 60,
                                     Vec2(0.5f * static_cast<float>(width), 0.65f * static_cast<float>(height)),
                                     kGiftColour);
    // The coins were added before this call, so a label that cannot be made costs only the
    // animation.
    if (!label) return;
    addChild(label, 10);
    label->runAction(engine::Sequence::create(engine::MoveBy::create(0.5f, Vec2(0.f, 300.f)),
                                              engine::RemoveSelf::create(true)));
}
