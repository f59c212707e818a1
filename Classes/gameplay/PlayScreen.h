#pragma once

#include <vector>

#include "engine/base/Vec2.h"
#include "engine/event/EventKeyboard.h"
#include "frame/BaseScreen.h"
#include "gameplay/pointStop.h"
#include "utils/GameConstants.h"

namespace engine {
class Event;
class Label;
class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsContactPreSolve;
class PhysicsWorld;
class Sprite;
class Touch;
} // namespace engine

class EnemyModel;
class InfiniteParallaxNode;
class ItemModel;
class LandModel;
class MainModel;
class MenuItemLabelEx;
class ObjectGame;

/// The screen of one run of one map (the map number is AppManager's level when the layer is built).
///
/// Its BaseLayer is the world layer: every world object is a child of it and the camera scrolls it. The HUD,
/// the touch buttons, the fixed backdrop and the death wall are children of the scene above it and are
/// listed in mListNodeParent, so backMenu can take them away again. The level is built in the first update
/// (STATE_INIT), shown after a 60-update ready pause (STATE_READY), played (STATE_PLAY) and ended
/// (STATE_GAMEOVER). Objects stream in and out by chunks of 1200 map pixels around the player.
///
/// The world objects are created through one factory per level object type (PlayScreenFactory*.cpp); a
/// factory that returns null leaves its record unbuilt. The contact rules live in PlayScreenContacts.cpp.
///
/// Sources by concern: PlayScreen.cpp (lifecycle, loop and states, endings), PlayScreenStreaming.cpp,
/// PlayScreenCamera.cpp (the player's step and the camera), PlayScreenControls.cpp (touch buttons and
/// auto-shoot), PlayScreenHud.cpp (panels, banners, backdrop), PlayScreenFactory*.cpp, PlayScreenEnemies.cpp,
/// PlayScreenContacts.cpp. Owned by the screen stack; the lists hold plain pointers into the node tree.
class PlayScreen : public BaseScreen {
public:
    static constexpr int kChunkWidth = 1200;
    static constexpr int kReadyUpdates = 60;
    static constexpr int kTagCover = 100;
    static constexpr int kTagHudMenu = 5;
    static constexpr int kTagMainInWorld = 10;
    static constexpr int kTagMainOnLand = 9;
    static constexpr int kTagAutoLabel = 1;
    static constexpr int kButtonLeft = 0;
    static constexpr int kButtonRight = 1;
    static constexpr int kButtonJump = 2;
    static constexpr int kButtonShoot = 3;

    /// Autoreleased; no other set-up.
    static PlayScreen* create();
    ~PlayScreen() override;

    // Touch callbacks of the multi-touch listener registered on the world layer.
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    /// A cancelled touch (the system took the finger away) releases its button like an ended one.
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    void onUpdate(float dt) override;
    void onCreate() override;
    /// Keeps the layer as the world layer, registers the multi-touch and the physics-contact listeners on it,
    /// and arms STATE_INIT. A run must not start frozen by the last one: the physics speed goes back to 1 and
    /// the director resumes.
    void onCreateLayer(BaseLayer* layer) override;
    /// The base behaviour, then the banner is hidden.
    void onLayerCreated() override;
    void onDesTroyLayer() override;
    void onDestroy() override;
    /// Ignored: the back key does nothing during a run.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    void switchStateGame(int state) { mStateGame = state; }
    /// Every way out of a run: interstitial request, the scene nodes removed, the level data dropped, the
    /// screen finished (the map selection below is rebuilt).
    void backMenu();

    // The loop.
    void handleInitGame();
    void loadGame();
    /// The pictures that play first shows mid-run (a death, a coin, a shot, an item eaten) are decoded with the
    /// level's build instead, where a frame may take long.
    void preloadPictures();
    void handleReady();
    void handlePlayGame(float dt);
    void updateControl();
    void updateMain(float dt);
    void updateEnemies(float dt);
    void handleGameover();
    void addWall();
    void removeFromParentLayer();

    // Streaming.
    void createObjectByIdx(int chunk);
    void createObject(ObjectGame* record);
    /// x in world-layer pixels; the chunk is computed in map pixels.
    void updateMap(int x);
    void removeNodeByIdx(int chunk);
    void removeEnemiesByIdx(int chunk);

    // Factories, one per level object type. Each builds and places its object from the record and returns
    // it, or null to leave the record unbuilt; createObject adds it to the world layer and the lists.
    engine::Node* createLand(ObjectGame* record);        // type 0
    engine::Node* createBrick(ObjectGame* record);       // type 1
    engine::Node* createBox(ObjectGame* record);         // type 2
    MainModel* createMain(ObjectGame* record);           // type 3
    engine::Node* createSpringLand(ObjectGame* record);  // type 4
    engine::Node* createMovingLand(ObjectGame* record);  // type 5
    engine::Node* createTrap(ObjectGame* record);        // type 8
    engine::Node* createTurnMarker(ObjectGame* record);  // type 9
    engine::Node* createItem(ObjectGame* record);        // type 10
    /// Types 6 and 7: built, added to the world layer at z-order 2 and entered into mListEnemy or mListBoss
    /// by the factory itself (it alone knows the enemy model); false when nothing was built.
    bool createEnemy(ObjectGame* record); // type 6
    bool createBoss(ObjectGame* record);  // type 7

    // Controls.
    void createButton();
    void enabledAutoShoot();
    void createBtnControl();
    /// Index of the touch button under a scene point, -1 for none or while building or in the ready pause.
    int checkTouchBtn(const engine::Vec2& point);
    void enableButton(int index);
    void disableButton(int index);
    /// Helpers that nothing calls.
    void setMove(bool toRight);
    void mainJump();
    /// The HUD's pause button: only while playing and the world runs; stops the world and the director and
    /// shows the pause dialog.
    void pause();

    // Endings (PlayScreenEndings.cpp).
    /// The 0.2 s white flash that leads into handleLose; the flash is one of the screen's scene nodes, so a
    /// run left meanwhile takes it, and its pending step, away.
    void runEffectLose();
    /// The lose dialog (world and director stopped), or straight back after the fourth continue.
    void handleLose();
    /// The win dialog (world stopped, director running, HUD menu off); the next map is unlocked.
    void handleWin();
    /// The lose dialog's continue: two lives more and the run goes on.
    void continueGame();
    /// Nothing calls it.
    void runEffectWin();
    int getCountContinue() const { return mCountContinue; }

    // HUD and backdrop.
    void initElementsBG();
    void initBG();
    void displayBattle();
    void displayBattleEnd();
    /// Rewrites the HUD counters from AppManager's coins and the player's lives.
    void updateHudLabels();

    // Contact rules (PlayScreenContacts.cpp).
    bool onContactBegin(engine::PhysicsContact& contact);
    bool onContactPreSolve(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    void onContactSeperate(engine::PhysicsContact& contact);
    /// The effect of an item the player touched; the item then leaves the world.
    void handleEatItem(ItemModel* item);
    /// A hit on the player (kind 0 a touch, 1 the death wall, 2 an enemy bullet); a rider is first put back
    /// into the world layer.
    void handleMainBeShoot(int damage, const engine::Vec2& point, int kind);
    void handleEnemyBeShoot(EnemyModel* enemy, int damage);
    /// Mounting a moving land: the player becomes the land's child (tag 9) at the same place on the screen.
    void addToMLand(LandModel* land, bool withLanding);
    /// Leaving it: back into the world layer (tag 10) at the same place on the screen.
    void removeFromMLand();
    /// The sparkle burst where an item was eaten (one burst, tag 4 in the world layer, moved and restarted).
    void setEffectEatCoin(const engine::Vec2& point);

    /// The player's place in the world layer: its position, or, while it rides a moving land, the land's
    /// position shifted by the player's place on it.
    engine::Vec2 getMainPlace() const;
    /// Horizontal factor from map pixels to world-layer pixels (the aspect correction every object gets).
    static float worldScaleX();
    static float worldScaleY();

    // Read access for tools and tests.
    int getStateGame() const { return mStateGame; }
    int getCountFrame() const { return mCountFrame; }
    int getResult() const { return mResult; }
    int getIdxMap() const { return mIdxMap; }
    int getLevel() const { return mLevel; }
    MainModel* getMain() const { return mMain; }
    BaseLayer* getLayerGame() const { return mLayerGame; }
    engine::Node* getCamera() const { return mCamera; }
    InfiniteParallaxNode* getParallax() const { return mParallax; }
    MenuItemLabelEx* getBtnAuto() const { return mBtnAuto; }
    engine::Label* getLbCoin() const { return mLbCoin; }
    engine::Label* getLbHealth() const { return mLbHealth; }
    const std::vector<engine::Sprite*>& getListBtn() const { return mListBtn; }
    const std::vector<engine::Node*>& getListNode() const { return mListNode; }
    const std::vector<engine::Node*>& getListNodeParent() const { return mListNodeParent; }
    const std::vector<EnemyModel*>& getListEnemy() const { return mListEnemy; }
    const std::vector<EnemyModel*>& getListBoss() const { return mListBoss; }
    bool isLeft() const { return mIsLeft; }
    bool isRight() const { return mIsRight; }
    bool isJump() const { return mIsJump; }
    bool isShoot() const { return mIsShoot; }
    bool isAutoShoot() const { return mIsAutoShoot; }
    float getScaleBtnX() const { return mScaleBtnX; }
    float getScaleBtnY() const { return mScaleBtnY; }
    const pointStop& getStop() const { return mStop; }
    /// Chunks built so far, in the order they were asked for; chunks whose nodes were removed.
    const std::vector<int>& getCreatedChunks() const { return mCreatedChunks; }
    int getRemovedChunkCount() const { return mRemovedChunks; }
    /// Where each touch button sits on the screen (design space), in the order left, right, jump, shoot.
    static engine::Vec2 buttonPosition(int index);
    /// Where the auto-shoot button sits (design space).
    static engine::Vec2 autoShootPosition();

protected:
    PlayScreen() = default;

    /// The scene the world layer is in (the HUD's parent).
    engine::Node* sceneNode() const;
    void addToScene(engine::Node* node, int zOrder);
    /// The running scene's physics world, or null.
    static engine::PhysicsWorld* physicsWorld();
    /// The physics world's speed, 1 when there is none.
    float physicsSpeed() const;
    /// The player's place in the world layer as the contact rules see it: its position, or, while it rides
    /// a moving land, where it stands on top of the land.
    engine::Vec2 contactPlace() const;
    /// Where the player is in scene coordinates: its body as last simulated, else its node.
    engine::Vec2 mainScenePlace() const;
    /// The contact's two points in the world layer's space.
    void contactPoints(const engine::PhysicsContact& contact, engine::Vec2& pa, engine::Vec2& pb) const;
    /// A side touch of a block sets a wall on that side when the player's feet are 10 or more below its top.
    void applyWallRule(engine::Node* block, const engine::Vec2& pa, const engine::Vec2& q);
    void setHeldFlag(int index, bool held);
    bool heldFlag(int index) const;
    void clearKeyBindings();
    void installKeyBindings();

    int mStateGame = 0;
    int mCountFrame = 0;
    int mCountContinue = 0;
    BaseLayer* mLayerGame = nullptr;
    int mLevel = 0;
    engine::Label* mLbCoin = nullptr;
    engine::Label* mLbHealth = nullptr;
    InfiniteParallaxNode* mParallax = nullptr;
    int mResult = 0;
    float mScaleBtnX = 1.f;
    float mScaleBtnY = 1.f;
    MenuItemLabelEx* mBtnAuto = nullptr;
    bool mIsLeft = false;
    bool mIsRight = false;
    bool mIsJump = false;
    bool mIsShoot = false;
    std::vector<engine::Sprite*> mListBtn;
    bool mIsAutoShoot = false;
    int mIdxMap = 0;
    MainModel* mMain = nullptr;
    engine::PhysicsBody* mBodies[2] = {nullptr, nullptr};
    int mIdxOther = 0;
    std::vector<engine::Node*> mListNode;
    std::vector<engine::Node*> mListNodeParent;
    pointStop mStop;
    std::vector<EnemyModel*> mListEnemy;
    std::vector<EnemyModel*> mListBoss;
    engine::Node* mCamera = nullptr;

    std::vector<int> mCreatedChunks;
    int mRemovedChunks = 0;
};

/// The "+n" label of coins eaten at `point`; it rises and removes itself. The caller adds it to the world layer.
engine::Label* displayEatCoin(const engine::Vec2& point, int amount);
