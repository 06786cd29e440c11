#include "platform/engine/system_open.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/engine/log.h"
#include "platform/net/http_client.h"

extern char** environ;

namespace engine {

bool IsOpenableAddress(const std::string& url) {
  const std::optional<net::ParsedUrl> parsed = net::ParseUrl(url);
  return parsed && parsed->schemeHostPort.rfind("https://", 0) == 0;
}

bool OpenWithSystem(const std::string& url) {
  if (!IsOpenableAddress(url)) {
    LogWarning("OpenURL refused (not an https address)");
    return false;
  }
  // No shell: the address is one argument of the opener.
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    LogWarning("OpenURL: no system opener is available");
    return false;
  }
  // Reaped off the main thread, so a slow opener never holds a frame.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
