// The scenario script parser on any text: a bad script is a ScriptError naming a
// line of the script; any other exception, a crash or a line out of range is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/script/script.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "script: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A line can only be named if it exists (0: the script as a whole).
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  try {
    const bf::script::Script s = bf::script::parseScript(text, "fuzz.script");
    for (const auto& c : s.commands)
      if (c.line < 1 || c.line > lines) fault("a command on a line the text has not", std::to_string(c.line));
  } catch (const bf::script::ScriptError& e) {
    if (e.line() < 0 || e.line() > lines) fault("an error on a line the text has not", std::to_string(e.line()));
    if (std::string(e.what()).empty()) fault("an error that says nothing", std::to_string(e.line()));
  }
  return 0;
}
