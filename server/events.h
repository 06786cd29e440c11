#pragma once
// Player events: appended with their name, the client's timestamp, the time received, and the
// "Subject" and "Body" texts of their body.

#include "server/context.h"

namespace server {

Json WritePlayerEvent(Context& ctx, const Json& body);

}  // namespace server
