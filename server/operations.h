#pragma once
// The operations of the service, by name. Nothing but this table maps a request to code.

#include <string_view>

#include "server/context.h"

namespace server {

struct Operation {
  const char* name;
  Json (*handler)(Context&, const Json&);
  bool needsSession;
  // Runs first in a read transaction; a handler that must write starts again in a write one.
  bool startsAsRead;
};

const Operation* FindOperation(std::string_view name);
// The redemption's two operations, served at GET /Redeem only: "RedeemCheck" and
// "RedeemValidate".
const Operation& RedeemOperation(bool validation);

}  // namespace server
