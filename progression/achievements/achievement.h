#pragma once
// One achievement: three levels, each with a target and a ticket reward set remotely, the
// player's progress and claimed levels, and the state rules that make it claimable.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/event_dispatcher.h"

enum class Achievements : int {
  None = 0,
  Gamer = 1,
  Collector = 2,
  GeneralTrader = 3,
  Training = 4,
  ChampionsRoad = 5,
  ForGlory = 6,
  MostValuablePlayers = 7,
  KingofShots = 8,
  Goaler = 9,
  GetLucky = 10,
  Friendly = 11,
  BeProud = 12,
  Bigfan = 13,
  CollectorCommon = 14,
  Strategist = 15,
  FindingTheGem = 16,
  Logomaniac = 17,
  GoodTrader = 18,
  SuperTrader = 19,
  EpicTrader = 20,
};
constexpr int kAchievementsCount = 20;

// The name of an achievement as its keys write it ("Gamer"); the number for an unknown value.
std::string ToString(Achievements value);
// The achievement of an exact name; none for another text (and for "None").
std::optional<Achievements> AchievementsFromName(const std::string& name);

enum class AchievementsType : int { None = 0, Game = 1, Season = 2, League = 3, Collection = 4, Customatization = 5, Trading = 6 };

class Achievement {
 public:
  enum class State : int { InProgress = 0, AskedToGrab = 1, Completed = 2 };

  explicit Achievement(Achievements type = Achievements::None) : Type(type) {}

  Achievements Type;
  AchievementsType Kind = AchievementsType::None;
  // Targets and ticket rewards of levels 1, 2, 3.
  std::array<int, 3> Config{};
  std::array<int, 3> TicketsConfig{};
  State currentState = State::InProgress;
  // The state the achievements screen drew last.
  State previousState = State::InProgress;
  // Progress or level changed since the last save.
  bool Changed = false;
  int CustomData = 0;
  bool WholeNumbers = true;
  bool isProgressBar = true;
  // Levels claimed, 0..3; the next level to reach is Collected + 1.
  int Collected = 0;
  // Follows its own state rule (lower is better for Training, ChampionsRoad and BeProud).
  bool Manual = false;
  std::string Name;
  std::string SubTitle;

  // The progress. Setting it marks the change, saves (unless the kind is Game) and evaluates
  // the state again.
  int Current() const { return _current; }
  void SetCurrent(int value);
  // The first level index whose target is at least the progress, else 2; its target.
  int Step() const;
  int CurrentMax() const { return Config[static_cast<size_t>(Step())]; }
  // The reward of the next claim; 0 once every level is claimed.
  int Tickets() const { return Collected >= 0 && Collected < 3 ? TicketsConfig[static_cast<size_t>(Collected)] : 0; }
  // The player state text: [Collected, current, currentState].
  std::string Json() const;
  const std::string& JsonConfig() const { return _jsonConfig; }

  // A configuration text: seven integers [kind, target1..3, tickets1..3]; anything else is
  // ignored.
  void UpdateConfig(const std::string& json);
  // A player state text: three integers [Collected, current, state]; anything else is ignored.
  void UpdateUser(const std::string& json);
  // Evaluates the state; `loadingInfo` while restoring saved states (no platform unlock then).
  void UpdateCurrentValues(bool save, bool loadingInfo);
  // The claim of the next level; nothing unless claimable.
  void GrabDone();
  // Tells the listeners, then saves unless the kind is Game.
  void SendChange(bool saveLocal = false);

  // Listeners of OnAchievementChange; the id is for removing it.
  int AddOnAchievementChange(std::function<void()> listener);
  void RemoveOnAchievementChange(int id);

  // "Achievement<Name>Title" and "Achievement<Name>SubTitle".
  std::string TitleKey() const { return "Achievement" + ToString(Type) + "Title"; }
  std::string SubTitleKey() const { return "Achievement" + ToString(Type) + "SubTitle"; }
  // The platform's identifier of a level (1..3): "<Name>01".
  std::string PlatformId(int level) const;

 private:
  void SetSubTitle(int target);
  void Save();

  int _current = 0;
  std::string _jsonConfig;
  int nextListener_ = 0;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
};

using AchievementPtr = std::shared_ptr<Achievement>;

// A level was claimed.
class OnAchievementClaimedEvent : public MirellFramework::Event {
 public:
  explicit OnAchievementClaimedEvent(AchievementPtr a = nullptr) : achi(std::move(a)) {}
  AchievementPtr achi;
};

// Declared for their listeners; nothing publishes them.
class OnAchievementClaimableEvent : public MirellFramework::Event {
 public:
  explicit OnAchievementClaimableEvent(AchievementPtr a = nullptr) : achi(std::move(a)) {}
  AchievementPtr achi;
};
class OnNewAchievementEvent : public MirellFramework::Event {
 public:
  explicit OnNewAchievementEvent(AchievementPtr a = nullptr) : achi(std::move(a)) {}
  AchievementPtr achi;
};
class OnAchievementsLoaded : public MirellFramework::Event {};
