// The layout loader on any bytes: it must never throw, never crash, and answer
// either a layout or one error, never both. The loader's catch-alls for a JSON
// exception ("unreadable: ...") are our own slips, so reaching one fails here too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "content/level_layout.h"

namespace {

// The file's own level number when it has one, so the fuzzer gets past the name
// check and into the fields; otherwise any number.
int levelNumberOf(const std::string& text) {
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) {
    const auto it = doc.find("level");
    if (it != doc.end() && it->is_number_integer()) {
      const auto n = it->get<std::int64_t>();
      if (n >= 0 && n <= 100'000) return static_cast<int>(n);
    }
  }
  return 1;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "level layout: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const bf::LevelLoadResult r = bf::parseLevelLayout(text, "Fuzz.json", levelNumberOf(text));
  if (r.ok() == !r.error.empty()) fault("a layout and an error at once, or neither", r.error);
  // Field names in the message are the file's own text, so only a file without
  // the word can show that the message came from a catch-all.
  if (text.find("unreadable") == std::string::npos && r.error.find("unreadable: ") != std::string::npos)
    fault("a JSON exception reached the catch-all", r.error);
  return 0;
}
