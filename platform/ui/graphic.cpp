/*
 * Turns images into renderer calls and works out the clip rectangle of masks. Image::Draw chooses
 * a local rectangle and a texture area by image type and hands them to DrawContext, which maps
 * them to pixels as one image copy or as triangles. Partial radial fills go through DrawRadial,
 * which builds a polygon around a centre. Local y runs up while texture v runs down, so the bottom
 * of a rectangle pairs with the largest v throughout.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace engine {

// ---------------------------------------------------------------- DrawContext

void DrawContext::Quad(const Texture* texture, const Rect& local, const Rect& uv, const Color& c) const {
  // Empty cells of a sliced image end here, so callers need not filter them.
  if (local.width <= 0 || local.height <= 0 || c.a <= 0) return;
  const Affine2& m = toPixels;
  // Upright or turned without skew or mirror: one image copy, the renderers' fast path.
  float det = m.Determinant();
  // The first test asks for perpendicular axes. The determinant must be negative because pixel y
  // runs down: an upright matrix with a = 1 and d = -1 gives -1, while a mirrored one is positive
  // and takes the triangle path.
  if (std::fabs(m.a * m.c + m.b * m.d) < 1e-4f * std::max(1.0f, std::fabs(det)) && det < 0) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    Vector2 ctr = m.Apply(local.center());
    float w = local.width * sx, h = local.height * sy;
    float angle = std::atan2(m.b, m.a) * mathf::kRad2Deg;
    if (std::fabs(angle) < 1e-3f) angle = 0;
    Rect src{};
    if (texture) src = {uv.x * texture->width(), uv.y * texture->height(), uv.width * texture->width(), uv.height * texture->height()};
    if (src.width >= 0.5f || !texture) {
      // The rectangle is laid unrotated around the mapped centre, and the angle carries the turn.
      renderer->DrawImage(texture, src, {ctr.x - w / 2, ctr.y - h / 2, w, h}, angle, c);
      return;
    }
  }
  Vector2 p[4] = {{local.x, local.y}, {local.x, local.yMax()}, {local.xMax(), local.yMax()}, {local.xMax(), local.y}};
  // Same corner order as p: bottom-left, top-left, top-right, bottom-right.
  Vector2 t[4] = {{uv.x, uv.yMax()}, {uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}};
  Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = Vertex{toPixels.Apply(p[i]), c, t[i]};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  renderer->DrawTriangles(texture, v, 4, kIndices, 6);
}

void DrawContext::Polygon(const Texture* texture, const Vector2* local, const Vector2* uv, int count,
                          const Color& c) const {
  if (count < 3 || c.a <= 0) return;
  std::vector<Vertex> v(count);
  for (int i = 0; i < count; ++i) v[i] = Vertex{toPixels.Apply(local[i]), c, uv[i]};
  std::vector<int> idx;
  idx.reserve((count - 2) * 3);
  // A fan from point 0: five points give 0-1-2, 0-2-3 and 0-3-4. This fits only outlines whose
  // points are all visible from the first, which is why DrawRadial puts its centre there.
  for (int i = 1; i + 1 < count; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i + 1);
  }
  renderer->DrawTriangles(texture, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

// ---------------------------------------------------------------- Graphic

Canvas* Graphic::canvas() const { return rects::FindCanvas(gameObject()); }

// ---------------------------------------------------------------- Image

namespace {
Rect SpriteUv(const Sprite& s) {
  // At least 1, so an empty texture causes no division by zero. In a 256 wide texture, a sprite at
  // x 64 with width 32 gets u 0.25 and width 0.125.
  float tw = static_cast<float>(std::max(1, s.texture()->width()));
  float th = static_cast<float>(std::max(1, s.texture()->height()));
  const Rect& r = s.rect();
  return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

// Local point -> texture coordinate, for polygons.
Vector2 UvAt(const Rect& local, const Rect& uv, Vector2 p) {
  float fx = local.width > 0 ? (p.x - local.x) / local.width : 0;
  float fy = local.height > 0 ? (p.y - local.y) / local.height : 0;
  return {uv.x + uv.width * fx, uv.yMax() - uv.height * fy};
}

// Follows a ray from c to where it leaves r; t is the shortest distance to a side the ray heads
// for. From the centre of a 100 by 50 rectangle, 0 degrees gives t = 50 and 90 degrees gives t =
// 25.
Vector2 BoundaryPoint(const Rect& r, Vector2 c, float degrees) {
  float a = degrees * mathf::kDeg2Rad;
  float dx = std::cos(a), dy = std::sin(a);
  // The float cosine of 90 degrees is not exactly zero. With c on the left edge, a tiny negative
  // dx would make t zero and collapse the point onto c.
  if (std::fabs(dx) < 1e-6f) dx = 0;
  if (std::fabs(dy) < 1e-6f) dy = 0;
  float t = 1e30f;
  if (dx > 0) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < 0) t = std::min(t, (r.x - c.x) / dx);
  if (dy > 0) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < 0) t = std::min(t, (r.y - c.y) / dy);
  if (t > 1e29f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

float Normalize360(float a) {
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360.0f : a;
}

// Angles are degrees counter-clockwise from the right, and rel measures them along the fill from
// its start. Radial360 from the bottom, counter-clockwise at 0.5, runs from -90 to 90: the outline
// is centre, bottom middle, the two right corners, top middle.
void DrawRadial(const DrawContext& ctx, const Texture* tex, const Rect& r, const Rect& uv, const Color& color,
                FillMethod method, int origin, float amount, bool clockwise) {
  Vector2 center;
  float start = 0, range = 360;
  const float dir = clockwise ? -1.0f : 1.0f;
  // Brings any origin into 0 to 3, negative ones too: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  if (method == FillMethod::Radial360) {
    static constexpr float kStart[4] = {-90, 180, 90, 0};  // bottom, left, top, right
    center = r.center();
    start = kStart[origin];
    range = 360;
  } else if (method == FillMethod::Radial180) {
    static constexpr float kNormal[4] = {90, 0, -90, 180};  // inward normal: bottom, left, top, right edge
    const Vector2 mids[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
    center = mids[origin];
    // Starts a quarter turn before the inward normal. From the bottom edge clockwise that is 90 +
    // 90 = 180, so the fill goes from left over the top to the right.
    start = kNormal[origin] - dir * 90;
    range = 180;
  } else {
    static constexpr float kDiagonal[4] = {45, -45, -135, 135};  // bottom-left, top-left, top-right, bottom-right
    const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
    center = corners[origin];
    start = kDiagonal[origin] - dir * 45;
    range = 90;
  }
  const float sweep = range * mathf::Clamp01(amount);
  if (sweep <= 0) return;
  struct P {
    float rel;
    Vector2 p;
  };
  std::vector<P> pts;
  pts.push_back({0, BoundaryPoint(r, center, start)});
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  for (const Vector2& k : corners) {
    Vector2 d = k - center;
    // In a Radial90 fill the centre is itself a corner and has no direction.
    if (d.SqrLength() < 1e-6f) continue;
    float ang = std::atan2(d.y, d.x) * mathf::kRad2Deg;
    float rel = Normalize360((ang - start) * dir);
    // Corners at the very start or end are left out, since the two boundary points already cover
    // them.
    if (rel > 1e-4f && rel < sweep - 1e-4f) pts.push_back({rel, k});
  }
  pts.push_back({sweep, BoundaryPoint(r, center, start + dir * sweep)});
  // The corners were added in a fixed order; the fan needs them in sweep order or its triangles
  // would overlap.
  std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) { return a.rel < b.rel; });
  std::vector<Vector2> poly{center}, uvs{UvAt(r, uv, center)};
  for (const P& p : pts) {
    poly.push_back(p.p);
    uvs.push_back(UvAt(r, uv, p.p));
  }
  ctx.Polygon(tex, poly.data(), uvs.data(), static_cast<int>(poly.size()), color);
}
}  // namespace

void Image::Draw(const DrawContext& ctx) const {
  Color c = DrawColor(ctx.alpha);
  if (c.a <= 0) return;
  Rect r = ctx.localRect;
  const Texture* tex = sprite ? sprite->texture().get() : nullptr;
  Rect uv = sprite ? SpriteUv(*sprite) : Rect{0, 0, 1, 1};
  if (type == ImageType::Simple && preserveAspect && sprite && sprite->rect().height > 0 && r.height > 0) {
    float spriteAspect = sprite->rect().width / sprite->rect().height;
    float rectAspect = r.width / r.height;
    // The local origin is the pivot, so -r.x / r.width recovers it as a fraction, which then
    // splits the spare space. A 2:1 sprite in a 100 by 100 rectangle gets height 50, and a pivot
    // of 0.5 moves it up by 25.
    Vector2 pivot{r.width > 0 ? -r.x / r.width : 0.5f, r.height > 0 ? -r.y / r.height : 0.5f};
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  switch (type) {
    case ImageType::Simple:
      ctx.Quad(tex, r, uv, c);
      return;
    case ImageType::Sliced:
    case ImageType::Tiled: {
      if (!sprite || sprite->border().empty()) {
        ctx.Quad(tex, r, uv, c);
        return;
      }
      const SpriteBorder& b = sprite->border();
      // At 100 pixels per unit and multiplier 1 a border keeps its pixel size; at 200 a border of
      // 20 is drawn 10 wide.
      float unit = 100.0f / sprite->pixelsPerUnit() / std::max(1e-4f, pixelsPerUnitMultiplier);
      float l = b.left * unit, rr = b.right * unit, bt = b.bottom * unit, t = b.top * unit;
      // Borders that do not fit shrink in proportion: 30 + 30 in a width of 40 become 20 each,
      // leaving the middle empty.
      if (l + rr > r.width && l + rr > 0) {
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
      }
      if (bt + t > r.height && bt + t > 0) {
        float k = r.height / (bt + t);
        bt *= k;
        t *= k;
      }
      float tw = static_cast<float>(sprite->texture()->width()), th = static_cast<float>(sprite->texture()->height());
      float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
      float ys[4] = {r.y, r.y + bt, r.yMax() - t, r.yMax()};
      // Uses the unscaled border, so a shrunken border still shows its whole part of the texture.
      float us[4] = {uv.x, uv.x + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
      float vs[4] = {uv.yMax(), uv.yMax() - b.bottom / th, uv.y + b.top / th, uv.y};  // bottom to top
      for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
          if (ix == 1 && iy == 1 && !fillCenter) continue;
          Rect cell{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
          // vs falls from bottom to top, so the cell's upper edge, iy + 1, holds the smaller v and
          // gives a positive height.
          Rect cuv{us[ix], vs[iy + 1], us[ix + 1] - us[ix], vs[iy] - vs[iy + 1]};
          ctx.Quad(tex, cell, cuv, c);
        }
      return;
    }
    case ImageType::Filled: {
      float a = mathf::Clamp01(fillAmount);
      if (a <= 0) return;
      if (fillMethod == FillMethod::Horizontal) {
        Rect cell = r, cuv = uv;
        // Rectangle and texture are cut by the same share, so the picture is uncovered, not
        // squeezed: 200 wide at 0.25 draws 50 with a quarter of the texture.
        cell.width = r.width * a;
        cuv.width = uv.width * a;
        if (fillOrigin == 1) {
          cell.x = r.xMax() - cell.width;
          cuv.x = uv.xMax() - cuv.width;
        }
        ctx.Quad(tex, cell, cuv, c);
      } else if (fillMethod == FillMethod::Vertical) {
        Rect cell = r, cuv = uv;
        cell.height = r.height * a;
        cuv.height = uv.height * a;
        if (fillOrigin == 1) {
          cell.y = r.yMax() - cell.height;  // from the top: the top part of the texture
        } else {
          cuv.y = uv.yMax() - cuv.height;  // from the bottom: the bottom part of the texture
        }
        ctx.Quad(tex, cell, cuv, c);
      } else if (a >= 1) {
        ctx.Quad(tex, r, uv, c);
      } else {
        DrawRadial(ctx, tex, r, uv, c, fillMethod, fillOrigin, a, fillClockwise);
      }
      return;
    }
  }
}

void Image::SetNativeSize() {
  if (!sprite || !gameObject()) return;
  Vector2 s = sprite->nativeSize();
  rects::SetSizeWithCurrentAnchors(gameObject(), Axis::Horizontal, s.x);
  rects::SetSizeWithCurrentAnchors(gameObject(), Axis::Vertical, s.y);
}

float Image::preferredWidth() const { return sprite ? sprite->nativeSize().x : 0; }

// Covers the sprite pointer, the one field the preferred sizes are read from.
uint64_t Image::LayoutInputs() const { return Digest().Add(sprite.get()).value; }
float Image::preferredHeight() const { return sprite ? sprite->nativeSize().y : 0; }

bool Image::SetSprite(std::string_view path) {
  Device& d = Device::Current();
  UiSystem::Of(d);
  auto s = d.resources().Load<Sprite>(path);
  // On failure the previous sprite stays in place.
  if (!s) {
    LogError("Sprite not found: " + std::string(path));
    return false;
  }
  sprite = std::move(s);
  return true;
}

// ---------------------------------------------------------------- masks

std::optional<Rect> ClipRectFor(const GameObject* g) {
  // Stays without a value when no active mask is found, which differs from an empty rectangle. The
  // walk starts at g, so its own mask counts too, and each mask above narrows the result.
  std::optional<Rect> clip;
  for (const GameObject* o = g; o; o = o->parent()) {
    bool masks = false;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || !b->isActiveAndEnabled()) continue;
      if (dynamic_cast<Mask*>(b) || dynamic_cast<RectMask2D*>(b)) masks = true;
    }
    if (!masks) continue;
    Canvas* canvas = rects::FindCanvas(o);
    Rect r = rects::ScreenBounds(o, canvas ? canvas->eventCamera() : nullptr);
    clip = clip ? Rect::Intersect(*clip, r) : r;
  }
  return clip;
}

}  // namespace engine
