#pragma once
// Interactive widgets: listener lists, the Selectable base with its colour states, Button,
// Toggle with groups, Slider, Dropdown and InputField. The scroll view is in scroll_rect.h.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/utf8.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace engine {

// Listeners called in the order added, over a copy taken at the call (a listener added or
// removed during a call counts from the next one). Copies of a widget start with no listener.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  UiEvent() = default;
  UiEvent(const UiEvent&) {}
  UiEvent& operator=(const UiEvent&) { return *this; }

  int AddListener(Listener listener) {
    listeners_.push_back({next_, std::move(listener)});
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Listeners added from now on get ids from this one up; RemoveListenersFrom drops them.
  int nextListenerId() const { return next_; }
  void RemoveListenersFrom(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first >= id; });
  }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, l] : copy) l(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

// Base of the widgets that take input: the interactable flag (with the canvas groups above),
// and the tint of a target graphic by state.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromRGBA8(245, 245, 245);
    Color pressedColor = Color::FromRGBA8(200, 200, 200);
    Color disabledColor = Color::FromRGBA8(200, 200, 200, 128);
    float colorMultiplier = 1;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  // Interactable itself and in every canvas group above it.
  bool IsInteractable() const;
  State currentState() const;
  // The tint of the target graphic in the current state.
  Color tint() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override { targetGraphic = map.Remap(targetGraphic); }

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;
  bool pressed_ = false;
  bool hovered_ = false;

 private:
  bool interactable_ = true;
  CanvasGroupChain groups_;
};

class Button : public Cloneable<Button, Selectable>, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  const char* TypeName() const override { return "Button"; }
  void OnPointerClick(PointerEventData& e) override;
  // As a click of the primary button.
  void Press();
};

class ToggleGroup;

class Toggle : public Cloneable<Toggle, Selectable>, public IPointerClickHandler {
 public:
  // Shown while the toggle is on.
  Ref<Graphic> graphic;
  Ref<ToggleGroup> group;
  UiEvent<bool> onValueChanged;

  const char* TypeName() const override { return "Toggle"; }
  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  // Sets the value without calling the listeners.
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(bool value, bool notify);
  bool isOn_ = true;
};

class ToggleGroup : public Cloneable<ToggleGroup, Behaviour> {
 public:
  bool allowSwitchOff = false;
  const char* TypeName() const override { return "ToggleGroup"; }
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t);
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  std::vector<Toggle*> ActiveToggles() const;

 private:
  friend class Toggle;
  std::vector<Ref<Toggle>> toggles_;
};

class Slider : public Cloneable<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
  // The fill's rectangle is stretched from the start to the value; the handle sits at the value.
  Ref<GameObject> fillRect;
  Ref<GameObject> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  const char* TypeName() const override { return "Slider"; }
  float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 protected:
  void LateUpdate() override;

 private:
  void Set(float v, bool notify);
  void FromPointer(PointerEventData& e);
  void UpdateVisuals();
  float value_ = 0;
};

// A drop-down list of options; a click shows the list above everything, a click on an option
// selects it, a click elsewhere closes the list.
class Dropdown : public Cloneable<Dropdown, Selectable>, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };
  std::vector<OptionData> options;
  Ref<Text> captionText;
  UiEvent<int> onValueChanged;
  // Size of one row of the list, in canvas units.
  float itemHeight = 80;
  int itemFontSize = 36;
  Color listColor = Color::FromRGBA8(245, 245, 245);
  Color itemTextColor = Color::FromRGBA8(30, 30, 30);

  const char* TypeName() const override { return "Dropdown"; }
  int value() const { return value_; }
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  void RefreshShownValue();
  void Show();
  void Hide();
  bool isShown() const { return static_cast<bool>(list_); }
  GameObject* list() const { return list_.Get(); }
  void OnPointerClick(PointerEventData& e) override;
  void OnCloned(const CloneMap& map) override;

 protected:
  void OnDisable() override;

 private:
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

// One line (or more) of text typed by the player, with a character limit.
class InputField : public Cloneable<InputField, Selectable>,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress, Password };
  enum class LineType { SingleLine, MultiLineNewline };
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // 0: no limit; counted in characters (code points).
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;

  const char* TypeName() const override { return "InputField"; }
  const std::string& text() const { return text_; }
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;
  void OnCloned(const CloneMap& map) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  bool Accepts(const std::string& current, uint32_t codePoint) const;
  void Append(const std::string& utf8);
  void UpdateLabel();
  std::string text_;
  bool focused_ = false;
};


}  // namespace engine
