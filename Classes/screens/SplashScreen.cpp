#include "screens/SplashScreen.h"

#include <new>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "widgets/MySprite.h"

namespace {
constexpr int kImgSplash = 39;
constexpr float kSplashSeconds = 1.0f;
} // namespace

SplashScreen* SplashScreen::create()
{
    auto* screen = new (std::nothrow) SplashScreen();
    if (screen) screen->autorelease();
    return screen;
}

void SplashScreen::onCreateLayer(BaseLayer* layer)
{
    // Fills the design space, so it is not aspect-corrected.
    engine::Sprite* picture = MySprite::create(kImgSplash);
    picture->setPosition(engine::Vec2(600.f, 360.f));
    layer->addChild(picture);
    // The action runs on the layer, which only exists while this screen is on the stack.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(kSplashSeconds),
                                              engine::CallFunc::create([this] { finisSplash(); })));
}

void SplashScreen::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}

void SplashScreen::finisSplash() { AppManager::getInstance()->finishSplash(); }
