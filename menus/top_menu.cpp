/*
 * Runs the bar at the top of the menus, which shows the local player's name, team logo, league,
 * tickets and cups, and opens the shop, profile and options from its buttons. CreateTopMenu builds
 * the objects and fills the references, Start hooks up buttons and events, and a loaded scene then
 * supplies the user. From there the user's own change callbacks drive small updates or a full
 * UpdateDataUser. Those callbacks sit on the shared user object, so they must be detached before
 * _user is replaced or the bar is destroyed.
 */
#include "menus/top_menu.h"

#include <algorithm>

#include "backend/play_fab_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "match/model/figure.h"
#include "menus/bottom_menu.h"
#include "menus/lobby/options_panel.h"
#include "menus/shop/shop_panel.h"
#include "menus/social/stats_player_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "progression/leagues/league_data.h"

using MirellFramework::ApplicationController;
using MirellFramework::LanguageManager;
using MirellFramework::ResourcesCache;

namespace {

void Press() { MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

// Asks the UI manager first and searches the whole world only when there is no manager or it does
// not have the panel. The result is null when neither finds one.
template <class P>
P* FindPanel() {
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (P* p = ui->GetPanel<P>()) return p;
  auto found = engine::Device::Current().world().FindObjectsOfType<P>(true);
  return found.empty() ? nullptr : found[0];
}

}  // namespace

// Leagues count down to 1 at the top, over descending thresholds, so league L runs from
// stepCups[L] up to stepCups[L-1]. With 900 at index 2 and 600 at index 3, league 3 spans 600 to
// 900 and 700 cups stay 700.
TopMenu::CupsRange TopMenu::CupsSlider(const std::vector<int>& stepCups, int league, int cups) {
  CupsRange r;
  // An index outside the table counts as 0, so a short or empty table still gives a range.
  auto at = [&](int i) { return i >= 0 && i < static_cast<int>(stepCups.size()) ? static_cast<float>(stepCups[i]) : 0.f; };
  if (league > 7) {
    r.minValue = 0;
    // The lowest league starts at 0 and its end stretches to the player's cups: with a last
    // threshold of 100, 130 cups give 0 to 130 and a full slider.
    r.maxValue = std::max(at(league - 1), static_cast<float>(cups));
  } else {
    r.minValue = at(league);
    r.maxValue = at(league - 1);
  }
  // std::clamp is undefined when its upper bound is below the lower one, as in league 0, where the
  // maximum falls to 0; the inner max rules that out.
  r.value = std::clamp(static_cast<float>(cups), r.minValue, std::max(r.minValue, r.maxValue));
  return r;
}

void TopMenu::Start() {
  selectedButton = _optionButton;
  if (engine::Button* b = _optionButton.Get()) b->onClick.AddListener([this] { GoToOptionboard(); });
  if (engine::Button* b = _moreTicketsButton.Get()) b->onClick.AddListener([this] { GoToShop(); });
  if (engine::Button* b = _moreTicketsImageButton.Get()) b->onClick.AddListener([this] { GoToShop(); });
  if (engine::Button* b = _statsButton.Get()) b->onClick.AddListener([this] { GoToStats(false); });
  subscriptions_.Subscribe<MirellFramework::OnSceneLoaded>(this);
  subscriptions_.Subscribe<MirellFramework::OnLeagueChangeEvent>(this);
}

void TopMenu::OnDestroy() {
  // Detaching comes first because the user can outlive the bar and would keep its callbacks.
  Detach();
  subscriptions_.Clear();
}

void TopMenu::Handle(MirellFramework::OnSceneLoaded&) {
  // Must run before _user changes, since Detach clears the callbacks of whichever user _user
  // points to.
  Detach();
  _user = PlayFabManager::Instance()._user;
  if (!_user) return;
  engine::LogError("Loaded Scene  Top Menu : connected: " +
                   std::string(engine::services::BackendClient::Current().IsClientLoggedIn() ? "True" : "False") +
                   " Subcribe user " + _user->displayName() + " with " + std::to_string(_user->cups()) + " cups");
  Attach();
  UpdateDataUser();
}

// Needs a non-null _user. Each slot holds one function, so assigning replaces what was there. The
// handlers keep a Ref and test it on each call, doing nothing once the bar is gone.
void TopMenu::Attach() {
  engine::Ref<TopMenu> self(this);
  _user->OnDisplayNameChange = [self](const std::string&) {
    if (TopMenu* t = self.Get()) {
      if (engine::Text* name = t->_username.Get()) name->text = t->_user->displayName();
      Press();
    }
  };
  _user->OnIconTeamChange = [self](Logo) {
    if (TopMenu* t = self.Get()) {
      t->ShowFlag();
      Press();
    }
  };
  // The bar shows no banner, so a change is only heard.
  _user->OnBannerChange = [self](Banner) {
    if (self.Get()) Press();
  };
  _user->OnTicketsChange = [self](int tickets) {
    if (TopMenu* t = self.Get()) t->ShowTickets(tickets);
  };
  // A change in cups redoes the full refresh, because the slider, its range and the ratio text are
  // all worked out together there.
  _user->OnCupsChange = [self](int) {
    if (TopMenu* t = self.Get()) t->UpdateDataUser();
  };
}

void TopMenu::Detach() {
  if (!_user) return;
  _user->OnDisplayNameChange = nullptr;
  _user->OnIconTeamChange = nullptr;
  _user->OnBannerChange = nullptr;
  _user->OnTicketsChange = nullptr;
  _user->OnCupsChange = nullptr;
}

void TopMenu::Handle(MirellFramework::OnLeagueChangeEvent& e) { OnLeagueChange(e.League); }

void TopMenu::OnLeagueChange(int league) {
  if (engine::Text* t = _league.Get())
    t->text = LanguageManager::Text("league_txtAndNumber_upperCase", {{"#LEAGUE", std::to_string(league)}});
}

void TopMenu::ShowTickets(int tickets) {
  // The colour is markup inside the text, so this label must keep rich text on, unlike the name
  // label.
  if (engine::Text* t = _tickets.Get()) t->text = "<color=#FED200FF>" + std::to_string(tickets) + "</color>";
}

void TopMenu::ShowFlag() {
  if (engine::Image* flag = _teamFlag.Get()) flag->sprite = ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(_user->icon()));
}

void TopMenu::UpdateDataUser() {
  if (!_user) return;
  if (engine::Text* t = _username.Get()) t->text = _user->displayName();
  const int league = _user->league();
  OnLeagueChange(league);
  ShowTickets(_user->tickets());
  const auto& data = LeagueData::data();
  const CupsRange range = CupsSlider(data ? data->stepCups : LeagueData::DefaultStep().stepCups, league, _user->cups());
  if (engine::Slider* s = _sliderCups.Get()) {
    s->minValue = range.minValue;
    s->maxValue = range.maxValue;
    // The bounds are set first so that the value meets its new range, and it is set without
    // telling listeners because no player moved the slider.
    s->SetValueWithoutNotify(range.value);
  }
  // Shows the clamped value: 950 cups in a 600 to 900 league read "900 / 900".
  if (engine::Text* t = _ratioCups.Get())
    t->text = std::to_string(static_cast<int>(range.value)) + " / " + std::to_string(static_cast<int>(range.maxValue));
  ShowFlag();
  // A refresh can itself open the profile. If no panel is found, the logos are not reported as
  // seen, so a later refresh can try again.
  if (_user->justGotLogosFromTutorial()) GoToStats(true);
}

void TopMenu::GoToShop() {
  MirellFramework::UI::GoToPanel command(FindPanel<ShopPanel>());
  ApplicationController::Commands().Execute(command);
}

// The tutorial part is switched after Setup has filled the panel. The notification refresh and the
// sound happen even when no panel was found.
void TopMenu::GoToStats(bool fromTutorial) {
  if (StatsPlayerPanel* panel = FindPanel<StatsPlayerPanel>()) {
    panel->Open();
    panel->Setup(_user);
    if (fromTutorial && _user) _user->HasSeenHeGotLogosFromTutorial();
    panel->ShowTutorialPanel(fromTutorial);
  }
  if (auto* bar = ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu")) bar->RefreshNewPlayerNotif();
  Press();
}

void TopMenu::GoToOptionboard() {
  engine::LogInfo("gotooptionboard");
  if (OptionsPanel* options = FindPanel<OptionsPanel>()) {
    options->SetSocial(false);
    options->Open();
  }
  Press();
}

void TopMenu::DisplayChangeUsernameWindow(StatsPlayerPanel* panel, float delay) {
  engine::Ref<StatsPlayerPanel> target(panel);
  Invoke("DisplayChangeUsernameWindow", delay, [this, target] {
    // Kept in a member because ShowModalWindow gets a raw pointer and the settings must outlast
    // this callback. Texts are looked up after the delay, in the language then in use.
    usernameWindow_ = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
    usernameWindow_->title = LanguageManager::Text("change_username_title");
    usernameWindow_->message = LanguageManager::Text("change_username_message");
    usernameWindow_->buttons = std::vector<MirellFramework::UI::ModalWindowButton>{
        {LanguageManager::Text("global_upperCase_ok"), [target] {
           // The panel may be gone by the time OK is pressed, so the Ref is checked at that
           // moment.
           if (StatsPlayerPanel* p = target.Get()) p->EditUsernameButtonClickHandler();
         }}};
    if (auto* ui = MirellFramework::UI::UIManager::Current()) ui->ShowModalWindow(usernameWindow_.get(), "ModalWindow");
  });
}

namespace {

engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 size) {
  auto* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  image->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
  image->preserveAspect = true;
  return image;
}

engine::Button* IconButton(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                           engine::Vector2 size) {
  engine::Image* image = Picture(parent, name, sprite, at, size);
  return image->gameObject()->AddComponent<engine::Button>();
}

engine::Text* Label(engine::GameObject* parent, const std::string& name, int size, engine::Vector2 at, engine::Vector2 box,
                    engine::TextAnchor alignment) {
  auto* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = alignment;
  text->color = engine::Color::White();
  return text;
}

}  // namespace

TopMenu* CreateTopMenu(engine::GameObject* parent) {
  engine::GameObject* bar = engine::ui::CreateRect("TopMenu", parent);
  // The bar stays inactive until every reference is set, because Start hooks up only the buttons
  // it finds and does so once.
  bar->SetActive(false);
  auto& rt = bar->rectTransform();
  rt.anchorMin = {0, 1};
  rt.anchorMax = {1, 1};
  rt.pivot = {0.5f, 1};
  // With anchors at both top corners, a width delta of 0 means the parent's full width; 200 is the
  // height.
  rt.sizeDelta = {0, 200};
  rt.anchoredPosition = {0, 0};
  auto* back = Picture(bar, "Background", "UI/TopMenu/bar", {0, 0}, {1080, 200});
  back->preserveAspect = false;
  back->gameObject()->rectTransform().Stretch();
  back->raycastTarget = false;
  auto* menu = bar->AddComponent<TopMenu>();

  menu->_statsButton = engine::Ref<engine::Button>(IconButton(bar, "ProfileButton", "UI/TopMenu/profile", {-465, 0}, {110, 110}));
  menu->_teamFlag = engine::Ref<engine::Image>(Picture(bar, "TeamFlag", "iconTeamLogo/blank", {-345, 0}, {110, 110}));
  menu->_username = engine::Ref<engine::Text>(Label(bar, "Username", 38, {-150, 28}, {260, 56}, engine::TextAnchor::MiddleLeft));
  // Names are typed by players, so any markup in them is shown as plain characters.
  menu->_username.Get()->richText = false;
  menu->_league = engine::Ref<engine::Text>(Label(bar, "League", 30, {-150, -30}, {260, 46}, engine::TextAnchor::MiddleLeft));
  menu->_league.Get()->color = engine::Color::FromRGBA8(156, 201, 232);

  menu->_moreTicketsImageButton =
      engine::Ref<engine::Button>(IconButton(bar, "TicketIcon", "UI/TopMenu/ticket", {45, 34}, {70, 70}));
  menu->_tickets = engine::Ref<engine::Text>(Label(bar, "Tickets", 38, {165, 34}, {160, 56}, engine::TextAnchor::MiddleLeft));
  menu->_moreTicketsButton = engine::Ref<engine::Button>(IconButton(bar, "MoreTickets", "UI/TopMenu/plus", {270, 34}, {56, 56}));

  Picture(bar, "CupIcon", "UI/TopMenu/cup", {45, -40}, {66, 66});
  engine::GameObject* slider = engine::ui::CreateRect("SliderCups", bar, {180, -40}, {200, 28});
  Picture(slider, "Background", "UI/TopMenu/sliderBack", {0, 0}, {200, 28})->preserveAspect = false;
  engine::GameObject* fillArea = engine::ui::CreateRect("Fill Area", slider, {0, 0}, {200, 28});
  auto* fill = Picture(fillArea, "Fill", "UI/TopMenu/sliderFill", {0, 0}, {200, 28});
  fill->preserveAspect = false;
  // The slider sizes the fill through its anchors; a leftover size would be added on top of that.
  fill->gameObject()->rectTransform().sizeDelta = {0, 0};
  auto* cups = slider->AddComponent<engine::Slider>();
  cups->fillRect = engine::Ref<engine::GameObject>(fill->gameObject());
  // The slider only displays cups and must not be dragged.
  cups->SetInteractable(false);
  menu->_sliderCups = engine::Ref<engine::Slider>(cups);
  menu->_ratioCups = engine::Ref<engine::Text>(Label(bar, "RatioCups", 26, {180, -78}, {240, 36}, engine::TextAnchor::MiddleCenter));

  menu->_optionButton = engine::Ref<engine::Button>(IconButton(bar, "OptionButton", "UI/TopMenu/gear", {470, 0}, {100, 100}));
  bar->SetActive(true);
  return menu;
}
