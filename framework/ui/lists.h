/*
 * Keeps a vector of data and a parallel vector of row widgets in step, and builds a select box on
 * top of such a list. Insert makes or revives a row, styles it, gives it its data and then records
 * both; removal sends the row to the pool or destroys it. A click travels from the row to the
 * list's OnElementClicked, and from there a select box copies the data into its own widget and
 * raises OnSelected. Initialize has to run before rows can be pooled.
 */
#pragma once
// Lists of data items with one element widget per item, and drop-down select boxes.
//
// BaseList<T> is an editable list of T whose widget i always shows item i; removed widgets wait
// in a pool under the child "pool" and are taken back in order by the next additions.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/core/extensions.h"
#include "platform/engine/log.h"
#include "platform/ui/ui.h"

namespace MirellFramework::UI {

// One row of a list, or the chosen item of a select box. SetData stores the value before calling
// UpdateElement, so an override can read the new value through Data.
template <class T>
class BaseListElement : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  engine::UiEvent<BaseListElement<T>*> OnElementClicked;

  const T& Data() const { return _elementData; }
  void SetData(T data) {
    _elementData = std::move(data);
    UpdateElement();
  }
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }

  virtual void UpdateElement() = 0;

  // A row that is not interactable passes the click to its parent object, so something around it
  // can still react; without a parent the click ends here.
  void OnPointerClick(engine::PointerEventData& e) override {
    if (_interactable) {
      OnElementClicked.Invoke(this);
    } else if (engine::GameObject* parent = gameObject()->parent()) {
      engine::events::ForwardClick(parent, e);
    }
  }

 protected:
  T _elementData{};
  bool _interactable = true;
};

// _dataList and _widgetsList have the same length and order between calls. A widget slot may hold
// a Ref whose object is gone, so test what Get() returns before using a row.
template <class T>
class BaseList : public engine::Behaviour {
 public:
  using Element = BaseListElement<T>;

  engine::UiEvent<Element*> OnElementClicked;
  bool _enablePooling = true;
  engine::TemplateRef listElementTemplate;

  // Can run before Awake, for instance from a select box whose list object is still inactive; the
  // flag keeps the later Awake from making a second pool.
  void Initialize() {
    if (_initialized) return;
    _initialized = true;
    engine::GameObject* pool = engine::GameObject::Create("pool", gameObject());
    pool->rectTransform().anchoredPosition = {0, 0};
    pool->rectTransform().localScale = {1, 1, 1};
    pool->rectTransform().localRotation = 0;
    _poolParent = engine::Ref<engine::GameObject>(pool);
    _scrollRect = engine::Ref<engine::ScrollRect>(gameObject()->GetComponentInChildren<engine::ScrollRect>(true));
  }

  // Returns a copy, and at() throws std::out_of_range for a bad index, where Insert and RemoveAt
  // log and return.
  T operator[](int index) const { return _dataList.at(static_cast<size_t>(index)); }
  void Set(int index, T value) {
    _dataList.at(static_cast<size_t>(index)) = value;
    if (Element* e = _widgetsList.at(static_cast<size_t>(index)).Get()) e->SetData(std::move(value));
  }
  int IndexOf(const T& item) const {
    auto it = std::find(_dataList.begin(), _dataList.end(), item);
    return it == _dataList.end() ? -1 : static_cast<int>(it - _dataList.begin());
  }
  // An index outside 0..Count is refused with an error line.
  void Insert(int index, T item) {
    if (index < 0 || index > Count()) {
      engine::LogError("BaseList.Insert: index " + std::to_string(index) + " outside 0.." + std::to_string(Count()));
      return;
    }
    // The row comes first because it can fail: without a usable template both vectors stay
    // untouched and the item is not added.
    Element* element = CreateElement(index);
    if (!element) return;
    element->SetData(item);
    _widgetsList.insert(_widgetsList.begin() + index, engine::Ref<Element>(element));
    _dataList.insert(_dataList.begin() + index, std::move(item));
  }
  // An index outside the list is refused with an error line.
  void RemoveAt(int index) {
    if (index < 0 || index >= Count()) {
      engine::LogError("BaseList.RemoveAt: index " + std::to_string(index) + " outside the " + std::to_string(Count()) +
                       " items");
      return;
    }
    // RemoveElement drops the widget slot and leaves the data to its caller, so the matching erase
    // must follow.
    RemoveElement(index);
    _dataList.erase(_dataList.begin() + index);
  }
  int Count() const { return static_cast<int>(_dataList.size()); }
  bool IsReadOnly() const { return false; }
  void Add(T item) { Insert(Count(), std::move(item)); }
  // Rows leave from the front and so enter the pool in list order; if the pool was empty before,
  // refilling the list gives row 0 its former widget again.
  void Clear() {
    while (!_widgetsList.empty()) RemoveElement(0);
    _widgetsList.clear();
    _dataList.clear();
  }
  bool Contains(const T& item) const { return IndexOf(item) >= 0; }
  // Overwrites from arrayIndex on and grows the array when needed: 3 items at index 2 turn a
  // vector of 4 into one of 5, with entries 0 and 1 untouched. arrayIndex must not be negative.
  void CopyTo(std::vector<T>& array, int arrayIndex) const {
    if (array.size() < static_cast<size_t>(arrayIndex) + _dataList.size())
      array.resize(static_cast<size_t>(arrayIndex) + _dataList.size());
    std::copy(_dataList.begin(), _dataList.end(), array.begin() + arrayIndex);
  }
  bool Remove(const T& item) {
    int index = IndexOf(item);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }
  typename std::vector<T>::const_iterator begin() const { return _dataList.begin(); }
  typename std::vector<T>::const_iterator end() const { return _dataList.end(); }
  const std::vector<T>& items() const { return _dataList; }
  // The widget of item i (none once destroyed from outside).
  Element* ElementAt(int index) const { return _widgetsList.at(static_cast<size_t>(index)).Get(); }
  int pooledCount() const { return static_cast<int>(_widgetsPool.size()); }

  // For derived lists: hands their settings to an element made or taken from the pool.
  virtual void InitializeElement(Element* element) {}

 protected:
  void Awake() override { Initialize(); }

  // Gives a styled, parented row without data, or null when there is no template or it lacks the
  // element component. The oldest pooled row is preferred over a new instance.
  Element* CreateElement(int index) {
    if (!listElementTemplate) return nullptr;
    Element* element = nullptr;
    // Pooled rows can have been destroyed meanwhile; their empty Refs are discarded until a living
    // one turns up or the pool runs out.
    while (!_widgetsPool.empty() && !element) {
      element = _widgetsPool.front().Get();
      _widgetsPool.erase(_widgetsPool.begin());
    }
    if (element) {
      element->gameObject()->SetActive(true);
    } else {
      engine::GameObject* instance = engine::Instantiate(*listElementTemplate, gameObject());
      if (!instance) return nullptr;
      element = instance->GetComponent<Element>();
      if (!element) {
        engine::Destroy(instance);
        engine::LogWarning("No BaseListElement component was found on the list element's template");
        return nullptr;
      }
      // Wired once per instance. The listener stays on the row through pooling, so a revived row
      // does not report a click twice.
      element->OnElementClicked.AddListener([this](Element* e) { ElementClickedHandler(e); });
      // Listeners the row wires itself stay with it; those added later go when it is pooled.
      if (auto* button = element->gameObject()->template GetComponent<engine::Button>())
        _ownListenerMark[button->GetInstanceID()] = button->onClick.nextListenerId();
    }
    // Runs for revived rows too, so settings changed since their last use reach them before
    // SetData.
    InitializeElement(element);
    engine::GameObject* parent = gameObject();
    if (engine::ScrollRect* scroll = _scrollRect.Get(); scroll && scroll->content) parent = scroll->content.Get();
    element->gameObject()->SetParent(parent);
    element->gameObject()->rectTransform().localScale = {1, 1, 1};
    if (index >= 0) SetElementIndex(index, element->gameObject());
    if (engine::ScrollRect* scroll = _scrollRect.Get(); scroll && scroll->content) {
      engine::Rect content = engine::rects::LocalRect(scroll->content.Get());
      engine::Rect own = engine::rects::LocalRect(gameObject());
      // Content shorter than the list is stretched to the list's height: 300 in a list of 800
      // becomes 800. Taller content keeps its size and scroll position.
      if (content.height < own.height) {
        engine::rects::SetSizeWithCurrentAnchors(scroll->content.Get(), engine::Axis::Vertical, own.height);
        scroll->SetVerticalNormalizedPosition(0);
      }
    }
    return element;
  }

  void RemoveElement(int index) {
    Element* widget = _widgetsList.at(static_cast<size_t>(index)).Get();
    if (widget) {
      if (auto* button = widget->gameObject()->template GetComponent<engine::Button>()) {
        auto mark = _ownListenerMark.find(button->GetInstanceID());
        if (mark != _ownListenerMark.end()) {
          button->onClick.RemoveListenersFrom(mark->second);
        } else {
          // No mark means the button was not there when the row was made, so the row's own
          // listeners cannot be told from later ones.
          button->onClick.RemoveAllListeners();
        }
      }
      TryPoolElementWidget(widget);
    }
    _widgetsList.erase(_widgetsList.begin() + index);
  }

  void SetElementIndex(int index, engine::GameObject* element) { element->SetSiblingIndex(index); }

  void ElementClickedHandler(Element* element) { OnElementClicked.Invoke(element); }

  // Pooled rows are hidden but keep their data until SetData replaces it. Before Initialize there
  // is no pool parent, and the row is destroyed instead.
  void TryPoolElementWidget(Element* widget) {
    if (_enablePooling && _poolParent) {
      _widgetsPool.emplace_back(widget);
      engine::rects::SetParentKeepWorld(widget->gameObject(), _poolParent.Get());
      widget->gameObject()->SetActive(false);
    } else {
      engine::Destroy(widget->gameObject());
    }
  }

  std::vector<T> _dataList;
  std::vector<engine::Ref<Element>> _widgetsList;
  engine::Ref<engine::GameObject> _poolParent;
  std::vector<engine::Ref<Element>> _widgetsPool;
  engine::Ref<engine::ScrollRect> _scrollRect;
  bool _initialized = false;
  std::map<int, int> _ownListenerMark;
};

// Initializes the list where its object holds a layout group: the pool of spare rows takes no
// place in that layout.
template <class T>
void InitializeWithPoolOutOfLayout(BaseList<T>& list) {
  list.Initialize();
  if (engine::GameObject* pool = list.gameObject()->Find("pool"))
    pool->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
}

// Shows the chosen item in its own widget and opens a list to pick another. The widget holds its
// own copy of the data, so later edits to the list do not change the shown value.
template <class T, class TList>
class BaseSelectBox : public engine::Behaviour {
 public:
  using Element = BaseListElement<T>;

  engine::TemplateRef _selectedElementTemplate;
  engine::Ref<TList> _listComponent;
  engine::Ref<engine::GameObject> _selectedElementRect;
  bool _listStayVisible = false;
  engine::UiEvent<T> OnSelected;

  T Value() const { return _selectedElement ? _selectedElement->Data() : T{}; }
  // Replaces the shown data silently: neither OnSelectionChanged nor OnSelected runs. Without a
  // widget the value is dropped.
  void SetValue(T value) {
    if (Element* e = _selectedElement.Get()) e->SetData(std::move(value));
  }
  TList* List() const { return _listComponent.Get(); }

  // The hook for subclasses runs before outside listeners, and both see the new value. If the
  // widget is missing and cannot be made, the list still closes but nothing is announced.
  void SelectElement(const T& data) {
    if (!_listStayVisible) HideList();
    if (!_selectedElement && !TryCreateSelectedElementWidget()) return;
    _selectedElement->SetData(data);
    OnSelectionChanged();
    OnSelected.Invoke(Value());
  }
  void ToggleList() {
    TList* list = List();
    if (list && list->gameObject()->activeInHierarchy()) {
      HideList();
    } else {
      ShowList();
    }
  }
  void ShowList() {
    if (!enabled()) return;
    // Remembered so that the release belonging to the opening click does not close the list at
    // once: opened in frame 120, releases count from frame 121.
    _frameOpened = engine::Device::Current().frameCount();
    if (TList* list = List()) list->gameObject()->SetActive(true);
  }
  void HideList() {
    if (TList* list = List()) list->gameObject()->SetActive(false);
  }
  Element* selectedElement() const { return _selectedElement.Get(); }

  virtual void OnSelectionChanged() {}

 protected:
  void Awake() override {
    _parentCanvas = engine::Ref<engine::Canvas>(gameObject()->template GetComponentInParent<engine::Canvas>(true));
    if (TList* list = List()) {
      // The list may be inactive and not yet awake, so it is prepared here before it is used.
      list->Initialize();
      // The id is kept because OnDestroy removes this listener; it captures this and would
      // otherwise outlive the box.
      _listListener = list->OnElementClicked.AddListener([this](Element* e) { SelectElement(e->Data()); });
      if (!_listStayVisible) HideList();
    }
    if (!_selectedElement) TryCreateSelectedElementWidget();
  }
  void OnDestroy() override {
    if (TList* list = List()) list->OnElementClicked.RemoveListener(_listListener);
  }
  // A release outside the box and its list, in a later frame than the opening, hides the list.
  void LateUpdate() override {
    if (_listStayVisible) return;
    auto& input = engine::UiSystem::Current().input();
    bool released = input.GetMouseButtonUp(0);
    for (const auto& t : input.touches()) released = released || t.phase == engine::TouchPhase::Ended;
    if (!released || _frameOpened >= engine::Device::Current().frameCount()) return;
    engine::Vector2 pointer = input.pointerPosition();
    engine::Camera* camera = _parentCanvas ? _parentCanvas->eventCamera() : nullptr;
    bool inBox = engine::rects::RectangleContainsScreenPoint(gameObject(), pointer, camera);
    TList* list = List();
    bool inList = list && engine::rects::RectangleContainsScreenPoint(list->gameObject(), pointer, camera);
    if (!inBox && !inList) HideList();
  }

  // Returns true just when it made the widget; an existing one gives false as well, so callers
  // test _selectedElement first.
  bool TryCreateSelectedElementWidget() {
    if (_selectedElement || !_selectedElementTemplate) return false;
    engine::GameObject* instance = engine::Instantiate(*_selectedElementTemplate, _selectedElementRect.Get());
    if (!instance) return false;
    Element* element = instance->template GetComponent<Element>();
    if (!element) {
      engine::Destroy(instance);
      engine::LogWarning("No BaseListElement component was found on the selected element's template");
      return false;
    }
    auto& rt = instance->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {0, 0};
    if (auto* button = instance->template GetComponent<engine::Button>())
      button->onClick.AddListener([this] { SelectedElementClickedHandler(); });
    _selectedElement = engine::Ref<Element>(element);
    return true;
  }
  void SelectedElementClickedHandler() {
    if (!_listStayVisible) ToggleList();
  }

  engine::Ref<Element> _selectedElement;
  engine::Ref<engine::Canvas> _parentCanvas;
  long _frameOpened = 0;
  int _listListener = 0;
};

// A list of strings.
class StringListElement : public BaseListElement<std::string> {
 public:
  void UpdateElement() override;
  engine::Ref<engine::Text> _text;
  const char* TypeName() const override { return "StringListElement"; }

 protected:
  void Awake() override;
};

class StringList : public BaseList<std::string> {
 public:
  // Applied when a row is made or revived, so changing these two settings leaves rows already
  // shown as they are.
  engine::TextAnchor _textAlignment = engine::TextAnchor::MiddleCenter;
  int fontSize = 20;
  void InitializeElement(Element* element) override;
  const char* TypeName() const override { return "StringList"; }
};

class StringSelectBox : public BaseSelectBox<std::string, StringList> {
 public:
  const char* TypeName() const override { return "StringSelectBox"; }
};

}  // namespace MirellFramework::UI
