#pragma once
// The pack opening drawn in the menu, driven by the steps of OnShopEvent: the pack's art at the
// start, then for each figure its figurine and card; after each tap it posts the step that shows
// the figure (figurineGlow).

#include <cstdint>
#include <vector>

#include "backend/shop_events.h"
#include "framework/core/event_dispatcher.h"
#include "framework/core/subscriptions.h"
#include "platform/ui/ui.h"

class VFXManagerMenu : public engine::Behaviour, public MirellFramework::IEventHandler<OnShopEvent> {
 public:
  engine::Ref<engine::Image> _imagePack, _figurinePack;
  engine::Ref<engine::GameObject> _card;
  engine::Ref<engine::Text> _topFigurineText, _bottomFigurineText, _panelText;
  // The new figures of the opening still to be counted in the collected count.
  std::vector<uint32_t> _sequenceSize;

  // Hides the pack, the figurine and the card.
  void Disable();
  void Handle(OnShopEvent& event) override;
  // The pack's art, and the new figures among the opening's ids.
  void bundleGlow(const std::vector<int>& ids);
  void tapToOpen(int id);
  void figurineGlow(int id);
  // Fills the card of the figure with this id (the catalogue's first figure when it is unknown):
  // its name, the collected count (the figures still to come not yet counted) and whether it is
  // new or one more of a figure owned before this grant.
  void SetCard(int id);

  // The opening of the current device's menu, none without one.
  static VFXManagerMenu* CurrentOrNull();
  // Builds the opening's pictures on a canvas of its own above the windows; nothing on it takes
  // a touch, so the window's buttons stay reachable.
  static VFXManagerMenu* Create(engine::GameObject* parent = nullptr);
  const char* TypeName() const override { return "VFXManagerMenu"; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  MirellFramework::Subscriptions subscriptions_;
};
