/*
 * Carries the match between two devices through a networked object that each side creates. The own
 * object listens to local command and event notifications and sends them as remote calls; the
 * peer's copy receives calls, queues them in arrival order and replays them here as actions of
 * PROXY. Calls that need a particular game state wait in the queue until this device has reached
 * the same barrier and something is ready to take them. Before a call takes effect its arguments
 * are checked, and a refusal ends the online game in favour of computer mode. Positions, turns and
 * winners are converted from the sender's view to this device's.
 */
#include "online/realtime/photon_game.h"

#include "framework/core/application_controller.h"
#include "framework/core/object_extensions.h"
#include "framework/services/game_logger.h"
#include "framework/services/language_manager.h"
#include "match/flow/match_commands.h"
#include "match/flow/peer_input_gate.h"
#include "match/flow/state_synchronizer.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "match/model/user.h"
#include "match/scene/dices_controller.h"
#include "online/jek_network_manager.h"
#include "online/photon_manager.h"
#include "online/realtime/realtime_session.h"
#include "platform/engine/device.h"

namespace {
using engine::net::Argument;
using MirellFramework::ObjectExtensions;

// Attach registers a handler for each of these names. A new call also needs a branch in
// peerchecks::Call and one in Deliver, and an entry in TakenByAState and Ready if it has to wait
// for a state.
const char* kCalls[] = {"SendMyData",       "StartGameCommand",  "PlaceFigureOnBoardCommand", "MovePuckCommand",
                        "ChooseIntervenantCommand", "SwapFigureInInventoryCommand", "SwapFigureOnBoardCommand",
                        "ChooseFaceOffPuckHolderCommand", "TryRollBonusDice", "TryRerollXDice", "TryChangeXDice",
                        "ShowCurrentIntervenants", "DicesWinnerFound", "SyncArrowEvent", "OnSynchState",
                        "ChangeTurnDuration", "RestartGame", "SyncGameTimer", "GoalerChoice", "Emoticons",
                        "OnDicePanel", "ErrorsDices", "MatchClockEnd"};

// Neither the index nor the type is tested here, and std::get throws on a wrong type. Use it only
// after peerchecks::Call has accepted the call.
int32_t Int(const engine::net::RemoteCall& call, size_t i) { return std::get<int32_t>(call.arguments[i]); }
// The result is still in the sender's view; Deliver mirrors it before use.
BoardPosition Pos(const engine::net::RemoteCall& call, size_t i) { return static_cast<BoardPosition>(Int(call, i)); }

void Log(const std::string& name, const std::string& detail) { MirellFramework::GameLogger::AddEvent("PROXY", name, detail); }

// The own object built by the last Instantiate.
struct PhotonGameSlot {
  engine::Ref<PhotonGame> lastOwn;
  // The copy that receives the peer's calls; a later peer object in the room takes its place here.
  engine::Ref<PhotonGame> peer;
  // Barriers this device reached (one message of its own each), in the room.
  int ownBarriers = 0;
};

// The calls that a state of the flow takes (a command's handler, a duel, PROXY's roll): they
// belong to the step between the peer's barrier they followed and its next.
bool TakenByAState(const std::string& n) {
  // A name in this list is held back in Drain by step and readiness; a name outside it is
  // delivered as soon as it reaches the head of the queue.
  return n == "StartGameCommand" || n == "PlaceFigureOnBoardCommand" || n == "MovePuckCommand" ||
         n == "ChooseIntervenantCommand" || n == "SwapFigureInInventoryCommand" || n == "SwapFigureOnBoardCommand" ||
         n == "ChooseFaceOffPuckHolderCommand" || n == "GoalerChoice" || n == "TryRollBonusDice" || n == "TryRerollXDice" ||
         n == "TryChangeXDice" || n == "DicesWinnerFound";
}

// The profile is looked up as the custom value of argument 0. The pointer form of any_cast gives
// null for another type instead of throwing, so a missing, foreign or unreadable profile all end
// as null, which Deliver refuses.
std::shared_ptr<User> ReceivedProfile(const engine::net::RemoteCall& call) {
  auto it = call.custom.find(0);
  if (it == call.custom.end()) return nullptr;
  const auto* user = std::any_cast<std::shared_ptr<User>>(&it->second);
  return user ? *user : nullptr;
}
}  // namespace

BoardPosition PhotonGame::ConvertFromOwnerToProxy(BoardPosition position) { return MirrorPosition(position); }

// Each device calls itself OWNER, so the two sides change places: the sender's 0 becomes PROXY,
// its 1 becomes OWNER, and any other value becomes NONE.
PlayerType PhotonGame::SwapWinner(int value) {
  if (value == 0) return PlayerType::PROXY;
  if (value == 1) return PlayerType::OWNER;
  return PlayerType::NONE;
}

// Unlike SwapWinner, only -1 means NONE here. The sender's 0 becomes PROXY and all remaining
// values become OWNER.
PlayerType PhotonGame::SwapTurn(int value) {
  if (value == -1) return PlayerType::NONE;
  if (value == 0) return PlayerType::PROXY;
  return PlayerType::OWNER;
}

PhotonGame* PhotonGame::PeerCopy() { return engine::Device::Current().Get<PhotonGameSlot>().peer.Get(); }

void PhotonGame::RegisterTemplate() {
  // The same template builds both kinds of object. Whether the network view is our own decides
  // which slot the new PhotonGame goes into.
  RealtimeSession::Current().client().RegisterTemplate(kResource, [](engine::net::NetworkView& networkView) {
    engine::GameObject* object = engine::GameObject::Create(kResource);
    PhotonGame* game = object->AddComponent<PhotonGame>();
    game->Attach(networkView);
    PhotonGameSlot& slot = engine::Device::Current().Get<PhotonGameSlot>();
    (networkView.mine() ? slot.lastOwn : slot.peer) = engine::Ref<PhotonGame>(game);
    // The steps of the peer's calls count from the room's first barrier on both sides.
    if (!networkView.mine()) slot.ownBarriers = 0;
  });
}

void PhotonGame::Attach(engine::net::NetworkView& networkView) {
  // A plain pointer to an object owned elsewhere. The onDestroy hook below sets it to null, and
  // the methods that use it test it first.
  view = &networkView;
  // The peer's barrier messages are kept from the first one on, whether a barrier waits or not.
  BarrierInbox::Current().Listen();
  // The handlers live in the network view and may run after this component is gone; the Ref then
  // gives null and the call is ignored.
  engine::Ref<PhotonGame> self(this);
  for (const char* name : kCalls)
    networkView.SetHandler(name, [self](const engine::net::RemoteCall& call) {
      if (PhotonGame* game = self.Get()) game->Receive(call);
    });
  networkView.onDestroy = [self] {
    if (PhotonGame* game = self.Get()) {
      // The pointer is dropped before the object is destroyed, so a notification arriving in
      // between makes Send return instead of using the dead view.
      game->view = nullptr;
      engine::Device::Current().world().Destroy(game->gameObject());
    }
  };
}

PhotonGame* PhotonGame::SendOpponentData(const std::shared_ptr<User>& profile) {
  engine::net::RealtimeClient& client = RealtimeSession::Current().client();
  if (!profile) return nullptr;
  PhotonGameSlot& slot = engine::Device::Current().Get<PhotonGameSlot>();
  // Cleared first, so that the value returned at the end is the object of this Instantiate and not
  // one from an earlier room. The registered template fills it in.
  slot.lastOwn = {};
  engine::net::NetworkView* own = client.Instantiate(kResource);
  if (!own) return nullptr;
  PhotonManager::SetPhotonView(own);
  // The profile goes out as the first call on the new object, packed under the user type code so
  // that the registered converter writes it.
  own->Rpc("SendMyData", {client.Custom(PhotonManager::kUserTypeCode, profile)});
  return slot.lastOwn.Get();
}

void PhotonGame::Start() {
  // Only the own object subscribes. The peer's copy has nothing to send, and its actions arrive
  // through Receive.
  if (!view || !view->mine()) return;
  subscriptions_.Subscribe<OnExecuteStartGameCommand>(this);
  subscriptions_.Subscribe<OnExecutePlaceFigureOnBoardCommand>(this);
  subscriptions_.Subscribe<OnExecuteMovePuckCommand>(this);
  subscriptions_.Subscribe<OnExecuteChooseIntervenantCommand>(this);
  subscriptions_.Subscribe<OnExecuteSwapFigureInInventoryCommand>(this);
  subscriptions_.Subscribe<OnExecuteSwapFigureOnBoardCommand>(this);
  subscriptions_.Subscribe<OnExecuteChooseFaceOffPuckHolderCommand>(this);
  subscriptions_.Subscribe<TryRollBonusDiceEvent>(this);
  subscriptions_.Subscribe<TryRerollXDiceEvent>(this);
  subscriptions_.Subscribe<TryChangeXDiceEvent>(this);
  subscriptions_.Subscribe<OnShowCurrentIntervenantsEvent>(this);
  subscriptions_.Subscribe<OnDicesWinnerFound>(this);
  subscriptions_.Subscribe<SyncArrowEvent>(this);
  subscriptions_.Subscribe<OnSynchStateEvent>(this);
  subscriptions_.Subscribe<OnTurnDurationChangedEvent>(this);
  subscriptions_.Subscribe<OnExecuteRestartGameCommand>(this);
  subscriptions_.Subscribe<OnSyncGameTimer>(this);
  subscriptions_.Subscribe<OnGoalerChoice>(this);
  subscriptions_.Subscribe<EmoticonEvent>(this);
  subscriptions_.Subscribe<OnDicesPanel>(this);
  subscriptions_.Subscribe<OnMatchClockEnd>(this);
  if (DicesController* dice = DicesController::Instance()) {
    engine::Ref<PhotonGame> self(this);
    // Dice errors come from the controller's own handler list, not from the event subscriptions.
    // The entry carries this object as its key, which OnDestroy needs to detach it.
    dice->AttachToErrorsDices(PlayerType::OWNER, DicesErrorsEventHandler{this, 0, [self](VisualDices&, const DicesEventData& d) {
                                                     if (PhotonGame* game = self.Get()) game->ErrorsDices(d.playerType, d.data);
                                                   }});
    // Remembers that there is an entry to remove, as the controller may not have existed when
    // Start ran.
    forwarderAttached_ = true;
  }
}

void PhotonGame::OnDestroy() {
  subscriptions_.Clear();
  if (forwarderAttached_)
    if (DicesController* dice = DicesController::Instance()) dice->DetachToErrorsDices(PlayerType::OWNER, this);
  // Clears the shared view only while it is still ours, so that destroying an old object does not
  // take away the view of a newer one.
  if (PhotonManager::GetPhotonView() == view && view) PhotonManager::SetPhotonView(nullptr);
}

void PhotonGame::Send(const std::string& name, std::vector<Argument> arguments) {
  // Calls leave only through the own object. Without a view, for example after the network object
  // was destroyed, the message is dropped silently.
  if (!view || !view->mine()) return;
  view->Rpc(name, std::move(arguments));
}

// ---- sending: the seven commands executed on this device (never one of PROXY's)

void PhotonGame::Handle(OnExecuteStartGameCommand& e) {
  // Deliver executes the peer's commands as PROXY, and their execution raises this same
  // notification. Without the test they would be sent straight back; the other command handlers
  // keep the same rule.
  if (e.command->playerType == PlayerType::PROXY) return;
  Send("StartGameCommand", {int32_t(e.command->randomSeedValue)});
}
void PhotonGame::Handle(OnExecutePlaceFigureOnBoardCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  // The figure travels as its catalogue id, with 0 when the command has none. The position is sent
  // in our own view, and the receiver mirrors it.
  Send("PlaceFigureOnBoardCommand",
       {int32_t(e.command->figure ? e.command->figure->id : 0), int32_t(static_cast<int>(e.command->position))});
}
void PhotonGame::Handle(OnExecuteMovePuckCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  Send("MovePuckCommand", {int32_t(static_cast<int>(e.command->position))});
}
void PhotonGame::Handle(OnExecuteChooseIntervenantCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  Send("ChooseIntervenantCommand", {int32_t(static_cast<int>(e.command->positionIntervenant))});
}
void PhotonGame::Handle(OnExecuteSwapFigureInInventoryCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  // Position first, then figure id: the order that the receiving branch and its check expect.
  Send("SwapFigureInInventoryCommand",
       {int32_t(static_cast<int>(e.command->position)), int32_t(e.command->figure ? e.command->figure->id : 0)});
}
void PhotonGame::Handle(OnExecuteSwapFigureOnBoardCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  Send("SwapFigureOnBoardCommand", {int32_t(static_cast<int>(e.command->pos1)), int32_t(static_cast<int>(e.command->pos2))});
}
void PhotonGame::Handle(OnExecuteChooseFaceOffPuckHolderCommand& e) {
  if (e.command->playerType == PlayerType::PROXY) return;
  Send("ChooseFaceOffPuckHolderCommand", {int32_t(static_cast<int>(e.command->position))});
}

// ---- sending: the notifications of side OWNER

void PhotonGame::Handle(TryRollBonusDiceEvent& e) {
  // These notifications are also published by Deliver with PROXY, so testing for OWNER keeps a
  // received one from going out again.
  if (e.playerType == PlayerType::OWNER) Send("TryRollBonusDice", {int32_t(e.index)});
}
void PhotonGame::Handle(TryRerollXDiceEvent& e) {
  if (e.playerType == PlayerType::OWNER) Send("TryRerollXDice", {int32_t(e.index)});
}
void PhotonGame::Handle(TryChangeXDiceEvent& e) {
  if (e.playerType == PlayerType::OWNER) Send("TryChangeXDice", {int32_t(e.index)});
}
void PhotonGame::Handle(OnShowCurrentIntervenantsEvent& e) {
  if (e.playerType == PlayerType::OWNER) Send("ShowCurrentIntervenants", {int32_t(static_cast<int>(e.position))});
}
void PhotonGame::Handle(OnDicesWinnerFound& e) {
  // The winner is sent as this device sees it; the receiver swaps the sides with SwapWinner.
  if (e.playerType == PlayerType::OWNER) Send("DicesWinnerFound", {int32_t(static_cast<int>(e.winnerType))});
}
void PhotonGame::Handle(SyncArrowEvent& e) {
  if (e.playerType == PlayerType::OWNER)
    Send("SyncArrowEvent", {engine::net::Vector2f{e.end_position.x, e.end_position.y}, e.isVisible});
}
void PhotonGame::Handle(OnSynchStateEvent& e) {
  if (e.eventSender != PlayerType::OWNER) return;
  // Only our own barriers count, so the PROXY ones published by Deliver leave the number alone.
  // Drain compares it with the step stored beside each waiting call.
  ++engine::Device::Current().Get<PhotonGameSlot>().ownBarriers;
  // The turn is sent in our view and converted by SwapTurn on the other side.
  Send("OnSynchState", {int32_t(static_cast<int>(e.state)), int32_t(static_cast<int>(e.playerTurn)), e.isAnswer});
}
void PhotonGame::Handle(OnTurnDurationChangedEvent& e) {
  if (e.playerType == PlayerType::OWNER) Send("ChangeTurnDuration", {e.newDuration});
}
void PhotonGame::Handle(OnExecuteRestartGameCommand& e) {
  if (e.command->playerType == PlayerType::OWNER) Send("RestartGame", {});
}
void PhotonGame::Handle(OnSyncGameTimer& e) {
  if (e.player == PlayerType::OWNER) Send("SyncGameTimer", {int32_t(e.timeLeftInSeconds)});
}
void PhotonGame::Handle(OnGoalerChoice& e) {
  // Sent as a byte, not as an int32_t like most enum values here; the receiver reads exactly that
  // type.
  if (e.playerType == PlayerType::OWNER) Send("GoalerChoice", {uint8_t(static_cast<int>(e.choice))});
}
void PhotonGame::Handle(EmoticonEvent& e) {
  if (e.playerType == PlayerType::OWNER) Send("Emoticons", {int32_t(static_cast<int>(e.kindOfEmoticon)), uint8_t(e.index)});
}
void PhotonGame::Handle(OnDicesPanel& e) {
  if (e.playerType == PlayerType::OWNER) Send("OnDicePanel", {e.DataJson});
}
void PhotonGame::Handle(OnMatchClockEnd& e) {
  if (e.playerType == PlayerType::OWNER) Send("MatchClockEnd", {int32_t(e.barrier)});
}
void PhotonGame::ErrorsDices(PlayerType sender, const std::string& data) {
  if (sender == PlayerType::OWNER) Send("ErrorsDices", {data});
}

// ---- receiving

peerchecks::Context PhotonGame::CheckContext() const {
  // Filled anew for each delivery and not on arrival, because a call may have waited in the queue
  // while the dice, the clock and the barriers moved on.
  peerchecks::Context c;
  c.knownFigure = [](uint32_t id) { return GameConfiguration::figuresInfos().ContainsKey(id); };
  c.largestRoll = GameCore::MAX_DICE;
  c.diceOfRoll = GameCore::MAX_DICE;
  if (DicesController* dice = DicesController::Instance()) {
    // Without dice on PROXY's side the limit stays at the largest roll. With 6 dice there, only
    // indices 0 to 5 are accepted.
    const int count = dice->Count(PlayerType::PROXY);
    if (count > 0) c.diceOfRoll = count;
  }
  if (MirellFramework::LanguageManager* languages = MirellFramework::LanguageManager::instance())
    c.emoticons = static_cast<int>(languages->emoticons().en.size());
  // When there is no timer the field keeps its default of -1, which switches off the comparison
  // with our clock.
  if (GameTimer* timer = GameTimer::Find()) c.localTimerSeconds = static_cast<int>(timer->timeLeftInSeconds());
  const BarrierInbox& inbox = BarrierInbox::Current();
  c.peerBarriers = inbox.peerMessages;
  // A stored barrier of 0 means that the end of the clock has not been announced yet; any other
  // value makes a second MatchClockEnd refused.
  c.clockEndKnown = inbox.clockEndAt != 0;
  c.peerIsPlayer1 = GameCore::instance().player1() == PlayerType::PROXY;
  return c;
}

// The common end of a refused call: it is logged, reported as an error event, and the game
// switches to computer mode. The refused call itself has no effect on the match, as callers return
// straight after this.
void PhotonGame::Desync(const std::string& call, const std::string& why) {
  engine::LogError("<color=red>" + call + " refused:</color> " + why);
  ObjectExtensions::Publish(PhotonManager::Instance(),
                            std::make_shared<ErrorEvents>(ErrorCodes::TimeOutOnGameState, call + " refused: " + why));
  PhotonManager::setUseAI();
}

void PhotonGame::Receive(const engine::net::RemoteCall& call) {
  if (view && view->mine()) return;  // the own object only sends
  // The call is stored with the number of peer barriers that came before it, and the counter rises
  // afterwards. After two barriers a move is kept with step 2, the next OnSynchState also with
  // step 2, and whatever follows it with step 3.
  kept_.push_back({call, peerBarriers_});
  if (call.name == "OnSynchState") ++peerBarriers_;
  Drain();
}

// Tries again each frame, because a waiting call can become ready without a new message: a state
// registers its handler, or the last die stops.
void PhotonGame::Update() { Drain(); }

// Tells whether something here would take the call at this moment. For commands this is a
// registered handler, for dice clicks and the verdict it is the input gate. A name without a
// branch counts as ready.
bool PhotonGame::Ready(const engine::net::RemoteCall& call) {
  const std::string& n = call.name;
  const auto& commands = MirellFramework::ApplicationController::Commands();
  if (n == "StartGameCommand") return commands.HasHandler<StartGameCommand>();
  if (n == "PlaceFigureOnBoardCommand") return commands.HasHandler<PlaceFigureOnBoardCommand>();
  if (n == "MovePuckCommand") return commands.HasHandler<MovePuckCommand>();
  if (n == "ChooseIntervenantCommand") return commands.HasHandler<ChooseIntervenantCommand>();
  if (n == "SwapFigureInInventoryCommand") return commands.HasHandler<SwapFigureInInventoryCommand>();
  if (n == "SwapFigureOnBoardCommand") return commands.HasHandler<SwapFigureOnBoardCommand>();
  if (n == "ChooseFaceOffPuckHolderCommand") return commands.HasHandler<ChooseFaceOffPuckHolderCommand>();
  if (n == "GoalerChoice") return commands.HasHandler<GoalerChoiceCommand>();
  if (n == "TryRollBonusDice" || n == "TryRerollXDice" || n == "TryChangeXDice") {
    if (!PeerInputGate::Current().Takes(PeerInputGate::Input::ProxyClick)) return false;
    // The peer's dice had all ended their rolls when it clicked: here too, once they have.
    DicesController* dice = DicesController::Instance();
    // Without a controller there are no rolling dice to wait for, so the open gate is enough.
    if (!dice) return true;
    for (const VisualDice* die : dice->Side(PlayerType::PROXY).GetVisualDices())
      if (die->DiceStatus() == DiceState::NONE) return false;
    return true;
  }
  if (n == "DicesWinnerFound") return PeerInputGate::Current().Takes(PeerInputGate::Input::Verdict);
  return true;
}

void PhotonGame::Drain() {
  // Delivering a call can set off code that ends in Receive or Update again. The flag makes the
  // inner Drain return, so the calls are still delivered one after another; a call added meanwhile
  // is picked up by the running loop.
  if (draining_) return;
  draining_ = true;
  // Taken by reference: a delivery may bring this device to its next barrier, and the following
  // pass of the loop has to see the new number.
  const int& own = engine::Device::Current().Get<PhotonGameSlot>().ownBarriers;
  // The order of arrival is kept strictly, so a waiting head holds back everything behind it, even
  // calls that need no state. Take a head of step 4: with own at 3 it waits, at 4 it waits until
  // Ready, and at 5 it is delivered if Ready and dropped if not.
  while (!kept_.empty()) {
    const Kept& head = kept_.front();
    if (TakenByAState(head.call.name)) {
      // Its step here has not come yet.
      if (own < head.step) break;
      if (!Ready(head.call)) {
        if (own == head.step) break;
        // This device has passed the step's next barrier: nothing here takes it any more.
        engine::LogWarning(head.call.name + " dropped: no state took it before the next barrier");
        kept_.pop_front();
        continue;
      }
    }
    // Moved out and removed before delivery, since a delivery may add to the queue and the
    // reference to the head should not be used across that.
    engine::net::RemoteCall call = std::move(kept_.front().call);
    kept_.pop_front();
    Deliver(call);
  }
  draining_ = false;
}

void PhotonGame::Deliver(const engine::net::RemoteCall& call) {
  const std::string& name = call.name;
  // Everything below relies on this check: it makes the argument accesses valid, limits the values
  // that are cast to enums, and makes sure that figure ids are in the catalogue.
  const peerchecks::Context context = CheckContext();
  if (std::string why = peerchecks::Call(context, name, call.arguments); !why.empty()) return Desync(name, why);

  if (name == "SendMyData") {
    std::shared_ptr<User> profile = ReceivedProfile(call);
    if (!profile) return Desync(name, "the profile cannot be read");
    // The name inside the profile has to equal the sender id that came with the call, so a player
    // cannot present another player's profile.
    if (!profile->username || *profile->username != call.senderId) 
      return Desync(name, "the profile is not the sender's");
    if (std::string why = peerchecks::RandomNumber(profile->randomNumber); !why.empty()) return Desync(name, why);
    engine::LogInfo("Opponent ready :" + profile->ToString());
    // A missing listener is only logged; OpponentFound is called in either case.
    if (!JekNetworkManager::Instance().HasOpponentFound())
      engine::LogInfo("No link on JekNetworkManager.Instance.OnOpponentFound:");
    JekNetworkManager::Instance().OpponentFound(profile);
    return;
  }
  // Looks the figure up in the catalogue. The check above has already refused unknown ids, which
  // the use of f->name further down depends on.
  auto figure = [](int32_t id) { return GameConfiguration::figuresInfos().Find(static_cast<uint32_t>(id)); };
  const PlayerType P = PlayerType::PROXY;
  if (name == "StartGameCommand") {
    const int seed = Int(call, 0);
    engine::LogError("StartGameCommand seed:" + std::to_string(seed));
    Log("StartGameCommand", std::to_string(seed));
    // Executed as PROXY, which is what stops our own object from sending the command back.
    ObjectExtensions::Execute(this, std::make_shared<StartGameCommand>(P, seed));
  } else if (name == "PlaceFigureOnBoardCommand") {
    const int id = Int(call, 0);
    engine::LogError("PlaceFigureOnBoardCommand:" + std::to_string(id) + " " + std::to_string(Int(call, 1)));
    FigurePtr f = figure(id);
    // Mirrored, since the peer's board is seen from the opposite side. The log shows the mirrored
    // position, while the trace line above shows the number as received.
    const BoardPosition p = ConvertFromOwnerToProxy(Pos(call, 1));
    ObjectExtensions::Execute(this, std::make_shared<PlaceFigureOnBoardCommand>(P, f, p));
    Log("PlaceFigureOnBoardCommand", std::to_string(id) + ":" + f->name + ":" + ToString(p));
  } else if (name == "MovePuckCommand") {
    const BoardPosition p = ConvertFromOwnerToProxy(Pos(call, 0));
    ObjectExtensions::Execute(this, std::make_shared<MovePuckCommand>(P, p));
    Log(name, ToString(p));
  } else if (name == "ChooseIntervenantCommand") {
    const BoardPosition p = ConvertFromOwnerToProxy(Pos(call, 0));
    ObjectExtensions::Execute(this, std::make_shared<ChooseIntervenantCommand>(P, p));
    Log(name, ToString(p));
  } else if (name == "SwapFigureInInventoryCommand") {
    const BoardPosition p = ConvertFromOwnerToProxy(Pos(call, 0));
    // Argument 0 is the position and argument 1 the figure id, matching the order used by the
    // sender.
    ObjectExtensions::Execute(this, std::make_shared<SwapFigureInInventoryCommand>(P, p, figure(Int(call, 1))));
    Log(name, ToString(p) + ":" + std::to_string(Int(call, 1)));
  } else if (name == "SwapFigureOnBoardCommand") {
    // Both ends of the swap are mirrored; converting only one would mix the two views.
    const BoardPosition a = ConvertFromOwnerToProxy(Pos(call, 0)), b = ConvertFromOwnerToProxy(Pos(call, 1));
    ObjectExtensions::Execute(this, std::make_shared<SwapFigureOnBoardCommand>(P, a, b));
    Log(name, ToString(a) + ":" + ToString(b));
  } else if (name == "ChooseFaceOffPuckHolderCommand") {
    const BoardPosition p = ConvertFromOwnerToProxy(Pos(call, 0));
    ObjectExtensions::Execute(this, std::make_shared<ChooseFaceOffPuckHolderCommand>(P, p));
    Log(name, ToString(p));
  } else if (name == "TryRollBonusDice") {
    ObjectExtensions::Publish(this, std::make_shared<TryRollBonusDiceEvent>(P, Int(call, 0)));
  } else if (name == "TryRerollXDice") {
    // A standard exception from a subscriber ends here with a log line and a logged event, so
    // Drain carries on with the next call. TryChangeXDice does the same.
    try {
      ObjectExtensions::Publish(this, std::make_shared<TryRerollXDiceEvent>(P, Int(call, 0)));
    } catch (const std::exception& ex) {
      engine::LogError(std::string("this.Publish(new TryRerollXDiceEvent(PlayerType.PROXY, diceIndex));") + ex.what());
      Log("TryRerollXDice Exception", ex.what());
    }
  } else if (name == "TryChangeXDice") {
    try {
      ObjectExtensions::Publish(this, std::make_shared<TryChangeXDiceEvent>(P, Int(call, 0)));
    } catch (const std::exception& ex) {
      engine::LogError(std::string("this.Publish(new TryChangeXDice(PlayerType.PROXY, diceIndex));") + ex.what());
      Log("TryChangeXDice Exception", ex.what());
    }
  } else if (name == "ShowCurrentIntervenants") {
    ObjectExtensions::Publish(this, std::make_shared<OnShowCurrentIntervenantsEvent>(P, ConvertFromOwnerToProxy(Pos(call, 0))));
  } else if (name == "DicesWinnerFound") {
    // The verdict is turned round: a peer that reports itself as winner, value 0, is published
    // here with PROXY as winner.
    ObjectExtensions::Publish(this, std::make_shared<OnDicesWinnerFound>(P, SwapWinner(Int(call, 0))));
  } else if (name == "SyncArrowEvent") {
    const auto v = std::get<engine::net::Vector2f>(call.arguments[0]);
    ObjectExtensions::Publish(this, std::make_shared<SyncArrowEvent>(P, engine::Vector2{v.x, v.y}, std::get<bool>(call.arguments[1])));
  } else if (name == "OnSynchState") {
    // The step was limited to 1 to 9 by the check, so it can be cast. The turn still has to be
    // converted, as 0 means the sender's own turn.
    ObjectExtensions::Publish(this, std::make_shared<OnSynchStateEvent>(P, static_cast<SynchronizedStates>(Int(call, 0)),
                                                                        SwapTurn(Int(call, 1)), std::get<bool>(call.arguments[2])));
  } else if (name == "ChangeTurnDuration") {
    ObjectExtensions::Publish(this, std::make_shared<OnTurnDurationChangedEvent>(P, std::get<float>(call.arguments[0])));
  } else if (name == "RestartGame") {
    ObjectExtensions::Execute(this, std::make_shared<RestartGameCommand>(P));
  } else if (name == "SyncGameTimer") {
    ObjectExtensions::Publish(this, std::make_shared<OnSyncGameTimer>(P, Int(call, 0)));
  } else if (name == "GoalerChoice") {
    // The check lets through only the bytes 0 to 2 before this cast.
    const auto choice = static_cast<GoalerChoice>(std::get<uint8_t>(call.arguments[0]));
    ObjectExtensions::Execute(this, std::make_shared<GoalerChoiceCommand>(P, choice));
  } else if (name == "Emoticons") {
    // Measured in real time since start-up. Too many emoticons are merely dropped: unlike a
    // refused argument, this does not end the online game.
    if (!emoticonRate_.Allow(engine::Device::Current().time().realtimeSinceStartup())) {
      engine::LogWarning("Emoticons dropped: more than one a second");
      return;
    }
    ObjectExtensions::Publish(this, std::make_shared<EmoticonEvent>(P, static_cast<KindOfEmoticon>(Int(call, 0)),
                                                                     std::get<uint8_t>(call.arguments[1])));
  } else if (name == "OnDicePanel") {
    ObjectExtensions::Publish(this, std::make_shared<OnDicesPanel>(P, std::get<std::string>(call.arguments[0])));
  } else if (name == "MatchClockEnd") {
    engine::LogInfo("MatchClockEnd: the match ends at barrier " + std::to_string(Int(call, 0)));
    // The barrier number needs no conversion, and the check has already matched it to the peer's
    // next barrier.
    ObjectExtensions::Publish(this, std::make_shared<OnMatchClockEnd>(P, Int(call, 0)));
  } else if (name == "ErrorsDices") {
    // The report goes directly to the controller as PROXY's, without an event; with no controller
    // it is ignored.
    if (DicesController* dice = DicesController::Instance())
      dice->ErrorsDices(P, std::get<std::string>(call.arguments[0]));
  }
}
