/*
 * Shows a fixed table of coin rates in a panel sized to its text. init measures the wrapped rate
 * label first, derives the height from it, then places the title, divider and rates down from the
 * top edge and the button up from the bottom. The close button, a touch outside the panel and the
 * back key all end in dismiss.
 */
#include "services/DialogIAVN.h"

#include <new>

#include "engine/base/StringUtils.h"
#include "engine/event/Touch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "res/ResDefault.h"

using namespace engine;

namespace {
const char* const kFont = "fonts/arial.ttf";
constexpr int kImgPanel = 23;
constexpr int kImgClose = 32;
// Set on the button in init and tested in onClickBt, so both must use the same value.
constexpr int kTagClose = 2;
} // namespace

DialogIAVN* DialogIAVN::create()
{
    return finishCreate(new (std::nothrow) DialogIAVN(), [](DialogIAVN& dialog) { return dialog.init(); });
}

DialogIAVN::~DialogIAVN() = default;

bool DialogIAVN::init()
{
    if (!BaseDialog::init()) return false;
    const float w = kWidth;
    // The pictures come straight from their asset files by name.
    Scale9Sprite* panel = Scale9Sprite::create(ResDefault::R_Img[kImgPanel], Rect(), Rect(15.f, 15.f, 10.f, 10.f));
    Label* title = Label::createWithTTF("TỶ GIÁ", kFont, 30.f, Size(0.f, 60.f), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    Sprite* divider = Sprite::create("common/bt_bg2.png", Rect(5.f, 15.f, 20.f, 1.f));
    const std::string text = StringUtils::format("10k = %s           20k = %s\n50k = %s", "200 coins", "500 coins",
                                                 "1500 coins");
    // Width 670 wraps the text, while height 0 leaves the height open, to be read back below.
    Label* rates = Label::createWithTTF(text, kFont, 26.f, Size(670.f, 0.f), TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    const float ratesHeight = rates ? rates->getContentSize().height : 0.f;
    // The fixed parts add up to 250, so a label 60 high gives 310 and a failed label gives 250. At
    // 310 the label's top sits at 310 - 120 = 190 and its bottom at 130, above the button's centre
    // at 75.
    const int h = static_cast<int>(100.f + (ratesHeight + 40.f + 90.f + 20.f));
    const float hf = static_cast<float>(h);

    if (panel) {
        panel->setContentSize(Size(w, hf));
        panel->setPosition(Vec2(350.f, static_cast<float>(h / 2)));
        addChild(panel);
    }
    if (title) {
        title->setTextColor(Color4B(250, 190, 50, 255));
        title->setPosition(Vec2(350.f, hf - 60.f));
        addChild(title);
    }
    if (divider) {
        // Stretches the 20-wide strip to w - 30.
        divider->setScaleX((w - 30.f) / 20.f);
        divider->setPosition(Vec2(350.f, hf - 100.f));
        addChild(divider);
    }
    if (rates) {
        rates->setAnchorPoint(Vec2(0.5f, 1.f));
        rates->setTextColor(Color4B(250, 193, 50, 255));
        rates->setPosition(Vec2(350.f, hf - 120.f));
        addChild(rates);
    }
    MenuItemSprite* close = MenuItemSprite::create(Sprite::create(ResDefault::R_Img[kImgClose]), nullptr,
                                                   [this](Ref* sender) { onClickBt(sender); });
    if (close) {
        close->setAnchorPoint(Vec2(0.5f, 0.5f));
        close->setPosition(Vec2(350.f, 75.f));
        close->setTag(kTagClose);
        Menu* menu = Menu::create(close);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        addChild(menu);
    }
    if (Label* caption = Label::createWithTTF("Close", kFont, 26.f)) {
        caption->setTextColor(Color4B(255, 250, 254, 255));
        caption->setPosition(Vec2(350.f, 78.f));
        addChild(caption, 2);
    }
    setContentSize(Size(w, hf));
    setAnchorPoint(Vec2(0.f, 0.f));
    // The halving is in integers: height 310 puts the lower edge at 360 - 155 = 205, which keeps
    // the dialog centred on y = 360 as the text grows.
    setPosition(Vec2(600.f - 350.f, static_cast<float>(360 - h / 2)));
    return true;
}

void DialogIAVN::onClickBt(Ref* sender)
{
    auto* node = dynamic_cast<Node*>(sender);
    if (node && node->getTag() == kTagClose) dismiss();
}

bool DialogIAVN::onTouchBegan(Touch* touch, Event*)
{
    if (!isVisible()) return false;
    // In node space the panel spans 0 to the content size, edges included. A touch within it is
    // left unclaimed; one outside closes the dialog and is claimed.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    if (p.x >= 0.f && p.y >= 0.f && p.x <= size.width && p.y <= size.height) return false;
    dismiss();
    return true;
}

void DialogIAVN::onKeyReleased(EventKeyboard::KeyCode code, Event*)
{
    if (code == EventKeyboard::KeyCode::KEY_BACK) dismiss();
}
