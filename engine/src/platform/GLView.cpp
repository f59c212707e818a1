#include "engine/platform/GLView.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Vector.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventTouch.h"
#include "engine/event/Touch.h"

namespace engine {

namespace {
constexpr const char* kTag = "GLView";

GLView::Factory& factorySlot()
{
    static GLView::Factory factory;
    return factory;
}
} // namespace

GLView* GLView::create(const std::string& title)
{
    if (const Factory& factory = factorySlot()) return factory(title);
    GLView* view = new GLView(title);
    view->autorelease();
    return view;
}

void GLView::setFactory(Factory factory) { factorySlot() = std::move(factory); }

GLView::GLView(const std::string& viewName) : _viewName(viewName) {}

GLView::~GLView()
{
    for (auto& entry : _activeTouches) entry.second->release();
    _activeTouches.clear();
}

void GLView::setFrameSize(float width, float height)
{
    if (!(width > 0.f) || !(height > 0.f)) {
        ENGINE_LOGW(kTag, "frame size %.1f x %.1f ignored", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    _frameSize = Size(width, height);
    updateScale();
}

void GLView::setFrameZoomFactor(float zoom)
{
    if (!(zoom > 0.f)) {
        ENGINE_LOGW(kTag, "frame zoom %.3f ignored", static_cast<double>(zoom));
        return;
    }
    _frameZoomFactor = zoom;
}

void GLView::getFramebufferSize(int* width, int* height) const
{
    if (width) *width = static_cast<int>(std::lround(_frameSize.width * _frameZoomFactor));
    if (height) *height = static_cast<int>(std::lround(_frameSize.height * _frameZoomFactor));
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (!(width > 0.f) || !(height > 0.f)) {
        ENGINE_LOGW(kTag, "design resolution %.1f x %.1f ignored", static_cast<double>(width),
                    static_cast<double>(height));
        return;
    }
    _designResolutionSize = Size(width, height);
    _policy = policy;
    updateScale();
}

void GLView::updateScale()
{
    if (_designResolutionSize.width <= 0.f || _frameSize.width <= 0.f) return;
    // Exact fit: each axis by its own factor; the zoom only resizes the desktop window.
    _scaleX = _frameSize.width / _designResolutionSize.width;
    _scaleY = _frameSize.height / _designResolutionSize.height;
}

Size GLView::getVisibleSize() const
{
    return _designResolutionSize.width > 0.f ? _designResolutionSize : _frameSize;
}

Vec2 GLView::convertFrameToDesign(const Vec2& framePoint) const
{
    return Vec2(framePoint.x / _scaleX, (_frameSize.height - framePoint.y) / _scaleY);
}

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    std::vector<Touch*> began;
    for (int i = 0; i < count; ++i) {
        if (_activeTouches.count(ids[i])) {
            ENGINE_LOGW(kTag, "touch %ld began twice; ignored", static_cast<long>(ids[i]));
            continue;
        }
        Touch* touch = Touch::create(static_cast<int>(ids[i]), convertFrameToDesign(Vec2(xs[i], ys[i])));
        touch->retain();
        _activeTouches[ids[i]] = touch;
        began.push_back(touch);
    }
    if (began.empty()) return;
    EventTouch event(EventTouch::EventCode::Began, began);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOther(Phase::Moved, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOther(Phase::Ended, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[])
{
    handleTouchesOther(Phase::Cancelled, count, ids, xs, ys);
}

void GLView::handleTouchesOther(Phase phase, int count, const intptr_t ids[], const float xs[], const float ys[])
{
    // Held until dispatch returns even when the touch ends now.
    Vector<Touch*> touches;
    for (int i = 0; i < count; ++i) {
        auto found = _activeTouches.find(ids[i]);
        if (found == _activeTouches.end()) continue; // a touch that began before a view reset
        Touch* touch = found->second;
        touch->setLocation(convertFrameToDesign(Vec2(xs[i], ys[i])));
        touches.pushBack(touch);
        if (phase != Phase::Moved) {
            _activeTouches.erase(found);
            touch->release();
        }
    }
    if (touches.empty()) return;
    const EventTouch::EventCode code = phase == Phase::Moved   ? EventTouch::EventCode::Moved
                                       : phase == Phase::Ended ? EventTouch::EventCode::Ended
                                                               : EventTouch::EventCode::Cancelled;
    EventTouch event(code, std::vector<Touch*>(touches.begin(), touches.end()));
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::handleKey(EventKeyboard::KeyCode code, bool pressed)
{
    if (_keyTouchBindings.count(code) || _heldKeyTouches.count(code)) {
        const intptr_t ids[] = {touchIdForKey(code)};
        if (pressed) {
            if (_heldKeyTouches.count(code)) return;
            const Vec2 design = _keyTouchBindings[code];
            const Vec2 frame(design.x * _scaleX, _frameSize.height - design.y * _scaleY);
            _heldKeyTouches[code] = frame;
            const float xs[] = {frame.x};
            const float ys[] = {frame.y};
            handleTouchesBegin(1, ids, xs, ys);
        } else {
            auto held = _heldKeyTouches.find(code);
            if (held == _heldKeyTouches.end()) return;
            const float xs[] = {held->second.x};
            const float ys[] = {held->second.y};
            _heldKeyTouches.erase(held);
            handleTouchesEnd(1, ids, xs, ys);
        }
        return;
    }
    EventKeyboard event(code, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void GLView::bindKeyToTouch(EventKeyboard::KeyCode code, const Vec2& designPoint)
{
    _keyTouchBindings[code] = designPoint;
}

void GLView::clearKeyTouchBindings()
{
    _keyTouchBindings.clear();
    // Copied: ending a touch dispatches, and a listener may bind or clear again.
    const std::map<EventKeyboard::KeyCode, Vec2> held = _heldKeyTouches;
    _heldKeyTouches.clear();
    for (const auto& [code, frame] : held) {
        const intptr_t ids[] = {touchIdForKey(code)};
        const float xs[] = {frame.x};
        const float ys[] = {frame.y};
        handleTouchesEnd(1, ids, xs, ys);
    }
}

} // namespace engine
