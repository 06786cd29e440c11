/*
 * Drives the interactive widgets from pointer and selection handlers, with per-frame hooks to keep
 * their looks current. Pointer handlers change the pressed and hovered flags in the shared base,
 * and its LateUpdate turns them into a tint, so setters need not repaint. Each value widget
 * funnels its changes through a few private methods that first store the value, then refresh the
 * visuals, and call listeners last, so a listener sees a consistent widget. Overrides of the
 * lifecycle and clone hooks call the base version first where they extend it. References to other
 * objects are weak and tested before use.
 */
#include "platform/ui/widgets.h"

#include "platform/engine/device.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"

namespace engine {

namespace {
// Splits UTF-8 into code points with their bytes.
std::vector<std::pair<uint32_t, std::string>> CodePoints(const std::string& s) {
  std::vector<std::pair<uint32_t, std::string>> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    size_t len = Utf8SequenceLength(c);
    // A lead byte whose sequence would run past the end is taken alone, so the loop and substr
    // below stay inside the string and the byte is still kept.
    if (i + len > s.size()) len = 1;
    uint32_t cp = c;
    // The masks strip the length bits of the lead byte, then each following byte adds six bits.
    // For the bytes C3 A9, C3 & 1F is 3, and (3 << 6) | 29 (hex) gives E9, which is é.
    if (len == 2) cp = c & 0x1F;
    if (len == 3) cp = c & 0x0F;
    if (len == 4) cp = c & 0x07;
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back({cp, s.substr(i, len)});
    i += len;
  }
  return out;
}
}  // namespace

// ---------------------------------------------------------------- Selectable

void Selectable::Awake() {
  // A copy starts released and not hovered.
  pressed_ = hovered_ = false;
  // Only an unset target falls back to the object's own graphic, so one assigned beforehand or
  // remapped while cloning is kept.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

// Nothing is repainted here; the next LateUpdate picks up the Disabled tint.
void Selectable::SetInteractable(bool value) { interactable_ = value; }

bool Selectable::IsInteractable() const {
  return interactable_ && groups_.For(gameObject()).interactable;
}

// The order of the tests is the priority: a disabled widget shows as Disabled even while held, and
// a held one shows as Pressed although the pointer also hovers over it.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

Color Selectable::tint() const {
  Color c = colors.normalColor;
  switch (currentState()) {
    case State::Normal: c = colors.normalColor; break;
    case State::Highlighted: c = colors.highlightedColor; break;
    case State::Pressed: c = colors.pressedColor; break;
    case State::Disabled: c = colors.disabledColor; break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::LateUpdate() {
  if (transition != Transition::ColorTint) return;
  if (Graphic* g = targetGraphic.Get()) g->SetTint(tint());
}

// A press needs an interactable widget, but the release below does not, so one that is made
// non-interactable while held can still leave the pressed state.
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) pressed_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button == PointerButton::Left) pressed_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  // White replaces the last state's colour, so a widget disabled while pressed does not leave its
  // graphic darkened.
  if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  onClick.Invoke();
}

// Call from code instead of a pointer event, so it also checks that the button is active and
// enabled.
void Button::Press() {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::Start() { Apply(isOn_, false); }

// The group is read at this moment; a toggle given a group later is not in its list until it is
// enabled again or registered directly.
void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) g->Register(this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(this);
}

// References into the copied hierarchy must point at the copies, or the clone would switch the
// source's graphic.
void Toggle::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  graphic = map.Remap(graphic);
  group = map.Remap(group);
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

// The value is stored before the group is told, and the group turns the others off through this
// same method with false, which does not notify the group again, so the recursion ends there.
// Listeners run last, when group and graphic already agree. With notify false this toggle stays
// silent, but the others that the group switches off still call their listeners.
void Toggle::Apply(bool value, bool notify) {
  bool changed = isOn_ != value;
  isOn_ = value;
  if (ToggleGroup* g = group.Get(); g && isOn_ && isActiveAndEnabled()) g->NotifyOn(this);
  if (Graphic* gr = graphic.Get()) gr->SetEnabled(isOn_);
  if (changed && notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  ToggleGroup* g = group.Get();
  // In a group that must keep one choice, a click on the toggle that is already on does nothing;
  // another has to be chosen instead.
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// Registering twice is harmless: a toggle already in the list is not added again.
void ToggleGroup::Register(Toggle* t) {
  for (auto& r : toggles_)
    if (r.Get() == t) return;
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  // References whose toggle is gone are dropped on the same pass.
  std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* on) {
  // Iterates over a copy, because SetIsOn runs listeners that may enable or disable toggles and so
  // change toggles_ during the loop.
  for (auto& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* t = r.Get(); t && t != on && t->isOn()) t->SetIsOn(false);
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn()) return true;
  return false;
}

// Ignores allowSwitchOff, which limits clicks only. The copy guards against listeners that change
// the list.
void ToggleGroup::SetAllTogglesOff() {
  for (auto& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* t = r.Get()) t->SetIsOn(false);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.Get(); t && t->isOn()) out.push_back(t);
  return out;
}

// ---------------------------------------------------------------- Slider

void Slider::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  fillRect = map.Remap(fillRect);
  handleRect = map.Remap(handleRect);
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful fraction, so it counts as the start.
  if (maxValue == minValue) return 0;
  return mathf::InverseLerp(minValue, maxValue, value_);
}

// With a range of 10 to 20, 0.25 gives 12.5, which Set rounds to 13 if wholeNumbers is on.
void Slider::SetNormalizedValue(float v) { SetValue(mathf::LerpUnclamped(minValue, maxValue, mathf::Clamp01(v))); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // The bounds are sorted because minValue may be the larger one, and a clamp needs them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so dragging within one whole step calls no listener.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  if (GameObject* f = fillRect.Get()) {
    RectTransform& rt = f->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    if (reverse)
      rt.anchorMin[axis] = 1 - n;
    else
      rt.anchorMax[axis] = n;
  }
  if (GameObject* h = handleRect.Get()) {
    RectTransform& rt = h->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    float p = reverse ? 1 - n : n;
    rt.anchorMin[axis] = rt.anchorMax[axis] = p;
  }
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  // Range, direction and the part references are public fields written without a setter, so the
  // visuals are rebuilt here to follow them.
  UpdateVisuals();
}

// Turns the pointer position into a fraction of the slider's own rectangle along its axis. With a
// left edge at -100 and a width of 200, local x = 50 gives 0.75, or 0.25 for RightToLeft.
// Positions past an end clamp to that end.
void Slider::FromPointer(PointerEventData& e) {
  Canvas* c = rects::FindCanvas(gameObject());
  Vector2 local;
  if (!rects::ScreenPointToLocalPointInRectangle(gameObject(), e.position, c ? c->eventCamera() : nullptr, local)) return;
  Rect r = rects::LocalRect(gameObject());
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  float size = r.size()[axis];
  // A rectangle without extent along the axis would divide by zero below.
  if (size <= 0) return;
  float n = mathf::Clamp01((local[axis] - r.min()[axis]) / size);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) FromPointer(e);
}

// ---------------------------------------------------------------- Dropdown

void Dropdown::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  captionText = map.Remap(captionText);
  // An open list belongs to the source, so the copy forgets it without destroying it and starts
  // closed.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::SetValue(int v) {
  // The empty case is separate because clamp would get an upper bound of -1, below its lower
  // bound. With three options, 7 becomes 2.
  int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  bool changed = clamped != value_;
  value_ = clamped;
  RefreshShownValue();
  if (changed) onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // The selection returns to 0 without calling onValueChanged.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The index is not checked here, so value_ must be below the option count; after shortening
  // options directly, call SetValue, which clamps first.
  if (Text* t = captionText.Get()) t->text = options.empty() ? std::string() : options[value_].text;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  if (isShown())
    Hide();
  else
    Show();
}

// Builds the list from scratch on each opening, so it reflects the options as they are now. Both
// objects go under the root canvas with their own sorting, the blocker one order below the list,
// so clicks on items reach the list and clicks elsewhere reach the blocker.
void Dropdown::Show() {
  if (isShown() || !isActiveAndEnabled()) return;
  Canvas* canvas = rects::FindCanvas(gameObject());
  if (!canvas) return;
  GameObject* root = canvas->rootCanvas()->gameObject();
  // A full-screen blocker under the list closes it on a click elsewhere.
  GameObject* blocker = GameObject::Create("Blocker", root);
  blocker->rectTransform().Stretch();
  auto* bc = blocker->AddComponent<Canvas>();
  bc->overrideSorting = true;
  bc->sortingOrder = 29999;
  blocker->AddComponent<GraphicRaycaster>();
  // The clear image is invisible but gives the raycaster something to hit.
  blocker->AddComponent<Image>()->color = Color::Clear();
  // The listeners hold a weak reference, so a click after the dropdown is destroyed does nothing.
  Ref<Dropdown> self(this);
  blocker->AddComponent<Button>()->onClick.AddListener([self] {
    if (Dropdown* d = self.Get()) d->Hide();
  });
  // The list, below the dropdown and as wide.
  Vector3 corners[4];
  // The bottom corners are converted into the root's space, because the list is its child; the
  // width then matches even if objects between them are scaled.
  rects::WorldCorners(gameObject(), corners);
  Vector2 bl = rects::InverseTransformPoint(root, corners[0].xy());
  Vector2 br = rects::InverseTransformPoint(root, corners[3].xy());
  float width = (br - bl).Length();
  GameObject* list = GameObject::Create("Dropdown List", root);
  auto* lc = list->AddComponent<Canvas>();
  lc->overrideSorting = true;
  lc->sortingOrder = 30000;
  list->AddComponent<GraphicRaycaster>();
  list->AddComponent<Image>()->color = listColor;
  RectTransform& lr = list->rectTransform();
  // The pivot at the top left puts the list's upper edge on the dropdown's lower edge and lets it
  // grow downwards. Five options at 80 units make it 400 high.
  lr.pivot = {0, 1};
  lr.sizeDelta = {width, itemHeight * static_cast<float>(options.size())};
  rects::SetLocalPosition(list, bl);
  auto* vl = list->AddComponent<VerticalLayoutGroup>();
  vl->childForceExpandHeight = false;
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, list);
    item->AddComponent<LayoutElement>()->preferredHeightValue = itemHeight;
    auto* img = item->AddComponent<Image>();
    img->color = static_cast<int>(i) == value_ ? Color::FromRGBA8(210, 225, 245) : listColor;
    auto* b = item->AddComponent<Button>();
    int index = static_cast<int>(i);
    b->onClick.AddListener([self, index] {
      if (Dropdown* d = self.Get()) {
        // Closes first, so a listener of the new value finds the list gone and may open it again.
        d->Hide();
        d->SetValue(index);
      }
    });
    GameObject* label = GameObject::Create("Item Label", item);
    label->rectTransform().Stretch();
    label->rectTransform().SetOffsets({20, 0}, {-20, 0});
    auto* t = label->AddComponent<Text>();
    t->text = options[i].text;
    t->richText = false;
    t->fontSize = itemFontSize;
    t->color = itemTextColor;
    t->alignment = TextAnchor::MiddleLeft;
    // The label takes no raycasts, leaving the row's image and button to receive the click.
    t->raycastTarget = false;
  }
  list_ = Ref<GameObject>(list);
  blocker_ = Ref<GameObject>(blocker);
}

void Dropdown::Hide() {
  if (GameObject* l = list_.Get()) Destroy(l);
  if (GameObject* b = blocker_.Get()) Destroy(b);
  // Cleared at once, so isShown turns false without depending on when the objects are destroyed.
  // With nothing open, the whole call has no effect.
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

// ---------------------------------------------------------------- InputField

void InputField::OnCloned(const CloneMap& map) {
  Selectable::OnCloned(map);
  textComponent = map.Remap(textComponent);
  placeholder = map.Remap(placeholder);
  focused_ = false;
}

void InputField::SetText(const std::string& text) {
  // Compared after the limit is applied, so a text cut down to the current one calls no listener.
  std::string old = text_;
  SetTextWithoutNotify(text);
  if (text_ != old) onValueChanged.Invoke(text_);
}

// Applies only the character limit, not the content type that typed input must pass. With a limit
// of 3, "héllo" becomes "hél", three characters in four bytes.
void InputField::SetTextWithoutNotify(const std::string& text) {
  text_.clear();
  for (auto& [cp, bytes] : CodePoints(text)) {
    if (characterLimit > 0 && static_cast<int>(Utf8Length(text_)) >= characterLimit) break;
    text_ += bytes;
  }
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    // One star per code point, so a multi-byte character does not show as several.
    t->text = contentType == ContentType::Password ? std::string(Utf8Length(text_), '*') : text_;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

// Judges one character against the text before it, so the position rules work as text grows: a
// minus only comes first, and a second point is refused. Control characters are refused except a
// newline in a multi-line field.
bool InputField::Accepts(const std::string& current, uint32_t cp) const {
  if (cp < 0x20 && !(cp == '\n' && lineType == LineType::MultiLineNewline)) return false;
  if (characterLimit > 0 && static_cast<int>(Utf8Length(current)) >= characterLimit) return false;
  auto digit = cp >= '0' && cp <= '9';
  switch (contentType) {
    case ContentType::IntegerNumber:
      return digit || (cp == '-' && current.empty());
    case ContentType::DecimalNumber:
      return digit || (cp == '-' && current.empty()) || (cp == '.' && current.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
      return digit || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    case ContentType::EmailAddress:
      return cp > ' ' && cp < 0x7F;
    default:
      return true;
  }
}

// Refused characters are skipped and the rest go on: "1.2.3" typed into an empty decimal field
// gives "1.23". Listeners are called once for the whole batch.
void InputField::Append(const std::string& utf8) {
  std::string before = text_;
  for (auto& [cp, bytes] : CodePoints(utf8))
    if (Accepts(text_, cp)) text_ += bytes;
  if (text_ != before) {
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
}

// Only asks the event system for the selection; focused_ is set in OnSelect.
void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UiSystem::Current().events().SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  auto& ev = UiSystem::Current().events();
  if (ev.currentSelectedGameObject() == gameObject()) ev.SetSelectedGameObject(nullptr);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect() {
  focused_ = true;
  UiSystem::Current().input().SetTextInputWanted(true);
}

void InputField::OnDeselect() {
  // Without this test, a deselect of an unfocused field would report an end of editing and switch
  // text input off.
  if (!focused_) return;
  focused_ = false;
  UiSystem::Current().input().SetTextInputWanted(false);
  onEndEdit.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  Input& in = UiSystem::Current().input();
  if (!in.inputString().empty()) Append(in.inputString());
  if (in.GetKeyDown(Key::Backspace) && !text_.empty()) {
    // Splitting into code points removes a whole character, where dropping one byte would leave
    // broken UTF-8.
    auto cps = CodePoints(text_);
    cps.pop_back();
    text_.clear();
    for (auto& [cp, bytes] : cps) text_ += bytes;
    UpdateLabel();
    onValueChanged.Invoke(text_);
  }
  if (in.GetKeyDown(Key::Return)) {
    if (lineType == LineType::MultiLineNewline)
      Append("\n");
    else
      DeactivateInputField();
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Gives up the selection if this field holds it; otherwise this changes nothing.
  DeactivateInputField();
}

}  // namespace engine
