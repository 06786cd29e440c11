#pragma once
// The opt-in diagnostic log of matches: time-stamped lines in a buffer, saved into a stored
// setting of the device and uploaded to the backend as "GameLogger" player events.

#include <string>
#include <vector>

namespace MirellFramework {

class GameLogger {
 public:
  // The size limit of the buffer, of the stored text and of one uploaded event.
  static constexpr size_t kLimit = 9000;
  // The stored text kept while uploads keep failing: the newest characters up to this size.
  static constexpr size_t kStoredBound = 4 * kLimit;

  static bool enable();
  static void SetEnable(bool value);
  // "GameLogger" followed by the signed-in player's backend id: the key of the stored log.
  static std::string NameOfLogger();
  static const std::string& Buffer();

  // "<side>-><text1>:<text2>" (and ":<text3>", or the format filled with {0}, {1} ...).
  static void AddEvent(const std::string& side, const std::string& text1, const std::string& text2);
  static void AddEvent(const std::string& side, const std::string& text1, const std::string& text2,
                       const std::string& text3);
  static void AddEvent(const std::string& side, const std::string& text1, const std::string& text2,
                       const std::string& format, const std::vector<std::string>& values);
  static void AddText(const std::string& label, const std::string& message);
  static void AddText(const std::string& message);
  static void TakeSnapShot(const std::string& label);
  static void CheckSize();
  static void Save();
  static void Update(const std::string& reason = "");
  // An upload is under way (its text stays stored until it is written).
  static bool uploading();
};

}  // namespace MirellFramework
