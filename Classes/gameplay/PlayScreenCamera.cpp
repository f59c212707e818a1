// The player's step of the play loop: death check, camera, walking, the soldier's tick, streaming.
#include "gameplay/PlayScreen.h"

#include "frame/BaseLayer.h"
#include "gameplay/InfiniteParallaxNode.h"
#include "gameplay/MainModel.h"

using engine::Vec2;

namespace {

// Screen centre in design pixels: the camera keeps the player at x 600 once it passed it.
constexpr float kCentreX = 600.f;
constexpr float kCentreY = 360.f;
// Above this height the camera rises so the player stays 500 up on the screen.
constexpr float kRiseAbove = 500.f;
constexpr float kRiseOffset = 140.f;

} // namespace

Vec2 PlayScreen::getMainPlace() const
{
    if (!mMain) return Vec2();
    if (mMain->getTag() == kTagMainOnLand) {
        if (engine::Node* land = mMain->getParent()) {
            return Vec2(land->getPositionX() + mMain->getPositionX() - land->getContentSize().width / 2.f,
                        land->getPositionY());
        }
    }
    return mMain->getPosition();
}

void PlayScreen::updateMain(float dt)
{
    if (!mMain) return;
    if (mMain->isDead()) {
        if (mMain->getHealth() <= 0) {
            mResult = -1;
            mStateGame = STATE_GAMEOVER;
        }
        // While a dying player still has lives, the camera and the player stand still.
        return;
    }
    const Vec2 p = getMainPlace();
    const float maxX = static_cast<float>(mMain->getMaxX());
    const bool cameraFollows = p.x > kCentreX && p.x + kCentreX > maxX;

    if (cameraFollows) {
        mCamera->setPositionX(p.x);
        mLayerGame->setPositionX(kCentreX - p.x);
    }
    if (p.y > kRiseAbove) {
        mCamera->setPositionY(p.y - kRiseOffset);
        mLayerGame->setPositionY(kCentreY - mCamera->getPositionY());
    } else if (mCamera->getPositionY() != kCentreY) {
        mCamera->setPositionY(kCentreY);
        mLayerGame->setPositionY(0.f);
    }

    const float scaleX = mMain->getScaleX();
    const bool heldRight = mStop.isActive && p.x >= static_cast<float>(mStop.centerX) + mStop.halfWidth * scaleX;
    const bool heldLeft = mStop.isActive && p.x <= static_cast<float>(mStop.centerX) - mStop.halfWidth * scaleX;
    if (mIsRight) {
        if (!heldRight && mMain->setMove(1) && mParallax) mParallax->update(true);
    } else if (mIsLeft) {
        if (!heldLeft && mMain->setMove(-1) && cameraFollows && mParallax) mParallax->update(false);
    } else {
        mMain->setMove(0);
    }

    mMain->update(dt);
    updateMap(static_cast<int>(p.x));
}
