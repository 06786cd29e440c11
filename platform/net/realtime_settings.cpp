/*
 * Looks the settings up on the current device, so each device has its own.
 */
#include "platform/net/realtime_settings.h"

#include "platform/engine/device.h"

namespace engine::net {

RealtimeSettings& RealtimeSettings::Current() { return Device::Current().Get<RealtimeSettings>(); }

}  // namespace engine::net
