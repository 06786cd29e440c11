/*
 * Fetches the current device's ApplicationInfo, whose version starts out as the build's
 * HOCKEY_VERSION macro.
 */
#include "platform/services/application_info.h"

#include "platform/engine/device.h"

namespace engine::services {

ApplicationInfo::ApplicationInfo() : version(HOCKEY_VERSION) {}

ApplicationInfo& ApplicationInfo::Current() { return Device::Current().Get<ApplicationInfo>(); }

}  // namespace engine::services
