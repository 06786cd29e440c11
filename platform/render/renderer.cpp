/*
 * Draws triangles, images and text pictures through an SDL_Renderer, onto a window or a surface in
 * memory. A frame runs from BeginFrame, which advances the frame counter, through the draw calls
 * to EndFrame, which saves a requested screenshot, presents and then drops stale cache entries.
 * The caches for uploads, prepared copies and text share that counter: using an entry stamps it,
 * and its age decides when it goes. The derived classes create and destroy the SDL_Renderer and
 * must release the cached textures while it still exists.
 */
#include "platform/render/renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/engine/log.h"

namespace engine {

namespace {
// An entry last used in frame 10 survives the end of frame 130 (age 120) and goes at the end of
// frame 131.
constexpr long kEvictAfterFrames = 120;

SDL_Color ToSdl(const Color& c) {
  return SDL_Color{Color::Byte(c.r), Color::Byte(c.g), Color::Byte(c.b), Color::Byte(c.a)};
}
}  // namespace

// Both derived destructors have already emptied the caches and destroyed the renderer by now, so
// this finds nothing left to destroy.
SdlRenderer::~SdlRenderer() { ReleaseAll(); }

// The derived class keeps ownership of the renderer. Null is allowed: sizes then read 0 and
// drawing is skipped.
void SdlRenderer::Attach(SDL_Renderer* renderer) {
  renderer_ = renderer;
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Must run before SDL_DestroyRenderer, which frees the renderer's textures itself and would leave
// these pointers dangling. Clearing the text cache also ends the life of pictures handed out by
// TextImage.
void SdlRenderer::ReleaseAll() {
  for (auto& [key, u] : uploaded_)
    if (u.texture) SDL_DestroyTexture(u.texture);
  uploaded_.clear();
  for (auto& [key, p] : prepared_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  prepared_.clear();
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
  // Translucent fills rely on blending being on between calls; DrawImage restores the same mode
  // after an opaque fill.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
  if (!renderer_) return;
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!saveNext_.empty()) {
    // Cleared first, so that a failure to make the surface, read the pixels or write the file all
    // report false.
    lastSave_ = false;
    int w = width(), h = height();
    if (SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      // Read before Present, because the contents of the back buffer are undefined once it has
      // been shown.
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0)
        lastSave_ = IMG_SavePNG(shot, saveNext_.string().c_str()) == 0;
      SDL_FreeSurface(shot);
    }
    // Forgotten whatever the outcome: one request makes one attempt.
    saveNext_.clear();
  }
  Present();
  Evict();
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
  if (!renderer_) return;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // A negative size, say -5, becomes 0, so SDL gets an empty rectangle instead of an invalid one.
  SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Returns the cached SDL texture for this picture, or makes one. The cache owns the result, so
// callers must not destroy it. On failure nothing is cached and the next call tries again.
SDL_Texture* SdlRenderer::Upload(const Texture* texture) {
  if (!texture || !texture->surface()) return nullptr;
  auto it = uploaded_.find(texture);
  if (it != uploaded_.end()) {
    auto owner = it->second.owner.lock();
    // The address alone is no proof of identity: a new Texture can be allocated where a dead one
    // was, and freshly built ones share the same version number. The weak owner tells them apart;
    // the version catches replaced pixels.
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
  // Stays empty for a Texture not held by a shared_ptr; such a texture misses the cache and is
  // uploaded again on each call.
  u.owner = texture->weak_from_this();
  u.texture = t;
  u.version = texture->version();
  u.lastUsed = frame_;
  uploaded_[texture] = u;
  return t;
}

void SdlRenderer::Evict() {
  for (auto it = prepared_.begin(); it != prepared_.end();) {
    // Prepared copies live only while drawn in consecutive frames: one drawn in frame 10 is kept
    // at the end of 11 and dropped at the end of 12. Their key holds exact size and tint, so an
    // animated picture makes new ones constantly.
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > 1) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = prepared_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = text_.begin(); it != text_.end();) {
    if (frame_ - it->second.lastUsed > kEvictAfterFrames)
      it = text_.erase(it);
    else
      ++it;
  }
  // Runs after the text loop on purpose: erasing a text picture there can expire its weak owner,
  // and its upload is then freed in the same pass.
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
    // A texture that cannot be uploaded drops the draw; going on with null would paint plain
    // coloured triangles.
    if (!t) return;
  }
  // Kept between calls so that its memory is reused. The copy is needed because SDL_Vertex wants
  // byte colours.
  scratch_.resize(vertexCount);
  for (int i = 0; i < vertexCount; ++i) {
    scratch_[i].position = SDL_FPoint{vertices[i].position.x, vertices[i].position.y};
    scratch_[i].color = ToSdl(vertices[i].color);
    scratch_[i].tex_coord = SDL_FPoint{vertices[i].uv.x, vertices[i].uv.y};
  }
  // SDL takes the tint from the vertices here, so colour and alpha mods left on the texture by
  // DrawImage have no effect.
  SDL_RenderGeometry(renderer_, t, scratch_.data(), vertexCount, indices, indexCount);
  ++drawCalls_;
}

// Takes one of four routes: a plain fill, two triangles for a turned plain rectangle, a prepared
// copy for upright pictures in software, or the uploaded texture scaled and turned by SDL.
void SdlRenderer::DrawImage(const Texture* texture, const Rect& src, const Rect& dst, float angle, const Color& color) {
  if (!renderer_ || dst.width <= 0 || dst.height <= 0) return;
  SDL_Color c = ToSdl(color);
  if (c.a == 0) return;
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  if (!texture) {
    if (angle == 0) {
      // An opaque fill replaces the pixels: no blending (much cheaper in software).
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer_, &d);
      if (c.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      ++drawCalls_;
      return;
    }
    // Turned plain rectangles go through triangles.
    float r = angle * mathf::kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    Vector2 ctr{dst.x + dst.width / 2, dst.y + dst.height / 2};
    Vector2 corners[4] = {{-dst.width / 2, -dst.height / 2}, {dst.width / 2, -dst.height / 2},
                          {dst.width / 2, dst.height / 2}, {-dst.width / 2, dst.height / 2}};
    Vertex v[4];
    // With y pointing down this turns clockwise, as SDL_RenderCopyExF does: at 90 degrees an
    // offset of (10, 0) becomes (0, 10), below the centre.
    for (int i = 0; i < 4; ++i)
      v[i] = {{ctr.x + corners[i].x * cs - corners[i].y * sn, ctr.y + corners[i].x * sn + corners[i].y * cs}, color, {}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(nullptr, v, 4, kIdx, 6);
    return;
  }
  // Rounded to whole texture pixels and never empty: a width of 7.6 becomes 8, and 0.3 becomes 1
  // instead of 0.
  SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
             std::max(1, static_cast<int>(std::lround(src.width))), std::max(1, static_cast<int>(std::lround(src.height)))};
  if (prepareCopies_ && angle == 0) {
    int w = static_cast<int>(std::lround(dst.width)), h = static_cast<int>(std::lround(dst.height));
    // A target that rounds to nothing, such as a width of 0.4, falls through to the upload path,
    // as does a failed Prepare.
    if (w > 0 && h > 0) {
      if (SDL_Texture* p = Prepare(texture, s, w, h, c)) {
        SDL_Rect di{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)), w, h};
        // Source and target have equal size and the tint is already in the pixels, so this neither
        // scales nor modulates.
        SDL_RenderCopy(renderer_, p, nullptr, &di);
        ++drawCalls_;
        return;
      }
    }
  }
  SDL_Texture* t = Upload(texture);
  if (!t) return;
  // The mods stay on the shared SDL texture, so they are set for each draw; otherwise the previous
  // tint would carry over.
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  if (angle == 0)
    SDL_RenderCopyF(renderer_, t, &s, &d);
  else
    SDL_RenderCopyExF(renderer_, t, &s, &d, angle, nullptr, SDL_FLIP_NONE);
  ++drawCalls_;
}

// Mixes each field of the key in turn, then folds high bits into the low ones. Collisions only
// cost time, since equality compares the whole key.
size_t SdlRenderer::PreparedHash::operator()(const PreparedKey& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.texture) * 0x9E3779B97F4A7C15ull;
  for (uint64_t v : {k.version, uint64_t(uint32_t(k.sx)), uint64_t(uint32_t(k.sy)), uint64_t(uint32_t(k.sw)),
                     uint64_t(uint32_t(k.sh)), uint64_t(uint32_t(k.w)), uint64_t(uint32_t(k.h)), uint64_t(k.color)})
    h = (h ^ v) * 0x100000001B3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

// Scales and tints a region on the processor and caches the result as a texture of exactly w by h
// pixels, both of which must be positive.
SDL_Texture* SdlRenderer::Prepare(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color c) {
  SDL_Surface* from = texture->surface();
  if (!from) return nullptr;
  // The colour packs as red, green, blue, alpha: 255, 128, 0, 255 gives 0xFF8000FF. Replaced
  // pixels change the version and so the key; the old entry then ages out in Evict.
  PreparedKey key{texture, texture->version(), src.x, src.y, src.w, src.h, w, h,
                  (uint32_t(c.r) << 24) | (uint32_t(c.g) << 16) | (uint32_t(c.b) << 8) | c.a};
  auto it = prepared_.find(key);
  if (it != prepared_.end() && it->second.owner.lock().get() == texture) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  // Same key but another owner: the address was reused, so this copy shows a dead texture's
  // pixels.
  if (it != prepared_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    prepared_.erase(it);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  // Copy (not blend) the scaled, tinted pixels; blending happens when the copy is drawn.
  SDL_BlendMode mode;
  Uint8 r, g, b, a;
  // The surface belongs to the Texture and is read again later, so its modes are saved here and
  // put back after the blit, even a failed one.
  SDL_GetSurfaceBlendMode(from, &mode);
  SDL_GetSurfaceColorMod(from, &r, &g, &b);
  SDL_GetSurfaceAlphaMod(from, &a);
  SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceColorMod(from, c.r, c.g, c.b);
  SDL_SetSurfaceAlphaMod(from, c.a);
  SDL_Rect sr = src;
  SDL_Rect dr{0, 0, w, h};
  int ok = (sr.w == w && sr.h == h) ? SDL_BlitSurface(from, &sr, out, &dr) : SDL_BlitScaled(from, &sr, out, &dr);
  SDL_SetSurfaceBlendMode(from, mode);
  SDL_SetSurfaceColorMod(from, r, g, b);
  SDL_SetSurfaceAlphaMod(from, a);
  SDL_Texture* t = ok == 0 ? SDL_CreateTextureFromSurface(renderer_, out) : nullptr;
  SDL_FreeSurface(out);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Prepared p;
  p.owner = texture->weak_from_this();
  p.texture = t;
  p.lastUsed = frame_;
  prepared_[key] = p;
  return t;
}

// Only this call renews an entry, not drawing its picture, so ask again each frame instead of
// keeping the pointer. Check for null before drawing: DrawImage takes a null texture as a plain
// filled rectangle.
const Texture* SdlRenderer::TextImage(Font& font, int pixelSize, FontStyle style, const std::string& utf8) {
  if (utf8.empty()) return nullptr;
  TTF_Font* f = font.At(pixelSize, style);
  if (!f) return nullptr;
  // The separators keep fields from running together: file "font1" at size 24 and "font" at size
  // 124 would otherwise both begin "font124". Colour is absent because one white picture serves
  // all tints.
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
  // Taken before the move below, which empties the entry's pointer.
  const Texture* raw = e.image.get();
  text_[key] = std::move(e);
  return raw;
}

// ---------------------------------------------------------------- software

SoftwareRenderer::SoftwareRenderer(int width, int height) {
  prepareCopies_ = true;
  Resize(width, height);
}

// The renderer draws on the surface, so the order is cached textures, renderer, surface.
SoftwareRenderer::~SoftwareRenderer() {
  ReleaseAll();
  if (sdl()) SDL_DestroyRenderer(sdl());
  if (surface_) SDL_FreeSurface(surface_);
}

// Rebuilds surface and renderer, so earlier surface() pointers and text pictures become invalid.
// Sizes below 1 are raised to 1. On failure a null renderer is attached and drawing does nothing.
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
  // Rows are pitch bytes apart, which may exceed four times the width: with a pitch of 256, pixel
  // (3, 2) starts at byte 2 * 256 + 3 * 4 = 524.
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
  // An error here is not reported by itself; writing into a folder that is still missing fails and
  // returns false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  return IMG_SavePNG(surface_, file.string().c_str()) == 0;
}

// ---------------------------------------------------------------- window

namespace {
// Drawing in hardware goes through a render node of the kernel's graphics driver; without one,
// OpenGL would be emulated on the processor, and merely asking it starts a thread per core.
bool HasGraphicsDevice() {
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception. The name
  // must start with the prefix: "renderD128" counts, "card0" does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
}

// Whether the renderer draws with OpenGL emulated on the processor (a virtual display, a machine
// without a graphics driver): SDL's own software renderer is then cheaper, on one thread.
bool DrawsWithSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  // Comparing six letters also accepts SDL's "opengles" and "opengles2" drivers.
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // glGetString answers for the current context, so this check belongs right after the renderer is
  // created.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
    if (gl.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

std::unique_ptr<WindowRenderer> WindowRenderer::Create(SDL_Window* window, bool vsync) {
  Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* r = HasGraphicsDevice() ? SDL_CreateRenderer(window, -1, flags) : nullptr;
  if (r && DrawsWithSoftwareGl(r)) {
    // SDL allows one renderer per window, so the rejected one must go before the software one is
    // made.
    SDL_DestroyRenderer(r);
    r = nullptr;
  }
  bool software = false;
  if (!r) {
    // SDL would otherwise probe OpenGL again to choose the window's frame buffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    software = true;
  }
  if (!r) return nullptr;
  SDL_RendererInfo info;
  bool gotVsync = false;
  // Records what SDL granted, which can differ from what was asked; the software fallback does not
  // ask at all.
  if (SDL_GetRendererInfo(r, &info) == 0) gotVsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  std::unique_ptr<WindowRenderer> out(new WindowRenderer());
  out->Attach(r);
  out->vsync_ = gotVsync;
  out->prepareCopies_ = software;
  return out;
}

WindowRenderer::~WindowRenderer() {
  ReleaseAll();
  if (sdl()) SDL_DestroyRenderer(sdl());
}

// EndFrame calls this only with a renderer attached.
void WindowRenderer::Present() { SDL_RenderPresent(sdl()); }

}  // namespace engine
