/*
 * Works out where interface objects lie by walking their parent chain and combining anchors,
 * pivots, offsets, rotation and scale. Resolve does that walk for both the rectangle and the
 * matrix, and the queries below build on it. Nothing is cached, so a query sees a change to any
 * ancestor at once, at the cost of another walk. Rectangles are in the object's own space with the
 * pivot at the origin; matrices lead from there to the world. The setters run the same arithmetic
 * backwards and store the result in the object's RectTransform. The last functions convert between
 * world and screen, where a null camera means that the two coincide.
 */
#include "platform/ui/rect.h"

#include <vector>

#include "platform/ui/canvas.h"

namespace engine::rects {

namespace {
// The canvas whose screen rectangle replaces the object's own layout (a root canvas that is not
// placed in the world).
const Canvas* ScreenRootCanvas(const GameObject* g) {
  for (const auto& c : g->components())
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->IsAlive()) {
      // The first living canvas decides; in world mode the object is laid out like any other.
      if (canvas->renderMode == RenderMode::WorldSpace) return nullptr;
      return canvas;
    }
  return nullptr;
}

// Counts world canvases too, unlike ScreenRootCanvas. A world canvas at the top must still claim
// the root position, or a canvas nested in it would be taken for the root.
bool HasCanvas(const GameObject* g) {
  for (const auto& c : g->components())
    if (c->IsAlive() && dynamic_cast<const Canvas*>(c.get())) return true;
  return false;
}

// Walks from the top of the chain down to g, giving g's rectangle and its local-to-world matrix.
void Resolve(const GameObject* g, Rect* rectOut, Affine2* worldOut) {
  std::vector<const GameObject*> all;
  all.reserve(16);
  // Collected from g upwards, so the last entry is the topmost ancestor and both loops below count
  // down to go from the top to g.
  for (const GameObject* p = g; p; p = p->parent()) all.push_back(p);
  // Only the topmost canvas of the chain can be a root canvas.
  int top = -1;
  for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i)
    if (HasCanvas(all[i])) {
      top = i;
      break;
    }
  Rect parentRect{};
  Affine2 world = Affine2::Identity();
  for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i) {
    const GameObject* o = all[i];
    const Canvas* root = i == top ? ScreenRootCanvas(o) : nullptr;
    if (root) {
      // The canvas replaces everything gathered above it, and the continue skips its own
      // RectTransform.
      parentRect = root->RootRect();
      world = root->RootMatrix();
      continue;
    }
    const RectTransform& rt = o->rectTransform();
    // The matrix must be computed before parentRect is overwritten, since both steps need the
    // parent's rectangle.
    world = world * LocalMatrix(rt, parentRect);
    parentRect = RectIn(rt, parentRect);
  }
  if (rectOut) *rectOut = parentRect;
  if (worldOut) *worldOut = world;
}
}  // namespace

// The anchors span a part of the parent and sizeDelta is added to it. In a 200 by 100 parent with
// a centred pivot, anchors (0,0) to (1,1) and sizeDelta (-20,-10) give a size of 180 by 90; with
// its own pivot centred the result is (-90, -45, 180, 90).
Rect RectIn(const RectTransform& rt, const Rect& parent) {
  Vector2 amin = parent.min() + Vector2::Scale(parent.size(), rt.anchorMin);
  Vector2 amax = parent.min() + Vector2::Scale(parent.size(), rt.anchorMax);
  Vector2 size = amax - amin + rt.sizeDelta;
  return {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

Affine2 LocalMatrix(const RectTransform& rt, const Rect& parent) {
  Vector2 amin = parent.min() + Vector2::Scale(parent.size(), rt.anchorMin);
  Vector2 amax = parent.min() + Vector2::Scale(parent.size(), rt.anchorMax);
  // The pivot's place in the parent's space: in that same 200 by 100 parent, both anchors at (1,1)
  // and anchoredPosition (-10,-10) give (100,50) + (-10,-10) = (90,40). sizeDelta plays no part.
  Vector2 pos = amin + Vector2::Scale(amax - amin, rt.pivot) + rt.anchoredPosition;
  return Affine2::TRS(pos, rt.localRotation, {rt.localScale.x, rt.localScale.y}, rt.localZ);
}

Rect LocalRect(const GameObject* g) {
  if (!g) return {};
  Rect r;
  Resolve(g, &r, nullptr);
  return r;
}

Rect ParentRect(const GameObject* g) {
  if (!g || !g->parent()) return {};
  return LocalRect(g->parent());
}

Affine2 LocalToWorld(const GameObject* g) {
  if (!g) return {};
  Affine2 m;
  Resolve(g, nullptr, &m);
  return m;
}

Affine2 WorldToLocal(const GameObject* g) { return LocalToWorld(g).Inverse(); }

Vector2 LocalPosition(const GameObject* g) {
  Rect parent = ParentRect(g);
  const RectTransform& rt = g->rectTransform();
  Affine2 m = LocalMatrix(rt, parent);
  return {m.tx, m.ty};
}

void SetLocalPosition(GameObject* g, Vector2 position) {
  Vector2 current = LocalPosition(g);
  // anchoredPosition enters the position unscaled, so adding the difference reaches the target
  // whatever the anchors are: from (90,40) to (50,40) it adds (-40,0).
  g->rectTransform().anchoredPosition += position - current;
}

Vector3 WorldPosition(const GameObject* g) {
  Affine2 m = LocalToWorld(g);
  return {m.tx, m.ty, m.z};
}

void SetWorldPosition(GameObject* g, Vector3 position) {
  Affine2 parentWorld = g->parent() ? LocalToWorld(g->parent()) : Affine2::Identity();
  Vector2 local = parentWorld.Inverse().Apply(position.xy());
  SetLocalPosition(g, local);
  // Depth is corrected by the difference that remains after x and y are set.
  g->rectTransform().localZ += position.z - WorldPosition(g).z;
}

float WorldRotation(const GameObject* g) { return LocalToWorld(g).RotationDegrees(); }

void SetWorldRotation(GameObject* g, float degrees) {
  float parent = g->parent() ? WorldRotation(g->parent()) : 0;
  g->rectTransform().localRotation = degrees - parent;
}

void WorldCorners(const GameObject* g, Vector3 corners[4]) {
  Rect r;
  Affine2 m;
  Resolve(g, &r, &m);
  // The order runs around the rectangle from its minimum corner, going along y first; all four
  // corners share the object's depth.
  Vector2 p[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (int i = 0; i < 4; ++i) {
    Vector2 w = m.Apply(p[i]);
    corners[i] = {w.x, w.y, m.z};
  }
}

Vector2 TransformPoint(const GameObject* g, Vector2 local) { return LocalToWorld(g).Apply(local); }

Vector2 InverseTransformPoint(const GameObject* g, Vector2 world) { return WorldToLocal(g).Apply(world); }

void SetSizeWithCurrentAnchors(GameObject* g, Axis axis, float size) {
  RectTransform& rt = g->rectTransform();
  Rect parent = ParentRect(g);
  int i = static_cast<int>(axis);
  // Inverts RectIn for one axis. With a parent 200 wide and anchors 0 to 1 the span is 200, so a
  // size of 180 stores -20. The pivot point stays where it is.
  float span = parent.size()[i] * (rt.anchorMax[i] - rt.anchorMin[i]);
  rt.sizeDelta[i] = size - span;
}

void SetParentKeepWorld(GameObject* g, GameObject* parent) {
  // Has to be taken before SetParent, because afterwards the same call would resolve through the
  // new parent.
  Affine2 before = LocalToWorld(g);
  float rotation = before.RotationDegrees();
  Vector2 scale = before.AxisScale();
  g->SetParent(parent);
  Affine2 parentWorld = parent ? LocalToWorld(parent) : Affine2::Identity();
  RectTransform& rt = g->rectTransform();
  rt.localRotation = rotation - parentWorld.RotationDegrees();
  Vector2 ps = parentWorld.AxisScale();
  // A parent scale near zero cannot be divided out, so the local scale is then left alone.
  // sizeDelta is not adjusted, so an object with stretched anchors takes its size from the new
  // parent.
  if (ps.x > 1e-6f) rt.localScale.x = scale.x / ps.x;
  if (ps.y > 1e-6f) rt.localScale.y = scale.y / ps.y;
  Vector2 local = parentWorld.Inverse().Apply({before.tx, before.ty});
  SetLocalPosition(g, local);
  rt.localZ = before.z - parentWorld.z;
}

// Returns the nearest living canvas, starting with g itself, whereas Resolve looks for the topmost
// one.
Canvas* FindCanvas(const GameObject* g) {
  for (; g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->IsAlive()) return canvas;
  return nullptr;
}

Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world) {
  if (!camera) return world.xy();
  return camera->WorldToScreenPoint(world);
}

bool ScreenPointToWorldPointInRectangle(const GameObject* rect, Vector2 screen, const Camera* camera, Vector3& world) {
  if (!rect) return false;
  if (!camera) {
    world = {screen.x, screen.y, LocalToWorld(rect).z};
    return true;
  }
  // The point is sought on the plane at the object's depth, and the camera's success or failure is
  // passed on to the caller.
  return camera->ScreenToPlane(screen, LocalToWorld(rect).z, world);
}

bool ScreenPointToLocalPointInRectangle(const GameObject* rect, Vector2 screen, const Camera* camera, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  local = WorldToLocal(rect).Apply(world.xy());
  return true;
}

bool RectangleContainsScreenPoint(const GameObject* rect, Vector2 screen, const Camera* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
  // Testing in the object's own space makes the answer right for rotated and scaled rectangles,
  // which their screen bounds would overstate.
  return LocalRect(rect).Contains(local);
}

Rect ScreenBounds(const GameObject* rect, const Camera* camera) {
  Vector3 c[4];
  WorldCorners(rect, c);
  // The extreme starting values let the first corner replace both limits. The result is aligned to
  // the screen axes, so a rotated rectangle gets a box larger than itself.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (auto& w : c) {
    Vector2 s = WorldToScreenPoint(camera, w);
    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace engine::rects
