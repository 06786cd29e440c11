/*
 * Keeps pictures as 32-bit RGBA surfaces in memory and describes sprites as regions of them. The
 * loaders each make an SDL surface and hand it to a Texture, whose constructor goes through
 * Replace, so every surface passes the same conversion and pixel reads can count on four bytes per
 * pixel.
 */
#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/log.h"

namespace engine {

namespace {
// Consumes its argument: it is either returned as it is or freed after conversion, so the caller
// must use only the result, which is null when converting fails.
SDL_Surface* ToRgba(SDL_Surface* surface) {
  if (!surface) return nullptr;
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  return converted;
}
}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name) : name_(std::move(name)) { Replace(surface); }

Texture::~Texture() {
  if (surface_) SDL_FreeSurface(surface_);
}

// Takes ownership of the surface, which must not be the one already held, since that is freed
// first. Null leaves a picture of size 0 by 0.
void Texture::Replace(SDL_Surface* surface) {
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = ToRgba(surface);
  width_ = surface_ ? surface_->w : 0;
  height_ = surface_ ? surface_->h : 0;
  // The constructor passes here too, so a new texture starts at version 2.
  ++version_;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) return nullptr;
  return std::make_shared<Texture>(s, file.stem().string());
}

std::shared_ptr<Texture> Texture::FromBytes(std::string_view bytes, std::string name) {
  if (bytes.empty()) return nullptr;
  // Reads the caller's bytes in place; they need to last only until the decoding below ends.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 makes SDL_image close the stream, on failure as well.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) return nullptr;
  return std::make_shared<Texture>(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color, std::string name) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  SDL_FillRect(s, nullptr,
               SDL_MapRGBA(s->format, Color::Byte(color.r), Color::Byte(color.g), Color::Byte(color.b), Color::Byte(color.a)));
  return std::make_shared<Texture>(s, std::move(name));
}

Color Texture::GetPixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 p;
  std::memcpy(&p, row + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
  return Color::FromRGBA8(r, g, b, a);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // nativeSize divides by this, so zero and negative values fall back to 100.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  s->name_ = s->texture_->name();
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  if (!texture) return nullptr;
  // Measured before the pointer is moved away below.
  Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit);
}

}  // namespace engine
