#pragma once
// The network manager: the parts the match model and the diagnostic log call.

#include <functional>
#include <string>

class JekNetworkManager {
 public:
  static JekNetworkManager& Instance();

  // Cuts the text into pieces of 9000 characters and writes them in order as the player events
  // "GameLogger" with the subject "Update_Part <label>: <n>/<count>", each after the previous
  // one has been answered; `done` hears whether every piece was written.
  void WriteEvent(const std::string& label, const std::string& text, std::function<void(bool written)> done = nullptr);

  static constexpr size_t kPieceLength = 9000;
};
