#pragma once
// Events of figures entering the collection; the achievements count them.

#include <cstdint>
#include <vector>

#include "framework/core/event_dispatcher.h"
#include "match/model/figure.h"

// One figure entered the collection.
class CollectEvent : public MirellFramework::Event {
 public:
  explicit CollectEvent(FigurePtr f = nullptr) : figure(std::move(f)) {}
  FigurePtr figure;
};

// Several figures entered the collection at once; the figures of the ids the catalogue knows.
class BundleCollectEvent : public MirellFramework::Event {
 public:
  explicit BundleCollectEvent(const std::vector<uint32_t>& ids);
  std::vector<FigurePtr> figures;
};
