#pragma once
// Layout data every object carries. The user-interface layer computes rectangles from it.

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
};

}  // namespace engine
