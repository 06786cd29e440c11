#pragma once
// The single long-lived owner of the local player's friends and of the friendly invitations:
// the friends come from the backend's friend list (with the platform game service's friends
// added to it first on a phone) and a cloud script fills in their state and cups; invitations
// and answers travel through the backend's cloud scripts and the polled player data, and both
// devices then meet in the friendly room named after the two backend ids.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/friend_entry.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "match/model/user.h"
#include "platform/engine/object.h"

class OnPullEvent;

// A friendly invitation to handle; none drops every pending invitation.
class OnInvitationFriend : public MirellFramework::Event {
 public:
  explicit OnInvitationFriend(std::shared_ptr<FriendInvitation> invitation) : friendInvitation(std::move(invitation)) {}
  OnInvitationFriend(std::string playfabId, FriendlyInvitationStatus status);
  explicit OnInvitationFriend(FriendlyInvitationStatus status);
  OnInvitationFriend(std::string playfabId, std::string displayName, FriendlyInvitationStatus status);
  OnInvitationFriend() = default;

  std::shared_ptr<FriendInvitation> friendInvitation;

  // The invitation's backend id, or none without an invitation.
  std::optional<std::string> PlayFabId() const;
  // Sets it, first making an invitation of status None when there is none.
  void PlayFabId(const std::string& id);
};

// Event records kept for the friends; nothing raises or handles them.
class FriendEvent : public MirellFramework::Event {
 public:
  explicit FriendEvent(FriendEntryPtr entry) : Friend(std::move(entry)) {}
  explicit FriendEvent(std::string playfabID) : PlayFabID(std::move(playfabID)) {}
  FriendEntryPtr Friend;
  std::string PlayFabID;
};
class OnFriendPlayfabEvent : public MirellFramework::Event {
 public:
  OnFriendPlayfabEvent(std::string k = "", std::string v = "") : key(std::move(k)), value(std::move(v)) {}
  std::string key;
  std::string value;
};

// One answer of "LookingForAcceptation".
struct LookingForAcceptationAnswer {
  std::string ID;
  int ANSWER = 0;
};

class FriendsManager : public engine::Behaviour,
                       public MirellFramework::IEventHandler<OnInvitationFriend>,
                       public MirellFramework::IEventHandler<OnPullEvent> {
 public:
  using Invitation = std::shared_ptr<FriendInvitation>;

  // The manager of the run (set when it wakes, never cleared).
  static FriendsManager* Instance();
  // The friends in order of arrival, kept for the whole run (the backend's friend reads append).
  std::vector<FriendEntryPtr>& Friends() { return FriendsList::Current().Friends; }

  // The one pending notification that the friends are ready.
  std::function<void()> CallbackForUpdate;
  // The transition held while the invitation warning shows.
  std::optional<MirellFramework::SceneTransition> _scene;
  std::vector<Invitation> Invitations;
  // The invitation the window on screen (or about to be shown) is about.
  Invitation CurrentInvitation;

  bool IsInvitationInProgress() const { return !Invitations.empty(); }

  // ---- the friends
  // (Re)reads the friends: the registered list "Friends" when there is one, else the backend's
  // list (after the platform's friends on a phone), then their states.
  void Init();
  // Keeps `readyToOpen` (replacing an earlier one, never called then) and reads the friends.
  void UpdateFriends(std::function<void()> readyToOpen);
  // Adds the platform game service's friends to the backend's list, then calls `callback`
  // (only for a platform sign-in).
  void GetFriendsOnSocial(std::function<void()> callback);
  void OnFriendsReceived(std::vector<FriendEntryPtr>& friends);
  void OnFriendsStatusReceived(std::vector<FriendEntryPtr>& friends);
  // Posts OnFriendPlayfabEvent(key, answer) at the end of the frame.
  void CallBack(const std::string& key, const std::string& answer);

  // ---- the invitations
  void Handle(OnInvitationFriend& event) override;
  // "LookingForAcceptation" and "LookingForInvitation" of the poll. Invitations wait while the
  // friends list is not settled (never read in this run, or a read on its way): then the key is
  // neither handled nor deleted, and the next poll sees it again.
  void Handle(OnPullEvent& event) override;
  // The warning before another match while invitations are pending; its yes drops them here
  // and runs the transition.
  void ShowWarning(const MirellFramework::SceneTransition& scene);
  void onWarningOver();

  // The windows; each window acts on the invitation it shows.
  void Friendly_message_invitation(const Invitation& invitation);
  void AcceptationResult(const Invitation& invitation);
  void onAcceptedInvitation(const Invitation& invitation);
  void onDeclinedInvitation(const Invitation& invitation);
  void onOk();
  // Inviter: the version check, the shop emptied, then the relay scene towards the match.
  void JoinTheGame(const Invitation& invitation);
  // Invitee: straight to the match scene.
  void JoinTheGame(const std::string& name, const std::string& message);

  // The friendly room of an invitation with the local backend id.
  static std::string RoomName(const FriendInvitation& invitation);

  const char* TypeName() const override { return "FriendsManager"; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Invitation FindInvitation(const std::string& id) const;
  void RemoveInvitation(const Invitation& invitation);
  void PushWindow(const std::string& title, const std::string& message, std::vector<std::pair<std::string, std::function<void()>>> buttons);

  MirellFramework::Subscriptions subscriptions_;
};
