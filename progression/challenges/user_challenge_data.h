#pragma once
// One challenge of the player's list and its stored JSON form (player data "UserChallengeData":
// a list of objects with the members in field order).

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct UserChallengeData {
  enum class State : int { Active = 0, Completed = 1, Claimed = 2, PlaceHolder = 3, Cancelled = 4 };

  State ChallengeState = State::Active;
  std::string ID;
  int Count = 0;
  int IndexTime = 0;
  std::chrono::system_clock::time_point InfoTime{};
  std::string RandomFigure;
  std::string Payload;

  void SetCompleted() { ChallengeState = State::Completed; }
  void SetClaimed() { ChallengeState = State::Claimed; }
  void SetPlaceHolder() { ChallengeState = State::PlaceHolder; }
  void SetActive() { ChallengeState = State::Active; }
  void GetActive() { SetActive(); }
  // Cancelled, stamped with `now`.
  void SetCancelled(std::chrono::system_clock::time_point now) {
    ChallengeState = State::Cancelled;
    InfoTime = now;
  }
  bool IsActive() const { return ChallengeState == State::Active; }
  bool IsCompleted() const { return ChallengeState == State::Completed; }
  bool IsClaimed() const { return ChallengeState == State::Claimed; }
  bool IsPlaceHolder() const { return ChallengeState == State::PlaceHolder; }
  bool IsCancelled() const { return ChallengeState == State::Cancelled; }

  nlohmann::ordered_json ToJson() const;
  // None when a member has the wrong type, the state is unknown or the date does not read.
  static std::optional<UserChallengeData> FromJson(const nlohmann::json& value);
};

using UserChallengeDataPtr = std::shared_ptr<UserChallengeData>;

std::string ToString(UserChallengeData::State state);
// "2026-04-10T12:00:00Z"; the reader also takes fractions of a second and an offset of +00:00.
std::string IsoText(std::chrono::system_clock::time_point t);
std::optional<std::chrono::system_clock::time_point> ParseIsoText(const std::string& text);
