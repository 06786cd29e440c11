#include "menus/figure_card_trading.h"

#include <algorithm>
#include <memory>

#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/events/application_events.h"
#include "match/model/game_configuration.h"
#include "platform/engine/log.h"

namespace FigureCardTrading {
namespace {

void Erase(std::vector<uint32_t>& ids, uint32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

void FigureChanged() {
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
}

void TradingEvent(const std::string& name, const std::string& subject, const std::string& body) {
  PlayFabManager::Instance().WriteEvent(name, subject, body);
}

// One copy of the figure out of the user's collection.
void RemoveOneCopy(User& user, uint32_t id) {
  auto it = std::find_if(user.ownedFigures.begin(), user.ownedFigures.end(), [id](const FigurePtr& f) { return f && f->id == id; });
  if (it != user.ownedFigures.end()) user.ownedFigures.erase(it);
}

}  // namespace

void OnYesTradeOffer(const UserPtr& user, const FigurePtr& figure) {
  if (!user || !figure) return;
  const uint32_t id = figure->id;
  engine::LogInfo("add offer fig:" + std::to_string(id));
  PlayFabManagerTrading::Instance().GetTradeOnMarket(
      id, TradeKind::Offer, figure->quality, [user, id](TradeOnMarketResult result, const std::string& text) {
        engine::LogError("GetTradeOnMarket return: " + std::to_string(id) + " " + ToString(result));
        switch (result) {
          case TradeOnMarketResult::Found:
            RemoveOneCopy(*user, id);
            FigureChanged();
            PlayFabManagerTrading::Instance().TradeShow(false);
            PlayFabManager::Instance().SaveDataToPlayFab();
            break;
          case TradeOnMarketResult::AddedToList:
            user->TradingOffers.push_back(id);
            RemoveOneCopy(*user, id);
            if (!ContainsFigureId(user->ownedFigures, id)) {
              std::vector<uint32_t> favorites = UserDataManager::GetFavoriteFigures();
              if (std::find(favorites.begin(), favorites.end(), id) != favorites.end()) {
                Erase(favorites, id);
                UserDataManager::SaveFavoriteFigures(favorites);
              }
            }
            FigureChanged();
            TradingEvent("TradingEventLog", "AddedToListOnPuttingTrade", std::to_string(id));
            break;
          case TradeOnMarketResult::NoResult:
            TradingEvent("TradingEventLog", "NoResultOnPuttingTrade", std::to_string(id));
            break;
          case TradeOnMarketResult::Error:
            TradingEvent("TradingEventLog", "ErrorOnPuttingTrade", text);
            break;
          case TradeOnMarketResult::Done:
            break;
        }
      });
}

void OnYesTradeWish(const UserPtr& user, const FigurePtr& figure) {
  if (!user || !figure) return;
  const uint32_t id = figure->id;
  PlayFabManagerTrading::Instance().GetTradeOnMarket(
      id, TradeKind::Wish, figure->quality, [user, id](TradeOnMarketResult result, const std::string& text) {
        switch (result) {
          case TradeOnMarketResult::Found:
            FigureChanged();
            PlayFabManagerTrading::Instance().TradeShow(false);
            PlayFabManager::Instance().SaveDataToPlayFab();
            break;
          case TradeOnMarketResult::AddedToList:
            user->TradingWishes.push_back(id);
            FigureChanged();
            TradingEvent("TradingEventLog", "AddedToListOnPuttingWish", std::to_string(id));
            break;
          case TradeOnMarketResult::NoResult:
            TradingEvent("TradingEventLog", "NoResultOnPuttingWish", std::to_string(id));
            break;
          case TradeOnMarketResult::Error:
            TradingEvent("TradingEventLog", "ErrorOnPuttingWish", text);
            break;
          case TradeOnMarketResult::Done:
            break;
        }
      });
}

void OnYesTradeOfferRemove(const UserPtr& user, const FigurePtr& figure) {
  if (!user || !figure) return;
  const uint32_t id = figure->id;
  engine::LogInfo("remove offer fig:" + std::to_string(id));
  PlayFabManagerTrading::Instance().RemoveTradeOnMarket(
      id, TradeKind::Offer, figure->quality, [user, id](TradeOnMarketResult result, const std::string& text) {
        if (result == TradeOnMarketResult::Done) {
          Erase(user->TradingOffers, id);
          if (FigurePtr back = GameConfiguration::figuresInfos().Find(id)) user->ownedFigures.push_back(back);
          FigureChanged();
        } else if (result == TradeOnMarketResult::NoResult) {
          TradingEvent("TradingEventLog", "NoResultOnRemovingOffer", std::to_string(id));
        } else if (result == TradeOnMarketResult::Error) {
          TradingEvent("TradingEventLogError", "ErrorOnRemovingOffer", text);
        }
      });
}

void OnYesTradeWishRemove(const UserPtr& user, const FigurePtr& figure) {
  if (!user || !figure) return;
  const uint32_t id = figure->id;
  Erase(user->TradingWishes, id);
  PlayFabManagerTrading::Instance().RemoveTradeOnMarket(
      id, TradeKind::Wish, figure->quality, [user, id](TradeOnMarketResult result, const std::string& text) {
        if (result == TradeOnMarketResult::Done) {
          Erase(user->TradingWishes, id);
          FigureChanged();
        } else if (result == TradeOnMarketResult::NoResult) {
          TradingEvent("TradingEventLog", "NoResultOnRemovingWish", std::to_string(id));
        } else if (result == TradeOnMarketResult::Error) {
          TradingEvent("TradingEventLogError", "ErrorOnRemovingWish", text);
        }
      });
}

}  // namespace FigureCardTrading
