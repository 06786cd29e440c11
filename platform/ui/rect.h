#pragma once
// Rectangles of objects: computed on demand from the RectTransform chain up to the root canvas,
// so a value read right after a change is already right.
//
// Spaces: an object's local space has its pivot at the origin; "world" space is screen pixels
// for objects under a screen-space overlay canvas, world units for a canvas seen by a camera or
// placed in the world. Screen space has its origin at the bottom-left corner, y up.

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class Camera;
class Canvas;

enum class Axis { Horizontal = 0, Vertical = 1 };

namespace rects {

// The object's rectangle in its own local space.
Rect LocalRect(const GameObject* g);
// The parent's rectangle in the parent's space (zero at the origin when there is none).
Rect ParentRect(const GameObject* g);
// The object's rectangle given its parent's (used by the layout, which walks top-down).
Rect RectIn(const RectTransform& rt, const Rect& parentRect);
// Local-to-parent transform given the parent's rectangle.
Affine2 LocalMatrix(const RectTransform& rt, const Rect& parentRect);
Affine2 LocalToWorld(const GameObject* g);
Affine2 WorldToLocal(const GameObject* g);

// Position of the pivot in the parent's space (the engine's "localPosition").
Vector2 LocalPosition(const GameObject* g);
void SetLocalPosition(GameObject* g, Vector2 position);
// Position of the pivot in world space (z: sum of localZ up the chain).
Vector3 WorldPosition(const GameObject* g);
void SetWorldPosition(GameObject* g, Vector3 position);
// Rotation in world space, degrees.
float WorldRotation(const GameObject* g);
void SetWorldRotation(GameObject* g, float degrees);
// Corners in world space: bottom-left, top-left, top-right, bottom-right.
void WorldCorners(const GameObject* g, Vector3 corners[4]);
Vector2 TransformPoint(const GameObject* g, Vector2 local);
Vector2 InverseTransformPoint(const GameObject* g, Vector2 world);

// Size along one axis with the anchors kept (stretched anchors add the parent's span).
void SetSizeWithCurrentAnchors(GameObject* g, Axis axis, float size);
// Moves the object under parent keeping its place, rotation and scale in world space.
void SetParentKeepWorld(GameObject* g, GameObject* parent);

// The nearest canvas at or above the object, or none.
Canvas* FindCanvas(const GameObject* g);

// Screen-space conversions with an optional camera (none for screen-space overlay canvases).
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
// The point of the object's plane under a screen point; false when the ray misses the plane.
bool ScreenPointToWorldPointInRectangle(const GameObject* rect, Vector2 screen, const Camera* camera, Vector3& world);
bool ScreenPointToLocalPointInRectangle(const GameObject* rect, Vector2 screen, const Camera* camera, Vector2& local);
bool RectangleContainsScreenPoint(const GameObject* rect, Vector2 screen, const Camera* camera);
// Axis-aligned bounds in screen pixels of the object's rectangle.
Rect ScreenBounds(const GameObject* rect, const Camera* camera);

}  // namespace rects
}  // namespace engine
