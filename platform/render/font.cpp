/*
 * Opens TrueType files, measures text with them and finds them by pattern. FontLibrary maps a
 * pattern to a file through Match, builds a Font and keeps it; a Font in turn keeps one SDL_ttf
 * handle for each size and style asked of At. When no handle can be had, the measuring methods use
 * fixed fractions of the pixel size.
 */
#include "platform/render/font.h"

#include "platform/engine/utf8.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>

#include "platform/engine/device.h"
#include "platform/engine/log.h"

namespace engine {

// SDL_ttf counts its own initialisations; every font holds one.
struct TtfLibrary {
  bool ok = false;
  TtfLibrary() { ok = TTF_Init() == 0; }
  ~TtfLibrary() {
    // A failed TTF_Init is not counted, so it must not be undone.
    if (ok) TTF_Quit();
  }
};

namespace {
int StyleFlags(FontStyle s) {
  int f = TTF_STYLE_NORMAL;
  if (s == FontStyle::Bold || s == FontStyle::BoldAndItalic) f |= TTF_STYLE_BOLD;
  if (s == FontStyle::Italic || s == FontStyle::BoldAndItalic) f |= TTF_STYLE_ITALIC;
  return f;
}

// UTF-8 code points of a text (the fallback metrics count them).
size_t CodePoints(std::string_view s) { return Utf8Length(s); }
}  // namespace

Font::Font(std::filesystem::path file, std::string name) : file_(std::move(file)), name_(std::move(name)) {
  if (file_.empty()) return;
  library_ = std::make_shared<TtfLibrary>();
  usable_ = library_->ok;
  if (name_.empty()) name_ = file_.stem().string();
  // Opening one size shows whether the file can be read as a font; the handle stays cached.
  if (usable_ && !At(16, FontStyle::Normal)) usable_ = false;
}

Font::~Font() {
  // Runs before library_ is released, so handles are closed while SDL_ttf is still initialised.
  // Failed sizes are stored as null and skipped.
  for (auto& [key, f] : opened_)
    if (f) TTF_CloseFont(f);
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
  auto f = std::make_shared<Font>(file);
  return f->canDraw() ? f : nullptr;
}

TTF_Font* Font::At(int pixelSize, FontStyle style) {
  if (file_.empty() || !library_ || !library_->ok) return nullptr;
  pixelSize = std::max(1, pixelSize);
  auto key = std::make_pair(pixelSize, static_cast<int>(style));
  if (auto it = opened_.find(key); it != opened_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file_.string().c_str(), pixelSize);
  if (f) TTF_SetFontStyle(f, StyleFlags(style));
  // A failure is kept as well, so a size that cannot be opened is not tried again.
  opened_[key] = f;
  return f;
}

float Font::Measure(std::string_view utf8, int pixelSize, FontStyle style) {
  if (utf8.empty()) return 0;
  if (TTF_Font* f = usable_ ? At(pixelSize, style) : nullptr) {
    int w = 0, h = 0;
    // A string_view need not end in a zero byte, which TTF_SizeUTF8 needs.
    std::string s(utf8);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) return static_cast<float>(w);
  }
  // Five code points at 20 pixels give 5 * 20 * 0.6 = 60.
  return static_cast<float>(CodePoints(utf8)) * pixelSize * 0.6f;
}

float Font::Ascent(int pixelSize) {
  if (TTF_Font* f = usable_ ? At(pixelSize, FontStyle::Normal) : nullptr) return static_cast<float>(TTF_FontAscent(f));
  return pixelSize * 0.93f;
}

float Font::Descent(int pixelSize) {
  // SDL_ttf reports the descent as a negative number, so the sign is turned.
  if (TTF_Font* f = usable_ ? At(pixelSize, FontStyle::Normal) : nullptr)
    return static_cast<float>(-TTF_FontDescent(f));
  return pixelSize * 0.24f;
}

float Font::LineHeight(int pixelSize) {
  if (TTF_Font* f = usable_ ? At(pixelSize, FontStyle::Normal) : nullptr) return static_cast<float>(TTF_FontLineSkip(f));
  // The sum of the fallback ascent and descent, 0.93 + 0.24.
  return pixelSize * 1.17f;
}

FontLibrary::FontLibrary() = default;

std::filesystem::path FontLibrary::Match(const std::string& pattern) {
  std::filesystem::path result;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return result;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (pat) {
    // Both substitutions must come before FcFontMatch, which expects a completed pattern. It picks
    // the nearest font, so the file may belong to another family.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(config, pat, &res);
    if (match) {
      FcChar8* file = nullptr;
      // The string belongs to match, so it is copied into result before the pattern is destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        result = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return result;
}

std::shared_ptr<Font> FontLibrary::Default() {
  if (Device* d = Device::CurrentOrNull()) {
    std::string file = d->settings().GetString("ui.fontFile");
    if (!file.empty()) {
      // The prefix keeps paths apart from the patterns that Find stores in the same map.
      auto key = "file:" + file;
      if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
      auto f = std::make_shared<Font>(file);
      if (!f->canDraw()) LogError("The font file of the setting ui.fontFile cannot be read: " + file);
      // An unreadable file is kept too, so its error is logged once and its text gets the fallback
      // metrics.
      return fonts_[key] = f;
    }
  }
  return Find("DejaVu Sans");
}

std::shared_ptr<Font> FontLibrary::Find(const std::string& pattern) {
  if (auto it = fonts_.find(pattern); it != fonts_.end()) return it->second;
  std::filesystem::path file = Match(pattern);
  auto f = std::make_shared<Font>(file, pattern);
  if (!f->canDraw()) {
    LogWarning("No font file for '" + pattern + "': text is measured but not drawn");
    f = std::make_shared<Font>(std::filesystem::path{}, pattern);
  }
  // Kept even without a file, so the warning appears once for each pattern.
  return fonts_[pattern] = f;
}

}  // namespace engine
