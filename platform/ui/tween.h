#pragma once
// Tweens: a property of an object moves from a start value to an end value over a duration,
// after a delay, along an easing function or a curve. They advance in the device's layout phase
// (before the rectangles are placed and drawn), on game time unless told to use real time.
//
//   engine::tween::Scale(panel, {1, 1}, 0.25f).From({0.8f, 0.8f}).Ease(engine::Ease::OutBack);
//   engine::tween::Alpha(image, 0, 0.3f).Delay(1).OnComplete([] { ... });

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

class Graphic;
class CanvasGroup;

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic,
  InBounce, OutBounce,
};
// The eased progress for a progress t in [0, 1].
float Evaluate(Ease ease, float t);

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// Piecewise cubic Hermite curve through its keys with their tangents; before the first key it
// holds the first value, after the last key the last value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);  // flat tangents
  void AddKey(Keyframe key);
  float Evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  // Time of the last key (0 without keys).
  float duration() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

// What a tween or a clip track changes. Positions are anchored positions; rotation is degrees;
// alpha is the colour's alpha of a graphic, or the alpha of a canvas group when the object has
// one and no graphic.
enum class TweenProperty { PositionX, PositionY, ScaleX, ScaleY, Rotation, Alpha, ColorR, ColorG, ColorB, SizeX, SizeY };

// Reads and writes one property of an object; false when the object lacks what it needs.
bool ReadProperty(GameObject* target, TweenProperty property, float& value);
bool WriteProperty(GameObject* target, TweenProperty property, float value);

enum class LoopType { Restart, Yoyo };

class TweenManager;

// Handle of a running tween; the setters chain and apply before its first step.
class Tween {
 public:
  Tween() = default;
  Tween(TweenManager* manager, uint64_t id) : manager_(manager), id_(id) {}

  Tween& Delay(float seconds);
  Tween& Ease(engine::Ease ease);
  // A curve of progress over normalised time [0, 1] in place of the easing function.
  Tween& Curve(AnimationCurve curve);
  // The start value(s) (default: the value when the delay has passed).
  Tween& From(float value);
  Tween& From(Vector2 value);
  Tween& From(Color value);
  Tween& Loops(int count, LoopType type = LoopType::Restart);  // -1: for ever
  Tween& UnscaledTime(bool unscaled = true);
  Tween& OnComplete(std::function<void()> call);

  bool IsActive() const;
  // Stops it where it is; with complete, jumps to the end first (and runs OnComplete).
  void Kill(bool complete = false);
  uint64_t id() const { return id_; }

 private:
  TweenManager* manager_ = nullptr;
  uint64_t id_ = 0;
};

class TweenManager {
 public:
  // A tween of up to four properties of one object.
  Tween Start(GameObject* target, std::vector<TweenProperty> properties, std::vector<float> to, float duration);
  // A tween that calls a function with the eased progress.
  Tween Start(std::function<void(float)> apply, float duration);
  // Kills every tween on the object (complete: jump to the end first).
  int KillAll(GameObject* target, bool complete = false);
  void KillAll();
  // Frame phase.
  void Advance(double gameDelta, double realDelta);
  size_t activeCount() const;

 private:
  friend class Tween;
  struct Data {
    uint64_t id = 0;
    Ref<GameObject> target;
    bool hasTarget = false;
    std::vector<TweenProperty> properties;
    std::vector<float> from, to;
    bool fromSet = false;
    bool started = false;
    std::function<void(float)> apply;
    float duration = 0, delay = 0, elapsed = 0;
    engine::Ease ease = engine::Ease::OutQuad;
    AnimationCurve curve;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loopsDone = 0;
    bool unscaled = false;
    std::function<void()> onComplete;
    bool dead = false;
  };
  Data* Find(uint64_t id);
  void ApplyAt(Data& d, float progress);
  void Complete(Data& d);

  std::vector<std::unique_ptr<Data>> tweens_;
  uint64_t nextId_ = 1;
};

// Shortcuts on the current device.
namespace tween {
Tween Move(GameObject* target, Vector2 anchoredPosition, float duration);
Tween MoveX(GameObject* target, float x, float duration);
Tween MoveY(GameObject* target, float y, float duration);
Tween Scale(GameObject* target, Vector2 scale, float duration);
Tween Rotate(GameObject* target, float degrees, float duration);
Tween Size(GameObject* target, Vector2 sizeDelta, float duration);
Tween Alpha(GameObject* target, float alpha, float duration);
Tween Colour(GameObject* target, Color color, float duration);
Tween Value(std::function<void(float)> apply, float duration);
int Kill(GameObject* target, bool complete = false);
}  // namespace tween

}  // namespace engine
