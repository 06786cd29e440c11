#include "platform/render/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/engine/log.h"

namespace engine {

namespace {
constexpr long kEvictAfterFrames = 120;

SDL_Color ToSdl(const Color& c) {
  return SDL_Color{Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)};
}
}  // namespace

SdlRenderer::~SdlRenderer() { ReleaseAll(); }

void SdlRenderer::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::ReleaseAll() {
  for (auto& [key, u] : uploaded_)
    if (u.texture) SDL_DestroyTexture(u.texture);
  uploaded_.clear();
  text_.clear();
}

int SdlRenderer::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderer::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void SdlRenderer::BeginFrame(Color clear) {
  ++frame_;
  drawCalls_ = 0;
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_Color c = ToSdl(clear);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  Present();
  Evict();
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
  if (!renderer_) return;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlRenderer::Upload(const Texture* texture) {
  if (!texture || !texture->surface()) return nullptr;
  auto it = uploaded_.find(texture);
  if (it != uploaded_.end()) {
    auto owner = it->second.owner.lock();
    if (owner.get() == texture && it->second.version == texture->version()) {
      it->second.lastUsed = frame_;
      return it->second.texture;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    uploaded_.erase(it);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, texture->surface());
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Uploaded u;
  u.owner = texture->weak_from_this();
  u.texture = t;
  u.version = texture->version();
  u.lastUsed = frame_;
  uploaded_[texture] = u;
  return t;
}

void SdlRenderer::Evict() {
  for (auto it = text_.begin(); it != text_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames)
      it = text_.erase(it);
    else
      ++it;
  }
  for (auto it = uploaded_.begin(); it != uploaded_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > kEvictAfterFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = uploaded_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                int indexCount) {
  if (!renderer_ || vertexCount <= 0) return;
  SDL_Texture* t = nullptr;
  if (texture) {
    t = Upload(texture);
    if (!t) return;
  }
  scratch_.resize(vertexCount);
  for (int i = 0; i < vertexCount; ++i) {
    scratch_[i].position = SDL_FPoint{vertices[i].position.x, vertices[i].position.y};
    scratch_[i].color = ToSdl(vertices[i].color);
    scratch_[i].tex_coord = SDL_FPoint{vertices[i].uv.x, vertices[i].uv.y};
  }
  SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices, indexCount);
  ++drawCalls_;
}

const Texture* SdlRenderer::TextImage(Font& font, int pixelSize, FontStyle style, const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  TTF_Font* f = font.At(pixelSize, style);
  if (!f) return nullptr;
  std::string key = font.file().string();
  key += '\x1f';
  key += std::to_string(pixelSize);
  key += '\x1f';
  key += std::to_string(static_cast<int>(style));
  key += '\x1f';
  key += utf8;
  auto it = text_.find(key);
  if (it != text_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image.get();
  }
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  TextEntry e;
  e.image = std::make_shared<Texture>(s, utf8);
  e.lastUsed = frame_;
  const Texture* raw = e.image.get();
  text_[key] = std::move(e);
  return raw;
}

// ---------------------------------------------------------------- software

SoftwareRenderer::SoftwareRenderer(int width, int height) { Resize(width, height); }

SoftwareRenderer::~SoftwareRenderer() {
  ReleaseAll();
  if (sdl()) SDL_DestroyRenderer(sdl());
  if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareRenderer::Resize(int width, int height) {
  ReleaseAll();
  if (sdl()) SDL_DestroyRenderer(sdl());
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (!r) LogError(std::string("The software renderer could not be made: ") + SDL_GetError());
  Attach(r);
}

Color SoftwareRenderer::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  Uint32 p;
  std::memcpy(&p, row + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
  return Color::FromRGBA8(r, g, b, a);
}

bool SoftwareRenderer::SavePng(const std::filesystem::path& file) const {
  if (!surface_) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return IMG_SavePNG(surface_, file.string().c_str()) == 0;
}

// ---------------------------------------------------------------- window

std::unique_ptr<WindowRenderer> WindowRenderer::Create(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
  bool gotVsync = vsync;
  if (!r) {
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    gotVsync = false;
  }
  if (!r) return nullptr;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) gotVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  std::unique_ptr<WindowRenderer> out(new WindowRenderer());
  out->Attach(r);
  out->vsync_ = gotVsync;
  return out;
}

WindowRenderer::~WindowRenderer() {
  ReleaseAll();
  if (sdl()) SDL_DestroyRenderer(sdl());
}

void WindowRenderer::Present() { SDL_RenderPresent(sdl()); }

}  // namespace engine
