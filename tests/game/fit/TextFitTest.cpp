// Text that fits: each screen and dialog of the game, opened as a player reaches it from a saved progress that
// asks the most of its texts (a seven-digit balance, prices and "MAX", owned and open lines), at the design
// size and at a wider frame whose pictures the game narrows to keep their aspect.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "FileSandbox.h"
#include "ScreenGallery.h"
#include "SharedGLView.h"
#include "TestEnv.h"
#include "engine/base/Rect.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "frame/AppManager.h"
#include "frame/BaseDialog.h"
#include "services/ImageLoader.h"
#include "services/ManagerImageLoader.h"

using engine::Label;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

/// Half a design unit: boxes that only touch, or meet within rounding, neither overlap nor leave their surface.
constexpr float kSlack = 0.5f;
const Rect kScreen(0.f, 0.f, 1200.f, 720.f);

std::string show(const Rect& r)
{
    std::ostringstream out;
    out << "[" << r.getMinX() << ", " << r.getMinY() << " .. " << r.getMaxX() << ", " << r.getMaxY() << "]";
    return out.str();
}

bool inside(const Rect& inner, const Rect& outer)
{
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool overlap(const Rect& a, const Rect& b)
{
    return std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX()) > kSlack &&
           std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY()) > kSlack;
}

Rect worldBox(const Node* node, const Rect& local) { return node->getNodeToWorldTransform().apply(local); }

Rect contentBox(const Node* node)
{
    return worldBox(node, Rect(Vec2(0.f, 0.f), node->getContentSize()));
}

/// The box of the laid-out lines in design space: each line's width placed by the label's alignment, the
/// lines' height placed by its vertical alignment (the label's fixed width or height may be larger than its text).
Rect textBox(const Label* label)
{
    const engine::Size size = label->getContentSize();
    const std::vector<float> widths = label->getLineWidths();
    const float textHeight = label->getLineHeight() * static_cast<float>(widths.size());
    float top = size.height;
    if (label->getVerticalAlignment() == engine::TextVAlignment::CENTER)
        top = (size.height + textHeight) * 0.5f;
    else if (label->getVerticalAlignment() == engine::TextVAlignment::BOTTOM)
        top = textHeight;
    float left = size.width;
    float right = 0.f;
    for (float w : widths) {
        float x = 0.f;
        if (label->getHorizontalAlignment() == engine::TextHAlignment::CENTER)
            x = (size.width - w) * 0.5f;
        else if (label->getHorizontalAlignment() == engine::TextHAlignment::RIGHT)
            x = size.width - w;
        left = std::min(left, x);
        right = std::max(right, x + w);
    }
    return worldBox(label, Rect(left, top - textHeight, right - left, textHeight));
}

bool shown(const Node* node)
{
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool isPicture(const Node* node)
{
    const engine::Size size = node->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) return false;
    return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::Scale9Sprite*>(node);
}

/// What a label stands on, as the player reads it.
struct Surface {
    Rect box;
    std::string what;
};

const engine::TableView* tableOf(const Node* node)
{
    for (; node; node = node->getParent())
        if (auto* table = dynamic_cast<const engine::TableView*>(node)) return table;
    return nullptr;
}

Rect cellBox(const engine::TableViewCell* cell)
{
    const engine::TableView* table = tableOf(cell);
    engine::TableView* mutableTable = const_cast<engine::TableView*>(table);
    const engine::Size size = table && table->getDataSource()
                                  ? table->getDataSource()->tableCellSizeForIndex(mutableTable, cell->getIdx())
                                  : cell->getContentSize();
    return worldBox(cell, Rect(Vec2(0.f, 0.f), size));
}

/// The smallest picture or button among `parent`'s children (and the buttons of its menus) under `point`.
const Node* smallestUnder(const Node* parent, const Vec2& point, const Node* skip)
{
    const Node* best = nullptr;
    float bestArea = 0.f;
    auto consider = [&](const Node* node) {
        if (node == skip || !shown(node)) return;
        if (!isPicture(node) && !dynamic_cast<const engine::MenuItem*>(node)) return;
        const Rect box = contentBox(node);
        const float area = box.size.width * box.size.height;
        if (!box.containsPoint(point) || (best && area >= bestArea)) return;
        best = node;
        bestArea = area;
    };
    for (const Node* child : parent->getChildren()) {
        consider(child);
        if (dynamic_cast<const engine::Menu*>(child))
            for (const Node* item : child->getChildren()) consider(item);
    }
    return best;
}

/// The label's surface: its nearest button, strip cell or picture above it in the tree. A label on a picture
/// whose middle stands on another picture of that one (a heading over a board's plate) belongs to that picture.
/// A label put straight on a layer or dialog belongs to the picture or button under it there, else the screen.
Surface surfaceOf(const Label* label)
{
    const Vec2 middle(textBox(label).getMidX(), textBox(label).getMidY());
    for (const Node* node = label->getParent(); node; node = node->getParent()) {
        if (dynamic_cast<const engine::MenuItem*>(node)) return {contentBox(node), "button"};
        if (auto* cell = dynamic_cast<const engine::TableViewCell*>(node)) return {cellBox(cell), "cell"};
        if (!isPicture(node)) continue;
        const Rect box = contentBox(node);
        if (!box.containsPoint(middle))
            if (const Node* under = smallestUnder(node, middle, label)) return {contentBox(under), "plate"};
        return {box, "picture"};
    }
    if (const Node* under = label->getParent() ? smallestUnder(label->getParent(), middle, label) : nullptr)
        return {contentBox(under), "panel"};
    return {kScreen, "screen"};
}

bool descends(const Node* node, const Node* ancestor)
{
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

bool coveredBy(const Node* node, const Rect& box)
{
    if (!shown(node)) return false;
    if (isPicture(node) && inside(box, contentBox(node))) return true;
    for (const Node* child : node->getChildren())
        if (coveredBy(child, box)) return true;
    return false;
}

/// Whether `box` of the label lies under a picture of a dialog shown above the label (the screen's text under a
/// board, a dialog's under the next one).
bool hiddenByDialog(const Label* label, const Rect& box)
{
    const auto& dialogs = AppManager::getInstance()->getDialogs();
    size_t above = 0; // dialogs from this index on are drawn over the label
    for (size_t i = 0; i < dialogs.size(); ++i)
        if (descends(label, dialogs.at(i))) above = i + 1;
    for (size_t i = above; i < dialogs.size(); ++i)
        if (coveredBy(dialogs.at(i), box)) return true;
    return false;
}

/// Two labels cross where a dialog's board hides one of them: the player sees no clash.
bool overlapHidden(const Label* a, const Label* b)
{
    const Rect ra = textBox(a), rb = textBox(b);
    const float x0 = std::max(ra.getMinX(), rb.getMinX()), y0 = std::max(ra.getMinY(), rb.getMinY());
    const Rect both(x0, y0, std::min(ra.getMaxX(), rb.getMaxX()) - x0, std::min(ra.getMaxY(), rb.getMaxY()) - y0);
    return hiddenByDialog(a, both) || hiddenByDialog(b, both);
}

/// A label the player sees now: on screen, with text, not under a dialog's board, not in a strip cell scrolled out
/// of the strip's view.
bool seen(const Label* label)
{
    if (label->getString().empty() || !shown(label) || hiddenByDialog(label, textBox(label))) return false;
    const engine::TableView* table = tableOf(label);
    if (!table) return true;
    for (const Node* node = label; node; node = node->getParent()) {
        if (auto* cell = dynamic_cast<const engine::TableViewCell*>(node)) {
            const Rect view = worldBox(table, Rect(Vec2(0.f, 0.f), table->getViewSize()));
            return overlap(cellBox(cell), view);
        }
    }
    return true;
}

void collect(Node* node, std::vector<Label*>* labels, std::vector<engine::TableView*>* tables)
{
    if (auto* label = dynamic_cast<Label*>(node)) labels->push_back(label);
    if (auto* table = dynamic_cast<engine::TableView*>(node)) tables->push_back(table);
    for (Node* child : node->getChildren()) collect(child, labels, tables);
}

/// Every fault of the labels seen now, one line each.
std::vector<std::string> faults(const std::string& where)
{
    std::vector<Label*> labels;
    std::vector<engine::TableView*> tables;
    collect(engine::Director::getInstance()->getRunningScene(), &labels, &tables);
    std::vector<std::string> out;
    std::vector<const Label*> seenLabels;
    for (const Label* label : labels) {
        if (!seen(label)) continue;
        seenLabels.push_back(label);
        const Rect box = textBox(label);
        const Surface surface = surfaceOf(label);
        if (!inside(box, surface.box))
            out.push_back(where + ": \"" + label->getString() + "\" " + show(box) + " leaves its " + surface.what +
                          " " + show(surface.box));
        if (!inside(box, kScreen)) out.push_back(where + ": \"" + label->getString() + "\" " + show(box) + " leaves the screen");
    }
    for (size_t i = 0; i < seenLabels.size(); ++i)
        for (size_t j = i + 1; j < seenLabels.size(); ++j)
            if (overlap(textBox(seenLabels[i]), textBox(seenLabels[j])) && !overlapHidden(seenLabels[i], seenLabels[j]))
                out.push_back(where + ": \"" + seenLabels[i]->getString() + "\" " + show(textBox(seenLabels[i])) +
                              " and \"" + seenLabels[j]->getString() + "\" " + show(textBox(seenLabels[j])) +
                              " overlap");
    return out;
}

/// The strip's rest positions a player sees: where the screen opens it, then page by page from its start to its end.
std::vector<float> pagesOf(engine::TableView* table)
{
    std::vector<float> pages = {table->getContentOffset().x};
    const float end = table->minContainerOffset().x;
    const float page = table->getViewSize().width;
    for (float x = 0.f; x > end - page + kSlack; x -= page) {
        const float at = std::max(x, end);
        if (std::find(pages.begin(), pages.end(), at) == pages.end()) pages.push_back(at);
    }
    return pages;
}

/// One row a screen: the gallery's name of the screen or dialog. Each row runs at both frame widths.
const char* const kScreens[] = {"splash", "menu",     "selectmap", "upgrade",  "shop",    "pause",   "lose",
                                "win",    "freecoin", "rates",     "notice",   "question", "message", "choice"};
const int kFrameWidths[] = {1200, 1440};

using FitCase = std::tuple<const char*, int>;

std::string caseName(const ::testing::TestParamInfo<FitCase>& info)
{
    return std::string(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param)) + "x720";
}

class TextFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override
    {
        view_ = testenv::sharedGLView("text-fit");
        ASSERT_NE(view_, nullptr) << "no headless GL context";
        engine::Director* director = engine::Director::getInstance();
        director->resetForTests();
        AppManager::destroyInstanceForTests();
        sandbox_.enter();
        engine::Device::setLanguageCodeOverride("en");
        view_->setFrameSize(static_cast<float>(std::get<1>(GetParam())), 720.f);
        view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view_);

        harness::SavedProgress progress;
        progress.coins = 1234567;
        progress.maxLevel = 4;
        progress.bonusLives = 3;
        progress.weaponLevels = {{4, 2, 3, 1, 1, 4}};
        progress.moreGames = "Tank Battle Heroes,market://a,http://127.0.0.1/a.png;Zombie Sniper Squad,market://b,"
                             "http://127.0.0.1/b.png;Sky Force Reloaded,market://c,http://127.0.0.1/c.png";
        harness::ScreenGallery::saveProgress(progress);
        // The promoted games' pictures are in the picture cache already: the strip downloads nothing.
        for (const char* url : {"http://127.0.0.1/a.png", "http://127.0.0.1/b.png", "http://127.0.0.1/c.png"})
            std::filesystem::copy_file(testenv::binaryDir() + "assets/common/icon_gamedf.png",
                                       ImageLoader::getFullPathFromUrl(url, true),
                                       std::filesystem::copy_options::overwrite_existing);

        AppManager* app = AppManager::getInstance();
        director->runWithScene(app);
        app->setScaleView(engine::Size(view_->getScaleX(), view_->getScaleY()));
        app->startApp();
    }
    void TearDown() override
    {
        // Nothing is left queued for the next test.
        if (ManagerImageLoader::instance) ManagerImageLoader::instance->destroy();
        engine::HttpClient::destroyInstance();
        // A strip picture still decoding would have its answer dropped by the reset below, and its job and sprite
        // with it: let it land first.
        engine::TextureCache::getInstance()->waitForQueue();
        engine::Director::getInstance()->getScheduler()->drainMainThreadQueue();
        engine::Director::getInstance()->resetForTests();
        AppManager::destroyInstanceForTests();
        sandbox_.leave();
        engine::Device::setLanguageCodeOverride("");
        if (view_) {
            view_->setFrameSize(1200.f, 720.f);
            view_->setDesignResolutionSize(1200.f, 720.f, engine::ResolutionPolicy::EXACT_FIT);
        }
    }

    engine::GLViewEGL* view_ = nullptr;
    testenv::FileSandbox sandbox_;
};

TEST_P(TextFitTest, EveryLabelStaysOnItsSurfaceAndOnTheScreenAndClearOfTheOthers)
{
    const std::string screen = std::get<0>(GetParam());
    ASSERT_TRUE(harness::ScreenGallery::open(screen));
    const std::string where = screen + " at " + std::to_string(std::get<1>(GetParam())) + "x720";
    std::vector<Label*> labels;
    std::vector<engine::TableView*> tables;
    collect(engine::Director::getInstance()->getRunningScene(), &labels, &tables);

    std::vector<std::string> found = faults(where);
    for (engine::TableView* table : tables) {
        for (float x : pagesOf(table)) {
            table->setContentOffset(Vec2(x, 0.f), false);
            harness::ScreenGallery::step();
            for (const std::string& fault : faults(where + ", strip at " + std::to_string(static_cast<int>(x))))
                found.push_back(fault);
        }
    }
    for (const std::string& fault : found) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, TextFitTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kFrameWidths)),
                         caseName);

TEST(TextFitGallery, EveryScreenTheGalleryOpensIsChecked)
{
    for (const std::string& name : harness::ScreenGallery::names())
        EXPECT_NE(std::find(std::begin(kScreens), std::end(kScreens), name), std::end(kScreens))
            << name << " is never checked";
}

} // namespace
