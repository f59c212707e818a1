// The rules of play between bodies: the three callbacks of the world layer's physics-contact listener, the
// effects of an eaten item, the hits on the player and riding moving lands. Each listener decides in one
// place, by the exact category value of the other party.
#include "gameplay/PlayScreen.h"

#include <cmath>

#include "engine/action/MoveBy.h"
#include "engine/action/RemoveSelf.h"
#include "engine/action/Sequence.h"
#include "engine/base/StringUtils.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactPreSolve.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleMeteor.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BulletModel.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/ItemModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/MainModel.h"
#include "gameplay/TrapModel.h"
#include "widgets/MySprite.h"
#include "widgets/UiMakers.h"

using namespace engine;

namespace {
/// Tag of the sparkle burst in the world layer.
constexpr int kTagEatEffect = 4;
constexpr int kImageStars = 119;
/// Name of the death wall's node.
constexpr const char* kDeathWall = "die";
/// A contact's points this far apart across (or this close in height) lie along a top or bottom face.
constexpr float kFlatSpread = 5.f;

/// A party to a contact: its body, its node and its category.
struct Party {
    PhysicsBody* body = nullptr;
    Node* node = nullptr;
    int category = 0;
};

Party partyOf(PhysicsBody* body)
{
    Party p;
    p.body = body;
    if (body) {
        p.node = body->getNode();
        p.category = body->getCategoryBitmask();
    }
    return p;
}

/// A node that has left the tree during this step (its removal waits for the step's end).
bool gone(const Node* node) { return !node || !node->getParent(); }

/// The model a body belongs to: its own node, or the parent of a part that carries the body (a laser2's
/// beam, an enemy's solid part).
template <typename T>
T* modelOf(Node* node)
{
    if (!node) return nullptr;
    if (auto* model = dynamic_cast<T*>(node)) return model;
    return dynamic_cast<T*>(node->getParent());
}

bool isFlat(const Vec2& pa, const Vec2& pb)
{
    return std::fabs(pa.x - pb.x) > kFlatSpread || std::fabs(pa.y - pb.y) < kFlatSpread;
}
} // namespace

Vec2 PlayScreen::contactPlace() const
{
    if (!mMain) return Vec2();
    if (mMain->getTag() == kTagMainInWorld) return mMain->getPosition();
    if (mMain->getTag() == kTagMainOnLand) {
        const Node* land = mMain->getParent();
        if (!land) return Vec2();
        return Vec2(land->getPositionX() + mMain->getPositionX() - land->getContentSize().width / 2.f,
                    land->getPositionY() + mMain->getContentSize().height / 2.f + land->getContentSize().height / 2.f);
    }
    return Vec2();
}

void PlayScreen::contactPoints(const PhysicsContact& contact, Vec2& pa, Vec2& pb) const
{
    const PhysicsContactData* data = contact.getContactData();
    pa = mLayerGame ? mLayerGame->convertToNodeSpace(data->points[0]) : data->points[0];
    pb = mLayerGame ? mLayerGame->convertToNodeSpace(data->points[1]) : data->points[1];
}

void PlayScreen::applyWallRule(Node* block, const Vec2& pa, const Vec2& q)
{
    // The block's height in the world layer: a part of another node (a boss's solid part) counts from
    // its parent's lower edge.
    float b = block->getPositionY();
    Node* parent = block->getParent();
    if (parent && parent != mLayerGame) b += parent->getPositionY() - parent->getContentSize().height / 2.f;
    // Only when the soldier's feet are at least 10 below the block's top is the touch a wall.
    if ((q.y - b) - mMain->getContentSize().height / 2.f - block->getContentSize().height / 2.f > -10.f) return;
    if (pa.x < q.x)
        mMain->setCollisionWall(-1);
    else if (pa.x > q.x)
        mMain->setCollisionWall(1);
}

bool PlayScreen::onContactBegin(PhysicsContact& contact)
{
    if (mStateGame != STATE_PLAY) return true;
    Party a = partyOf(contact.getBodyA());
    Party b = partyOf(contact.getBodyB());
    // A party removed earlier in this step (a broken box, a spent bullet, an eaten item) acts no more.
    if (gone(a.node) || gone(b.node)) return true;
    mBodies[0] = a.body;
    mBodies[1] = b.body;
    Vec2 pa, pb;
    contactPoints(contact, pa, pb);

    if (mMain && !mMain->isDead() && (a.category == CATEGORY_PLAYER || b.category == CATEGORY_PLAYER)) {
        mIdxOther = a.category == CATEGORY_PLAYER ? 1 : 0;
        const Party& other = mIdxOther == 1 ? b : a;
        const Vec2 q = contactPlace();
        switch (other.category) {
        case CATEGORY_ITEM:
            if (auto* item = dynamic_cast<ItemModel*>(other.node)) handleEatItem(item);
            break;
        case CATEGORY_TRAP:
            if (other.node->getName() == kDeathWall) {
                handleMainBeShoot(1, pa, 1);
            } else if (TrapModel* trap = modelOf<TrapModel>(other.node)) {
                if (trap->getType() < 4) {
                    handleMainBeShoot(1, pa, 0);
                } else {
                    mMain->enableJump();
                    trap->runActionMove();
                }
            }
            break;
        case CATEGORY_ENEMY_BULLET:
            if (auto* bullet = dynamic_cast<BulletModel*>(other.node)) {
                handleMainBeShoot(1, pa, 2);
                bullet->collision(false);
            }
            break;
        case CATEGORY_ENEMY:
            if (EnemyModel* enemy = modelOf<EnemyModel>(other.node); enemy && enemy->getHealth() > 0)
                handleMainBeShoot(1, pa, 0);
            break;
        case CATEGORY_BRICK:
        case CATEGORY_BOX:
            if (isFlat(pa, pb)) {
                if (pa.y < q.y) mMain->enableJump();
            } else {
                applyWallRule(other.node, pa, q);
            }
            break;
        case CATEGORY_LAND:
            if (auto* land = dynamic_cast<LandModel*>(other.node)) {
                if (land->getType() == OBJECT_SPRING) {
                    mMain->jump(false);
                } else if (std::fabs(pa.x - pb.x) >= 3.f && pa.y > land->getPositionY() && pa.y <= q.y) {
                    // Landing from above: the one-way land turns solid under the soldier.
                    mMain->enableJump();
                    land->turnOn();
                    if (land->getType() == OBJECT_MOVING_LAND && mMain->getTag() > kTagMainOnLand) addToMLand(land, true);
                }
            }
            break;
        default:
            break;
        }
        return true;
    }

    const Party* bullet = a.category == CATEGORY_PLAYER_BULLET ? &a : (b.category == CATEGORY_PLAYER_BULLET ? &b : nullptr);
    const Party* enemy = a.category == CATEGORY_ENEMY ? &a : (b.category == CATEGORY_ENEMY ? &b : nullptr);
    const Party* shot = a.category == CATEGORY_ENEMY_BULLET ? &a : (b.category == CATEGORY_ENEMY_BULLET ? &b : nullptr);
    if (bullet) {
        auto* model = dynamic_cast<BulletModel*>(bullet->node);
        if (!model) return true;
        const Party& other = bullet == &a ? b : a;
        switch (other.category) {
        case CATEGORY_BRICK:
            model->collision(false);
            break;
        case CATEGORY_BOX:
            if (auto* box = dynamic_cast<BoxModel*>(other.node)) box->beBreak();
            model->collision(true);
            break;
        case CATEGORY_ITEM:
            if (auto* item = dynamic_cast<ItemModel*>(other.node); item && item->getType() == ITEM_CARRIER) {
                const bool lifeMissing = mMain && mMain->getHealth() < mMain->getMaxHealth();
                item->fall(lifeMissing ? -1 : 0);
            }
            break;
        case CATEGORY_ENEMY:
            if (EnemyModel* target = modelOf<EnemyModel>(other.node); target && target->getHealth() > 0) {
                handleEnemyBeShoot(target, model->getDamage());
                model->collision(true);
            }
            break;
        default:
            break;
        }
    } else if (enemy) {
        // Ordinary enemies turn back at bricks, boxes, turn markers and at a dead player.
        if (EnemyModel* model = modelOf<EnemyModel>(enemy->node); model && !model->isBoss()) model->setBack();
    } else if (shot) {
        if (auto* model = dynamic_cast<BulletModel*>(shot->node)) model->collision(false);
    }
    return true;
}

bool PlayScreen::onContactPreSolve(PhysicsContact& contact, PhysicsContactPreSolve& solve)
{
    solve.setRestitution(0.f);
    Party a = partyOf(contact.getBodyA());
    Party b = partyOf(contact.getBodyB());
    if (!mMain || gone(a.node) || gone(b.node)) return true;
    if (a.category != CATEGORY_PLAYER && b.category != CATEGORY_PLAYER) return true;
    const Party& other = a.category == CATEGORY_PLAYER ? b : a;
    const Vec2 q = contactPlace();
    Vec2 pa, pb;
    contactPoints(contact, pa, pb);
    switch (other.category) {
    case CATEGORY_BRICK:
    case CATEGORY_BOX:
        if (isFlat(pa, pb)) {
            // Standing on a block is a safe place to come back to.
            if (pa.y < q.y) mMain->setPositionToReborn(q);
        } else {
            applyWallRule(other.node, pa, q);
        }
        break;
    case CATEGORY_LAND_STAND:
        if (auto* land = dynamic_cast<LandModel*>(other.node->getParent())) {
            if (land->getType() == OBJECT_MOVING_LAND && land->isTurnOn() && mMain->getTag() == kTagMainInWorld)
                addToMLand(land, false);
            else if (land->getType() == OBJECT_LAND)
                mMain->setPositionToReborn(q);
        }
        break;
    default:
        break;
    }
    return true;
}

void PlayScreen::onContactSeperate(PhysicsContact& contact)
{
    if (mStateGame != STATE_PLAY || !mMain) return;
    Party a = partyOf(contact.getBodyA());
    Party b = partyOf(contact.getBodyB());
    if (!a.node || !b.node) return;
    if (a.category != CATEGORY_PLAYER && b.category != CATEGORY_PLAYER) return;
    // The other party may just have left (a box broken under the soldier): its separation still clears what
    // it set on him.
    const Party& other = a.category == CATEGORY_PLAYER ? b : a;
    Vec2 pa, pb;
    contactPoints(contact, pa, pb);
    switch (other.category) {
    case CATEGORY_BRICK:
    case CATEGORY_BOX:
        mMain->setCollisionWall(0);
        if (std::fabs(pa.x - pb.x) >= 5.f) mMain->setSeperatePosition(contactPlace());
        break;
    case CATEGORY_LAND:
        if (auto* land = dynamic_cast<LandModel*>(other.node); land && land->isTurnOn()) {
            land->turnOff();
            if (land->getType() == OBJECT_MOVING_LAND && mMain->getTag() == kTagMainOnLand)
                removeFromMLand();
            else if (land->getType() == OBJECT_LAND)
                mMain->setSeperatePosition(contactPlace());
        }
        break;
    default:
        break;
    }
}

void PlayScreen::handleMainBeShoot(int damage, const Vec2& point, int kind)
{
    if (!mMain) return;
    if (mMain->getTag() == kTagMainOnLand) removeFromMLand();
    mMain->beShoot(damage, point, kind);
    if (mLbHealth) mLbHealth->setString(StringUtils::format("%d", mMain->getHealth()));
}

void PlayScreen::handleEnemyBeShoot(EnemyModel* enemy, int damage)
{
    if (enemy) enemy->beShoot(damage);
}

void PlayScreen::handleEatItem(ItemModel* item)
{
    if (!item || !mMain) return;
    const int kind = item->getType();
    const Vec2 at = item->getPosition();
    if (kind == ITEM_TRACKING_ON) {
        mMain->setEnableMaxX(true);
    } else if (kind == ITEM_TRACKING_OFF) {
        mMain->setEnableMaxX(false);
    } else if (kind == ITEM_BATTLE_ZONE) {
        mStop.centerX = static_cast<int>(item->getPositionX() + static_cast<float>(item->getDeltaX()));
        mStop.isActive = true;
        if (item->getRadius() != 0) mStop.halfWidth = item->getRadius();
        displayBattle();
    } else if (kind == ITEM_CALL_CARRIER) {
        item->deliver();
    } else if (kind >= ITEM_CARRIER && kind <= ITEM_LIFE) {
        mMain->eatItem(kind);
        if (kind == ITEM_LIFE && mLbHealth) mLbHealth->setString(StringUtils::format("%d", mMain->getHealth()));
        setEffectEatCoin(at);
    } else if (kind >= ITEM_SILVER_COIN) {
        const int coins = kind == ITEM_SILVER_COIN ? 3 : 10;
        AppManager* app = AppManager::getInstance();
        app->addCoin(coins);
        if (mLayerGame) {
            if (Label* label = displayEatCoin(at, coins)) mLayerGame->addChild(label);
        }
        if (mLbCoin) mLbCoin->setString(StringUtils::format("%d", app->getCoin()));
        setEffectEatCoin(at);
    }
    item->beEat();
}

void PlayScreen::preloadPictures()
{
    MySprite::getTexttureCacle(kImageStars);
    EnemyModel::preloadPictures();
    ItemModel::preloadPictures();
    BulletModel::preloadPictures();
    MainModel::preloadPictures();
}

void PlayScreen::setEffectEatCoin(const Vec2& point)
{
    if (!mLayerGame) return;
    if (auto* burst = dynamic_cast<ParticleSystem*>(mLayerGame->getChildByTag(kTagEatEffect))) {
        burst->setPosition(point);
        burst->resetSystem();
        return;
    }
    ParticleMeteor* burst = ParticleMeteor::create();
    if (!burst) return;
    burst->setSpeedVar(40.f);
    burst->setAngle(0.f);
    burst->setAngleVar(90.f);
    burst->setStartSize(0.f);
    burst->setStartSizeVar(30.f);
    burst->setEndSize(0.f);
    burst->setEndSizeVar(30.f);
    burst->setLife(0.f);
    burst->setLifeVar(0.4f);
    burst->setGravity(Vec2(0.f, 0.f));
    burst->setTotalParticles(15);
    burst->setPosVar(Vec2(50.f, 0.f));
    burst->setDuration(0.5f);
    burst->setEndSpinVar(200.f);
    burst->setTexture(MySprite::getTexttureCacle(kImageStars));
    burst->setPosition(point);
    mLayerGame->addChild(burst, 0, kTagEatEffect);
}

void PlayScreen::addToMLand(LandModel* land, bool withLanding)
{
    if (!mMain || !land) return;
    if (withLanding) mMain->enableJump();
    if (mMain->isDead()) return;
    // The soldier keeps its place on the screen. Inside a step the body is already where the step put it,
    // and a body moved between parents during a step keeps that place: it is what the land must carry.
    const Vec2 local = land->convertToNodeSpace(mainScenePlace());
    mMain->retain();
    mMain->removeFromParentAndCleanup(false);
    mMain->setPosition(local);
    land->addChild(mMain);
    mMain->release();
    mMain->setTag(kTagMainOnLand);
}

void PlayScreen::removeFromMLand()
{
    if (!mMain || !mLayerGame) return;
    if (!mMain->getParent()) return;
    const Vec2 place = mLayerGame->convertToNodeSpace(mainScenePlace());
    mMain->retain();
    mMain->removeFromParentAndCleanup(false);
    mMain->setPosition(place);
    mLayerGame->addChild(mMain, 0);
    mMain->release();
    if (PhysicsBody* body = mMain->getPhysicsBody()) body->setVelocityLimit(1000.f);
    mMain->setTag(kTagMainInWorld);
}

Vec2 PlayScreen::mainScenePlace() const
{
    if (PhysicsBody* body = mMain->getPhysicsBody(); body && body->getWorld()) return body->getPosition();
    return mMain->getParent()->convertToWorldSpace(mMain->getPosition());
}

Label* displayEatCoin(const Vec2& point, int amount)
{
    Label* label = makeLabel(StringUtils::format("+%d", amount), "fonts/UTM BanqueB.ttf", 40, point,
                             Color3B(254, 215, 7));
    if (!label) return nullptr;
    label->runAction(Sequence::create(MoveBy::create(0.8f, Vec2(0.f, 150.f)), RemoveSelf::create()));
    return label;
}
