/*
 * Carries a message from the code that logs it to a list of sinks. The free functions look up the
 * current device's log, which drops lines below its minimum, stamps the rest with the frame number
 * and hands them to its sinks in the order they were added. Log and CaptureSink each guard their
 * own list with a mutex, while the console and file sinks have none and depend on the lock Log
 * holds while it writes.
 */
#include "platform/engine/log.h"

#include <cstdio>

#include "platform/engine/device.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void ConsoleSink::Write(const LogEntry& entry) {
  if (entry.level < minimum_) return;
  std::FILE* out = entry.level == LogLevel::Info ? stdout : stderr;
  std::fprintf(out, "[%s] %s\n", LogLevelName(entry.level), entry.message.c_str());
  std::fflush(out);
}

// When the file can't be opened file_ stays null, and Write then drops every line without an
// error; IsOpen tells the two cases apart.
FileSink::FileSink(const std::string& path) { file_ = std::fopen(path.c_str(), "a"); }

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

void FileSink::Write(const LogEntry& entry) {
  if (!file_) return;
  std::fprintf(file_, "%ld [%s] %s\n", entry.frame, LogLevelName(entry.level), entry.message.c_str());
  std::fflush(file_);
}

void CaptureSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
  // Takes no lock here because Count takes it, and locking a std::mutex twice on one thread is not
  // allowed.
  return Count(level, text) > 0;
}

bool CaptureSink::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}

int CaptureSink::Count(LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_) n += e.level == level;
  return n;
}

int CaptureSink::Count(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_) n += e.level == level && e.message.find(text) != std::string::npos;
  return n;
}

std::vector<LogEntry> CaptureSink::Entries() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can walk it while other threads go on writing.
  return entries_;
}

std::vector<LogEntry> CaptureSink::Entries(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<LogEntry> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e);
  return out;
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

void Log::Write(LogLevel level, std::string_view message) {
  if (level < minimum_) return;
  // Without a frame source the entry carries frame 0.
  LogEntry entry{level, std::string(message), frame_ ? *frame_ : 0};
  // Held while the sinks run, so a sink must not write to this log or change its sinks from inside
  // Write.
  std::lock_guard lock(mutex_);
  for (auto& sink : sinks_) sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  std::lock_guard lock(mutex_);
  std::erase(sinks_, sink);
}

void Log::ClearSinks() {
  std::lock_guard lock(mutex_);
  sinks_.clear();
}

namespace {
void WriteCurrent(LogLevel level, std::string_view message) {
  if (Device* d = Device::CurrentOrNull()) {
    d->log().Write(level, message);
  } else {
    // A string_view need not end in a null character, so the length is passed as the precision.
    std::fprintf(stderr, "[%s] (no device) %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                 message.data());
  }
}
}  // namespace

void LogInfo(std::string_view message) { WriteCurrent(LogLevel::Info, message); }
void LogWarning(std::string_view message) { WriteCurrent(LogLevel::Warning, message); }
void LogError(std::string_view message) { WriteCurrent(LogLevel::Error, message); }

}  // namespace engine
