/*
 * Scrolls a content object under a view by changing its anchored position. Bounds measures both in
 * the view's space, and the edge correction, the normalized positions and the change event are
 * built on it. Pointer handlers move the content at once, while LateUpdate does what is spread
 * over frames: the spring, inertia, the measuring of drag speed and the reporting of changes. The
 * two sides meet in velocity_, dragging_ and scrolling_, and a drag relies on the start points
 * that OnBeginDrag records.
 */
#include "platform/ui/scroll_rect.h"

#include <cmath>

#include "platform/engine/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"

namespace engine {

GameObject* ScrollRect::view() const {
  GameObject* v = viewport.Get();
  return v ? v : gameObject();
}

void ScrollRect::Bounds(Rect& contentBounds, Rect& viewBounds) const {
  GameObject* v = view();
  viewBounds = rects::LocalRect(v);
  GameObject* c = content.Get();
  if (!c) {
    contentBounds = viewBounds;
    return;
  }
  Vector3 corners[4];
  rects::WorldCorners(c, corners);
  Affine2 toView = rects::WorldToLocal(v);
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& w : corners) {
    Vector2 p = toView.Apply(w.xy());
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view is kept at the content's pivot side, as it is placed.
  Vector2 size = hi - lo;
  Vector2 vsize = viewBounds.size();
  Vector2 pivot = c->rectTransform().pivot;
  // Content 60 high with pivot y 1 in a view 100 high leaves 40 to spare: lo drops by 40 and hi
  // stays, so the box is as large as the view and the content rests against the top.
  for (int a = 0; a < 2; ++a) {
    float excess = vsize[a] - size[a];
    if (excess > 0) {
      lo[a] -= excess * pivot[a];
      hi[a] += excess * (1 - pivot[a]);
    }
  }
  contentBounds = Rect::MinMax(lo, hi);
}

// Returns the shift that brings the content, once moved by delta, back over the view. Bounds makes
// the content at least as large as the view, so apart from rounding one edge per axis at most is
// exposed. With a view from 0 to 100 and content from 20 to 320, offset.x is -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Rect cb, vb;
  Bounds(cb, vb);
  Vector2 lo = cb.min() + delta, hi = cb.max() + delta;
  if (horizontal) {
    if (lo.x > vb.x)
      offset.x = vb.x - lo.x;
    else if (hi.x < vb.xMax())
      offset.x = vb.xMax() - hi.x;
  }
  if (vertical) {
    if (hi.y < vb.yMax())
      offset.y = vb.yMax() - hi.y;
    else if (lo.y > vb.y)
      offset.y = vb.y - lo.y;
  }
  return offset;
}

void ScrollRect::SetContentPosition(Vector2 position) {
  GameObject* c = content.Get();
  if (!c) return;
  Vector2& ap = c->rectTransform().anchoredPosition;
  if (!horizontal) position.x = ap.x;
  if (!vertical) position.y = ap.y;
  ap = position;
}

// The pull past an edge grows ever more slowly and stays below viewSize: 100 past the edge of a
// view 100 wide gives (1 - 1 / 1.55) * 100, about 35. The result has the sign of over.
float ScrollRect::RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

float ScrollRect::horizontalNormalizedPosition() const {
  Rect cb, vb;
  Bounds(cb, vb);
  // Also keeps a zero divisor out of the line below. For larger content, a view from 0 to 100 over
  // content from -50 to 250 gives 50 / 200 = 0.25.
  if (cb.width <= vb.width) return vb.x > cb.x ? 1.0f : 0.0f;
  return (vb.x - cb.x) / (cb.width - vb.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  Rect cb, vb;
  Bounds(cb, vb);
  if (cb.height <= vb.height) return vb.y > cb.y ? 1.0f : 0.0f;
  return (vb.y - cb.y) / (cb.height - vb.height);
}

void ScrollRect::SetNormalized(int axis, float value) {
  GameObject* c = content.Get();
  if (!c) return;
  LayoutRebuilder::ForceRebuild(c);
  Rect cb, vb;
  Bounds(cb, vb);
  float hidden = cb.size()[axis] - vb.size()[axis];
  // With the view's edge at 0, 200 hidden and a value of 0.25, the content's lower edge belongs at
  // -50; if it is at -120 now, delta is 70. The value is not limited to 0 to 1.
  float contentMin = vb.min()[axis] - value * hidden;
  float delta = contentMin - cb.min()[axis];
  // The content moves in the view's space; its anchored position moves in its parent's.
  Vector2 d;
  d[axis] = delta;
  Affine2 viewToWorld = rects::LocalToWorld(view());
  Affine2 worldToParent = c->parent() ? rects::WorldToLocal(c->parent()) : Affine2::Identity();
  Vector2 inParent = worldToParent.ApplyVector(viewToWorld.ApplyVector(d));
  Vector2& ap = c->rectTransform().anchoredPosition;
  ap[axis] += inParent[axis];
  // Otherwise inertia would carry the content on from its new place.
  velocity_[axis] = 0;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  velocity_ = {};
}

bool ScrollRect::AcrossTheScroll(Vector2 moved) const {
  const float across = std::fabs(moved.x), along = std::fabs(moved.y);
  if (vertical && !horizontal) return across > along;
  if (horizontal && !vertical) return along > across;
  return false;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled()) return;
  // Decided once from the whole movement since the press and kept until OnEndDrag, so a drag does
  // not change owner midway.
  handedUp_ = AcrossTheScroll(e.position - e.pressPosition);
  if (handedUp_) {
    if (GameObject* parent = gameObject()->parent()) events::ForwardBeginDrag(parent, e);
    return;
  }
  if (!content) return;
  Canvas* canvas = rects::FindCanvas(gameObject());
  pointerStartLocal_ = {};
  rects::ScreenPointToLocalPointInRectangle(view(), e.position, canvas ? canvas->eventCamera() : nullptr,
                                            pointerStartLocal_);
  contentStartPosition_ = content->rectTransform().anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (handedUp_ && e.button == PointerButton::Left) {
    if (GameObject* parent = gameObject()->parent()) events::ForwardDrag(parent, e);
    return;
  }
  if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
  Canvas* canvas = rects::FindCanvas(gameObject());
  Vector2 local;
  if (!rects::ScreenPointToLocalPointInRectangle(view(), e.position, canvas ? canvas->eventCamera() : nullptr, local))
    return;
  // Measured from the start of the drag, not from the last event, so edge corrections and rubber
  // stretch do not add up from event to event.
  Vector2 delta = local - pointerStartLocal_;
  Vector2 position = contentStartPosition_ + delta;
  Vector2 offset = CalculateOffset(position - content->rectTransform().anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    Rect cb, vb;
    Bounds(cb, vb);
    // The offset has just put the content exactly on the edge; this lets it out again by the
    // damped amount.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, vb.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, vb.height);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
  if (handedUp_) {
    handedUp_ = false;
    if (GameObject* parent = gameObject()->parent()) events::ForwardEndDrag(parent, e);
  }
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  if (e.IsPointerMoving()) scrolling_ = true;
  Vector2 position = content->rectTransform().anchoredPosition;
  position += delta * scrollSensitivity;
  // Elastic content may pass the edge here, and LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->rectTransform().anchoredPosition);
  SetContentPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  if (!content && !contentPath.empty()) content = Ref<GameObject>(gameObject()->Find(contentPath));
  GameObject* c = content.Get();
  if (!c) return;
  LayoutRebuilder::ForceRebuild(c);
  float dt = static_cast<float>(Device::Current().time().unscaledDeltaTime());
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->rectTransform().anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        float smooth = elasticity * (scrolling_ ? 3 : 1);
        position[axis] = mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth, 1e30f, dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia) {
        // The power of dt makes the decay independent of the frame rate: at 0.135, a frame of
        // 0.016 s keeps about 97 % of the speed.
        velocity_[axis] *= std::pow(decelerationRate, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 o = CalculateOffset(position - c->rectTransform().anchoredPosition);
      position += o;
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    // prevPosition_ still holds the place of the last frame, so this has to come before the update
    // below. At 0.016 s the blend takes 16 % of the new speed, which evens out jerky pointer steps
    // before inertia uses the result.
    Vector2 newVelocity = (c->rectTransform().anchoredPosition - prevPosition_) / dt;
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
  }
  Rect cb, vb;
  Bounds(cb, vb);
  if (cb != prevContentBounds_ || vb != prevViewBounds_ || c->rectTransform().anchoredPosition != prevPosition_) {
    onValueChanged.Invoke(normalizedPosition());
    prevContentBounds_ = cb;
    prevViewBounds_ = vb;
    // Read after the listeners have run, so a move they make is not taken for drag speed. The
    // stored bounds are from before it, so such a move raises the event again in the next frame.
    prevPosition_ = c->rectTransform().anchoredPosition;
  }
  scrolling_ = false;
}

}  // namespace engine
