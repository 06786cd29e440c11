#pragma once
// Named clips built from tweens or key frames, the component that plays them by name, and an
// animator: states with clips, parameters and transitions, for panels that open and close.
//
//   auto clip = engine::AnimationClip::Builder("pop")
//                   .Tween("", TweenProperty::ScaleX, 0.8f, 1.0f, 0, 0.25f, Ease::OutBack)
//                   .Tween("", TweenProperty::ScaleY, 0.8f, 1.0f, 0, 0.25f, Ease::OutBack)
//                   .Build();
//   object->AddComponent<engine::Animation>()->AddClip(clip, "pop");

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"
#include "platform/ui/tween.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

class AnimationClip {
 public:
  // One property of the object at a path below the animated one ("" for itself).
  struct Track {
    std::string path;
    TweenProperty property = TweenProperty::PositionX;
    // Either key frames...
    AnimationCurve curve;
    // ...or tween segments, each from a value to a value over a span of the clip's time.
    struct Segment {
      float start = 0, duration = 0, from = 0, to = 0;
      engine::Ease ease = engine::Ease::Linear;
    };
    std::vector<Segment> segments;
    float Evaluate(float time) const;
    float end() const;
  };

  class Builder {
   public:
    explicit Builder(std::string name) { clip_->name_ = std::move(name); }
    Builder& Tween(const std::string& path, TweenProperty p, float from, float to, float start, float duration,
                   engine::Ease ease = engine::Ease::Linear);
    Builder& Curve(const std::string& path, TweenProperty p, AnimationCurve curve);
    Builder& Wrap(WrapMode mode) {
      clip_->wrapMode_ = mode;
      return *this;
    }
    std::shared_ptr<AnimationClip> Build();

   private:
    Track& TrackFor(const std::string& path, TweenProperty p);
    std::shared_ptr<AnimationClip> clip_ = std::make_shared<AnimationClip>();
  };

  // From JSON: {"name": "...", "wrap": "once|loop|pingpong|clamp", "tracks": [{"path": "",
  // "property": "scaleX", "keys": [[t, v, inTangent, outTangent], ...]} or {"segments":
  // [{"start": 0, "duration": 0.3, "from": 0, "to": 1, "ease": "outBack"}]}]}.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j);
  static std::shared_ptr<AnimationClip> Load(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  WrapMode wrapMode() const { return wrapMode_; }
  const std::vector<Track>& tracks() const { return tracks_; }
  // Applies the clip at a time to an object's tree.
  void Sample(GameObject* root, float time) const;

 private:
  std::string name_;
  std::vector<Track> tracks_;
  float length_ = 0;
  WrapMode wrapMode_ = WrapMode::Once;
};

// Plays named clips on its object (one at a time).
class Animation : public Cloneable<Animation, Behaviour> {
 public:
  bool playAutomatically = false;
  const char* TypeName() const override { return "Animation"; }
  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
  void RemoveClip(const std::string& name);
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
  int clipCount() const { return static_cast<int>(clips_.size()); }
  // Starts the clip from its beginning; false when there is no clip of that name.
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return !playing_.empty(); }
  bool IsPlaying(const std::string& name) const { return playing_ == name; }

 protected:
  void Update() override;

 private:
  std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
  std::string playing_;
  float time_ = 0;
};

// States, parameters and transitions of an animator; shared by the animators that use it.
class AnimatorController {
 public:
  enum class ParameterType { Bool, Float, Int, Trigger };
  struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0;
  };
  struct State {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be none
    float speed = 1;
  };
  enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
  struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<Condition> conditions;
    float duration = 0;  // seconds the animator stays "in transition"
    bool hasExitTime = false;
    float exitTime = 1;  // fraction of the source state's clip
  };

  std::vector<Parameter> parameters;
  std::vector<State> states;  // the first is the default state
  std::vector<Transition> transitions;

  const State* FindState(const std::string& name) const;

  // A panel's controller: states "CLOSE" (default) and "OPEN", a bool "open"; opening plays the
  // open clip, closing the close clip, and the animator is in transition while it plays.
  static std::shared_ptr<AnimatorController> OpenClose(std::shared_ptr<AnimationClip> openClip,
                                                       std::shared_ptr<AnimationClip> closeClip);
};

class Animator : public Cloneable<Animator, Behaviour> {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  const char* TypeName() const override { return "Animator"; }
  // A stable number for a parameter name.
  static int StringToHash(const std::string& name);

  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(const std::string& name) const;
  bool GetBool(int id) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  // Jumps to a state now (its clip from the start).
  void Play(const std::string& state);
  // The current state (the target of a running transition counts only once it is over).
  const std::string& currentStateName() const { return current_; }
  bool IsCurrentState(const std::string& name) const { return current_ == name; }
  bool IsInTransition(int layer = 0) const { return layer == 0 && !next_.empty(); }
  // Time in the current (or entered) state's clip, as a fraction of its length.
  float normalizedTime() const;
  // Advances by a time step now (Update does it with the frame's time).
  void Step(float seconds);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Reset();
  void Enter(const std::string& state, float transitionSeconds);
  bool ConditionsHold(const AnimatorController::Transition& t) const;
  void ConsumeTriggers(const AnimatorController::Transition& t);
  float Value(const std::string& name) const;
  void SetValue(const std::string& name, float value);
  std::string NameOf(int id) const;

  std::map<std::string, float> values_;
  std::string current_;
  std::string next_;        // target of the running transition
  float transitionLeft_ = 0;
  float stateTime_ = 0;     // time in the clip that plays
};

}  // namespace engine
