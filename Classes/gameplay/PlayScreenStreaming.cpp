// The level's build and its streaming by chunks of 1200 map pixels.
#include "gameplay/PlayScreen.h"

#include "ParserData/ObjectGame.h"
#include "ParserData/ObjectGameGroup.h"
#include "ParserData/ParserTmx.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/GLView.h"
#include "engine/scene/TMXTiledMap.h"
#include "frame/AppManager.h"
#include "frame/BaseLayer.h"
#include "gameplay/MainModel.h"
#include "utils/Util.h"

using engine::Vec2;

namespace {

const char* const kTag = "PlayScreen";
constexpr int kZMain = 4;

// The view's scale factors, as Util::reScaleSprite reads them.
void viewScales(float& sx, float& sy)
{
    sx = sy = 1.f;
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        sx = view->getScaleX();
        sy = view->getScaleY();
    }
    if (sx <= 0.f || sy <= 0.f) sx = sy = 1.f;
}

} // namespace

float PlayScreen::worldScaleX()
{
    float sx, sy;
    viewScales(sx, sy);
    return sx < sy ? 1.f : sy / sx;
}

float PlayScreen::worldScaleY()
{
    float sx, sy;
    viewScales(sx, sy);
    return sx < sy ? sx / sy : 1.f;
}

void PlayScreen::loadGame()
{
    mLevel = AppManager::getInstance()->getLevel();
    preloadPictures();
    initBG();

    if (engine::TMXTiledMap* map = ParserTmx::getBGLevel(mLevel)) {
        Util::reScaleSprite(map);
        mLayerGame->addChild(map, 0);
    } else {
        ENGINE_LOGE(kTag, "map %d: no scenery", mLevel);
    }
    ObjectGameGroup::getInstance()->setVectorObject(ParserTmx::getDataLevel(mLevel));
    mIdxMap = ParserTmx::getIdxMap(mLevel);

    createObjectByIdx(mIdxMap);
    createObjectByIdx(mIdxMap + 1);
    createObjectByIdx(mIdxMap + 2);
    if (mIdxMap != 0) {
        createObjectByIdx(mIdxMap - 1);
        createObjectByIdx(mIdxMap - 2);
    }
}

void PlayScreen::createObjectByIdx(int chunk)
{
    mCreatedChunks.push_back(chunk);
    for (ObjectGame* record : ObjectGameGroup::getInstance()->getObjectByIdx(chunk)) {
        createObject(record);
        // The group handed its reference over with the record.
        record->release();
    }
}

void PlayScreen::createObject(ObjectGame* record)
{
    if (!record) return;
    const int type = record->getType();
    engine::Node* node = nullptr;
    bool streamed = true;
    switch (type) {
    case OBJECT_LAND: node = createLand(record); break;
    case OBJECT_BRICK: node = createBrick(record); break;
    case OBJECT_BOX:
        node = createBox(record);
        streamed = false;
        break;
    case OBJECT_PLAYER: {
        MainModel* main = createMain(record);
        if (!main) return;
        mLayerGame->addChild(main, kZMain, kTagMainInWorld);
        mMain = main;
        // A hit before the first landing revives at the start, not near x 0.
        main->setPositionToReborn(main->getPosition());
        return;
    }
    case OBJECT_SPRING: node = createSpringLand(record); break;
    case OBJECT_MOVING_LAND: node = createMovingLand(record); break;
    case OBJECT_ENEMY:
        if (!createEnemy(record)) ENGINE_LOGD(kTag, "enemy record skipped (kind %d)", record->getSubType());
        return;
    case OBJECT_BOSS:
        if (!createBoss(record)) ENGINE_LOGD(kTag, "boss record skipped");
        return;
    case OBJECT_TRAP: node = createTrap(record); break;
    case OBJECT_TURN_MARKER: node = createTurnMarker(record); break;
    case OBJECT_ITEM:
        node = createItem(record);
        streamed = false;
        break;
    default: return;
    }
    if (!node) {
        ENGINE_LOGD(kTag, "record of type %d skipped", type);
        return;
    }
    mLayerGame->addChild(node, 0);
    if (streamed) mListNode.push_back(node);
}

MainModel* PlayScreen::createMain(ObjectGame* record)
{
    MainModel* main = MainModel::create();
    if (!main) return nullptr;
    const Vec2 start = record->getInitPosition();
    // Like every other object, the start is in map pixels and follows the soldier's own aspect correction.
    main->setPosition(Vec2(start.x * main->getScaleX(), start.y * main->getScaleY()));
    return main;
}

void PlayScreen::updateMap(int x)
{
    // Chunks are bands of map pixels; world-layer x carries the aspect correction of the frame.
    const int c = static_cast<int>(static_cast<float>(x) / worldScaleX()) / kChunkWidth;
    if (c <= mIdxMap) return;
    // A jump of more than one chunk (a start two chunks ahead) must not leave a chunk never built.
    const int firstNew = mIdxMap + 3;
    mIdxMap = c;
    for (int chunk = firstNew; chunk <= c + 2; ++chunk) createObjectByIdx(chunk);
    if (c >= 3) {
        removeNodeByIdx(c - 3);
        removeEnemiesByIdx(c - 3);
    }
}

void PlayScreen::removeNodeByIdx(int chunk)
{
    ++mRemovedChunks;
    const float scaleX = worldScaleX();
    std::vector<engine::Node*> kept;
    kept.reserve(mListNode.size());
    for (engine::Node* node : mListNode) {
        const float end = node->getPositionX() / scaleX + node->getContentSize().width;
        if (static_cast<int>(end / kChunkWidth) <= chunk) {
            node->removeFromParentAndCleanup(true);
        } else {
            kept.push_back(node);
        }
    }
    mListNode.swap(kept);
}
