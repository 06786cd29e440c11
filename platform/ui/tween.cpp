/*
 * Animates object properties, or calls a function, with an easing function or a curve shaping the
 * progress. Start stores a record and returns a handle that holds only the manager and an id, so
 * each setter looks the record up again and does nothing once the tween is dead. Each Advance adds
 * the frame's delta, waits out the delay, captures the start values if From gave none, and writes
 * through ApplyAt. Killing or finishing a tween only marks its record dead; Advance erases dead
 * records after its loop, because callbacks may start or kill tweens while it runs.
 */
#include "platform/ui/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/device.h"
#include "platform/engine/failure.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace engine {

// The input is clamped but the result is not: the Back and Elastic cases leave [0, 1] on the way,
// so callers must not assume a bounded value.
float Evaluate(Ease ease, float t) {
  t = mathf::Clamp01(t);
  const float pi = mathf::kPi;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // The in-out cases join two halves at t = 0.5; here the second half gives 1 - 1 / 2 = 0.5
    // there, just where 2 * t * t arrives.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    // The formula alone gives 2^-10, about 0.001, at t = 0, so the test makes the tween start
    // exactly on its first value. OutExpo does the same at t = 1.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t == 0 || t == 1) return t;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      // Dips below zero first: t = 0.5 gives 2.70158 * 0.125 - 1.70158 * 0.25, about -0.088.
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      const float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::InOutBack: {
      const float c2 = 1.70158f * 1.525f;
      return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    }
    case Ease::InElastic: {
      const float c4 = (2 * pi) / 3;
      if (t == 0 || t == 1) return t;
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    }
    case Ease::OutElastic: {
      const float c4 = (2 * pi) / 3;
      if (t == 0 || t == 1) return t;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
    case Ease::OutBounce: {
      const float n1 = 7.5625f, d1 = 2.75f;
      if (t < 1 / d1) return n1 * t * t;
      // Each later arc shifts t so that its parabola is centred on the arc's lowest point. For t =
      // 0.5 the shifted value is about -0.045, and the result 0.0156 + 0.75 = 0.7656.
      if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
      if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
      t -= 2.625f / d1;
      return n1 * t * t + 0.984375f;
    }
    // OutBounce mirrored in both time and value, so its final 1 becomes the 0 at the start here.
    case Ease::InBounce: return 1 - Evaluate(Ease::OutBounce, 1 - t);
  }
  return t;
}

// ---------------------------------------------------------------- AnimationCurve

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With equal tangents matching the slope, the cubic collapses to a straight line: (0, 0) to (2,
  // 10) has slope 5 and gives 5 at time 1. Equal times get slope 0 instead of a division by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve{{t0, v0, 0, slope}, {t1, v1, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

void AnimationCurve::Sort() {
  // Evaluate searches by bisection and needs the keys in time order. A stable sort keeps keys of
  // equal time in the order they were added, which makes a step between two such keys predictable.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.push_back(key);
  Sort();
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The two tests above leave a time strictly inside the range, so the first key later than it
  // exists and has a predecessor. At a time shared by several inner keys, k0 is the last of them
  // and its value is the result.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are value per unit of time while s runs from 0 to 1 across the segment, hence the
  // factor dt.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// ---------------------------------------------------------------- properties

namespace {
Graphic* FirstGraphic(GameObject* g) { return g->GetComponent<Graphic>(); }
}  // namespace

// On false, v keeps what the caller put in it; captured start values therefore stay at the 0 that
// resize gave them.
bool ReadProperty(GameObject* g, TweenProperty p, float& v) {
  if (!g || !g->IsAlive()) return false;
  RectTransform& rt = g->rectTransform();
  switch (p) {
    case TweenProperty::PositionX: v = rt.anchoredPosition.x; return true;
    case TweenProperty::PositionY: v = rt.anchoredPosition.y; return true;
    case TweenProperty::ScaleX: v = rt.localScale.x; return true;
    case TweenProperty::ScaleY: v = rt.localScale.y; return true;
    case TweenProperty::Rotation: v = rt.localRotation; return true;
    case TweenProperty::SizeX: v = rt.sizeDelta.x; return true;
    case TweenProperty::SizeY: v = rt.sizeDelta.y; return true;
    case TweenProperty::Alpha:
      if (Graphic* gr = FirstGraphic(g)) { v = gr->color.a; return true; }
      if (auto* cg = g->GetComponent<CanvasGroup>()) { v = cg->alpha; return true; }
      return false;
    case TweenProperty::ColorR:
    case TweenProperty::ColorG:
    case TweenProperty::ColorB: {
      Graphic* gr = FirstGraphic(g);
      if (!gr) return false;
      v = p == TweenProperty::ColorR ? gr->color.r : p == TweenProperty::ColorG ? gr->color.g : gr->color.b;
      return true;
    }
  }
  return false;
}

bool WriteProperty(GameObject* g, TweenProperty p, float v) {
  if (!g || !g->IsAlive()) return false;
  RectTransform& rt = g->rectTransform();
  switch (p) {
    case TweenProperty::PositionX: rt.anchoredPosition.x = v; return true;
    case TweenProperty::PositionY: rt.anchoredPosition.y = v; return true;
    case TweenProperty::ScaleX: rt.localScale.x = v; return true;
    case TweenProperty::ScaleY: rt.localScale.y = v; return true;
    case TweenProperty::Rotation: rt.localRotation = v; return true;
    case TweenProperty::SizeX: rt.sizeDelta.x = v; return true;
    case TweenProperty::SizeY: rt.sizeDelta.y = v; return true;
    case TweenProperty::Alpha:
      // The order of graphic before canvas group must match ReadProperty, or an alpha tween would
      // start from one component's value and write to the other.
      if (Graphic* gr = FirstGraphic(g)) { gr->color.a = v; return true; }
      if (auto* cg = g->GetComponent<CanvasGroup>()) { cg->alpha = v; return true; }
      return false;
    case TweenProperty::ColorR:
    case TweenProperty::ColorG:
    case TweenProperty::ColorB: {
      Graphic* gr = FirstGraphic(g);
      if (!gr) return false;
      (p == TweenProperty::ColorR ? gr->color.r : p == TweenProperty::ColorG ? gr->color.g : gr->color.b) = v;
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- Tween handle

Tween& Tween::Delay(float seconds) {
  // Negative delays become 0.
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->delay = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::Ease(engine::Ease ease) {
  // Has no effect while a non-empty curve is set, since ApplyAt prefers the curve.
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->ease = ease;
  return *this;
}
Tween& Tween::Curve(AnimationCurve curve) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->curve = std::move(curve);
  return *this;
}
Tween& Tween::From(float value) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) {
    // One value serves every property. The list must be as long as the properties, because ApplyAt
    // indexes it by property without checking its length. Function tweens have no properties and
    // never read it.
    d->from.assign(d->properties.size(), value);
    d->fromSet = true;
  }
  return *this;
}
Tween& Tween::From(Vector2 value) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) {
    d->from = {value.x, value.y};
    // Fits the pair to the property count: one property takes x alone, and any beyond the second
    // repeat y.
    d->from.resize(d->properties.size(), value.y);
    d->fromSet = true;
  }
  return *this;
}
Tween& Tween::From(Color value) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) {
    // Values are matched by position, so this order has to agree with the property order in
    // tween::Colour.
    d->from = {value.r, value.g, value.b, value.a};
    d->from.resize(d->properties.size(), value.a);
    d->fromSet = true;
  }
  return *this;
}
Tween& Tween::Loops(int count, LoopType type) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) {
    // A negative count never finishes by itself; Advance treats 0 like 1.
    d->loops = count;
    d->loopType = type;
  }
  return *this;
}
Tween& Tween::UnscaledTime(bool unscaled) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->unscaled = unscaled;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
  if (auto* d = manager_ ? manager_->Find(id_) : nullptr) d->onComplete = std::move(call);
  return *this;
}
// True during the delay as well, and already false when Advance runs the tween's own completion
// call.
bool Tween::IsActive() const { return manager_ && manager_->Find(id_); }
void Tween::Kill(bool complete) {
  auto* d = manager_ ? manager_->Find(id_) : nullptr;
  if (!d) return;
  // The completion call may start other tweens and grow the list; d stays valid because the list
  // holds pointers to the records.
  if (complete) manager_->Complete(*d);
  d->dead = true;
}

// ---------------------------------------------------------------- manager

TweenManager::Data* TweenManager::Find(uint64_t id) {
  // Dead records are skipped although they stay in the list until Advance erases them.
  for (auto& t : tweens_)
    if (t->id == id && !t->dead) return t.get();
  return nullptr;
}

Tween TweenManager::Start(GameObject* target, std::vector<TweenProperty> properties, std::vector<float> to, float duration) {
  auto d = std::make_unique<Data>();
  d->id = nextId_++;
  d->target = Ref<GameObject>(target);
  // Tells a tween whose object has gone, which Advance drops, from a function tween that never had
  // one.
  d->hasTarget = true;
  d->properties = std::move(properties);
  d->to = std::move(to);
  d->duration = std::max(0.0f, duration);
  uint64_t id = d->id;
  tweens_.push_back(std::move(d));
  return Tween(this, id);
}

Tween TweenManager::Start(std::function<void(float)> apply, float duration) {
  auto d = std::make_unique<Data>();
  d->id = nextId_++;
  d->apply = std::move(apply);
  d->duration = std::max(0.0f, duration);
  d->from = {0};
  d->to = {1};
  // Nothing is to be captured from an object, so the first step skips reading start values.
  d->fromSet = true;
  uint64_t id = d->id;
  tweens_.push_back(std::move(d));
  return Tween(this, id);
}

int TweenManager::KillAll(GameObject* target, bool complete) {
  int n = 0;
  for (auto& t : tweens_)
    if (!t->dead && t->hasTarget && t->target.Get() == target) {
      if (complete) Complete(*t);
      t->dead = true;
      ++n;
    }
  return n;
}

// Runs no completion calls and leaves the values where they are.
void TweenManager::KillAll() {
  for (auto& t : tweens_) t->dead = true;
}

size_t TweenManager::activeCount() const {
  size_t n = 0;
  for (auto& t : tweens_)
    if (!t->dead) ++n;
  return n;
}

void TweenManager::ApplyAt(Data& d, float progress) {
  // The curve is sampled at progress 0 to 1, not stretched to its own duration, so keys later than
  // 1 are not reached.
  float eased = d.curve.empty() ? Evaluate(d.ease, progress) : d.curve.Evaluate(progress);
  if (d.apply) {
    Guarded(CallSite("Tween"), [&] { d.apply(eased); });
    return;
  }
  GameObject* g = d.target.Get();
  // Unclamped interpolation lets overshoot through: from 0 to 100 at an eased 1.1 writes 110. When
  // the lists differ in length, the shorter one decides.
  for (size_t i = 0; i < d.properties.size() && i < d.to.size(); ++i)
    WriteProperty(g, d.properties[i], mathf::LerpUnclamped(d.from[i], d.to[i], eased));
}

void TweenManager::Complete(Data& d) {
  // A tween completed before its first step has no start values yet, and ApplyAt needs them even
  // to write the end.
  if (!d.started) {
    d.started = true;
    if (!d.fromSet) {
      d.from.resize(d.properties.size());
      for (size_t i = 0; i < d.properties.size(); ++i) ReadProperty(d.target.Get(), d.properties[i], d.from[i]);
    }
  }
  // An even number of yoyo passes ends where it began: two passes go out and back, so the final
  // progress is 0.
  bool yoyoBack = d.loopType == LoopType::Yoyo && d.loops > 0 && d.loops % 2 == 0;
  ApplyAt(d, yoyoBack ? 0.0f : 1.0f);
  if (d.onComplete) {
    // Taking the call out of the record first means that completing the same tween again from
    // inside it cannot run it twice.
    auto call = std::move(d.onComplete);
    d.onComplete = nullptr;
    call();
  }
}

void TweenManager::Advance(double gameDelta, double realDelta) {
  // Tweens started during a step begin at the next one.
  const size_t n = tweens_.size();
  // Indexing up to the old size survives a callback that grows the list, where iterators would
  // not.
  for (size_t i = 0; i < n; ++i) {
    Data& d = *tweens_[i];
    if (d.dead) continue;
    if (d.hasTarget && !d.target) {
      d.dead = true;
      continue;
    }
    float dt = static_cast<float>(d.unscaled ? realDelta : gameDelta);
    d.elapsed += dt;
    if (d.elapsed < d.delay) continue;
    if (!d.started) {
      // Start values are read only now, after the delay, so a delayed tween picks up whatever
      // earlier tweens left behind.
      d.started = true;
      if (!d.fromSet) {
        d.from.resize(d.properties.size());
        for (size_t k = 0; k < d.properties.size(); ++k) ReadProperty(d.target.Get(), d.properties[k], d.from[k]);
      }
    }
    // Time past the delay counts: with delay 1, duration 0.5 and elapsed 1.1, the first step is
    // already at progress 0.2.
    float t = d.elapsed - d.delay;
    // Avoids dividing by zero below; such a tween jumps to its end and finishes, whatever its loop
    // count.
    if (d.duration <= 0) {
      ApplyAt(d, 1);
    } else {
      // With duration 0.5 and t = 0.7, cycle is 1 and p is 0.4, which yoyo turns into 0.6. Three
      // loops finish once t reaches 1.5.
      int cycle = static_cast<int>(std::floor(t / d.duration));
      bool finished = d.loops >= 0 && cycle >= std::max(1, d.loops);
      if (finished) {
        bool back = d.loopType == LoopType::Yoyo && std::max(1, d.loops) % 2 == 0;
        // Writes the exact end value, as the last frame usually lands somewhat past it.
        ApplyAt(d, back ? 0.0f : 1.0f);
      } else {
        float p = (t - cycle * d.duration) / d.duration;
        if (d.loopType == LoopType::Yoyo && cycle % 2 == 1) p = 1 - p;
        ApplyAt(d, p);
        continue;
      }
    }
    // Marked before the completion call, so inside it the tween is inactive and killing it does
    // nothing.
    d.dead = true;
    if (d.onComplete) {
      auto call = std::move(d.onComplete);
      Guarded(CallSite("Tween completion"), call);
    }
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Data>& d) { return d->dead; });
}

// ---------------------------------------------------------------- shortcuts

namespace tween {
namespace {
// Asks for the current device at each call, and creates its interface module if there is none yet.
TweenManager& M() { return UiSystem::Current().tweens(); }
}  // namespace
Tween Move(GameObject* g, Vector2 p, float s) {
  return M().Start(g, {TweenProperty::PositionX, TweenProperty::PositionY}, {p.x, p.y}, s);
}
Tween MoveX(GameObject* g, float x, float s) { return M().Start(g, {TweenProperty::PositionX}, {x}, s); }
Tween MoveY(GameObject* g, float y, float s) { return M().Start(g, {TweenProperty::PositionY}, {y}, s); }
Tween Scale(GameObject* g, Vector2 v, float s) {
  return M().Start(g, {TweenProperty::ScaleX, TweenProperty::ScaleY}, {v.x, v.y}, s);
}
Tween Rotate(GameObject* g, float degrees, float s) { return M().Start(g, {TweenProperty::Rotation}, {degrees}, s); }
Tween Size(GameObject* g, Vector2 v, float s) {
  return M().Start(g, {TweenProperty::SizeX, TweenProperty::SizeY}, {v.x, v.y}, s);
}
Tween Alpha(GameObject* g, float a, float s) { return M().Start(g, {TweenProperty::Alpha}, {a}, s); }
Tween Colour(GameObject* g, Color c, float s) {
  return M().Start(g, {TweenProperty::ColorR, TweenProperty::ColorG, TweenProperty::ColorB, TweenProperty::Alpha},
                   {c.r, c.g, c.b, c.a}, s);
}
Tween Value(std::function<void(float)> apply, float s) { return M().Start(std::move(apply), s); }
int Kill(GameObject* g, bool complete) { return M().KillAll(g, complete); }
}  // namespace tween

}  // namespace engine
