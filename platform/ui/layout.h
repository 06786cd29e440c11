#pragma once
// Automatic layout: groups that place their children in a row, a column or a grid, elements
// that state their sizes, and a fitter that sizes an object to its content. The layout phase
// runs them top-down every frame; LayoutRebuilder runs them at once for one subtree.

#include "platform/engine/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace engine {

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

// Sizes stated for the layout; a negative value leaves it to the other components.
class LayoutElement : public Cloneable<LayoutElement, UiBehaviour>, public ILayoutElement {
 public:
  LayoutElement() { SetUiKind(kLayoutElement); }
  const ILayoutElement* asLayoutElement() const override { return this; }
  bool ignoreLayout = false;
  float minWidthValue = -1, minHeightValue = -1;
  float preferredWidthValue = -1, preferredHeightValue = -1;
  float flexibleWidthValue = -1, flexibleHeightValue = -1;
  int priority = 1;

  const char* TypeName() const override { return "LayoutElement"; }
  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }
  uint64_t LayoutInputs() const override;
};

class LayoutGroup : public UiBehaviour, public ILayoutElement {
 public:
  LayoutGroup() { SetUiKind(kLayoutGroup); }
  const ILayoutElement* asLayoutElement() const override { return this; }
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children in the object's rectangle along one axis (0 horizontal, 1 vertical).
  virtual void ArrangeAxis(int axis) = 0;
  void Arrange() {
    ArrangeAxis(0);
    ArrangeAxis(1);
  }

 protected:
  Digest GroupInputs() const;
  // Offset from the rectangle's left (axis 0) or top (axis 1) edge for content of that size.
  float StartOffset(int axis, float requiredWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(GameObject* child, int axis, float pos, float size);
  static void SetChildAlongAxis(GameObject* child, int axis, float pos);
  // Children that take part (active, not ignoring layout).
  std::vector<GameObject*> layoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool reverseArrangement = false;

  void ArrangeAxis(int axis) override;
  float minWidth() const override { return Total(0, 0); }
  float preferredWidth() const override { return Total(0, 1); }
  float flexibleWidth() const override { return Total(0, 2); }
  float minHeight() const override { return Total(1, 0); }
  float preferredHeight() const override { return Total(1, 1); }
  float flexibleHeight() const override { return Total(1, 2); }
  uint64_t LayoutInputs() const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  // Size along an axis: 0 min, 1 preferred, 2 flexible.
  float Total(int axis, int kind) const;

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  HorizontalLayoutGroup() : Cloneable(false) {}
  const char* TypeName() const override { return "HorizontalLayoutGroup"; }
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
 public:
  VerticalLayoutGroup() : Cloneable(true) {}
  const char* TypeName() const override { return "VerticalLayoutGroup"; }
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  const char* TypeName() const override { return "GridLayoutGroup"; }
  void ArrangeAxis(int axis) override;
  float minWidth() const override;
  float preferredWidth() const override;
  float minHeight() const override;
  float preferredHeight() const override;
  uint64_t LayoutInputs() const override;
  // Columns and rows for the current rectangle.
  std::pair<int, int> CellCounts() const;
};

// Sizes its own rectangle to what its content prefers (or needs at least).
class ContentSizeFitter : public Cloneable<ContentSizeFitter, UiBehaviour> {
 public:
  ContentSizeFitter() { SetUiKind(kSizeFitter); }
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  const char* TypeName() const override { return "ContentSizeFitter"; }
  uint64_t LayoutInputs() const override { return Digest().Add(horizontalFit).Add(verticalFit).value; }
  void Fit(int axis);
};

namespace layout {
// Sizes of an object for the layout, combined over its components by priority.
float MinSize(const GameObject* g, int axis);
float PreferredSize(const GameObject* g, int axis);
float FlexibleSize(const GameObject* g, int axis);
}  // namespace layout

// What a pass of the layout read and placed, so that the next frame can tell whether another
// pass would place anything differently.
struct LayoutPassRecord {
  struct Input {
    const UiBehaviour* component;
    uint64_t digest;
  };
  struct Placed {
    const GameObject* object;
    RectTransform rect;
  };
  // The settings of the components the fitters and groups read, with their digests.
  std::vector<Input> inputs;
  // The objects whose rectangles the pass read or wrote, with their rectangles after it.
  std::vector<Placed> placed;
  // The pass changed a rectangle (so the next one may change more).
  bool moved = false;
  std::vector<RectTransform> scratch;

  // Whether every recorded setting, and every rectangle when some were written since, is as
  // the pass left it. The objects and components must still exist (the tree's stamps tell).
  bool Unchanged(bool rectanglesWritten) const;
};

class LayoutRebuilder {
 public:
  // Runs the fitters and groups of the subtree now: every width top-down, then every height.
  static void ForceRebuild(GameObject* root);
  static void RebuildAxis(GameObject* root, int axis);
  // ForceRebuild, keeping the record of what it read and placed.
  static void Rebuild(GameObject* root, LayoutPassRecord& record);
};

}  // namespace engine
