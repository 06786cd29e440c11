/*
 * Shows a user's profile and lets the owner change the name, team logo and banner. Awake builds
 * the widgets in code and then wires them; Setup works out whether the profile is the device
 * owner's and fills the widgets to match. Edits go straight into the shared User through
 * ChangeUserName and the two box handlers, which raise _usernameOrIconHasChanged; Close reads that
 * flag to refresh the leaderboard and save. ShowTutorialPanel turns the same widgets into a guided
 * rename, tracked by _tutorialChangeName, where an accepted name leads on to the logo choice.
 */
#include "menus/social/stats_player_panel.h"

#include <algorithm>
#include <cstdio>

#include "backend/play_fab_manager.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/scroll_view.h"
#include "framework/ui/ui_manager.h"
#include "menus/progress/leaderboard_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/utf8.h"
#include "progression/achievements/achievements_manager.h"
#include "progression/leagues/league_data.h"

using MirellFramework::LanguageManager;
using MirellFramework::ResourcesCache;

namespace {

void Press() { MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1); }

// The registered owner comes first, the PlayFab manager's user second. The result can still be
// null, which is why callers test _user before using it.
UserPtr Owner() {
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  return owner ? owner : PlayFabManager::Instance()._user;
}

std::shared_ptr<engine::Sprite> Sprite(const std::string& path) { return ResourcesCache::Load<engine::Sprite>(path); }

std::string BannerSprite(Banner banner) { return "banners/" + ToString(banner) + "OwnerInGame"; }

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
  if (engine::Text* text = t.Get()) text->text = value;
}

// Accepts null, so callers can pass the result of a lookup or of parent() directly.
void Show(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- picker items

void TeamListElement::UpdateElement() {
  if (engine::Text* t = _name.Get()) t->text = ToString(_elementData.name);
  if (engine::Image* i = _teamLogo.Get()) i->sprite = Sprite("iconTeamLogo/" + ToString(_elementData.name));
}

// Adds the press sound to the selected logo. The template puts the Button on this same object;
// without one the element stays silent.
void TeamSelectedElement::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([] { Press(); });
}

void TeamSelectedElement::UpdateElement() {
  if (engine::Image* i = _teamLogo.Get()) i->sprite = Sprite("iconTeamLogo/" + ToString(_elementData.name));
}

void BannerListElement::UpdateElement() {
  if (engine::Text* t = _name.Get()) t->text = ToString(_elementData.name);
  if (engine::Image* i = _BannerLogo.Get()) i->sprite = Sprite(BannerSprite(_elementData.name));
}

void BannerSelectedElement::Awake() {
  if (auto* button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([] { Press(); });
}

void BannerSelectedElement::UpdateElement() {
  if (engine::Image* i = _BannerLogo.Get()) i->sprite = Sprite(BannerSprite(_elementData.name));
}

// ---------------------------------------------------------------- rules

StatsPlayerPanel::CupsRange StatsPlayerPanel::CupsSlider(const std::vector<int>& stepCups, int league, int cups) {
  // An index outside the table reads as 0, so a short table or a league of 0 can't reach past its
  // ends.
  auto at = [&](int i) { return i >= 0 && i < static_cast<int>(stepCups.size()) ? static_cast<float>(stepCups[i]) : 0.f; };
  CupsRange r;
  // From league 8 on the bar runs from 0 to entry 7. Below that, league n runs from entry n up to
  // entry n - 1, so the table is expected to fall as the index rises. With 400 at index 3 and 600
  // at index 2, league 3 spans 400 to 600.
  if (league >= 8) {
    r.minValue = 0;
    r.maxValue = at(7);
  } else {
    r.minValue = at(league);
    r.maxValue = at(league - 1);
  }
  // std::clamp requires its lower bound not to exceed the upper one, so the upper is raised to
  // minValue if the table gives less. In a span of 400 to 600, 650 cups yield 600 and 350 yield
  // 400.
  r.value = std::clamp(static_cast<float>(cups), r.minValue, std::max(r.minValue, r.maxValue));
  return r;
}

std::string StatsPlayerPanel::Counter(int value) {
  char buffer[24];
  // Three digits are a minimum: 7 gives "007" and 1234 stays "1234". The buffer has room for any
  // int with its sign.
  std::snprintf(buffer, sizeof buffer, "%03d", value);
  return buffer;
}

// Goes through the name by code point, not by byte, because the refused ranges lie beyond ASCII
// too: the bar character, the control characters below 0x20 and from 0x7F to 0x9F, and the line
// and paragraph separators U+2028 and U+2029. An empty name contains none of them and passes.
bool StatsPlayerPanel::AcceptableName(const std::string& name) {
  for (size_t i = 0; i < name.size();) {
    size_t length = 1;
    const uint32_t cp = engine::Utf8Decode(name, i, length);
    // Moves on by at least one byte even if the decoder reports a length of 0, so malformed input
    // can't hold the loop in place.
    i += std::max<size_t>(length, 1);
    if (cp == '|' || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) return false;
  }
  return true;
}

int StatsPlayerPanel::CompletedAchievements() {
  // Without a manager the count is 0; null entries in its map are skipped.
  AchievementsManager* manager = AchievementsManager::Instance();
  if (!manager) return 0;
  int count = 0;
  for (const auto& [type, achievement] : manager->Get())
    if (achievement && achievement->currentState == Achievement::State::Completed) ++count;
  return count;
}

// ---------------------------------------------------------------- panel

void StatsPlayerPanel::Awake() {
  Panel::Awake();
  // The layout comes before the wiring: Wire passes over widgets that don't exist yet and doesn't
  // try again later.
  BuildLayout();
  Wire();
  subscriptions_.Subscribe<MirellFramework::OnLanguageChanged>(this);
}

void StatsPlayerPanel::OnDestroy() { subscriptions_.Clear(); }

// Starts a visit with no pending change. The statistics are shown again because a name edit or the
// guide may have hidden them before the panel was last closed.
void StatsPlayerPanel::OnEnable() {
  _usernameOrIconHasChanged = false;
  Show(_statsPanel.Get(), true);
}

void StatsPlayerPanel::Wire() {
  // Guards against adding the listeners twice, which would make one press or one finished edit run
  // its handler two times.
  if (_wired) return;
  _wired = true;
  if (TeamSelectBox* box = _teamSelectBox.Get())
    box->OnSelected.AddListener([this](TeamIcon icon) { TeamSelectBoxSelectedHandler(icon); });
  if (BannerSelectBox* box = _bannerSelectBox.Get())
    box->OnSelected.AddListener([this](BannerIcon banner) { BannerSelectBoxSelectedHandler(banner); });
  if (engine::InputField* field = _inputField.Get()) {
    field->characterLimit = kNameCharacterLimit;
    // ChangeUserName runs when editing ends, not on each keystroke, so a half-typed name is
    // neither checked nor stored.
    field->onEndEdit.AddListener([this](const std::string& text) { ChangeUserName(text); });
  }
  if (engine::Button* b = _editUsernameButton.Get()) b->onClick.AddListener([this] { EditUsernameButtonClickHandler(); });
  if (engine::Button* b = _closeButton.Get()) b->onClick.AddListener([this] { Close(); });
}

// Fills the panel for one user. It has to run again for each profile shown, since the widgets keep
// what they were last given. A null user leaves the widgets as they are.
void StatsPlayerPanel::Setup(const UserPtr& userRef) {
  _user = Owner();
  _shown = userRef;
  if (!userRef) return;
  // Compares the objects, not ids: the profile counts as the player's own if it is the very User
  // object that Owner returned. A second object holding the same account would be shown as someone
  // else's, with editing off.
  _isOwner = _user && userRef.get() == _user.get();
  // Removes a refusal message left over from an earlier edit.
  Show(_nameRefused.Get() ? _nameRefused->gameObject() : nullptr, false);

  if (TeamSelectBox* box = _teamSelectBox.Get()) {
    if (TeamList* list = box->List()) {
      // The choices are rebuilt for the owner. For another player the list stays empty and the box
      // is disabled, so that player's logo is displayed but can't be changed. The banner box below
      // follows the same pattern.
      list->Clear();
      if (_isOwner)
        for (Logo logo : userRef->logos) list->Add(TeamIcon{logo});
    }
    box->SetEnabled(_isOwner);
    if (_isOwner) box->ShowList();
    else box->HideList();
  }
  if (engine::InputField* field = _inputField.Get()) field->SetInteractable(_isOwner);
  // Selecting comes after the list is filled, and happens for other players too, since the box is
  // also what displays the current logo.
  if (TeamSelectBox* box = _teamSelectBox.Get()) box->SelectElement(TeamIcon{userRef->icon()});

  if (BannerSelectBox* box = _bannerSelectBox.Get()) {
    if (BannerList* list = box->List()) {
      list->Clear();
      if (_isOwner)
        for (Banner banner : userRef->banners) list->Add(BannerIcon{banner});
    }
    box->SetEnabled(_isOwner);
    if (_isOwner) box->ShowList();
    else box->HideList();
    box->SelectElement(BannerIcon{userRef->banner()});
  }

  // Set without notifying, so that displaying a profile isn't reported as an edit by the player.
  if (engine::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(userRef->displayName());
  // The parent is the container that EditButton makes around the pencil; hiding it takes the
  // pencil away whole.
  if (engine::Button* b = _editUsernameButton.Get()) Show(b->gameObject()->parent(), _isOwner);
  if (engine::Button* b = _editLogoButton.Get()) {
    engine::GameObject* container = b->gameObject()->parent();
    Show(container, _isOwner);
    // Moves the pencil back in front of its siblings, so that the logo box doesn't cover it.
    if (container) container->SetAsLastSibling();
  }
  if (engine::Image* i = _icon.Get()) i->sprite = Sprite("iconTeamLogo/" + ToString(userRef->icon()));

  const auto& stats = userRef->UserStatistics;
  const int league = userRef->league();
  SetText(_league, LanguageManager::Text("league_txtAndNumber_firtsUpper", {{"#LEAGUE", std::to_string(league)}}));
  SetText(_playedWin, LanguageManager::Text("statPanel_txt_wins", {{"#WINS", std::to_string(stats[UserStatType::TotalGamesWin])}}));
  SetText(_consecutiveWin, LanguageManager::Text("statPanel_txt_consecutiveWins",
                                                 {{"#CONSECUTIVE_WINS", std::to_string(stats[UserStatType::ConsecutiveWin])}}));
  SetText(_topCups, LanguageManager::Text("statPanel_txt_totalCups", {{"#MAX_CUPS", std::to_string(stats[UserStatType::TotalTopCups])}}));
  SetText(_ownedFigures, LanguageManager::Text("statPanel_txt_nbOwnedFigures",
                                               {{"#NB_FIGURES", Counter(stats[UserStatType::OwnedLifeTimeCount])}}));
  SetText(_displayName, userRef->displayName());

  const auto& data = LeagueData::data();
  // Falls back to the built-in steps if no league data is loaded, so the slider still has a range.
  const CupsRange range = CupsSlider(data ? data->stepCups : LeagueData::DefaultStep().stepCups, league, userRef->cups());
  if (engine::Slider* s = _sliderCups.Get()) {
    s->minValue = range.minValue;
    s->maxValue = range.maxValue;
    s->SetValueWithoutNotify(range.value);
  }
  // Uses the limited value, not the raw cups, so the text agrees with the bar: 650 cups in a span
  // of 400 to 600 read "600 / 600".
  SetText(_ratioCups, std::to_string(static_cast<int>(range.value)) + " / " + std::to_string(static_cast<int>(range.maxValue)));

  SetText(_statsPlayedGames, Counter(stats[UserStatType::TotalGamesPlayed]));
  SetText(_statsTotalWins, Counter(stats[UserStatType::TotalGamesWin]));
  SetText(_statsWinStreaks, Counter(stats[UserStatType::ConsecutiveWin]));
  SetText(_statsMaxCups, Counter(stats[UserStatType::TotalTopCups]));
  SetText(_statsTradedFigures, Counter(stats[UserStatType::TotalTrades]));
  SetText(_statsFiguresOwned, Counter(stats[UserStatType::OwnedLifeTimeCount]));
  SetText(_statsTeamLogoCollected, Counter(stats[UserStatType::TeamLogoCollectedCount]));
  // The device knows the achievements of its own player only; no statistic holds the seasons.
  SetText(_statsAchievementsCompleted, Counter(_isOwner ? CompletedAchievements() : 0));
  // The tile is the text's parent, so background and caption disappear together with the number.
  if (engine::Text* t = _statsAchievementsCompleted.Get()) Show(t->gameObject()->parent(), _isOwner);
  if (engine::Text* t = _statsSeasonPlayed.Get()) Show(t->gameObject()->parent(), false);
}

// With true, starts the guided rename: the guide text appears, the statistics give way and the
// name field takes the input. With false, it restores the normal view. The box handlers also call
// it with false after a choice, whether or not a guide was running.
void StatsPlayerPanel::ShowTutorialPanel(bool showUI) {
  if (engine::Text* guide = _tutorialPanel.Get()) {
    guide->gameObject()->SetActive(showUI);
    if (showUI) {
      guide->text = LanguageManager::Text("change_username_messageName");
      guide->gameObject()->rectTransform().anchoredPosition = {0, 120};
    }
  }
  Show(_statsPanel.Get(), !showUI);
  if (showUI) {
    EditUsernameButtonClickHandler();
    SetText(_title, LanguageManager::Text("change_username_title"));
  } else {
    SetText(_title, LanguageManager::Text("playerstats_txt_title"));
  }
  // ChangeUserName reads this to choose what follows an accepted name, and
  // TeamSelectBoxSelectedHandler reads it to decide whether to close. Passing false clears it, so
  // a handler must test it before calling this method.
  _tutorialChangeName = showUI;
}

void StatsPlayerPanel::EditUsernameButtonClickHandler() {
  if (engine::InputField* field = _inputField.Get()) field->ActivateInputField();
  // The statistics stay hidden while the name is being edited; outside the guide, ChangeUserName
  // shows them again once a name is accepted.
  Show(_statsPanel.Get(), false);
  Press();
}

// Runs at the end of an edit. The ownership test comes first, because the field also displays
// other players' names and those must not be written into the owner's User.
void StatsPlayerPanel::ChangeUserName(const std::string& text) {
  if (!_isOwner || !_user) return;
  if (!AcceptableName(text)) {
    if (engine::Text* refused = _nameRefused.Get()) {
      refused->text = LanguageManager::Text("change_username_refused");
      refused->gameObject()->SetActive(true);
    }
    // Puts the stored name back in the field. The return leaves the User, the change flag and the
    // guided step as they were, so the player can try again.
    if (engine::InputField* field = _inputField.Get()) field->SetTextWithoutNotify(_user->displayName());
    return;
  }
  Show(_nameRefused.Get() ? _nameRefused->gameObject() : nullptr, false);
  // Ending an edit without changing the name sets no flag, so Close has nothing to save. The steps
  // below still follow, so the guide also goes on with an unchanged name.
  if (text != _user->displayName()) {
    _user->setDisplayName(text);
    SetText(_displayName, _user->displayName());
    _usernameOrIconHasChanged = true;
  }
  if (_tutorialChangeName) {
    if (engine::Text* guide = _tutorialPanel.Get()) {
      guide->text = LanguageManager::Text("tutorial_completed_message");
      // Moves the guide from 120 to -450 inside an area centred at -380, which puts it at -830 on
      // the card. The team list, 900 high and centred at -40, ends at -490, so the guide stays
      // clear below it.
      guide->gameObject()->rectTransform().anchoredPosition = {0, -450};
    }
    if (TeamSelectBox* box = _teamSelectBox.Get()) box->ToggleList();
  } else {
    Show(_statsPanel.Get(), true);
  }
}

// A new logo is stored and shown on the banner at once. Picking the logo already in use changes
// nothing in the User, but still returns the panel to its normal view.
void StatsPlayerPanel::TeamSelectBoxSelectedHandler(TeamIcon icon) {
  if (_isOwner && _user && icon.name != _user->icon()) {
    _user->setIcon(icon.name);
    if (engine::Image* i = _icon.Get()) i->sprite = Sprite("iconTeamLogo/" + ToString(icon.name));
    _usernameOrIconHasChanged = true;
    // The logo is the last step of the guided rename, so a new one closes and saves here. This
    // must come before ShowTutorialPanel(false), which clears the flag being tested.
    if (_tutorialChangeName) Close();
  }
  ShowTutorialPanel(false);
  Press();
}

// Works like the logo handler, except that a new banner doesn't close the panel during the guided
// rename; it ends the guide and leaves the panel open.
void StatsPlayerPanel::BannerSelectBoxSelectedHandler(BannerIcon banner) {
  if (_isOwner && _user && banner.name != _user->banner()) {
    _user->setBanner(banner.name);
    _usernameOrIconHasChanged = true;
  }
  ShowTutorialPanel(false);
  Press();
}

void StatsPlayerPanel::Close() {
  // Saves at closing rather than at each edit, so several changes in one visit cost a single save.
  // Closing another player's profile, or the own one unchanged, skips the block.
  if (_isOwner && _usernameOrIconHasChanged && _user) {
    LeaderboardPanel* board = nullptr;
    if (auto* ui = MirellFramework::UI::UIManager::Current()) board = ui->GetPanel<LeaderboardPanel>();
    // The UI manager is asked first; a leaderboard it doesn't know is looked for in the world. If
    // there is none at all the refresh is skipped, and the save still happens.
    if (!board) {
      auto found = engine::Device::Current().world().FindObjectsOfType<LeaderboardPanel>(true);
      if (!found.empty()) board = found[0];
    }
    if (board) board->ShowLeaderBoard();
    UserDataManager::SaveDisplayNameAndIcon(_user, nullptr);
    // Cleared once the save has been requested, so another Close in the same visit doesn't send it
    // again.
    _usernameOrIconHasChanged = false;
  }
  Panel::Close();
  Press();
}

// The title's key depends on the mode, so it is chosen anew here; the tile captions carry a
// translator with a fixed key instead. The guide being visible is what tells the two modes apart.
void StatsPlayerPanel::Handle(MirellFramework::OnLanguageChanged&) {
  const bool guiding = _tutorialPanel && _tutorialPanel->gameObject()->activeSelf();
  SetText(_title, LanguageManager::Text(guiding ? "change_username_title" : "playerstats_txt_title"));
}

// ---------------------------------------------------------------- layout

namespace {

const engine::Color kGold = engine::Color::FromRGBA8(242, 193, 78);
const engine::Color kPale = engine::Color::FromRGBA8(156, 201, 232);
const engine::Color kCard = engine::Color::FromRGBA8(22, 38, 66);

engine::Text* Label(engine::GameObject* parent, const std::string& name, int size, engine::Vector2 at, engine::Vector2 box,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
  engine::Text* text = engine::ui::CreateText(name, parent, "", size, at, box);
  text->alignment = alignment;
  text->color = engine::Color::White();
  text->raycastTarget = false;
  return text;
}

engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 size, bool raycast = false) {
  engine::Image* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, size);
  if (!sprite.empty()) image->sprite = Sprite(sprite);
  image->preserveAspect = true;
  image->raycastTarget = raycast;
  return image;
}

// A pencil button in a container of its own, which the panel shows on the own profile.
engine::Button* EditButton(engine::GameObject* parent, const std::string& name, engine::Vector2 at, float size) {
  // The pencil gets a parent of its own because Setup shows and hides b->gameObject()->parent().
  // Without this container that call would switch the logo or name area itself.
  engine::GameObject* container = engine::ui::CreateRect(name + "Container", parent, at, {size, size});
  engine::Image* image = Picture(container, name, "UI/Profile/edit", {0, 0}, {size, size}, true);
  return image->gameObject()->AddComponent<engine::Button>();
}

// A list panel over the card, hidden until its box opens it.
engine::GameObject* ListArea(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
                             engine::Vector2 cell, int columns) {
  engine::Image* back = engine::ui::CreateImage(name, parent, engine::Color::FromRGBA8(14, 32, 58, 245), at, size);
  back->sprite = Sprite("UI/panel");
  back->type = engine::ImageType::Sliced;
  back->color = engine::Color::FromRGBA8(30, 56, 92);
  // Leaves a margin of 20 on each side. The columns must fit what remains: from a width of 960
  // that is 920, and five team cells need 5 x 150 + 4 x 16 + 20 of padding, 834; two banner cells
  // need 836.
  engine::GameObject* view = engine::ui::CreateRect("Scroll", back->gameObject(), {0, 0}, {size.x - 40, size.y - 40});
  engine::GameObject* content = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* grid = content->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = cell;
  grid->spacing = {16, 16};
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = columns;
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  grid->padding = {10, 10, 10, 10};
  return back->gameObject();
}

engine::TemplateRef TeamRow() {
  return engine::MakeTemplate("TeamListElement", [](engine::GameObject& row) {
    row.rectTransform().sizeDelta = {150, 170};
    auto* back = row.AddComponent<engine::Image>();
    back->color = engine::Color::FromRGBA8(22, 38, 66);
    auto* element = row.AddComponent<TeamListElement>();
    element->_teamLogo = engine::Ref<engine::Image>(Picture(&row, "TeamLogo", "", {0, 18}, {120, 120}));
    element->_name = engine::Ref<engine::Text>(Label(&row, "Name", 22, {0, -66}, {150, 32}));
    element->_name->color = kPale;
  });
}

engine::TemplateRef BannerRow() {
  return engine::MakeTemplate("BannerListElement", [](engine::GameObject& row) {
    row.rectTransform().sizeDelta = {400, 140};
    auto* back = row.AddComponent<engine::Image>();
    back->color = engine::Color::FromRGBA8(22, 38, 66);
    auto* element = row.AddComponent<BannerListElement>();
    element->_BannerLogo = engine::Ref<engine::Image>(Picture(&row, "BannerLogo", "", {0, 14}, {360, 94}));
    element->_name = engine::Ref<engine::Text>(Label(&row, "Name", 22, {0, -52}, {360, 30}));
    element->_name->color = kPale;
  });
}

engine::TemplateRef TeamSelected() {
  return engine::MakeTemplate("TeamSelectedElement", [](engine::GameObject& root) {
    // A fully transparent image gives the button an area to be touched without drawing anything
    // over the logo.
    auto* hit = root.AddComponent<engine::Image>();
    hit->color = engine::Color{1, 1, 1, 0};
    root.AddComponent<engine::Button>();
    auto* element = root.AddComponent<TeamSelectedElement>();
    // Created with no size because Stretch makes it follow the root, so the logo takes whatever
    // size the box gives it.
    engine::Image* logo = Picture(&root, "TeamLogo", "", {0, 0}, {0, 0});
    logo->gameObject()->rectTransform().Stretch();
    element->_teamLogo = engine::Ref<engine::Image>(logo);
  });
}

engine::TemplateRef BannerSelected() {
  return engine::MakeTemplate("BannerSelectedElement", [](engine::GameObject& root) {
    auto* hit = root.AddComponent<engine::Image>();
    hit->color = engine::Color{1, 1, 1, 0};
    root.AddComponent<engine::Button>();
    auto* element = root.AddComponent<BannerSelectedElement>();
    engine::Image* banner = Picture(&root, "BannerLogo", "", {0, 0}, {0, 0});
    // The banner fills the box exactly, even if that changes its proportions, unlike the logo
    // above.
    banner->preserveAspect = false;
    banner->gameObject()->rectTransform().Stretch();
    element->_BannerLogo = engine::Ref<engine::Image>(banner);
  });
}

template <class Box, class List>
Box* SelectBox(engine::GameObject* parent, const std::string& name, engine::Vector2 at, engine::Vector2 size,
               engine::GameObject* listArea, engine::TemplateRef row, engine::TemplateRef selected) {
  // The box and its list live in separate places: the box lies where the choice is displayed,
  // while the list area belongs to the card and can open over it. The box holds a reference to the
  // list, and its own object serves as the place for the selected element.
  engine::GameObject* object = engine::ui::CreateRect(name, parent, at, size);
  auto* list = listArea->AddComponent<List>();
  list->listElementTemplate = std::move(row);
  // The box wakes with its list and templates set.
  object->SetActive(false);
  auto* box = object->AddComponent<Box>();
  box->_listComponent = engine::Ref<List>(list);
  box->_selectedElementRect = engine::Ref<engine::GameObject>(object);
  box->_selectedElementTemplate = std::move(selected);
  object->SetActive(true);
  return box;
}

}  // namespace

void StatsPlayerPanel::BuildLayout() {
  // The title is the first widget stored below, so having one means the layout is already there.
  if (_title) return;
  engine::GameObject* root = gameObject();
  // Reuses an Image already on the root and adds one otherwise.
  auto* shade = root->GetComponent<engine::Image>();
  if (!shade) shade = root->AddComponent<engine::Image>();
  shade->color = engine::Color::FromRGBA8(6, 14, 28, 235);

  engine::Image* cardImage = engine::ui::CreateImage("Card", root, kCard, {0, -20}, {1000, 1720});
  cardImage->sprite = Sprite("UI/panel");
  cardImage->type = engine::ImageType::Sliced;
  engine::GameObject* card = cardImage->gameObject();

  _title = engine::Ref<engine::Text>(Label(card, "Title", 56, {0, 780}, {760, 90}));
  _title->color = kGold;
  auto* close = Picture(card, "CloseButton", "UI/Profile/close", {420, 780}, {96, 96}, true);
  _closeButton = engine::Ref<engine::Button>(close->gameObject()->AddComponent<engine::Button>());

  // Logo, name and league.
  engine::GameObject* logoRect = engine::ui::CreateRect("Logo", card, {-290, 560}, {260, 260});
  engine::GameObject* teamListArea = ListArea(card, "TeamList", {0, -40}, {960, 900}, {150, 170}, 5);
  engine::GameObject* bannerListArea = ListArea(card, "BannerList", {0, -40}, {960, 640}, {400, 140}, 2);
  _teamSelectBox = engine::Ref<TeamSelectBox>(
      SelectBox<TeamSelectBox, TeamList>(logoRect, "TeamSelectBox", {0, 0}, {260, 260}, teamListArea, TeamRow(), TeamSelected()));
  _editLogoButton = engine::Ref<engine::Button>(EditButton(logoRect, "EditLogoButton", {100, -100}, 80));
  // The pencil marks the logo; a touch on it reaches the logo below.
  _editLogoButton->GetComponent<engine::Image>()->raycastTarget = false;

  engine::GameObject* nameRect = engine::ui::CreateRect("Name", card, {140, 610}, {600, 100});
  engine::Image* fieldBack = engine::ui::CreateImage("InputField", nameRect, engine::Color::FromRGBA8(14, 32, 58), {-40, 0}, {520, 96});
  auto* field = fieldBack->gameObject()->AddComponent<engine::InputField>();
  engine::Text* fieldText = Label(fieldBack->gameObject(), "Text", 46, {0, 0}, {490, 90}, engine::TextAnchor::MiddleLeft);
  // The name is typed by a player, so markup in it is shown as plain characters. _displayName
  // below is treated the same way.
  fieldText->richText = false;
  field->textComponent = engine::Ref<engine::Text>(fieldText);
  field->contentType = engine::InputField::ContentType::Name;
  _inputField = engine::Ref<engine::InputField>(field);
  _editUsernameButton = engine::Ref<engine::Button>(EditButton(nameRect, "EditUsernameButton", {260, 0}, 80));
  _nameRefused = engine::Ref<engine::Text>(Label(card, "NameRefused", 28, {140, 535}, {600, 44}));
  _nameRefused->color = engine::Color::FromRGBA8(248, 88, 87);
  _nameRefused->gameObject()->SetActive(false);

  _league = engine::Ref<engine::Text>(Label(card, "League", 36, {100, 490}, {520, 56}, engine::TextAnchor::MiddleLeft));
  _league->color = kPale;
  Picture(card, "CupIcon", "UI/TopMenu/cup", {-130, 420}, {60, 60});
  engine::GameObject* slider = engine::ui::CreateRect("SliderCups", card, {150, 420}, {440, 32});
  Picture(slider, "Background", "UI/TopMenu/sliderBack", {0, 0}, {440, 32})->preserveAspect = false;
  engine::GameObject* fillArea = engine::ui::CreateRect("Fill Area", slider, {0, 0}, {440, 32});
  auto* fill = Picture(fillArea, "Fill", "UI/TopMenu/sliderFill", {0, 0}, {440, 32});
  fill->preserveAspect = false;
  // With no size of its own the fill takes its extent from its anchors alone, so it can follow the
  // slider's value.
  fill->gameObject()->rectTransform().sizeDelta = {0, 0};
  auto* cups = slider->AddComponent<engine::Slider>();
  cups->fillRect = engine::Ref<engine::GameObject>(fill->gameObject());
  // The slider is a display here: dragging it must not change the cups.
  cups->SetInteractable(false);
  _sliderCups = engine::Ref<engine::Slider>(cups);
  _ratioCups = engine::Ref<engine::Text>(Label(card, "RatioCups", 30, {150, 375}, {440, 44}));

  // The banner as other players see it in a match: banner, logo and name.
  _bannerSelectBox = engine::Ref<BannerSelectBox>(SelectBox<BannerSelectBox, BannerList>(
      card, "BannerSelectBox", {0, 230}, {720, 190}, bannerListArea, BannerRow(), BannerSelected()));
  _icon = engine::Ref<engine::Image>(Picture(card, "Icon", "iconTeamLogo/blank", {-250, 230}, {130, 130}));
  _displayName = engine::Ref<engine::Text>(Label(card, "DisplayName", 48, {70, 230}, {440, 80}, engine::TextAnchor::MiddleLeft));
  _displayName->richText = false;

  // Statistics.
  engine::GameObject* stats = engine::ui::CreateRect("StatsPanel", card, {0, -330}, {960, 880});
  _statsPanel = engine::Ref<engine::GameObject>(stats);
  _playedWin = engine::Ref<engine::Text>(Label(stats, "PlayedWin", 32, {-235, 385}, {450, 50}));
  _consecutiveWin = engine::Ref<engine::Text>(Label(stats, "ConsecutiveWin", 32, {235, 385}, {450, 50}));
  _topCups = engine::Ref<engine::Text>(Label(stats, "TopCups", 32, {-235, 330}, {450, 50}));
  _ownedFigures = engine::Ref<engine::Text>(Label(stats, "OwnedFigures", 32, {235, 330}, {450, 50}));
  _played = engine::Ref<engine::Text>(Label(stats, "Played", 32, {0, 440}, {900, 50}));
  // Ties a tile's object name and caption key to the member that will hold its number. The pointer
  // lets the loop below fill the members that Setup later writes to.
  struct Tile {
    const char* name;
    const char* key;
    engine::Ref<engine::Text>* value;
  };
  const Tile tiles[] = {
      {"PlayedGames", "statPanel_txt_playedGames", &_statsPlayedGames},
      {"TotalWins", "statPanel_txt_totalWins", &_statsTotalWins},
      {"WinStreaks", "statPanel_txt_winStreaks", &_statsWinStreaks},
      {"MaxCups", "statPanel_txt_maxCups", &_statsMaxCups},
      {"FiguresOwned", "statPanel_txt_figuresOwned", &_statsFiguresOwned},
      {"TradedFigures", "statPanel_txt_tradedFigures", &_statsTradedFigures},
      {"TeamLogoCollected", "statPanel_txt_teamLogoCollected", &_statsTeamLogoCollected},
      {"AchievementsCompleted", "statPanel_txt_achievementsCompleted", &_statsAchievementsCompleted},
      {"SeasonPlayed", "statPanel_txt_seasonPlayed", &_statsSeasonPlayed},
  };
  int i = 0;
  for (const Tile& t : tiles) {
    // Two columns, filled row by row; the integer division turns the index into the row. Index 0
    // lands at (-235, 200), index 3 at (235, 50), and index 8, alone in the fifth row, at (-235,
    // -400).
    const float x = (i % 2 == 0) ? -235.f : 235.f;
    const float y = 200.f - 150.f * static_cast<float>(i / 2);
    engine::Image* tile = Picture(stats, std::string(t.name) + "Tile", "UI/Profile/statTile", {x, y}, {440, 130});
    tile->preserveAspect = false;
    engine::Text* caption = Label(tile->gameObject(), "Caption", 26, {0, 34}, {420, 40});
    caption->color = kPale;
    caption->text = LanguageManager::Text(t.key);
    // The translator receives the same key as the text just set, so the caption can follow a
    // change of language without help from the panel.
    caption->gameObject()->AddComponent<MirellFramework::TextTranslator>()->PresetKey(t.key);
    *t.value = engine::Ref<engine::Text>(Label(tile->gameObject(), t.name, 52, {0, -20}, {420, 70}));
    (*t.value)->color = kGold;
    ++i;
  }

  engine::GameObject* guideArea = engine::ui::CreateRect("GuideArea", card, {0, -380}, {960, 10});
  _tutorialPanel = engine::Ref<engine::Text>(Label(guideArea, "TutorialPanel", 40, {0, 120}, {900, 200}));
  _tutorialPanel->color = kGold;
  _tutorialPanel->gameObject()->SetActive(false);

  // The lists open over everything else on the card.
  teamListArea->SetAsLastSibling();
  bannerListArea->SetAsLastSibling();
  // Raised after the two lists, so the close button stays in front and can be reached while one of
  // them is open.
  close->gameObject()->SetAsLastSibling();
}
