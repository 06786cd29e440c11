#pragma once
// Drawn widgets: the Graphic base, Image (sprite, tint, sliced, filled) and the masks that clip
// a subtree to a rectangle.

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/engine/object.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;

// What a graphic needs to draw itself: the renderer, the transform from its local space to
// renderer pixels (y down) and the combined alpha of the canvas groups above it.
struct DrawContext {
  Renderer* renderer = nullptr;
  Affine2 toPixels;  // local units -> output pixels, y down
  float alpha = 1;
  float pixelsPerUnit = 1;  // scale from local units to pixels (for text sizes)
  Rect localRect;

  // A quad over a local rectangle with texture coordinates (fractions, (0, 0) at top-left).
  void Quad(const Texture* texture, const Rect& local, const Rect& uv, const Color& color) const;
  // A convex polygon (a fan from the first point) with texture coordinates.
  void Polygon(const Texture* texture, const Vector2* local, const Vector2* uv, int count, const Color& color) const;
};

// Layout sizes a component reports to layout groups; -1 leaves a value to other components.
struct ILayoutElement {
  virtual ~ILayoutElement() = default;
  virtual float minWidth() const { return -1; }
  virtual float preferredWidth() const { return -1; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  virtual float flexibleHeight() const { return -1; }
  virtual int layoutPriority() const { return 0; }
};

// A running digest (FNV-1a) of the settings of a component.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  Digest& Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    return *this;
  }
  template <class T>
  Digest& Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Bytes(&v, sizeof v);
  }
  Digest& Add(std::string_view text) {
    Add(text.size());
    return Bytes(text.data(), text.size());
  }
};

// Base of the interface's own components, with a kind the per-frame walks read without a
// cast per kind.
class UiBehaviour : public Behaviour {
 public:
  enum Kind : uint32_t {
    kGraphic = 1,
    kCanvasGroup = 2,
    kMask = 4,
    kRectMask = 8,
    kLayoutGroup = 16,
    kSizeFitter = 32,
    kLayoutElement = 64,
  };
  uint32_t uiKind() const { return uiKind_; }
  UiBehaviour* asUiBehaviour() override { return this; }
  const UiBehaviour* asUiBehaviour() const override { return this; }
  // The layout sizes this component reports; none for most kinds.
  virtual const ILayoutElement* asLayoutElement() const { return nullptr; }
  // A digest of the settings of this component that the layout reads (the sizes it states, its
  // spacing or fit, its text); the layout phase places the rectangles again when it changes.
  virtual uint64_t LayoutInputs() const { return 0; }

 protected:
  void SetUiKind(uint32_t kind) { uiKind_ = kind; }

 private:
  uint32_t uiKind_ = 0;
};

class Graphic : public UiBehaviour, public ILayoutElement {
 public:
  Graphic() { SetUiKind(kGraphic); }
  const ILayoutElement* asLayoutElement() const override { return this; }
  Color color = Color::White();
  // Whether the graphic catches pointer events.
  bool raycastTarget = true;

  // Opacity of what is drawn, on top of the colour's alpha (the renderer's alpha).
  void SetAlpha(float alpha) { rendererAlpha_ = alpha; }
  float GetAlpha() const { return rendererAlpha_; }
  // Multiplies the colour when drawn (the widgets' state tint).
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }
  // color x tint, with the renderer's alpha and the given group alpha.
  Color DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= rendererAlpha_ * groupAlpha;
    return c;
  }

  Canvas* canvas() const;
  // Draws the graphic in its rectangle.
  virtual void Draw(const DrawContext& context) const = 0;
  // Whether a local point of the rectangle catches the pointer (the rectangle by default).
  virtual bool HitTest(Vector2 local, const Rect& rect) const { return rect.Contains(local); }
  // Sets the rectangle's size to the graphic's own size.
  virtual void SetNativeSize() {}

 private:
  float rendererAlpha_ = 1;
  Color tint_ = Color::White();
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right; Radial180 and Radial360 0 bottom, 1 left, 2 top, 3 right.

class Image : public Cloneable<Image, Graphic> {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  // Scales the sliced borders (pixels per unit of the sprite are divided by it).
  float pixelsPerUnitMultiplier = 1;

  const char* TypeName() const override { return "Image"; }
  void Draw(const DrawContext& context) const override;
  void SetNativeSize() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  uint64_t LayoutInputs() const override;
  // Loads the sprite by resource path; false (with an error line) when it is missing.
  bool SetSprite(std::string_view path);
};

// Clips the subtree to this object's rectangle; the graphic on the object is drawn only when
// showMaskGraphic is set.
class Mask : public Cloneable<Mask, UiBehaviour> {
 public:
  Mask() { SetUiKind(kMask); }
  bool showMaskGraphic = true;
  const char* TypeName() const override { return "Mask"; }
};

// Clips the subtree to this object's rectangle without a graphic.
class RectMask2D : public Cloneable<RectMask2D, UiBehaviour> {
 public:
  RectMask2D() { SetUiKind(kRectMask); }
  const char* TypeName() const override { return "RectMask2D"; }
};

// The screen rectangle (pixels, y up) a masked object is clipped to; none when no mask is above it.
std::optional<Rect> ClipRectFor(const GameObject* g);

}  // namespace engine
