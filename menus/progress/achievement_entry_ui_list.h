#pragma once
// The rows of the achievements page: title, next goal, three level pucks, a progress bar and the
// claim button; a claimable achievement raises the bottom bar's badge once per claimable state.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/lists.h"
#include "progression/achievements/achievement.h"

class AchievementEntryUIListElement : public MirellFramework::UI::BaseListElement<AchievementPtr> {
 public:
  engine::Ref<engine::Image> _bg;
  std::shared_ptr<engine::Sprite> _bgNotCompleted, _bgCompleted, _bgCollected;
  engine::Ref<engine::Image> _bgPucks;
  std::shared_ptr<engine::Sprite> _bgPucksNotCompleted, _bgPucksCompleted;
  std::array<engine::Ref<engine::Image>, 3> _pucks;
  std::shared_ptr<engine::Sprite> _puckGrayed, _pucksLighted;
  engine::Ref<engine::Text> _name, _subtitle, _ratioText, _tickets;
  engine::Ref<engine::GameObject> _completedPanel, _rewardPanel, _ratioPanel, _progressBarGlow, _collectText;
  // Its fill area is the parent of its fill; it has a child named "background".
  engine::Ref<engine::Slider> _progressBar;
  engine::Ref<engine::Button> _buttonRewards;

  // The achievement whose change event the row listens to.
  AchievementPtr copyData;
  // The achievements this row announced to the badge (made on first use).
  std::optional<std::vector<std::string>> achievementsList;

  void UpdateElement() override;
  void OnButtonRewards();

  // The bar of a lower-is-better achievement (Training, ChampionsRoad, BeProud): levels, not the
  // raw progress. {maximum, value}.
  static std::pair<int, int> LevelBar(const Achievement& achievement);
  static bool LowerIsBetter(Achievements type);

  const char* TypeName() const override { return "AchievementEntryUIListElement"; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Unbind();
  bool Announced(const std::string& name) const;
  void Forget(const std::string& name);
  void SetBar(int maximum, int value);
  int listener_ = -1;
};

class AchievementEntryUIList : public MirellFramework::UI::BaseList<AchievementPtr> {
 public:
  const char* TypeName() const override { return "AchievementEntryUIList"; }
};

// An achievement row, 1000 x 280 units, with every widget of the row set.
engine::TemplateRef MakeAchievementEntryTemplate();
