/*
 * Pins down how a market link becomes a web address on the desktop, and that odd ids or other
 * market actions are refused. The first test feeds a table of links straight to desktopAddress.
 * The second goes through StoreUrlOpener, with a Recorder behind it, to see what is handed on and
 * what is reported.
 */
#include "app/desktop/store_url_opener.h"

#include <gtest/gtest.h>

#include <vector>

namespace bf::desktop {
namespace {

// Writes into a vector owned by the test, because the opener under test takes ownership of the
// Recorder itself. The vector must outlive both.
class Recorder final : public UrlOpener {
 public:
  explicit Recorder(std::vector<std::string>& seen) : seen_(seen) {}
  bool open(std::string_view url) override {
    seen_.emplace_back(url);
    return true;
  }

 private:
  std::vector<std::string>& seen_;
};

TEST(StoreUrl, MarketLinksBecomeTheStoreWebPageOthersPassUnchanged) {
  struct Case {
    const char* url;
    const char* address;  // empty: refused
  };
  const Case cases[] = {
      {"market://details?id=com.tarnwick.brawlfield", "https://play.google.com/store/apps/details?id=com.tarnwick.brawlfield"},
      {"MARKET://details?id=a.b_c1", "https://play.google.com/store/apps/details?id=a.b_c1"},
      {"https://example.com/x", "https://example.com/x"},
      {"market://details?id=", ""},
      {"market://details?id=a;rm -rf ~", ""},
      {"market://details?id=a b", ""},
      {"market://details?id=a&b=$(id)", ""},
      {"market://details?id=.hidden", ""},
      {"market://search?q=brawl", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string error;
    EXPECT_EQ(desktopAddress(c.url, error), c.address);
    // The error text must be set exactly when the address is empty.
    EXPECT_EQ(error.empty(), *c.address != '\0');
  }
}

TEST(StoreUrl, TheOpenerHandsOnTheWebPageAndReportsARefusal) {
  std::vector<std::string> seen, reports;
  StoreUrlOpener opener(std::make_unique<Recorder>(seen), [&](const std::string& m) { reports.push_back(m); });
  EXPECT_TRUE(opener.open("market://details?id=com.x.y"));
  EXPECT_FALSE(opener.open("market://details?id=$(reboot)"));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "https://play.google.com/store/apps/details?id=com.x.y");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("refused"), std::string::npos);
}

}  // namespace
}  // namespace bf::desktop
