#pragma once
// Two devices of one online match in one process, joined by the message layer over the
// in-memory relay. Each device's OWNER plays the computer's decisions some time into its turns
// (or at their time-outs), executed and announced as a player's commands; the peer receives them
// as PROXY's. A condition sets the devices' frame times, the network's delays and holds, the
// decision times and a departure; the pair is then judged: both devices ended mirror-equal, or
// took the desync path together, or one stalled or parted from the other.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_match.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/registry.h"
#include "match/flow/game_state_controller.h"
#include "match/model/game_core.h"
#include "match/model/match_record.h"
#include "match/scene/game_scene_manager.h"
#include "online/jek_network_manager.h"
#include "online/online_support.h"
#include "online/realtime/photon_game.h"
#include "platform/engine/device.h"

namespace twodevices {

using BP = BoardPosition;

// What a device's model held at each barrier it reached, in the order reached, and the errors
// it published.
struct Recorder : MirellFramework::IEventHandler<OnSynchStateEvent>, MirellFramework::IEventHandler<ErrorEvents> {
  struct Reached {
    SynchronizedStates step;
    uint64_t fingerprint;
    std::string text;
  };
  std::vector<Reached> reached;
  std::map<ErrorCodes, int> errors;
  std::function<void(SynchronizedStates)> onReached;
  engine::Device& device;
  explicit Recorder(engine::Device& d) : device(d) {
    engine::DeviceScope scope(device);
    MirellFramework::ApplicationController::Events().Subscribe<OnSynchStateEvent>(this);
    MirellFramework::ApplicationController::Events().Subscribe<ErrorEvents>(this);
  }
  ~Recorder() override {
    engine::DeviceScope scope(device);
    MirellFramework::ApplicationController::Events().Unsubscribe<OnSynchStateEvent>(this);
    MirellFramework::ApplicationController::Events().Unsubscribe<ErrorEvents>(this);
  }
  // The device's own message, an announcement or the answer to a kept one: it has just reached
  // the barrier (each device sends one per barrier).
  void Handle(OnSynchStateEvent& e) override {
    if (e.eventSender != PlayerType::OWNER) return;
    GameCore& core = GameCore::instance();
    reached.push_back({e.state, core.Fingerprint(), core.FingerprintText()});
    if (onReached) onReached(e.state);
  }
  void Handle(ErrorEvents& e) override {
    ++errors[e.Code];
    std::string kept;
    if (PhotonGame* copy = PhotonGame::PeerCopy())
      for (const auto& k : copy->kept()) kept += " " + k.call.name;
    messages.push_back(ToString(e.Code) + " " + e.Message + (kept.empty() ? "" : " (kept:" + kept + ")"));
  }
  std::vector<std::string> messages;
  int Count(ErrorCodes code) const {
    auto it = errors.find(code);
    return it == errors.end() ? 0 : it->second;
  }
};

// Where a departure happens: before the match starts, at the first barrier of a step, or once
// the device's match has ended.
enum class Point { none, waiting, start, placement, duel, goalie, endScreen };

struct Condition {
  std::string name;
  double fpsA = 60, fpsB = 60;
  // Every frame of both devices lasts 8 to 50 ms, drawn per frame.
  bool unevenFrames = false;
  // Each message waits up to this long from sender to receiver; each direction keeps its order.
  int64_t maxDelayMs = 0;
  // OWNER decides this long into each of its turns; 0: at the turn's time-out.
  float decideA = 1, decideB = 1;
  // Messages to B are held 3 s from `holdAfterMs` after B's first barrier of this step.
  SynchronizedStates holdAt = SynchronizedStates::none;
  int64_t holdAfterMs = 0;
  // B's connection is cut at this point.
  Point cutB = Point::none;
  // From B's first barrier of the placement on, the relay swallows B's decisions.
  bool silentB = false;
  // B's clock starts this much after A's.
  int64_t startApartMs = 0;
  // Length of the match clock (long enough to end by the score when not set), and what each seed
  // adds to it (so that the clock runs out at other points of the match).
  float matchSeconds = 36000;
  float matchSecondsPerSeed = 0;
  // B's match clock runs this much longer than A's.
  int64_t clockApartMs = 0;
  // Every message takes this long from sender to receiver (half on each link); every message to B
  // this long.
  int64_t fixedDelayMs = 0;
  int64_t delayToBMs = 0;
  bool endsByClock() const { return matchSeconds < 36000; }
};

struct Side {
  std::unique_ptr<engine::HeadlessDevice> h;
  std::unique_ptr<headless::HeadlessMatch> match;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<onlinetest::LeftRecorder> left;
  server::relay::ConnId conn = 0;
  ~Side() {
    if (!h) return;
    engine::DeviceScope scope(h->device());
    left.reset();
    recorder.reset();
    match.reset();
  }
  bool ended() {
    engine::DeviceScope scope(h->device());
    return match->ended();
  }
  void Step(double seconds) {
    engine::DeviceScope scope(h->device());
    h->SetFramesPerSecond(1.0 / seconds);
    h->StepFrame();
    match->Drive();
  }
};

struct Seen {
  std::map<BP, uint32_t> board;
  SideArray<int> scores{};
  SideArray<std::string> dice;
  std::string state;
  bool ended = false;
};

inline Seen Read(Side& side) {
  engine::DeviceScope scope(side.h->device());
  Seen s;
  GameCore& core = GameCore::instance();
  for (const auto& [p, f] : core.figuresPositions)
    if (f) s.board[p] = f->id;
  s.scores = core.scores;
  MatchObject& record = MatchManager::GetCurrentMatch();
  for (PlayerType t : {PlayerType::OWNER, PlayerType::PROXY}) {
    std::string faces;
    if (const auto* list = record.GetDices(t))
      for (const DiceData& d : *list) faces += std::to_string(static_cast<int>(d.dice)) + ",";
    s.dice[t] = faces;
  }
  s.ended = side.match->ended();
  s.state = side.match->objects().scene->controller ? side.match->objects().scene->controller->GetCurrentStateMessage() : "";
  return s;
}

inline PlayerType Exchange(PlayerType side) {
  if (side == PlayerType::OWNER) return PlayerType::PROXY;
  if (side == PlayerType::PROXY) return PlayerType::OWNER;
  return PlayerType::NONE;
}

// How a pair ended.
struct Outcome {
  std::string kind;  // "mirror-equal", "desync path", "departure", "stalled", "apart"
  std::string detail;
};

// One match of two devices.
class Pair {
 public:
  onlinetest::Network relay;
  server::relay::MemoryNetwork& net = relay.net;
  Side a, b;
  Condition condition;
  uint32_t seed;

  Pair(uint32_t matchSeed, const Condition& c) : condition(c), seed(matchSeed) {
    const float clock = c.matchSeconds + c.matchSecondsPerSeed * static_cast<float>(seed % 16);
    Make(a, seed, "A", c.decideA, clock);
    Make(b, seed + 1000, "B", c.decideB, clock + static_cast<float>(c.clockApartMs) / 1000);
    ShareProfiles();
    for (Side* s : {&a, &b}) {
      engine::DeviceScope scope(s->h->device());
      engine::GameObject::Create("PhotonManager")->AddComponent<PhotonManager>();
      const std::string id = s == &a ? "player-a" : "player-b";
      PhotonManager::ConnectToMaster(id, relay.tokens.Issue(id));
      s->conn = net.lastConnection();
    }
    Settle(5);
    for (Side* s : {&a, &b}) {
      engine::DeviceScope scope(s->h->device());
      RealtimeSession::Current().client().JoinOrCreateRoom("match", relaytest::MatchRoom(0), relaytest::kGame);
      Settle(5);
    }
    for (Side* s : {&a, &b}) {
      engine::DeviceScope scope(s->h->device());
      JekNetworkManager::Instance().AddOpponentFound([this, s](const std::shared_ptr<User>& u) { (s == &a ? receivedA : receivedB) = u; });
      PhotonGame::SendOpponentData(MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"));
    }
    Settle(5);
    for (Side* s : {&a, &b}) s->recorder = std::make_unique<Recorder>(s->h->device());
    for (Side* s : {&a, &b}) {
      engine::DeviceScope scope(s->h->device());
      s->left = std::make_unique<onlinetest::LeftRecorder>();
    }
    b.recorder->onReached = [this](SynchronizedStates step) { ReachedB(step); };
  }

  std::shared_ptr<User> receivedA, receivedB;

  void Start() {
    if (condition.cutB == Point::waiting) Cut();
    for (Side* s : {&a, &b}) {
      engine::DeviceScope scope(s->h->device());
      s->match->Start();
    }
  }

  // Delivers what is due and drains both devices' main-thread queues, `rounds` times.
  void Settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
      net.Pump();
      for (Side* s : {&a, &b}) {
        engine::DeviceScope scope(s->h->device());
        s->h->device().mainThread().Drain();
      }
    }
  }

  // Runs both devices on one time line until both ended or `capSeconds` of it passed: the device
  // whose next frame is due first steps, with the network's clock at that time.
  void PlayTimed(double capSeconds) {
    double tA = 0, tB = static_cast<double>(condition.startApartMs);
    // Each message crosses two links (to the relay, then to the peer): half the delay on each.
    if (condition.maxDelayMs > 0) net.SetRandomDelays(seed * 7919u + 1, condition.maxDelayMs / 2);
    if (condition.fixedDelayMs > 0)
      for (Side* s : {&a, &b}) net.SetDelay(s->conn, condition.fixedDelayMs / 2, condition.fixedDelayMs / 2);
    if (condition.delayToBMs > 0) net.SetDelay(b.conn, 0, condition.delayToBMs);
    uint64_t frames = seed * 2654435761u + 17;
    auto frame = [&](double fps) {
      if (!condition.unevenFrames) return 1.0 / fps;
      frames ^= frames << 13, frames ^= frames >> 7, frames ^= frames << 17;
      return (8 + static_cast<double>(frames % 43)) / 1000.0;
    };
    // A match where neither device reaches a new barrier for five minutes has stalled.
    size_t barriers = 0;
    double progressAt = 0;
    while (!(a.ended() && b.ended()) && std::min(tA, tB) < capSeconds * 1000) {
      const size_t reached = a.recorder->reached.size() + b.recorder->reached.size();
      if (reached != barriers) {
        barriers = reached;
        progressAt = std::min(tA, tB);
      } else if (std::min(tA, tB) - progressAt > 300000) {
        break;
      }
      const bool stepA = tA <= tB;
      double& t = stepA ? tA : tB;
      const int64_t now = static_cast<int64_t>(t);
      if (now > net.now()) net.Advance(now - net.now());
      if (holdFrom_ >= 0 && net.now() >= holdFrom_) {
        net.HoldToClient(b.conn, true);
        holdUntil_ = holdFrom_ + 3000;
        holdFrom_ = -1;
      }
      if (holdUntil_ >= 0 && net.now() >= holdUntil_) {
        net.HoldToClient(b.conn, false);
        holdUntil_ = -1;
      }
      const double seconds = frame(stepA ? condition.fpsA : condition.fpsB);
      (stepA ? a : b).Step(seconds);
      net.Pump();
      t += seconds * 1000;
      if (condition.cutB == Point::endScreen && !cut_ && b.ended()) Cut();
      if (cutAt_ >= 0 && net.now() >= cutAt_) Cut();
    }
    // Let the last messages and departures arrive.
    for (int i = 0; i < 1200 && !(a.ended() && b.ended()); ++i) {
      net.Advance(16);
      a.Step(1.0 / 60);
      b.Step(1.0 / 60);
    }
    for (int i = 0; i < 700; ++i) {
      net.Advance(16);
      a.Step(1.0 / 60);
      b.Step(1.0 / 60);
    }
  }

  // The checks of a match both devices played to the end together: one player 1, one seed, the
  // boards, scores and dice mirror-equal, the same barriers with equal fingerprints.
  bool MirrorEqual(std::string& why) {
    Seen sa = Read(a), sb = Read(b);
    {
      engine::DeviceScope scopeA(a.h->device());
      PlayerType p1 = a.match->objects().scene->controller->startState->player1;
      int seedA = a.match->objects().scene->controller->startState->totalSeedValues;
      engine::DeviceScope scopeB(b.h->device());
      if (b.match->objects().scene->controller->startState->player1 != Exchange(p1)) return why = "two players 1", false;
      if (b.match->objects().scene->controller->startState->totalSeedValues != seedA) return why = "two base seeds", false;
    }
    for (const auto& [p, id] : sa.board)
      if (sb.board[SeenFromOtherSide(p)] != id) return why = "boards differ at A's " + ToString(p), false;
    if (sa.board.size() != sb.board.size()) return why = "boards of different sizes", false;
    if (sa.scores[0] != sb.scores[1] || sa.scores[1] != sb.scores[0]) return why = "scores differ", false;
    if (sa.dice[0] != sb.dice[1] || sa.dice[1] != sb.dice[0]) {
      auto from = [](const std::string& x, const std::string& y) {
        size_t i = 0;
        while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
        return std::to_string(i) + "/" + std::to_string(x.size()) + ":" + x.substr(i, 30) + " against " +
               std::to_string(y.size()) + ":" + y.substr(i, 30);
      };
      return why = "dice differ: A's OWNER " + from(sa.dice[0], sb.dice[1]) + "; A's PROXY " + from(sa.dice[1], sb.dice[0]), false;
    }
    const auto &ra = a.recorder->reached, &rb = b.recorder->reached;
    if (ra.size() != rb.size() || ra.size() <= 10)
      return why = "barriers " + std::to_string(ra.size()) + " against " + std::to_string(rb.size()), false;
    for (size_t k = 0; k < ra.size(); ++k) {
      if (ra[k].step != rb[k].step) return why = "barrier " + std::to_string(k) + " of different steps", false;
      if (ra[k].fingerprint != rb[k].fingerprint)
        return why = "barrier " + std::to_string(k) + " " + ToString(ra[k].step) + "\nA: " + ra[k].text + "\nB: " + rb[k].text, false;
    }
    return true;
  }

  Outcome Judge() {
    Outcome o;
    const bool endedA = a.ended(), endedB = b.ended();
    const int desyncA = a.recorder->Count(ErrorCodes::TimeOutOnGameState), desyncB = b.recorder->Count(ErrorCodes::TimeOutOnGameState);
    const int apartA = a.recorder->Count(ErrorCodes::DicesCompareNotEqual), apartB = b.recorder->Count(ErrorCodes::DicesCompareNotEqual);
    if (!endedA || !endedB) {
      o.kind = "stalled";
      o.detail = std::string(endedA ? "" : "A: " + Read(a).state) + (endedB ? "" : " B: " + Read(b).state);
      for (Side* s : {&a, &b})
        for (const std::string& m : s->recorder->messages) o.detail += (s == &a ? " | A: " : " | B: ") + m;
      o.detail += " | A heard " + std::to_string(a.left->heard.size()) + " departures, B " + std::to_string(b.left->heard.size());
      return o;
    }
    if (apartA || apartB) {
      o.kind = "apart";
      o.detail = "DicesCompareNotEqual";
      return o;
    }
    if (cut_) {
      o.kind = "departure";
      return o;
    }
    if (desyncA || desyncB) {
      o.kind = "desync path";
      o.detail = "A " + std::to_string(desyncA) + ", B " + std::to_string(desyncB);
      for (Side* s : {&a, &b})
        for (const std::string& m : s->recorder->messages) o.detail += (s == &a ? " | A: " : " | B: ") + m;
      return o;
    }
    std::string why;
    o.kind = MirrorEqual(why) ? "mirror-equal" : "apart";
    o.detail = why;
    return o;
  }

  // Cuts B's connection (both ends see the loss after the peer time-out).
  void Cut() {
    if (cut_) return;
    cut_ = true;
    net.Cut(b.conn);
  }
  bool wasCut() const { return cut_; }

 private:
  int64_t holdFrom_ = -1, holdUntil_ = -1, cutAt_ = -1;
  bool held_ = false, cut_ = false, silenced_ = false;

  void ReachedB(SynchronizedStates step) {
    if (condition.holdAt == step && !held_) {
      held_ = true;
      holdFrom_ = net.now() + condition.holdAfterMs;
    }
    if (condition.silentB && step == SynchronizedStates::placeAFigure && !silenced_) {
      silenced_ = true;
      // B's decisions from here on (it stays connected and its barriers still cross).
      net.core().faults().swallowCalls.push_back(
          {"player-b",
           {"PlaceFigureOnBoardCommand", "MovePuckCommand", "ChooseIntervenantCommand", "SwapFigureInInventoryCommand",
            "SwapFigureOnBoardCommand", "ChooseFaceOffPuckHolderCommand", "GoalerChoice"}});
    }
    const Point at = step == SynchronizedStates::startGame      ? Point::start
                     : step == SynchronizedStates::placeAFigure ? Point::placement
                     : step == SynchronizedStates::goalerChoice ? Point::goalie
                                                                : Point::none;
    if (at != Point::none && at == condition.cutB) Cut();
    // The duel: two seconds after the first pick of an intervenant opened, while the dice roll.
    if (condition.cutB == Point::duel && step == SynchronizedStates::chooseIntervenant && cutAt_ < 0) cutAt_ = net.now() + 2000;
  }

  void Make(Side& s, uint32_t deviceSeed, const char* deviceName, float decide, float matchSeconds) {
    engine::DeviceOptions options;
    options.name = deviceName;
    options.consoleLog = false;
    s.h = std::make_unique<engine::HeadlessDevice>(options);
    engine::DeviceScope scope(s.h->device());
    (*s.h)->resources().SetRoot(HOCKEY_DATA_DIR);
    RealtimeSession::Current().UseTransport(net.Factory(s.h->device().mainThreadShared()));
    auto& config = engine::services::LocalConfiguration::Current();
    config.photonAppId = "app";
    config.relayAddress = "memory:1";
    headless::MatchSetup setup;
    setup.seed = deviceSeed;
    setup.gameType = GameType::friendly;
    setup.turnSeconds = 3;
    setup.ownerDecisionSeconds = decide;
    setup.matchSeconds = matchSeconds;
    s.match = std::make_unique<headless::HeadlessMatch>(*s.h, setup);
  }

  // Each device knows the other's profile as its PROXY: the same teams on both.
  void ShareProfiles() {
    std::shared_ptr<User> ownerA, ownerB;
    {
      engine::DeviceScope scope(a.h->device());
      ownerA = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    }
    {
      engine::DeviceScope scope(b.h->device());
      ownerB = MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER");
    }
    auto copyAsProxy = [](Side& s, const std::shared_ptr<User>& peer) {
      engine::DeviceScope scope(s.h->device());
      auto proxy = std::make_shared<User>(peer->username);
      proxy->setDisplayName(peer->displayName());
      for (const FigurePtr& f : peer->ownedFigures) proxy->ownedFigures.push_back(GameConfiguration::figuresInfos().Find(f->id));
      proxy->SetTutorials(peer->seenTutorials());
      MirellFramework::ApplicationController::Registry().Register(proxy, "PROXY", true);
    };
    copyAsProxy(a, ownerB);
    copyAsProxy(b, ownerA);
  }
};

}  // namespace twodevices
