/*
 * Builds a dialog's board and then hangs a title plate and buttons on it. A successful build must
 * come first, because the plate and the menu are attached to the board without a check and
 * positions are computed from the size it stored. A plate title likewise needs an earlier
 * addPlate, while addButton creates the menu by itself when it is missing.
 */
#include "widgets/DialogBoard.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "widgets/MenuItemLabelEx.h"
#include "widgets/UiMakers.h"

using engine::Vec2;

namespace {

constexpr int kImgBoard = 141;
constexpr int kImgPlate = 147;
const char* const kButtonFont = "fonts/UTM BanqueB.ttf";
const engine::Color3B kWhite(255, 255, 255);

} // namespace

bool DialogBoard::build(engine::Node* dialog)
{
    mBoard = makeSprite(kImgBoard, Vec2(600.f, 360.f), true);
    if (!mBoard) return false;
    dialog->addChild(mBoard);
    mWidth = static_cast<int>(mBoard->getContentSize().width);
    mHeight = static_cast<int>(mBoard->getContentSize().height);
    return true;
}

Vec2 DialogBoard::at(float fx, float fy) const
{
    // Before build has run both sizes are 0, so every fraction maps to the origin.
    return Vec2(fx * static_cast<float>(mWidth), fy * static_cast<float>(mHeight));
}

engine::Sprite* DialogBoard::addPlate(bool rescale)
{
    mPlate = makeSprite(kImgPlate, Vec2(static_cast<float>(mWidth / 2), static_cast<float>(mHeight)), rescale);
    mBoard->addChild(mPlate);
    return mPlate;
}

void DialogBoard::addPlateTitle(const std::string& text, const std::string& fontFile, int fontSize)
{
    const engine::Size size = mPlate->getContentSize();
    if (engine::Label* title =
            makeLabel(text, fontFile, fontSize, Vec2(0.5f * size.width, 0.55f * size.height), kWhite))
        mPlate->addChild(title);
}

engine::Menu* DialogBoard::menu()
{
    if (mMenu) return mMenu;
    mMenu = engine::Menu::create();
    // With the menu's origin on the board's origin, button positions are board coordinates and
    // results of at() can be passed unchanged.
    mMenu->setAnchorPoint(Vec2(0.f, 0.f));
    mMenu->setPosition(Vec2(0.f, 0.f));
    mBoard->addChild(mMenu);
    return mMenu;
}

MenuItemLabelEx* DialogBoard::addButton(engine::Node* picture, const Vec2& position,
                                        const engine::MenuItem::Callback& callback)
{
    MenuItemLabelEx* button = MenuItemLabelEx::create(picture, callback);
    button->setPosition(position);
    menu()->addChild(button);
    return button;
}

void DialogBoard::labelButton(MenuItemLabelEx* button, const std::string& text)
{
    // The caption is a child of the button, so it is placed in the button's own space and follows
    // its zoom.
    const engine::Size size = button->getContentSize();
    if (engine::Label* label = makeLabel(text, kButtonFont, 30, Vec2(0.5f * size.width, 0.6f * size.height), kWhite))
        button->addChild(label);
}
