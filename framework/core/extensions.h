#pragma once
// Small utilities used across the system.

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/device.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

// ---------------------------------------------------------------- game extensions (no namespace)

// Shuffles and picks with the device's clock-seeded generator (never the match's dice generator).
struct MirellExtensions {
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    engine::Random& r = engine::Device::Current().shuffleRandom();
    for (size_t n = list.size(); n >= 2; --n) {
      size_t k = static_cast<size_t>(r.Range(0, static_cast<int32_t>(n)));
      std::swap(list[k], list[n - 1]);
    }
  }
  // An element at a uniformly chosen index; the type's empty value for an empty list.
  template <class T>
  static T TakeOneRandom(const std::vector<T>& list) {
    if (list.empty()) return T{};
    engine::Random& r = engine::Device::Current().shuffleRandom();
    return list[static_cast<size_t>(r.Range(0, static_cast<int32_t>(list.size())))];
  }
};

namespace MirellFramework {

std::string TypeNameOf(const std::type_info& type);

// An id written as an unsigned decimal that fits 32 bits ("12"), or none ("", "-1", "1a",
// "4294967296").
std::optional<uint32_t> ParseDecimalId(const std::string& text);

struct ListExtensions {
  // Calls the action on a copy of the list taken first, so the action may change the list.
  template <class T, class F>
  static void DoOnAllElements(const std::vector<T>& list, F action) {
    std::vector<T> copy = list;
    for (auto& e : copy) action(e);
  }
};

struct TransformExtensions {
  // Depth first, parent before children, starting with parent itself; exact, case-sensitive.
  static engine::GameObject* FindTransformByName(engine::GameObject* parent, const std::string& name);
  // Every match in the same order; an empty list when none (the caller tests empty()).
  static std::vector<engine::GameObject*> FindTransformsByName(engine::GameObject* parent, const std::string& name);
};

struct GameObjectExtensions {
  template <class T>
  static T* GetOrAddComponent(engine::GameObject* g) {
    if (T* t = g->GetComponent<T>()) return t;
    return g->AddComponent<T>();
  }
  // Its own component first; then child by child, depth first.
  template <class T>
  static T* GetComponentInChildren(engine::GameObject* g, bool searchInactive) {
    if (!g) return nullptr;
    if (T* t = g->GetComponent<T>()) return t;
    for (engine::GameObject* c : g->children()) {
      if (!searchInactive && !c->activeInHierarchy()) continue;
      if (T* t = GetComponentInChildren<T>(c, searchInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  static T* GetInterface(engine::GameObject* g) {
    if (!IsInterface<T>()) {
      engine::LogError(TypeNameOf(typeid(T)) + " is not an interface!");
      return nullptr;
    }
    return g ? g->GetComponent<T>() : nullptr;
  }
  template <class T>
  static std::vector<T*> GetInterfaces(engine::GameObject* g) {
    if (!IsInterface<T>()) {
      engine::LogError(TypeNameOf(typeid(T)) + " is not an interface!");
      return {};
    }
    return g ? g->GetComponents<T>() : std::vector<T*>{};
  }
  // An interface: an abstract type that is no component class.
  template <class T>
  static constexpr bool IsInterface() {
    return std::is_abstract_v<T> && !std::is_base_of_v<engine::Component, T>;
  }
};

struct ComponentExtensions {
  // A new instance of the template under the component's object (at the root when none): with
  // worldPositionStays it keeps the world placement it was made with, else its local layout.
  static engine::GameObject* InstantiateChild(engine::Component* parent, const engine::Template& templ,
                                              bool worldPositionStays = false);
  static engine::GameObject* InstantiateChild(engine::Component* parent, const engine::GameObject* original,
                                              bool worldPositionStays = false);
  // A new instance given that world position and rotation (degrees) first, then placed under the
  // component's object keeping them.
  static engine::GameObject* InstantiateChild(engine::Component* parent, const engine::Template& templ,
                                              engine::Vector3 position, float rotation);
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct ColorExtensions {
  static std::string ColorToRGBAHex(Color32 c);
  static std::string ColorToRGBHex(Color32 c);
};

struct VectorExtensions {
  // True when the squared distance is below the threshold.
  static bool Approximately(engine::Vector3 a, engine::Vector3 b, float threshold);
  static bool Approximately(engine::Vector2 a, engine::Vector2 b, float threshold);
};

// Fixed-point vectors in hundredths of a unit; arithmetic wraps to 16 bits.
struct ShortVector2 {
  int16_t x = 0, y = 0;
  constexpr ShortVector2() = default;
  constexpr ShortVector2(int16_t x_, int16_t y_) : x(x_), y(y_) {}
  explicit ShortVector2(engine::Vector2 v);
  // The vertical component of a 3D vector is dropped: (x, z).
  explicit ShortVector2(engine::Vector3 v);
  engine::Vector2 ToVector2() const;
  engine::Vector3 ToVector3() const;  // (x, 0, y)
  ShortVector2 operator+(ShortVector2 o) const;
  ShortVector2 operator-(ShortVector2 o) const;
  ShortVector2 operator*(ShortVector2 o) const;
  ShortVector2 operator*(int32_t k) const;
  ShortVector2 operator*(int16_t k) const;
  bool operator==(const ShortVector2&) const = default;
  std::string ToString() const;
  uint32_t Hash() const;
};

struct ShortVector3 {
  int16_t x = 0, y = 0, z = 0;
  constexpr ShortVector3() = default;
  constexpr ShortVector3(int16_t x_, int16_t y_, int16_t z_) : x(x_), y(y_), z(z_) {}
  explicit ShortVector3(engine::Vector3 v);
  engine::Vector3 ToVector3() const;
  ShortVector3 operator+(ShortVector3 o) const;
  ShortVector3 operator-(ShortVector3 o) const;
  ShortVector3 operator*(ShortVector3 o) const;
  ShortVector3 operator*(int32_t k) const;
  ShortVector3 operator*(int16_t k) const;
  bool operator==(const ShortVector3&) const = default;
  std::string ToString() const;
  uint32_t Hash() const { return 0; }
};

// A replaceable source of the pointer position.
class ICursorPositionProvider {
 public:
  virtual ~ICursorPositionProvider() = default;
  virtual engine::Vector3 cursorPosition() const = 0;
};

class CursorUtility {
 public:
  // The caller's source when set, else the default one (the engine's pointer).
  static engine::Vector3 cursorPosition();
  static void SetCursorPositionProvider(ICursorPositionProvider* provider);
  // Replaces the default source (the pointer of the engine's input).
  static void SetDefaultProvider(ICursorPositionProvider* provider);
};

// Frames per second, refreshed _fpsUpdatesPerSecond times a second.
class FPSCounterUtility : public engine::Behaviour {
 public:
  float _fpsUpdatesPerSecond = 4;
  engine::Vector2 position{0, 0};
  int frameCount = 0;
  float dt = 0;
  float fps = 0;
  // "FPS: " and the whole frames per second.
  std::string Label() const;
  // The label drawn on screen: 75 x 25 with its top-left corner at `position` (from the screen's
  // top-left), size 15, green, bold, centred.
  engine::Text* label() const;
  const char* TypeName() const override { return "FPSCounterUtility"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> _label;
};

}  // namespace MirellFramework
