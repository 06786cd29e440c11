#pragma once
// The friendly-match panel: the player's friends, each row with its online dot, team logo, name,
// cups and league and a button that sends (invite, or notify for an offline friend) or withdraws
// a friendly invitation; above them the platform game service's sign-in and the social network's
// link, which both feed the friends list. The play page opens it with SetupAndOpen.

#include <string>
#include <vector>

#include "backend/friend_entry.h"
#include "backend/jek_social.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "framework/ui/lists.h"
#include "framework/ui/modal_window.h"
#include "framework/ui/panel.h"
#include "online/friends_manager.h"
#include "platform/ui/ui.h"

class FriendEntryUIListElement : public MirellFramework::UI::BaseListElement<FriendEntryPtr>,
                                 public MirellFramework::IEventHandler<OnInvitationFriend> {
 public:
  engine::Ref<engine::Image> _status;
  engine::Ref<engine::Image> _playerTeamImage;
  engine::Ref<engine::Text> _playerName;
  engine::Ref<engine::Button> _actionFriend;
  engine::Ref<engine::Text> _actionFriendLabel;
  engine::Ref<engine::Image> _inviteIcon;
  engine::Ref<engine::Text> _leagueText;
  engine::Ref<engine::Text> _cupsCount;

  void UpdateElement() override;
  // Cancel while an invitation is pending; else invite (online) or notify (offline), with the icon.
  void UpdateButton();
  // Withdraws a pending invitation, or sends one.
  void OnActionFriend();
  void Handle(OnInvitationFriend& event) override;

  // Cups as the row shows them: at least four digits, leading zeros.
  static std::string CupsText(uint32_t cups);

  const char* TypeName() const override { return "FriendEntryUIListElement"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};

class FriendsEntryUIList : public MirellFramework::UI::BaseList<FriendEntryPtr> {
 public:
  const char* TypeName() const override { return "FriendsEntryUIList"; }
};

class FriendlyPanel : public MirellFramework::UI::Panel, public MirellFramework::IEventHandler<OnSocialEvent> {
 public:
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _connectFacebook, _disconnectFacebook;
  engine::Ref<engine::Text> _nameFacebook;
  engine::Ref<engine::Button> _connectGameCenter, _disconnectGameCenter;
  engine::Ref<engine::Text> _connectGameCenterText;
  engine::Ref<engine::Image> _connectGameCenterImage, _disconnectGameCenterImage;
  std::shared_ptr<engine::Sprite> _connectGameCenterAndroidSprite;
  engine::Ref<engine::GameObject> _loadingFriends;
  engine::Ref<FriendsEntryUIList> _friends;
  engine::Ref<engine::GameObject> _onlineStatusDesc;
  // The entries already in the list widget.
  std::vector<FriendEntryPtr> _backList;

  // The play page's entry: the sign-in buttons set, the panel open, the friends read again.
  void SetupAndOpen();
  void Open() override;
  // The sign-in buttons and the hint by the two services' states; LogoutFacebook shows the social
  // network signed out whatever it says.
  void SetSocial(bool LogoutFacebook);
  // Both fill the list from the friends manager's list, each entry once, in its order.
  void ReadyToOpen();
  void ReadyToRefresh();
  void OnFacebookName(const std::string& name);
  void Handle(OnSocialEvent& event) override;

  void OnCloseButtonClicked();
  void onLinkFacebookConnect();
  void onLinkFacebookDisConnect();
  void OnButtonSignup();
  void OnButtonSignOut();
  // Bindable, not bound: a social-network app invitation; platform sign-in; platform sign-out.
  void onfacebookIniviteButton();
  void OnConnectGameCenterClicked();
  void OnDisConnectGameCenterClicked();

  // The panel's creation: the five buttons wired, the name notification and OnSocialEvent
  // subscribed, the platform icon on both platform buttons. Once; also when the panel wakes.
  void Wire();

  const char* TypeName() const override { return "FriendlyPanel"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void FillList();
  MirellFramework::Subscriptions subscriptions_;
  // The slot of the name notification in the social adapter's list; -1 without one.
  int nameSlot_ = -1;
  bool wired_ = false;
};

class FriendlyModalWindow : public MirellFramework::UI::ModalWindow {
 public:
  const char* TypeName() const override { return "FriendlyModalWindow"; }
};

// The row of one friend.
engine::TemplateRef MakeFriendEntryTemplate();
// The panel over the lobby's pages, closed.
FriendlyPanel* CreateFriendlyPanel(engine::GameObject* parent);
