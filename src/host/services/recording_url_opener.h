#pragma once
// A URL opener that remembers the addresses asked for: headless runs and tests
// (only that), or a window whose state is dumped (and then opens them too).
#include <memory>
#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace bf {

class RecordingUrlOpener final : public UrlOpener {
 public:
  RecordingUrlOpener() = default;
  explicit RecordingUrlOpener(std::unique_ptr<UrlOpener> next) : next_(std::move(next)) {}

  bool open(std::string_view url) override {
    opened_.emplace_back(url);
    return next_ ? next_->open(url) : true;
  }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::unique_ptr<UrlOpener> next_;
  std::vector<std::string> opened_;
};

}  // namespace bf
