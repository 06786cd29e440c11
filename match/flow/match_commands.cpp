/*
 * Translates a position received from the peer into this device's frame through a fixed table that
 * reverses the numbering within a line: forward 1 becomes forward 3.
 */
#include "match/flow/match_commands.h"

BoardPosition MirrorPosition(BoardPosition position) {
  switch (position) {
    case BoardPosition::OWNER_GOAL: return BoardPosition::PROXY_GOAL;
    case BoardPosition::OWNER_FORWARD_1: return BoardPosition::PROXY_FORWARD_3;
    case BoardPosition::OWNER_FORWARD_2: return BoardPosition::PROXY_FORWARD_2;
    case BoardPosition::OWNER_FORWARD_3: return BoardPosition::PROXY_FORWARD_1;
    case BoardPosition::OWNER_DEFENDER_1: return BoardPosition::PROXY_DEFENDER_2;
    case BoardPosition::OWNER_DEFENDER_2: return BoardPosition::PROXY_DEFENDER_1;
    case BoardPosition::PROXY_GOAL: return BoardPosition::OWNER_GOAL;
    // Not its own inverse: PROXY_FORWARD_3 lands here.
    default: return BoardPosition::NONE;
  }
}
