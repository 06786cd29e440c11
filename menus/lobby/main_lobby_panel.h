#pragma once
// The lobby: a strip of five full-width pages (achievements, leaderboard, play, locker, shop)
// that follows the finger, turns one page when a swipe goes past 400 units and glides to the page
// asked. It handles GoToPanel in the menu scene and publishes MainPanelChangedEvent after every
// change of page.

#include <vector>

#include "framework/core/command_dispatcher.h"
#include "framework/core/event_dispatcher.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/panel.h"

class MainPanelChangedEvent : public MirellFramework::Event {
 public:
  explicit MainPanelChangedEvent(MirellFramework::UI::Panel* shown = nullptr) : panel(shown) {}
  engine::Ref<MirellFramework::UI::Panel> panel;
};

class MainLobbyPanel : public engine::Behaviour,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler,
                       public MirellFramework::ICommandHandler<MirellFramework::UI::GoToPanel> {
 public:
  // A swipe longer than this (in the panel's local units) turns one page.
  static constexpr float kTurnDistance = 400;

  engine::Ref<engine::GameObject> content;
  std::vector<engine::Ref<MirellFramework::UI::Panel>> mainPanels;
  float _speed = 15;
  float beginDragPosition = 0;
  float lastPosition = 0;
  float clampedXpos = 0;
  int maxPage = 0;
  float width = 0;

  // The page shown or being glided to (-1 until a lobby has started); kept across scenes.
  static int& currentPage();
  static int& LockerPage();
  static int& AchievementPage();

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Execute(MirellFramework::UI::GoToPanel& command) override;

  // The lobby of the current scene, or none.
  static MainLobbyPanel* CurrentOrNull();
  const char* TypeName() const override { return "MainLobbyPanel"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  float LocalX(const engine::PointerEventData& e) const;
  int IndexOf(const MirellFramework::UI::Panel* panel) const;
  engine::Task Glide();
  bool registered_ = false;
};

// On a scroll view inside a page: the first touch stops its inertia while its page is shown.
class StopScrollRectOnTouch : public engine::Behaviour {
 public:
  enum class LobbyPanelType { NONE = 0, ACHIEVEMENT = 1, LEADERBOARD = 2, PLAY = 3, LOCKER = 4, SHOP = 5 };
  LobbyPanelType _lobbyPanelType = LobbyPanelType::NONE;
  int _previousTouchCount = 0;
  engine::Ref<engine::ScrollRect> _myScrollRect;
  const char* TypeName() const override { return "StopScrollRectOnTouch"; }

 protected:
  void Start() override;
  void Update() override;
};

// On elements inside a page's scroll view: hands clearly horizontal drags up to the strip.
class MainMenuBubbleUpScript : public engine::Behaviour,
                               public engine::IBeginDragHandler,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
 public:
  engine::Vector3 _mousePosition;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  const char* TypeName() const override { return "MainMenuBubbleUpScript"; }
};
