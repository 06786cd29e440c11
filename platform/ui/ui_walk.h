#pragma once
// Internal: walks the objects of one canvas layer top-down in drawing order, with each object's
// rectangle, its transform to screen pixels (y up), and the alpha, raycast blocking and clip
// rectangle that the canvas groups and masks above it give. Drawing and hit testing share it.

#include <optional>
#include <utility>

#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace engine::detail {

struct WalkNode {
  GameObject* object = nullptr;
  Rect rect;
  Affine2 toScreen;          // local units -> screen pixels (y up)
  float alpha = 1;           // groups' alpha down to this object
  bool blocksRaycasts = true;
  bool interactable = true;
  std::optional<Rect> clip;  // clip of this object's own graphics (screen, y up)
  bool masked = false;       // a mask on this object
  bool hideOwnGraphic = false;
  // The enabled graphics of the object, in component order.
  std::vector<Graphic*> graphics;
};

inline Affine2 WorldToScreen(const Camera* camera, float z) {
  if (!camera) return Affine2::Identity();
  Vector3 cam = camera->position();
  float upp = camera->UnitsPerPixel(z - cam.z);
  Vector2 half = ScreenSize() * 0.5f;
  return {1 / upp, 0, 0, 1 / upp, half.x - cam.x / upp, half.y - cam.y / upp, 0};
}

inline Rect Bounds(const Affine2& m, const Rect& r) {
  Vector2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.yMax()}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.xMax(), r.y})};
  Vector2 lo = p[0], hi = p[0];
  for (auto& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  return Rect::MinMax(lo, hi);
}

// visit(const WalkNode&) returns whether to go into the object's children.
template <class Visit>
void WalkLayer(Canvas* layer, Visit&& visit) {
  GameObject* root = layer->gameObject();
  if (!root || !root->activeInHierarchy()) return;
  const Camera* camera = layer->eventCamera();
  struct Frame {
    GameObject* g;
    Affine2 world;
    Rect parentRect;
    float alpha;
    bool blocks;
    bool interactable;
    std::optional<Rect> clip;
    bool isRoot;
  };
  std::vector<Frame> stack;
  stack.reserve(64);
  WalkNode node;
  // The layer's own place, and what its ancestors give.
  Frame start{root, {}, {}, 1, true, true, std::nullopt, true};
  if (GameObject* p = root->parent()) {
    start.world = rects::LocalToWorld(p);
    start.parentRect = rects::LocalRect(p);
    CanvasGroup::Effective e = CanvasGroup::For(p);
    start.alpha = e.alpha;
    start.blocks = e.blocksRaycasts;
    start.interactable = e.interactable;
    start.clip = ClipRectFor(p);
  }
  stack.push_back(start);
  while (!stack.empty()) {
    Frame f = std::move(stack.back());
    stack.pop_back();
    GameObject* g = f.g;
    if (!g->IsAlive() || !g->activeInHierarchy()) continue;
    node.graphics.clear();
    node.object = g;
    Affine2 world;
    bool screenRoot = f.isRoot && layer->isRootCanvas() && layer->renderMode != RenderMode::WorldSpace;
    if (screenRoot) {
      world = layer->RootMatrix();
      node.rect = layer->RootRect();
    } else {
      const RectTransform& rt = std::as_const(*g).rectTransform();
      world = f.world * rects::LocalMatrix(rt, f.parentRect);
      node.rect = rects::RectIn(rt, f.parentRect);
    }
    node.toScreen = WorldToScreen(camera, world.z) * world;
    float alpha = f.alpha;
    bool blocks = f.blocks, interactable = f.interactable;
    bool mask = false, showMaskGraphic = true;
    for (const auto& c : g->components()) {
      UiBehaviour* u = c->asUiBehaviour();
      if (!u || !u->IsAlive() || !u->enabled()) continue;
      const uint32_t kind = u->uiKind();
      if (kind == UiBehaviour::kCanvasGroup) {
        auto* group = static_cast<CanvasGroup*>(u);
        if (group->ignoreParentGroups) {
          alpha = group->alpha;
          blocks = group->blocksRaycasts;
          interactable = group->interactable;
        } else {
          alpha *= group->alpha;
          blocks = blocks && group->blocksRaycasts;
          interactable = interactable && group->interactable;
        }
      } else if (kind == UiBehaviour::kMask) {
        mask = true;
        showMaskGraphic = static_cast<Mask*>(u)->showMaskGraphic;
      } else if (kind == UiBehaviour::kRectMask) {
        mask = true;
      } else if (kind == UiBehaviour::kGraphic) {
        node.graphics.push_back(static_cast<Graphic*>(u));
      }
    }
    node.alpha = alpha;
    node.blocksRaycasts = blocks;
    node.interactable = interactable;
    node.clip = f.clip;
    node.masked = mask;
    node.hideOwnGraphic = mask && !showMaskGraphic;
    std::optional<Rect> childClip = f.clip;
    if (mask) {
      Rect b = Bounds(node.toScreen, node.rect);
      childClip = childClip ? Rect::Intersect(*childClip, b) : b;
      if (node.hideOwnGraphic) node.clip = childClip;
    }
    if (!visit(node)) continue;
    const auto& children = g->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      GameObject* c = *it;
      if (!c->IsAlive() || !c->activeSelf()) continue;
      if (Canvas* nested = c->GetComponent<Canvas>(); nested && nested->overrideSorting && nested->enabled()) continue;
      stack.push_back({c, world, node.rect, alpha, blocks, interactable, childClip, false});
    }
  }
}

}  // namespace engine::detail
