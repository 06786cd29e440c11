#pragma once
// Hands a web address to the system's browser. Only https addresses are opened.

#include <string>

namespace engine {

// An https address with a host and no blank, control character or fragment.
bool IsOpenableAddress(const std::string& url);
// False when the address is refused or the opener could not be started.
bool OpenWithSystem(const std::string& url);

}  // namespace engine
