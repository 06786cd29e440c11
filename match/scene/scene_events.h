#pragma once
// Events of the match scene that other layers observe: emoticons and the aim of the board.

#include <cstdint>

#include "framework/core/event_dispatcher.h"
#include "match/model/types.h"
#include "platform/engine/math.h"

enum class KindOfEmoticon : int { Image = 0, Texte = 1 };

// An emoticon of one side; the head-up display shows it.
class EmoticonEvent : public MirellFramework::Event {
 public:
  EmoticonEvent(PlayerType p, KindOfEmoticon kind, uint8_t i) : playerType(p), kindOfEmoticon(kind), index(i) {}
  PlayerType playerType;
  KindOfEmoticon kindOfEmoticon;
  uint8_t index;
};

// Where a side's aim points, as fractions of the board panel in the sender's frame.
class SyncArrowEvent : public MirellFramework::Event {
 public:
  SyncArrowEvent(PlayerType p, engine::Vector2 end, bool visible) : playerType(p), end_position(end), isVisible(visible) {}
  PlayerType playerType;
  engine::Vector2 end_position;
  bool isVisible;
};

// The target a side's aim is on (NONE: no reachable target).
class OnShowCurrentIntervenantsEvent : public MirellFramework::Event {
 public:
  OnShowCurrentIntervenantsEvent(PlayerType p, BoardPosition pos) : playerType(p), position(pos) {}
  PlayerType playerType;
  BoardPosition position;
};
