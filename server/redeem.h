#pragma once
// Promotional codes: the check (the reward number, nothing marked) and the validation (checks,
// marks and grants in the request's transaction). Codes are kept as SHA-256 of their text with
// their last four characters for the log.
//
//   GET /Redeem?code=CODE                  -> the reward number as text (+1000000: multi-use)
//   GET /Redeem?code=CODE&validated=true   -> {"Reward","FigureId","Item","Tickets"}
//
// Both need the session ticket in X-Authorization. Other query parameters are ignored.

#include <cstdint>
#include <string>
#include <string_view>

#include "server/context.h"

namespace server {

// Added to the reward number of a multi-use code in the check's answer.
inline constexpr int64_t kMultiUseOffset = 1000000;
// Figures of these ids come with 100 tickets.
inline constexpr int64_t kBonusFiguresFrom = 200, kBonusFiguresTo = 349, kBonusFigureTickets = 100;

// The code as the service compares it: dashes and blanks dropped, letters in upper case.
std::string NormalRedeemCode(std::string_view code);
// "...ABCD": the last four characters, the most of a code that a log line shows.
std::string RedeemCodeTail(std::string_view code);

// Adds a code (single-use for everyone, or multi-use once per player) whose reward is a
// catalogue figure or a catalogue bundle holding tickets. Throws std::runtime_error for a code
// that exists, is empty or longer than 64 characters, or a reward that is neither.
void AddRedeemCode(sql::Connection& db, std::string_view code, int64_t reward, bool multiUse, int64_t now);

Json RedeemCheck(Context& ctx, const Json& body);
Json RedeemValidate(Context& ctx, const Json& body);

}  // namespace server
