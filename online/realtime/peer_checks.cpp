/*
 * Judges the arguments of one remote call and answers with a reason for refusal, or an empty
 * string. Call is the entry: it picks a branch by the call's name, tests the argument types, then
 * hands the values to the small range checks, and the first reason found is returned. The checks
 * only read the Context they are given, so the caller has to fill it from the match as it stands
 * at that moment. EmoticonRate is apart from this and is the one piece that keeps state between
 * calls.
 */
#include "online/realtime/peer_checks.h"

#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

namespace peerchecks {

namespace {
std::string Why(const std::string& what, long long value) { return what + " " + std::to_string(value); }

// One null answer covers both a missing argument and one of another type.
template <class T>
const T* As(const std::vector<engine::net::Argument>& arguments, size_t i) {
  return i < arguments.size() ? std::get_if<T>(&arguments[i]) : nullptr;
}
}  // namespace

std::string Position(int value) {
  // The value -1 is NONE and 0 to 12 are the thirteen places, so 13 is refused.
  return value >= -1 && value <= 12 ? std::string() : Why("position out of range:", value);
}

std::string Figure(const Context& c, int id) {
  // The sign is tested before the cast, which would turn -1 into a large unsigned id. A context
  // without a catalogue function refuses every figure.
  if (id < 0 || !c.knownFigure || !c.knownFigure(static_cast<uint32_t>(id))) return Why("figure not in the catalogue:", id);
  return {};
}

std::string DieIndex(const Context& c, int index) {
  // The smaller count rules: with 5 dice in a roll and a largest roll of 20, indices 0 to 4 pass
  // and 5 is refused.
  const int dice = std::min(c.diceOfRoll, c.largestRoll);
  return index >= 0 && index < dice ? std::string() : Why("die index outside the roll:", index);
}

std::string GoalerByte(uint8_t value) { return value <= 2 ? std::string() : Why("goalie choice out of range:", value); }

std::string Emoticon(const Context& c, int kind, uint8_t index) {
  if (kind != 0 && kind != 1) return Why("unknown emoticon kind:", kind);
  if (index >= c.emoticons) return Why("emoticon outside the table:", index);
  return {};
}

std::string Timer(const Context& c, int seconds) {
  if (seconds < 0) return Why("negative match clock:", seconds);
  // Only a clock running behind is refused. With 100 seconds left here, 90 passes and 89 does not;
  // a higher value passes. A negative local clock switches this comparison off.
  if (c.localTimerSeconds >= 0 && seconds < c.localTimerSeconds - kTimerLag)
    return Why("match clock too far below ours:", seconds);
  return {};
}

std::string TurnLength(float seconds) {
  // The isfinite test is needed for NaN, since NaN <= 0 is false and would pass the second test.
  if (!std::isfinite(seconds) || seconds <= 0) return "turn length not a positive number";
  return {};
}

std::string Text(const std::string& text) {
  return text.size() <= kMaxText ? std::string() : Why("text too long:", static_cast<long long>(text.size()));
}

std::string DiceReport(const Context& c, const std::string& text) {
  // The length is checked first, so an oversized text is never parsed.
  if (auto why = Text(text); !why.empty()) return why;
  // With exceptions switched off, bad JSON comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return "dice report is not a JSON object";
  auto dice = json.find("Dices");
  // A report without "Dices" is accepted; there are no faces to check.
  if (dice == json.end()) return {};
  if (!dice->is_object()) return "dice report without a dice object";
  if (static_cast<int>(dice->size()) > c.largestRoll) return Why("dice report of too many dice:", static_cast<long long>(dice->size()));
  for (const auto& [key, face] : dice->items()) {
    if (!face.is_number_integer()) return "dice report with a face that is no number";
    const long long f = face.get<long long>();
    // Of the small numbers, 2 is not among the accepted faces.
    if (f != -1 && f != 0 && f != 1 && f != 3) return Why("dice report with an unknown face:", f);
  }
  return {};
}

std::string Share(int share) { return share >= 0 ? std::string() : Why("negative seed share:", share); }

std::string Step(int state) { return state >= 1 && state <= 9 ? std::string() : Why("barrier step out of range:", state); }

std::string RandomNumber(long long value) {
  return value >= 0 && value <= 2147483646 ? std::string() : Why("random number out of range:", value);
}

bool EmoticonRate::Allow(double now) {
  // last_ starts far in the past, so the first emoticon passes. A refused one does not move last_:
  // after one at 10.0, 10.5 is refused and 11.0 passes.
  if (now - last_ < 1.0) return false;
  last_ = now;
  return true;
}

std::string ClockEnd(const Context& c, int barrier) {
  if (!c.peerIsPlayer1) return "the sender is not player 1";
  if (c.clockEndKnown) return "the clock's end is known already";
  // After 4 barrier messages from the peer only barrier 5 is accepted.
  if (barrier != c.peerBarriers + 1)
    return "barrier " + std::to_string(barrier) + " is not the sender's next (" + std::to_string(c.peerBarriers + 1) + ")";
  return {};
}

std::string Call(const Context& c, const std::string& name, const std::vector<engine::net::Argument>& a) {
  using engine::net::Vector2f;
  // Dereferences without a test, so a branch must have called typed for that index first.
  auto integer = [&a](size_t i) { return *As<int32_t>(a, i); };
  // The relay and the client checked the types against the table of calls; a missing one is a fault.
  auto typed = [&a](std::initializer_list<size_t> ints) {
    for (size_t i : ints)
      if (!As<int32_t>(a, i)) return false;
    return true;
  };
  if (name == "StartGameCommand") return typed({0}) ? Share(integer(0)) : "wrong arguments";
  if (name == "PlaceFigureOnBoardCommand") {
    if (!typed({0, 1})) return "wrong arguments";
    if (auto why = Figure(c, integer(0)); !why.empty()) return why;
    return Position(integer(1));
  }
  if (name == "SwapFigureInInventoryCommand") {
    // Here the position comes first and the figure id second, the reverse of
    // PlaceFigureOnBoardCommand.
    if (!typed({0, 1})) return "wrong arguments";
    if (auto why = Position(integer(0)); !why.empty()) return why;
    return Figure(c, integer(1));
  }
  if (name == "SwapFigureOnBoardCommand") {
    if (!typed({0, 1})) return "wrong arguments";
    if (auto why = Position(integer(0)); !why.empty()) return why;
    return Position(integer(1));
  }
  if (name == "MovePuckCommand" || name == "ChooseIntervenantCommand" || name == "ChooseFaceOffPuckHolderCommand" ||
      name == "ShowCurrentIntervenants")
    return typed({0}) ? Position(integer(0)) : "wrong arguments";
  if (name == "TryRollBonusDice" || name == "TryRerollXDice" || name == "TryChangeXDice")
    return typed({0}) ? DieIndex(c, integer(0)) : "wrong arguments";
  // Only the type is tested, because PhotonGame::SwapWinner turns values other than 0 and 1 into
  // NONE.
  if (name == "DicesWinnerFound") return typed({0}) ? std::string() : "wrong arguments";
  if (name == "SyncArrowEvent") {
    const auto* v = As<Vector2f>(a, 0);
    if (!v || !As<bool>(a, 1)) return "wrong arguments";
    return std::isfinite(v->x) && std::isfinite(v->y) ? std::string() : "arrow end not a number";
  }
  if (name == "OnSynchState") {
    if (!typed({0, 1}) || !As<bool>(a, 2)) return "wrong arguments";
    // The turn in argument 1 is checked for type alone; PhotonGame::SwapTurn gives a result for
    // any integer.
    return Step(integer(0));
  }
  if (name == "ChangeTurnDuration") {
    const auto* f = As<float>(a, 0);
    return f ? TurnLength(*f) : "wrong arguments";
  }
  if (name == "RestartGame") return {};
  if (name == "SyncGameTimer") return typed({0}) ? Timer(c, integer(0)) : "wrong arguments";
  if (name == "GoalerChoice") {
    const auto* b = As<uint8_t>(a, 0);
    return b ? GoalerByte(*b) : "wrong arguments";
  }
  if (name == "Emoticons") {
    const auto* b = As<uint8_t>(a, 1);
    return typed({0}) && b ? Emoticon(c, integer(0), *b) : "wrong arguments";
  }
  if (name == "OnDicePanel") {
    const auto* s = As<std::string>(a, 0);
    return s ? Text(*s) : "wrong arguments";
  }
  if (name == "ErrorsDices") {
    const auto* s = As<std::string>(a, 0);
    return s ? DiceReport(c, *s) : "wrong arguments";
  }
  if (name == "MatchClockEnd") return typed({0}) ? ClockEnd(c, integer(0)) : "wrong arguments";
  // The profile travels as a custom value, outside these arguments, and PhotonGame::Deliver checks
  // it.
  if (name == "SendMyData") return {};
  // A new call needs a branch here as well as in PhotonGame, or it is refused.
  return "unknown call";
}

}  // namespace peerchecks
