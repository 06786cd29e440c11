#pragma once
// The bottom bar of the menu scene. This holds its registration and the locker badge of unseen
// figures, which the player profile lowers; the page buttons and the achievements badge come
// with the rest of the menus.

#include <cstdint>
#include <vector>

#include "platform/engine/object.h"

// A badge with a count. The widget's drawing comes with the menus.
class Notif {
 public:
  int _notifNumber = 0;
  bool _init = false;

  void SetNotifNumber(int n);
  // Takes one off; at 0 logs a warning and keeps 0.
  void RemoveNotif();
  void RefreshNotif() {}
};

class BottomMenu : public engine::Behaviour {
 public:
  Notif _lockerNotif;
  // Ids of the figures counted by the locker badge.
  std::vector<uint32_t> _unseenFiguresIds;

  // Counts a figure once; a second time logs a warning.
  void EnqueueNewPlayerNotif(uint32_t id);
  // -1 takes one off the badge; an id must be counted, and is then taken off with it.
  void DequeuePlayerNotif(int id);
  void RefreshNewPlayerNotif() { _lockerNotif.RefreshNotif(); }

  const char* TypeName() const override { return "BottomMenu"; }

 protected:
  // Registers under "BottomMenu" and announces itself; removes itself when destroyed.
  void Awake() override;
  void OnDestroy() override;
};
