/*
 * Friends and friendly-match invitations are kept here, between the PlayFab backend, the event bus
 * and modal windows. The friends list is filled from the registry or from backend answers, and a
 * stored callback tells the caller when it is ready. Invitations arrive as OnInvitationFriend
 * events or as polled values in OnPullEvent, which are turned into such events, and the
 * invitation's status and code decide which window opens. The window buttons then answer the
 * backend or start the match. Invitations holds those still waiting, CurrentInvitation the one
 * being dealt with. Backend and button callbacks hold a Ref and test it, because the manager may
 * be gone when they run.
 */
#include "online/friends_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "backend/jek_social.h"
#include "backend/play_fab_manager.h"
#include "framework/core/object_extensions.h"
#include "framework/core/registry.h"
#include "framework/services/language_manager.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/modal_window_manager.h"
#include "match/model/user.h"
#include "match/scene/game_parameters.h"
#include "online/jek_network_manager.h"
#include "online/online_links.h"
#include "platform/engine/device.h"
#include "platform/engine/log.h"

using MirellFramework::LanguageManager;
using json = nlohmann::json;

namespace {
// The current manager is kept per Device instead of in a global, so Instance() follows whichever
// device is current.
struct FriendsManagerSlot {
  engine::Ref<FriendsManager> manager;
};

// Sets the three fields only; a caller that needs a certain friendInvitationCode sets it
// afterwards, as the polling code does with Proxy.
std::shared_ptr<FriendInvitation> MakeInvitation(std::string id, std::string name, FriendlyInvitationStatus status) {
  auto invitation = std::make_shared<FriendInvitation>();
  invitation->PlayFabID = std::move(id);
  invitation->DisplayName = std::move(name);
  invitation->status = status;
  return invitation;
}

// The friend's name for a text with markup: shown as it is (see EscapeOuterText).
std::string ShownName(const FriendInvitation& invitation) { return MirellFramework::EscapeOuterText(invitation.DisplayName); }

// The friendly match's difficulty: easy in the last league, else medium.
AIDifficulty FriendlyDifficulty() {
  // With no registered owner the league is unknown and the result is medium.
  UserPtr owner = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
  return owner && owner->league() == 8 ? AIDifficulty::easy : AIDifficulty::medium;
}

// Whether the friends list holds an entry of that backend id.
bool KnownFriend(const std::string& id) {
  const auto& friends = FriendsList::Current().Friends;
  return std::any_of(friends.begin(), friends.end(), [&](const FriendEntryPtr& f) { return f && f->infoPlayFab().FriendPlayFabId == id; });
}

// Appends each entry whose backend id the friends list lacks (the entries may be the list's own).
void AppendNewFriends(const std::vector<FriendEntryPtr>& entries) {
  // The loop runs over a copy because push_back could invalidate the iteration when entries is the
  // friends list itself. The test is repeated after each addition, so duplicates within entries
  // are dropped too: a list holding B, given A, A, B, gains A once.
  for (const FriendEntryPtr& f : std::vector<FriendEntryPtr>(entries))
    if (f && !KnownFriend(f->infoPlayFab().FriendPlayFabId)) FriendsList::Current().Friends.push_back(f);
}

// A polled value read as JSON; an unreadable one is logged and reads as nothing.
json ReadPolled(const std::string& key, const std::string& value) {
  // With exceptions turned off, a parse error comes back as a discarded value. Valid JSON that is
  // not an array is treated the same way, and the empty array makes the caller's loop do nothing.
  json j = json::parse(value, nullptr, false);
  if (j.is_discarded() || !j.is_array()) {
    engine::LogError(key + " unreadable: " + value);
    return json::array();
  }
  return j;
}
}  // namespace

// ---- the event

OnInvitationFriend::OnInvitationFriend(std::string playfabId, FriendlyInvitationStatus status)
    : friendInvitation(MakeInvitation(std::move(playfabId), "", status)) {}
OnInvitationFriend::OnInvitationFriend(FriendlyInvitationStatus status) : friendInvitation(MakeInvitation("", "", status)) {}
OnInvitationFriend::OnInvitationFriend(std::string playfabId, std::string displayName, FriendlyInvitationStatus status)
    : friendInvitation(MakeInvitation(std::move(playfabId), std::move(displayName), status)) {}

// Empty when the event carries no invitation, which differs from an invitation whose id is an
// empty string.
std::optional<std::string> OnInvitationFriend::PlayFabId() const {
  if (!friendInvitation) return std::nullopt;
  return friendInvitation->PlayFabID;
}

// Creates an invitation with status None when the event has none, so the id always has a place to
// go. The invitation is shared, so the new id is seen by everyone who holds it.
void OnInvitationFriend::PlayFabId(const std::string& id) {
  if (!friendInvitation) friendInvitation = MakeInvitation("", "", FriendlyInvitationStatus::None);
  friendInvitation->PlayFabID = id;
}

// ---- the component

FriendsManager* FriendsManager::Instance() { return engine::Device::Current().Get<FriendsManagerSlot>().manager.Get(); }

// The manager that wakes last takes the slot and is the one Instance() returns.
void FriendsManager::Awake() { engine::Device::Current().Get<FriendsManagerSlot>().manager = engine::Ref<FriendsManager>(this); }

void FriendsManager::Start() {
  subscriptions_.Subscribe<OnInvitationFriend>(this);
  subscriptions_.Subscribe<OnPullEvent>(this);
}

void FriendsManager::OnDestroy() { subscriptions_.Clear(); }

std::string FriendsManager::RoomName(const FriendInvitation& invitation) {
  return invitation.RoomName(PlayFabManager::Instance().PlayFabUserNameID);
}

// Returns a shared pointer, so the result stays valid after the entry is taken out of Invitations.
// Null means that no waiting invitation has this id.
FriendsManager::Invitation FriendsManager::FindInvitation(const std::string& id) const {
  for (const Invitation& i : Invitations)
    if (i && i->PlayFabID == id) return i;
  return nullptr;
}

// Compares pointers, not ids: another object with the same id is not removed. Callers that hold
// only an id look the entry up with FindInvitation first. An invitation that is not in the list is
// ignored.
void FriendsManager::RemoveInvitation(const Invitation& invitation) {
  auto it = std::find(Invitations.begin(), Invitations.end(), invitation);
  if (it != Invitations.end()) Invitations.erase(it);
}

// ---- the friends

void FriendsManager::Init() {
  PlayFabManager& backend = PlayFabManager::Instance();
  if (!backend.IsConnected()) return;
  auto& registry = MirellFramework::ApplicationController::Registry();
  // A list already in the registry replaces the current one, and no backend request is made.
  if (auto registered = registry.ResolveShared<std::vector<FriendEntryPtr>>("Friends")) {
    FriendsList::Current().Friends = *registered;
    return;
  }
  engine::Ref<FriendsManager> self(this);
  const bool phone = IsAndroidPlatform() || IsIosPlatform();
  JekSocial* social = JekSocial::Instance();
  if (phone && social && social->IsConnected()) {
    // Friends of the social service are added at the backend first. The first list then received
    // is appended as it comes, and the second goes through the status request in
    // OnFriendsReceived.
    GetFriendsOnSocial([self] {
      PlayFabManager::Instance().GetFriend([self](std::vector<FriendEntryPtr>& received) {
        AppendNewFriends(received);
        PlayFabManager::Instance().GetFriend([self](std::vector<FriendEntryPtr>& list) {
          if (FriendsManager* m = self.Get()) m->OnFriendsReceived(list);
        });
      });
    });
  }
  // This request is made on a phone as well, beside the social route. AppendNewFriends keeps the
  // answers from adding the same friend twice, and the first answer to finish takes the stored
  // callback.
  backend.GetFriend([self](std::vector<FriendEntryPtr>& list) {
    if (FriendsManager* m = self.Get()) m->OnFriendsReceived(list);
  });
}

void FriendsManager::UpdateFriends(std::function<void()> readyToOpen) {
  // Stored before Init, because the backend answers take the callback from this field. A later
  // call replaces one that has not run yet.
  CallbackForUpdate = std::move(readyToOpen);
  Init();
}

// The callback runs only with a Game Center or Google Play login, after the social service has
// returned its ids; in the other cases it is dropped without being called.
void FriendsManager::GetFriendsOnSocial(std::function<void()> callback) {
  switch (PlayFabManager::Instance().LoginMethod) {
    case LoginMethodUsed::GameCenter:
    case LoginMethodUsed::GooglePlay: {
      JekSocial* social = JekSocial::Instance();
      if (!social) return;
      social->GetFriends([callback = std::move(callback)](const std::vector<std::string>& ids) {
        // Ids already in the friends list are filtered out, so AddFriend is called only for new
        // ones. The callback follows these calls directly, without waiting for their results.
        std::vector<std::string> added;
        for (const std::string& id : ids)
          if (!KnownFriend(id)) added.push_back(id);
        for (const std::string& id : added) PlayFabManager::Instance().AddFriend(id);
        if (callback) callback();
      });
      return;
    }
    case LoginMethodUsed::Custom:
      engine::LogInfo("PlayFabManager loginMethodUsed.Custom");
      return;
    default:
      return;
  }
}

void FriendsManager::OnFriendsReceived(std::vector<FriendEntryPtr>& friends) {
  if (friends.empty()) {
    // The field is emptied before the call, so the callback runs once and may itself call
    // UpdateFriends and store a new one without having it wiped afterwards. An empty friends list
    // counts as ready and skips the status request.
    if (auto callback = std::exchange(CallbackForUpdate, nullptr)) callback();
    return;
  }
  engine::Ref<FriendsManager> self(this);
  PlayFabManager::Instance().GetFriendsStatus(friends, [self](std::vector<FriendEntryPtr>& list) {
    if (FriendsManager* m = self.Get()) m->OnFriendsStatusReceived(list);
  });
}

void FriendsManager::OnFriendsStatusReceived(std::vector<FriendEntryPtr>& list) {
  AppendNewFriends(list);
  // The callback comes after the append, so the caller finds the new friends in the list.
  if (auto callback = std::exchange(CallbackForUpdate, nullptr)) callback();
}

void FriendsManager::CallBack(const std::string& key, const std::string& answer) {
  MirellFramework::ObjectExtensions::Post(this, std::make_shared<OnFriendPlayfabEvent>(key, answer));
}

// ---- the invitations

void FriendsManager::Handle(OnInvitationFriend& event) {
  const Invitation& invitation = event.friendInvitation;
  // An event without an invitation empties the whole waiting list; onWarningOver uses this before
  // it changes the scene.
  if (!invitation) {
    Invitations.clear();
    return;
  }
  switch (invitation->status) {
    case FriendlyInvitationStatus::Invite:
      // A second invitation to the same id is ignored, so the backend is not asked twice while the
      // first is waiting.
      if (FindInvitation(invitation->PlayFabID)) return;
      // The event's own object is changed and stored, not a copy. The status must be InProgress
      // because the polling code below ignores answers to invitations in another state.
      invitation->status = FriendlyInvitationStatus::InProgress;
      Invitations.push_back(invitation);
      PlayFabManager::Instance().SendInvitation(invitation->PlayFabID);
      return;
    case FriendlyInvitationStatus::InProgress:
      // Proxy marks an invitation received from a friend, which the player must accept or decline.
      // Other codes are the outcome of an invitation and go to the result window.
      if (invitation->friendInvitationCode == FriendInvitationCode::Proxy)
        Friendly_message_invitation(invitation);
      else
        AcceptationResult(invitation);
      return;
    case FriendlyInvitationStatus::Canceled:
      PlayFabManager::Instance().CancelInvitation(invitation->PlayFabID);
      // The event may carry a different object with the same id, so the stored one is looked up
      // before it is removed.
      if (Invitation found = FindInvitation(invitation->PlayFabID)) RemoveInvitation(found);
      return;
    case FriendlyInvitationStatus::GameStarted:
      // Published by both JoinTheGame methods: once a match starts, the other waiting invitations
      // are dropped.
      Invitations.clear();
      return;
    case FriendlyInvitationStatus::None:
      return;
  }
}

// Handles two polled keys and ignores the rest. A handled key is put in deleted, even when its
// value was empty or unreadable, and is then deleted at the backend.
void FriendsManager::Handle(OnPullEvent& event) {
  std::vector<std::string> deleted;
  if (event.Key == "LookingForAcceptation") {
    if (!event.Value.empty()) {
      for (const json& element : ReadPolled(event.Key, event.Value)) {
        if (!element.is_object()) continue;
        LookingForAcceptationAnswer answer;
        // The type is tested first because value() with a string default throws when the stored ID
        // has another type. A missing or non-string ID becomes empty.
        answer.ID = element.value("ID", json("")).is_string() ? element.value("ID", "") : "";
        const json code = element.value("ANSWER", json());
        // A missing or non-integer ANSWER becomes Unknown, which AcceptationResult later shows as
        // declined.
        answer.ANSWER = code.is_number_integer() ? code.get<int>() : static_cast<int>(FriendInvitationCode::Unknown);
        CurrentInvitation = FindInvitation(answer.ID);
        // Answers with no matching invitation are skipped, for instance after the player cancelled
        // it.
        if (!CurrentInvitation || CurrentInvitation->status != FriendlyInvitationStatus::InProgress) continue;
        CurrentInvitation->friendInvitationCode = static_cast<FriendInvitationCode>(answer.ANSWER);
        // A refusal leaves the waiting list before it is published. CurrentInvitation still holds
        // the object, so the event can carry it to the result window.
        if (CurrentInvitation->friendInvitationCode == FriendInvitationCode::No) RemoveInvitation(CurrentInvitation);
        MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>(CurrentInvitation));
      }
    }
    deleted.push_back("LookingForAcceptation");
  } else if (event.Key == "LookingForInvitation") {
    // Friends not known yet: the invitations wait for the next poll.
    if (!FriendsList::Current().Settled()) return;
    if (!event.Value.empty()) {
      std::vector<Invitation> shown;
      for (const json& id : ReadPolled(event.Key, event.Value)) {
        if (!id.is_string()) continue;
        const std::string playfabId = id.get<std::string>();
        // An id already in the waiting list becomes Mutual, so Handle opens the accepted window
        // with its join button instead of asking the player to accept.
        if (Invitation known = FindInvitation(playfabId)) {
          known->status = FriendlyInvitationStatus::InProgress;
          known->friendInvitationCode = FriendInvitationCode::Mutual;
          shown.push_back(known);
          continue;
        }
        const auto& friends = FriendsList::Current().Friends;
        auto f = std::find_if(friends.begin(), friends.end(),
                              [&](const FriendEntryPtr& e) { return e && e->infoPlayFab().FriendPlayFabId == playfabId; });
        // Ids that are not in the friends list are dropped without a window.
        if (f == friends.end()) continue;
        auto invitation = MakeInvitation(playfabId, (*f)->DisplayName, FriendlyInvitationStatus::InProgress);
        invitation->friendInvitationCode = FriendInvitationCode::Proxy;
        shown.push_back(invitation);
        Invitations.push_back(invitation);
      }
      // Only the first invitation is published, so one poll opens one window. If new ones from A,
      // B and C arrive, all three are added, A is taken out and published, and B and C stay in
      // Invitations, where onOk can pick them up.
      if (!shown.empty()) {
        CurrentInvitation = shown.front();
        RemoveInvitation(CurrentInvitation);
        MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>(CurrentInvitation));
      }
    }
    deleted.push_back("LookingForInvitation");
  }
  if (!deleted.empty()) PlayFabManager::Instance().DeleteData(deleted);
}

// Needs at least one button, since front() is called on the row. With no window manager nothing is
// shown and the button actions never run.
void FriendsManager::PushWindow(const std::string& title, const std::string& message,
                                std::vector<std::pair<std::string, std::function<void()>>> buttons) {
  ModalWindowManager* windows = ModalWindowManager::Instance();
  if (!windows) return;
  using MirellFramework::UI::ModalWindowButton;
  auto settings = std::make_shared<MirellFramework::UI::ModalWindowSettings>();
  settings->title = title;
  settings->message = message;
  settings->imagePreferredHeight = 300;
  settings->overrideActiveModalWindow = true;
  std::vector<ModalWindowButton> row;
  for (auto& [text, action] : buttons) row.push_back(ModalWindowButton{text, std::move(action)});
  settings->buttons = std::move(row);
  // These pointers refer to elements of the vector inside settings, so they are taken after the
  // row has been moved there. Adding buttons later could leave them dangling.
  ModalWindowButton* first = &settings->buttons->front();
  ModalWindowButton* second = settings->buttons->size() > 1 ? &(*settings->buttons)[1] : nullptr;
  windows->PushModalWindow(settings, "ModalWindow", first, second);
}

// Both button actions capture the shared pointer by value, so the invitation outlives its removal
// from Invitations and a change of CurrentInvitation while the window is open.
void FriendsManager::Friendly_message_invitation(const Invitation& invitation) {
  CurrentInvitation = invitation;
  engine::Ref<FriendsManager> self(this);
  PushWindow(LanguageManager::Text("friendly_title"), LanguageManager::Text("friendly_message_invitation", {{"#NAME", ShownName(*invitation)}}),
             {{LanguageManager::Text("friendly_btn_accept"),
               [self, invitation] {
                 if (FriendsManager* m = self.Get()) m->onAcceptedInvitation(invitation);
               }},
              {LanguageManager::Text("friendly_btn_decline"), [self, invitation] {
                 if (FriendsManager* m = self.Get()) m->onDeclinedInvitation(invitation);
               }}});
}

void FriendsManager::AcceptationResult(const Invitation& invitation) {
  engine::Ref<FriendsManager> self(this);
  const auto code = invitation->friendInvitationCode;
  if (code == FriendInvitationCode::Yes || code == FriendInvitationCode::Mutual) {
    PushWindow(LanguageManager::Text("friendly_title"), LanguageManager::Text("friendly_message_accepted", {{"#NAME", ShownName(*invitation)}}),
               {{LanguageManager::Text("friendly_btn_join"), [self, invitation] {
                   if (FriendsManager* m = self.Get()) m->JoinTheGame(invitation);
                 }}});
    return;
  }
  // Every code other than Yes and Mutual ends here, so Unknown is shown as declined just like No.
  PushWindow(LanguageManager::Text("friendly_title"), LanguageManager::Text("friendly_message_declined", {{"#NAME", ShownName(*invitation)}}),
             {{LanguageManager::Text("global_upperCase_ok"), [self] {
                 if (FriendsManager* m = self.Get()) m->onOk();
               }}});
}

void FriendsManager::onAcceptedInvitation(const Invitation& invitation) {
  if (!invitation) return;
  // The answer is sent before the scene change begins, so the inviting player can learn of it
  // through the poll.
  PlayFabManager::Instance().SendAcceptation(invitation->PlayFabID, FriendInvitationCode::Yes);
  const std::string message = LanguageManager::Text("loading_message_friendly");
  JoinTheGame(RoomName(*invitation), message);
  CurrentInvitation = nullptr;
}

void FriendsManager::onDeclinedInvitation(const Invitation& invitation) {
  if (!invitation) return;
  PlayFabManager::Instance().SendAcceptation(invitation->PlayFabID, FriendInvitationCode::No);
  CurrentInvitation = nullptr;
}

// Closing a result window moves on to the next waiting invitation. One entry leaves the list each
// time, so the chain ends when the list is empty.
void FriendsManager::onOk() {
  if (Invitations.empty()) return;
  CurrentInvitation = Invitations.front();
  Invitations.erase(Invitations.begin());
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>(CurrentInvitation));
}

// Entered from the join button of the accepted window, while the overload below serves a player
// who accepts an invitation. The two differ in loading message, scene and loading screen.
void FriendsManager::JoinTheGame(const Invitation& invitation) {
  if (!invitation) return;
  OnlineLinks& links = OnlineLinks::Current();
  if (links.verifyVersion) links.verifyVersion();
  if (links.clearShop) links.clearShop();
  const std::string message = LanguageManager::Text("loading_message_friendly_owner", {{"#NAME", ShownName(*invitation)}});
  // The name and the room are read before CurrentInvitation is reset: invitation is a reference
  // and could be that very pointer.
  auto parameters = std::make_shared<GameParameters>(GameType::friendly, FriendlyDifficulty(), RoomName(*invitation), message);
  CurrentInvitation = nullptr;
  // Makes Handle clear the waiting list, and comes before the transition is executed.
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>(FriendlyInvitationStatus::GameStarted));
  MirellFramework::SceneTransition transition({"DummyScene"});
  transition.loadingScreenName = "Game";
  transition.parameter = parameters;
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

void FriendsManager::JoinTheGame(const std::string& name, const std::string& message) {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>(FriendlyInvitationStatus::GameStarted));
  MirellFramework::SceneTransition transition({"Game"});
  transition.loadingScreenName = "LoadingScreenGame";
  transition.parameter = std::make_shared<GameParameters>(GameType::friendly, FriendlyDifficulty(), name, message);
  MirellFramework::ApplicationController::Commands().Execute(transition);
}

void FriendsManager::ShowWarning(const MirellFramework::SceneTransition& scene) {
  // The wanted scene is kept until the player confirms. The "no" button has no action, so after a
  // refusal the scene stays stored until the next warning replaces it.
  _scene = scene;
  engine::Ref<FriendsManager> self(this);
  PushWindow(LanguageManager::Text("friendly_warning_title"), LanguageManager::Text("friendly_warning"),
             {{LanguageManager::Text("friendly_warning_no"), nullptr},
              {LanguageManager::Text("friendly_warning_yes"), [self] {
                 if (FriendsManager* m = self.Get()) m->onWarningOver();
               }}});
}

void FriendsManager::onWarningOver() {
  MirellFramework::ObjectExtensions::Publish(this, std::make_shared<OnInvitationFriend>());
  // Without a stored scene only the invitations are cleared.
  if (!_scene) return;
  // Copied out and reset before it is executed, so a second confirmation cannot start the same
  // transition again.
  MirellFramework::SceneTransition transition = *_scene;
  _scene.reset();
  MirellFramework::ApplicationController::Commands().Execute(transition);
}
