/*
 * Puts an overlay's pivot at the pointer and picks the pivot corner so that the box opens back
 * over the canvas instead of past its right or top edge.
 */
#include "framework/ui/overlay_placement.h"

#include "framework/core/extensions.h"

namespace MirellFramework::UI {

void PlaceAtPointer(engine::GameObject* overlay, engine::Canvas* canvas) {
  if (!overlay || !canvas) return;
  engine::Vector3 cursor = CursorUtility::cursorPosition();
  engine::Vector2 point{0, 0};
  if (canvas->renderMode != engine::RenderMode::WorldSpace) {
    engine::Camera* camera = canvas->renderMode == engine::RenderMode::ScreenSpaceCamera ? canvas->eventCamera() : nullptr;
    engine::rects::ScreenPointToLocalPointInRectangle(canvas->gameObject(), {cursor.x, cursor.y}, camera, point);
  }
  engine::Rect own = engine::rects::LocalRect(overlay);
  engine::Rect area = engine::rects::LocalRect(canvas->gameObject());
  auto& rt = overlay->rectTransform();
  // Point and half sizes share the canvas's local space, with its origin in the middle. For a 1000
  // wide canvas and a 200 wide overlay, x = 350 gives 550 > 500, so the pivot is 1 and the box
  // covers 150 to 350.
  rt.pivot = {point.x + own.width > area.width / 2 ? 1.0f : 0.0f, point.y + own.height > area.height / 2 ? 1.0f : 0.0f};
  engine::rects::SetLocalPosition(overlay, point);
}

}  // namespace MirellFramework::UI
