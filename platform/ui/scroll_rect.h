#pragma once
// Scroll view: the content moves inside a viewport (usually masked) by drags and the wheel,
// keeps moving with inertia after a release, and springs back (elastic) or stops (clamped) at
// the content's edges. A touch on a moving view stops it (the initialise-potential-drag event).
// A view that scrolls along one axis only hands a drag that starts mostly along the other axis to
// the nearest drag handlers above it, as a nested scroll view does (a list inside a swiped page).

#include "platform/engine/object.h"
#include "platform/ui/events.h"
#include "platform/ui/widgets.h"

namespace engine {

class ScrollRect : public Cloneable<ScrollRect, Behaviour>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<GameObject> content;
  // Path of the content below this object, used when content is not set (layout files).
  std::string contentPath;
  // None: this object.
  Ref<GameObject> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the speed kept after one second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 30;
  UiEvent<Vector2> onValueChanged;

  const char* TypeName() const override { return "ScrollRect"; }
  void OnCloned(const CloneMap& map) override {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
  }

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  // 0 at the left or bottom edge of the content, 1 at the right or top edge.
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  GameObject* view() const;
  // Content and view bounds in the view's space.
  void Bounds(Rect& contentBounds, Rect& viewBounds) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentPosition(Vector2 position);
  void SetNormalized(int axis, float value);
  static float RubberDelta(float overStretching, float viewSize);
  // Whether a drag that moved by `moved` so far runs along the axis this view does not scroll.
  bool AcrossTheScroll(Vector2 moved) const;

  Vector2 velocity_;
  bool dragging_ = false;
  bool scrolling_ = false;
  // The current drag goes to the handlers above this view.
  bool handedUp_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  Rect prevContentBounds_, prevViewBounds_;
};

}  // namespace engine
