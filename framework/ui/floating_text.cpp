/*
 * Shows labels and recycles their objects. Add gets an element from Obtain, puts it in _list and
 * sorts by expiry; Update animates the list, hands finished labels to Delete, which moves them to
 * the pool, and then stacks the rest. The elements are owned by _all and never freed one by one,
 * so the plain pointers in _list and _pool stay valid as long as the component lives.
 */
#include "framework/ui/floating_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/device.h"

namespace MirellFramework::UI {

namespace {
float Now() { return static_cast<float>(engine::Device::Current().time().realtimeSinceStartup()); }

// Halves go to the even neighbour.
double RoundHalfEven(double v) { return std::nearbyint(v); }

// The whole text must be a number: "12" and " +12" are, while "12 pts" is not and is shown as
// written. Spaces and the plus sign are skipped by hand because std::from_chars accepts neither.
bool ParseNumber(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && *b == ' ') ++b;
  if (b < e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// Shows no decimals: 2.5 gives "2", 3.5 gives "4" and -0.4 gives "0".
std::string NumberText(double v) {
  double r = RoundHalfEven(v);
  if (r == 0) r = 0;  // no "-0"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}
}  // namespace

FloatingText::Element* FloatingText::Obtain() {
  // The list is sorted, so its front is the label that expires first. With a limit of 1 each new
  // label replaces the current one; 0 or less means no limit.
  if (_maxNumberOfEntries > 0 && static_cast<int>(_list.size()) >= _maxNumberOfEntries) Delete(_list.front());
  if (!_pool.empty()) {
    Element* e = _pool.front();
    _pool.pop_front();
    e->timestamp = Now();
    e->duration = 0;
    e->offset = 0;
    e->value = 0;
    return e;
  }
  if (!_textTemplate) return nullptr;
  engine::GameObject* g = engine::Instantiate(*_textTemplate, gameObject());
  if (!g) return nullptr;
  auto element = std::make_unique<Element>();
  element->rectTransform = engine::Ref<engine::GameObject>(g);
  auto* text = g->GetComponentInChildren<engine::Text>(true);
  element->textComponent = engine::Ref<engine::Text>(text);
  if (text) text->resizeTextForBestFit = true;
  element->timestamp = Now();
  // Growth of _all moves the unique_ptr objects, not the elements, so this pointer remains good.
  Element* raw = element.get();
  _all.push_back(std::move(element));
  return raw;
}

void FloatingText::Add(double number, engine::Color c, float duration, float size) {
  char buf[64];
  // Seventeen significant digits let the text be parsed back to exactly the same double.
  std::snprintf(buf, sizeof buf, "%.17g", number);
  Add(std::string(buf), c, duration, size);
}

void FloatingText::Add(const std::string& obj, engine::Color c, float duration, float size) {
  if (!enabled()) return;
  double number = 0;
  bool isNumber = ParseNumber(obj, number);
  Element* e = Obtain();
  if (!e) return;
  _list.push_back(e);
  e->duration = duration;
  engine::Text* text = e->textComponent.Get();
  if (text) text->color = c;
  // For numbers the given size is replaced by one that grows with the value: 30 or less gives 15,
  // 1000 gives 41.19, and the limit of 55 is reached at about 1511.
  if (isNumber) size = std::clamp(static_cast<float>((number - 30) * 0.027 + 15), 15.0f, 55.0f);
  if (engine::GameObject* g = e->rectTransform.Get()) g->rectTransform().sizeDelta = {500, size};
  e->value = isNumber ? static_cast<float>(number) : 0;
  if (text) text->text = isNumber ? NumberText(number) : obj;
  Sort();
}

void FloatingText::Sort() {
  std::stable_sort(_list.begin(), _list.end(),
                   [](const Element* a, const Element* b) { return a->expirationTime() < b->expirationTime(); });
}

void FloatingText::Delete(Element* ent) {
  if (!ent) return;
  std::erase(_list, ent);
  _pool.push_back(ent);
  // The object is only hidden, since the pool will hand it out again.
  if (engine::Text* t = ent->textComponent.Get()) t->SetEnabled(false);
}

void FloatingText::Update() {
  const float longest = std::max({offsetCurve.duration(), alphaCurve.duration(), scaleCurve.duration()});
  const float now = Now();
  // Runs backwards because Delete erases from the list; the indexes still to come are not shifted.
  for (int i = static_cast<int>(_list.size()) - 1; i >= 0; --i) {
    Element* e = _list[static_cast<size_t>(i)];
    // Negative during the hold: 0.5 s into a hold of 2 s it is -1.5. The scale below counts from
    // the moment of showing instead, so the label pops in while it is held.
    float t = now - e->expirationTime();
    e->offset = offsetCurve.Evaluate(t);
    engine::Text* text = e->textComponent.Get();
    if (text) text->SetAlpha(alphaCurve.Evaluate(t));
    float s = std::max(0.001f, scaleCurve.Evaluate(now - e->timestamp));
    if (engine::GameObject* g = e->rectTransform.Get()) g->rectTransform().localScale = {s, s, s};
    if (t > longest) {
      Delete(e);
    } else if (text) {
      // Enabled only once alpha and scale are set, so a recycled label does not flash up with its
      // old look.
      text->SetEnabled(true);
    }
  }
  float height = 0;
  for (int i = static_cast<int>(_list.size()) - 1; i >= 0; --i) {
    Element* e = _list[static_cast<size_t>(i)];
    // Starts with the label that expires last and lifts each one clear of those below. With scale
    // 1, font size 20 and rises of 0 and 10, the first sits at 0 and the second at 20, the larger
    // of 20 and 10.
    height = std::max(height, e->offset);
    engine::GameObject* g = e->rectTransform.Get();
    if (g) engine::rects::SetLocalPosition(g, {0, height});
    engine::Text* text = e->textComponent.Get();
    float scaleY = g ? g->rectTransform().localScale.y : 1;
    if (text) height += static_cast<float>(RoundHalfEven(scaleY * static_cast<float>(text->fontSize)));
  }
}

}  // namespace MirellFramework::UI
