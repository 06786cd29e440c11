/*
 * Holds the fixed table that turns an operation name into its handler and the two facts needed
 * before running it: whether a session is required and which transaction it starts in.
 * FindOperation searches the table, while RedeemOperation hands out two entries kept apart from
 * it. The entries are constants with static lifetime, so the returned pointers and references stay
 * valid for the whole run and can be read from several threads without a lock.
 */
#include "server/operations.h"

#include <algorithm>
#include <array>

#include "server/accounts.h"
#include "server/content.h"
#include "server/events.h"
#include "server/friends.h"
#include "server/functions.h"
#include "server/inventory.h"
#include "server/leaderboards.h"
#include "server/orders.h"
#include "server/player_data.h"
#include "server/purchases.h"
#include "server/realtime.h"
#include "server/redeem.h"
#include "server/statistics.h"

namespace server {

namespace {

// Names for the two flags of Operation, needsSession and then startsAsRead. Both are plain bools,
// so the compiler accepts them in the wrong order; a row has kSession or kAnonymous first, kRead
// or kWrite second.
constexpr bool kSession = true, kAnonymous = false;
constexpr bool kRead = true, kWrite = false;

// Only the five logins are kAnonymous. Rows are searched from the top, so a second row with the
// same name would never be reached. A handler marked kRead has to call RequireWrite before it
// writes; one that writes on nearly every call fits kWrite better, which spares it the second run.
// The array takes its size from the rows.
constexpr std::array kOperations = {
    Operation{"LoginWithCustomID", &LoginWithCustomID, kAnonymous, kWrite},
    Operation{"LoginWithGoogleAccount", &LoginWithGoogleAccount, kAnonymous, kWrite},
    Operation{"LoginWithGameCenter", &LoginWithGameCenter, kAnonymous, kWrite},
    Operation{"LoginWithFacebook", &LoginWithFacebook, kAnonymous, kWrite},
    Operation{"LoginWithPlayFab", &LoginWithPlayFab, kAnonymous, kRead},
    Operation{"LinkGoogleAccount", &LinkGoogleAccount, kSession, kWrite},
    Operation{"LinkGameCenterAccount", &LinkGameCenterAccount, kSession, kWrite},
    Operation{"LinkFacebookAccount", &LinkFacebookAccount, kSession, kWrite},
    Operation{"UnlinkFacebookAccount", &UnlinkFacebookAccount, kSession, kWrite},
    Operation{"GetPlayFabIDsFromGoogleIDs", &GetPlayFabIDsFromGoogleIDs, kSession, kRead},
    Operation{"GetPlayFabIDsFromGameCenterIDs", &GetPlayFabIDsFromGameCenterIDs, kSession, kRead},
    Operation{"GetPlayFabIDsFromFacebookIDs", &GetPlayFabIDsFromFacebookIDs, kSession, kRead},
    Operation{"UpdateUserTitleDisplayName", &UpdateUserTitleDisplayName, kSession, kWrite},
    Operation{"GetUserCombinedInfo", &GetUserCombinedInfo, kSession, kRead},
    Operation{"GetUserInventory", &GetUserInventory, kSession, kRead},
    Operation{"AddUserVirtualCurrency", &AddUserVirtualCurrency, kSession, kWrite},
    Operation{"GetCloudScriptUrl", &GetCloudScriptUrl, kSession, kRead},
    Operation{"GetUserData", &GetUserData, kSession, kRead},
    Operation{"UpdateUserData", &UpdateUserData, kSession, kWrite},
    Operation{"GetPlayerStatistics", &GetPlayerStatistics, kSession, kRead},
    Operation{"UpdatePlayerStatistics", &UpdatePlayerStatistics, kSession, kWrite},
    Operation{"GetPlayerStatisticVersions", &GetPlayerStatisticVersions, kSession, kRead},
    Operation{"WritePlayerEvent", &WritePlayerEvent, kSession, kWrite},
    Operation{"GetTitleData", &GetTitleData, kSession, kRead},
    Operation{"GetTitleNews", &GetTitleNews, kSession, kRead},
    Operation{"GetCatalogItems", &GetCatalogItems, kSession, kRead},
    Operation{"GetStoreItems", &GetStoreItems, kSession, kRead},
    Operation{"GetContentDownloadUrl", &GetContentDownloadUrl, kSession, kRead},
    Operation{"RegisterForIOSPushNotification", &RegisterForIOSPushNotification, kSession, kWrite},
    Operation{"GetLeaderboard", &GetLeaderboard, kSession, kRead},
    Operation{"GetLeaderboardAroundPlayer", &GetLeaderboardAroundPlayer, kSession, kRead},
    Operation{"GetFriendLeaderboard", &GetFriendLeaderboard, kSession, kRead},
    Operation{"GetFriendsList", &GetFriendsList, kSession, kRead},
    Operation{"AddFriend", &AddFriend, kSession, kWrite},
    Operation{"ValidateIOSReceipt", &ValidateIOSReceipt, kSession, kWrite},
    Operation{"ValidateGooglePlayPurchase", &ValidateGooglePlayPurchase, kSession, kWrite},
    Operation{"GetPurchase", &GetPurchase, kSession, kRead},
    Operation{"StartPurchase", &StartPurchase, kSession, kWrite},
    Operation{"PayForPurchase", &PayForPurchase, kSession, kWrite},
    Operation{"ConfirmPurchase", &ConfirmPurchase, kSession, kWrite},
    Operation{"GetPhotonAuthenticationToken", &GetPhotonAuthenticationToken, kSession, kWrite},
    Operation{"ExecuteCloudScript", &ExecuteCloudScript, kSession, kWrite},
    Operation{"RunCloudScript", &RunCloudScript, kSession, kRead},
};

// Kept out of kOperations, so FindOperation("RedeemCheck") gives nullptr and the pair is had only
// through RedeemOperation. The check starts as a read, the validation as a write.
constexpr Operation kRedeemCheck{"RedeemCheck", &RedeemCheck, kSession, kRead};
constexpr Operation kRedeemValidate{"RedeemValidate", &RedeemValidate, kSession, kWrite};

}  // namespace

const Operation* FindOperation(std::string_view name) {
  // The comparison is of the text, exact and case-sensitive: "getuserdata" finds no row and gives
  // nullptr, which the caller has to test before use.
  const auto it = std::find_if(kOperations.begin(), kOperations.end(),
                               [&](const Operation& op) { return name == op.name; });
  return it == kOperations.end() ? nullptr : &*it;
}

const Operation& RedeemOperation(bool validation) { return validation ? kRedeemValidate : kRedeemCheck; }

}  // namespace server
