/*
 * Works out the rectangles of objects placed by rows, columns, grids and size fitters. Components
 * state their sizes, Combined settles on one value per object, and each group turns its children's
 * values into positions and sizes. PlaceAxis applies this from the parent down, so a child is
 * arranged inside a rectangle that is already settled. The whole tree is done horizontally before
 * vertically, because a height may depend on a width. A recorded rebuild also keeps setting
 * digests and rectangles, from which Unchanged tells whether the result still holds.
 */
#include "platform/ui/layout.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {

namespace {
// Only an active and enabled LayoutElement can take an object out of the layout; a disabled one
// has no effect.
bool IgnoresLayout(const GameObject* g) {
  for (const auto& c : g->components()) {
    const UiBehaviour* u = c->asUiBehaviour();
    if (u && u->uiKind() == UiBehaviour::kLayoutElement && u->isActiveAndEnabled() &&
        static_cast<const LayoutElement*>(u)->ignoreLayout)
      return true;
  }
  return false;
}

// Value of the highest priority among the components that state one (max on ties); 0 if none.
float Combined(const GameObject* g, float (ILayoutElement::*get)() const) {
  float best = -1;
  int bestPriority = INT_MIN;
  for (const auto& c : g->components()) {
    const UiBehaviour* b = c->asUiBehaviour();
    const ILayoutElement* e = b ? b->asLayoutElement() : nullptr;
    if (!e || !b->isActiveAndEnabled()) continue;
    if (b->uiKind() == UiBehaviour::kLayoutElement && static_cast<const LayoutElement*>(b)->ignoreLayout) continue;
    float v = (e->*get)();
    // A negative value means no opinion. It is skipped before priorities are compared, so a
    // high-priority component that leaves this size unset does not hide a lower one that states
    // it.
    if (v < 0) continue;
    int p = e->layoutPriority();
    // With 50 at priority 1 and 80 at priority 0 the result is 50; with both at the same priority
    // it is 80.
    if (p > bestPriority) {
      bestPriority = p;
      best = v;
    } else if (p == bestPriority) {
      best = std::max(best, v);
    }
  }
  return best < 0 ? 0 : best;
}
}  // namespace

namespace layout {
float MinSize(const GameObject* g, int axis) {
  return Combined(g, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight);
}
float PreferredSize(const GameObject* g, int axis) {
  // Raised to the minimum, so a preferred size is never below it. The interpolation in ArrangeAxis
  // relies on this.
  return std::max(MinSize(g, axis), Combined(g, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight));
}
float FlexibleSize(const GameObject* g, int axis) {
  return Combined(g, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight);
}
}  // namespace layout

// A setting that affects the stated sizes has to be added here; otherwise Unchanged would not
// notice an edit to it.
uint64_t LayoutElement::LayoutInputs() const {
  Digest d;
  d.Add(ignoreLayout).Add(minWidthValue).Add(minHeightValue).Add(preferredWidthValue).Add(preferredHeightValue);
  return d.Add(flexibleWidthValue).Add(flexibleHeightValue).Add(priority).value;
}

// The part of the digest common to all groups; the derived groups continue from it with their own
// settings.
Digest LayoutGroup::GroupInputs() const {
  Digest d;
  return d.Add(padding.left).Add(padding.right).Add(padding.top).Add(padding.bottom).Add(childAlignment);
}

uint64_t HorizontalOrVerticalLayoutGroup::LayoutInputs() const {
  Digest d = GroupInputs();
  d.Add(spacing).Add(childControlWidth).Add(childControlHeight).Add(childForceExpandWidth);
  return d.Add(childForceExpandHeight).Add(reverseArrangement).value;
}

uint64_t GridLayoutGroup::LayoutInputs() const {
  Digest d = GroupInputs();
  d.Add(cellSize).Add(spacing).Add(startCorner).Add(startAxis).Add(constraint);
  return d.Add(constraintCount).value;
}

// Keeps the order of the object's children, which is the order they are placed in. Dead, inactive
// and layout-ignoring children take up neither room nor spacing.
std::vector<GameObject*> LayoutGroup::layoutChildren() const {
  std::vector<GameObject*> out;
  for (GameObject* c : gameObject()->children())
    if (c->IsAlive() && c->activeInHierarchy() && !IgnoresLayout(c)) out.push_back(c);
  return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  // The alignment is read as a 3 by 3 table, row by row from the top. Value 5 gives 5 % 3 = 2, so
  // 1.0 (right) horizontally, and 5 / 3 = 1, so 0.5 (middle) vertically.
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With size 200, padding 10 on both sides,
// content 100 and alignment 0.5, it is 10 + (200 - 120) * 0.5 = 50. Content that is too large
// makes the second term negative and spills over according to the alignment.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
  float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rects::LocalRect(gameObject()).size()[axis];
  return (axis == 0 ? padding.left : padding.top) + (available - required) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(GameObject* child, int axis, float pos, float size) {
  RectTransform& rt = child->rectTransform();
  // The size is written first because the overload called next reads it back to place the pivot.
  rt.sizeDelta[axis] = size;
  SetChildAlongAxis(child, axis, pos);
}

// Pins both anchors to the left or top edge, which makes sizeDelta the actual size. The position
// is that of the pivot, and y is negated because pos counts downwards. With pos 20, size 100 and
// pivot 0.5, x becomes 70 and y becomes -70.
void LayoutGroup::SetChildAlongAxis(GameObject* child, int axis, float pos) {
  RectTransform& rt = child->rectTransform();
  float size = rt.sizeDelta[axis];
  if (axis == 0) {
    rt.anchorMin.x = rt.anchorMax.x = 0;
    rt.anchoredPosition.x = pos + size * rt.pivot.x;
  } else {
    rt.anchorMin.y = rt.anchorMax.y = 1;
    rt.anchoredPosition.y = -(pos + size * (1 - rt.pivot.y));
  }
}

// ---------------------------------------------------------------- rows and columns

namespace {
struct ChildSizes {
  float min, preferred, flexible;
};
// A child whose size the group does not control counts with its current sizeDelta as both minimum
// and preferred. Forced expansion gives it a flexible weight of at least 1, so it claims a share
// of spare room.
ChildSizes SizesOf(GameObject* child, int axis, bool control, bool expand) {
  ChildSizes s;
  if (!control) {
    s.min = s.preferred = child->rectTransform().sizeDelta[axis];
    s.flexible = 0;
  } else {
    s.min = layout::MinSize(child, axis);
    s.preferred = layout::PreferredSize(child, axis);
    s.flexible = layout::FlexibleSize(child, axis);
  }
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}
}  // namespace

float HorizontalOrVerticalLayoutGroup::Total(int axis, int kind) const {
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True on the cross axis: the width of a column or the height of a row. There the largest child
  // decides, while along the main axis the children add up.
  bool alongOther = vertical_ ^ (axis == 1);
  float tmin = pad, tpref = pad, tflex = 0;
  auto children = layoutChildren();
  for (GameObject* c : children) {
    ChildSizes s = SizesOf(c, axis, control, expand);
    if (alongOther) {
      tmin = std::max(s.min + pad, tmin);
      tpref = std::max(s.preferred + pad, tpref);
      tflex = std::max(s.flexible, tflex);
    } else {
      tmin += s.min + spacing;
      tpref += s.preferred + spacing;
      tflex += s.flexible;
    }
  }
  // The loop added a spacing after every child, so one is taken back. Three children of 50 with
  // spacing 10 and no padding give 180 - 10 = 170.
  if (!alongOther && !children.empty()) {
    tmin -= spacing;
    tpref -= spacing;
  }
  tpref = std::max(tmin, tpref);
  return kind == 0 ? tmin : kind == 1 ? tpref : tflex;
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(int axis) {
  float size = rects::LocalRect(gameObject()).size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = AlignmentOnAxis(axis);
  bool alongOther = vertical_ ^ (axis == 1);
  auto children = layoutChildren();
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  if (alongOther) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (GameObject* c : children) {
      ChildSizes s = SizesOf(c, axis, control, expand);
      // Across the group each child gets the inner size, limited to its own range. With inner 80,
      // minimum 20 and preferred 50 it gets 50, or 80 if it is flexible. A minimum above the inner
      // size wins and the child overflows.
      float required = mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(c, axis, start, required);
      } else {
        // The child keeps its size and is only aligned within the slot it was given.
        float offset = (required - c->rectTransform().sizeDelta[axis]) * alignment;
        SetChildAlongAxis(c, axis, start + offset);
      }
    }
    return;
  }
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float tmin = Total(axis, 0), tpref = Total(axis, 1), tflex = Total(axis, 2);
  float multiplier = 0;
  float surplus = size - tpref;
  if (surplus > 0) {
    // With no flexible child, spare room shifts the whole block by the alignment. The padding is
    // subtracted because StartOffset adds it again. Otherwise the room is shared by weight: a
    // surplus of 100 with weights 1 and 3 gives a multiplier of 25, so 25 and 75.
    if (tflex == 0)
      pos = StartOffset(axis, tpref - (axis == 0 ? padding.horizontal() : padding.vertical()));
    else
      multiplier = surplus / tflex;
  }
  float lerp = 0;
  // Between the minimum and preferred totals the children grow together: totals of 100 and 200 in
  // a size of 150 put each child halfway. Below the minimum the factor stays 0 and the children
  // overflow. The check avoids dividing by zero when the totals are equal.
  if (tmin != tpref) lerp = mathf::Clamp01((size - tmin) / (tpref - tmin));
  for (GameObject* c : children) {
    ChildSizes s = SizesOf(c, axis, control, expand);
    float childSize = mathf::LerpUnclamped(s.min, s.preferred, lerp) + s.flexible * multiplier;
    if (control) {
      SetChildAlongAxis(c, axis, pos, childSize);
    } else {
      float offset = (childSize - c->rectTransform().sizeDelta[axis]) * alignment;
      SetChildAlongAxis(c, axis, pos + offset);
    }
    // Advances by the slot, not by the child's own size, so uncontrolled children still line up
    // with the computed slots.
    pos += childSize + spacing;
  }
}

// ---------------------------------------------------------------- grid

std::pair<int, int> GridLayoutGroup::CellCounts() const {
  int n = static_cast<int>(layoutChildren().size());
  Vector2 size = rects::LocalRect(gameObject()).size();
  int cx = 1, cy = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cx = std::max(1, constraintCount);
    // Rounds up for a partly filled last row: 7 children in 3 columns need 2 + 1 = 3 rows.
    if (n > cx) cy = n / cx + (n % cx > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cy = std::max(1, constraintCount);
    if (n > cy) cx = n / cy + (n % cy > 0 ? 1 : 0);
  } else {
    // One spacing is added because n cells have only n - 1 gaps. A width of 320 without padding,
    // with cells of 100 and spacing 10, gives 330 / 110 = 3 columns; the small addend keeps
    // rounding error from losing the last one. A step of zero or less would break the division, so
    // the count is then unlimited and is limited later by the number of children.
    cx = cellSize.x + spacing.x <= 0
             ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    cy = cellSize.y + spacing.y <= 0
             ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
  }
  return {cx, cy};
}

float GridLayoutGroup::minWidth() const {
  int n = static_cast<int>(layoutChildren().size());
  // Without a constraint the grid can shrink to a single column. With fixed rows the columns
  // follow from the children: 5 children in 2 rows need 3.
  int cols = constraint == Constraint::FixedColumnCount ? constraintCount
             : constraint == Constraint::FixedRowCount
                 ? static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f))
                 : 1;
  return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
}

float GridLayoutGroup::preferredWidth() const {
  int n = static_cast<int>(layoutChildren().size());
  // Without a constraint the preferred shape is roughly square: 10 children give 4 columns.
  int cols = constraint == Constraint::FixedColumnCount ? constraintCount
             : constraint == Constraint::FixedRowCount
                 ? static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f))
                 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  return padding.horizontal() + (cellSize.x + spacing.x) * cols - spacing.x;
}

float GridLayoutGroup::minHeight() const {
  int n = static_cast<int>(layoutChildren().size());
  int rows;
  if (constraint == Constraint::FixedColumnCount) {
    rows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    rows = constraintCount;
  } else {
    // The row count depends on the current width, so the horizontal pass must have set it before
    // this is asked.
    float width = rects::LocalRect(gameObject()).width;
    int cx = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    rows = static_cast<int>(std::ceil(n / static_cast<float>(cx)));
  }
  return padding.vertical() + (cellSize.y + spacing.y) * rows - spacing.y;
}

float GridLayoutGroup::preferredHeight() const { return minHeight(); }

void GridLayoutGroup::ArrangeAxis(int axis) {
  auto children = layoutChildren();
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  auto [cx, cy] = CellCounts();
  // The corner value splits into a horizontal part (1 means from the right) and a vertical part (1
  // means from the bottom).
  int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
  int perMain, ax, ay;
  if (startAxis == Axis::Horizontal) {
    perMain = cx;
    // Reduces the counts to the cells actually used, so alignment applies to the visible block and
    // an unlimited count becomes finite.
    ax = std::clamp(cx, 1, n);
    ay = std::clamp(cy, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
  } else {
    perMain = cy;
    ay = std::clamp(cy, 1, n);
    ax = std::clamp(cx, 1, static_cast<int>(std::ceil(n / static_cast<float>(perMain))));
  }
  Vector2 required{ax * cellSize.x + (ax - 1) * spacing.x, ay * cellSize.y + (ay - 1) * spacing.y};
  float start = StartOffset(axis, required[axis]);
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per row, child 4 lands in column 1 of row 1.
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the used block: with 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = ax - 1 - px;
    if (cornerY == 1) py = ay - 1 - py;
    int p = axis == 0 ? px : py;
    // Every child gets the cell size; the sizes it states for itself play no part in a grid.
    SetChildAlongAxis(children[i], axis, start + (cellSize[axis] + spacing[axis]) * p, cellSize[axis]);
  }
}

// ---------------------------------------------------------------- fitter and rebuild

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  // Reads the sizes stated by this object's own components, so a group on the same object makes
  // the rectangle wrap its children.
  float size = mode == FitMode::MinSize ? layout::MinSize(gameObject(), axis) : layout::PreferredSize(gameObject(), axis);
  rects::SetSizeWithCurrentAnchors(gameObject(), static_cast<Axis>(axis), size);
}

namespace {
// Compares bytes rather than values, so 0.0 and -0.0 count as different.
bool SameRect(const RectTransform& a, const RectTransform& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every component of the object whose settings the layout reads.
void NoteInputs(const GameObject* g, std::vector<LayoutPassRecord::Input>& out) {
  constexpr uint32_t kRead = UiBehaviour::kGraphic | UiBehaviour::kLayoutGroup | UiBehaviour::kSizeFitter |
                             UiBehaviour::kLayoutElement;
  for (const auto& c : g->components())
    if (const UiBehaviour* u = c->asUiBehaviour(); u && (u->uiKind() & kRead)) out.push_back({u, u->LayoutInputs()});
}

void PlaceAxis(GameObject* root, int axis, LayoutPassRecord* record) {
  if (!root || !root->IsAlive() || !root->activeInHierarchy()) return;
  LayoutGroup* group = nullptr;
  bool fitted = false;
  // Copied before the fitter runs, so that a change it makes can be detected afterwards.
  const RectTransform before = std::as_const(*root).rectTransform();
  for (const auto& c : root->components()) {
    UiBehaviour* u = c->asUiBehaviour();
    if (!u || !u->isActiveAndEnabled()) continue;
    if (u->uiKind() == UiBehaviour::kSizeFitter) {
      static_cast<ContentSizeFitter*>(u)->Fit(axis);
      fitted = true;
    }
    // The first active group is used. It is only remembered here and runs after the loop, so a
    // fitter on the same object has resized it first, whatever the component order.
    if (u->uiKind() == UiBehaviour::kLayoutGroup && !group) group = static_cast<LayoutGroup*>(u);
  }
  const std::vector<GameObject*>& children = root->children();
  if (record) {
    if (fitted && !SameRect(before, std::as_const(*root).rectTransform())) record->moved = true;
    // What the fitter and the group read: this object's components and its children's.
    if (axis == 0 && (fitted || group)) {
      // Done on the horizontal pass only, as the vertical pass would note the same components
      // again.
      NoteInputs(root, record->inputs);
      if (group)
        for (const GameObject* child : children) NoteInputs(child, record->inputs);
    }
  }
  if (group) {
    if (record) {
      // One scratch list serves every level of the tree, because the comparison below finishes
      // before the recursion fills it again.
      record->scratch.clear();
      for (const GameObject* child : children) record->scratch.push_back(child->rectTransform());
    }
    group->ArrangeAxis(axis);
    if (record && !record->moved) {
      for (size_t i = 0; i < children.size() && i < record->scratch.size(); ++i)
        if (!SameRect(record->scratch[i], std::as_const(*children[i]).rectTransform())) record->moved = true;
    }
  }
  for (size_t i = 0; i < root->children().size(); ++i) PlaceAxis(root->children()[i], axis, record);
}

// The rectangles the layout reads or writes: of the objects with a fitter or a group, of their
// ancestors (their rectangles lie in their parents') and of the children of groups. Whether the
// subtree holds a fitter or a group.
bool NotePlaced(const GameObject* g, bool underGroup, std::vector<LayoutPassRecord::Placed>& out) {
  if (!g->IsAlive() || !g->activeInHierarchy()) return false;
  bool arranges = false, fits = false;
  for (const auto& c : g->components()) {
    const UiBehaviour* u = c->asUiBehaviour();
    if (!u || !u->isActiveAndEnabled()) continue;
    arranges = arranges || u->uiKind() == UiBehaviour::kLayoutGroup;
    fits = fits || u->uiKind() == UiBehaviour::kSizeFitter;
  }
  bool below = false;
  // The call stands before the || so that it runs for every child; the other way round, the first
  // hit would stop the remaining children from being recorded.
  for (const GameObject* c : g->children()) below = NotePlaced(c, arranges, out) || below;
  if (arranges || fits || below || underGroup) out.push_back({g, g->rectTransform()});
  return arranges || fits || below;
}
}  // namespace

void LayoutRebuilder::RebuildAxis(GameObject* root, int axis) { PlaceAxis(root, axis, nullptr); }

void LayoutRebuilder::ForceRebuild(GameObject* root) {
  PlaceAxis(root, 0, nullptr);
  PlaceAxis(root, 1, nullptr);
}

// The rectangles are noted only after both axes, so the record holds the final state. The moved
// flag tells whether a fitter or a group changed a rectangle in either pass.
void LayoutRebuilder::Rebuild(GameObject* root, LayoutPassRecord& record) {
  record.moved = false;
  record.inputs.clear();
  record.placed.clear();
  PlaceAxis(root, 0, &record);
  PlaceAxis(root, 1, &record);
  if (root && root->IsAlive()) NotePlaced(root, false, record.placed);
}

// Digests are always compared, rectangles only if the caller says some were written. The recorded
// components and objects are dereferenced, so they must still exist. Only recorded entries are
// checked; a component or child added since then does not show up here.
bool LayoutPassRecord::Unchanged(bool rectanglesWritten) const {
  for (const Input& i : inputs)
    if (i.component->LayoutInputs() != i.digest) return false;
  if (rectanglesWritten)
    for (const Placed& p : placed)
      if (!SameRect(p.rect, p.object->rectTransform())) return false;
  return true;
}

}  // namespace engine
