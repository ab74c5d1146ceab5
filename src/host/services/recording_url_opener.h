#pragma once
// A URL opener that only remembers the addresses asked for: headless runs and tests.
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace bf {

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url) override {
    opened_.emplace_back(url);
    return true;
  }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace bf
