#pragma once
// Pictures: a Texture keeps its pixels on the CPU (so layout, hit tests and tests work without
// any display); a renderer uploads it on first use. A Sprite is a region of a texture with a
// pivot, a pixel density and nine-slice borders.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/math.h"

struct SDL_Surface;

namespace engine {

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Takes ownership of the surface, converted to 32-bit RGBA.
  explicit Texture(SDL_Surface* surface, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // PNG or SVG (anything SDL_image reads) from a file or from bytes in memory; none when the
  // data is not a picture.
  static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
  static std::shared_ptr<Texture> FromBytes(std::string_view bytes, std::string name = {});
  // A plain picture of one colour.
  static std::shared_ptr<Texture> Solid(int width, int height, Color color, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SDL_Surface* surface() const { return surface_; }
  // Pixel at (x, y), y counted from the top row.
  Color GetPixel(int x, int y) const;
  // Replaces the pixels (a renderer uploads them again).
  void Replace(SDL_Surface* surface);
  // Changes with every Replace; renderers compare it with what they uploaded.
  uint64_t version() const { return version_; }

 private:
  SDL_Surface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string name_;
  uint64_t version_ = 1;
};

// Nine-slice borders in pixels of the sprite.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
  bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  // rect: pixels of the texture, origin at its top-left corner; pivot: fractions of the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, SpriteBorder border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const SpriteBorder& border() const { return border_; }
  void SetBorder(SpriteBorder border) { border_ = border; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Size in user-interface units at the reference density of 100 pixels per unit.
  Vector2 nativeSize() const { return {rect_.width * 100 / pixelsPerUnit_, rect_.height * 100 / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  SpriteBorder border_;
  std::string name_;
};

}  // namespace engine
