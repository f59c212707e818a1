// The HUD panels, the battle banners and the backdrop of the play screen.
#include "gameplay/PlayScreen.h"

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/InfiniteParallaxNode.h"
#include "gameplay/MainModel.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Vec2;

namespace {

const char* const kFontHelve = "fonts/UTM Helve.ttf";
const char* const kFontBanque = "fonts/UTM BanqueB.ttf";
const engine::Color3B kCounterColour(253, 239, 108);
constexpr int kImgCoinPanel = 54;
constexpr int kImgHeartPanel = 56;
// The three strips repeat every 1300 pixels; the parallax moves them at 5 % of the world's scroll.
constexpr float kStripSpacing = 1300.f;
constexpr float kStripRatio = 0.05f;
constexpr uint8_t kStripOpacity = 200;

// The panel owns the returned label as its child. Null means the label could not be made, and
// updateHudLabels then skips that counter.
engine::Label* makeCounter(engine::Node* panel, const Vec2& position, int value)
{
    engine::Label* label = makeLabel(engine::StringUtils::format("%d", value), kFontHelve, 40, position, kCounterColour);
    if (!label) return nullptr;
    // Anchored at its left edge, the number grows to the right: going from 9 to 10 leaves the
    // first digit in place.
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setAlignment(engine::TextHAlignment::LEFT);
    panel->addChild(label);
    return label;
}

// Banners remove themselves at the end of their blinking; they hold nothing of the screen.
void showBanner(engine::Node* scene, engine::Label* banner, engine::FiniteTimeAction* blinking)
{
    if (!scene || !banner) return;
    scene->addChild(banner);
    // The blinking must be finite: the removal is the next step of the same sequence, so an
    // endless action would leave the banner on the scene.
    banner->runAction(engine::Sequence::create(blinking, engine::CallFunc::create([banner]() {
        banner->stopAllActions();
        banner->removeFromParentAndCleanup(true);
    })));
}

} // namespace

void PlayScreen::initElementsBG()
{
    AppManager* app = AppManager::getInstance();
    if (engine::Sprite* coins = makeSprite(kImgCoinPanel, Vec2(1050.f, 670.f), true)) {
        addToScene(coins, 0);
        mLbCoin = makeCounter(coins, Vec2(70.f, 38.f), app->getCoin());
    }
    if (engine::Sprite* lives = makeSprite(kImgHeartPanel, Vec2(150.f, 670.f), true)) {
        // Without a soldier the counter starts at 0, and updateHudLabels corrects it on its first
        // call after mMain is set.
        addToScene(lives, 0);
        mLbHealth = makeCounter(lives, Vec2(80.f, 38.f), mMain ? mMain->getHealth() : 0);
    }
}

void PlayScreen::updateHudLabels()
{
    if (mLbCoin) mLbCoin->setString(engine::StringUtils::format("%d", AppManager::getInstance()->getCoin()));
    if (mLbHealth && mMain) mLbHealth->setString(engine::StringUtils::format("%d", mMain->getHealth()));
}

// Needs mLevel and mLayerGame set beforehand, which is why loadGame reads the level first.
void PlayScreen::initBG()
{
    // Level 3 reads row 2. A level outside 1..MAP_COUNT falls back to row 0, so the table is never
    // indexed out of range.
    const int row = (mLevel >= 1 && mLevel <= MAP_COUNT) ? mLevel - 1 : 0;
    mParallax = InfiniteParallaxNode::create();
    mParallax->setGlobalZOrder(-2.f);
    mLayerGame->addChild(mParallax, -2);
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* strip = MySprite::create(mapBackgroundIds[row][1]);
        strip->setAnchorPoint(Vec2(0.f, 0.f));
        strip->setOpacity(kStripOpacity);
        // The strips start at x 0, 1300 and 2600. With a vertical ratio of 0 only horizontal
        // scrolling moves them: 1000 pixels of world scroll shift them by 50.
        mParallax->addChild(strip, -1, Vec2(kStripRatio, 0.f), Vec2(kStripSpacing * static_cast<float>(i), 0.f));
    }

    engine::Sprite* backdrop = MySprite::create(mapBackgroundIds[row][0]);
    backdrop->setAnchorPoint(Vec2(0.f, 0.f));
    backdrop->setPosition(Vec2(0.f, 0.f));
    // One below the parallax's global order of -2, so the strips are drawn over the backdrop.
    backdrop->setGlobalZOrder(-3.f);
    addToScene(backdrop, -3);
}

void PlayScreen::displayBattle()
{
    engine::Label* banner = makeLabel("-TRELMAVOR-", kFontHelve, 50, Vec2(600.f, 550.f), engine::Color3B(255, 0, 0));
    // Five rounds of 0.4 s keep the banner up for 2 seconds. Each round ends at full opacity, so
    // the next one starts without a jump.
    engine::FiniteTimeAction* blink = engine::Repeat::create(
        engine::Sequence::create(engine::FadeTo::create(0.2f, 100), engine::FadeTo::create(0.2f, 255)), 5);
    showBanner(sceneNode(), banner, blink);
}

void PlayScreen::displayBattleEnd()
{
    engine::Label* banner = makeLabel("Go!", kFontBanque, 70, Vec2(1000.f, 550.f), engine::Color3B(254, 215, 7));
    // One round lasts 2 + 0.05 + 0.5 + 0.05 = 2.6 s, so the two rounds show the banner for 5.2 s,
    // mostly at full opacity with a short dim phase.
    engine::FiniteTimeAction* blink = engine::Repeat::create(
        engine::Sequence::create(engine::DelayTime::create(2.f), engine::FadeTo::create(0.05f, 100),
                                 engine::DelayTime::create(0.5f), engine::FadeTo::create(0.05f, 255)),
        2);
    showBanner(sceneNode(), banner, blink);
}
