/*
 * Builds the lobby's bottom bar, moves between pages from its buttons and keeps the badges on two
 * of them. A click runs a GoToPanel command; the highlight is not set there but follows from the
 * MainPanelChangedEvent that the bar receives. A Notif stores its number apart from drawing it, so
 * code that raises a count must call RefreshNotif for the change to show, while removing refreshes
 * by itself. Events about achievements, challenges and the locker reach the counts through the
 * Handle overloads, which are subscribed in Start and dropped in OnDestroy.
 */
#include "menus/bottom_menu.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/core/resources_cache.h"
#include "framework/services/sound_manager.h"
#include "framework/ui/go_to_panel.h"
#include "framework/ui/ui_manager.h"
#include "menus/collection/locker_panel.h"
#include "menus/play_panel.h"
#include "menus/progress/achievement_panel.h"
#include "menus/progress/leaderboard_panel.h"
#include "menus/shop/shop_panel.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"
#include "progression/challenges/challenge_manager.h"

using MirellFramework::ApplicationController;
using MirellFramework::ResourcesCache;

// ---------------------------------------------------------------- Notif

void Notif::Start() {
  // A value set before Start is kept, since setting it raises _init. Otherwise a numeric badge
  // begins at 0, and a boolean one is switched off unless the lobby is on page 4.
  if (!_init) {
    if (_notifType == NotifType::NUMERIC) SetNotifNumber(0);
    else if (MainLobbyPanel::currentPage() != 4) SetNotifBoolean(false);
  }
  if (engine::Image* image = GetComponent<engine::Image>())
    image->sprite = _notifShape == NotifShape::ROUND ? _roundShapeSprite : _squareShapeSprite;
}

void Notif::Show(bool visible) {
  if (engine::Image* image = GetComponent<engine::Image>()) image->SetEnabled(visible);
  if (engine::Text* text = _notifText.Get()) text->SetEnabled(visible);
}

bool Notif::shown() const {
  // Visibility is read from the same Image that Show switches, so there is no second flag to keep
  // in step. Without an Image the badge counts as hidden.
  const engine::Image* image = GetComponent<engine::Image>();
  return image && image->enabled();
}

void Notif::SetNotifBoolean(bool b) {
  if (_notifType != NotifType::BOOLEAN) {
    engine::LogWarning("Could not set a boolean on notif since its type is not Boolean");
    return;
  }
  _init = true;
  if (engine::Text* text = _notifText.Get()) text->text = b ? BOOLEAN_ENABLED_TEXT : "";
  Show(b);
}

void Notif::SetNotifNumber(int n) {
  if (_notifType != NotifType::NUMERIC) {
    engine::LogWarning("Could not set a number on notif since its type is not Numeric");
    return;
  }
  // Only stored here; the text and the visibility change in RefreshNotif. Several changes can so
  // be made and drawn once.
  _notifNumber = n;
  _init = true;
}

void Notif::EnqueueNotif(int n) { SetNotifNumber(_notifNumber + n); }

void Notif::RefreshNotif() {
  if (engine::Text* text = _notifText.Get()) text->text = std::to_string(_notifNumber);
  // Zero hides the badge, so it vanishes when the last item is removed.
  Show(_notifNumber != 0);
}

void Notif::RemoveNotif() {
  if (_notifNumber == 0) {
    engine::LogWarning("Tried to remove notif but there wasn't any !");
    return;
  }
  SetNotifNumber(_notifNumber - 1);
  RefreshNotif();
}

void Notif::Challenge(int n) {
  // Replaces the challenges' earlier share of the count and leaves the rest alone. With 5 in the
  // badge, 2 of them challenges, n = 3 gives 5 + 3 - 2 = 6, and a repeated call with 3 stays at 6.
  // The old share is needed for the sum, so _challengeNumber is updated only afterwards.
  const int count = _notifNumber + n - _challengeNumber;
  engine::LogError("_notifNumber:" + std::to_string(count) + " number:" + std::to_string(n) +
                   " _challengeNumber:" + std::to_string(_challengeNumber));
  SetNotifNumber(count);
  _challengeNumber = n;
  RefreshNotif();
}

Notif* CreateNotif(engine::GameObject* parent, Notif::NotifType type, Notif::NotifShape shape) {
  auto* image = engine::ui::CreateImage("Notif", parent, engine::Color::White(), {0, 0}, {76, 76});
  auto& rt = image->gameObject()->rectTransform();
  // Tied to the parent's top right corner and set 30 units in from it, so the badge keeps to the
  // corner when the button changes its size.
  rt.anchorMin = rt.anchorMax = {1, 1};
  rt.anchoredPosition = {-30, -30};
  image->raycastTarget = false;
  auto* text = engine::ui::CreateText("Text", image->gameObject(), "", 40, {0, 0}, {76, 76});
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = engine::Color::White();
  auto* notif = image->gameObject()->AddComponent<Notif>();
  notif->_notifType = type;
  notif->_notifShape = shape;
  notif->_notifText = engine::Ref<engine::Text>(text);
  // Both shapes are loaded whichever is asked for, because Start chooses between the two again.
  notif->_roundShapeSprite = ResourcesCache::Load<engine::Sprite>("UI/Badges/round");
  notif->_squareShapeSprite = ResourcesCache::Load<engine::Sprite>("UI/Badges/square");
  image->sprite = shape == Notif::NotifShape::ROUND ? notif->_roundShapeSprite : notif->_squareShapeSprite;
  // Hidden until a count or "NEW" is shown.
  image->SetEnabled(false);
  text->SetEnabled(false);
  return notif;
}

// ---------------------------------------------------------------- BottomMenu

namespace {

// The lobby page of that type in the current scene.
template <class P>
P* Page() {
  // The interface manager is asked first, and the scene is searched only if it has no such page.
  // The result can be null, so callers that use the page test it.
  if (auto* ui = MirellFramework::UI::UIManager::Current())
    if (P* p = ui->GetPanel<P>()) return p;
  auto found = engine::Device::Current().world().FindObjectsOfType<P>(true);
  return found.empty() ? nullptr : found[0];
}

template <class P>
void Go() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::VORA_Button_Slide, 0.2f, 1);
  MirellFramework::UI::GoToPanel command(Page<P>());
  ApplicationController::Commands().Execute(command);
}

void Announce(engine::Behaviour* from, const std::string& page) {
  MirellFramework::ObjectExtensions::Publish(from, std::make_shared<MirellFramework::OnGotoPanel>(page));
}

}  // namespace

void BottomMenu::GoToLeaderboard() {
  Go<LeaderboardPanel>();
  if (LeaderboardPanel* page = Page<LeaderboardPanel>()) page->GetNewData(0);
  Announce(this, "LeaderboardPanel");
}

// The only page of the bar that publishes no OnGotoPanel; its listeners hear nothing of this move
// from here.
void BottomMenu::GoToPlay() { Go<PlayPanel>(); }

void BottomMenu::GoToLocker() {
  Go<LockerPanel>();
  Announce(this, "LockerPanel");
}

void BottomMenu::GoToShop() {
  Go<ShopPanel>();
  Announce(this, "ShopPanel");
}

void BottomMenu::GoToArchievement() {
  // Init comes before the page change here, whereas the leaderboard asks for its data after it.
  if (AchievementPanel* page = Page<AchievementPanel>()) page->Init(false);
  Go<AchievementPanel>();
  Announce(this, "AchievementPanel");
}

void BottomMenu::EnqueueNewPlayerNotif(uint32_t id) {
  // An id may be listed only once. A second entry would raise the badge by two, while marking the
  // figure as seen takes off one.
  if (std::find(_unseenFiguresIds.begin(), _unseenFiguresIds.end(), id) != _unseenFiguresIds.end()) {
    engine::LogWarning("Trying to mark player with id " + std::to_string(id) + " as unseen, but he is already marked as unseen");
    return;
  }
  _unseenFiguresIds.push_back(id);
  if (Notif* n = _lockerNotif.Get()) n->SetNotifNumber(n->_notifNumber + 1);
}

void BottomMenu::DequeuePlayerNotif(int id) {
  // -1 lowers the badge without naming a figure; the list of unseen ids is not changed.
  if (id == -1) {
    if (Notif* n = _lockerNotif.Get()) n->RemoveNotif();
    return;
  }
  // Other negative ids go straight to "not found". The cast would turn -2 into 4294967294, which
  // could match a stored id.
  auto it = id < 0 ? _unseenFiguresIds.end()
                   : std::find(_unseenFiguresIds.begin(), _unseenFiguresIds.end(), static_cast<uint32_t>(id));
  if (it == _unseenFiguresIds.end()) {
    engine::LogError("Trying to mark player with id " + std::to_string(id) + " as seen, but he is not already marked as unseen");
    return;
  }
  _unseenFiguresIds.erase(it);
  if (Notif* n = _lockerNotif.Get()) n->RemoveNotif();
}

void BottomMenu::RefreshNewPlayerNotif() {
  // Draws both badges, so achievement counts stored but not yet drawn appear here too.
  if (Notif* n = _lockerNotif.Get()) n->RefreshNotif();
  if (Notif* n = _achievementNotif.Get()) n->RefreshNotif();
}

void BottomMenu::EnqueueAchievementNotif() {
  if (Notif* n = _achievementNotif.Get()) n->EnqueueNotif();
}

void BottomMenu::DequeueAchievementNotif() {
  if (Notif* n = _achievementNotif.Get()) n->RemoveNotif();
}

void BottomMenu::ChallengeNotif(int n) {
  // With challenges disabled, the badge's count is not touched.
  if (!ChallengeManager::Instance().Enabled()) return;
  if (Notif* notif = _achievementNotif.Get()) notif->Challenge(n);
}

void BottomMenu::UpdateButtonsLayout() {
  for (PageButton* b : Buttons()) {
    // The button is tested first: a missing button and an empty selection are both null and would
    // otherwise compare as selected.
    const bool selected = b->button.Get() && b->button.Get() == selectedButton.Get();
    if (engine::LayoutElement* l = b->layout.Get()) {
      // Shares of the width left over by the preferred widths from Start. On a bar of 1080 each
      // button prefers 180, which leaves 180 for 2 + 1 + 1 + 1 + 1 = 6 shares of 30: the selected
      // button gets 240, the others 210 each.
      l->flexibleWidthValue = selected ? 2 : 1;
      l->minHeightValue = selected ? 205 : 190;
    }
    if (engine::Image* i = b->image.Get()) i->gameObject()->SetActive(!selected);
    if (engine::Image* g = b->glow.Get()) g->gameObject()->SetActive(selected);
  }
}

// The argument must be one of the menu's own PageButton members, because the arrows are matched by
// address; a copy would match none and hide them all. Sizes and glow change only with the
// UpdateButtonsLayout call that follows.
void BottomMenu::ShowArrowsOf(const PageButton& shown) {
  selectedButton = shown.button;
  for (PageButton* b : Buttons())
    if (engine::Image* a = b->arrows.Get()) a->gameObject()->SetActive(b == &shown);
}

void BottomMenu::Handle(MainPanelChangedEvent& e) {
  // An event without a panel changes nothing. A panel that is none of the five pages keeps the
  // former selection.
  MirellFramework::UI::Panel* panel = e.panel.Get();
  if (!panel) return;
  if (dynamic_cast<LeaderboardPanel*>(panel)) ShowArrowsOf(_leaderboard);
  else if (dynamic_cast<PlayPanel*>(panel)) ShowArrowsOf(_play);
  else if (dynamic_cast<LockerPanel*>(panel)) ShowArrowsOf(_locker);
  else if (dynamic_cast<AchievementPanel*>(panel)) ShowArrowsOf(_achievement);
  else if (dynamic_cast<ShopPanel*>(panel)) ShowArrowsOf(_shop);
  UpdateButtonsLayout();
}

void BottomMenu::Handle(OnAchievementClaimableEvent&) {
  // Enqueueing only stores the count, hence the refresh after it. The claimed event needs none, as
  // RemoveNotif draws the result itself.
  EnqueueAchievementNotif();
  if (Notif* n = _achievementNotif.Get()) n->RefreshNotif();
}

void BottomMenu::Handle(OnAchievementClaimedEvent&) { DequeueAchievementNotif(); }

void BottomMenu::Handle(MirellFramework::OnLockerPanelInitialized&) {
  // The setting holds figure ids joined by underscores: "12_7_" queues 12 and 7 and skips the
  // empty piece at the end.
  const std::string stored = engine::Device::Current().settings().GetString("NewFigures");
  if (stored.empty()) return;
  size_t start = 0;
  while (start <= stored.size()) {
    // For the last piece find returns npos, which min turns into the string's length; end + 1 then
    // lies past the length and ends the loop.
    const size_t end = std::min(stored.find('_', start), stored.size());
    const std::string piece = stored.substr(start, end - start);
    if (!piece.empty()) {
      uint32_t id = 0;
      const char* last = piece.data() + piece.size();
      // The whole piece must be a number that fits 32 bits. "12x" or an overflowing value becomes
      // 0, and 0 is not queued.
      if (auto [at, ec] = std::from_chars(piece.data(), last, id); ec != std::errc() || at != last) id = 0;
      if (id != 0) EnqueueNewPlayerNotif(id);
    }
    start = end + 1;
  }
  if (auto* bar = ApplicationController::Registry().Resolve<BottomMenu>("BottomMenu")) bar->RefreshNewPlayerNotif();
}

void BottomMenu::Handle(ChallengeEvent&) {
  // This is the present total, not an increase; Challenge works out the difference from the last
  // one.
  const int count = ChallengeManager::Instance().GetCompletedChallengesViewCount();
  engine::LogError("updateChallengeNotif : " + std::to_string(count));
  ChallengeNotif(count);
}

void BottomMenu::Awake() {
  Panel::Awake();
  // Registered before the announcement, so a listener that looks up "BottomMenu" in response can
  // find it.
  ApplicationController::Registry().Register<BottomMenu>(this, "BottomMenu");
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<MirellFramework::OnBottomMenuInitialized>(this));
}

void BottomMenu::Start() {
  selectedButton = _play.button;
  const float width = rectTransform().sizeDelta.x;
  auto wire = [&](PageButton& b, void (BottomMenu::*go)()) {
    engine::Button* button = b.button.Get();
    if (!button) return;
    button->onClick.AddListener([this, go] { (this->*go)(); });
    // The layout elements become known only here, so the wiring has to precede
    // UpdateButtonsLayout, which skips a button whose layout is empty.
    b.layout = engine::Ref<engine::LayoutElement>(button->GetComponent<engine::LayoutElement>());
    if (engine::LayoutElement* l = b.layout.Get()) l->preferredWidthValue = width / 6;
  };
  wire(_leaderboard, &BottomMenu::GoToLeaderboard);
  wire(_play, &BottomMenu::GoToPlay);
  wire(_locker, &BottomMenu::GoToLocker);
  wire(_shop, &BottomMenu::GoToShop);
  wire(_achievement, &BottomMenu::GoToArchievement);
  ShowArrowsOf(_play);
  UpdateButtonsLayout();
  // Subscribed after the wiring, so the handlers find the buttons ready and the Play page already
  // selected.
  subscriptions_.Subscribe<MainPanelChangedEvent>(this);
  subscriptions_.Subscribe<OnAchievementClaimableEvent>(this);
  subscriptions_.Subscribe<OnAchievementClaimedEvent>(this);
  subscriptions_.Subscribe<MirellFramework::OnLockerPanelInitialized>(this);
  subscriptions_.Subscribe<ChallengeEvent>(this);
}

void BottomMenu::OnDestroy() {
  // Undoes the registration made in Awake and the subscriptions made in Start, so neither leads to
  // a destroyed bar.
  ApplicationController::Registry().Remove(this);
  subscriptions_.Clear();
}

namespace {

BottomMenu::PageButton MakePageButton(engine::GameObject* bar, const std::string& name) {
  BottomMenu::PageButton b;
  engine::GameObject* object = engine::ui::CreateRect(name + "Button", bar);
  auto* back = object->AddComponent<engine::Image>();
  // Fully transparent: it gives the button an area to touch, since the pictures on top have their
  // raycasts turned off.
  back->color = engine::Color(0, 0, 0, 0);
  auto* button = object->AddComponent<engine::Button>();
  object->AddComponent<engine::LayoutElement>();
  auto picture = [&](const std::string& child, const std::string& sprite, engine::Vector2 size) {
    auto* image = engine::ui::CreateImage(child, object, engine::Color::White(), {0, 0}, size);
    image->sprite = ResourcesCache::Load<engine::Sprite>("UI/BottomMenu/" + sprite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
  };
  // Within the selected button (a sixth of the bar and a share of the rest), also at the bar's ends.
  b.arrows = engine::Ref<engine::Image>(picture("Arrows", "arrows", {236, 118}));
  b.image = engine::Ref<engine::Image>(picture("Image", name, {130, 130}));
  b.glow = engine::Ref<engine::Image>(picture("Glow", name + "Glow", {170, 170}));
  b.button = engine::Ref<engine::Button>(button);
  return b;
}

}  // namespace

BottomMenu* CreateBottomMenu(engine::GameObject* parent) {
  engine::GameObject* bar = engine::ui::CreateRect("BottomMenu", parent);
  // Kept inactive during assembly, so that Awake, which announces the bar, does not run before the
  // buttons and badges exist.
  bar->SetActive(false);
  auto& rt = bar->rectTransform();
  // The canvas is 1080 wide in both screen shapes; the buttons take their width from this size.
  rt.anchorMin = rt.anchorMax = {0.5f, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {1080, 205};
  rt.anchoredPosition = {0, 0};
  auto* back = engine::ui::CreateImage("Background", bar, engine::Color::White(), {0, 0}, {1080, 190});
  back->sprite = ResourcesCache::Load<engine::Sprite>("UI/BottomMenu/bar");
  auto& brt = back->gameObject()->rectTransform();
  brt.anchorMin = {0, 0};
  brt.anchorMax = {1, 0};
  brt.pivot = {0.5f, 0};
  brt.sizeDelta = {0, 190};
  // The background is a child of the layout group like the buttons; without this it would be given
  // a place in the row.
  back->gameObject()->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
  back->raycastTarget = false;
  auto* group = bar->AddComponent<engine::HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  // The buttons stand on the lower edge, so the selected one, 205 high against 190, rises 15 above
  // the background.
  group->childAlignment = engine::TextAnchor::LowerCenter;
  auto* menu = bar->AddComponent<BottomMenu>();
  // In page order, as the lobby's strip.
  menu->_achievement = MakePageButton(bar, "achievements");
  menu->_leaderboard = MakePageButton(bar, "leaderboard");
  menu->_play = MakePageButton(bar, "play");
  menu->_locker = MakePageButton(bar, "locker");
  menu->_shop = MakePageButton(bar, "shop");
  // Badges are children of their buttons and move with them, so the buttons must have been made
  // first.
  menu->_lockerNotif = engine::Ref<Notif>(CreateNotif(menu->_locker.button.Get()->gameObject(), Notif::NotifType::NUMERIC,
                                                      Notif::NotifShape::ROUND));
  menu->_achievementNotif = engine::Ref<Notif>(CreateNotif(menu->_achievement.button.Get()->gameObject(),
                                                           Notif::NotifType::NUMERIC, Notif::NotifShape::ROUND));
  bar->SetActive(true);
  return menu;
}
