#include "ScriptedRun.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/GLView.h"
#include "engine/platform/JniHelper.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "frame/BaseLayer.h"
#include "gameplay/EnemyModel.h"
#include "gameplay/LoseDialog.h"
#include "gameplay/MainModel.h"
#include "gameplay/PauseDialog.h"
#include "gameplay/PlayScreen.h"
#include "gameplay/WinDialog.h"
#include "widgets/MenuItemLabelEx.h"
#include "screens/MenuScreen.h"
#include "screens/SelectMapScreen.h"
#include "utils/GameConstants.h"

namespace harness {

namespace {

const char* const kTag = "ScriptedRun";
constexpr float kFrameSeconds = 1.f / 60.f;
constexpr long kHashEvery = 60;
// The kept-up shield is renewed when this few updates of it are left.
constexpr int kShieldRenewTicks = 30;
// 2026-01-01 00:00 UTC: the frame clock's start, so saved dates look like dates.
constexpr int64_t kClockEpochMillis = 1767225600000LL;
// Touch ids of the scripted fingers, one per button, clear of the platform's and the keys' ids.
constexpr intptr_t kTouchIdBase = 5000;

class Fnv {
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            mValue ^= bytes[i];
            mValue *= 1099511628211ULL;
        }
    }
    void add(float value) { add(&value, sizeof value); }
    void add(int value) { add(&value, sizeof value); }
    void add(const engine::Vec2& value)
    {
        add(value.x);
        add(value.y);
    }
    uint64_t value() const { return mValue; }

private:
    uint64_t mValue = 14695981039346656037ULL;
};

void hashTree(Fnv& hash, engine::Node* node)
{
    hash.add(node->getPosition());
    hash.add(node->getRotation());
    if (engine::PhysicsBody* body = node->getPhysicsBody()) {
        hash.add(body->getVelocity());
        hash.add(body->isEnabled() ? 1 : 0);
    }
    for (engine::Node* child : node->getChildren()) hashTree(hash, child);
}

const char* const kScriptClass = "com/games/desktop/Script";
// Where the HUD's pause button sits (design space).
const engine::Vec2 kPausePoint(600.f, 670.f);

/// The button of the dialog on top that a script's dialog step means, or null when that dialog has none.
MenuItemLabelEx* dialogButton(Button button)
{
    const auto& dialogs = AppManager::getInstance()->getDialogs();
    if (dialogs.empty()) return nullptr;
    BaseDialog* top = dialogs.back();
    if (auto* lose = dynamic_cast<LoseDialog*>(top)) {
        if (button == Button::Buy) return lose->getBuyButton();
        if (button == Button::Video) return lose->getVideoButton();
        if (button == Button::Back) return lose->getBackButton();
    } else if (auto* pause = dynamic_cast<PauseDialog*>(top)) {
        if (button == Button::Continue) return pause->getContinueButton();
        if (button == Button::Back) return pause->getBackButton();
    } else if (auto* win = dynamic_cast<WinDialog*>(top)) {
        if (button == Button::Back) return win->getBackButton();
    }
    return nullptr;
}

/// The design-space point a step touches; false when the button is not on the screen.
bool scriptPoint(Button button, engine::Vec2* out)
{
    switch (button) {
    case Button::AutoShoot: *out = PlayScreen::autoShootPosition(); return true;
    case Button::Pause: *out = kPausePoint; return true;
    case Button::Left:
    case Button::Right:
    case Button::Jump:
    case Button::Shoot: *out = PlayScreen::buttonPosition(static_cast<int>(button)); return true;
    default: break;
    }
    MenuItemLabelEx* item = dialogButton(button);
    if (!item) return false;
    const engine::Size size = item->getContentSize();
    *out = item->convertToWorldSpace(engine::Vec2(0.5f * size.width, 0.5f * size.height));
    return true;
}

} // namespace

std::string RunReport::toText() const
{
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line,
                  "frames %ld\nplayer_x %.2f\nlives %d\ncoins %d\nchunks_created %d\nchunks_removed %d\n"
                  "camera_max_x %.2f\nend %s\n",
                  frames, static_cast<double>(playerX), lives, coins, chunksCreated, chunksRemoved,
                  static_cast<double>(cameraMaxX), endState.c_str());
    out += line;
    for (size_t i = 0; i < hashes.size(); ++i) {
        std::snprintf(line, sizeof line, "hash %ld %016" PRIx64 "\n", static_cast<long>((i + 1) * kHashEvery),
                      hashes[i]);
        out += line;
    }
    return out;
}

ScriptedRun::ScriptedRun(const RunConfig& config, InputScript script) : mConfig(config), mScript(std::move(script))
{
    for (const ScriptStep& step : mScript.steps) {
        if (step.kind == StepKind::Press && (step.button == Button::Buy || step.button == Button::Video))
            mConfig.stopAtLoseDialog = false;
    }
    engine::Clock::setSource([this]() { return kClockEpochMillis + mClockFrames * 1000 / 60; });
}

ScriptedRun::~ScriptedRun()
{
    engine::Clock::setSource(nullptr);
    if (mPlay) mPlay->release();
}

void ScriptedRun::startPlay()
{
    AppManager* app = AppManager::getInstance();
    if (const std::optional<StoreStart>& store = mScript.store) {
        app->addCoin(store->coins - app->getCoin());
        app->setBonusHealth(store->lives);
        for (int type = 0; type < 6; ++type) app->setLVBullet(store->weapons[type], type);
    }
    engine::Random::seed(mConfig.seed);
    // A script that answers the video decides the frame of the answer: the Java side holds it until then.
    if (mScript.answersVideo())
        engine::JniHelper::callStaticVoidMethod(kScriptClass, "set", "(Ljava/lang/String;Ljava/lang/String;)V",
                                                std::string("AdsHelper.showGift.thread"), std::string("held"));
    SelectMapScreen* select = SelectMapScreen::create();
    app->switchScreen(select);
    select->play(mConfig.map);
    mPlay = dynamic_cast<PlayScreen*>(app->getCurrentScreen());
    if (!mPlay) {
        ENGINE_LOGE(kTag, "map %d: the map selection started no play screen", mConfig.map);
        mFinished = true;
        return;
    }
    mPlay->retain();
    mFrame = 0;
    mReport.endState = "running";
}

void ScriptedRun::answerVideo(int status)
{
    engine::JniHelper::callStaticVoidMethod(kScriptClass, "set", "(Ljava/lang/String;Ljava/lang/String;)V",
                                            std::string("AdsHelper.showGift.status"), std::to_string(status));
    // Delivered from a Java thread that has finished before the frame runs: the answer waits in the main
    // thread's queue for this frame, so the run stays the same from one time to the next.
    const int delivered =
        engine::JniHelper::callStaticIntMethod(kScriptClass, "releaseHeldOnJavaThread", "()I").value;
    if (delivered == 0) ENGINE_LOGW(kTag, "frame %ld: no video was waiting for an answer", mFrame);
}

void ScriptedRun::applyStep(const ScriptStep& step)
{
    if (step.kind == StepKind::AnswerVideo) {
        answerVideo(step.status);
        return;
    }
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    engine::Vec2 design;
    if (!scriptPoint(step.button, &design)) {
        ENGINE_LOGW(kTag, "frame %ld: no %s button on the screen", mFrame, buttonName(step.button));
        return;
    }
    const intptr_t ids[] = {kTouchIdBase + static_cast<intptr_t>(step.button)};
    const float xs[] = {design.x * view->getScaleX()};
    const float ys[] = {view->getFrameSize().height - design.y * view->getScaleY()};
    if (step.press) {
        view->handleTouchesBegin(1, ids, xs, ys);
    } else {
        view->handleTouchesEnd(1, ids, xs, ys);
    }
}

void ScriptedRun::beforeFrame()
{
    if (mFinished) return;
    if (!mPlay) {
        if (dynamic_cast<MenuScreen*>(AppManager::getInstance()->getCurrentScreen())) startPlay();
        if (!mPlay) return;
    }
    while (mNextStep < mScript.steps.size() && mScript.steps[mNextStep].frame <= mFrame) {
        applyStep(mScript.steps[mNextStep]);
        ++mNextStep;
    }
    if (mConfig.invulnerable && mPlay->getCountContinue() >= mConfig.invulnerableAfterContinues) keepAlive();
}

void ScriptedRun::keepAlive()
{
    // A shield kept up would stop the revive point from following the soldier (the soldier records safe
    // places only while unshielded), so a fall would send it back to the start; lives are given back instead.
    MainModel* main = mPlay->getMain();
    if (!main) return;
    while (main->getHealth() < main->getMaxHealth()) main->eatItem(ITEM_LIFE);
    // An arena has no falls, so a shield there costs the revive point nothing.
    if (main->isDead() || main->getShieldTime() > kShieldRenewTicks) return;
    const float x = mPlay->getMainPlace().x;
    for (const EnemyModel* boss : mPlay->getListBoss()) {
        if (boss->getHealth() > 0 && std::fabs(boss->getPositionX() - x) < EnemyModel::kBossWakeDistance) {
            main->setRebornSheild();
            return;
        }
    }
}

void ScriptedRun::sample()
{
    mReport.coins = AppManager::getInstance()->getCoin();
    mReport.chunksCreated = static_cast<int>(mPlay->getCreatedChunks().size());
    mReport.chunksRemoved = mPlay->getRemovedChunkCount();
    if (MainModel* main = mPlay->getMain()) {
        mReport.playerX = mPlay->getMainPlace().x;
        mReport.lives = main->getHealth();
    }
    if (engine::Node* camera = mPlay->getCamera()) {
        if (camera->getPositionX() > mReport.cameraMaxX) mReport.cameraMaxX = camera->getPositionX();
    }
}

void ScriptedRun::afterFrame()
{
    ++mClockFrames;
    if (mFinished || !mPlay) return;
    const bool current = AppManager::getInstance()->getCurrentScreen() == mPlay;
    if (current && mPlay->getLayerGame()) sample();
    ++mFrame;
    mReport.frames = mFrame;
    if (current && mFrame % kHashEvery == 0) mReport.hashes.push_back(stateHash(mPlay));
    // A run that ended in its win or lose dialog has ended too: the dialog waits for a person's answer.
    const bool endingShown = current && mPlay->getStateGame() == STATE_GAMEOVER &&
                             ((mPlay->getResult() > 0 && WinDialog::mInstance) ||
                              (mPlay->getResult() < 0 && LoseDialog::mInstance && mConfig.stopAtLoseDialog));
    if (!current || endingShown) {
        const int result = mPlay->getResult();
        mReport.endState = result > 0 ? "won" : result < 0 ? "lost" : "left";
        mFinished = true;
    } else if (mConfig.maxFrames >= 0 && mFrame >= mConfig.maxFrames) {
        mFinished = true;
    }
}

uint64_t ScriptedRun::stateHash(PlayScreen* play)
{
    Fnv hash;
    if (!play) return hash.value();
    hash.add(play->getStateGame());
    hash.add(play->getIdxMap());
    hash.add(AppManager::getInstance()->getCoin());
    if (MainModel* main = play->getMain()) {
        hash.add(main->getHealth());
        hash.add(main->getMaxX());
        hash.add(main->isDead() ? 1 : 0);
    }
    if (BaseLayer* layer = play->getLayerGame()) hashTree(hash, layer);
    return hash.value();
}

RunReport ScriptedRun::runHeadless(const RunConfig& config, const InputScript& script, int menuFrames)
{
    ScriptedRun run(config, script);
    engine::Director* director = engine::Director::getInstance();
    int waited = 0;
    while (!run.finished() && !director->isEnded()) {
        run.beforeFrame();
        if (!run.playScreen() && ++waited > menuFrames) {
            ENGINE_LOGE(kTag, "no main menu after %d frames; the run did not start", menuFrames);
            break;
        }
        director->mainLoop(kFrameSeconds);
        run.afterFrame();
    }
    return run.report();
}

} // namespace harness
