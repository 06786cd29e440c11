#include "platform/services/log_viewer.h"

#include "platform/engine/device.h"

namespace engine::services {

LogViewer& LogViewer::Current() { return Device::Current().Get<LogViewer>(); }

}  // namespace engine::services
