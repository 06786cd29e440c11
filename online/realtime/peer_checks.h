#pragma once
// Checks of the arguments of a remote call from the peer, before any of them reaches a command or
// an event. Each check says why a value is refused (empty when it is accepted); what the device
// knows of the match at the time comes in a context.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/net/relay_protocol.h"

namespace peerchecks {

// Texts of the dice panel and of a dice report.
constexpr size_t kMaxText = 16 * 1024;
// Seconds the peer's match clock may be below this device's.
constexpr int kTimerLag = 10;

struct Context {
  // Whether a figure id is in the catalogue.
  std::function<bool(uint32_t)> knownFigure;
  // Dice of the roll that the peer's side has now (the largest roll when no roll runs).
  int diceOfRoll = 20;
  // The largest roll of the rules.
  int largestRoll = 20;
  // Entries of the emoticon table.
  int emoticons = 0;
  // Seconds left on this device's match clock; negative when none runs.
  int localTimerSeconds = -1;
  // The peer's barrier messages received in this match; whether the peer is player 1; whether the
  // barrier of the clock's end is known already.
  int peerBarriers = 0;
  bool peerIsPlayer1 = false;
  bool clockEndKnown = false;
};

// Valid board positions on the wire: NONE and the thirteen of the board.
std::string Position(int value);
std::string Figure(const Context& c, int id);
std::string DieIndex(const Context& c, int index);
std::string GoalerByte(uint8_t value);
std::string Emoticon(const Context& c, int kind, uint8_t index);
std::string Timer(const Context& c, int seconds);
std::string TurnLength(float seconds);
std::string Text(const std::string& text);
std::string DiceReport(const Context& c, const std::string& text);
std::string Share(int share);
std::string Step(int state);
std::string RandomNumber(long long value);
// The barrier of the clock's end: sent once a match by player 1, naming its next barrier (the one
// after the peer's last barrier message here).
std::string ClockEnd(const Context& c, int barrier);

// At most one emoticon a second: whether one received at `now` (seconds) may pass.
class EmoticonRate {
 public:
  bool Allow(double now);

 private:
  double last_ = -1e9;
};

// The checks of one call's arguments, by the call's name; empty when all pass.
std::string Call(const Context& c, const std::string& name, const std::vector<engine::net::Argument>& arguments);

}  // namespace peerchecks
