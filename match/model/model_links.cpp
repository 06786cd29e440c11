/*
 * Finds the slot set through the engine's current device.
 */
#include "match/model/model_links.h"

#include "platform/engine/device.h"

ModelLinks& ModelLinks::Current() { return engine::Device::Current().Get<ModelLinks>(); }
