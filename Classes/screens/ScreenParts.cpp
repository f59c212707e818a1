/*
 * Builds pieces that screens have in common: backdrop, title bar, buttons, counters, strips and
 * cell buttons. Most helpers attach what they make to the parent given, while makeCounter() and
 * makeStrip() leave that to the caller. A strip made here should be released through forgetStrip()
 * before its source or delegate goes away.
 */
#include "screens/ScreenParts.h"

#include "engine/base/StringUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TableView.h"
#include "services/AdvHelper.h"
#include "utils/Util.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using engine::Vec2;

namespace {

const char* const kCounterFont = "fonts/UTM Helve.ttf";
const engine::Color3B kCounterColour(253, 239, 108);

} // namespace

engine::Sprite* ScreenParts::addBackdrop(engine::Node* layer, int imageId)
{
    engine::Sprite* backdrop = MySprite::create(imageId);
    backdrop->setPosition(Vec2(600.f, 360.f));
    layer->addChild(backdrop);
    return backdrop;
}

void ScreenParts::addTitleBar(engine::Node* layer, int imageId)
{
    if (engine::Sprite* bar = makeSprite(imageId, Vec2(600.f, 720.f), true)) {
        // With the anchor at the top centre, the bar hangs down from y 720 whatever its height.
        bar->setAnchorPoint(Vec2(0.5f, 1.f));
        layer->addChild(bar);
    }
}

engine::Menu* ScreenParts::addMenu(engine::Node* layer)
{
    engine::Menu* menu = engine::Menu::create();
    // At the origin, item positions are the same as positions in the layer.
    menu->setPosition(Vec2(0.f, 0.f));
    layer->addChild(menu, 1);
    return menu;
}

MenuItemLabelEx* ScreenParts::addButton(engine::Menu* menu, int imageId, const Vec2& position,
                                        const std::function<void(engine::Sprite*)>& handler)
{
    engine::Sprite* sprite = MySprite::create(imageId);
    // The handler is captured by copy, since the reference passed in may be gone when the button
    // is pressed. The sprite is a plain pointer and must live as long as the item.
    MenuItemLabelEx* item = MenuItemLabelEx::create(sprite, [handler, sprite](engine::Ref*) { handler(sprite); });
    Util::reScaleSprite(item);
    item->setPosition(position);
    menu->addChild(item);
    return item;
}

engine::Label* ScreenParts::makeCounter(int value, const Vec2& position)
{
    engine::Label* label =
        makeLabel(engine::StringUtils::format("%d", value), kCounterFont, 40, position, kCounterColour);
    if (!label) return nullptr;
    // Anchored at its left edge, the number grows to the right: going from 9 to 10 does not move
    // its start.
    label->setAnchorPoint(Vec2(0.f, 0.5f));
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    return label;
}

engine::TableView* ScreenParts::makeStrip(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                                          const engine::Size& viewSize, const Vec2& position)
{
    engine::TableView* table = engine::TableView::create(source, viewSize);
    table->setPosition(position);
    table->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(delegate);
    return table;
}

// Takes the pointer by reference so that the caller's own copy becomes null; a second call then
// returns at once.
void ScreenParts::forgetStrip(engine::TableView*& table)
{
    if (!table) return;
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
    table = nullptr;
}

void ScreenParts::refreshBanner()
{
    AdvHelper::hideBanner();
    AdvHelper::showBanner(1, nullptr);
}

void ScreenParts::addCellButton(engine::Node* cell, MenuItemLabelEx* button, const Vec2& position)
{
    engine::Menu* menu = engine::Menu::create();
    menu->setAnchorPoint(Vec2(0.f, 0.f));
    menu->setPosition(Vec2(0.f, 0.f));
    button->setPosition(position);
    // The two tags form the path that cellButton() follows, so a cell should hold one such menu.
    menu->addChild(button, 0, kTagCellButton);
    cell->addChild(menu, 0, kTagCellMenu);
}

MenuItemLabelEx* ScreenParts::cellButton(engine::Node* cell)
{
    engine::Node* menu = cell->getChildByTag(kTagCellMenu);
    // Gives null when the cell has no such menu, or when the tagged child is missing or of another
    // type.
    return menu ? dynamic_cast<MenuItemLabelEx*>(menu->getChildByTag(kTagCellButton)) : nullptr;
}
