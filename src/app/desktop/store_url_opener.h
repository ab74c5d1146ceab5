#pragma once
// The rate-us link names the phone's store (market://details?id=APP). A desktop
// has no such handler, so the desktop game opens the store's web page for the
// same app instead, through the desktop opener (which runs no shell).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/url_opener.h"

namespace bf::desktop {

// The web address a desktop opens for `url`: a market:// details link becomes
// the store's https page; any other address comes back unchanged. Empty, with
// the reason in `error`, for a market:// link without a well-formed app id.
std::string desktopAddress(std::string_view url, std::string& error);

class StoreUrlOpener final : public UrlOpener {
 public:
  StoreUrlOpener(std::unique_ptr<UrlOpener> next, std::function<void(const std::string&)> report);
  bool open(std::string_view url) override;

 private:
  std::unique_ptr<UrlOpener> next_;
  std::function<void(const std::string&)> report_;
};

}  // namespace bf::desktop
