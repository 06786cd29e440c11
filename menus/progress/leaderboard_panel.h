#pragma once
// The lobby's leaderboard page: players ranked by their cups in three tabs (the world, 20 places
// at a time; the places around the local player within the local player's league; the friends
// with the local player), the current season and its time left, and the platform and social
// sign-in on the friends tab. A row opens that player's profile.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/lists.h"
#include "framework/ui/panel.h"
#include "match/model/figure.h"

struct LeaderboardEntry {
  std::string DisplayName;
  std::string PlayFabId;
  int Position = 0;
  int StatValue = 0;
  Logo icon = Logo::club01;
  int league = 8;
  bool isOwnUser = false;
  int positionLocal = 0;
  bool operator==(const LeaderboardEntry&) const = default;
};

class LeaderboardEntryUIListElement : public MirellFramework::UI::BaseListElement<LeaderboardEntry> {
 public:
  engine::Ref<engine::Text> _playerPosition, _playerName, _playerStatValue, _playerLeague;
  engine::Ref<engine::Image> _playerTeamImage, _backgroundImage, _cupsBackgroundImage;
  std::shared_ptr<engine::Sprite> _ownerBackgroundTexture, _ownerCupsGackgroundTexture, _otherPlayersBackgroundTexture,
      _otherPlayersCupsBackgroundTexture;
  void UpdateElement() override;
  // The own entry's name unchanged; another player's masked when it holds a listed word.
  std::string CheckForSwears(const std::string& displayName) const;
  const char* TypeName() const override { return "LeaderboardEntryUIListElement"; }
};

class LeaderboardEntryUIList : public MirellFramework::UI::BaseList<LeaderboardEntry> {
 public:
  const char* TypeName() const override { return "LeaderboardEntryUIList"; }
};

class LeaderboardPanel : public MirellFramework::UI::Panel,
                         public MirellFramework::IEventHandler<OnSocialEvent>,
                         public MirellFramework::IEventHandler<MirellFramework::OnLanguageChanged> {
 public:
  using Entries = std::vector<engine::services::PlayerLeaderboardEntry>;
  // An answer later than this clears the request, so the page can ask again.
  static constexpr double kRequestTimeoutSeconds = 15;
  static constexpr const char* kTimeoutKey = "LeaderboardRequestTimeout";

  // The name and logo other devices read out of a backend display name.
  struct ParsedName {
    std::string name;
    Logo icon = Logo::club01;
  };
  static ParsedName ParseDisplayName(const std::string& backendName);

  // The span to the season's end, 18:00 UTC on the month's last day (the next month's once that
  // has passed), in whole minutes rounded up.
  struct SeasonLeft {
    int year = 0, month = 0;
    int days = 0, hours = 0, minutes = 0;
  };
  static SeasonLeft SeasonTimeLeft(int64_t utcMilliseconds);

  engine::Ref<engine::ScrollRect> _scrollbarLeaderboard, _scrollbarLeaderboardFriends;
  engine::Ref<LeaderboardEntryUIList> _leaderboard, _leaderboardFriends;
  engine::Ref<engine::Button> _worldButton, _yourPositionButton, _friendButton;
  engine::Ref<engine::Text> _textWorldButton, _textYourPositionButton, _textFriendButton;
  engine::Color _colorClickedButton = engine::Color::FromRGBA8(14, 32, 58);
  engine::Color _colorNotClickedButton = engine::Color::White();
  engine::Ref<engine::Button> _connectFacebook, _disconnectFacebook;
  engine::Ref<engine::Text> _nameFacebook;
  engine::Ref<engine::Button> _connectGameCenter, _disconnectGameCenter;
  engine::Ref<engine::Text> _connectGameCenterText;
  engine::Ref<engine::Image> _connectGameCenterImage, _disconnectGameCenterImage;
  std::shared_ptr<engine::Sprite> _connectGameCenterAndroidSprite;
  engine::Ref<engine::GameObject> _social;
  engine::Ref<engine::GameObject> _loadingFriends;
  engine::Ref<engine::Text> _currentSeason, _currentSeasonTimeLeft;
  LeaderboardType leaderboardType = LeaderboardType::WORLD;

  // Refreshes the current tab; the argument is not used.
  void GetNewData(int start = 0);
  void ShowLeaderBoard();
  void OnWorldButtonClick();
  void OnYourPositionButtonClick();
  void OnFriendButtonClick();
  void OnScrollValueChanged(engine::Vector2 position);
  void callbackLeaderboard(LeaderboardType type, const Entries& entries);
  void callbackLeaderboardFriends(LeaderboardType type, const Entries& entries);
  bool AddRange(LeaderboardType type, const Entries& entries);
  LeaderboardEntry doLeaderboardEntry(const engine::services::PlayerLeaderboardEntry& entry) const;
  LeaderboardEntry doLeaderboardEntry(const FriendEntry& entry) const;
  void CheckIfNewFriends();
  engine::Task CenterOnOwner(float ownerPosition);
  void CurrentSeasonTimeLeft();
  void Handle(OnSocialEvent& e) override;
  void Handle(MirellFramework::OnLanguageChanged& e) override;
  void OnButtonSignup();
  void OnButtonSignOut();
  void onLinkFacebookConnect();
  void onLinkFacebookDisConnect();
  void OnFacebookName(const std::string& facebookName);
  void SocialOn();
  void SocialOff();
  void GetFriends() { GetNewData(); }
  // A test generator, bound to nothing: world places start to end - 1 named "hello", each with a
  // statistic value from 1 to 9999.
  void AddData(int start, int end);
  // A row's tap: the player's profile, read-only unless the row is the local player's.
  void OnRowClicked(const LeaderboardEntry& entry);

  bool handlingScrollBar() const { return _handlingScrollBar; }
  const std::vector<LeaderboardEntry>& worldEntries() const { return _world; }
  const std::vector<LeaderboardEntry>& yourPositionEntries() const { return _yourPosition; }
  const std::vector<LeaderboardEntry>& friendEntries() const { return _friend; }
  const char* TypeName() const override { return "LeaderboardPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BuildLayout();
  void SelectTab(LeaderboardType type);
  void ShowPlatformButtons();
  void ShowSocialButtons();
  // Marks the running request finished: its flag, its indicator and its time-out.
  void EndRequest();
  // Wraps an answer so that it runs only for the request that is still running.
  PlayFabManager::LeaderboardCallback Answer(bool friends);

  engine::TaskHandle _centering;
  bool _handlingScrollBar = false;
  uint64_t _request = 0;
  std::vector<LeaderboardEntry> _world, _yourPosition, _friend;
  MirellFramework::Subscriptions subscriptions_;
};
