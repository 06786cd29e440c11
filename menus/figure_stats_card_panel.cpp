/*
 * Shows one figure's picture, statistics and bonus on a card, with buttons to mark it as a
 * favourite or to trade it. Create lays the objects out while the root is inactive, Awake wires
 * the buttons, and InitPanel fills the card and stores the user and figure that the button
 * handlers act on. On the locker page the trade buttons appear; their handlers ask
 * FigureCardTrading for the rules, then close the card while a window waits for the answer. The
 * card registered for the device is the one those windows find again. In a tutorial match
 * InitPanel also starts the guided tour.
 */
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
#include "framework/ui/modal_window_manager.h"
#include "menus/collection/locker_panel.h"
#include "menus/figure_card_trading.h"
#include "menus/collection/most_wanted_panel.h"
#include "menus/lobby/main_lobby_panel.h"
#include "platform/engine/device.h"

using MirellFramework::ResourcesCache;
using MirellFramework::TextExtensions;

namespace {

// Holds the one registered card of a device. Create and Awake fill it, for a card built with
// devicesCard only, and OnDestroy empties it.
struct CardSlot {
  engine::Ref<FigureStatsCardPanel> card;
};

// Gives an empty string when no scene is active, so a comparison with "Menu" fails and InitPanel
// takes its branch for the other scenes.
std::string ActiveScene() {
  engine::Scene* scene = engine::Device::Current().scenes().activeScene();
  return scene ? scene->name() : std::string();
}

void Sound(MirellFramework::TypeOfSound s) { MirellFramework::SoundManager::PlaySound(s, 1, 1); }

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) { return ResourcesCache::Load<engine::Sprite>(path); }

// Labels are not raycast targets, so a text lying over a button or the card does not take the
// touch itself.
engine::Text* MakeText(const char* name, engine::GameObject* parent, int size, engine::Vector2 at, engine::Vector2 box) {
  auto* t = engine::ui::CreateText(name, parent, "", size, at, box);
  t->color = engine::Color::White();
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return t;
}

// Builds one statistic bar with its label, three puck lists and the automatic-success text. The
// stat argument is the end of a translation key: "shot" gives "actionType_firstUpper_shot".
// Everything below the label starts hidden, and update decides what to show.
engine::Image* MakeBar(const char* name, engine::GameObject* parent, engine::Vector2 at, const char* stat) {
  auto* bar = engine::ui::CreateImage(name, parent, engine::Color::White(), at, {360, 44});
  bar->raycastTarget = false;
  TextExtensions::Translate(MakeText("Label", bar->gameObject(), 22, {0, 34}, {360, 30}), std::string("actionType_firstUpper_") + stat);
  auto* skill = bar->gameObject()->AddComponent<SkillPanel>();
  // Ten slots: a statistic of 9 shows nine pucks; marks beyond the last slot are clipped.
  for (int i = 0; i < FigureStatsCardPanel::kPuckSlots; ++i) {
    // Slots are 36 apart and centred on the bar: slot 0 sits at -162 and slot 9 at -162 + 324 =
    // 162. The base, hot and cold puck of a slot share one place, so update marks a slot by hiding
    // one and showing another.
    const engine::Vector2 p{-162.0f + 36 * i, 0};
    for (auto* list : {&skill->basePucks, &skill->hotPucks, &skill->coldPucks}) {
      auto* puck = engine::ui::CreateImage("Puck", bar->gameObject(), engine::Color::White(), p, {32, 32});
      puck->raycastTarget = false;
      puck->gameObject()->SetActive(false);
      list->emplace_back(puck);
    }
  }
  // The update method finds this object and its "Text" child by name, so the spelling here and
  // there must stay the same.
  engine::GameObject* automatic = engine::ui::CreateRect("AutomaticSucces", bar->gameObject(), {0, 0}, {340, 40});
  MakeText("Text", automatic, 24, {}, {340, 40});
  automatic->SetActive(false);
  return bar;
}

// The returned name is the end of the "figure_type_" translation key. A quality outside the four
// values falls through the switch and counts as COMMON.
const char* QualityName(int quality) {
  switch (static_cast<FigureQuality>(quality)) {
    case FigureQuality::COMMON: return "COMMON";
    case FigureQuality::UNCOMMON: return "UNCOMMON";
    case FigureQuality::RARE: return "RARE";
    case FigureQuality::SPECIALEDITION: return "SPECIALEDITION";
  }
  return "COMMON";
}

// Upper case of ASCII and of the accented Latin letters of our languages.
std::string UpperCase(std::string text) {
  // Works on UTF-8 bytes and never changes the length, so it can write in place.
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      text[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // After the lead byte C3 the small letters lie 0x20 above their capitals: é is C3 A9 and
      // becomes C3 89. B7 is left out because C3 B7 is the division sign, and BF because the
      // capital of ÿ has another lead byte. The extra step over the second byte keeps it from
      // being read as a character of its own.
      const unsigned char next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0xA0 && next <= 0xBE && next != 0xB7) text[i + 1] = static_cast<char>(next - 0x20);
      ++i;
    } else if (c == 0xC5 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x93) {
      // The pair C5 93 is œ and its capital Œ is C5 92, one below, so the 0x20 rule does not fit
      // here.
      text[i + 1] = static_cast<char>(0x92);
      ++i;
    }
  }
  return text;
}

bool Contains(const std::vector<uint32_t>& ids, uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Starts hidden, as SetTradingButtons picks which of the two trade buttons to show. The label is
// handed back through the reference because its text changes with the figure's trade state.
engine::Button* MakeTradeButton(const char* name, engine::GameObject* parent, engine::Ref<engine::Text>& label) {
  auto* button = engine::ui::CreateButton(name, parent, "", {215, 0}, {400, 100});
  if (engine::GameObject* text = button->gameObject()->Find("Text")) label = text->GetComponent<engine::Text>();
  button->gameObject()->SetActive(false);
  return button;
}

}  // namespace

// The code is padded to two digits: season 2 with code 7 gives "S2:07", and season 0 with code 7
// gives "SE-S3:07". InitPanel replaces the result for figure 44 and for figures shown by their
// edition.
std::string SeasonCode(const Figure& figure) {
  char code[16];
  std::snprintf(code, sizeof code, "%02d", figure.code);
  return "S" + (figure.season == 0 ? std::string("E-S3") : std::to_string(figure.season)) + ":" + code;
}

// Null when no card is registered or the registered one is gone, so callers test the result before
// use.
FigureStatsCardPanel* FigureStatsCardPanel::CurrentOrNull() { return engine::Device::Current().Get<CardSlot>().card.Get(); }

FigureStatsCardPanel* FigureStatsCardPanel::Create(engine::GameObject* parent, bool devicesCard) {
  engine::GameObject* root = engine::ui::CreateRect("FigureStatsCardPanel", parent);
  root->rectTransform().Stretch();
  // The root is switched off before the component is added so that Awake does not run yet. Awake
  // skips buttons that are still null, so running it here would leave them without listeners.
  root->SetActive(false);
  auto* backdrop = root->AddComponent<engine::Image>();
  backdrop->color = engine::Color(0, 0, 0, 0.6f);
  auto* panel = root->AddComponent<FigureStatsCardPanel>();
  // Set before the card wakes, since Awake reads it to decide whether to register the card.
  panel->devicesCard_ = devicesCard;
  // Found before its first opening, which wakes it.
  if (devicesCard) engine::Device::Current().Get<CardSlot>().card = panel;
  auto* glow = engine::ui::CreateImage("BgGlow", root, engine::Color::White(), {0, 0}, {900, 1420});
  glow->raycastTarget = false;
  auto* back = engine::ui::CreateImage("Background", root, engine::Color::White(), {0, 0}, {860, 1380});
  panel->_bgGlow = glow;
  panel->_background = back;
  engine::GameObject* card = back->gameObject();
  // The picture and the name inside the card's light frame (its lower edge at y 50).
  auto* picture = engine::ui::CreateImage("FigureImage", card, engine::Color::White(), {0, 360}, {400, 400});
  picture->preserveAspect = true;
  picture->raycastTarget = false;
  panel->_figureImage = picture;
  panel->_id = MakeText("Id", card, 64, {-330, 600}, {140, 80});
  auto* team = engine::ui::CreateImage("Team", card, engine::Color::White(), {330, 600}, {110, 118});
  team->preserveAspect = true;
  team->raycastTarget = false;
  panel->_team = team;
  panel->_name = MakeText("Name", card, 48, {0, 105}, {740, 70});
  panel->_years = MakeText("Years", card, 28, {-250, 10}, {260, 40});
  panel->_seasonCode = MakeText("SeasonCode", card, 28, {250, 10}, {260, 40});
  panel->_type = MakeText("Type", card, 30, {0, -36}, {760, 44});
  panel->_points = MakeText("Points", card, 36, {0, -86}, {400, 50});
  auto* skills = engine::ui::CreateImage("Skills", card, engine::Color::White(), {0, -330}, {800, 420});
  skills->raycastTarget = false;
  panel->_skills = skills;
  // Each row ties a bar's field to its object name, place and statistic, and the loop below stores
  // the built bar through the member pointer. A new statistic needs a row here, an entry in
  // LoadArt's bar list and an update call in InitPanel.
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
  bonus->raycastTarget = false;
  panel->_bonus = bonus;
  panel->_bonusText = MakeText("BonusText", bonus->gameObject(), 28, {}, {760, 140});
  // The panel lies at the same height as the favourite button, which is a child of the root. A
  // trade button at y 0 inside the panel is therefore level with a favourite button at y -780.
  engine::GameObject* buttons = engine::ui::CreateRect("ButtonsPanel", root, {0, -780}, {860, 110});
  panel->_buttonsPanel = buttons;
  panel->_tradePanelButtonOffer = MakeTradeButton("TradePanelButtonOffer", buttons, panel->_tradePanelButtonOfferText);
  panel->_tradePanelButtonWish = MakeTradeButton("TradePanelButtonWish", buttons, panel->_tradePanelButtonWishText);
  auto* favourite = engine::ui::CreateButton("FavoriteButton", root, "", {0, -780}, {420, 100});
  panel->_favoriteButton = favourite;
  if (engine::GameObject* label = favourite->gameObject()->Find("Text")) panel->_favoriteButtonText = label->GetComponent<engine::Text>();
  panel->_closeButton = engine::ui::CreateButton("CloseButton", root, "X", {380, 700}, {90, 90});
  // Waking the root now lets Awake attach its listeners to the finished buttons. As built_ is
  // still false, OnEnable skips LoadArt during this short activation, and building the card loads
  // no art.
  root->SetActive(true);
  root->SetActive(false);
  panel->built_ = true;
  return panel;
}

void FigureStatsCardPanel::Awake() {
  Panel::Awake();
  if (devicesCard_) engine::Device::Current().Get<CardSlot>().card = this;
  // One colour per quality, indexed by the quality number. InitPanel clamps the quality to 0..3,
  // so this list must keep four entries and must be filled before InitPanel runs.
  _bgNameColorsPerQuality = {engine::Color::FromRGBA8(0, 0, 0), engine::Color::FromRGBA8(127, 136, 148),
                             engine::Color::FromRGBA8(181, 140, 61), engine::Color::FromRGBA8(0, 0, 0)};
  if (_favoriteButton) _favoriteButton->onClick.AddListener([this] { OnFavoriteButtonClicked(); });
  if (_closeButton) _closeButton->onClick.AddListener([this] { CloseCard(); });
  if (_tradePanelButtonOffer) _tradePanelButtonOffer->onClick.AddListener([this] { OntradePanelButtonOffer(); });
  if (_tradePanelButtonWish) _tradePanelButtonWish->onClick.AddListener([this] { OntradePanelButtonWish(); });
}

void FigureStatsCardPanel::OnEnable() {
  if (built_) LoadArt();
}

// Rasterizing this art is a large part of a menu's build, so it waits until the card is used.
void FigureStatsCardPanel::LoadArt() {
  // The flag makes this a one-time step, so both OnEnable and InitPanel can call it, whichever
  // comes first.
  if (artLoaded_) return;
  artLoaded_ = true;
  if (_bgGlow) _bgGlow->sprite = Sprite("Locker/glow");
  // A background that already has a sprite is kept, so late loading does not replace the season's
  // picture with the plain one.
  if (_background && !_background->sprite) _background->sprite = Sprite("Locker/none");
  if (_skills) _skills->sprite = Sprite("Locker/skills");
  if (_bonus) _bonus->sprite = Sprite("Locker/bonus");
  for (engine::Image* bar : {_shortPass.Get(), _longPass.Get(), _shotBlock.Get(), _pass.Get(), _faceOff.Get(),
                             _interception.Get(), _shot.Get()}) {
    auto* skill = bar ? bar->gameObject()->GetComponent<SkillPanel>() : nullptr;
    if (!skill) continue;
    for (auto [list, art] : {std::pair{&skill->basePucks, "Locker/puckBase"}, std::pair{&skill->hotPucks, "Locker/puckHot"},
                             std::pair{&skill->coldPucks, "Locker/puckCold"}}) {
      // One sprite is fetched per list and shared by its pucks in that bar.
      auto sprite = Sprite(art);
      for (auto& puck : *list)
        if (puck) puck->sprite = sprite;
    }
  }
}

void FigureStatsCardPanel::OnDestroy() {
  auto& slot = engine::Device::Current().Get<CardSlot>();
  // Only the registered card clears the slot. If another card has taken the slot since, destroying
  // this one must not unregister it.
  if (slot.card.Get() == this) slot.card = nullptr;
}

// Brings back the leave-game button that InitPanel hides outside the menu. The ways of closing the
// card in this code pass through here, so the button does not stay hidden after the card.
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

// Disables the components on the root and leaves the object active, so the card stays visible
// without its dark backdrop. A root without a Button is accepted.
void FigureStatsCardPanel::HideBackground() {
  if (auto* image = gameObject()->GetComponent<engine::Image>()) image->SetEnabled(false);
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->SetEnabled(false);
}

// Fills the card for a figure and can be called again for another one, so parts that depend on the
// figure are set or reset on each call. A null figure leaves the previous content, user and figure
// in place; a null user is allowed and simply has no favourites or trade offers.
void FigureStatsCardPanel::InitPanel(const UserPtr& user, const FigurePtr& figure) {
  LoadArt();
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
    // A common figure's outline has opacity 0 and so does not show; the other qualities get a
    // half-transparent black one.
    _name->outlineColor = engine::Color(0, 0, 0, f.quality == static_cast<int>(FigureQuality::COMMON) ? 0.0f : 0.5f);
  }
  if (_bgGlow) _bgGlow->color = nameColour;
  if (_years) _years->text = f.years;
  if (_team) _team->sprite = Sprite("iconTeamLogoBlack/" + f.logo + f.altlogo);
  // The season code and the figure's own front picture are the defaults; the cases below replace
  // them only where a season or edition has its own.
  std::string code = SeasonCode(f);
  std::string background, picture = "FigureTextures/front_outgame/" + std::to_string(f.id);
  MirellFramework::LanguageManager* languages = MirellFramework::LanguageManager::instance();
  // English is the fallback when there is no language manager; the language matters here for the
  // special-edition picture, which exists by language name.
  const Languages language = languages ? languages->currentLanguage() : Languages::en;
  switch (f.season) {
    case 0:
      // Figure 44 is the one season 0 figure with its own background, picture and code; the others
      // share the special-edition art.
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
    // Seasons without a case of their own are drawn by edition. The code is then not padded: code
    // 7 ends in ":7", where SeasonCode would end in ":07". Without an edition the plain background
    // and the SeasonCode text remain.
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
  // These seasons get black text for the season code and the type; the others get white.
  const bool dark = f.season == 3 || f.season == 4 || f.season == -1;
  for (engine::Text* t : {_seasonCode.Get(), _type.Get()})
    if (t) t->color = dark ? engine::Color::FromRGBA8(0, 0, 0) : engine::Color::White();
  if (_type) {
    std::string types;
    for (FigureType t : {FigureType::FORWARD, FigureType::DEFENDER, FigureType::GOALER}) {
      // The type is a set of flags, so a figure can pass this test more than once. The names are
      // joined with the translated "and", set between spaces, only from the second one on.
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
    // The other seasons take the team's colour, looked up by logo. A logo missing from the table
    // keeps the dark red set above.
    auto& colours = GameConfiguration::teamColors();
    auto it = colours.find(f.logo);
    if (it != colours.end()) accent = engine::Color::FromRGBA8(it->second.r, it->second.g, it->second.b, it->second.a);
  }
  for (engine::Image* image : {_skills.Get(), _bonus.Get()})
    if (image) image->color = accent;
  // Both 0 and 1 use the singular text.
  if (_points)
    TextExtensions::Translate(_points.Get(), f.points < 2 ? "statCard_txt_point" : "statCard_txt_points",
                              std::make_shared<MirellFramework::TextParameters>(
                                  MirellFramework::TextParameters{{"#POINTS", std::to_string(f.points)}}));
  HotAndColdFigure delta;
  // The table is read only for figures flagged as hot or cold. Without the flag or an entry the
  // delta keeps its default values.
  if (f.hotOrCold) {
    auto& table = GameConfiguration::instance().HotAndColdDictionary;
    if (auto it = table.find(f.id); it != table.end()) delta = it->second;
  }
  // The two flags after the value choose the dark bar art and the face-off rule. The delta is only
  // used to mark pucks; the value is passed unchanged.
  update(_shortPass.Get(), f.shortpass, true, false, delta.shortpass);
  update(_longPass.Get(), f.longpass, true, false, delta.longpass);
  update(_shotBlock.Get(), f.shotblock, true, false, delta.shotblock);
  update(_pass.Get(), f.pass, true, false, delta.pass);
  update(_faceOff.Get(), f.faceoff, false, true, delta.faceoff);
  update(_interception.Get(), f.interception, false, false, delta.interception);
  update(_shot.Get(), f.shot, false, false, delta.shot);
  // Goes back to the favourite button alone in the centre, so no trade button from an earlier
  // figure remains. SetTradingButtons rearranges them afterwards on the locker page.
  if (_buttonsPanel) _buttonsPanel->SetActive(false);
  if (_favoriteButton) {
    _favoriteButton->gameObject()->SetActive(true);
    engine::rects::SetLocalPosition(_favoriteButton->gameObject(), {0, -780});
  }
  if (ActiveScene() == "Menu") {
    // On the locker page (not over the most-wanted panel) a trader's accepted trades are read
    // first: when some arrived the card gives way to them.
    if (MainLobbyPanel::currentPage() == MainLobbyPanel::LockerPage() && !MostWantedPanel::IsShown()) {
      if (user && !user->TradingOffers.empty()) {
        // The callback goes through a Ref and tests it, because the card may be gone by the time
        // the answer comes.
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
  // The owner's first look at a card starts the tour. Any other tutorial opening closes the card
  // again if the swipe panel is on screen, and the lines below still fill in the texts.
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

// On false the card stays as it is.
void FigureStatsCardPanel::CallBackTrade(bool flag) {
  if (!flag) return;
  Close();
  PlayFabManagerTrading::Instance().TradeShow(true);
}

// Expects _user and _figure to be set by InitPanel. Exactly one of the two trade buttons is shown,
// with the favourite button beside it when the figure may be a favourite.
void FigureStatsCardPanel::SetTradingButtons() {
  if (_buttonsPanel) _buttonsPanel->SetActive(true);
  if (!_user || !_figure) return;
  const uint32_t id = _figure->id;
  const bool owned = ContainsFigureId(_user->ownedFigures, id);
  bool wish, favourite;
  std::string label;
  // The order of the tests matters: a standing wish or offer comes before ownership, so an owned
  // figure that is already offered shows the withdraw label and not a second offer.
  if (Contains(_user->TradingWishes, id)) {
    wish = true, favourite = false, label = "statCard_txt_removeTradeWish";
  } else if (Contains(_user->TradingOffers, id)) {
    // An accepted offer takes one copy out of the collection, so an offered figure is still owned
    // only if another copy is left. The favourite button follows that.
    wish = false, favourite = owned, label = "statCard_txt_removeTradeOffer";
  } else if (owned) {
    wish = false, favourite = true, label = "statCard_txt_addTradeOffer";
  } else {
    wish = true, favourite = false, label = "statCard_txt_addTradeWish";
  }
  engine::Button* shown = wish ? _tradePanelButtonWish.Get() : _tradePanelButtonOffer.Get();
  if (_tradePanelButtonWish) _tradePanelButtonWish->gameObject()->SetActive(wish);
  if (_tradePanelButtonOffer) _tradePanelButtonOffer->gameObject()->SetActive(!wish);
  if (_favoriteButton) {
    _favoriteButton->gameObject()->SetActive(favourite);
    // With both buttons the favourite one goes to x -215 and the trade one to x 225; a trade
    // button alone is centred at 0.
    engine::rects::SetLocalPosition(_favoriteButton->gameObject(), {favourite ? -215.0f : 0.0f, -780});
  }
  if (shown) engine::rects::SetLocalPosition(shown->gameObject(), {favourite ? 225.0f : 0.0f, 0});
  if (engine::Text* text = (wish ? _tradePanelButtonWishText : _tradePanelButtonOfferText).Get()) TextExtensions::Translate(text, label);
}

void FigureStatsCardPanel::OntradePanelButtonOffer() {
  if (!_user || !_figure) return;
  using MirellFramework::LanguageManager;
  // The windows outlive this call and the card closes behind them, so the callbacks hold their own
  // pointers. A Yes then acts on this figure even if the card shows another one by that time.
  const UserPtr user = _user;
  const FigurePtr figure = _figure;
  engine::LogInfo("OntradePanelButtonOffer:" + std::to_string(figure->id));
  // A figure already in the offers is withdrawn after a confirmation, with no check of the lineup
  // or the wishes.
  if (Contains(user->TradingOffers, figure->id)) {
    engine::LogInfo("Remove fig:" + std::to_string(figure->id));
    doModalWindowConfirm(
        [user, figure] {
          FigureCardTrading::OnYesTradeOfferRemove(user, figure);
          Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
        },
        "removeTradeOffer_Confirmation");
    Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
    Close();
    return;
  }
  const std::string qualityType = LanguageManager::Text(std::string("figure_type_") + QualityName(figure->quality));
  // The rules are checked before the player is asked, so the confirmation window appears only for
  // an offer that passes. Each refusal opens a popup with its own message.
  const FigureCardTrading::OfferCheck check = FigureCardTrading::CheckOffer(*user, *figure);
  switch (check.refusal) {
    case FigureCardTrading::OfferRefusal::NoWishOfQuality:
      doPopup("cantTrade_title", "cantTrade", qualityType);
      break;
    case FigureCardTrading::OfferRefusal::MissingType:
      // The card stays open behind the window; its OK closes the card.
      doPopup("cantTrade_title", "cantTradeType", UpperCase(LanguageManager::Text(check.missingType)));
      return;
    case FigureCardTrading::OfferRefusal::Points:
      doPopup("cantTrade_title", "cantTradePoints");
      break;
    case FigureCardTrading::OfferRefusal::None:
      doModalWindowConfirm(
          [user, figure] {
            Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
            FigureCardTrading::OnYesTradeOffer(user, figure);
            },
          "addTradeOffer_Confirmation", qualityType);
      break;
  }
  Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
  Close();
}

// Adding a wish is sent at once without a confirmation, while withdrawing one asks first, and only
// if CanRemoveWish allows it. In every branch the card closes at the end.
void FigureStatsCardPanel::OntradePanelButtonWish() {
  if (!_user || !_figure) return;
  const UserPtr user = _user;
  const FigurePtr figure = _figure;
  if (Contains(user->TradingWishes, figure->id)) {
    engine::LogInfo("Remove Wish fig:" + std::to_string(figure->id));
    if (FigureCardTrading::CanRemoveWish(*user, *figure))
      doModalWindowConfirm(
          [user, figure] {
            FigureCardTrading::OnYesTradeWishRemove(user, figure);
            Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
            },
          "removeTradeWish_Confirmation");
    else
      doPopup("cantRemoveWish_title", "cantRemoveWish", QualityName(figure->quality));
  } else {
    engine::LogInfo("Add Wish fig:" + std::to_string(figure->id));
    Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
    FigureCardTrading::OnYesTradeWish(user, figure);
  }
  Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
  Close();
}

// Opens the Yes/No window for a trade action. A non-empty type replaces "#TYPE" in the translated
// message; an empty one leaves the message as translated.
void FigureStatsCardPanel::doModalWindowConfirm(std::function<void()> onYes, const std::string& message, const std::string& type) {
  using MirellFramework::LanguageManager;
  namespace UI = MirellFramework::UI;
  auto settings = std::make_shared<UI::ModalWindowSettings>();
  settings->buttons = std::vector<UI::ModalWindowButton>{
      {LanguageManager::Text("global_upperCase_yes"), std::move(onYes)},
      {LanguageManager::Text("global_upperCase_no"), [] {
         // The card is looked up when No is pressed instead of being captured, so the button does
         // nothing if no card is registered by then.
         if (FigureStatsCardPanel* card = CurrentOrNull()) card->OnNoTrade();
       }}};
  settings->message = type.empty() ? LanguageManager::Text(message) : LanguageManager::Text(message, {{"#TYPE", type}});
  settings->title = LanguageManager::Text("Trade_title");
  settings->overrideActiveModalWindow = true;
  settings->parameter = _figure;
  // The button pointers lead into the vector owned by settings, so that vector must not grow or be
  // replaced after this call.
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "TradingModalWindow", &(*settings->buttons)[0], &(*settings->buttons)[1]);
}

// The one-button counterpart of doModalWindowConfirm, used for refusals. Its OK leads to OnNoTrade
// in the same way as No does there.
void FigureStatsCardPanel::doPopup(const std::string& title, const std::string& message, const std::string& type) {
  using MirellFramework::LanguageManager;
  namespace UI = MirellFramework::UI;
  auto settings = std::make_shared<UI::ModalWindowSettings>();
  settings->buttons = std::vector<UI::ModalWindowButton>{{LanguageManager::Text("global_upperCase_ok"), [] {
                                                            if (FigureStatsCardPanel* card = CurrentOrNull()) card->OnNoTrade();
                                                          }}};
  settings->message = type.empty() ? LanguageManager::Text(message) : LanguageManager::Text(message, {{"#TYPE", type}});
  settings->title = LanguageManager::Text(title);
  settings->imagePreferredHeight = 300;
  settings->overrideActiveModalWindow = true;
  settings->parameter = _figure;
  if (ModalWindowManager* windows = ModalWindowManager::Instance())
    windows->PushModalWindow(settings, "ModalWindow", &(*settings->buttons)[0]);
}

void FigureStatsCardPanel::OnNoTrade() {
  Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
  Close();
}

// Sets one bar from its statistic: visibility, season art, then pucks or the automatic-success
// text. A bar that was not built is skipped.
void FigureStatsCardPanel::update(engine::Image* bar, int value, bool dark, bool isFaceoff, int delta) {
  if (!bar) return;
  // A statistic of 0 hides the bar, except the face-off of a pure defender. The comparison is for
  // equality, so a figure that is both forward and defender does not get the exception.
  const bool show = value > 0 || (isFaceoff && _figure && _figure->figuretype == FigureType::DEFENDER);
  bar->gameObject()->SetActive(show);
  const int season = _figure ? _figure->season : 1;
  if (season == 0) bar->sprite = Sprite(dark ? "Locker/stats_line_black" : "Locker/stats_line_white_s0");
  else if (season == 3) bar->sprite = Sprite(dark ? "Locker/stats_line_black_s3" : "Locker/stats_line_white_s3");
  else bar->sprite = Sprite(dark ? "Locker/stats_line_black" : "Locker/stats_line_white");
  if (engine::GameObject* automatic = bar->gameObject()->Find("AutomaticSucces")) {
    // Values from 10 up show the automatic-success text, and the base pucks stay hidden; 9 is the
    // highest value drawn as base pucks.
    automatic->SetActive(value > 9);
    if (engine::GameObject* label = automatic->Find("Text"))
      if (auto* text = label->GetComponent<engine::Text>()) TextExtensions::Translate(text, "automatic_succes");
  }
  auto* skill = bar->gameObject()->GetComponent<SkillPanel>();
  if (!skill) return;
  const int n = static_cast<int>(skill->basePucks.size());
  // Resets every slot first, because the bar is reused and would otherwise keep the marks of the
  // previous figure.
  for (int i = 0; i < n; ++i) {
    if (skill->basePucks[i]) skill->basePucks[i]->gameObject()->SetActive(i < value && value <= 9);
    if (i < static_cast<int>(skill->hotPucks.size()) && skill->hotPucks[i]) skill->hotPucks[i]->gameObject()->SetActive(false);
    if (i < static_cast<int>(skill->coldPucks.size()) && skill->coldPucks[i]) skill->coldPucks[i]->gameObject()->SetActive(false);
  }
  auto mark = [&](std::vector<engine::Ref<engine::Image>>& list, int i) {
    // Slots outside the bar are dropped, so a delta reaching below slot 0 or past the last slot
    // marks only the slots that exist.
    if (i < 0 || i >= n || i >= static_cast<int>(list.size())) return;
    if (skill->basePucks[i]) skill->basePucks[i]->gameObject()->SetActive(false);
    if (list[i]) list[i]->gameObject()->SetActive(true);
  };
  // The value already includes the delta. A value of 5 with delta 2 turns slots 3 and 4 hot,
  // leaving three base pucks and five in total. A value of 3 with delta -2 shows three base pucks
  // and puts cold ones in slots 3 and 4, where the lost points were.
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

// Switches the figure's favourite state according to the user's list, not to the text on the
// button, then closes the card.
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
  // The screen behind the card is refreshed to match: the figure chooser during a game, otherwise
  // the locker if it is there.
  if (GameSceneManager::CurrentOrNull()) {
    if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->UpdateFiguresPosition();
  } else if (LockerPanel* locker = LockerPanel::CurrentOrNull()) {
    locker->UpdateNeeded();
  }
  Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
  Close();
}

// Shows one step of the tour. Without a tutorial message panel it does nothing, and the step is
// not recorded as seen.
void FigureStatsCardPanel::CardTutorial(int step) {
  TutorialMessagePanel* tutorial = TutorialMessagePanel::CurrentOrNull();
  if (!tutorial) return;
  // A missing text gives the zero vector, so the hand then sits at the bare offset.
  auto local = [](const engine::Ref<engine::Text>& t) {
    return t ? engine::rects::LocalPosition(t->gameObject()) : engine::Vector2{};
  };
  using MirellFramework::LanguageManager;
  engine::Ref<FigureStatsCardPanel> self(this);
  // Each message continues the tour by calling this method with the next number: 1, 2, 3, then 4,
  // which lands in the default case. The Ref is tested because the card may be gone when the
  // player moves on.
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
      // Recording the step keeps InitPanel from starting the tour again for this user. The card
      // then closes before the turn message appears and the figure chooser takes over the
      // tutorial.
      if (_user) _user->AddSeenTutorialStep(TutorialSteps::checkFigureStats);
      Sound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine);
      Close();
      if (GameMessagePanel* messages = GameMessagePanel::CurrentOrNull())
        messages->SetText(LanguageManager::Text("gameMessage_placeFigure_yourTurn"), PlayerType::OWNER, nullptr);
      if (FigureSelectionPanel* chooser = FigureSelectionPanel::CurrentOrNull()) chooser->TriggerTutorial();
  }
}
