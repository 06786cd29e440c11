#pragma once
// The full card of one figure as seen by one player: number, name, years, team, season art and
// code, types, points, seven statistic bars with the hot and cold marks, the bonus text and the
// favourite toggle. On the locker page it carries one trade button (offer or wish, or their
// withdrawal) with the confirmation and refusal windows. In the match's tutorial it runs the
// three-step card tutorial.

#include <array>
#include <functional>
#include <memory>

#include "framework/ui/panel.h"
#include "match/model/figure.h"
#include "match/model/user.h"

class FigureStatsCardPanel : public MirellFramework::UI::Panel {
 public:
  engine::Ref<engine::Text> _id, _name, _years, _seasonCode, _type, _points, _bonusText, _favoriteButtonText;
  engine::Ref<engine::Image> _figureImage, _team, _skills, _bonus, _background, _bgGlow;
  engine::Ref<engine::Image> _shortPass, _longPass, _shotBlock, _faceOff, _interception, _pass, _shot;
  engine::Ref<engine::GameObject> _buttonsPanel;
  engine::Ref<engine::Button> _favoriteButton, _closeButton;
  // Children of _buttonsPanel; one of the two is shown.
  engine::Ref<engine::Button> _tradePanelButtonOffer, _tradePanelButtonWish;
  engine::Ref<engine::Text> _tradePanelButtonOfferText, _tradePanelButtonWishText;
  FigurePtr _figure;
  UserPtr _user;
  std::array<engine::Color, 4> _bgNameColorsPerQuality;

  static constexpr int kPuckSlots = 10;

  void InitPanel(const UserPtr& user, const FigurePtr& figure);
  // The answer to the accepted-trades read of the locker: true closes the card and shows them.
  void CallBackTrade(bool flag);
  // Shows _buttonsPanel with the trade button that fits the figure: the wish withdrawal, the
  // offer withdrawal, the offer of an owned figure, or else the wish; the favourite button only
  // beside an offer of an owned figure.
  void SetTradingButtons();
  // Withdraws the offer after a confirmation, or checks the offer's rules and asks for
  // confirmation or says why not.
  void OntradePanelButtonOffer();
  // Withdraws the wish after a confirmation (unless it is the last of its quality while an offer
  // of that quality stands), or sends the wish at once.
  void OntradePanelButtonWish();
  // The yes/no window "TradingModalWindow" over the card's figure; no runs OnNoTrade.
  void doModalWindowConfirm(std::function<void()> onYes, const std::string& message, const std::string& type = "");
  // The one-button refusal window; OK runs OnNoTrade.
  void doPopup(const std::string& title, const std::string& message, const std::string& type = "");
  void OnNoTrade();
  void Close() override;
  void CloseCard();
  void HideButtonPanels();
  void HideBackground();
  void OnFavoriteButtonClicked();
  // One statistic bar: shown for a value above 0 (and the faceoff bar of a pure defender), its
  // line sprite, the automatic-success label above 9, base pucks below 9, hot or cold marks.
  void update(engine::Image* bar, int value, bool dark, bool isFaceoff, int delta);
  void WriteCanvas(const std::string& text);

  // The card of this device, none before one was made.
  static FigureStatsCardPanel* CurrentOrNull();
  // Builds the card (hidden) under `parent`; a card that is not the device's (one shown inside
  // another screen) is left out of CurrentOrNull.
  static FigureStatsCardPanel* Create(engine::GameObject* parent, bool devicesCard = true);
  const char* TypeName() const override { return "FigureStatsCardPanel"; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CardTutorial(int step);
  // Gives the card's fixed art its sprites, once: on the first showing or setting up.
  void LoadArt();
  bool devicesCard_ = true;
  bool built_ = false, artLoaded_ = false;
};

// The "S{0}:{1:00}" code of a figure (season 0 reads "E-S3").
std::string SeasonCode(const Figure& figure);
