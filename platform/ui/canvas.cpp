/*
 * Converts between world, screen and canvas units, and combines the canvas group settings that
 * apply to an object. Device facts supply the screen size, from which cameras derive world units
 * per pixel and the scaler derives canvas units to pixels. A canvas finds its root and that root's
 * scaler through cached links, and its scale factor then feeds both the root rectangle and the
 * root matrix. Cameras and canvases register with the UI system while enabled. Link and group
 * caches are keyed to the world's structure version, so they hold only while that version stands.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine/device.h"
#include "platform/ui/ui_system.h"

namespace engine {

Vector2 ScreenSize() {
  const DeviceFacts& f = Device::Current().facts();
  return {static_cast<float>(f.screenWidth), static_cast<float>(f.screenHeight)};
}

float ScreenDpi() { return Device::Current().facts().dpi; }

// ---------------------------------------------------------------- Camera

Camera* Camera::main() { return UiSystem::Current().mainCamera(); }

void Camera::OnEnable() { UiSystem::Current().Register(this); }
void Camera::OnDisable() { UiSystem::Current().Unregister(this); }

Vector3 Camera::position() const { return rects::WorldPosition(gameObject()); }

// The visible height divided by the screen height: orthographic size 5 on 1920 pixels gives 10 /
// 1920, about 0.0052 units. The lower bounds keep a zero height from dividing by zero and a
// perspective distance at or behind the camera from giving a zero or negative scale.
float Camera::UnitsPerPixel(float distance) const {
  float h = std::max(1.0f, ScreenSize().y);
  if (orthographic) return 2 * orthographicSize / h;
  return 2 * std::max(distance, 1e-4f) * std::tan(fieldOfView * 0.5f * mathf::kDeg2Rad) / h;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 cam = position();
  float upp = UnitsPerPixel(world.z - cam.z);
  Vector2 half = ScreenSize() * 0.5f;
  return half + (world.xy() - cam.xy()) / upp;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen, float distance) const {
  Vector3 cam = position();
  float upp = UnitsPerPixel(distance);
  Vector2 p = cam.xy() + (screen - ScreenSize() * 0.5f) * upp;
  return {p.x, p.y, cam.z + distance};
}

bool Camera::ScreenToPlane(Vector2 screen, float planeZ, Vector3& world) const {
  float distance = planeZ - position().z;
  if (!orthographic && distance <= 0) return false;
  world = ScreenToWorldPoint(screen, distance);
  // Adding the distance back to the camera's z can round, so the exact plane depth is restored.
  world.z = planeZ;
  return true;
}

// ---------------------------------------------------------------- Canvas

void Canvas::OnEnable() { UiSystem::Current().Register(this); }
void Canvas::OnDisable() { UiSystem::Current().Unregister(this); }

const Canvas::Links& Canvas::links() const {
  const World* w = world();
  // Without a world there is no version to compare, so the links are looked up at every call.
  if (w && links_.version == w->structureVersion()) return links_;
  Canvas* root = const_cast<Canvas*>(this);
  // The walk doesn't stop at the first canvas found; the outermost one wins.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) root = c;
  links_.root = root;
  links_.scaler = root->gameObject()->GetComponent<CanvasScaler>();
  links_.version = w ? w->structureVersion() : 0;
  return links_;
}

bool Canvas::isRootCanvas() const { return links().root == this; }

Canvas* Canvas::rootCanvas() const { return links().root; }

float Canvas::scaleFactor() const {
  const Links& l = links();
  if (l.root->renderMode == RenderMode::WorldSpace) return 1;
  if (l.scaler) return l.scaler->ScaleFor(ScreenSize());
  return 1;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (root->renderMode == RenderMode::ScreenSpaceCamera) return root->worldCamera.Get();
  Camera* c = root->worldCamera.Get();
  return c ? c : Camera::main();
}

Rect Canvas::pixelRect() const {
  Vector2 s = ScreenSize();
  return {0, 0, s.x, s.y};
}

int Canvas::effectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  return rootCanvas()->sortingOrder;
}

Rect Canvas::RootRect() const {
  // A 2160 x 3840 screen at scale 2 gives 1080 x 1920 canvas units, centred on the origin, so x
  // starts at -540. RootMatrix moves that origin to the screen's centre or in front of the camera.
  Vector2 size = ScreenSize() / std::max(1e-4f, scaleFactor());
  return {-size.x / 2, -size.y / 2, size.x, size.y};
}

Affine2 Canvas::RootMatrix() const {
  float sf = scaleFactor();
  Vector2 half = ScreenSize() * 0.5f;
  if (renderMode == RenderMode::ScreenSpaceCamera) {
    if (Camera* cam = worldCamera.Get()) {
      Vector3 p = cam->position();
      float upp = cam->UnitsPerPixel(planeDistance) * sf;
      Affine2 m{upp, 0, 0, upp, p.x, p.y, p.z + planeDistance};
      return m;
    }
  }
  return Affine2{sf, 0, 0, sf, half.x, half.y, 0};
}

// ---------------------------------------------------------------- CanvasScaler

Vector2 CanvasScaler::ReferenceFor(Vector2 screen) const {
  if (useTallReference && screen.y > 2 * screen.x) return tallReferenceResolution;
  return referenceResolution;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  Vector2 ref = ReferenceFor(screen);
  if (ref.x <= 0 || ref.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / ref.x, sy = screen.y / ref.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
      return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending logarithms makes doubling and halving cancel: factors 2 and 0.5 at a match of 0.5
      // give 1, where a plain average would give 1.25.
      float lw = std::log2(sx), lh = std::log2(sy);
      return std::pow(2.0f, mathf::LerpUnclamped(lw, lh, mathf::Clamp01(matchWidthOrHeight)));
    }
  }
  return 1;
}

// ---------------------------------------------------------------- CanvasGroup

CanvasGroup::Effective CanvasGroupChain::For(const GameObject* g) const {
  const World* w = g ? g->world() : nullptr;
  if (!w) return CanvasGroup::For(g);
  if (object_ != g || version_ != w->structureVersion()) {
    groups_.clear();
    // Disabled groups are cached too, since the enabled state is tested at every call. The order
    // runs from the object upwards, which the early return below relies on.
    for (const GameObject* o = g; o; o = o->parent())
      for (const auto& c : o->components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->IsAlive()) groups_.push_back(group);
    object_ = g;
    version_ = w->structureVersion();
  }
  CanvasGroup::Effective e;
  for (const CanvasGroup* group : groups_) {
    if (!group->isActiveAndEnabled()) continue;
    e.alpha *= group->alpha;
    e.interactable = e.interactable && group->interactable;
    e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
    // The group's own settings are already applied here; only those above it are skipped.
    if (group->ignoreParentGroups) return e;
  }
  return e;
}

// Nested alphas multiply, so 0.5 inside 0.8 gives 0.4, while one false flag is enough to switch
// off the subtree. A null object yields the defaults.
CanvasGroup::Effective CanvasGroup::For(const GameObject* g) {
  Effective e;
  for (; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (!group || !group->isActiveAndEnabled()) continue;
      e.alpha *= group->alpha;
      e.interactable = e.interactable && group->interactable;
      e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts;
      if (group->ignoreParentGroups) return e;
    }
  }
  return e;
}

}  // namespace engine
