#include "framework/services/game_logger.h"

#include "framework/services/service_links.h"
#include "platform/engine/device.h"

namespace MirellFramework {

namespace {

struct LoggerState {
  std::string buffer;
  bool enable = false;
  bool uploading = false;
  // While an upload runs: how many characters at the front of the stored text it sends.
  size_t sentLength = 0;
};

LoggerState& State() { return engine::Device::Current().Get<LoggerState>(); }

std::string Header() {
  auto& links = ServiceLinks::Current();
  std::optional<std::string> time = links.serverTimeShort ? links.serverTimeShort() : std::nullopt;
  return "[" + time.value_or("") + "]";
}

void Append(const std::string& text) {
  State().buffer += Header() + text + "\n";
  GameLogger::CheckSize();
}

std::string Fill(const std::string& format, const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string::npos) {
        std::string number = format.substr(i + 1, close - i - 1);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
          size_t index = std::stoul(number);
          if (index < values.size()) out += values[index];
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

engine::Settings& Stored() { return engine::Device::Current().settings(); }

// Keeps the newest characters of the stored text within its bound, with a marker line. What the
// cut takes from the part that an upload under way sends is no longer there to remove after it.
void Bound(std::string& stored) {
  if (stored.size() <= GameLogger::kStoredBound) return;
  const std::string marker = "[older lines dropped]\n";
  const size_t cut = stored.size() - (GameLogger::kStoredBound - marker.size());
  stored = marker + stored.substr(cut);
  LoggerState& state = State();
  if (state.uploading) state.sentLength = state.sentLength > cut ? marker.size() + (state.sentLength - cut) : 0;
}

}  // namespace

bool GameLogger::enable() { return State().enable; }
void GameLogger::SetEnable(bool value) { State().enable = value; }
const std::string& GameLogger::Buffer() { return State().buffer; }
bool GameLogger::uploading() { return State().uploading; }

std::string GameLogger::NameOfLogger() {
  auto& links = ServiceLinks::Current();
  return "GameLogger" + (links.playerId ? links.playerId() : std::string());
}

void GameLogger::AddEvent(const std::string& side, const std::string& text1, const std::string& text2) {
  if (!enable()) return;
  Append(side + "->" + text1 + ":" + text2);
}

void GameLogger::AddEvent(const std::string& side, const std::string& text1, const std::string& text2,
                          const std::string& text3) {
  if (!enable()) return;
  Append(side + "->" + text1 + ":" + text2 + ":" + text3);
}

void GameLogger::AddEvent(const std::string& side, const std::string& text1, const std::string& text2,
                          const std::string& format, const std::vector<std::string>& values) {
  if (!enable()) return;
  Append(side + "->" + text1 + ":" + text2 + ":" + Fill(format, values));
}

void GameLogger::AddText(const std::string& label, const std::string& message) {
  if (!enable()) return;
  Append(label + ":" + message);
}

void GameLogger::AddText(const std::string& message) {
  if (!enable()) return;
  Append(message);
}

void GameLogger::TakeSnapShot(const std::string& label) {
  if (!enable()) return;
  auto& links = ServiceLinks::Current();
  std::string& buffer = State().buffer;
  buffer += label + "\n";
  buffer += (links.serverTime ? links.serverTime() : std::string()) + "\n";
  if (links.matchSnapshot)
    for (const auto& line : links.matchSnapshot()) buffer += line + "\n";
  CheckSize();
}

void GameLogger::CheckSize() {
  LoggerState& state = State();
  if (state.buffer.size() <= kLimit) return;
  // With nothing stored there is nothing to send: the buffer waits for the next Save, and this
  // is not reported again for every further line.
  if (!Stored().HasKey(NameOfLogger())) return;
  Update("Auto Send");
}

void GameLogger::Save() {
  if (!enable()) return;
  LoggerState& state = State();
  engine::LogError("save Gamelogger:" + state.buffer);
  const std::string key = NameOfLogger();
  auto& settings = Stored();
  if (settings.HasKey(key)) {
    std::string stored = settings.GetString(key) + state.buffer;
    Bound(stored);
    settings.SetString(key, stored);
    settings.Save();
    state.buffer.clear();
    if (stored.size() > kLimit) Update("Auto Send 1");
  } else if (!state.buffer.empty()) {
    std::string stored = state.buffer;
    Bound(stored);
    settings.SetString(key, stored);
    state.buffer.clear();
    settings.Save();
    if (stored.size() > kLimit) Update("Auto Send");
  }
}

void GameLogger::Update(const std::string& reason) {
  if (!enable()) return;
  LoggerState& state = State();
  const std::string key = NameOfLogger();
  auto& settings = Stored();
  engine::LogError("Update save Gamelogger:" + reason + " " + state.buffer);
  // Nothing stored, or an upload under way (one at a time; the stored text stays until it has
  // been written): nothing to send now, and the buffer waits.
  if (state.uploading || !settings.HasKey(key)) {
    engine::LogError("SaveAndSendfull here 0");
    return;
  }
  const std::string stored = settings.GetString(key);
  std::string text;
  if (state.buffer.empty()) {
    text = "Append start local:" + key + stored + "\n" + "Append end local:" + key + "\n";
  } else {
    text = state.buffer + "\n" + "Append start local to existing Buffer:" + key + "\n" + stored + "\n" +
           "Append end local to existing Buffer:" + key + "\n";
    // The buffer joins the stored text until the upload is written, so a failure loses nothing.
    std::string kept = stored + state.buffer;
    Bound(kept);
    settings.SetString(key, kept);
    state.buffer.clear();
  }
  state.sentLength = settings.GetString(key).size();
  engine::LogError("SaveAndSendfull here " + std::to_string(text.size()));
  auto done = [key](bool written) {
    LoggerState& s = State();
    s.uploading = false;
    if (!written) return;
    // Remove what was sent; lines stored meanwhile stay.
    auto& store = Stored();
    std::string now = store.GetString(key);
    std::string rest = now.size() > s.sentLength ? now.substr(s.sentLength) : "";
    if (rest.empty()) {
      store.DeleteKey(key);
    } else {
      store.SetString(key, rest);
    }
    store.Save();
  };
  auto& links = ServiceLinks::Current();
  if (!text.empty() && text.size() <= kLimit) {
    engine::LogError("SaveAndSend full " + text);
    if (!links.writeEvent) return;
    state.uploading = true;
    links.writeEvent("GameLogger", "Update " + reason, text, done);
  } else if (links.writeEventInPieces) {
    state.uploading = true;
    links.writeEventInPieces(reason, text, done);
  }
}

}  // namespace MirellFramework
