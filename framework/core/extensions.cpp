/*
 * Small helpers around engine objects and values: parsing and type names, searches in the object
 * tree, instantiation under a parent, colour text, 16-bit fixed-point vectors, the cursor position
 * and a frame-rate label. The groups are independent of each other. The vectors store hundredths
 * and share ToFixed and Wrap, which keep the low 16 bits. The cursor helpers share one set of
 * providers per device, and the label is built in Awake and refreshed in Update.
 */
#include "framework/core/extensions.h"

#include "platform/ui/input.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace MirellFramework {

std::optional<uint32_t> ParseDecimalId(const std::string& text) {
  uint32_t id = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, id);
  // The whole text must be digits that fit 32 bits: "42" gives 42 and "007" gives 7, while "42a",
  // " 42", "+42" and "4294967296" give none.
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return id;
}

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangler returns memory from malloc, which is why the pointer is released with std::free.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // Keeps what follows the last qualifier, so "MirellFramework::Registry" becomes "Registry".
  size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Searches depth first and tests the parent itself before its children, so a match deep under the
// first child wins over the second child.
engine::GameObject* TransformExtensions::FindTransformByName(engine::GameObject* parent, const std::string& name) {
  if (!parent) return nullptr;
  if (parent->name() == name) return parent;
  for (engine::GameObject* c : parent->children())
    if (engine::GameObject* f = FindTransformByName(c, name)) return f;
  return nullptr;
}

namespace {
// Goes on below a match, so nested objects of the same name are all found. The order is that of
// FindTransformByName, whose result is therefore the first element. g must not be null.
void Collect(engine::GameObject* g, const std::string& name, std::vector<engine::GameObject*>& out) {
  if (g->name() == name) out.push_back(g);
  for (engine::GameObject* c : g->children()) Collect(c, name, out);
}
}  // namespace

std::vector<engine::GameObject*> TransformExtensions::FindTransformsByName(engine::GameObject* parent,
                                                                           const std::string& name) {
  std::vector<engine::GameObject*> out;
  if (parent) Collect(parent, name, out);
  return out;
}

namespace {
// Made at the top level, the instance's layout is its world placement; moved under the parent
// keeping it.
engine::GameObject* PlaceUnder(engine::GameObject* instance, engine::Component* parent) {
  // Without a parent the instance simply stays at the top level.
  if (instance && parent) engine::rects::SetParentKeepWorld(instance, parent->gameObject());
  return instance;
}
}  // namespace

engine::GameObject* ComponentExtensions::InstantiateChild(engine::Component* parent, const engine::Template& templ,
                                                          bool worldPositionStays) {
  // When the world position stays, the object is made at the top level and then moved. Otherwise
  // it is made directly under the parent, and its layout is relative to that parent.
  if (worldPositionStays) return PlaceUnder(engine::Instantiate(templ), parent);
  return engine::Instantiate(templ, parent ? parent->gameObject() : nullptr);
}

engine::GameObject* ComponentExtensions::InstantiateChild(engine::Component* parent,
                                                          const engine::GameObject* original, bool worldPositionStays) {
  if (worldPositionStays) return PlaceUnder(engine::Instantiate(original), parent);
  return engine::Instantiate(original, parent ? parent->gameObject() : nullptr);
}

engine::GameObject* ComponentExtensions::InstantiateChild(engine::Component* parent, const engine::Template& templ,
                                                          engine::Vector3 position, float rotation) {
  engine::GameObject* instance = engine::Instantiate(templ);
  if (!instance) return nullptr;
  // The pose is set while the instance has no parent, and PlaceUnder then keeps it, so position
  // and rotation are world values whatever the parent's own placement.
  engine::rects::SetWorldPosition(instance, position);
  engine::rects::SetWorldRotation(instance, rotation);
  return PlaceUnder(instance, parent);
}

namespace {
std::string Hex2(uint8_t v) {
  // Two digits and the terminator. Small values are padded, so 5 gives "05".
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02x", v);
  return buf;
}
}  // namespace

// Lower case with no prefix: (255, 128, 0, 255) gives "ff8000ff".
std::string ColorExtensions::ColorToRGBAHex(Color32 c) { return Hex2(c.r) + Hex2(c.g) + Hex2(c.b) + Hex2(c.a); }

std::string ColorExtensions::ColorToRGBHex(Color32 c) { return Hex2(c.r) + Hex2(c.g) + Hex2(c.b); }

// The threshold is compared with the squared distance, which saves a root: 0.01 accepts points
// less than 0.1 apart. The test is strict, so a threshold of 0 rejects even equal vectors.
bool VectorExtensions::Approximately(engine::Vector3 a, engine::Vector3 b, float threshold) {
  engine::Vector3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < threshold;
}

bool VectorExtensions::Approximately(engine::Vector2 a, engine::Vector2 b, float threshold) {
  engine::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y < threshold;
}

namespace {
// Times 100, truncated toward zero, the low 16 bits kept: values past the 32-bit range wrap the
// same way (the low 16 bits of the truncated value), with no undefined conversion.
int16_t ToFixed(float v) {
  const float scaled = v * 100.0f;
  if (!std::isfinite(scaled)) return 0;
  // The remainder lies strictly between -65536 and 65536, so the conversion to int32_t is always
  // defined. 1.239 is stored as 123, and 400 becomes 40000, which wraps to -25536.
  const double low = std::fmod(std::trunc(static_cast<double>(scaled)), 65536.0);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(low)));
}
// Goes through unsigned types to keep the low 16 bits: 32767 + 1 becomes -32768.
int16_t Wrap(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v))); }
}  // namespace

ShortVector2::ShortVector2(engine::Vector2 v) : x(ToFixed(v.x)), y(ToFixed(v.y)) {}
// Takes the ground plane: z is stored in y and the height is dropped. ToVector3 puts y back into z
// and returns a height of 0.
ShortVector2::ShortVector2(engine::Vector3 v) : x(ToFixed(v.x)), y(ToFixed(v.z)) {}
engine::Vector2 ShortVector2::ToVector2() const { return {x / 100.0f, y / 100.0f}; }
engine::Vector3 ShortVector2::ToVector3() const { return {x / 100.0f, 0, y / 100.0f}; }
ShortVector2 ShortVector2::operator+(ShortVector2 o) const { return {Wrap(x + o.x), Wrap(y + o.y)}; }
ShortVector2 ShortVector2::operator-(ShortVector2 o) const { return {Wrap(x - o.x), Wrap(y - o.y)}; }
// Two 16-bit factors give at most 2^30 in magnitude, so the product fits int before it is wrapped.
ShortVector2 ShortVector2::operator*(ShortVector2 o) const { return {Wrap(x * o.x), Wrap(y * o.y)}; }
ShortVector2 ShortVector2::operator*(int32_t k) const {
  // A 16-bit value times a 32-bit one can exceed 32 bits, hence the 64-bit product. The narrowing
  // keeps its low bits.
  return {Wrap(static_cast<int32_t>(static_cast<int64_t>(x) * k)), Wrap(static_cast<int32_t>(static_cast<int64_t>(y) * k))};
}
ShortVector2 ShortVector2::operator*(int16_t k) const { return {Wrap(x * k), Wrap(y * k)}; }
std::string ShortVector2::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Maps each signed part to an unsigned one (0, -1, 1, -2 become 0, 1, 2, 3), pairs the two into
// one number, halves it, and inverts the bits when the signs differ. For (1, -1), a is 2 and b is
// 1, so p is 7, h is 3 and the result is ~3.
uint32_t ShortVector2::Hash() const {
  uint32_t a = x >= 0 ? 2u * static_cast<uint32_t>(x) : static_cast<uint32_t>(-2 * static_cast<int32_t>(x) - 1);
  uint32_t b = y >= 0 ? 2u * static_cast<uint32_t>(y) : static_cast<uint32_t>(-2 * static_cast<int32_t>(y) - 1);
  // Both parts are at most 65535, so p peaks at 65535 * 65535 + 2 * 65535 = 2^32 - 1 and still
  // fits.
  uint32_t p = a >= b ? a * a + a + b : b * b + a;
  uint32_t h = p >> 1;
  if ((x < 0) != (y < 0)) h = ~h;
  return h;
}

ShortVector3::ShortVector3(engine::Vector3 v) : x(ToFixed(v.x)), y(ToFixed(v.y)), z(ToFixed(v.z)) {}
engine::Vector3 ShortVector3::ToVector3() const { return {x / 100.0f, y / 100.0f, z / 100.0f}; }
ShortVector3 ShortVector3::operator+(ShortVector3 o) const { return {Wrap(x + o.x), Wrap(y + o.y), Wrap(z + o.z)}; }
ShortVector3 ShortVector3::operator-(ShortVector3 o) const { return {Wrap(x - o.x), Wrap(y - o.y), Wrap(z - o.z)}; }
ShortVector3 ShortVector3::operator*(ShortVector3 o) const { return {Wrap(x * o.x), Wrap(y * o.y), Wrap(z * o.z)}; }
ShortVector3 ShortVector3::operator*(int32_t k) const {
  auto m = [k](int16_t v) { return Wrap(static_cast<int32_t>(static_cast<int64_t>(v) * k)); };
  return {m(x), m(y), m(z)};
}
ShortVector3 ShortVector3::operator*(int16_t k) const { return {Wrap(x * k), Wrap(y * k), Wrap(z * k)}; }
std::string ShortVector3::ToString() const {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
}

namespace {
struct CursorSources {
  ICursorPositionProvider* caller = nullptr;
  ICursorPositionProvider* fallback = nullptr;
};
}  // namespace

engine::Vector3 CursorUtility::cursorPosition() {
  auto& s = engine::Device::Current().Get<CursorSources>();
  // The caller's provider comes first, then the default one, then the device pointer with z at 0.
  if (s.caller) return s.caller->cursorPosition();
  if (s.fallback) return s.fallback->cursorPosition();
  engine::Vector2 p = engine::UiSystem::Current().input().pointerPosition();
  return {p.x, p.y, 0};
}

// The pointer is kept but not owned: pass null before the provider is destroyed. Null also hands
// control back to the default provider.
void CursorUtility::SetCursorPositionProvider(ICursorPositionProvider* provider) {
  engine::Device::Current().Get<CursorSources>().caller = provider;
}

void CursorUtility::SetDefaultProvider(ICursorPositionProvider* provider) {
  engine::Device::Current().Get<CursorSources>().fallback = provider;
}

// The cast drops the fraction, so 59.9 shows as 59.
std::string FPSCounterUtility::Label() const { return "FPS: " + std::to_string(static_cast<int>(fps)); }

engine::Text* FPSCounterUtility::label() const { return _label.Get(); }

void FPSCounterUtility::Awake() {
  engine::Canvas* canvas = engine::ui::CreateCanvas("FPSCounter", 1000, false, gameObject());
  engine::Text* text = engine::ui::CreateText("Label", canvas->gameObject(), Label(), 15);
  engine::RectTransform& rt = text->gameObject()->rectTransform();
  // Pins the label to the parent's top left corner. Anchored y grows upwards, so position.y is
  // negated and a positive value moves the label down.
  rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
  rt.sizeDelta = {75, 25};
  rt.anchoredPosition = {position.x, -position.y};
  text->color = engine::Color::Green();
  text->fontStyle = engine::FontStyle::Bold;
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Keeps the label from catching pointer input meant for what lies beneath it.
  text->raycastTarget = false;
  _label = engine::Ref<engine::Text>(text);
}

void FPSCounterUtility::Update() {
  ++frameCount;
  // Unscaled time keeps the reading independent of slowed or paused game time.
  dt += static_cast<float>(engine::Device::Current().time().unscaledDeltaTime());
  const float period = 1.0f / _fpsUpdatesPerSecond;
  if (dt > period) {
    // Averages over the time gathered: with 4 updates per second the period is 0.25 s, so three
    // frames of 0.1 s give 3 / 0.3 = 10.
    fps = static_cast<float>(frameCount) / dt;
    frameCount = 0;
    dt -= period;
  }
  if (engine::Text* text = _label.Get()) {
    // Applied each frame, so a change of position at run time takes effect. The handle test skips
    // this once the label is gone.
    text->gameObject()->rectTransform().anchoredPosition = {position.x, -position.y};
    text->text = Label();
  }
}

}  // namespace MirellFramework
