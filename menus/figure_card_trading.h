#pragma once
// The figure card's trade rules and actions: whether an offer or a wish withdrawal may go ahead,
// putting the figure on the market as an offer or a wish, withdrawing it, and the answers. Each
// request keeps its own user, figure id, kind and quality, and its answer acts on those whatever
// the card shows by then. None of them opens or closes a window.

#include <string>
#include <vector>

#include "match/model/figure.h"
#include "match/model/user.h"

namespace FigureCardTrading {

// The cheapest lineup of the figures (one per id, first occurrence): the 3 forwards, then the 2
// defenders, then the goalie of the lowest points, a figure with the defence-and-forward bonus
// counting as neither forward nor defender; equal points keep the list's order. At most six.
std::vector<FigurePtr> FindMinimumPointsFigures(const std::vector<FigurePtr>& owned);

enum class OfferRefusal { None, NoWishOfQuality, MissingType, Points };
struct OfferCheck {
  OfferRefusal refusal = OfferRefusal::None;
  // With MissingType: "statCard_txt_FORWARD", "statCard_txt_DEFENDER" or "statCard_txt_GOALER".
  std::string missingType;
  // The cheapest lineup's points once the figure is gone (with Points and None).
  int points = 0;
};
inline constexpr int kMaxLineupPoints = 25;
// An offer needs a wish of the figure's quality, and after it the collection must still field 3
// forwards, 2 defenders and a goalie whose cheapest six cost at most 25 points.
OfferCheck CheckOffer(const User& user, const Figure& figure);
// The last wish of a quality cannot be withdrawn while an offer of that quality stands.
bool CanRemoveWish(const User& user, const Figure& figure);

// Offers the figure: Found takes the offered copy out of the collection, shows the trade and
// releases the player-data writes; AddedToList puts the id in the offers and one copy out of the
// collection; other answers write the "TradingEventLog" events.
void OnYesTradeOffer(const UserPtr& user, const FigurePtr& figure);
// Wishes the figure: Found shows the trade; AddedToList puts the id in the wishes.
void OnYesTradeWish(const UserPtr& user, const FigurePtr& figure);
// Withdraws the offer: Done puts the figure back into the collection.
void OnYesTradeOfferRemove(const UserPtr& user, const FigurePtr& figure);
// Withdraws the wish: the id leaves the wishes at once and stays out on NoResult; on Error the
// wishes are read again from the backend, which holds them.
void OnYesTradeWishRemove(const UserPtr& user, const FigurePtr& figure);

}  // namespace FigureCardTrading
