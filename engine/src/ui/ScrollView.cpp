/*
 * Shows a larger container node through a window of fixed size and lets a finger move it. Nodes
 * added by callers go into the container, whose position is the content offset. Dragging, gliding
 * and timed animation all move it through applyOffset, which then calls onContentScrolled, the
 * hook that subclasses and the delegate depend on. One touch is tracked from onTouchBegan to
 * endTouch, which starts a glide, springs back or reports the end of the scroll. A new touch, a
 * new offset or leaving the scene stops movement under way.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Menu.h"

namespace engine {

namespace {
// Separate keys let stopMovement and the step functions unschedule one kind of movement without
// touching the other.
const char* const kAnimateKey = "ScrollView.animate";
const char* const kDecelerateKey = "ScrollView.decelerate";
// Seconds for an animated offset and for springing back inside the bounds.
constexpr float kAnimationSeconds = 0.15f;
// Per 1/60 s, the glide keeps this share of its speed; below kStopSpeed points per 1/60 s it stops.
constexpr float kFriction = 0.95f;
constexpr float kStopSpeed = 1.f;
// An animation ends on its target even when the summed frame times fall a hair short of its duration.
constexpr float kTimeEpsilon = 1e-4f;
} // namespace

ScrollView* ScrollView::create() { return create(Size(200.f, 200.f), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ScrollView::ScrollView() { addKind(Kind::ScrollView); }

// Both pointers own a reference: the touch through retain in onTouchBegan, the listener through
// assignRetained.
ScrollView::~ScrollView()
{
    if (_trackedTouch) _trackedTouch->release();
    if (_touchListener) _touchListener->release();
}

bool ScrollView::init() { return initWithViewSize(Size(200.f, 200.f), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Node::init()) return false;
    // The container has to exist first, because applyOffset, minContainerOffset and the addChild
    // overloads use it without a null check.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);

    _touchNode = Node::create();
    // Node::addChild is named explicitly, since this class's own addChild would put the touch node
    // inside the container. The highest z-order keeps it above the container among the view's
    // children.
    Node::addChild(_touchNode, INT_MAX);
    auto* listener = EventListenerTouchOneByOne::create();
    // The view is kept alive through each phase: a delegate may remove it from its parent.
    listener->onTouchBegan = [this](Touch* touch, Event* event) {
        retain();
        const bool claimed = onTouchBegan(touch, event);
        release();
        return claimed;
    };
    listener->onTouchMoved = [this](Touch* touch, Event* event) {
        retain();
        onTouchMoved(touch, event);
        release();
    };
    listener->onTouchEnded = [this](Touch* touch, Event* event) {
        retain();
        onTouchEnded(touch, event);
        release();
    };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        retain();
        onTouchCancelled(touch, event);
        release();
    };
    assignRetained(_touchListener, listener);
    return true;
}

// Null is ignored, so a container once set is replaced but not cleared. With the anchor at zero,
// the position is the lower left corner and scaling grows from there, which the offset arithmetic
// assumes.
void ScrollView::setContainer(Node* container)
{
    if (!container || container == _container) return;
    if (_container) Node::removeChild(_container, true);
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2(0.f, 0.f));
    _container->setPosition(Vec2(0.f, 0.f));
    Node::addChild(_container, 0);
}

void ScrollView::setViewSize(const Size& size)
{
    _viewSize = size;
    // The node's own size is the window. The setContentSize of this class resizes the container
    // instead, so the base version is called by name.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size)
{
    if (_container) _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const { return _container ? _container->getContentSize() : _viewSize; }

Vec2 ScrollView::getContentOffset() const { return _container ? _container->getPosition() : Vec2(); }

// The lowest offset, at which the far end of the content meets the far edge of the view. A view
// 200 wide over content 500 wide gives 200 - 500 = -300, and -800 once the container is scaled by
// 2.
Vec2 ScrollView::minContainerOffset()
{
    const Size& content = _container->getContentSize();
    return Vec2(_viewSize.width - content.width * _container->getScaleX(),
                _viewSize.height - content.height * _container->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() { return Vec2(0.f, 0.f); }

// The outer max lets the low bound win. For a view 200 high and content 120 high, lo is 80 and hi
// is 0, so every y becomes 80 and the content's top sits at 200, the top of the view.
Vec2 ScrollView::clampOffset(const Vec2& offset)
{
    const Vec2 lo = minContainerOffset();
    const Vec2 hi = maxContainerOffset();
    // With content smaller than the view, lo > hi: the content sticks to the low side (top for y).
    return Vec2(std::max(lo.x, std::min(hi.x, offset.x)), std::max(lo.y, std::min(hi.y, offset.y)));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    // Otherwise the next step of a running animation or glide would overwrite the new offset.
    stopMovement();
    // With bounce on, an offset outside the bounds is applied as given, and nothing here springs
    // it back.
    applyOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    stopMovement();
    startAnimation(_bounceable ? offset : clampOffset(offset), seconds);
}

void ScrollView::applyOffset(const Vec2& offset)
{
    // The position is set before the notice, because receivers read it back through
    // getContentOffset.
    _container->setPosition(offset);
    onContentScrolled();
}

void ScrollView::onContentScrolled()
{
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::onScrollFinished()
{
    if (_delegate) _delegate->scrollViewDidFinishScroll(this);
}

void ScrollView::startAnimation(const Vec2& target, float seconds)
{
    // Zero, negative and NaN durations all jump straight to the target, which also keeps a zero
    // divisor out of stepAnimation.
    if (!(seconds > 0.f)) {
        applyOffset(target);
        onScrollFinished();
        return;
    }
    _animating = true;
    _animationFrom = getContentOffset();
    _animationTo = target;
    _animationDuration = seconds;
    _animationElapsed = 0.f;
    schedule([this](float dt) { stepAnimation(dt); }, 0.f, kAnimateKey);
}

void ScrollView::stepAnimation(float dt)
{
    _animationElapsed += dt;
    // The offset moves linearly: after 0.075 s of a 0.15 s animation t is 0.5 and the content is
    // halfway.
    const float t = _animationElapsed / _animationDuration;
    if (t < 1.f - kTimeEpsilon) {
        applyOffset(_animationFrom + (_animationTo - _animationFrom) * t);
        return;
    }
    // Cleared before the callbacks, so a delegate that starts another animation from them does not
    // have it unscheduled here.
    _animating = false;
    unschedule(kAnimateKey);
    retain(); // the delegate may drop the view
    applyOffset(_animationTo);
    onScrollFinished();
    release();
}

// _lastMove is a speed in points per 1/60 s, so the frame time is turned into that unit. A frame
// of 1/30 s gives frames = 2: the content moves by twice _lastMove and the speed falls to 0.95 *
// 0.95 = 0.9025 of its value.
void ScrollView::stepDeceleration(float dt)
{
    const float frames = dt * 60.f;
    const Vec2 current = getContentOffset();
    Vec2 next = current + _lastMove * frames;
    _lastMove *= std::pow(kFriction, frames);
    const Vec2 inside = clampOffset(next);
    const bool outside = inside != next;
    if (!_bounceable) next = inside;
    retain();
    applyOffset(next);
    // Hitting an edge ends the glide: without bounce it stops there, with bounce it springs back.
    if (outside || _lastMove.length() <= kStopSpeed) {
        _decelerating = false;
        unschedule(kDecelerateKey);
        // Differs from the present offset when a bouncing glide has left the bounds. Without
        // bounce the offset was clamped already, so the end is reported at once.
        const Vec2 rest = clampOffset(getContentOffset());
        if (rest != getContentOffset()) {
            startAnimation(rest, kAnimationSeconds);
        } else {
            onScrollFinished();
        }
    }
    release();
}

// Halts the content where it stands. No finish notice is sent, even if an animation was cut short.
void ScrollView::stopMovement()
{
    if (_animating) unschedule(kAnimateKey);
    if (_decelerating) unschedule(kDecelerateKey);
    _animating = false;
    _decelerating = false;
}

void ScrollView::setTouchEnabled(bool enabled)
{
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    // Switching off in mid-gesture forgets the touch, so its later phases fail the comparison with
    // _trackedTouch and are ignored.
    if (!enabled && _trackedTouch) {
        _trackedTouch->release();
        _trackedTouch = nullptr;
        _dragging = false;
    }
}

bool ScrollView::isTouchInside(const Vec2& worldPoint) const
{
    // Testing in the view's own space keeps the rectangle upright even if the view is scaled or
    // rotated.
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0.f, 0.f, _viewSize.width, _viewSize.height).containsPoint(p);
}

bool ScrollView::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

Vec2 ScrollView::touchPoint(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

// Direction NONE yields the zero vector, so the length tested against the drag threshold is 0.
Vec2 ScrollView::restrictToDirection(const Vec2& delta) const
{
    switch (_direction) {
    case Direction::HORIZONTAL: return Vec2(delta.x, 0.f);
    case Direction::VERTICAL: return Vec2(0.f, delta.y);
    case Direction::BOTH: return delta;
    case Direction::NONE: break;
    }
    return Vec2();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* /*event*/)
{
    // While one finger is tracked a second is refused, so the content follows a single touch.
    if (!_touchEnabled || _trackedTouch || !isRunning() || !isVisibleInTree()) return false;
    if (!isTouchInside(touch->getLocation())) return false;
    // A finger on gliding content holds it where it is.
    stopMovement();
    _trackedTouch = touch;
    // Later phases are matched by address; the reference keeps that address from being reused by
    // another object meanwhile.
    _trackedTouch->retain();
    _touchStart = touchPoint(touch);
    _lastMove = Vec2();
    _dragging = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event)
{
    if (touch != _trackedTouch) return;
    const Vec2 now = touchPoint(touch);
    if (!_dragging) {
        // Until the finger has gone further than the threshold the gesture may still be a tap, and
        // the content stays put. Only travel along the allowed direction counts.
        if (restrictToDirection(now - _touchStart).length() <= getDragThreshold()) return;
        _dragging = true;
        // A menu in the content may be tracking the same finger; once the tap turns into a drag,
        // its button must not fire on release.
        cancelMenusUnder(_container, touch, event);
        if (touch != _trackedTouch) return; // a cancelled button's handler turned touch off
    }
    // Measured from the previous location rather than from _touchStart, so the content does not
    // jump when the drag begins. With a threshold of 10 and steps of 4, the third step starts the
    // drag and moves the content by 4, not 12.
    const Vec2 delta = restrictToDirection(now - convertToNodeSpace(touch->getPreviousLocation()));
    // Kept as the glide's starting speed, should the finger lift after this move.
    _lastMove = delta;
    const Vec2 target = getContentOffset() + delta;
    applyOffset(_bounceable ? target : clampOffset(target));
}

void ScrollView::onTouchEnded(Touch* touch, Event* /*event*/)
{
    if (touch == _trackedTouch) endTouch(true);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* /*event*/)
{
    if (touch == _trackedTouch) endTouch(false);
}

void ScrollView::endTouch(bool decelerate)
{
    // The touch and drag state are cleared first, because the calls below can run delegate code. A
    // touch that never became a drag ends without a notice.
    _trackedTouch->release();
    _trackedTouch = nullptr;
    const bool wasDragging = _dragging;
    _dragging = false;
    if (!wasDragging) return;
    // A release outside the bounds may also start a glide; its first step then finds the edge
    // crossed and springs back.
    if (decelerate && _lastMove.length() > kStopSpeed) {
        _decelerating = true;
        schedule([this](float dt) { stepDeceleration(dt); }, 0.f, kDecelerateKey);
        return;
    }
    const Vec2 rest = clampOffset(getContentOffset());
    if (rest != getContentOffset()) {
        startAnimation(rest, kAnimationSeconds);
    } else {
        onScrollFinished();
    }
}

// Walks the whole subtree, menus included, so a menu nested deep inside the content is found too.
void ScrollView::cancelMenusUnder(Node* node, Touch* touch, Event* event)
{
    // A copy: a cancelled item's feedback may change the tree.
    const Vector<Node*> children = node->getChildren();
    for (Node* child : children) {
        if (child->isKind(Kind::Menu)) {
            auto* menu = static_cast<Menu*>(child);
            if (menu->getState() == Menu::State::TRACKING_TOUCH) menu->onTouchCancelled(touch, event);
        }
        cancelMenusUnder(child, touch, event);
    }
}

void ScrollView::addChild(Node* child) { _container->addChild(child); }

void ScrollView::addChild(Node* child, int localZOrder) { _container->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _container->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    _container->addChild(child, localZOrder, name);
}

// Empties the container only; the container itself and the touch node remain children of the view.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _container->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::onEnter()
{
    Node::onEnter();
    // Registered on every entry: a clean-up (removal with clean-up) unregisters the listener.
    EventDispatcher* dispatcher = eventDispatcher();
    // The check prevents a second registration when the view returns after an exit that left the
    // listener registered.
    if (dispatcher && _touchListener && !_touchListener->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(_touchListener, _touchNode);
    }
}

void ScrollView::onExit()
{
    stopMovement();
    // A touch left here would make onTouchBegan refuse every finger after the view enters again.
    if (_trackedTouch) {
        _trackedTouch->release();
        _trackedTouch = nullptr;
        _dragging = false;
    }
    Node::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!isVisible()) return;
    if (!_clippingToBounds || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Built from _viewSize, since getContentSize reports the container's size here. The push and
    // pop enclose the base visit, so the children are drawn under the clip and later nodes are
    // not.
    renderer->pushScissor(world.apply(Rect(0.f, 0.f, _viewSize.width, _viewSize.height)), getGlobalZOrder());
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popScissor();
}

} // namespace engine
