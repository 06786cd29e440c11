// The in-match message layer over the in-memory relay: what each local action sends, what the peer
// makes of it, and the checks of every received argument.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "framework/core/object_extensions.h"
#include "framework/services/language_manager.h"
#include "match/flow/match_commands.h"
#include "online/jek_network_manager.h"
#include "online/online_support.h"
#include "online/realtime/peer_checks.h"
#include "match/flow/peer_input_gate.h"
#include "match/flow/state_synchronizer.h"
#include "match/model/game_core.h"
#include "match/scene/dices_controller.h"
#include "online/realtime/photon_game.h"

namespace {

using onlinetest::Device;
using onlinetest::Network;
using BP = BoardPosition;
using PT = PlayerType;
using engine::net::Argument;

// Marks the type as well as the value, so a call sent with the wrong argument type fails the
// comparison: the integer 1 gives 1, the byte 1 gives b1 and the float 1 gives 1f.
std::string Text(const Argument& a) {
  std::ostringstream out;
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The types are compared exactly, with no conversions, so the order of the branches does
        // not matter. Whatever is left over is a custom value, of which only the code is shown.
        if constexpr (std::is_same_v<T, int32_t>) out << v;
        else if constexpr (std::is_same_v<T, float>) out << v << "f";
        else if constexpr (std::is_same_v<T, uint8_t>) out << "b" << int(v);
        else if constexpr (std::is_same_v<T, bool>) out << (v ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>) out << '"' << v << '"';
        else if constexpr (std::is_same_v<T, engine::net::Vector2f>) out << "(" << v.x << "," << v.y << ")";
        else out << "custom" << int(v.code);
      },
      a);
  return out.str();
}

// Gives the name and the arguments separated by spaces, such as "MovePuckCommand 7". A call
// without arguments is its bare name, as with RestartGame.
std::string Wire(const std::string& name, const std::vector<Argument>& args) {
  std::string s = name;
  for (const auto& a : args) s += " " + Text(a);
  return s;
}

// What reaches the flow of a device: its commands and the events the layer publishes, as text.
struct Heard : MirellFramework::ICommandHandler<StartGameCommand>,
               MirellFramework::ICommandHandler<PlaceFigureOnBoardCommand>,
               MirellFramework::ICommandHandler<MovePuckCommand>,
               MirellFramework::ICommandHandler<ChooseIntervenantCommand>,
               MirellFramework::ICommandHandler<SwapFigureInInventoryCommand>,
               MirellFramework::ICommandHandler<SwapFigureOnBoardCommand>,
               MirellFramework::ICommandHandler<ChooseFaceOffPuckHolderCommand>,
               MirellFramework::ICommandHandler<GoalerChoiceCommand>,
               MirellFramework::ICommandHandler<RestartGameCommand>,
               MirellFramework::IEventHandler<TryRollBonusDiceEvent>,
               MirellFramework::IEventHandler<TryRerollXDiceEvent>,
               MirellFramework::IEventHandler<TryChangeXDiceEvent>,
               MirellFramework::IEventHandler<OnShowCurrentIntervenantsEvent>,
               MirellFramework::IEventHandler<OnDicesWinnerFound>,
               MirellFramework::IEventHandler<SyncArrowEvent>,
               MirellFramework::IEventHandler<OnSynchStateEvent>,
               MirellFramework::IEventHandler<OnTurnDurationChangedEvent>,
               MirellFramework::IEventHandler<OnSyncGameTimer>,
               MirellFramework::IEventHandler<EmoticonEvent>,
               MirellFramework::IEventHandler<OnDicesPanel>,
               MirellFramework::IEventHandler<ErrorEvents> {
  // Commands and events share one list, so a test can check the order in which they arrived and
  // not only that they did.
  std::vector<std::string> lines;
  // Stands in for a running duel and a running roll of PROXY, so that verdicts and clicks are
  // handed on at once.
  std::shared_ptr<int> taker = std::make_shared<int>(0);
  // The two openings below last as long as this pointer, so dropping it closes both inputs at
  // once, and verdicts and clicks from the peer are kept back.
  void CloseGate() { taker.reset(); }
  Heard() {
    // The predicate answers yes at any time, so while the taker lives nothing but the order of the
    // calls, their barriers or rolling dice can hold an input up.
    PeerInputGate::Current().Open(PeerInputGate::Input::Verdict, taker, [] { return true; });
    PeerInputGate::Current().Open(PeerInputGate::Input::ProxyClick, taker, [] { return true; });
    auto& c = MirellFramework::ApplicationController::Commands();
    // A registered handler also tells the layer that a state is ready to take the command, and
    // some tests unregister one to make the peer's input wait. A new command needs its base class,
    // a line here, one in the destructor and an Execute.
    c.RegisterHandler<StartGameCommand>(this);
    c.RegisterHandler<PlaceFigureOnBoardCommand>(this);
    c.RegisterHandler<MovePuckCommand>(this);
    c.RegisterHandler<ChooseIntervenantCommand>(this);
    c.RegisterHandler<SwapFigureInInventoryCommand>(this);
    c.RegisterHandler<SwapFigureOnBoardCommand>(this);
    c.RegisterHandler<ChooseFaceOffPuckHolderCommand>(this);
    c.RegisterHandler<GoalerChoiceCommand>(this);
    c.RegisterHandler<RestartGameCommand>(this);
    // Events are held through subs, so the destructor lists commands only.
    subs.Subscribe<TryRollBonusDiceEvent>(this);
    subs.Subscribe<TryRerollXDiceEvent>(this);
    subs.Subscribe<TryChangeXDiceEvent>(this);
    subs.Subscribe<OnShowCurrentIntervenantsEvent>(this);
    subs.Subscribe<OnDicesWinnerFound>(this);
    subs.Subscribe<SyncArrowEvent>(this);
    subs.Subscribe<OnSynchStateEvent>(this);
    subs.Subscribe<OnTurnDurationChangedEvent>(this);
    subs.Subscribe<OnSyncGameTimer>(this);
    subs.Subscribe<EmoticonEvent>(this);
    subs.Subscribe<OnDicesPanel>(this);
    subs.Subscribe<ErrorEvents>(this);
  }
  // Has to run with the same device entered as the constructor, because Commands() is looked up
  // again here; TearDown takes care of that.
  ~Heard() override {
    auto& c = MirellFramework::ApplicationController::Commands();
    c.UnregisterHandler<StartGameCommand>(this);
    c.UnregisterHandler<PlaceFigureOnBoardCommand>(this);
    c.UnregisterHandler<MovePuckCommand>(this);
    c.UnregisterHandler<ChooseIntervenantCommand>(this);
    c.UnregisterHandler<SwapFigureInInventoryCommand>(this);
    c.UnregisterHandler<SwapFigureOnBoardCommand>(this);
    c.UnregisterHandler<ChooseFaceOffPuckHolderCommand>(this);
    c.UnregisterHandler<GoalerChoiceCommand>(this);
    c.UnregisterHandler<RestartGameCommand>(this);
  }
  void Add(const std::string& s) { lines.push_back(s); }
  static std::string P(BP p) { return ToString(p); }
  static std::string S(PT p) { return ToString(p); }
  void Execute(StartGameCommand& c) override { Add("StartGameCommand " + S(c.playerType) + " " + std::to_string(c.randomSeedValue)); }
  void Execute(PlaceFigureOnBoardCommand& c) override {
    // A missing figure is written as id 0, so it shows up as a readable mismatch and not as a
    // crash.
    Add("PlaceFigureOnBoardCommand " + S(c.playerType) + " " + std::to_string(c.figure ? c.figure->id : 0) + " " + P(c.position));
  }
  void Execute(MovePuckCommand& c) override { Add("MovePuckCommand " + S(c.playerType) + " " + P(c.position)); }
  void Execute(ChooseIntervenantCommand& c) override {
    Add("ChooseIntervenantCommand " + S(c.playerType) + " " + P(c.positionIntervenant));
  }
  void Execute(SwapFigureInInventoryCommand& c) override {
    Add("SwapFigureInInventoryCommand " + S(c.playerType) + " " + P(c.position) + " " + std::to_string(c.figure ? c.figure->id : 0));
  }
  void Execute(SwapFigureOnBoardCommand& c) override {
    Add("SwapFigureOnBoardCommand " + S(c.playerType) + " " + P(c.pos1) + " " + P(c.pos2));
  }
  void Execute(ChooseFaceOffPuckHolderCommand& c) override {
    Add("ChooseFaceOffPuckHolderCommand " + S(c.playerType) + " " + P(c.position));
  }
  void Execute(GoalerChoiceCommand& c) override {
    Add("GoalerChoiceCommand " + S(c.player) + " " + std::to_string(static_cast<int>(c.Choice)));
  }
  void Execute(RestartGameCommand& c) override { Add("RestartGameCommand " + S(c.playerType)); }
  void Handle(TryRollBonusDiceEvent& e) override { Add("TryRollBonusDiceEvent " + S(e.playerType) + " " + std::to_string(e.index)); }
  void Handle(TryRerollXDiceEvent& e) override { Add("TryRerollXDiceEvent " + S(e.playerType) + " " + std::to_string(e.index)); }
  void Handle(TryChangeXDiceEvent& e) override { Add("TryChangeXDiceEvent " + S(e.playerType) + " " + std::to_string(e.index)); }
  void Handle(OnShowCurrentIntervenantsEvent& e) override {
    Add("OnShowCurrentIntervenantsEvent " + S(e.playerType) + " " + P(e.position));
  }
  void Handle(OnDicesWinnerFound& e) override {
    // Tells a verdict reached on this device from one that came over the wire. The rows expect
    // "peer" for what Bob receives.
    Add("OnDicesWinnerFound " + S(e.playerType) + " " + S(e.winnerType) + (e.ownerResult ? " owner" : " peer"));
  }
  void Handle(SyncArrowEvent& e) override {
    std::ostringstream o;
    // The flag is printed as 1 or 0, unlike in Text, where a bool reads true or false. The wire
    // and heard columns therefore differ for the same value.
    o << "SyncArrowEvent " << S(e.playerType) << " " << e.end_position.x << "," << e.end_position.y << " " << e.isVisible;
    Add(o.str());
  }
  void Handle(OnSynchStateEvent& e) override {
    // The order is sender, step number, whose turn, then answer or announcement. Sender and turn
    // are both mirrored on the way, so they have to be read apart.
    Add("OnSynchStateEvent " + S(e.eventSender) + " " + std::to_string(static_cast<int>(e.state)) + " " + S(e.playerTurn) +
        (e.isAnswer ? " answer" : " announce"));
  }
  void Handle(OnTurnDurationChangedEvent& e) override {
    std::ostringstream o;
    // A stream prints 2.5, where std::to_string would give 2.500000 and miss the expected text.
    o << "OnTurnDurationChangedEvent " << S(e.playerType) << " " << e.newDuration;
    Add(o.str());
  }
  void Handle(OnSyncGameTimer& e) override { Add("OnSyncGameTimer " + S(e.player) + " " + std::to_string(e.timeLeftInSeconds)); }
  void Handle(EmoticonEvent& e) override {
    Add("EmoticonEvent " + S(e.playerType) + " " + std::to_string(static_cast<int>(e.kindOfEmoticon)) + " " + std::to_string(e.index));
  }
  void Handle(OnDicesPanel& e) override { Add("OnDicesPanel " + S(e.playerType) + " " + e.DataJson); }
  void Handle(ErrorEvents& e) override { Add("ErrorEvents " + std::to_string(static_cast<int>(e.Code))); }
  MirellFramework::Subscriptions subs;
};

// Adds the figure to the catalogue of the entered device. The wire carries only the id, so both
// devices need the entry for the receiver to turn it back into a figure.
FigurePtr Catalogued(uint32_t id) {
  auto f = std::make_shared<Figure>();
  f->id = id;
  f->figuretype = FigureType::FORWARD;
  f->name = "Figure " + std::to_string(id);
  GameConfiguration::figuresInfos().Set(id, f);
  return f;
}

// Two devices in one room, each with its own message object and the copy of the other's.
class MessageLayerTest : public ::testing::Test {
 protected:
  // Declared before the devices because they are built on n.net, and therefore destroyed after
  // them.
  Network n;
  Device a{n.net, "alice"}, b{n.net, "bob"};
  // Filled when a call reaches the relay, not when the peer gets it, so it also shows calls that
  // the relay is still holding.
  std::vector<std::pair<std::string, std::string>> trace;  // (player, call and arguments)
  std::shared_ptr<User> opponentOfA, opponentOfB;
  std::unique_ptr<Heard> heardA, heardB;

  void SetUp() override {
    n.net.core().onCall = [this](const std::string& player, const std::string& name, const std::vector<Argument>& args) {
      trace.emplace_back(player, Wire(name, args));
    };
    for (Device* d : {&a, &b}) {
      engine::DeviceScope scope(d->h.device());
      // Figure 5 has to be in the catalogue before the profiles are built, since the owned figures
      // are looked up there. Figure 6 is the one swapped in from the bench.
      Catalogued(5);
      Catalogued(6);
      auto* languages = engine::GameObject::Create("Languages")->AddComponent<MirellFramework::LanguageManager>();
      // Three texts per language, so index 2 in the emoticon row is the last one that exists.
      languages->LoadEmoticonsData(R"({"timeFrameSeconds":30,"emoPerTimeFrame":2,"delai":2,"en":["a","b","c"],"fr":["a","b","c"]})");
      std::shared_ptr<User>& slot = d == &a ? opponentOfA : opponentOfB;
      // Capturing slot by reference binds to the fixture's member and not to the local name, so
      // the callback stays valid after this loop pass ends.
      JekNetworkManager::Instance().AddOpponentFound([&slot](const std::shared_ptr<User>& u) { slot = u; });
      (d == &a ? heardA : heardB) = std::make_unique<Heard>();
    }
    // Comes after the listeners are in place, so no profile or call can arrive unheard.
    n.Room(a, b);
    for (Device* d : {&a, &b}) {
      engine::DeviceScope scope(d->h.device());
      auto me = std::make_shared<User>(d->id);
      me->isOwner = true;
      // Different numbers on the two sides, so a device that got its own profile back would be
      // noticed.
      me->randomNumber = d == &a ? 11 : 22;
      me->ownedFigures = {GameConfiguration::figuresInfos().Find(5)};
      PhotonGame::SendOpponentData(me);
    }
    // Ten frames bring both profiles across. The trace is then emptied so that a test sees only
    // the calls it causes itself.
    n.Step({&a, &b}, 10);
    trace.clear();
  }
  // The recorders must go while the devices still exist and are entered, because their destructor
  // unregisters handlers there.
  void TearDown() override {
    for (Device* d : {&a, &b}) {
      engine::DeviceScope scope(d->h.device());
      (d == &a ? heardA : heardB).reset();
    }
  }
  // Acts as Alice's local game and then steps both devices, so that on return the call has
  // normally crossed. The inner block leaves her scope before the stepping.
  void OnA(const std::function<void()>& action) {
    {
      engine::DeviceScope scope(a.h.device());
      action();
    }
    n.Step({&a, &b}, 10);
  }
  template <class E, class... Args>
  static void Publish(Args&&... args) {
    // Builds the event in place from the given arguments, the way the local game would report
    // something the player did.
    MirellFramework::ObjectExtensions::Publish(0, std::make_shared<E>(std::forward<Args>(args)...));
  }
  template <class E, class C>
  static void Announce(std::shared_ptr<C> command) {
    // Reports a command as executed without running it. The message layer listens for these
    // reports, so no board or match flow is needed here.
    MirellFramework::ObjectExtensions::Publish(0, std::make_shared<E>(std::move(command)));
  }
};

// The sending was already done in SetUp, so this only looks at what arrived.
TEST_F(MessageLayerTest, EachProfileReachesThePeerOnce) {
  ASSERT_TRUE(opponentOfA);
  ASSERT_TRUE(opponentOfB);
  EXPECT_EQ(opponentOfA->username, "bob");
  EXPECT_EQ(opponentOfB->username, "alice");
  EXPECT_EQ(opponentOfB->randomNumber, 11);
  // Checked with ASSERT because the next line reads element 0, which an empty list does not have.
  ASSERT_EQ(opponentOfB->ownedFigures.size(), 1u);
  EXPECT_EQ(opponentOfB->ownedFigures[0]->id, 5u);
  engine::DeviceScope scope(b.h.device());
  EXPECT_TRUE(b.h.capture().Contains("Opponent ready :"));
  EXPECT_NE(PhotonManager::GetPhotonView(), nullptr);
}

TEST_F(MessageLayerTest, EveryLocalActionCrossesOnceAndArrivesForTheProxySide) {
  // One local action with the text it must have at the relay and the text Bob's game must see. Two
  // empty texts mean that the action stays on Alice's device.
  struct Row {
    std::function<void()> trigger;
    std::string wire;   // at the relay, from alice; empty: nothing is sent
    std::string heard;  // on bob
  };
  // Rows with PT::PROXY expect silence: they report what the peer did, and sending them would echo
  // its own action back. The barrier rows stand after the moves and clicks on purpose of order: a
  // call that a state takes would, behind them, wait for Bob's own barrier, which he does not
  // announce here.
  const Row rows[] = {
      {[] {
         // Alice's forward 1 is position 2 on the wire and becomes PROXY_FORWARD_3 for Bob,
         // because the board is seen from the other end. The figure id crosses unchanged.
         Announce<OnExecutePlaceFigureOnBoardCommand>(std::make_shared<PlaceFigureOnBoardCommand>(
             PT::OWNER, GameConfiguration::figuresInfos().Find(5), BP::OWNER_FORWARD_1));
       },
       "PlaceFigureOnBoardCommand 5 2", "PlaceFigureOnBoardCommand PROXY 5 PROXY_FORWARD_3"},
      {[] { Announce<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(PT::OWNER, BP::PROXY_GOAL)); },
       "MovePuckCommand 7", "MovePuckCommand PROXY OWNER_GOAL"},
      {[] { Announce<OnExecuteChooseIntervenantCommand>(std::make_shared<ChooseIntervenantCommand>(PT::OWNER, BP::OWNER_DEFENDER_1)); },
       "ChooseIntervenantCommand 5", "ChooseIntervenantCommand PROXY PROXY_DEFENDER_2"},
      {[] {
         // The same mirroring in the other direction, 4 to PROXY_FORWARD_1, with the position sent
         // before the figure, unlike in the placement above.
         Announce<OnExecuteSwapFigureInInventoryCommand>(std::make_shared<SwapFigureInInventoryCommand>(
             PT::OWNER, BP::OWNER_FORWARD_3, GameConfiguration::figuresInfos().Find(6)));
       },
       "SwapFigureInInventoryCommand 4 6", "SwapFigureInInventoryCommand PROXY PROXY_FORWARD_1 6"},
      {[] { Announce<OnExecuteSwapFigureOnBoardCommand>(std::make_shared<SwapFigureOnBoardCommand>(PT::OWNER, BP::NONE, BP::NONE)); },
       "SwapFigureOnBoardCommand -1 -1", "SwapFigureOnBoardCommand PROXY NONE NONE"},
      {[] {
         // Both positions are mirrored one by one and keep their order: 3 stays the middle forward
         // and 6 becomes defender 1. The row before it shows that a swap without positions crosses
         // as -1 -1.
         Announce<OnExecuteSwapFigureOnBoardCommand>(
             std::make_shared<SwapFigureOnBoardCommand>(PT::OWNER, BP::OWNER_FORWARD_2, BP::OWNER_DEFENDER_2));
       },
       "SwapFigureOnBoardCommand 3 6", "SwapFigureOnBoardCommand PROXY PROXY_FORWARD_2 PROXY_DEFENDER_1"},
      {[] {
         Announce<OnExecuteChooseFaceOffPuckHolderCommand>(
             std::make_shared<ChooseFaceOffPuckHolderCommand>(PT::OWNER, BP::OWNER_FORWARD_2));
       },
       "ChooseFaceOffPuckHolderCommand 3", "ChooseFaceOffPuckHolderCommand PROXY PROXY_FORWARD_2"},
      {[] { Publish<OnGoalerChoice>(GoalerChoice::pass, PT::OWNER); }, "GoalerChoice b1", "GoalerChoiceCommand PROXY 1"},
      {[] { Announce<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(PT::PROXY, BP::OWNER_GOAL)); }, "", ""},
      {[] { Publish<TryRollBonusDiceEvent>(PT::OWNER, 2); }, "TryRollBonusDice 2", "TryRollBonusDiceEvent PROXY 2"},
      {[] { Publish<TryRerollXDiceEvent>(PT::OWNER, 0); }, "TryRerollXDice 0", "TryRerollXDiceEvent PROXY 0"},
      {[] { Publish<TryChangeXDiceEvent>(PT::OWNER, 1); }, "TryChangeXDice 1", "TryChangeXDiceEvent PROXY 1"},
      {[] { Publish<TryRollBonusDiceEvent>(PT::PROXY, 2); }, "", ""},
      {[] { Publish<OnShowCurrentIntervenantsEvent>(PT::OWNER, BP::PROXY_FORWARD_1); }, "ShowCurrentIntervenants 8",
       "OnShowCurrentIntervenantsEvent PROXY NONE"},
      {[] { Publish<OnShowCurrentIntervenantsEvent>(PT::OWNER, BP::OWNER_FORWARD_1); }, "ShowCurrentIntervenants 2",
       "OnShowCurrentIntervenantsEvent PROXY PROXY_FORWARD_3"},
      {[] { Publish<OnDicesWinnerFound>(PT::OWNER, PT::OWNER); }, "DicesWinnerFound 0", "OnDicesWinnerFound PROXY PROXY peer"},
      {[] { Publish<OnDicesWinnerFound>(PT::OWNER, PT::PROXY); }, "DicesWinnerFound 1", "OnDicesWinnerFound PROXY OWNER peer"},
      {[] { Publish<OnDicesWinnerFound>(PT::OWNER, PT::NONE); }, "DicesWinnerFound -1", "OnDicesWinnerFound PROXY NONE peer"},
      {[] { Publish<SyncArrowEvent>(PT::OWNER, engine::Vector2{0.25f, 0.75f}, true); }, "SyncArrowEvent (0.25,0.75) true",
       "SyncArrowEvent PROXY 0.25,0.75 1"},
      {[] { Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::rollDices, PT::OWNER, false); }, "OnSynchState 9 0 false",
       "OnSynchStateEvent PROXY 9 PROXY announce"},
      {[] { Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::placeAFigure, PT::NONE, false); }, "OnSynchState 2 -1 false",
       "OnSynchStateEvent PROXY 2 NONE announce"},
      {[] { Publish<OnSynchStateEvent>(PT::PROXY, SynchronizedStates::placeAFigure, PT::OWNER, true); }, "", ""},
      {[] { Publish<OnTurnDurationChangedEvent>(PT::OWNER, 2.5f); }, "ChangeTurnDuration 2.5f", "OnTurnDurationChangedEvent PROXY 2.5"},
      {[] { Announce<OnExecuteRestartGameCommand>(std::make_shared<RestartGameCommand>(PT::OWNER)); }, "RestartGame",
       "RestartGameCommand PROXY"},
      {[] { Announce<OnExecuteRestartGameCommand>(std::make_shared<RestartGameCommand>(PT::PROXY)); }, "", ""},
      {[] { Publish<OnSyncGameTimer>(PT::OWNER, 95); }, "SyncGameTimer 95", "OnSyncGameTimer PROXY 95"},
      {[] { Publish<EmoticonEvent>(PT::OWNER, KindOfEmoticon::Texte, uint8_t(2)); }, "Emoticons 1 b2", "EmoticonEvent PROXY 1 2"},
      {[] { Publish<OnDicesPanel>(PT::OWNER, std::string(R"({"a":1})")); }, R"(OnDicePanel "{"a":1}")",
       R"(OnDicesPanel PROXY {"a":1})"},
  };
  // The seed shares go first: the relay holds them until both are in.
  OnA([] { Announce<OnExecuteStartGameCommand>(std::make_shared<StartGameCommand>(PT::OWNER, 1234)); });
  {
    // Bob's share releases Alice's. Without it hers would stay at the relay and the match would
    // not have begun on either side.
    engine::DeviceScope scope(b.h.device());
    Announce<OnExecuteStartGameCommand>(std::make_shared<StartGameCommand>(PT::OWNER, 77));
  }
  n.Step({&a, &b}, 10);
  int row = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE("row " + std::to_string(row++) + ": " + r.wire);
    // All three records are emptied for each row, so a late or doubled call counts against the row
    // that is running.
    trace.clear();
    heardB->lines.clear();
    heardA->lines.clear();
    OnA(r.trigger);
    std::vector<std::pair<std::string, std::string>> expected;
    // At most one entry, and only from Alice. If Bob answered or echoed the call, a second entry
    // under his name would break the comparison.
    if (!r.wire.empty()) expected.emplace_back("alice", r.wire);
    EXPECT_EQ(trace, expected) << "sent once, nothing sent back";
    EXPECT_EQ(heardB->lines, r.heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.heard});
    // The emoticon rate: a second apart.
    n.Step({&a, &b}, 70);
  }
}

TEST_F(MessageLayerTest, ASeedShareReachesThePeerOnlyAfterThePeerSentItsOwn) {
  OnA([] { Announce<OnExecuteStartGameCommand>(std::make_shared<StartGameCommand>(PT::OWNER, 1234)); });
  // A full second without Bob's share, to show that the call is held and not merely slow.
  n.Step({&a, &b}, 60);
  EXPECT_EQ(trace, (std::vector<std::pair<std::string, std::string>>{{"alice", "StartGameCommand 1234"}}));
  EXPECT_TRUE(heardB->lines.empty()) << "held at the relay";
  {
    engine::DeviceScope scope(b.h.device());
    Announce<OnExecuteStartGameCommand>(std::make_shared<StartGameCommand>(PT::OWNER, 77));
  }
  n.Step({&a, &b}, 10);
  // Each side hears the other's number under PROXY, and its own share does not come back to it.
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"StartGameCommand PROXY 1234"}));
  EXPECT_EQ(heardA->lines, (std::vector<std::string>{"StartGameCommand PROXY 77"}));
}

// Input of the peer that comes before the state that takes it is kept in arrival order and
// handed on when that state runs, oldest first.
TEST_F(MessageLayerTest, InputThatComesBeforeItsStateIsKeptInOrderUntilTheStateRuns) {
  {
    engine::DeviceScope scope(b.h.device());
    // Closes the verdict and the click inputs. The next line does the same for the pick by taking
    // away its handler, so none of the three has a taker on Bob's side.
    heardB->CloseGate();
    MirellFramework::ApplicationController::Commands().UnregisterHandler<ChooseIntervenantCommand>(heardB.get());
  }
  OnA([] {
    // Five calls in a fixed order. The emoticon and the move could be taken at once, but they
    // stand behind three that cannot, and the order must hold.
    Announce<OnExecuteChooseIntervenantCommand>(std::make_shared<ChooseIntervenantCommand>(PT::OWNER, BP::OWNER_DEFENDER_1));
    Publish<OnDicesWinnerFound>(PT::OWNER, PT::OWNER);
    Publish<TryRollBonusDiceEvent>(PT::OWNER, 1);
    Publish<EmoticonEvent>(PT::OWNER, KindOfEmoticon::Image, 0);
    Announce<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(PT::OWNER, BP::PROXY_GOAL));
  });
  engine::DeviceScope scope(b.h.device());
  PhotonGame* copy = PhotonGame::PeerCopy();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(heardB->lines.empty()) << "the pick waits for its state, and everything after it";
  // Everything is kept, including the emoticon, because one waiting call stops all that follow it.
  EXPECT_EQ(copy->kept().size(), 5u);
  auto& commands = MirellFramework::ApplicationController::Commands();
  commands.RegisterHandler<ChooseIntervenantCommand>(heardB.get());  // the pick's state starts
  // Bob is stepped alone. One frame is enough for the layer to look at its kept calls again and
  // hand on those at the front that now have a taker.
  b.h.StepFrame();
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"ChooseIntervenantCommand PROXY PROXY_DEFENDER_2"}))
      << "the verdict waits for the duel's rolls";
  // A new owner is needed for the opening, as the recorder's own was dropped above.
  auto duel = std::make_shared<int>(0);
  PeerInputGate::Current().Open(PeerInputGate::Input::Verdict, duel, [] { return true; });
  b.h.StepFrame();
  // Fatal on purpose, since the next line reads the second entry.
  ASSERT_EQ(heardB->lines.size(), 2u) << "the click waits for PROXY's roll";
  EXPECT_EQ(heardB->lines[1], "OnDicesWinnerFound PROXY PROXY peer");
  // Ends the opening for verdicts before the click's opening begins, as the end of a duel would.
  duel.reset();  // the duel decided
  auto roll = std::make_shared<int>(0);
  PeerInputGate::Current().Open(PeerInputGate::Input::ProxyClick, roll, [] { return true; });
  // Once the click is taken, the emoticon and the move follow in the same frame, as nothing in
  // front of them waits any longer.
  b.h.StepFrame();
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"ChooseIntervenantCommand PROXY PROXY_DEFENDER_2",
                                                     "OnDicesWinnerFound PROXY PROXY peer", "TryRollBonusDiceEvent PROXY 1",
                                                     "EmoticonEvent PROXY 0 0", "MovePuckCommand PROXY OWNER_GOAL"}));
  EXPECT_TRUE(copy->kept().empty());
}

// The peer clicks once its dice have all ended their rolls; a click that comes while one of
// PROXY's dice still rolls here waits for it, so both devices offer and record the same dice.
TEST_F(MessageLayerTest, AClickWaitsUntilEveryDieOfTheRollHasEndedHere) {
  DicesController* dice = nullptr;
  {
    engine::DeviceScope scope(b.h.device());
    dice = engine::GameObject::Create("Dice")->AddComponent<DicesController>();
    // The recorder's click input stays open in this test, so the state of these dice is the one
    // thing that can hold the click back.
    dice->AppendDice(PT::PROXY, DiceResult(Dice::LOSING, 0), {});
    dice->AppendDice(PT::PROXY, DiceResult(Dice::WINNING, 1), {});
    // Die 0 has ended its roll and is the one clicked, while die 1 is still rolling. This shows
    // that the whole roll counts and not just the clicked die.
    dice->SetDiceState(PT::PROXY, 0, DiceState::CLICKABLE);
  }
  OnA([] { Publish<TryRerollXDiceEvent>(PT::OWNER, 0); });
  engine::DeviceScope scope(b.h.device());
  EXPECT_TRUE(heardB->lines.empty()) << "die 1 still rolls here";
  dice->SetDiceState(PT::PROXY, 1, DiceState::DONE);
  // DONE counts as ended just as CLICKABLE does, so the next frame hands the click on.
  b.h.StepFrame();
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"TryRerollXDiceEvent PROXY 0"}));
}

// A call taken by a state belongs to the step after the peer's barrier it followed: it waits
// until this device reaches that barrier, and once this device has passed the next barrier
// with no state taking it, it is dropped (the peer's step went another way there).
TEST_F(MessageLayerTest, ACallWaitsForItsStepAndIsDroppedOnceTheStepIsOver) {
  {
    engine::DeviceScope scope(b.h.device());
    // With no handler the pick finds no taker during its whole step, which is what gets it dropped
    // at the barrier.
    MirellFramework::ApplicationController::Commands().UnregisterHandler<ChooseIntervenantCommand>(heardB.get());
  }
  OnA([] {
    Announce<OnExecuteChooseIntervenantCommand>(std::make_shared<ChooseIntervenantCommand>(PT::OWNER, BP::OWNER_DEFENDER_1));
    // Separates the two steps: the pick belongs before this barrier and the move after it.
    Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::chooseMovePosition, PT::OWNER, false);
    Announce<OnExecuteMovePuckCommand>(std::make_shared<MovePuckCommand>(PT::OWNER, BP::PROXY_GOAL));
  });
  engine::DeviceScope scope(b.h.device());
  ASSERT_TRUE(PhotonGame::PeerCopy());
  // The pick, the barrier and the move. The move has a handler, so only its place behind the
  // barrier keeps it waiting.
  EXPECT_EQ(PhotonGame::PeerCopy()->kept().size(), 3u) << "the move waits for this device's barrier, though a handler runs";
  heardB->lines.clear();
  // Bob reaches the same barrier, which ends the step of the pick and opens that of the move. The
  // turn reads PROXY here and OWNER on Alice's side, and both mean Alice.
  Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::chooseMovePosition, PT::PROXY, false);  // this device's barrier
  b.h.StepFrame();
  EXPECT_TRUE(b.h.capture().Contains(engine::LogLevel::Warning, "ChooseIntervenantCommand dropped"));
  // The first line is Bob's own announcement as his recorder hears it, the second is Alice's with
  // sender and turn mirrored. The pick is missing, and the move comes last.
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"OnSynchStateEvent OWNER 3 PROXY announce", "OnSynchStateEvent PROXY 3 PROXY announce",
                                                     "MovePuckCommand PROXY OWNER_GOAL"}));
  EXPECT_TRUE(PhotonGame::PeerCopy()->kept().empty());
}

TEST_F(MessageLayerTest, ABadArgumentTakesTheDesyncPath) {
  // Sent through alice's own view past the layer, as a faulty or hostile peer would.
  {
    engine::DeviceScope scope(a.h.device());
    // Position 13 is one past the highest accepted value, 12. Going straight through the view
    // skips the conversion and the checks on the sending side.
    PhotonManager::GetPhotonView()->Rpc("MovePuckCommand", {int32_t(13)});
  }
  n.Step({&a, &b}, 30);
  engine::DeviceScope scope(b.h.device());
  // The error is the only entry, so the refused move did not reach the game as a command.
  EXPECT_EQ(heardB->lines, (std::vector<std::string>{"ErrorEvents 2"}));
  EXPECT_TRUE(b.h.capture().Contains(engine::LogLevel::Error, "MovePuckCommand refused:"));
  EXPECT_TRUE(PhotonManager::useAI()) << "the computer takes PROXY";
  EXPECT_FALSE(b.client().inRoom()) << "and the room is left";
}

TEST_F(MessageLayerTest, AProfileThatIsNotTheSendersIsRefused) {
  engine::DeviceScope scope(b.h.device());
  engine::net::RemoteCall call;
  // Built by hand and given straight to the peer's copy, because the regular sending path puts the
  // player's own name in the profile.
  call.name = "SendMyData";
  call.senderId = "alice";
  call.arguments = {engine::net::CustomBytes{PhotonManager::kUserTypeCode, "{}"}};
  // The decoded profile belongs to argument 0 and names carol, while the call comes from alice.
  // This mismatch is the reason for the refusal.
  call.custom[0] = PhotonManager::DeserializeUser(PhotonManager::SerializeUser(User(std::string("carol"))));
  ASSERT_TRUE(PhotonGame::PeerCopy());
  PhotonGame::PeerCopy()->Receive(call);
  EXPECT_TRUE(b.h.capture().Contains("SendMyData refused:"));
  EXPECT_EQ(opponentOfB->username, "alice") << "the first, true profile stays";
  EXPECT_TRUE(PhotonManager::useAI());
}

TEST_F(MessageLayerTest, TheClockEndCrossesOnceNamingTheSendersNextBarrier) {
  {
    engine::DeviceScope scope(b.h.device());
    // Makes Alice, who is PROXY on this device, player 1. The end of the clock is accepted from
    // player 1 only.
    GameCore::instance().SetPlayer1Type(PT::PROXY);
  }
  OnA([] {
    // Two barriers from Alice reach Bob, so the next one is number 3, the number the clock's end
    // has to name.
    Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::startGame, PT::NONE, false);
    Publish<OnSynchStateEvent>(PT::OWNER, SynchronizedStates::placeAFigure, PT::OWNER, false);
  });
  trace.clear();
  OnA([] { Publish<OnMatchClockEnd>(PT::OWNER, 3); });
  EXPECT_EQ(trace, (std::vector<std::pair<std::string, std::string>>{{"alice", "MatchClockEnd 3"}}));
  {
    engine::DeviceScope scope(b.h.device());
    // The number is stored for the coming barrier, and the first announcement does not disturb the
    // match: the computer has not taken over.
    EXPECT_EQ(BarrierInbox::Current().clockEndAt, 3);
    EXPECT_FALSE(PhotonManager::useAI());
  }
  // Said twice: refused.
  OnA([] { Publish<OnMatchClockEnd>(PT::OWNER, 3); });
  engine::DeviceScope scope(b.h.device());
  EXPECT_TRUE(b.h.capture().Contains("MatchClockEnd refused:"));
  EXPECT_TRUE(PhotonManager::useAI());
}

TEST(PeerChecksTest, EachBadArgumentIsRefused) {
  // The receiver's side of the checks: figure 5 is the only one known, a roll has dice 0 to 3, the
  // emoticons run from 0 to 2 and the local timer stands at 100.
  peerchecks::Context c;
  c.knownFigure = [](uint32_t id) { return id == 5; };
  c.diceOfRoll = 4;
  c.emoticons = 3;
  c.localTimerSeconds = 100;
  // The text comes to roughly 8 KB, far below the 70 KiB rows, so this case is about the number of
  // dice and not about the length.
  const std::string thousandDice = [] {
    nlohmann::json j;
    for (int i = 0; i < 1000; ++i) j["Dices"][std::to_string(i)] = 1;
    return j.dump();
  }();
  struct Row {
    const char* what;
    std::string call;
    std::vector<Argument> arguments;
    bool refused;
  };
  // Many refused values have an accepted one close by, which pins the limit from both sides:
  // position 12 and 13, die 3 and 9, goalie byte 2 and 3, step 9 and 10. With our timer at 100, 90
  // is accepted and 70 is not.
  const Row rows[] = {
      {"a position", "MovePuckCommand", {int32_t(12)}, false},
      {"position 13", "MovePuckCommand", {int32_t(13)}, true},
      {"position -2", "ChooseIntervenantCommand", {int32_t(-2)}, true},
      {"a swap position", "SwapFigureOnBoardCommand", {int32_t(2), int32_t(99)}, true},
      {"a known figure", "PlaceFigureOnBoardCommand", {int32_t(5), int32_t(2)}, false},
      {"an unknown figure", "PlaceFigureOnBoardCommand", {int32_t(6), int32_t(2)}, true},
      {"an unknown bench figure", "SwapFigureInInventoryCommand", {int32_t(2), int32_t(-1)}, true},
      {"die index 3 of 4", "TryRollBonusDice", {int32_t(3)}, false},
      {"die index 9", "TryRerollXDice", {int32_t(9)}, true},
      {"die index -1", "TryChangeXDice", {int32_t(-1)}, true},
      {"goalie byte 2", "GoalerChoice", {uint8_t(2)}, false},
      {"goalie byte 3", "GoalerChoice", {uint8_t(3)}, true},
      {"emoticon kind 99", "Emoticons", {int32_t(99), uint8_t(0)}, true},
      {"emoticon past the table", "Emoticons", {int32_t(1), uint8_t(3)}, true},
      {"timer 90", "SyncGameTimer", {int32_t(90)}, false},
      {"timer -1", "SyncGameTimer", {int32_t(-1)}, true},
      {"timer 0", "SyncGameTimer", {int32_t(0)}, true},
      {"timer 30 s below ours", "SyncGameTimer", {int32_t(70)}, true},
      {"turn length NaN", "ChangeTurnDuration", {std::nanf("")}, true},
      {"turn length -5", "ChangeTurnDuration", {-5.0f}, true},
      {"turn length 0", "ChangeTurnDuration", {0.0f}, true},
      {"a dice report", "ErrorsDices", {std::string(R"({"Dices":{"0":1,"1":-1}})")}, false},
      {"a dice report of 1,000 dice", "ErrorsDices", {thousandDice}, true},
      {"a dice report with an unknown face", "ErrorsDices", {std::string(R"({"Dices":{"0":2}})")}, true},
      {"a dice report that is no JSON", "ErrorsDices", {std::string("{")}, true},
      {"a 70 KiB dice panel", "OnDicePanel", {std::string(70 * 1024, 'x')}, true},
      {"a 70 KiB dice report", "ErrorsDices", {std::string(70 * 1024, 'x')}, true},
      {"a negative share", "StartGameCommand", {int32_t(-1)}, true},
      {"barrier step 0", "OnSynchState", {int32_t(0), int32_t(0), false}, true},
      {"barrier step 10", "OnSynchState", {int32_t(10), int32_t(0), false}, true},
      {"barrier step 9", "OnSynchState", {int32_t(9), int32_t(5), true}, false},
      {"arrow end NaN", "SyncArrowEvent", {engine::net::Vector2f{std::nanf(""), 0}, true}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The check returns the reason for refusing, so an empty text means that the call is accepted.
    EXPECT_EQ(!peerchecks::Call(c, row.call, row.arguments).empty(), row.refused);
  }
  // The clock's end: from player 1, once, naming the barrier after its last one received here.
  struct ClockRow {
    const char* what;
    int barrier;
    bool player1, known, refused;
  };
  // With four barriers received, 5 is the one accepted number. The last two rows keep that number
  // and change one other condition, so each shows a separate reason for refusal.
  const ClockRow clockRows[] = {
      {"the sender's next barrier", 5, true, false, false}, {"its last barrier", 4, true, false, true},
      {"a barrier past its next", 6, true, false, true},    {"barrier -1", -1, true, false, true},
      {"from the other player", 5, false, false, true},     {"a second one", 5, true, true, true},
  };
  for (const ClockRow& row : clockRows) {
    SCOPED_TRACE(row.what);
    // A fresh copy for each row, so the barrier count and flags are not carried into the shared
    // context.
    peerchecks::Context clock = c;
    clock.peerBarriers = 4;
    clock.peerIsPlayer1 = row.player1;
    clock.clockEndKnown = row.known;
    EXPECT_EQ(!peerchecks::Call(clock, "MatchClockEnd", {int32_t(row.barrier)}).empty(), row.refused);
  }
  EXPECT_TRUE(peerchecks::RandomNumber(2147483646).empty());
  EXPECT_FALSE(peerchecks::RandomNumber(-1).empty());
  peerchecks::EmoticonRate rate;
  int passed = 0;
  // The limiter remembers the message it let through, so the calls from 10.01 to 10.49 are turned
  // away. The bool counts as 0 or 1 in the sum.
  for (int i = 0; i < 50; ++i) passed += rate.Allow(10.0 + i * 0.01);
  EXPECT_EQ(passed, 1) << "a burst of 50 in half a second: one passes";
  // This is 1.5 seconds after the one that passed and 1.01 after the last refused try, so the
  // refused tries do not block the sender for longer.
  EXPECT_TRUE(rate.Allow(11.5));
}

TEST(MirrorTest, PositionsAndSides) {
  // Only 1 to 7, the sender's own places and the goal opposite, have a mirror. Forwards swap ends,
  // 2 to 3, 3 to 2 and 4 to 1, and so do the defenders. The values from 8 up, and anything outside
  // the board, become NONE.
  const std::pair<int, BP> rows[] = {
      {-2, BP::NONE}, {-1, BP::NONE}, {0, BP::NONE}, {1, BP::PROXY_GOAL}, {2, BP::PROXY_FORWARD_3}, {3, BP::PROXY_FORWARD_2},
      {4, BP::PROXY_FORWARD_1}, {5, BP::PROXY_DEFENDER_2}, {6, BP::PROXY_DEFENDER_1}, {7, BP::OWNER_GOAL}, {8, BP::NONE},
      {9, BP::NONE}, {10, BP::NONE}, {11, BP::NONE}, {12, BP::NONE}, {13, BP::NONE},
  };
  for (auto [sent, received] : rows) EXPECT_EQ(PhotonGame::ConvertFromOwnerToProxy(static_cast<BP>(sent)), received) << sent;
  EXPECT_EQ(PhotonGame::SwapWinner(0), PT::PROXY);
  EXPECT_EQ(PhotonGame::SwapWinner(1), PT::OWNER);
  // A winner other than 0 or 1 becomes NONE, so an odd number is not credited to either side.
  EXPECT_EQ(PhotonGame::SwapWinner(5), PT::NONE);
  EXPECT_EQ(PhotonGame::SwapTurn(-1), PT::NONE);
  EXPECT_EQ(PhotonGame::SwapTurn(0), PT::PROXY);
  EXPECT_EQ(PhotonGame::SwapTurn(1), PT::OWNER);
  // Unlike the winner, a turn of 7 is read as OWNER. That fits the barrier row in the checks
  // above, which accepts a turn number of 5.
  EXPECT_EQ(PhotonGame::SwapTurn(7), PT::OWNER);
}

}  // namespace
