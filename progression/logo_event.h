#pragma once
// Logos newly given to the player (the sender is the profile or the shop).

#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/model/figure.h"

class LogoEvent : public MirellFramework::Event {
 public:
  explicit LogoEvent(Logo icon) : icons{icon} {}
  explicit LogoEvent(std::vector<Logo> list) : icons(std::move(list)) {}
  std::vector<Logo> icons;
};
