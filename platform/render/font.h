#pragma once
// Fonts for text: a TrueType file opened at each pixel size it is used at (SDL_ttf). The
// system's fonts are found through fontconfig by family name, or through the setting
// "ui.fontFile" (a path to a .ttf file), so no machine path is written in the code.
//
// Without a font file (no fontconfig match) a font still measures text, with fixed metrics, so
// layout runs everywhere; it draws nothing.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

struct TtfLibrary;

class Font {
 public:
  // An empty path makes the fallback font.
  explicit Font(std::filesystem::path file, std::string name = {});
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  static std::shared_ptr<Font> Load(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  bool canDraw() const { return usable_; }

  // The opened font at this pixel size and style; none for the fallback font.
  TTF_Font* At(int pixelSize, FontStyle style);
  // Width in pixels of a one-line text.
  float Measure(std::string_view utf8, int pixelSize, FontStyle style);
  float Ascent(int pixelSize);
  float Descent(int pixelSize);  // positive, below the baseline
  float LineHeight(int pixelSize);

 private:
  std::filesystem::path file_;
  std::string name_;
  std::shared_ptr<TtfLibrary> library_;
  bool usable_ = false;
  std::map<std::pair<int, int>, TTF_Font*> opened_;
};

// Fonts of one device by family name ("DejaVu Sans"), found once and kept.
class FontLibrary {
 public:
  FontLibrary();
  // The default family "DejaVu Sans" (or the setting "ui.fontFile").
  std::shared_ptr<Font> Default();
  // Family name with an optional style, as fontconfig reads it: "DejaVu Sans:bold".
  std::shared_ptr<Font> Find(const std::string& pattern);
  // The file fontconfig gives for a pattern; empty when none.
  static std::filesystem::path Match(const std::string& pattern);

 private:
  std::map<std::string, std::shared_ptr<Font>> fonts_;
};

}  // namespace engine
