#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

/// Receives a ScrollView's movement. Not owned by the view; must outlive it or be unset.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    /// After every change of the content offset (drag, deceleration, bounce, animation, set).
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    /// Once a movement has come to rest: an animated offset reached its target, or a drag ended and
    /// its deceleration and bounce back are over.
    virtual void scrollViewDidFinishScroll(ScrollView* view) { (void)view; }
};

/// A window of `viewSize` onto a larger container node that the finger drags.
///
/// The container is the view's child (retained); the content offset is the container's position,
/// (0, 0) showing its lower-left corner at the view's lower-left. Children added with addChild go into
/// the container. Drawing of the whole subtree is clipped to the view rectangle with a scissor.
/// Touch: a touch that begins inside the visible view rectangle is followed; once it has moved farther
/// than getDragThreshold() along a scrollable axis it drags the container, and a Menu inside the
/// container that is tracking that touch gets onTouchCancelled, so a drag never presses a button. The
/// view hears touches before its own contents and does not swallow them, so menus inside still see
/// them. After a drag the content glides to rest, and when bounceable springs back inside the bounds.
/// Movement runs on the view's schedules, so it needs the view to be running.
class ScrollView : public Node {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    /// A view of 200 x 200 with its own container.
    static ScrollView* create();
    /// `container` null: the view makes its own, an empty node.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    /// Replaces the container (the old one is removed with clean-up). Null is ignored.
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }

    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    /// The container's content size: the scrollable area (setContentSize sets it too).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    /// Moves the container. Without bounce the offset is clamped to [minContainerOffset,
    /// maxContainerOffset]. Animated moves take 0.15 s and end with a finished-scroll notice.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    /// Lowest offset: the container's far edge on the view's edge (scaled content size).
    virtual Vec2 minContainerOffset();
    /// Highest offset: (0, 0).
    virtual Vec2 maxContainerOffset();

    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }
    /// Off: touches pass the view by; a drag in progress stops where it is.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    bool isDragging() const { return _dragging; }
    /// True while an animation, a deceleration or a bounce moves the content.
    bool isMoving() const { return _animating || _decelerating; }
    /// Design points a touch must travel before it becomes a drag.
    static constexpr float getDragThreshold() { return 8.f; }

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    /// True when the world point falls inside the view rectangle (regardless of visibility).
    bool isTouchInside(const Vec2& worldPoint) const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

    // Touch phases, as the view's listener calls them; subclasses extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    ScrollView();
    /// Called after every offset change; the default tells the delegate. Subclasses that lay out
    /// content by offset (TableView) do so here and call this base.
    virtual void onContentScrolled();
    /// Called when a movement comes to rest; the default tells the delegate.
    virtual void onScrollFinished();
    /// The offset moved inside the bounds (as with bounce off).
    Vec2 clampOffset(const Vec2& offset);

    Node* _container = nullptr;
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    ScrollViewDelegate* _delegate = nullptr;

private:
    void applyOffset(const Vec2& offset);
    void startAnimation(const Vec2& target, float seconds);
    void stepAnimation(float dt);
    void stepDeceleration(float dt);
    void stopMovement();
    void cancelMenusUnder(Node* node, Touch* touch, Event* event);
    bool isVisibleInTree() const;
    Vec2 touchPoint(const Touch* touch) const;
    Vec2 restrictToDirection(const Vec2& delta) const;
    void endTouch(bool decelerate);

    /// Carries the touch listener: the last child of the view, so the view hears before its contents.
    Node* _touchNode = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    Touch* _trackedTouch = nullptr; // retained while followed
    Vec2 _touchStart;
    Vec2 _lastMove;
    bool _touchEnabled = true;
    bool _dragging = false;
    bool _bounceable = true;
    bool _clippingToBounds = true;

    bool _animating = false;
    Vec2 _animationFrom;
    Vec2 _animationTo;
    float _animationDuration = 0.f;
    float _animationElapsed = 0.f;
    bool _decelerating = false;
};

} // namespace engine
