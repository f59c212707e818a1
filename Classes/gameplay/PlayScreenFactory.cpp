// Factories of the world objects of a level: lands, bricks, boxes, traps, turn markers and items. Each builds
// and places its object from the level record, or returns null to leave the record unbuilt.
#include "gameplay/PlayScreen.h"

#include "ParserData/ObjectGame.h"
#include "gameplay/BoxModel.h"
#include "gameplay/BrickModel.h"
#include "gameplay/ItemModel.h"
#include "gameplay/LandModel.h"
#include "gameplay/TrapModel.h"

using engine::Size;
using engine::Vec2;

namespace {
LandModel* placedLand(ObjectGame* record, const Size& size, int type, int subType)
{
    LandModel* land = LandModel::create(size, type, subType);
    if (land) land->setPositionLand(record->getInitPosition());
    return land;
}

/// Record positions give the lower-left corner; blocks are placed by their centre, in their own aspect scale.
void placeByCentre(engine::Node* node, ObjectGame* record)
{
    const Vec2 p = record->getInitPosition();
    const Size s = record->getSize();
    node->setPosition(Vec2((p.x + s.width / 2.f) * node->getScaleX(), (p.y + s.height / 2.f) * node->getScaleY()));
}
} // namespace

engine::Node* PlayScreen::createLand(ObjectGame* record) { return placedLand(record, record->getSize(), OBJECT_LAND, 0); }

engine::Node* PlayScreen::createBrick(ObjectGame* record)
{
    BrickModel* brick = BrickModel::create(record->getSize());
    if (brick) placeByCentre(brick, record);
    return brick;
}

engine::Node* PlayScreen::createBox(ObjectGame* record)
{
    BoxModel* box = BoxModel::create();
    if (box) placeByCentre(box, record);
    return box;
}

engine::Node* PlayScreen::createSpringLand(ObjectGame* record)
{
    return placedLand(record, record->getSize(), OBJECT_SPRING, 0);
}

engine::Node* PlayScreen::createMovingLand(ObjectGame* record)
{
    LandModel* land = placedLand(record, Size(0.f, 0.f), OBJECT_MOVING_LAND, record->getSubType());
    if (land) land->setAction(record->getAction());
    return land;
}

engine::Node* PlayScreen::createTrap(ObjectGame* record)
{
    TrapModel* trap = TrapModel::create(record->getSize(), record->getSubType(), record->getAction(), record->getAngle());
    if (trap) trap->setInitPosition(record->getInitPosition());
    return trap;
}

engine::Node* PlayScreen::createTurnMarker(ObjectGame* record)
{
    return placedLand(record, record->getSize(), OBJECT_TURN_MARKER, 0);
}

engine::Node* PlayScreen::createItem(ObjectGame* record)
{
    ItemModel* item = ItemModel::create(record->getSubType());
    if (!item) return nullptr;
    const Vec2 p = record->getInitPosition();
    item->setPosition(Vec2(p.x * item->getScaleX(), (p.y + item->getContentSize().height / 2.f) * item->getScaleY()));
    if (item->getType() == ITEM_BATTLE_ZONE) {
        // The zone's centre offset and half-width are the x of the first and last legs, in pixels.
        const actionGame action = record->getAction();
        item->setDeltaX(static_cast<int>(action.beginPos.x));
        item->setRadius(static_cast<int>(action.endPos.x));
    }
    return item;
}
