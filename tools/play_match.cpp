// Plays one training match without a window, the computer deciding for both sides, and prints
// its course: each faceoff and duel with the time left on the match clock, each goal, and the
// result. The same seed plays the same match.
//
//   play_match [--seed N] [--data DIR]

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/headless_match.h"
#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "match/flow/match_events.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"
#include "platform/engine/paths.h"

namespace {

// Reads the options, opens the data folder on a headless device and runs the match to its end or
// to a frame limit. Course listens to the match's events and prints the lines while RunToEnd steps
// the frames; main prints the heading before and the result after. The exit code is 0 for a
// finished match or --help, 1 when the data is not found or the match doesn't end, and 2 for wrong
// arguments.
std::string Name(const FigurePtr& figure) { return figure ? figure->name : "?"; }

// Cuts off fractions and shows negative time as zero: 125.9 gives " 2:05" and -1 gives " 0:00".
// The minutes are padded to two places so that the columns line up.
std::string Clock(float seconds) {
  char text[16];
  const int s = seconds < 0 ? 0 : static_cast<int>(seconds);
  std::snprintf(text, sizeof text, "%2d:%02d", s / 60, s % 60);
  return text;
}

struct Course : MirellFramework::IEventHandler<SkillEvent>, MirellFramework::IEventHandler<OnGoalEvent> {
  Course() {
    auto& e = MirellFramework::ApplicationController::Events();
    e.Subscribe<SkillEvent>(this);
    e.Subscribe<OnGoalEvent>(this);
  }
  // The subscriptions were made with this object's address, so they must be removed before it
  // goes.
  ~Course() override {
    auto& e = MirellFramework::ApplicationController::Events();
    e.Unsubscribe<SkillEvent>(this);
    e.Unsubscribe<OnGoalEvent>(this);
  }
  void Handle(SkillEvent& e) override {
    const std::string result = e.Succeedded ? "succeeds" : "fails";
    // This flag picks the wording: when it is false the line is a faceoff and names just the puck
    // holder; otherwise it is a shot or a pass and names the opponent too.
    if (!e.isActionTypeToBeDetermined) {
      std::cout << Clock(e.TimeLeft) << "  faceoff  " << ToString(e.PuckHolderPlayerType) << " " << Name(e.PuckHolderFigure)
                << " (" << ToString(e.SkillUsed) << ") " << result << "\n";
      return;
    }
    std::cout << Clock(e.TimeLeft) << "  " << (e.isShot ? "shot     " : "pass     ") << ToString(e.PuckHolderPlayerType) << " "
              << Name(e.PuckHolderFigure) << " against " << Name(e.IntervenantFigure) << ": " << result << "\n";
  }
  void Handle(OnGoalEvent& e) override {
    const auto& scores = GameCore::instance().scores;
    std::cout << "          GOAL for " << ToString(e.playerType) << "  (OWNER " << scores[0] << " - " << scores[1]
              << " PROXY)\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  uint32_t seed = 1;
  std::string data;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // An option given last, without its value, fails this test and ends in the usage message.
    if (a == "--seed" && i + 1 < argc) {
      const std::string v = argv[++i];
      auto [at, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      // The whole text must be used up: "12x" stops at the x and is refused, as are "-1" and
      // numbers too large for 32 bits.
      if (ec != std::errc() || at != v.data() + v.size()) {
        std::cerr << "play_match: --seed takes a whole number, not '" << v << "'\n";
        return 2;
      }
    } else if (a == "--data" && i + 1 < argc) {
      data = argv[++i];
    } else {
      std::cerr << "usage: play_match [--seed N] [--data DIR]\n";
      return a == "--help" ? 0 : 2;
    }
  }
  const auto resources = engine::FindResourcesFolder(data, HOCKEY_SOURCE_DATA);
  if (!engine::IsResourcesFolder(resources)) {
    std::cerr << "play_match: data folder not found: " << (resources.empty() ? "give one with --data DIR" : resources.string())
              << "\n";
    return 1;
  }

  engine::HeadlessDevice h;
  engine::DeviceScope scope(h.device());
  h->resources().SetRoot(resources);
  headless::MatchSetup setup;
  setup.seed = seed;
  setup.turnSeconds = 3;
  headless::HeadlessMatch match(h, setup);
  // Declared after the match and before Start, so it hears events from the start on and
  // unsubscribes before the match is destroyed.
  Course course;
  std::cout << "training match, seed " << seed << ", OWNER and PROXY played by the computer\n";
  match.Start();
  // The limit stops a match that never ends; at 60 frames a second it is about 55 minutes of game
  // time.
  const int frames = match.RunToEnd(200000);
  const auto& scores = GameCore::instance().scores;
  if (!match.ended()) {
    std::cout << "the match did not end within " << frames << " frames\n";
    return 1;
  }
  // Frames are turned into time at 60 per second, so 7500 frames print as 2:05.
  std::cout << "result: OWNER " << scores[0] << " - " << scores[1] << " PROXY ("
            << (scores[0] > scores[1] ? "OWNER wins" : scores[0] < scores[1] ? "PROXY wins" : "a draw") << ", "
            << frames << " frames, " << Clock(static_cast<float>(frames / 60.0)) << " of game time)\n";
  return 0;
}
