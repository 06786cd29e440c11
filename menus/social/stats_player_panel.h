#pragma once
// The player profile screen: name, team logo, league, cups within the league and the statistics
// of one player. On the local player's own profile the name, logo and banner can be changed
// (among the player's own logos and banners); closing the screen after a change stores them.

#include <string>

#include "framework/core/subscriptions.h"
#include "framework/events/application_events.h"
#include "framework/ui/lists.h"
#include "framework/ui/panel.h"
#include "match/model/user.h"

struct TeamIcon {
  Logo name = Logo::blank;
  bool operator==(const TeamIcon&) const = default;
};

struct BannerIcon {
  Banner name = Banner::basic;
  bool operator==(const BannerIcon&) const = default;
};

class TeamListElement : public MirellFramework::UI::BaseListElement<TeamIcon> {
 public:
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _teamLogo;
  void UpdateElement() override;
  const char* TypeName() const override { return "TeamListElement"; }
};

class TeamSelectedElement : public MirellFramework::UI::BaseListElement<TeamIcon> {
 public:
  engine::Ref<engine::Image> _teamLogo;
  void UpdateElement() override;
  const char* TypeName() const override { return "TeamSelectedElement"; }

 protected:
  void Awake() override;
};

class TeamList : public MirellFramework::UI::BaseList<TeamIcon> {
 public:
  const char* TypeName() const override { return "TeamList"; }
};

class TeamSelectBox : public MirellFramework::UI::BaseSelectBox<TeamIcon, TeamList> {
 public:
  const char* TypeName() const override { return "TeamSelectBox"; }
};

class BannerListElement : public MirellFramework::UI::BaseListElement<BannerIcon> {
 public:
  engine::Ref<engine::Text> _name;
  engine::Ref<engine::Image> _BannerLogo;
  void UpdateElement() override;
  const char* TypeName() const override { return "BannerListElement"; }
};

class BannerSelectedElement : public MirellFramework::UI::BaseListElement<BannerIcon> {
 public:
  engine::Ref<engine::Image> _BannerLogo;
  void UpdateElement() override;
  const char* TypeName() const override { return "BannerSelectedElement"; }

 protected:
  void Awake() override;
};

class BannerList : public MirellFramework::UI::BaseList<BannerIcon> {
 public:
  const char* TypeName() const override { return "BannerList"; }
};

class BannerSelectBox : public MirellFramework::UI::BaseSelectBox<BannerIcon, BannerList> {
 public:
  const char* TypeName() const override { return "BannerSelectBox"; }
};

class StatsPlayerPanel : public MirellFramework::UI::Panel,
                         public MirellFramework::IEventHandler<MirellFramework::OnLanguageChanged> {
 public:
  // The characters a typed name may have: the backend's 29 less the prefix of id and logo.
  static constexpr int kNameCharacterLimit = 20;

  struct CupsRange {
    float minValue = 0, maxValue = 0, value = 0;
  };
  // The slider of league L (1 top .. 8) over the descending thresholds: league 8 from 0 to the
  // last threshold, another league from its own threshold to the next one up; the value kept
  // within (a top-league player above the top threshold sees it full).
  static CupsRange CupsSlider(const std::vector<int>& stepCups, int league, int cups);
  // At least three digits: 7 gives "007", 1234 gives "1234".
  static std::string Counter(int value);
  // Whether a typed name can be stored: no "|" (other devices read a logo after it) and no
  // control or line-break characters.
  static bool AcceptableName(const std::string& name);
  // The local player's achievements in state Completed.
  static int CompletedAchievements();

  engine::Ref<engine::Text> _title, _league, _played, _playedWin, _consecutiveWin, _topCups, _displayName, _ratioCups,
      _ownedFigures, _statsPlayedGames, _statsTotalWins, _statsWinStreaks, _statsMaxCups, _statsFiguresOwned,
      _statsTradedFigures, _statsAchievementsCompleted, _statsSeasonPlayed, _statsTeamLogoCollected, _tutorialPanel;
  // Says why a typed name was refused; hidden otherwise.
  engine::Ref<engine::Text> _nameRefused;
  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::Slider> _sliderCups;
  engine::Ref<TeamSelectBox> _teamSelectBox;
  engine::Ref<BannerSelectBox> _bannerSelectBox;
  engine::Ref<engine::InputField> _inputField;
  engine::Ref<engine::Button> _editUsernameButton, _editLogoButton, _closeButton;
  engine::Ref<engine::GameObject> _statsPanel;

  // Fills the panel for a profile; it is the own profile exactly when it is the local player's
  // own record (the top bar's, or a leaderboard row of the local backend id), never by its name.
  void Setup(const UserPtr& userRef);
  void ShowTutorialPanel(bool showUI);
  void EditUsernameButtonClickHandler();
  void Close() override;
  void ChangeUserName(const std::string& text);
  void TeamSelectBoxSelectedHandler(TeamIcon icon);
  void BannerSelectBoxSelectedHandler(BannerIcon banner);
  void Handle(MirellFramework::OnLanguageChanged& e) override;

  const UserPtr& user() const { return _user; }
  const UserPtr& shown() const { return _shown; }
  bool isOwner() const { return _isOwner; }
  bool usernameOrIconHasChanged() const { return _usernameOrIconHasChanged; }
  bool tutorialChangeName() const { return _tutorialChangeName; }
  const char* TypeName() const override { return "StatsPlayerPanel"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void BuildLayout();
  void Wire();

  UserPtr _user;
  UserPtr _shown;
  bool _isOwner = false;
  bool _usernameOrIconHasChanged = false;
  bool _tutorialChangeName = false;
  bool _wired = false;
  MirellFramework::Subscriptions subscriptions_;
};
