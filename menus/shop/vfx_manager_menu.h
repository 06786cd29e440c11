#pragma once
// The pack opening drawn in the menu, driven by the steps of OnShopEvent: the pack's art with its
// glow and flash at the start, then for each figure its figurine and card sliding in with spark
// bursts; after each tap it posts the step that shows the figure (figurineGlow), and at the close
// it refreshes the locker badge.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/shop_events.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "platform/engine/task.h"
#include "platform/ui/ui.h"

class FigureStatsCardPanel;

// A small particle system of the opening: its child images move by the device's game time
// since the object was shown. A burst flies out and fades once over its duration; a glow pulses;
// a ring grows and fades. Looping systems start again after each duration.
class ParticleEffect : public engine::Behaviour {
 public:
  enum class Shape { Burst, Glow, Ring };
  Shape shape = Shape::Burst;
  float duration = 1.0f;
  bool loop = false;
  engine::Color startColor = engine::Color::White();
  // How far a burst's particles fly, in canvas units.
  float reach = 300;
  // Degrees per second the whole system turns.
  float spin = 0;

  // Builds a system of `count` particles of the sprite, each of the size, under the parent; the
  // sprite is loaded when the system is first shown.
  static ParticleEffect* Create(const std::string& name, engine::GameObject* parent, Shape shape, const std::string& sprite,
                                int count, engine::Vector2 size, float duration, bool loop);
  const char* TypeName() const override { return "ParticleEffect"; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Place(double elapsed);
  // Gives the particles their sprite, once.
  void LoadArt();
  double start_ = 0;
  std::string sprite_;
  bool artLoaded_ = false;
};

class VFXManagerMenu : public engine::Behaviour, public MirellFramework::IEventHandler<OnShopEvent> {
 public:
  // Pack art and the shield or logo over it; the team pack's name.
  engine::Ref<engine::Image> _imagePack, _logoImagePack;
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::GameObject> _glowPack, _flashPack;
  engine::Ref<engine::Image> _figurinePack;
  engine::Ref<engine::GameObject> _glowCard, _glowFigure, _glowFigureConstant;
  engine::Ref<engine::GameObject> _sparks, _behindCardSparks, _figureExpand;
  // The sliding card and the figure card inside it.
  engine::Ref<engine::GameObject> _card;
  engine::Ref<FigureStatsCardPanel> _newCard;
  engine::Ref<engine::GameObject> _panelFigurine;
  engine::Ref<engine::Text> _panelFigurineText, _topFigurineText, _bottomFigurineText;

  // Seconds each effect object stays shown after a burst starts; one without stays shown.
  std::unordered_map<const engine::GameObject*, float> durations;
  // Slide-in positions, in scene units (kPixelsPerUnit canvas units each).
  float cardStart = -6.78f, cardEnd = -0.05f, figureStart = 6.78f, figureEnd = 1.71f;
  static constexpr float kPixelsPerUnit = 192;  // the reference canvas is 10 units tall
  // The new figures of the opening still to be counted in the collected count.
  std::vector<uint32_t> _sequenceSize;

  // Hides every part of the opening.
  void Disable();
  void Handle(OnShopEvent& event) override;
  // The pack's art, and the new figures among the opening's ids.
  void bundleGlow(const OnShopEvent& event);
  void tapToOpen(int id);
  void figurineGlow(int id);
  // Fills the card of the figure with this id (the catalogue's first figure when it is unknown):
  // its name, the collected count (the figures still to come not yet counted) and whether it is
  // new or one more of a figure owned before this grant.
  void SetCard(int id);
  // Slides the card and the figurine in from the sides, once per frame.
  engine::Task LerpImages();
  // Shows the effect; hides it again after its recorded duration.
  engine::Task WaitExplosure(engine::GameObject* effect);
  // Records the longest duration of the object's particle systems, unless it has one already.
  void SetDuration(engine::GameObject* effect);

  // The slide-in positions in scene units.
  float CardX() const;
  float FigurineX() const;

  // The opening of the current device's menu, none without one.
  static VFXManagerMenu* CurrentOrNull();
  // Builds the opening's pictures on a canvas of its own above the windows; nothing on it takes
  // a touch, so the window's buttons stay reachable.
  static VFXManagerMenu* Create(engine::GameObject* parent = nullptr);
  const char* TypeName() const override { return "VFXManagerMenu"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void StartBurst(engine::GameObject* effect);
  MirellFramework::Subscriptions subscriptions_;
  engine::TaskHandle lerp_;
  std::unordered_map<const engine::GameObject*, engine::TaskHandle> bursts_;
};
