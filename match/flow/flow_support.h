#pragma once
// Small helpers the match states share: the registered users, side colours in message markup,
// figures on the board, the match's sounds.

#include <string>

#include "framework/services/language_manager.h"
#include "framework/services/sound_manager.h"
#include "match/model/figure.h"
#include "match/model/user.h"

namespace flow {

// The user registered under "OWNER" / "PROXY"; none when there is none.
UserPtr LocalUser();
UserPtr UserOf(PlayerType side);
// The display name of the user registered for the side; empty without one.
std::string DisplayNameOf(PlayerType side);
// GameConfiguration's proxyColor for PROXY, ownerColor otherwise.
std::string SideColor(PlayerType side);
// "<color=#" + colour + ">" + text + "</color>".
std::string Colored(const std::string& text, PlayerType side);
// The figure on a position of the current board; none when empty.
FigurePtr FigureOn(BoardPosition position);
std::string FigureName(BoardPosition position);
// The local user has seen the tutorial (true without a local user).
bool HasSeen(Tutorials tutorial);
void MarkSeen(Tutorials tutorial);
std::string Text(const std::string& key, const MirellFramework::TextParameters& parameters = {});
// A pitch drawn uniformly from 0.9 to 1.1 (the presentation's generator, not the match's).
float RandomPitch();
void PlaySound(MirellFramework::TypeOfSound sound, float volume = 1, float pitch = 1);

}  // namespace flow
