/*
 * Turns a string with optional markup into placed runs of text and draws them. ParseMarkup yields
 * spans of one style, SplitWords cuts them into words, and Compute fills lines with those words
 * using the font's measurements. layout() runs Compute for the current rectangle, adds best fit
 * and truncation, and caches the result that Draw then aligns and paints. The preferred sizes call
 * Compute directly, so they neither use nor disturb the cache.
 */
#include "platform/ui/text.h"

#include <cmath>
#include <cstdlib>

#include "platform/engine/device.h"
#include "platform/ui/ui_system.h"

namespace engine {

bool ParseColor(const std::string& value, Color& out) {
  static constexpr struct {
    const char* name;
    uint8_t r, g, b;
  } kNames[] = {{"red", 255, 0, 0},       {"green", 0, 128, 0},      {"blue", 0, 0, 255},      {"white", 255, 255, 255},
                {"black", 0, 0, 0},       {"yellow", 255, 255, 0},   {"orange", 255, 165, 0},  {"grey", 128, 128, 128},
                {"gray", 128, 128, 128},  {"cyan", 0, 255, 255},     {"aqua", 0, 255, 255},    {"magenta", 255, 0, 255},
                {"purple", 128, 0, 128},  {"brown", 165, 42, 42},    {"lime", 0, 255, 0},      {"navy", 0, 0, 128},
                {"maroon", 128, 0, 0},    {"olive", 128, 128, 0},    {"teal", 0, 128, 128},    {"silver", 192, 192, 192},
                {"darkblue", 0, 0, 160},  {"lightblue", 173, 216, 230}, {"fuchsia", 255, 0, 255}};
  if (value.empty()) return false;
  if (value[0] == '#') {
    std::string hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // strtoul would accept a sign or stop quietly at a bad digit, so each character is tested
    // first.
    for (char ch : hex)
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    // Six digits get an opaque alpha, FF8000 becoming FF8000FF, so both forms are split the same
    // way.
    if (hex.size() == 6) v = (v << 8) | 0xFF;
    out = Color::FromRGBA8((v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
  }
  std::string lower;
  for (char ch : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (const auto& n : kNames)
    if (lower == n.name) {
      out = Color::FromRGBA8(n.r, n.g, n.b);
      return true;
    }
  return false;
}

std::vector<TextSpan> ParseMarkup(const std::string& text, bool richText) {
  std::vector<TextSpan> out;
  if (!richText) {
    TextSpan plain;
    plain.text = text;
    out.push_back(std::move(plain));
    return out;
  }
  // Colours and sizes are stacks, bold and italic are counters, so tags nest and a closing tag
  // returns to the outer value. Tags of different kinds may overlap, and one left open runs to the
  // end of the text.
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0, italic = 0;
  std::string current;
  auto style = [&] {
    if (bold && italic) return FontStyle::BoldAndItalic;
    if (bold) return FontStyle::Bold;
    if (italic) return FontStyle::Italic;
    return FontStyle::Normal;
  };
  // Closes the collected text as a span in the style now in force, so it has to run before a tag
  // changes that style. Adjoining tags leave no empty span between them.
  auto flush = [&] {
    if (current.empty()) return;
    TextSpan s;
    s.text = std::move(current);
    s.style = style();
    s.size = sizes.empty() ? 0 : sizes.back();
    if (!colors.empty()) {
      s.color = colors.back();
      s.hasColor = true;
    }
    out.push_back(std::move(s));
    current.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      if (close != std::string::npos) {
        std::string tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        Color c;
        if (tag == "b" || tag == "i") {
          flush();
          (tag == "b" ? bold : italic)++;
        } else if (tag == "/b" && bold > 0) {
          flush();
          --bold;
        } else if (tag == "/i" && italic > 0) {
          flush();
          --italic;
        } else if (tag.rfind("color=", 0) == 0 && ParseColor(tag.substr(6), c)) {
          flush();
          colors.push_back(c);
        } else if (tag == "/color" && !colors.empty()) {
          flush();
          colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && std::atoi(tag.c_str() + 5) > 0) {
          flush();
          sizes.push_back(std::atoi(tag.c_str() + 5));
        } else if (tag == "/size" && !sizes.empty()) {
          flush();
          sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // Just this one character becomes text and the scan resumes right after it, so a real tag that
    // begins before the same closing bracket is still found.
    current += text[i++];
  }
  flush();
  return out;
}

Text::Text() { raycastTarget = true; }

std::shared_ptr<Font> Text::ResolvedFont() const {
  if (font) return font;
  return UiSystem::Current().fonts().Default();
}

std::string Text::plainText() const {
  std::string s;
  for (const auto& span : ParseMarkup(text, richText)) s += span.text;
  return s;
}

namespace {
struct Word {
  std::string text;
  FontStyle style;
  int size;
  Color color;
  bool hasColor;
  bool newline = false;  // a line break comes before this word
};

// Splits spans into words: each word with its trailing spaces, and line breaks.
std::vector<Word> SplitWords(const std::vector<TextSpan>& spans, int baseSize) {
  std::vector<Word> out;
  bool breakNext = false;
  // Spans are cut separately, so a tag in the middle of a word makes two words, and a line may
  // break there.
  for (const auto& s : spans) {
    int size = s.size > 0 ? s.size : baseSize;
    size_t i = 0;
    while (i < s.text.size()) {
      if (s.text[i] == '\n') {
        breakNext = true;
        ++i;
        continue;
      }
      size_t j = i;
      while (j < s.text.size() && s.text[j] != ' ' && s.text[j] != '\n') ++j;
      while (j < s.text.size() && s.text[j] == ' ') ++j;
      out.push_back({s.text.substr(i, j - i), s.style, size, s.color, s.hasColor, breakNext});
      breakNext = false;
      i = j;
    }
  }
  if (breakNext) out.push_back({"", FontStyle::Normal, baseSize, {}, false, true});
  return out;
}

std::string TrimRight(const std::string& s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}
}  // namespace

TextLayout Text::Compute(float width, float height, bool wrap, int size) const {
  TextLayout layout;
  layout.fontSize = size;
  auto f = ResolvedFont();
  Font& font = *f;
  std::vector<Word> words = SplitWords(ParseMarkup(text, richText), size);
  TextLayout::Line line;
  auto lineMetrics = [&](TextLayout::Line& l) {
    // Starting from the size asked for gives an empty line, or one with just small runs, the
    // normal height.
    int maxSize = size;
    for (auto& r : l.runs) maxSize = std::max(maxSize, r.size);
    l.height = font.LineHeight(maxSize) * lineSpacing;
    l.ascent = font.Ascent(maxSize);
  };
  auto finish = [&] {
    // Trailing spaces do not count for alignment.
    if (!line.runs.empty()) {
      auto& last = line.runs.back();
      std::string trimmed = TrimRight(last.text);
      if (trimmed.size() != last.text.size()) {
        last.text = trimmed;
        last.width = font.Measure(trimmed, last.size, last.style);
      }
      line.width = last.x + last.width;
    }
    lineMetrics(line);
    layout.lines.push_back(std::move(line));
    line = TextLayout::Line{};
  };
  float x = 0;
  bool any = false;
  for (auto& w : words) {
    if (w.newline && any) {
      finish();
      x = 0;
    }
    any = true;
    if (w.text.empty()) continue;
    float ww = font.Measure(w.text, w.size, w.style);
    // Trailing spaces may hang over the edge: at x 60 in a width of 100, a word 38 wide, or 45
    // with its space, still fits. At x 0 a word is placed even when it is too wide, so no empty
    // line comes before it.
    float visible = font.Measure(TrimRight(w.text), w.size, w.style);
    if (wrap && x > 0 && x + visible > width + 0.01f) {
      finish();
      x = 0;
    }
    // Join with the previous run when the style is the same.
    if (!line.runs.empty()) {
      auto& last = line.runs.back();
      if (last.style == w.style && last.size == w.size && last.hasColor == w.hasColor &&
          (!w.hasColor || last.color == w.color)) {
        // The joined text is measured as a whole, since it need not be as wide as its parts
        // together. Fewer runs also mean fewer images in Draw.
        last.text += w.text;
        last.width = font.Measure(last.text, last.size, last.style);
        x = last.x + last.width;
        continue;
      }
    }
    TextLayout::Run run{w.text, w.style, w.size, w.color, w.hasColor, x, ww};
    line.runs.push_back(std::move(run));
    x += ww;
  }
  // Runs even when there are no words, so empty text still has one line and its height.
  finish();
  float top = 0;
  float maxWidth = 0;
  for (auto& l : layout.lines) {
    l.top = top;
    top += l.height;
    maxWidth = std::max(maxWidth, l.width);
  }
  layout.width = maxWidth;
  layout.height = top;
  (void)height;
  return layout;
}

const TextLayout& Text::layout() const {
  Rect r = gameObject() ? rects::LocalRect(gameObject()) : Rect{};
  auto f = ResolvedFont();
  Cache& c = cache_;
  // The widget's colour is not part of the key, since runs hold just markup colours and Draw
  // applies the rest. A new field that changes the layout has to be added here, to the copies
  // below and to LayoutInputs. The returned reference shows new contents after the next rebuild.
  if (c.text == text && c.width == r.width && c.height == r.height && c.fontSize == fontSize &&
      c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize && c.style == static_cast<int>(fontStyle) &&
      c.alignment == static_cast<int>(alignment) && c.hOverflow == static_cast<int>(horizontalOverflow) &&
      c.vOverflow == static_cast<int>(verticalOverflow) && c.rich == richText && c.bestFit == resizeTextForBestFit &&
      c.lineSpacing == lineSpacing && c.font == f.get())
    return c.layout;
  c.text = text;
  c.width = r.width;
  c.height = r.height;
  c.fontSize = fontSize;
  c.minSize = resizeTextMinSize;
  c.maxSize = resizeTextMaxSize;
  c.style = static_cast<int>(fontStyle);
  c.alignment = static_cast<int>(alignment);
  c.hOverflow = static_cast<int>(horizontalOverflow);
  c.vOverflow = static_cast<int>(verticalOverflow);
  c.rich = richText;
  c.bestFit = resizeTextForBestFit;
  c.lineSpacing = lineSpacing;
  c.font = f.get();
  bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  if (resizeTextForBestFit) {
    // The largest size in [min, max] whose layout fits the rectangle.
    int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
    TextLayout best = Compute(r.width, r.height, wrap, lo);
    while (lo < hi) {
      // Rounding up keeps the search moving: with 10 and 11 left it tries 11 and ends at 11 or 10.
      // Rounding down would try 10, find that it fits and repeat that for ever.
      int mid = (lo + hi + 1) / 2;
      TextLayout l = Compute(r.width, r.height, wrap, mid);
      bool fits = l.height <= r.height + 0.01f && l.width <= r.width + 0.01f;
      if (fits) {
        lo = mid;
        best = std::move(l);
      } else {
        hi = mid - 1;
      }
    }
    c.layout = std::move(best);
  } else {
    c.layout = Compute(r.width, r.height, wrap, fontSize);
  }
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Three lines of 40 in a height of 100 end at 40, 80 and 120, so the third goes. The first
    // line survives unless the rectangle is lower than half of it: a height of 25 keeps it, 19
    // does not.
    auto& lines = c.layout.lines;
    while (lines.size() > 1 && lines.back().top + lines.back().height > r.height + 0.01f) lines.pop_back();
    if (!lines.empty() && lines.back().top + lines.back().height > r.height + 0.01f && r.height < lines.back().height * 0.5f)
      lines.clear();
  }
  return c.layout;
}

void Text::Draw(const DrawContext& ctx) const {
  if (text.empty()) return;
  Color base = DrawColor(ctx.alpha);
  if (base.a <= 0) return;
  const TextLayout& l = layout();
  if (l.lines.empty()) return;
  auto f = ResolvedFont();
  if (!f->canDraw()) return;
  const Rect& r = ctx.localRect;
  // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 % 3 = 2
  // gives 1 across and 5 / 3 = 1 gives 0.5 down.
  int a = static_cast<int>(alignment);
  float fx = (a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
  float fy = (a / 3) * 0.5f;          // 0 upper, 0.5 middle, 1 lower
  // Taken from the lines that remain, since truncation leaves the layout's own height as it was.
  float total = 0;
  for (auto& line : l.lines) total = line.top + line.height;
  // In a height of 100, lower-aligned text 40 high starts 60 below the top, and centred text 140
  // high starts 20 above it.
  float startTop = r.yMax() - (r.height - total) * fy;  // y of the first line's top (local, y up)
  float ppu = std::max(1e-4f, ctx.pixelsPerUnit);
  Color outline = outlineColor;
  outline.a *= ctx.alpha * GetAlpha();
  for (auto& line : l.lines) {
    float lineX = r.x + (r.width - line.width) * fx;
    float baseline = startTop - line.top - line.ascent;
    for (auto& run : line.runs) {
      if (run.text.empty()) continue;
      // The image is made at screen pixel size and scaled back by ppu: size 40 at 1.5 pixels per
      // unit asks for 60 pixels, and an image 90 pixels wide covers 60 units.
      int px = std::max(1, static_cast<int>(std::lround(run.size * ppu)));
      const Texture* img = ctx.renderer->TextImage(*f, px, run.style, run.text);
      if (!img) continue;
      float w = img->width() / ppu, h = img->height() / ppu;
      float ascent = f->Ascent(px) / ppu;
      // The image's top sits one ascent above the baseline: ascent 30 and height 40 reach from 10
      // below it to 30 above.
      Rect quad{lineX + run.x, baseline + ascent - h, w, h};
      Color c = run.hasColor ? run.color : base;
      // Markup replaces the widget's colour but not its alpha, so coloured runs fade with the
      // rest.
      if (run.hasColor) c = c * tint() * Color(1, 1, 1, ctx.alpha * GetAlpha() * color.a);
      if (outline.a > 0)
        for (Vector2 d : {Vector2{-1, -1}, Vector2{1, -1}, Vector2{-1, 1}, Vector2{1, 1}})
          ctx.Quad(img, {quad.x + d.x * outlineDistance, quad.y + d.y * outlineDistance, quad.width, quad.height},
                   {0, 0, 1, 1}, outline);
      ctx.Quad(img, quad, {0, 0, 1, 1}, c);
    }
  }
}

void Text::SetNativeSize() {
  if (!gameObject()) return;
  // Width goes first, because with wrapping preferredHeight reads the width set here.
  rects::SetSizeWithCurrentAnchors(gameObject(), Axis::Horizontal, preferredWidth());
  rects::SetSizeWithCurrentAnchors(gameObject(), Axis::Vertical, preferredHeight());
}

uint64_t Text::LayoutInputs() const {
  Digest d;
  d.Add(std::string_view(text)).Add(font.get()).Add(fontSize).Add(fontStyle).Add(alignment).Add(lineSpacing);
  d.Add(richText).Add(horizontalOverflow).Add(verticalOverflow).Add(resizeTextForBestFit).Add(resizeTextMinSize);
  return d.Add(resizeTextMaxSize).value;
}

// Without wrapping the result is the widest line between written breaks, at fontSize even when
// best fit is on.
float Text::preferredWidth() const { return Compute(0, 0, false, fontSize).width; }

// When wrapping, this depends on the current width. Lines that layout() would truncate are counted
// too.
float Text::preferredHeight() const {
  Rect r = gameObject() ? rects::LocalRect(gameObject()) : Rect{};
  return Compute(r.width, 0, horizontalOverflow == HorizontalWrapMode::Wrap, fontSize).height;
}

}  // namespace engine
