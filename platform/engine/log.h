#pragma once
// Device log: three levels, any number of sinks.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
  long frame;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

// Writes "[level] message" to stdout (info) or stderr (warning, error); markup is kept as text.
class ConsoleSink : public LogSink {
 public:
  explicit ConsoleSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
  void Write(const LogEntry& entry) override;

 private:
  LogLevel minimum_;
};

// Appends lines to a file; opened once, flushed after every line.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::string& path);
  ~FileSink() override;
  void Write(const LogEntry& entry) override;
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every line in memory for tests.
class CaptureSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
  // Whether a line of that level contains the text.
  bool Contains(LogLevel level, std::string_view text) const;
  bool Contains(std::string_view text) const;
  int Count(LogLevel level) const;
  int Count(LogLevel level, std::string_view text) const;
  std::vector<LogEntry> Entries() const;
  std::vector<LogEntry> Entries(LogLevel level) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

class Log {
 public:
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
  void Write(LogLevel level, std::string_view message);

  void AddSink(std::shared_ptr<LogSink> sink);
  void RemoveSink(const std::shared_ptr<LogSink>& sink);
  void ClearSinks();
  void SetFrameSource(const long* frame) { frame_ = frame; }
  // Lines below this level are dropped before any sink sees them.
  void SetMinimumLevel(LogLevel level) { minimum_ = level; }
  LogLevel minimumLevel() const { return minimum_; }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
  const long* frame_ = nullptr;
  std::atomic<LogLevel> minimum_{LogLevel::Info};
};

// The current device's log; a line written with no current device goes to stderr.
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

}  // namespace engine
