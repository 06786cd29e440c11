#pragma once
// The challenges: the configuration and definitions of the remote configuration and the player's
// challenge list of the player data. This holds what the sign-in hands over so far; counting,
// claiming and the top-up come with the rest of progression.

#include <map>
#include <string>

class ChallengeManager {
 public:
  static ChallengeManager& Instance();

  // The configuration ("ChallengeConfig"), the definitions by key ("Challenges..."), and the
  // player's list ("UserChallengeData") as JSON texts.
  std::string config;
  std::map<std::string, std::string> definitions;
  std::string userChallengeData;
  bool challengeLoaded = false;
  bool userChallengeDataLoaded = false;
  bool active = false;

  void SetConfig(const std::string& json);
  void HandleChallenges(const std::string& key, const std::string& json);
  void SetChallengeLoaded();
  // Replaces the player's list.
  void LoadUserChallengeData(const std::string& json);
  // The player's list is loaded (also without the key); the challenges become active.
  void LoadUserChallengeDataDone();
};
