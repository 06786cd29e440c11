/*
 * Decides whether a figure may be offered on the trade market or a wish withdrawn, and carries out
 * the confirmed offers and wishes. The two checks only read the user's collection and lists. Each
 * confirmed action sends a market request, and the result in its callback decides what happens to
 * those lists, to the event log and to the pages showing them. Offers and wishes are tied by
 * quality: an offer needs a wish of the same quality, and the wish check keeps the last such wish
 * in place while an offer depends on it.
 */
#include "menus/figure_card_trading.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "backend/play_fab_error_handler.h"
#include "backend/play_fab_manager.h"
#include "backend/play_fab_manager_trading.h"
#include "backend/user_data_manager.h"
#include "framework/core/application_controller.h"
#include "framework/events/application_events.h"
#include "match/model/game_configuration.h"
#include "platform/engine/log.h"
#include "platform/services/backend_client.h"

namespace FigureCardTrading {
namespace {

// Removes every occurrence of the id and does nothing when there is none, so it can be repeated
// without harm.
void Erase(std::vector<uint32_t>& ids, uint32_t id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

// The locker page handles this event, so the user's lists must be up to date before it is
// published.
void FigureChanged() {
  MirellFramework::ApplicationController::Events().Publish(std::make_shared<MirellFramework::OnFigureEvent>());
}

void TradingEvent(const std::string& name, const std::string& subject, const std::string& body) {
  PlayFabManager::Instance().WriteEvent(name, subject, body);
}

// One copy of the figure out of the collection; with the last copy the id leaves the favourites.
void LoseOneCopy(const UserPtr& user, uint32_t id) { user->RemoveOwnedFigure(id); }

// The catalogue's quality of an id; none for an id the catalogue lacks.
std::optional<int> QualityOf(uint32_t id) {
  FigurePtr f = GameConfiguration::figuresInfos().Find(id);
  if (!f) return std::nullopt;
  return f->quality;
}

// An id missing from the catalogue has no quality, and an empty optional equals no number, so it
// is not counted. Repeated ids count once per entry.
int CountOfQuality(const std::vector<uint32_t>& ids, int quality) {
  return static_cast<int>(std::count_if(ids.begin(), ids.end(), [quality](uint32_t id) { return QualityOf(id) == quality; }));
}

// A figure with the combined defence and forward bonus counts neither here nor as a defender,
// whatever its type flags say.
bool IsForward(const Figure& f) {
  return HasAllFlags(f.figuretype, FigureType::FORWARD) && f.bonustype != BonusType::defenseAndForward;
}
bool IsDefender(const Figure& f) {
  return HasAllFlags(f.figuretype, FigureType::DEFENDER) && f.bonustype != BonusType::defenseAndForward;
}
bool IsGoalie(const Figure& f) { return HasAllFlags(f.figuretype, FigureType::GOALER); }

// The wishes as the backend holds them ("TradingWishes", a list of ids; absent: none).
void ReadWishesAgain(const UserPtr& user) {
  engine::services::GetUserDataRequest request;
  request.Keys = std::vector<std::string>{"TradingWishes"};
  engine::services::BackendClient::Current().GetUserData(
      request,
      [user](const engine::services::GetUserDataResult& result) {
        std::vector<uint32_t> ids;
        if (auto it = result.Data.find("TradingWishes"); it != result.Data.end()) {
          const nlohmann::json list = nlohmann::json::parse(it->second.Value, nullptr, false);
          // Text that does not parse also ends here, so a damaged answer cannot wipe the wishes
          // held locally.
          if (!list.is_array()) {
            engine::LogError("TradingWishes read again is no JSON list; the wishes stay as they are");
            return;
          }
          // Entries are judged singly: a negative number, a string or 4294967296 is dropped and
          // the rest of the list is kept.
          for (const nlohmann::json& v : list)
            if (v.is_number_unsigned() && v.get<uint64_t>() <= 0xFFFFFFFFull) ids.push_back(v.get<uint32_t>());
        }
        // Replaces the list as a whole, so wishes known only locally disappear.
        user->TradingWishes = std::move(ids);
        FigureChanged();
      },
      PlayFabErrorHandler::HandlePlayFabError);
}

}  // namespace

// Builds the cheapest lineup of three forwards, two defenders and one goalie, using each figure id
// once however many copies are owned. Forwards worth 50, 20, 40 and 30 points contribute 20, 30
// and 40. A type with too few figures gives what it has, so the result can be shorter than six.
std::vector<FigurePtr> FindMinimumPointsFigures(const std::vector<FigurePtr>& owned) {
  std::vector<FigurePtr> distinct;
  for (const FigurePtr& f : owned)
    if (f && !ContainsFigureId(distinct, f->id)) distinct.push_back(f);
  std::vector<FigurePtr> lineup;
  auto cheapest = [&](bool (*fits)(const Figure&), size_t count) {
    std::vector<FigurePtr> candidates;
    for (const FigurePtr& f : distinct)
      if (fits(*f)) candidates.push_back(f);
    // Stable, so figures of equal points keep the order of the collection and the choice is
    // repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [](const FigurePtr& a, const FigurePtr& b) { return a->points < b->points; });
    // Only ever shortens; resizing a shorter list would pad it with null figures.
    if (candidates.size() > count) candidates.resize(count);
    lineup.insert(lineup.end(), candidates.begin(), candidates.end());
  };
  cheapest(IsForward, 3);
  cheapest(IsDefender, 2);
  cheapest(IsGoalie, 1);
  return lineup;
}

// Tests in a fixed order and reports the first failure: a wish of the figure's quality, then
// enough figures of each type, then the points of the cheapest lineup. The points are summed only
// once the first two tests pass.
OfferCheck CheckOffer(const User& user, const Figure& figure) {
  OfferCheck check;
  if (CountOfQuality(user.TradingWishes, figure.quality) == 0) {
    check.refusal = OfferRefusal::NoWishOfQuality;
    return check;
  }
  // Works on a copy of the collection with one copy of the offered figure taken out, which is what
  // the player would be left with. A second copy of the figure stays and still counts.
  std::vector<FigurePtr> left = user.ownedFigures;
  auto copy = std::find_if(left.begin(), left.end(), [&](const FigurePtr& f) { return f && f->id == figure.id; });
  if (copy != left.end()) left.erase(copy);
  int forwards = 0, defenders = 0, goalies = 0;
  for (const FigurePtr& f : left) {
    if (!f) continue;
    forwards += IsForward(*f);
    defenders += IsDefender(*f);
    goalies += IsGoalie(*f);
  }
  // Only the first shortage is named: with two forwards and no goalie left, the message is about
  // forwards.
  if (forwards < 3) check.missingType = "statCard_txt_FORWARD";
  else if (defenders < 2) check.missingType = "statCard_txt_DEFENDER";
  else if (goalies < 1) check.missingType = "statCard_txt_GOALER";
  if (!check.missingType.empty()) {
    check.refusal = OfferRefusal::MissingType;
    return check;
  }
  for (const FigurePtr& f : FindMinimumPointsFigures(left)) check.points += f->points;
  engine::LogInfo("points:" + std::to_string(check.points));
  // A lineup exactly at the limit is still allowed.
  if (check.points > kMaxLineupPoints) check.refusal = OfferRefusal::Points;
  return check;
}

// With one offer and one wish of the quality the wish must stay; with two wishes, or with no offer
// of that quality, it may go.
bool CanRemoveWish(const User& user, const Figure& figure) {
  return CountOfQuality(user.TradingOffers, figure.quality) == 0 || CountOfQuality(user.TradingWishes, figure.quality) > 1;
}

void OnYesTradeOffer(const UserPtr& user, const FigurePtr& figure) {
  if (!user || !figure) return;
  const uint32_t id = figure->id;
  engine::LogInfo("add offer fig:" + std::to_string(id));
  // Nothing local changes until the answer arrives. The callback takes its own copies of the user
  // pointer and the id, because the parameters are references that may be gone by then.
  PlayFabManagerTrading::Instance().GetTradeOnMarket(
      id, TradeKind::Offer, figure->quality, [user, id](TradeOnMarketResult result, const std::string& text) {
        engine::LogError("GetTradeOnMarket return: " + std::to_string(id) + " " + ToString(result));
        switch (result) {
          // The trade was matched at once, so the figure leaves the collection without ever being
          // listed among the offers.
          case TradeOnMarketResult::Found:
            LoseOneCopy(user, id);
            FigureChanged();
            PlayFabManagerTrading::Instance().TradeShow(false);
            PlayFabManager::Instance().SaveDataToPlayFab();
            break;
          // The offer now waits on the market. Its copy leaves the collection straight away, so it
          // cannot be played or offered again meanwhile.
          case TradeOnMarketResult::AddedToList:
            user->TradingOffers.push_back(id);
            LoseOneCopy(user, id);
            FigureChanged();
            TradingEvent("TradingEventLog", "AddedToListOnPuttingTrade", std::to_string(id));
            break;
          // Here and on an error the collection and the offers stay as they were; only an event is
          // logged.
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
          // The wish was matched at once, so it is not added to the wishes.
          case TradeOnMarketResult::Found:
            FigureChanged();
            PlayFabManagerTrading::Instance().TradeShow(false);
            PlayFabManager::Instance().SaveDataToPlayFab();
            break;
          // Waiting wishes take nothing out of the collection, so only the id is recorded.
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
        // Only a confirmed removal returns the figure to the collection; after any other result
        // the offer stays listed.
        if (result == TradeOnMarketResult::Done) {
          Erase(user->TradingOffers, id);
          // The callback kept just the id, so the returning figure is looked up in the catalogue.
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
  // Unlike an offer, a wish leaves the local list before the market answers. The same call in the
  // callback then has an effect only if the id has come back in the meantime.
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
          // The wish is already gone locally although the removal failed, so the backend's list is
          // fetched to bring both into agreement.
          ReadWishesAgain(user);
        }
      });
}

}  // namespace FigureCardTrading
