/*
 * Gives the match states their shared lookups of users, figures and colours, and passes text and
 * sound calls on to the framework. A missing user or figure comes back as null or an empty string,
 * so callers test the result instead of expecting an error. PeerTurnGrace is the one part that
 * acts over time: it puts off the settling of the opponent's timed-out turn in an online match.
 */
#include "match/flow/flow_support.h"

#include "framework/core/application_controller.h"
#include "framework/core/registry.h"
#include "framework/core/object_extensions.h"
#include "match/flow/match_events.h"
#include "match/flow/match_facts.h"
#include "match/flow/state_support.h"
#include "match/model/game_configuration.h"
#include "match/model/game_core.h"
#include "platform/engine/device.h"

namespace flow {

// True tells the caller to settle the turn itself at once. False means that settle is left to the
// timer below, so a second time-out during the wait starts no second timer.
bool PeerTurnGrace::SettlesNow(State* owner, PlayerType side, std::function<void()> settle) {
  if (side != PlayerType::PROXY || MatchFacts::IsLocalMatch()) return true;
  if (waiting_) return false;
  waiting_ = true;
  const std::string name = owner->Name();
  engine::LogInfo("PROXY's turn timed out in " + name + ": waiting for the opponent's decision");
  // The timer can fire after the state is gone, so the flag is tested before the raw owner pointer
  // is used.
  std::weak_ptr<bool> alive = owner->Alive();
  auto open = [owner, alive] {
    auto a = alive.lock();
    return a && *a && !owner->isFinished();
  };
  engine::Device::Current().timers().Invoke(
      nullptr, "peerTurnGrace", GameConfiguration::peerTurnGraceInSeconds(), [owner, open, name, settle] {
        if (!open()) return;
        engine::LogError("<color=red>No decision of the opponent in " + name + "</color>");
        MirellFramework::ObjectExtensions::Publish(
            owner, std::make_shared<ErrorEvents>(ErrorCodes::TimeOutOnGameState, "No decision of the opponent in " + name));
        // Tested again in case the handling of the error event has ended the state meanwhile.
        if (open() && settle) settle();
      });
  return false;
}

UserPtr LocalUser() { return MirellFramework::ApplicationController::Registry().ResolveShared<User>("OWNER"); }

UserPtr UserOf(PlayerType side) {
  return MirellFramework::ApplicationController::Registry().ResolveShared<User>(side == PlayerType::PROXY ? "PROXY" : "OWNER");
}

std::string DisplayNameOf(PlayerType side) {
  UserPtr user = UserOf(side);
  return user ? user->displayName() : std::string();
}

std::string SideColor(PlayerType side) {
  return side == PlayerType::PROXY ? GameConfiguration::proxyColor() : GameConfiguration::ownerColor();
}

std::string Colored(const std::string& text, PlayerType side) { return "<color=#" + SideColor(side) + ">" + text + "</color>"; }

FigurePtr FigureOn(BoardPosition position) {
  auto& board = GameCore::instance().figuresPositions;
  // Using find keeps a lookup of an empty position from adding an entry to the board.
  auto it = board.find(position);
  return it == board.end() ? nullptr : it->second;
}

std::string FigureName(BoardPosition position) {
  FigurePtr f = FigureOn(position);
  return f ? f->name : std::string();
}

bool HasSeen(Tutorials tutorial) {
  UserPtr user = LocalUser();
  return !user || user->HasSeenTutorial(tutorial);
}

void MarkSeen(Tutorials tutorial) {
  // The new flag is OR-ed in, so tutorials seen earlier stay marked; without a local user nothing
  // is stored.
  if (UserPtr user = LocalUser()) user->setSeenTutorials(user->seenTutorials() | tutorial);
}

std::string Text(const std::string& key, const MirellFramework::TextParameters& parameters) {
  return MirellFramework::LanguageManager::Text(key, parameters);
}

float RandomPitch() { return engine::Device::Current().shuffleRandom().Range(0.9f, 1.1f); }

void PlaySound(MirellFramework::TypeOfSound sound, float volume, float pitch) {
  MirellFramework::SoundManager::PlaySound(sound, volume, pitch);
}

}  // namespace flow
