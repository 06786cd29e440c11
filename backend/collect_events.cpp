/*
 * Keeps the order of the ids; a known id given twice yields two entries.
 */
#include "backend/collect_events.h"

#include "match/model/game_configuration.h"

BundleCollectEvent::BundleCollectEvent(const std::vector<uint32_t>& ids) {
  for (uint32_t id : ids)
    if (FigurePtr figure = GameConfiguration::figuresInfos().Find(id)) figures.push_back(figure);
}
