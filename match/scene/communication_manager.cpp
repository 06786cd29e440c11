/*
 * Keeps at most one emoticon channel per device and puts each send to it before an EmoticonEvent
 * is published. The channel is created by SetEmoticonsChannel, and asking it for permission is
 * also what records the send, so a caller asks once per emoticon.
 */
#include "match/scene/communication_manager.h"

#include "framework/core/application_controller.h"
#include "framework/core/event_dispatcher.h"
#include "framework/services/language_manager.h"
#include "match/scene/game_message_panel.h"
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
  // With TimeFrame 30 and CountAllowed 2, sends at 0 s and 10 s refuse one at 20 s, while at 31 s
  // the first has left the window and a send passes. A refused try is not recorded, so it does not
  // prolong the wait.
  int64_t oldest = now - static_cast<int64_t>(TimeFrame) * 1000;
  while (!times.empty() && times.front() < oldest) times.pop_front();
  if (static_cast<int>(times.size()) >= CountAllowed) return false;
  times.push_back(now);
  return true;
}

void CommunicationManager::ResetEmoticonsChannel() {
  if (auto& channel = emoticons()) channel->Clear();
}

bool CommunicationManager::SendEmoticons(KindOfEmoticon kind, uint8_t index) {
  auto& channel = emoticons();
  if (!channel) return false;
  if (channel->isAllowCommunication()) {
    MirellFramework::ApplicationController::Events().Publish(std::make_shared<EmoticonEvent>(PlayerType::OWNER, kind, index));
    return true;
  }
  if (UserMessagePanel* notice = UserMessagePanel::CurrentOrNull()) {
    notice->Open();
    notice->SetMessage(MirellFramework::LanguageManager::Text("spam_emoticon_warning"), 2.5f);
  }
  return false;
}
