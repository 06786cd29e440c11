#pragma once
// Text widget: font, size, colour, alignment, wrapping, best-fit sizing and colour markup.
//
// Markup (when richText is on): <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>,
// <b>...</b>, <i>...</i>, <size=N>...</size>. A tag that is not understood stays as text.
// Texts that come from outside the game (player names, messages) use richText = false.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// Text laid out in a rectangle, in local units with y up from the rectangle's top-left corner.
struct TextLayout {
  struct Run {
    std::string text;
    FontStyle style = FontStyle::Normal;
    int size = 0;
    Color color;
    bool hasColor = false;
    float x = 0, width = 0;
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0;
    float top = 0;  // distance from the rectangle's top to the line's top
    float height = 0;
    float ascent = 0;
  };
  std::vector<Line> lines;
  int fontSize = 0;  // the size used (best fit may shrink it)
  float width = 0, height = 0;
};

// A piece of text with one style, from the markup.
struct TextSpan {
  std::string text;
  FontStyle style = FontStyle::Normal;
  int size = 0;  // 0: the widget's size
  Color color;
  bool hasColor = false;
};
std::vector<TextSpan> ParseMarkup(const std::string& text, bool richText);
// The markup colour names and #hex forms; false when not a colour.
bool ParseColor(const std::string& value, Color& out);

class Text : public Cloneable<Text, Graphic> {
 public:
  Text();
  std::string text;
  std::shared_ptr<Font> font;  // none: the device's default font
  int fontSize = 40;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool richText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // An outline: the glyphs drawn four times behind the text in this colour, offset diagonally by
  // outlineDistance units; none while the colour is clear.
  Color outlineColor{0, 0, 0, 0};
  float outlineDistance = 2;

  const char* TypeName() const override { return "Text"; }
  void Draw(const DrawContext& context) const override;
  void SetNativeSize() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  uint64_t LayoutInputs() const override;
  // The layout in the current rectangle (cached while nothing changes).
  const TextLayout& layout() const;
  // The text without markup.
  std::string plainText() const;

 private:
  std::shared_ptr<Font> ResolvedFont() const;
  TextLayout Compute(float width, float height, bool wrap, int size) const;

  struct Cache {
    std::string text;
    float width = -1, height = -1;
    int fontSize = 0, minSize = 0, maxSize = 0;
    int style = 0, alignment = 0, hOverflow = 0, vOverflow = 0;
    bool rich = false, bestFit = false;
    float lineSpacing = 0;
    const Font* font = nullptr;
    TextLayout layout;
  };
  mutable Cache cache_;
};

}  // namespace engine
