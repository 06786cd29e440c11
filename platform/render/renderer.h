#pragma once
// One renderer interface, two SDL implementations: the window's renderer and the software
// renderer that draws on a surface with no display at all (screenshots to PNG).
//
// Renderer coordinates are output pixels with the origin at the top-left corner (y down); the
// user-interface layer converts from its y-up screen space.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace engine {

struct Vertex {
  Vector2 position;  // output pixels, y down
  Color color;
  Vector2 uv;  // fractions of the texture, (0, 0) at its top-left
};

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;  // y down
  bool operator==(const PixelRect&) const = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;
  // Drawing outside the rectangle is dropped; none: the whole output.
  virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
  // Triangles (three indices each) with the texture, or plain colour when texture is none.
  virtual void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount) = 0;
  // A region of a texture (src in texture pixels, top-left origin) over an upright pixel
  // rectangle turned clockwise by angle degrees about its centre, tinted; plain colour when the
  // texture is none.
  virtual void DrawImage(const Texture* texture, const Rect& src, const Rect& dst, float angle, const Color& color) = 0;
  // A picture of one line of text in white (tinted by the vertex colours when drawn); cached.
  virtual const Texture* TextImage(Font& font, int pixelSize, FontStyle style, const std::string& utf8) = 0;

  // Counts of the last frame, for benchmarks and tests.
  int drawCalls() const { return drawCalls_; }

 protected:
  int drawCalls_ = 0;
};

// Common part of the two SDL renderers: uploads of textures and the text cache.
class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  int width() const override;
  int height() const override;
  void BeginFrame(Color clear) override;
  void EndFrame() override;
  void SetClip(const std::optional<PixelRect>& clip) override;
  void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                     int indexCount) override;
  void DrawImage(const Texture* texture, const Rect& src, const Rect& dst, float angle, const Color& color) override;
  const Texture* TextImage(Font& font, int pixelSize, FontStyle style, const std::string& utf8) override;
  SDL_Renderer* sdl() const { return renderer_; }
  // Writes the next frame as PNG when it is finished (before it is shown), into a folder that
  // exists.
  void SaveNextFrame(std::filesystem::path file) { saveNext_ = std::move(file); }
  // Whether the last asked picture was written.
  bool lastSaveSucceeded() const { return lastSave_; }

 protected:
  SdlRenderer() = default;
  void Attach(SDL_Renderer* renderer);
  // Software drawing is fastest with plain copies: scaled and tinted pictures are prepared once
  // (kept while they are drawn in consecutive frames) and then copied as they are.
  bool prepareCopies_ = false;
  void ReleaseAll();
  virtual void Present() {}

 private:
  struct Uploaded {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    long lastUsed = 0;
  };
  struct TextEntry {
    std::shared_ptr<Texture> image;
    long lastUsed = 0;
  };
  struct Prepared {
    std::weak_ptr<const Texture> owner;
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
  };
  SDL_Texture* Prepare(const Texture* texture, const SDL_Rect& src, int w, int h, SDL_Color color);
  SDL_Texture* Upload(const Texture* texture);
  void Evict();

  SDL_Renderer* renderer_ = nullptr;
  std::filesystem::path saveNext_;
  bool lastSave_ = false;
  std::unordered_map<const Texture*, Uploaded> uploaded_;
  std::unordered_map<std::string, TextEntry> text_;
  struct PreparedKey {
    const Texture* texture;
    uint64_t version;
    int sx, sy, sw, sh, w, h;
    uint32_t color;
    bool operator==(const PreparedKey&) const = default;
  };
  struct PreparedHash {
    size_t operator()(const PreparedKey& k) const;
  };
  std::unordered_map<PreparedKey, Prepared, PreparedHash> prepared_;
  std::vector<SDL_Vertex> scratch_;
  long frame_ = 0;
};

// Draws on a surface in memory; needs no video subsystem.
class SoftwareRenderer : public SdlRenderer {
 public:
  SoftwareRenderer(int width, int height);
  ~SoftwareRenderer() override;
  // A new output size; the picture is cleared.
  void Resize(int width, int height);
  SDL_Surface* surface() const { return surface_; }
  // Pixel of the output, y counted from the top row.
  Color PixelAt(int x, int y) const;
  bool SavePng(const std::filesystem::path& file) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

// The renderer of a window (accelerated when the system has it, synchronised to the display).
class WindowRenderer : public SdlRenderer {
 public:
  // None when the window has no renderer.
  static std::unique_ptr<WindowRenderer> Create(SDL_Window* window, bool vsync);
  ~WindowRenderer() override;
  bool vsync() const { return vsync_; }

 protected:
  void Present() override;

 private:
  WindowRenderer() = default;
  bool vsync_ = false;
};

}  // namespace engine
