/*
 * Builds and runs a panel that lists the player's friends above two service sign-ins.
 * CreateFriendlyPanel makes the closed widget tree, hands its parts to the panel and calls Wire
 * last. SetupAndOpen shows the service states, opens the panel and asks FriendsManager for
 * friends; the callback ends in FillList, and an OnSocialEvent repeats that request. Rows share
 * the FriendEntry objects with the manager: a press flips `invite` and publishes
 * OnInvitationFriend, which the rows also handle to keep flag and button in step. Callbacks hold
 * an engine::Ref and look it up when they run, so a late one does nothing.
 */
#include "menus/social/friendly_panel.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/object_extensions.h"
#include "framework/core/resources_cache.h"
#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "framework/services/text_translator.h"
#include "framework/ui/scroll_view.h"
#include "menus/menu_widgets.h"
#include "progression/leagues/league_data.h"

using MirellFramework::LanguageManager;
using MirellFramework::ResourcesCache;

namespace {

const engine::Color kCard = engine::Color::FromRGBA8(18, 34, 62);
const engine::Color kRow = engine::Color::FromRGBA8(28, 52, 86);
const engine::Color kGold = engine::Color::FromRGBA8(255, 200, 60);
const engine::Color kNavy = engine::Color::FromRGBA8(14, 32, 58);
const engine::Color kCancel = engine::Color::FromRGBA8(196, 72, 72);
const engine::Color kSignIn = engine::Color::FromRGBA8(40, 60, 96);

std::string Text(const std::string& key) { return LanguageManager::Text(key); }

engine::Text* Label(const std::string& name, engine::GameObject* parent, const std::string& text, int size, engine::Vector2 at,
                    engine::Vector2 box, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  engine::Text* t = engine::ui::CreateText(name, parent, text, size, at, box);
  t->alignment = align;
  // Labels take no touches, so a press on text lying over a button still reaches the button.
  t->raycastTarget = false;
  return t;
}

engine::Image* Picture(const std::string& name, engine::GameObject* parent, const std::string& sprite, engine::Vector2 at,
                       engine::Vector2 box) {
  engine::Image* image = engine::ui::CreateImage(name, parent, engine::Color::White(), at, box);
  image->raycastTarget = false;
  image->preserveAspect = true;
  // An empty path leaves the image without a sprite, for pictures whose sprite is set later: the
  // team logo in UpdateElement, the platform icon in Wire.
  if (!sprite.empty()) image->sprite = ResourcesCache::Load<engine::Sprite>(sprite);
  return image;
}

// Anchored at the top centre of its parent, `top` below the parent's top edge.
void FromTop(engine::GameObject* object, float top) {
  // Both anchors collapse to one point, so sizeDelta keeps acting as the plain size. The position
  // is replaced whole, x included: a caller that wants a sideways shift sets x after this call, as
  // the close button does with 430.
  auto& rt = object->rectTransform();
  rt.anchorMin = rt.anchorMax = {0.5f, 1};
  rt.anchoredPosition = {0, -top};
}

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
// Switches the widget's whole game object, children included, not just the component. An empty
// reference is skipped, so a layout may lack a widget.
template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
  if (T* w = widget.Get()) w->gameObject()->SetActive(shown);
}

}  // namespace

// ---------------------------------------------------------------- the row

std::string FriendEntryUIListElement::CupsText(uint32_t cups) {
  // 16 bytes hold the longest value: ten digits for 4294967295 and the terminator. 35 gives "0035"
  // and 12345 stays "12345", since the width is a minimum.
  char text[16];
  std::snprintf(text, sizeof text, "%04u", cups);
  return text;
}

void FriendEntryUIListElement::Awake() { subscriptions_.Subscribe<OnInvitationFriend>(this); }

// Ends the subscription made in Awake, so that no invitation event is delivered to a destroyed
// row.
void FriendEntryUIListElement::OnDestroy() { subscriptions_.Clear(); }

// Writes the entry's current values into the row's widgets, replacing what the row showed for an
// earlier entry. Without an entry the row is left untouched.
void FriendEntryUIListElement::UpdateElement() {
  const FriendEntryPtr& entry = _elementData;
  if (!entry) return;
  if (engine::Image* logo = _playerTeamImage.Get()) {
    // A missing logo leaves the image empty.
    logo->sprite = ResourcesCache::Load<engine::Sprite>("iconTeamLogo/" + ToString(entry->icon));
    // Switched both ways: a row that had no logo for one entry gets its image back when the next
    // entry's sprite loads.
    logo->SetEnabled(logo->sprite != nullptr);
  }
  if (engine::Text* name = _playerName.Get()) name->text = entry->DisplayName;
  Show(_status, entry->status);
  if (engine::Text* cups = _cupsCount.Get()) cups->text = CupsText(entry->cups);
  // LeagueNumber takes an int while cups are unsigned, so the count is capped before the cast:
  // 3000000000 becomes 2147483647 instead of turning negative.
  if (engine::Text* league = _leagueText.Get())
    MirellFramework::TextExtensions::Translate(
        league, "league_txtAndNumber_upperCase",
        std::make_shared<MirellFramework::TextParameters>(MirellFramework::TextParameters{
            {"#LEAGUE", std::to_string(LeagueManager::LeagueNumber(static_cast<int>(std::min<uint32_t>(entry->cups, INT32_MAX))))}}));
  UpdateButton();
}

// Derives the whole look of the button from the entry, so it can be called after any change to
// `invite` or `status` without knowing what the button showed before.
void FriendEntryUIListElement::UpdateButton() {
  const FriendEntryPtr& entry = _elementData;
  if (!entry) return;
  const bool pending = entry->invite;
  if (engine::Text* label = _actionFriendLabel.Get()) {
    // A pending invitation wins over the online state: an offline friend with one pending shows
    // cancel, not notify.
    label->text = Text(pending ? "menu_txt_friendly_cancel" : entry->status ? "menu_txt_friendly_invite" : "menu_txt_friendly_notify");
    // Beside the icon, or centred without it.
    label->gameObject()->rectTransform().anchoredPosition.x = pending ? 0 : 30;
  }
  Show(_actionFriend, true);
  Show(_inviteIcon, !pending);
  if (engine::Button* button = _actionFriend.Get())
    if (auto* image = button->GetComponent<engine::Image>()) image->color = pending ? kCancel : kGold;
}

void FriendEntryUIListElement::OnActionFriend() {
  // Holds its own shared pointer, not a reference to _elementData as the other methods do:
  // handlers run by the publish could give this row another entry, and this one has to stay alive
  // until the method ends.
  const FriendEntryPtr entry = _elementData;
  if (!entry) return;
  const std::string id = entry->infoPlayFab().FriendPlayFabId;
  std::shared_ptr<OnInvitationFriend> event;
  // The flag is flipped before the event goes out because this row is subscribed to it too. Handle
  // then works on the new state and may still correct it, for example when the event carries a
  // code that clears the invitation.
  if (entry->invite) {
    entry->invite = false;
    event = std::make_shared<OnInvitationFriend>(id, FriendlyInvitationStatus::Canceled);
  } else {
    entry->invite = true;
    event = std::make_shared<OnInvitationFriend>(id, entry->DisplayName, FriendlyInvitationStatus::Invite);
  }
  MirellFramework::ObjectExtensions::Publish(this, event);
  // Reads _elementData afresh, so the button shows the state as the event's handlers left it.
  UpdateButton();
}

// Each row receives the invitation events of all friends. It picks out its own by PlayFab id,
// except for the case just below, which concerns every row and is therefore tested before the id.
void FriendEntryUIListElement::Handle(OnInvitationFriend& event) {
  const FriendEntryPtr& entry = _elementData;
  if (!entry) return;
  const auto& invitation = event.friendInvitation;
  // Entering a friendly match drops every pending invitation, as the manager does.
  if (!invitation || invitation->status == FriendlyInvitationStatus::GameStarted) {
    entry->invite = false;
    UpdateButton();
    return;
  }
  if (invitation->PlayFabID != entry->infoPlayFab().FriendPlayFabId) return;
  // The status decides first, then the code. Invite or InProgress with code No clears the flag,
  // with Proxy keeps it, and with another code sets it; a different status, such as Canceled,
  // clears it. A new status value would fall into the default and count as not pending.
  switch (invitation->status) {
    case FriendlyInvitationStatus::Invite:
    case FriendlyInvitationStatus::InProgress:
      // A friend's own invitation to the player leaves the row as it was.
      if (invitation->friendInvitationCode == FriendInvitationCode::No) {
        entry->invite = false;
      } else if (invitation->friendInvitationCode != FriendInvitationCode::Proxy) {
        entry->invite = true;
      }
      break;
    default:
      entry->invite = false;
  }
  UpdateButton();
}

// Builds the row in code and hands its widgets to the element. Positions are measured from the
// row's centre: in a width of 940 the online dot sits at -445 and the action button, 220 wide at
// 355, ends at 465, just inside the edge at 470.
engine::TemplateRef MakeFriendEntryTemplate() {
  return engine::MakeTemplate("FriendEntry", [](engine::GameObject& row) {
    const engine::Vector2 size{940, 150};
    row.rectTransform().sizeDelta = size;
    row.AddComponent<engine::Image>()->color = kRow;
    // The list's layout group controls child heights without stretching them, so this is where a
    // row's height comes from. Three rows take 3 x 150 plus 2 x 16 of spacing, 482 before padding.
    row.AddComponent<engine::LayoutElement>()->preferredHeightValue = size.y;
    auto* element = row.AddComponent<FriendEntryUIListElement>();
    // The row as a whole doesn't react to presses; the action button in it does.
    element->SetInteractable(false);
    element->_status = engine::Ref<engine::Image>(Picture("Status", &row, "UI/Friendly/online", {-445, 0}, {30, 30}));
    element->_playerTeamImage = engine::Ref<engine::Image>(Picture("TeamLogo", &row, "", {-360, 0}, {110, 110}));
    engine::Text* name = Label("Name", &row, "", 40, {-90, 26}, {400, 60}, engine::TextAnchor::MiddleLeft);
    // Names come from outside the game: no markup. A long one is made smaller to fit.
    name->richText = false;
    name->resizeTextForBestFit = true;
    name->resizeTextMinSize = 22;
    name->resizeTextMaxSize = 40;
    element->_playerName = engine::Ref<engine::Text>(name);
    engine::Text* league = Label("League", &row, "", 30, {-80, -32}, {420, 44}, engine::TextAnchor::MiddleLeft);
    league->color = kGold;
    element->_leagueText = engine::Ref<engine::Text>(league);
    engine::Text* cups = Label("Cups", &row, "", 40, {180, 0}, {120, 60});
    cups->resizeTextForBestFit = true;
    cups->resizeTextMinSize = 24;
    cups->resizeTextMaxSize = 40;
    element->_cupsCount = engine::Ref<engine::Text>(cups);
    engine::Button* action = engine::ui::CreateButton("ActionFriend", &row, "", {355, 0}, {220, 96});
    action->GetComponent<engine::Image>()->color = kGold;
    engine::Text* label = action->gameObject()->GetComponentInChildren<engine::Text>(true);
    label->fontSize = 34;
    label->color = kNavy;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 22;
    label->resizeTextMaxSize = 34;
    auto& lrt = label->gameObject()->rectTransform();
    // With both anchors at the centre, sizeDelta is the label's real size. UpdateButton relies on
    // this too when it shifts the label's x between 0 and 30.
    lrt.anchorMin = lrt.anchorMax = {0.5f, 0.5f};
    lrt.sizeDelta = {150, 80};
    element->_actionFriend = engine::Ref<engine::Button>(action);
    element->_actionFriendLabel = engine::Ref<engine::Text>(label);
    element->_inviteIcon = engine::Ref<engine::Image>(Picture("InviteIcon", action->gameObject(), "UI/Friendly/invite", {-72, 0}, {52, 52}));
    // The listener keeps a reference it can test, not a bare pointer, so a click arriving after
    // the element is gone has no effect.
    engine::Ref<FriendEntryUIListElement> self(element);
    action->onClick.AddListener([self] {
      if (FriendEntryUIListElement* e = self.Get()) e->OnActionFriend();
    });
  });
}

// ---------------------------------------------------------------- the panel

void FriendlyPanel::Awake() {
  // For a panel from CreateFriendlyPanel, Wire has already run and returns at once here. One
  // assembled in another way gets its wiring at this point, and its widget references must be set
  // by then.
  Panel::Awake();
  Wire();
}

void FriendlyPanel::Wire() {
  // A second pass would add every listener again, so that one press ran its handler twice. The
  // flag is set even if some references are empty, so widgets assigned later stay unwired.
  if (wired_) return;
  wired_ = true;
  engine::Ref<FriendlyPanel> self(this);
  // Binds a button to a member function, skipping an absent button. The panel is looked up at the
  // moment of the click.
  auto bind = [&self](const engine::Ref<engine::Button>& button, void (FriendlyPanel::*handler)()) {
    if (engine::Button* b = button.Get())
      b->onClick.AddListener([self, handler] {
        if (FriendlyPanel* p = self.Get()) (p->*handler)();
      });
  };
  bind(_closeButton, &FriendlyPanel::OnCloseButtonClicked);
  bind(_connectFacebook, &FriendlyPanel::onLinkFacebookConnect);
  bind(_disconnectFacebook, &FriendlyPanel::onLinkFacebookDisConnect);
  bind(_connectGameCenter, &FriendlyPanel::OnButtonSignup);
  bind(_disconnectGameCenter, &FriendlyPanel::OnButtonSignOut);
  if (JekSocial* social = JekSocial::Instance()) {
    // The index is taken before the push, so it is the place the new callback is about to occupy.
    // OnDestroy needs it to find the callback again.
    nameSlot_ = static_cast<int>(social->OnFacebookName.size());
    social->OnFacebookName.push_back([self](const std::string& name) {
      if (FriendlyPanel* p = self.Get()) p->OnFacebookName(name);
    });
  }
  for (const auto* image : {&_connectGameCenterImage, &_disconnectGameCenterImage})
    if (engine::Image* i = image->Get()) i->sprite = _connectGameCenterAndroidSprite;
  subscriptions_.Subscribe<OnSocialEvent>(this);
}

void FriendlyPanel::OnDestroy() {
  subscriptions_.Clear();
  for (const auto* button : {&_closeButton, &_connectFacebook, &_disconnectFacebook, &_connectGameCenter, &_disconnectGameCenter})
    if (engine::Button* b = button->Get()) b->onClick.RemoveAllListeners();
  // The slot is emptied, not erased: removing slot 1 of three would move slot 2 down and make the
  // index its owner stored wrong. The range test covers an adapter whose list is shorter than when
  // Wire ran.
  if (JekSocial* social = JekSocial::Instance(); social && nameSlot_ >= 0 && nameSlot_ < static_cast<int>(social->OnFacebookName.size()))
    social->OnFacebookName[static_cast<size_t>(nameSlot_)] = nullptr;
  nameSlot_ = -1;
}

void FriendlyPanel::Open() { Panel::Open(); }

// The buttons are set before the panel opens, so it doesn't appear with the states of an earlier
// visit. The spinner stays up until FillList hides it.
void FriendlyPanel::SetupAndOpen() {
  SetSocial(false);
  Open();
  ShowObject(_loadingFriends, true);
  engine::Ref<FriendlyPanel> self(this);
  if (FriendsManager* friends = FriendsManager::Instance())
    friends->UpdateFriends([self] {
      if (FriendlyPanel* p = self.Get()) p->ReadyToOpen();
    });
}

void FriendlyPanel::FillList() {
  // Both the widget and _backList are emptied first, so a refresh replaces the old rows instead of
  // adding to them.
  FriendsEntryUIList* list = _friends.Get();
  if (list) list->Clear();
  _backList.clear();
  if (FriendsManager* friends = FriendsManager::Instance()) {
    // Walks a copy, so a change to the manager's list while rows are being added can't invalidate
    // the loop.
    for (const FriendEntryPtr& entry : std::vector<FriendEntryPtr>(friends->Friends())) {
      // Compares pointers, not player ids: A, B, A gives the rows A and B, while two separate
      // entries for one friend would both be shown.
      if (std::find(_backList.begin(), _backList.end(), entry) != _backList.end()) continue;
      if (list) list->Add(entry);
      _backList.push_back(entry);
    }
  }
  ShowObject(_loadingFriends, false);
}

void FriendlyPanel::ReadyToOpen() { FillList(); }

void FriendlyPanel::ReadyToRefresh() { FillList(); }

void FriendlyPanel::Handle(OnSocialEvent& event) {
  // On the logout event the network is shown as disconnected even if the adapter still reports a
  // connection; for other events the adapter's own answer counts.
  SetSocial(event.EventType == OnSocialEvent::eventType::LogOutFacebook);
  ShowObject(_loadingFriends, true);
  engine::Ref<FriendlyPanel> self(this);
  if (FriendsManager* friends = FriendsManager::Instance())
    friends->UpdateFriends([self] {
      if (FriendlyPanel* p = self.Get()) p->ReadyToRefresh();
    });
}

// Shows one button of each connect and disconnect pair. Without an adapter both services count as
// signed out, so the two connect buttons are visible and the hint is hidden.
void FriendlyPanel::SetSocial(bool LogoutFacebook) {
  JekSocial* social = JekSocial::Instance();
  const bool platform = social && social->IsConnected();
  Show(_connectGameCenter, !platform);
  Show(_disconnectGameCenter, platform);
  if (platform)
    if (engine::Text* t = _connectGameCenterText.Get()) t->text = ConnectedNameText(social->Name());
  const bool network = social && social->IsFaceBookConnected() && !LogoutFacebook;
  Show(_connectFacebook, !network);
  Show(_disconnectFacebook, network);
  // `network` implies that the adapter exists. If the name isn't known yet the label keeps its
  // text, and the callback registered in Wire fills it in later.
  if (network && !social->FacebookName.empty()) OnFacebookName(social->FacebookName);
  ShowObject(_onlineStatusDesc, platform || network);
}

void FriendlyPanel::OnFacebookName(const std::string& name) {
  if (engine::Text* t = _nameFacebook.Get()) t->text = ConnectedNameText(name);
}

void FriendlyPanel::OnCloseButtonClicked() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  Close();
}

void FriendlyPanel::onLinkFacebookConnect() {
  if (JekSocial* social = JekSocial::Instance()) social->FacebookConnect(true);
}

void FriendlyPanel::onLinkFacebookDisConnect() {
  // The view changes at once, without waiting for an OnSocialEvent. The manager's list, the rows
  // and _backList are emptied together, because FillList would otherwise bring the old entries
  // back from the manager.
  if (JekSocial* social = JekSocial::Instance()) social->FaceBookDisconnect();
  Show(_disconnectFacebook, false);
  Show(_connectFacebook, true);
  if (FriendsManager* friends = FriendsManager::Instance()) friends->Friends().clear();
  if (FriendsEntryUIList* list = _friends.Get()) list->Clear();
  _backList.clear();
}

void FriendlyPanel::OnButtonSignup() {
  if (JekSocial* social = JekSocial::Instance()) social->Authenticate();
}

void FriendlyPanel::OnButtonSignOut() {
  if (JekSocial* social = JekSocial::Instance()) social->SignOut();
}

void FriendlyPanel::onfacebookIniviteButton() {
  if (JekSocial* social = JekSocial::Instance()) social->InviteFriendOnFacebook();
}

void FriendlyPanel::OnConnectGameCenterClicked() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  OnButtonSignup();
}

void FriendlyPanel::OnDisConnectGameCenterClicked() {
  MirellFramework::SoundManager::PlaySound(MirellFramework::TypeOfSound::FeedbackPressionSurLaFigurine, 1, 1);
  OnButtonSignOut();
}

// ---------------------------------------------------------------- the layout

namespace {

// A wide sign-in button: the service's icon at its left and its label.
engine::Button* ServiceButton(const std::string& name, engine::GameObject* parent, float top, const std::string& icon,
                              engine::Text** label, engine::Image** image) {
  // The caller must pass `label`, which is written without a test; `image` may be null. In the 920
  // wide button the icon covers -435 to -355 and the label -330 to 430, so they don't overlap.
  engine::Button* button = engine::ui::CreateButton(name, parent, "", {0, 0}, {920, 110});
  FromTop(button->gameObject(), top);
  button->GetComponent<engine::Image>()->color = kSignIn;
  engine::Text* text = button->gameObject()->GetComponentInChildren<engine::Text>(true);
  text->fontSize = 36;
  text->richText = false;
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 24;
  text->resizeTextMaxSize = 36;
  auto& rt = text->gameObject()->rectTransform();
  rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
  rt.sizeDelta = {760, 90};
  rt.anchoredPosition = {50, 0};
  *label = text;
  engine::Image* picture = Picture("Icon", button->gameObject(), icon, {-395, 0}, {80, 80});
  if (image) *image = picture;
  return button;
}

}  // namespace

FriendlyPanel* CreateFriendlyPanel(engine::GameObject* parent) {
  auto* dim = engine::ui::CreateImage("FriendlyPanel", parent, engine::Color(0, 0, 0, 0.75f));
  engine::GameObject* root = dim->gameObject();
  root->rectTransform().Stretch();
  // Made inactive before the component is added. If the panel woke here, Wire would run while the
  // widget references are still empty and its flag would block the proper call at the end.
  root->SetActive(false);
  auto* panel = root->AddComponent<FriendlyPanel>();

  engine::Image* card = engine::ui::CreateImage("Card", root, kCard);
  auto& crt = card->gameObject()->rectTransform();
  crt.Stretch();
  crt.SetOffsets({40, 120}, {-40, -120});
  engine::GameObject* c = card->gameObject();

  engine::Text* title = Label("Title", c, Text("friendly_panel_title"), 56, {0, 0}, {760, 100});
  FromTop(title->gameObject(), 80);
  title->color = kGold;
  engine::Button* close = engine::ui::CreateButton("CloseButton", c, "X", {0, 0}, {100, 100});
  FromTop(close->gameObject(), 80);
  close->gameObject()->rectTransform().anchoredPosition.x = 430;
  close->GetComponent<engine::Image>()->color = kSignIn;
  panel->_closeButton = engine::Ref<engine::Button>(close);

  // Output slots reused by the four ServiceButton calls below. What a call returns through them
  // must be stored before the next one overwrites it.
  engine::Text* label = nullptr;
  engine::Image* icon = nullptr;
  panel->_connectGameCenterAndroidSprite = ResourcesCache::Load<engine::Sprite>("UI/Friendly/platform");
  engine::Button* platformIn = ServiceButton("ConnectGameCenter", c, 210, "", &label, &icon);
  label->text = Text("friendly_btn_platform_connect");
  panel->_connectGameCenter = engine::Ref<engine::Button>(platformIn);
  panel->_connectGameCenterImage = engine::Ref<engine::Image>(icon);
  // Lies exactly over the connect button, at the same 210 from the top; SetSocial shows one of the
  // two at a time. The network pair at 340 works the same way.
  engine::Button* platformOut = ServiceButton("DisconnectGameCenter", c, 210, "", &label, &icon);
  panel->_disconnectGameCenter = engine::Ref<engine::Button>(platformOut);
  panel->_disconnectGameCenterImage = engine::Ref<engine::Image>(icon);
  panel->_connectGameCenterText = engine::Ref<engine::Text>(label);
  // Narrowed to make room for the action text: the name now covers -330 to 230, and the text at
  // 345 begins at 240.
  label->gameObject()->rectTransform().sizeDelta = {560, 90};
  label->gameObject()->rectTransform().anchoredPosition = {-50, 0};
  Label("SignOut", platformOut->gameObject(), Text("friendly_btn_sign_out"), 30, {345, 0}, {210, 80})->color = kGold;

  engine::Button* socialIn = ServiceButton("ConnectFacebook", c, 340, "UI/Friendly/social", &label, nullptr);
  label->text = Text("friendly_btn_social_connect");
  panel->_connectFacebook = engine::Ref<engine::Button>(socialIn);
  engine::Button* socialOut = ServiceButton("DisconnectFacebook", c, 340, "UI/Friendly/social", &label, nullptr);
  panel->_disconnectFacebook = engine::Ref<engine::Button>(socialOut);
  panel->_nameFacebook = engine::Ref<engine::Text>(label);
  label->gameObject()->rectTransform().sizeDelta = {560, 90};
  label->gameObject()->rectTransform().anchoredPosition = {-50, 0};
  Label("Unlink", socialOut->gameObject(), Text("friendly_btn_unlink"), 30, {345, 0}, {210, 80})->color = kGold;

  engine::Text* hint = Label("OnlineStatusDesc", c, Text("friendly_txt_online_status"), 32, {0, 0}, {900, 70});
  FromTop(hint->gameObject(), 450);
  hint->color = engine::Color(1, 1, 1, 0.8f);
  panel->_onlineStatusDesc = engine::Ref<engine::GameObject>(hint->gameObject());

  // The list: a masked scroll view under the buttons, down to the card's foot.
  engine::GameObject* view = engine::ui::CreateRect("Friends", c);
  auto& vrt = view->rectTransform();
  vrt.Stretch();
  // Starts 500 below the card's top, clear of the hint, which is 70 high and placed at 450.
  vrt.SetOffsets({0, 30}, {0, -500});
  engine::GameObject* column = MirellFramework::UI::MakeVerticalScrollView(view).content;
  auto* rows = column->AddComponent<engine::VerticalLayoutGroup>();
  rows->spacing = 16;
  rows->childForceExpandHeight = false;
  rows->childControlHeight = true;
  rows->childAlignment = engine::TextAnchor::UpperCenter;
  rows->padding = {20, 20, 10, 10};
  auto* list = view->AddComponent<FriendsEntryUIList>();
  list->listElementTemplate = MakeFriendEntryTemplate();
  MirellFramework::UI::InitializeWithPoolOutOfLayout(*list);
  panel->_friends = engine::Ref<FriendsEntryUIList>(list);

  // A child of the view, not of the column, so the layout group doesn't place it among the rows
  // and clearing the list doesn't touch it.
  engine::Image* spinner = Picture("LoadingFriends", view, "UI/Widgets/spinner", {0, 0}, {110, 110});
  spinner->gameObject()->AddComponent<SpinLoading>();
  spinner->gameObject()->SetActive(false);
  panel->_loadingFriends = engine::Ref<engine::GameObject>(spinner->gameObject());

  // Has to come after the references above are filled, since Wire skips empty ones and doesn't run
  // a second time.
  panel->Wire();
  return panel;
}
