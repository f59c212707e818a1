/*
 * Builds a crate with a random picture and a solid body, and later turns it into coins. initBox()
 * sizes the body from the scaled picture, so scaling comes first. beBreak() adds the coins to the
 * crate's parent, which it must read before the crate leaves.
 */
#include "gameplay/BoxModel.h"

#include <new>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"
#include "frame/AppManager.h"
#include "gameplay/ItemModel.h"
#include "utils/GameConstants.h"
#include "utils/Util.h"
#include "widgets/MySprite.h"

using namespace engine;

namespace {
constexpr int kImageBoxSmall = 59;
constexpr int kImageBoxLarge = 58;
constexpr int kSoundBreak = 3;
} // namespace

BoxModel* BoxModel::create()
{
    auto* box = new (std::nothrow) BoxModel();
    if (!box) return nullptr;
    if (!box->initBox()) {
        // The new object holds one reference, so release() frees it.
        box->release();
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool BoxModel::initBox()
{
    if (!Node::init()) return false;
    Util::reScaleSprite(this);
    Sprite* picture = MySprite::create(Random::uniformInt(0, 1) == 0 ? kImageBoxSmall : kImageBoxLarge);
    // The node's own scale is worked into the size that both the body and the picture's centre
    // use.
    const Size size(picture->getContentSize().width * getScaleX(), picture->getContentSize().height * getScaleY());
    setContentSize(size);
    picture->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(picture);

    PhysicsBody* body = PhysicsBody::createBox(size, PhysicsMaterial(0.f, 0.f, 0.f));
    if (!body) return false;
    body->getFirstShape()->setDensity(100.f);
    body->getFirstShape()->setFriction(1.f);
    // Keeps the crate upright when it is pushed.
    body->setRotationEnable(false);
    body->setCategoryBitmask(CATEGORY_BOX);
    body->setContactTestBitmask(CATEGORY_PLAYER | CATEGORY_ENEMY | CATEGORY_PLAYER_BULLET | CATEGORY_ENEMY_BULLET);
    // All bits are set, so no category is excluded from collision on the crate's side.
    body->setCollisionBitmask(-1);
    setPhysicsBody(body);
    return true;
}

void BoxModel::beBreak()
{
    Node* parent = getParent();
    if (!parent) return;
    AppManager::getInstance()->playSoundEff(kSoundBreak);
    const int coins = Random::uniformInt(1, 4);
    for (int i = 0; i < coins; ++i) {
        const int kind = Random::uniformInt(0, 3) == 0 ? ITEM_GOLD_COIN : ITEM_SILVER_COIN;
        if (ItemModel* coin = ItemModel::create(kind)) {
            coin->setPosition(getPosition());
            parent->addChild(coin);
        }
    }
    // Takes the crate out of the physics even if something still holds a reference to it.
    if (PhysicsBody* body = getPhysicsBody()) body->setEnabled(false);
    removeFromParent();
}
