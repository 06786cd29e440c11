/*
 * Defines event classes that are told apart by their C++ type. Some carry a value set in the
 * constructor; the others consist of the type alone, so a handler learns only that they happened.
 */
#pragma once
// Application-level events: screens, profile, language and first-steps milestones.

#include <string>

#include "framework/core/event_dispatcher.h"
#include "framework/events/languages.h"

namespace engine {
// A declaration is enough for the pointer below and spares this header the engine include.
class Behaviour;
}

namespace MirellFramework {

class OnBottomMenuInitialized : public Event {
 public:
  explicit OnBottomMenuInitialized(engine::Behaviour* menu = nullptr) : bottomMenu(menu) {}
  // A plain pointer that does not own the menu; it is null by default, so a handler must test it.
  engine::Behaviour* bottomMenu;
};

class OnEndSeasonReward : public Event {
 public:
  explicit OnEndSeasonReward(int oldLeague = 0) : oldSeasonLeague(oldLeague) {}
  int oldSeasonLeague;
};

class OnGotoPanel : public Event {
 public:
  explicit OnGotoPanel(std::string name = "") : PanelName(std::move(name)) {}
  std::string PanelName;
};

class OnIncompleteShop : public Event {
 public:
  explicit OnIncompleteShop(std::string id = "") : itemId(std::move(id)) {}
  std::string itemId;
};

class OnLanguageChanged : public Event {
 public:
  explicit OnLanguageChanged(Languages language) : Language(language) {}
  // Being const, it also rules out assigning one such event to another; the language has to be
  // given at construction.
  const Languages Language;
};

class OnLeagueChangeEvent : public Event {
 public:
  explicit OnLeagueChangeEvent(int league) : League(league) {}
  OnLeagueChangeEvent(int league, bool validate) : League(league), Validate(validate) {}
  int League;
  // Stays false when the event is made from a league alone.
  bool Validate = false;
};

class OnEndedTutorial : public Event {};
class OnSceneLoaded : public Event {};
class OnCloseModalWindow : public Event {};
class OnFigureEvent : public Event {};
class OnLockerPanelInitialized : public Event {};
class OnFirstTimePlaying : public Event {};
class OnOpenStarterPack : public Event {};
class OnStarterPackFinish : public Event {};
class OnFirstGameLaunched : public Event {};
class OnPlaceFirstFigure : public Event {};
class OnFirstMatchStart : public Event {};
class OnFirstGoal : public Event {};
class OnFirstGoalTaken : public Event {};
class OnFirstTimeSwap : public Event {};
class OnInAppError : public Event {};
class OnUpdateNeeded : public Event {};

}  // namespace MirellFramework
