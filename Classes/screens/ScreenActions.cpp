/*
 * Carries out button presses shared between screens. The functions keep no state: sound and screen
 * changes go through AppManager, while sharing and rating go to GameHelper.
 */
#include "screens/ScreenActions.h"

#include "frame/AppManager.h"
#include "services/GameHelper.h"
#include "widgets/MySprite.h"

namespace {

constexpr int kImgSoundOn = 136;
constexpr int kImgSoundOff = 137;
constexpr int kSoundClick = 11;
const char* const kGameTitle = "Quillantor";

} // namespace

void ScreenActions::share()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::shareApp("", kGameTitle);
}

void ScreenActions::rate()
{
    AppManager::getInstance()->playSoundEff(kSoundClick);
    GameHelper::rate();
}

void ScreenActions::flipSound(engine::Sprite* sprite)
{
    AppManager* app = AppManager::getInstance();
    // The state is read before the switch changes, so the picture set is the opposite of the state
    // found.
    if (app->soundIsPlay()) {
        MySprite::setTexture(sprite, kImgSoundOff);
    } else {
        app->playSoundEff(kSoundClick);
        MySprite::setTexture(sprite, kImgSoundOn);
    }
    app->setSoundOn_Off(false);
}

void ScreenActions::open(BaseScreen* screen)
{
    AppManager* app = AppManager::getInstance();
    app->playSoundEff(kSoundClick);
    app->switchScreen(screen);
}
