#include "menus/figure_stats_card_panel.h"

#include <cstdio>

#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/user_data_manager.h"
#include "framework/core/resources_cache.h"
#include "framework/events/languages.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "match/flow/match_facts.h"
#include "match/model/bonus_controller.h"
#include "match/model/game_configuration.h"
#include "match/scene/figure_selection_element.h"
#include "match/scene/figure_selection_panel.h"
#include "match/scene/game_scene_manager.h"
#include "match/scene/game_message_panel.h"
#include "match/scene/leave_game_window.h"
#include "match/scene/touch_icon_panel.h"
#include "match/scene/tutorial_message_panel.h"
#include "menus/collection/locker_panel.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/engine/device.h"

using MirellFramework::ResourcesCache;
using MirellFramework::TextExtensions;

namespace {

struct CardSlot {
  engine::Ref<FigureStatsCardPanel> card;
};

std::string ActiveScene() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  return scene ? scene->name() : std::string();
}

void Sound(MirellFramework::TypeOfSound s) { MirellFramework::SoundManager::PlaySound(s, 1, 1); }

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) { return ResourcesCache::Load<engine::Sprite>(path); }

engine::Text* MakeText(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box) {
  auto* t = engine::ui::CreateText(name, parent, "", size, at, box);
  t->color = engine::Color::White();
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

engine::Image* MakeBar(const char* name, engine::GameObject* parent, engine::Vector2 at, const char* stat) {
  auto* bar = engine::ui::CreateImage(name, parent, engine::Color::White(), at, {360, 44});
  bar->raycastTarget = false;
  TextExtensions::Translate(MakeText("Label", bar->gameObject(), 22, {0, 34}, {360, 30}), std::string("actionType_firstUpper_") + stat);
  auto* skill = bar->gameObject()->AddComponent<SkillPanel>();
  // Ten slots: a statistic of 9 shows nine pucks; marks beyond the last slot are clipped.
  for (int i = 0; i < FigureStatsCardPanel::kPuckSlots; ++i) {
    const engine::Vector2 p{-162.0f + 36 * i, 0};
    for (auto* list : {&skill->basePucks, &skill->hotPucks, &skill->coldPucks}) {
      const char* sprite = list == &skill->basePucks ? "Locker/puckBase" : list == &skill->hotPucks ? "Locker/puckHot" : "Locker/puckCold";
      auto* puck = engine::ui::CreateImage("Puck", bar->gameObject(), engine::Color::White(), p, {32, 32});
      puck->sprite = Sprite(sprite);
      puck->raycastTarget = false;
      puck->gameObject()->SetActive(false);
      list->emplace_back(puck);
    }
  }
  engine::GameObject* automatic = engine::ui::CreateRect("AutomaticSucces", bar->gameObject(), {0, 0}, {340, 40});
  MakeText("Text", automatic, 24, {}, {340, 40});
  automatic->SetActive(false);
  return bar;
}

}  // namespace

std::string SeasonCode(const Figure& figure) {
  char code[16];
  std::snprintf(code, sizeof code, "%02d", figure.code);
  return "S" + (figure.season == 0 ? std::string("E-S3") : std::to_string(figure.season)) + ":" + code;
}

FigureStatsCardPanel* FigureStatsCardPanel::CurrentOrNull() { return engine::Device::Current().Get<CardSlot>().card.Get(); }

FigureStatsCardPanel* FigureStatsCardPanel::Create(engine::GameObject* parent, bool devicesCard) {
  engine::GameObject* root = engine::ui::CreateRect("FigureStatsCardPanel", parent);
  root->rectTransform().Stretch();
  root->SetActive(false);
  auto* backdrop = root->AddComponent<engine::Image>();
  backdrop->color = engine::Color(0, 0, 0, 0.6f);
  auto* panel = root->AddComponent<FigureStatsCardPanel>();
  panel->devicesCard_ = devicesCard;
  auto* glow = engine::ui::CreateImage("BgGlow", root, engine::Color::White(), {0, 0}, {900, 1420});
  glow->sprite = Sprite("Locker/glow");
  glow->raycastTarget = false;
  auto* back = engine::ui::CreateImage("Background", root, engine::Color::White(), {0, 0}, {860, 1380});
  back->sprite = Sprite("Locker/none");
  panel->_bgGlow = glow;
  panel->_background = back;
  engine::GameObject* card = back->gameObject();
  auto* picture = engine::ui::CreateImage("FigureImage", card, engine::Color::White(), {0, 330}, {480, 480});
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  panel->_figureImage = picture;
  panel->_id = MakeText("Id", card, 64, {-330, 600}, {140, 80});
  auto* team = engine::ui::CreateImage("Team", card, engine::Color::White(), {330, 600}, {110, 118});
  team->preserveAspect = true;
  team->raycastTarget = false;
  panel->_team = team;
  panel->_name = MakeText("Name", card, 48, {0, 60}, {780, 70});
  panel->_years = MakeText("Years", card, 28, {-250, 10}, {260, 40});
  panel->_seasonCode = MakeText("SeasonCode", card, 28, {250, 10}, {260, 40});
  panel->_type = MakeText("Type", card, 30, {0, -36}, {760, 44});
  panel->_points = MakeText("Points", card, 36, {0, -86}, {400, 50});
  auto* skills = engine::ui::CreateImage("Skills", card, engine::Color::White(), {0, -330}, {800, 420});
  skills->sprite = Sprite("Locker/skills");
  skills->raycastTarget = false;
  panel->_skills = skills;
  struct BarPlace {
    engine::Ref<engine::Image> FigureStatsCardPanel::*field;
    const char* name;
    engine::Vector2 at;
    const char* stat;
  };
  const BarPlace bars[] = {{&FigureStatsCardPanel::_shortPass, "ShortPass", {-200, -160}, "shortPass"},
                           {&FigureStatsCardPanel::_longPass, "LongPass", {200, -160}, "longPass"},
                           {&FigureStatsCardPanel::_shotBlock, "ShotBlock", {-200, -250}, "shotBlock"},
                           {&FigureStatsCardPanel::_pass, "Pass", {200, -250}, "pass"},
                           {&FigureStatsCardPanel::_faceOff, "FaceOff", {-200, -340}, "faceoff"},
                           {&FigureStatsCardPanel::_interception, "Interception", {200, -340}, "interception"},
                           {&FigureStatsCardPanel::_shot, "Shot", {0, -430}, "shot"}};
  for (const BarPlace& b : bars) panel->*(b.field) = MakeBar(b.name, card, b.at, b.stat);
  auto* bonus = engine::ui::CreateImage("Bonus", card, engine::Color::White(), {0, -580}, {800, 150});
  bonus->sprite = Sprite("Locker/bonus");
  bonus->raycastTarget = false;
  panel->_bonus = bonus;
  panel->_bonusText = MakeText("BonusText", bonus->gameObject(), 28, {}, {760, 140});
  engine::GameObject* buttons = engine::ui::CreateRect("ButtonsPanel", root, {0, -780}, {860, 110});
  panel->_buttonsPanel = buttons;
  auto* favourite = engine::ui::CreateButton("FavoriteButton", root, "", {0, -780}, {420, 100});
  panel->_favoriteButton = favourite;
  if (engine::GameObject* label = favourite->gameObject()->Find("Text")) panel->_favoriteButtonText = label->GetComponent<engine::Text>();
  panel->_closeButton = engine::ui::CreateButton("CloseButton", root, "X", {380, 700}, {90, 90});
  root->SetActive(true);
  root->SetActive(false);
  return panel;
}

void FigureStatsCardPanel::Awake() {
  Panel::Awake();
  if (devicesCard_) engine::Device::Current().Get<CardSlot>().card = this;
  _bgNameColorsPerQuality = {engine::Color::FromRGBA8(0, 0, 0), engine::Color::FromRGBA8(127, 136, 148),
                             engine::Color::FromRGBA8(181, 140, 61), engine::Color::FromRGBA8(0, 0, 0)};
  if (_favoriteButton) _favoriteButton->onClick.AddListener([this] { OnFavoriteButtonClicked(); });
  if (_closeButton) _closeButton->onClick.AddListener([this] { CloseCard(); });
}

void FigureStatsCardPanel::OnDestroy() {
  auto& slot = engine::Device::Current().Get<CardSlot>();
  if (slot.card.Get() == this) slot.card = nullptr;
}

void FigureStatsCardPanel::Close() {
  Panel::Close();
  if (LeaveGameWindow* quit = LeaveGameWindow::CurrentOrNull()) quit->ShowLeaveGameButton(true);
}

void FigureStatsCardPanel::CloseCard() {
  Sound(MirellFramework::TypeOfSound::CardSlide2);
  Close();
}

void FigureStatsCardPanel::HideButtonPanels() {
  if (_buttonsPanel) _buttonsPanel->SetActive(false);
  if (_closeButton) _closeButton->gameObject()->SetActive(false);
}

void FigureStatsCardPanel::HideBackground() {
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->SetEnabled(false);
}

void FigureStatsCardPanel::InitPanel(const UserPtr& user, const FigurePtr& figure) {
  if (!figure) return;
  _user = user;
  _figure = figure;
  const Figure& f = *figure;
  engine::LogInfo("figure number" + std::to_string(f.number) + " id:" + std::to_string(f.id) + "quality:" + std::to_string(f.quality));
  const engine::Color nameColour = _bgNameColorsPerQuality[static_cast<size_t>(std::clamp(f.quality, 0, 3))];
  if (_id) _id->text = std::to_string(f.number);
  if (_name) {
    _name->text = f.name;
    _name->color = nameColour;
  }
  if (_bgGlow) _bgGlow->color = nameColour;
  if (_years) _years->text = f.years;
  if (_team) _team->sprite = Sprite("iconTeamLogoBlack/" + f.logo + f.altlogo);
  std::string code = SeasonCode(f);
  std::string background, picture = "FigureTextures/front_outgame/" + std::to_string(f.id);
  MirellFramework::LanguageManager* languages = MirellFramework::LanguageManager::instance();
  const Languages language = languages ? languages->currentLanguage() : Languages::en;
  switch (f.season) {
    case 0:
      if (f.id == 44) {
        background = "Locker/exclusive";
        picture = "Locker/EXCLUSIVE_EDITION";
        code = "EE:" + std::to_string(f.code);
      } else {
        background = "Locker/season0";
        picture = std::string("Locker/SPECIAL_EDITION_") + LanguageName(language);
      }
      break;
    case 1: background = "Locker/none"; break;
    case 2: background = "Locker/season2"; picture = "Locker/NEXT_GENERATION"; break;
    case 3: background = "Locker/season3"; picture = "Locker/2016-2017"; break;
    case 4: background = "Locker/season4"; break;
    case 5: background = "Locker/season5"; break;
    case 7: background = "Locker/season7"; break;
    default:
      if (!f.edition.empty()) {
        background = "Locker/" + f.edition;
        code = f.edition + ":" + std::to_string(f.code);
      } else {
        background = "Locker/none";
      }
  }
  if (_background) _background->sprite = Sprite(background);
  if (_figureImage) _figureImage->sprite = Sprite(picture);
  if (_seasonCode) _seasonCode->text = code;
  const bool dark = f.season == 3 || f.season == 4 || f.season == -1;
  for (engine::Text* t : {_seasonCode.Get(), _type.Get()})
    if (t) t->color = dark ? engine::Color::FromRGBA8(0, 0, 0) : engine::Color::White();
  if (_type) {
    std::string types;
    for (FigureType t : {FigureType::FORWARD, FigureType::DEFENDER, FigureType::GOALER}) {
      if (!HasAllFlags(f.figuretype, t)) continue;
      if (!types.empty()) types += " " + MirellFramework::LanguageManager::Text("global_lowerCase_and") + " ";
      types += MirellFramework::LanguageManager::Text("figureType_firstUpper_" + ToString(t));
    }
    _type->text = types;
  }
  engine::Color accent = engine::Color::FromRGBA8(105, 19, 20);
  if (f.season == 3) accent = engine::Color::FromRGBA8(114, 121, 126);
  else if (f.season == 0) accent = engine::Color::FromRGBA8(127, 136, 148);
  else {
    auto& colours = GameConfiguration::teamColors();
    auto it = colours.find(f.logo);
    if (it != colours.end()) accent = engine::Color::FromRGBA8(it->second.r, it->second.g, it->second.b, it->second.a);
  }
  for (engine::Image* image : {_skills.Get(), _bonus.Get()})
    if (image) image->color = accent;
  if (_points)
    TextExtensions::Translate(_points.Get(), f.points < 2 ? "statCard_txt_point" : "statCard_txt_points",
                              std::make_shared<MirellFramework::TextParameters>(
                                  MirellFramework::TextParameters{{"#POINTS", std::to_string(f.points)}}));
  HotAndColdFigure delta;
  if (f.hotOrCold) {
    auto& table = GameConfiguration::instance().HotAndColdDictionary;
    if (auto it = table.find(f.id); it != table.end()) delta = it->second;
  }
  update(_shortPass.Get(), f.shortpass, true, false, delta.shortpass);
  update(_longPass.Get(), f.longpass, true, false, delta.longpass);
  update(_shotBlock.Get(), f.shotblock, true, false, delta.shotblock);
  update(_pass.Get(), f.pass, true, false, delta.pass);
  update(_faceOff.Get(), f.faceoff, false, true, delta.faceoff);
  update(_interception.Get(), f.interception, false, false, delta.interception);
  update(_shot.Get(), f.shot, false, false, delta.shot);
  if (_buttonsPanel) _buttonsPanel->SetActive(false);
  if (ActiveScene() == "Menu") {
    // On the locker page (not over the most-wanted panel) a trader's accepted trades are read
    // first: when some arrived the card gives way to them.
    if (MainLobbyPanel::currentPage() == MainLobbyPanel::LockerPage() && !MostWantedPanel::IsShown()) {
      if (user && !user->TradingOffers.empty()) {
        engine::Ref<FigureStatsCardPanel> self(this);
        PlayFabManager::Instance().getDataTrade([self](bool flag) {
          if (FigureStatsCardPanel* card = self.Get()) card->CallBackTrade(flag);
        });
      }
      SetTradingButtons();
    }
  } else if (LeaveGameWindow* quit = LeaveGameWindow::CurrentOrNull()) {
    quit->ShowLeaveGameButton(false);
  }
  if (MatchFacts::isTutorial() && user && user->isOwner &&
      !user->HasSeenRequiredTutorialStep(TutorialSteps::checkFigureStats)) {
    CardTutorial(1);
  } else if (MatchFacts::isTutorial()) {
    TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
    if (tutorial && tutorial->swipePanel && tutorial->swipePanel->gameObject()->activeInHierarchy()) Close();
  }
  WriteCanvas(BonusController::GetTextAboutBonus(f));
  if (_favoriteButtonText) {
    const bool favourite = user && std::find(user->favoriteFigures().begin(), user->favoriteFigures().end(), f.id) !=
                                       user->favoriteFigures().end();
    TextExtensions::Translate(_favoriteButtonText.Get(), favourite ? "statCard_btn_removeFavorite" : "statCard_btn_addFavorite");
  }
}

void FigureStatsCardPanel::CallBackTrade(bool flag) {
  if (!flag) return;
  Close();
  PlayFabManagerTrading::Instance().TradeShow(true);
}

void FigureStatsCardPanel::SetTradingButtons() {
  if (_buttonsPanel) _buttonsPanel->SetActive(true);
}

void FigureStatsCardPanel::update(engine::Image* bar, int value, bool dark, bool isFaceoff, int delta) {
  if (!bar) return;
  const bool show = value > 0 || (isFaceoff && _figure && _figure->figuretype == FigureType::DEFENDER);
  bar->gameObject()->SetActive(show);
  const int season = _figure ? _figure->season : 1;
  if (season == 0) bar->sprite = Sprite(dark ? "Locker/stats_line_black" : "Locker/stats_line_white_s0");
  else if (season == 3) bar->sprite = Sprite(dark ? "Locker/stats_line_black_s3" : "Locker/stats_line_white_s3");
  else bar->sprite = Sprite(dark ? "Locker/stats_line_black" : "Locker/stats_line_white");
  if (engine::GameObject* automatic = bar->gameObject()->Find("AutomaticSucces")) {
    automatic->SetActive(value > 9);
    if (engine::GameObject* label = automatic->Find("Text"))
      if (auto* text = label->GetComponent<engine::Text>()) TextExtensions::Translate(text, "automatic_succes");
  }
  auto* skill = bar->gameObject()->GetComponent<SkillPanel>();
  if (!skill) return;
  const int n = static_cast<int>(skill->basePucks.size());
  for (int i = 0; i < n; ++i) {
    if (skill->basePucks[i]) skill->basePucks[i]->gameObject()->SetActive(i < value && value <= 9);
    if (i < static_cast<int>(skill->hotPucks.size()) && skill->hotPucks[i]) skill->hotPucks[i]->gameObject()->SetActive(false);
    if (i < static_cast<int>(skill->coldPucks.size()) && skill->coldPucks[i]) skill->coldPucks[i]->gameObject()->SetActive(false);
  }
  auto mark = [&](std::vector<engine::Ref<engine::Image>>& list, int i) {
    if (i < 0 || i >= n || i >= static_cast<int>(list.size())) return;
    if (skill->basePucks[i]) skill->basePucks[i]->gameObject()->SetActive(false);
    if (list[i]) list[i]->gameObject()->SetActive(true);
  };
  if (delta > 0)
    for (int i = value - delta; i <= value - 1; ++i) mark(skill->hotPucks, i);
  else if (delta < 0)
    for (int i = value; i <= value - delta - 1; ++i) mark(skill->coldPucks, i);
}

void FigureStatsCardPanel::WriteCanvas(const std::string& text) {
  if (!_bonusText) return;
  _bonusText->text.clear();
  _bonusText->text = text + text + text + text + " ";
  _bonusText->text.clear();
  _bonusText->text = text + " ";
}

void FigureStatsCardPanel::OnFavoriteButtonClicked() {
  if (!_user || !_figure) return;
  const auto& favourites = _user->favoriteFigures();
  if (std::find(favourites.begin(), favourites.end(), _figure->id) != favourites.end()) {
    _user->RemoveFigureFromFavorites(_figure->id);
    UserDataManager::UpdtateFavoriteFigures(_user);
    if (_favoriteButtonText) TextExtensions::Translate(_favoriteButtonText.Get(), "statCard_btn_addFavorite");
  } else {
    _user->AddFigureToFavorites(_figure->id);
    if (_favoriteButtonText) TextExtensions::Translate(_favoriteButtonText.Get(), "statCard_btn_removeFavorite");
  }
  if (GameSceneManager::CurrentOrNull()) {
    if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->UpdateFiguresPosition();
  } else if (LockerPanel* locker = LockerPanel::CurrentOrNull()) {
    locker->UpdateNeeded();
  }
  Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
  Close();
}

void FigureStatsCardPanel::CardTutorial(int step) {
  TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
  if (!tutorial) return;
  auto local = [](const engine::Ref<engine::Text>& t) {
    return t ? engine::rects::LocalPosition(t->gameObject()) : engine::Vector2{};
  };
  using MirellFramework::LanguageManager;
  engine::Ref<FigureStatsCardPanel> self(this);
  auto next = [self, step] {
    if (FigureStatsCardPanel* card = self.Get()) card->CardTutorial(step + 1);
  };
  switch (step) {
    case 1:
      tutorial->SetText(LanguageManager::Text("tutorial_checkStatCard_2"), next, TutorialMessagePosition::top);
      tutorial->ShowHandIcon(local(_points) + engine::Vector2{-340, 180}, true);
      return;
    case 2:
      tutorial->SetText(LanguageManager::Text("tutorial_checkStatCard_3"), next, TutorialMessagePosition::bottom);
      if (_shortPass)
        tutorial->ShowHandIcon(engine::rects::LocalPosition(_shortPass->gameObject()) + engine::Vector2{340, 200}, false);
      return;
    case 3:
      tutorial->SetText(LanguageManager::Text("tutorial_checkStatCard_4"), next, TutorialMessagePosition::bottom);
      return;
    default:
      if (_user) _user->AddSeenTutorialStep(TutorialSteps::checkFigureStats);
      Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
      Close();
      if (GameMessagePanel* messages = GameMessagePanel::CurrentOrNull())
        messages->SetText(LanguageManager::Text("gameMessage_placeFigure_yourTurn"), PlayerType::OWNER, nullptr);
      if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->TriggerTutorial();
  }
}
