#pragma once
// Hands a web address to the system's browser. Only http and https addresses are opened.

#include <string>

namespace engine {

// False when the address is refused or the opener could not be started.
bool OpenWithSystem(const std::string& url);

}  // namespace engine
