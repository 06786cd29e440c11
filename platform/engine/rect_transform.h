#pragma once
// Layout data every object carries. The user-interface layer (platform/ui/rect.h) computes
// rectangles, world positions and conversions from it.
//
// An object's rectangle lies in its parent's rectangle: the anchors are fractions of the parent's
// rectangle, sizeDelta is the size beyond the anchors' span, anchoredPosition moves the pivot
// from the anchors' reference point. An object whose parent has no rectangle (the parent is not
// under a canvas) sees a zero-size parent at the origin, so anchoredPosition is its local position.

#include "platform/engine/math.h"

namespace engine {

struct RectTransform {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector3 localScale{1, 1, 1};
  float localRotation = 0;  // degrees about the screen's normal
  // Offset along the screen's normal, for world objects seen by a camera.
  float localZ = 0;

  // Fills the parent's rectangle (with margins of zero).
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }
  // Offsets of the rectangle's corners from the anchors (as the engine's offsetMin/offsetMax).
  Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
  Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::One() - pivot); }
  void SetOffsets(Vector2 min, Vector2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + Vector2::Scale(sizeDelta, pivot);
  }
};

}  // namespace engine
