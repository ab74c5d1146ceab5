/*
 * Maps store links to the store's web page before an address goes to the next opener.
 * desktopAddress checks and rewrites, keeping no state between calls; open takes an empty result
 * as a refusal, passes the reason to the report callback if there is one, and does not call the
 * next opener.
 */
#include "app/desktop/store_url_opener.h"

#include <cctype>

namespace bf::desktop {

namespace {

constexpr std::string_view kMarketDetails = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  // tolower is undefined for negative values, so bytes from 0x80 up go through unsigned char
  // first.
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// App ids are dotted names of letters, digits and underscores.
bool wellFormedAppId(std::string_view id) {
  if (id.empty() || id.front() == '.' || id.back() == '.') return false;
  for (char ch : id) {
    const auto c = static_cast<unsigned char>(ch);
    if (!std::isalnum(c) && c != '_' && c != '.') return false;
  }
  return true;
}

}  // namespace

std::string desktopAddress(std::string_view url, std::string& error) {
  error.clear();
  // Tests the bare scheme, so that a market link of another kind is refused below instead of
  // passing as an ordinary address.
  if (!startsWithNoCase(url, "market:")) return std::string(url);
  if (!startsWithNoCase(url, kMarketDetails)) {
    error = "refused to open '" + std::string(url) + "': only market://details?id=APP links have a web page";
    return {};
  }
  // Cut by length, which holds whatever the letter case of the prefix. An id followed by a further
  // parameter fails the next check, since only letters, digits, dots and underscores pass.
  const std::string_view id = url.substr(kMarketDetails.size());
  if (!wellFormedAppId(id)) {
    error = "refused to open '" + std::string(url) + "': the app id is not a dotted name of letters and digits";
    return {};
  }
  return std::string(kStorePage) + std::string(id);
}

StoreUrlOpener::StoreUrlOpener(std::unique_ptr<UrlOpener> next, std::function<void(const std::string&)> report)
    : next_(std::move(next)), report_(std::move(report)) {}

bool StoreUrlOpener::open(std::string_view url) {
  std::string error;
  const std::string address = desktopAddress(url, error);
  if (address.empty()) {
    if (report_) report_(error);
    return false;
  }
  return next_->open(address);
}

}  // namespace bf::desktop
