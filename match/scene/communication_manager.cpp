#include "match/scene/communication_manager.h"

#include "platform/engine/device.h"

namespace {
struct ChannelSlot {
  std::optional<CommunicationManager::SpamChannel> emoticons;
};
}  // namespace

std::optional<CommunicationManager::SpamChannel>& CommunicationManager::emoticons() {
  return engine::Device::Current().Get<ChannelSlot>().emoticons;
}

void CommunicationManager::SetEmoticonsChannel(int timeFrameSeconds, int countAllowed) {
  emoticons() = SpamChannel(timeFrameSeconds, countAllowed);
}

bool CommunicationManager::SpamChannel::isAllowCommunication() {
  int64_t now = engine::Device::Current().time().UtcNowMilliseconds();
  int64_t oldest = now - static_cast<int64_t>(TimeFrame) * 1000;
  while (!times.empty() && times.front() < oldest) times.pop_front();
  if (static_cast<int>(times.size()) >= CountAllowed) return false;
  times.push_back(now);
  return true;
}

void CommunicationManager::ResetEmoticonsChannel() {
  if (auto& channel = emoticons()) channel->Clear();
}
