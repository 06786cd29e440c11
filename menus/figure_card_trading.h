#pragma once
// The figure card's trade actions: putting the card's figure on the market as an offer or a wish,
// withdrawing it, and the answers, which move the card's user's lists and collection. The card
// checks its rules and asks for confirmation before it calls them; each closes nothing itself.

#include "match/model/figure.h"
#include "match/model/user.h"

#include <functional>

namespace FigureCardTrading {

// Offers the figure: Found shows the trade and releases the player-data writes; AddedToList puts
// the id in the offers and one copy out of the collection (and out of the favourites when none
// is left); other answers write the "TradingEventLog" events.
void OnYesTradeOffer(const UserPtr& user, const FigurePtr& figure);
// Wishes the figure: Found shows the trade; AddedToList puts the id in the wishes.
void OnYesTradeWish(const UserPtr& user, const FigurePtr& figure);
// Withdraws the offer: Done puts the figure back into the collection.
void OnYesTradeOfferRemove(const UserPtr& user, const FigurePtr& figure);
// Withdraws the wish: the id leaves the wishes at once, whatever the answer.
void OnYesTradeWishRemove(const UserPtr& user, const FigurePtr& figure);

}  // namespace FigureCardTrading
