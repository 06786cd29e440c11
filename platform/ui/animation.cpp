/*
 * Animates object properties from clips, through a simple player and a state machine. A clip is a
 * set of tracks, one per target path and property, put together by Builder or read from JSON.
 * Sample evaluates the tracks at a given time and writes the values to the objects. Animation
 * plays one named clip, and Animator moves between a controller's states as its parameters change;
 * both advance by the device's frame time in Update and apply their poses through Sample.
 */
#include "platform/ui/animation.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/device.h"
#include "platform/engine/resources.h"

namespace engine {

// ---------------------------------------------------------------- clips

float AnimationClip::Track::Evaluate(float time) const {
  // A curve takes precedence: while it has keys, the track's segments are ignored, here and in
  // end().
  if (!curve.empty()) return curve.Evaluate(time);
  if (segments.empty()) return 0;
  // The last segment that has started gives the value; before the first, its start value.
  const Segment* active = &segments.front();
  // Relies on segments sorted by start, as Tween keeps them; with equal starts the one added last
  // wins.
  for (const auto& s : segments)
    if (time >= s.start) active = &s;
  if (time < active->start) return active->from;
  // With start 1, duration 2 and time 2, p is 0.5, so a linear tween from 0 to 10 gives 5. A
  // duration of 0 jumps straight to the end value and avoids dividing by zero.
  float p = active->duration > 0 ? (time - active->start) / active->duration : 1;
  // Unclamped, so that an ease whose value passes 1 can overshoot the target.
  return mathf::LerpUnclamped(active->from, active->to, engine::Evaluate(active->ease, p));
}

float AnimationClip::Track::end() const {
  if (!curve.empty()) return curve.duration();
  float e = 0;
  // The segment that starts last need not end last: 0 to 3 and 1 to 2 give 3.
  for (const auto& s : segments) e = std::max(e, s.start + s.duration);
  return e;
}

// Finds or adds the one track for this path and property. The reference points into the vector and
// holds only until another track is added.
AnimationClip::Track& AnimationClip::Builder::TrackFor(const std::string& path, TweenProperty p) {
  for (auto& t : clip_->tracks_)
    if (t.path == path && t.property == p) return t;
  clip_->tracks_.push_back({path, p, {}, {}});
  return clip_->tracks_.back();
}

AnimationClip::Builder& AnimationClip::Builder::Tween(const std::string& path, TweenProperty p, float from, float to,
                                                      float start, float duration, engine::Ease ease) {
  auto& t = TrackFor(path, p);
  t.segments.push_back({start, duration, from, to, ease});
  // The stable sort keeps equal starts in the order they were added, which Evaluate depends on.
  std::stable_sort(t.segments.begin(), t.segments.end(),
                   [](const Track::Segment& a, const Track::Segment& b) { return a.start < b.start; });
  return *this;
}

AnimationClip::Builder& AnimationClip::Builder::Curve(const std::string& path, TweenProperty p, AnimationCurve curve) {
  TrackFor(path, p).curve = std::move(curve);
  return *this;
}

// Sets the clip's length to the end of its longest track, or 0 without tracks. Tweens and curves
// must be added before this, as nothing else in the builder updates the length.
std::shared_ptr<AnimationClip> AnimationClip::Builder::Build() {
  float len = 0;
  for (auto& t : clip_->tracks_) len = std::max(len, t.end());
  clip_->length_ = len;
  return clip_;
}

namespace {
// Writes p only when the name is known, so the caller must test the result before using it.
bool PropertyFromName(const std::string& n, TweenProperty& p) {
  static const std::pair<const char*, TweenProperty> kNames[] = {
      {"positionX", TweenProperty::PositionX}, {"positionY", TweenProperty::PositionY},
      {"scaleX", TweenProperty::ScaleX},       {"scaleY", TweenProperty::ScaleY},
      {"rotation", TweenProperty::Rotation},   {"alpha", TweenProperty::Alpha},
      {"colorR", TweenProperty::ColorR},       {"colorG", TweenProperty::ColorG},
      {"colorB", TweenProperty::ColorB},       {"sizeX", TweenProperty::SizeX},
      {"sizeY", TweenProperty::SizeY}};
  for (auto& [name, prop] : kNames)
    if (n == name) {
      p = prop;
      return true;
    }
  return false;
}

engine::Ease EaseFromName(const std::string& n) {
  static const std::pair<const char*, engine::Ease> kNames[] = {
      {"linear", Ease::Linear},       {"inQuad", Ease::InQuad},       {"outQuad", Ease::OutQuad},
      {"inOutQuad", Ease::InOutQuad}, {"inCubic", Ease::InCubic},     {"outCubic", Ease::OutCubic},
      {"inOutCubic", Ease::InOutCubic}, {"inSine", Ease::InSine},     {"outSine", Ease::OutSine},
      {"inOutSine", Ease::InOutSine}, {"inBack", Ease::InBack},       {"outBack", Ease::OutBack},
      {"outElastic", Ease::OutElastic}, {"outBounce", Ease::OutBounce}};
  for (auto& [name, e] : kNames)
    if (n == name) return e;
  // An unknown ease falls back to linear, whereas an unknown property makes FromJson reject the
  // whole clip.
  return Ease::Linear;
}
}  // namespace

// Builds a clip through Builder, or gives null when the track list is missing, a track has no
// known property or a key is too short. An unknown wrap name means once. Segment members that are
// absent count as 0.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j) {
  if (!j.is_object() || !j.contains("tracks") || !j["tracks"].is_array()) return nullptr;
  Builder b(j.value("name", std::string()));
  std::string wrap = j.value("wrap", std::string("once"));
  b.Wrap(wrap == "loop" ? WrapMode::Loop : wrap == "pingpong" ? WrapMode::PingPong
                                        : wrap == "clamp"    ? WrapMode::ClampForever
                                                             : WrapMode::Once);
  for (const auto& t : j["tracks"]) {
    TweenProperty p;
    if (!t.is_object() || !PropertyFromName(t.value("property", std::string()), p)) return nullptr;
    std::string path = t.value("path", std::string());
    if (t.contains("keys") && t["keys"].is_array()) {
      AnimationCurve c;
      for (const auto& k : t["keys"]) {
        if (!k.is_array() || k.size() < 2) return nullptr;
        // A key is an array of time and value, with two optional numbers that default to 0: [0.5,
        // 1] becomes {0.5, 1, 0, 0}.
        Keyframe key{k[0].get<float>(), k[1].get<float>(), k.size() > 2 ? k[2].get<float>() : 0,
                     k.size() > 3 ? k[3].get<float>() : 0};
        c.AddKey(key);
      }
      b.Curve(path, p, std::move(c));
    }
    // A track may have both forms, but its segments count only if the curve ended up without keys.
    if (t.contains("segments") && t["segments"].is_array())
      for (const auto& s : t["segments"])
        b.Tween(path, p, s.value("from", 0.0f), s.value("to", 0.0f), s.value("start", 0.0f), s.value("duration", 0.0f),
                EaseFromName(s.value("ease", std::string("linear"))));
  }
  return b.Build();
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
  auto text = ReadFile(file);
  if (!text) return nullptr;
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) return nullptr;
  auto clip = FromJson(j);
  // A clip without a name takes it from the file, with two extensions removed: "open.anim.json"
  // gives "open".
  if (clip && clip->name_.empty()) clip->name_ = file.stem().stem().string();
  return clip;
}

void AnimationClip::Sample(GameObject* root, float time) const {
  if (!root) return;
  for (const auto& t : tracks_) {
    // Paths are looked up again from the root at each sample, so objects may come and go; a track
    // whose target is missing is skipped.
    GameObject* target = t.path.empty() ? root : root->Find(t.path);
    if (target) WriteProperty(target, t.property, t.Evaluate(time));
  }
}

// ---------------------------------------------------------------- Animation

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name) {
  if (clip) clips_[name] = std::move(clip);
}

void Animation::RemoveClip(const std::string& name) {
  clips_.erase(name);
  // Removing the playing clip ends playback and leaves the object in its last sampled pose.
  if (playing_ == name) playing_.clear();
}

std::shared_ptr<AnimationClip> Animation::GetClip(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

// Starts the clip from the beginning, even if it is already playing. An unknown name returns false
// and leaves the current playback alone.
bool Animation::Play(const std::string& name) {
  auto clip = GetClip(name);
  if (!clip) return false;
  playing_ = name;
  time_ = 0;
  // The first pose is applied at once, so the object does not keep its old pose until the next
  // Update.
  clip->Sample(gameObject(), 0);
  return true;
}

void Animation::Stop() { playing_.clear(); }

void Animation::Update() {
  if (playing_.empty()) return;
  auto clip = GetClip(playing_);
  if (!clip) {
    playing_.clear();
    return;
  }
  time_ += static_cast<float>(Device::Current().time().deltaTime());
  float len = clip->length();
  float t = time_;
  switch (clip->wrapMode()) {
    case WrapMode::Loop:
      // With length 2 and 5 seconds elapsed, t is 1. The length test guards against fmod by zero,
      // which would give NaN.
      if (len > 0) t = std::fmod(time_, len);
      break;
    case WrapMode::PingPong:
      if (len > 0) {
        // One round trip lasts twice the length: with length 2 and 3 seconds elapsed, c is 3 and t
        // is 1, on the way back.
        float c = std::fmod(time_, 2 * len);
        t = c > len ? 2 * len - c : c;
      }
      break;
    case WrapMode::Once:
    case WrapMode::ClampForever:
      t = std::min(time_, len);
      break;
  }
  clip->Sample(gameObject(), t);
  // Tested after sampling, so the end pose is written before playback stops. ClampForever goes on
  // writing that pose each frame.
  if (clip->wrapMode() == WrapMode::Once && time_ >= len) playing_.clear();
}

// ---------------------------------------------------------------- controller

const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
  // The first state of that name wins; the pointer is valid only while the list of states is
  // unchanged.
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Builds a controller of two states driven by one bool: true leads to OPEN, false back to CLOSE.
std::shared_ptr<AnimatorController> AnimatorController::OpenClose(std::shared_ptr<AnimationClip> openClip,
                                                                  std::shared_ptr<AnimationClip> closeClip) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters.push_back({"open", ParameterType::Bool, 0});
  // CLOSE must come first, because Reset takes the first state as the default.
  c->states.push_back({"CLOSE", closeClip, 1});
  c->states.push_back({"OPEN", openClip, 1});
  c->transitions.push_back({"CLOSE", "OPEN", {{"open", ConditionMode::If, 0}}, 0, false, 1});
  // The close clip may be null, in which case 0 stands in for its length.
  c->transitions.push_back({"OPEN", "CLOSE", {{"open", ConditionMode::IfNot, 0}}, closeClip ? closeClip->length() : 0,
                            false, 1});
  return c;
}

// ---------------------------------------------------------------- Animator

int Animator::StringToHash(const std::string& name) {
  // FNV-1a over the name's bytes. Unsigned arithmetic makes the overflow wrap, and unsigned char
  // keeps bytes above 127 from being sign-extended.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Turns an id back into a name by hashing each parameter until one matches. An unknown id gives an
// empty name, which then reads as 0.
std::string Animator::NameOf(int id) const {
  if (controller)
    for (const auto& p : controller->parameters)
      if (StringToHash(p.name) == id) return p.name;
  return {};
}

float Animator::Value(const std::string& name) const {
  auto it = values_.find(name);
  return it == values_.end() ? 0 : it->second;
}

// Stores a value only for a parameter that the controller declares; other names are ignored.
void Animator::SetValue(const std::string& name, float value) {
  if (!controller) return;
  for (const auto& p : controller->parameters)
    if (p.name == name) {
      values_[name] = value;
      return;
    }
}

void Animator::SetBool(const std::string& name, bool value) { SetValue(name, value ? 1.0f : 0.0f); }
void Animator::SetBool(int id, bool value) { SetBool(NameOf(id), value); }
bool Animator::GetBool(const std::string& name) const { return Value(name) != 0; }
bool Animator::GetBool(int id) const { return GetBool(NameOf(id)); }
void Animator::SetFloat(const std::string& name, float value) { SetValue(name, value); }
float Animator::GetFloat(const std::string& name) const { return Value(name); }
// All parameter types share one float map, so integers are exact only up to 16777216; 16777217
// reads back as 16777216.
void Animator::SetInteger(const std::string& name, int value) { SetValue(name, static_cast<float>(value)); }
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(Value(name)); }
// The value stays set until a transition that tests it is taken, or until ResetTrigger or Reset.
void Animator::SetTrigger(const std::string& name) { SetValue(name, 1); }
void Animator::ResetTrigger(const std::string& name) { SetValue(name, 0); }

void Animator::Reset() {
  values_.clear();
  next_.clear();
  transitionLeft_ = 0;
  stateTime_ = 0;
  current_.clear();
  if (!controller) return;
  // Defaults are copied in here, so values set before a Reset are lost.
  for (const auto& p : controller->parameters) values_[p.name] = p.defaultValue;
  if (!controller->states.empty()) current_ = controller->states.front().name;
}

void Animator::OnEnable() {
  // Like the engine's animators, a re-enabled animator starts again from its default state.
  Reset();
  if (controller)
    if (const auto* s = controller->FindState(current_); s && s->clip) s->clip->Sample(gameObject(), 0);
}

// Jumps to the state at once, dropping a transition under way. Parameters keep their values, and
// an unknown state changes nothing.
void Animator::Play(const std::string& state) {
  if (!controller || !controller->FindState(state)) return;
  current_ = state;
  next_.clear();
  transitionLeft_ = 0;
  stateTime_ = 0;
  if (const auto* s = controller->FindState(state); s->clip) s->clip->Sample(gameObject(), 0);
}

float Animator::normalizedTime() const {
  if (!controller) return 0;
  // During a transition the time already belongs to the target state, so that state's clip is the
  // measure.
  const auto* s = controller->FindState(next_.empty() ? current_ : next_);
  // A state with nothing to play reads as finished.
  if (!s || !s->clip || s->clip->length() <= 0) return 1;
  // Not limited to 1: a looping clip of length 2 gives 2.5 after 5 seconds.
  return stateTime_ / s->clip->length();
}

// All conditions must hold, and an empty list holds at once. A parameter without a value reads as
// 0, so it satisfies IfNot but not If.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  for (const auto& c : t.conditions) {
    float v = Value(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case AnimatorController::ConditionMode::If: ok = v != 0; break;
      case AnimatorController::ConditionMode::IfNot: ok = v == 0; break;
      case AnimatorController::ConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorController::ConditionMode::Less: ok = v < c.threshold; break;
      case AnimatorController::ConditionMode::Equals: ok = v == c.threshold; break;
      case AnimatorController::ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Called only for the transition being taken, so a trigger whose other conditions failed stays set
// for a later step.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions)
    for (const auto& p : controller->parameters)
      if (p.name == c.parameter && p.type == AnimatorController::ParameterType::Trigger) values_[p.name] = 0;
}

void Animator::Enter(const std::string& state, float transitionSeconds) {
  stateTime_ = 0;
  // A timed transition keeps current_ until the time runs out, but the target's clip is sampled
  // from now on; the two poses are not blended.
  if (transitionSeconds > 0) {
    next_ = state;
    transitionLeft_ = transitionSeconds;
  } else {
    current_ = state;
    next_.clear();
  }
  if (const auto* s = controller->FindState(state); s && s->clip) s->clip->Sample(gameObject(), 0);
}

// Advances the playing state, then finishes a pending transition, then looks for a new one.
// Nothing happens without a controller or a current state.
void Animator::Step(float dt) {
  if (!controller || current_.empty()) return;
  // The animator's speed scales the transition countdown as well as the clip time; the state's own
  // speed affects only the latter.
  dt *= speed;
  const std::string& playing = next_.empty() ? current_ : next_;
  const auto* state = controller->FindState(playing);
  if (state) {
    stateTime_ += dt * state->speed;
    if (state->clip) {
      float len = state->clip->length();
      // Only looping clips wrap here; every other mode holds its end pose, while stateTime_ keeps
      // growing for the exit time test.
      float t = state->clip->wrapMode() == WrapMode::Loop && len > 0 ? std::fmod(stateTime_, len) : std::min(stateTime_, len);
      state->clip->Sample(gameObject(), t);
    }
  }
  if (!next_.empty()) {
    transitionLeft_ -= dt;
    // No other transition can start before this one ends. The small tolerance absorbs rounding in
    // the summed steps, which could otherwise cost an extra frame.
    if (transitionLeft_ > 1e-5f) return;
    // stateTime_ is not reset, since the target has been playing since Enter.
    current_ = next_;
    next_.clear();
  }
  // One transition per step, in the controller's order; "any state" transitions first.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& t : controller->transitions) {
      // An empty source name means "any state"; pass 0 takes these and pass 1 the rest.
      bool fromAny = t.from.empty();
      if ((pass == 0) != fromAny) continue;
      if (!fromAny && t.from != current_) continue;
      // Without this, an "any state" transition whose conditions stay true would restart its own
      // target at each step.
      if (fromAny && t.to == current_) continue;
      if (t.hasExitTime) {
        const auto* s = controller->FindState(current_);
        float len = s && s->clip ? s->clip->length() : 0;
        // The exit time is a fraction of the clip: 0.75 of a 2 second clip waits until 1.5
        // seconds. A state without a clip does not wait.
        if (len > 0 && stateTime_ < t.exitTime * len) continue;
      }
      if (!ConditionsHold(t)) continue;
      // Triggers are cleared before entering, so one trigger causes one transition and does not
      // fire again on the next step.
      ConsumeTriggers(t);
      Enter(t.to, t.duration);
      return;
    }
}

void Animator::Update() { Step(static_cast<float>(Device::Current().time().deltaTime())); }

}  // namespace engine
