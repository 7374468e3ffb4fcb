#pragma once
// The demo catalogue server that tests/wine/scenario-catalog starts.
#include <cstdlib>
#include <string>

namespace korvane::win32::testing_support {

// Its base address ("http://127.0.0.1:PORT"), or empty when the tests run
// without it (they are then skipped).
inline std::string demo_server_base(const char* variable = "KORVANE_DEMO_SERVER") {
  const char* base = std::getenv(variable);
  return base ? base : "";
}

}  // namespace korvane::win32::testing_support
