/*
 * Checks the recorders that serve haptics and URL opening in a test world, and the rules by which
 * the desktop opener accepts an address. The recorders keep what they are given, per world, for
 * the test to read. The desktop opener gets its spawn function from the test, so no program is
 * started: the function's return value decides whether the opening succeeded.
 */
#include <gtest/gtest.h>

#include "host/services/desktop_url_opener.h"
#include "host/services/recording_haptics.h"
#include "host/services/recording_url_opener.h"
#include "platform/log.h"
#include "support/test_world.h"

namespace bf {
namespace {

TEST(Haptics, ImpactsAreRecordedInOrder) {
  auto w = test::makeWorld();
  Haptics::of(*w).impact(HapticImpact::Medium);
  Haptics::of(*w).impact(HapticImpact::Light);
  Haptics::of(*w).impact(HapticImpact::Heavy);
  auto* rec = dynamic_cast<RecordingHaptics*>(&Haptics::of(*w));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->impacts(), (std::vector<HapticImpact>{HapticImpact::Medium, HapticImpact::Light, HapticImpact::Heavy}));
  EXPECT_EQ(hapticName(HapticImpact::Heavy), "heavy");
  // Another world keeps its own.
  auto other = test::makeWorld();
  EXPECT_TRUE(dynamic_cast<RecordingHaptics&>(Haptics::of(*other)).impacts().empty());
}

TEST(UrlOpener, HeadlessRecordsEveryAddress) {
  auto w = test::makeWorld();
  // The recorder takes a market address, which the desktop opener refuses.
  EXPECT_TRUE(UrlOpener::of(*w).open("market://details?id=x"));
  EXPECT_EQ(dynamic_cast<RecordingUrlOpener&>(UrlOpener::of(*w)).opened(), (std::vector<std::string>{"market://details?id=x"}));
}

TEST(DesktopUrlOpener, OnlyPlainWebAddressesReachTheOpener) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/app?id=1&x=2", true},
      {"HTTP://example.com", true},
      {"market://details?id=com.x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-n https://example.com", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/$(reboot)\n", false},
      {"", false},
  };
  auto w = test::makeWorld();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    std::vector<std::vector<std::string>> spawned;
    // An empty optional means the program started; a string is the reason why it did not.
    DesktopUrlOpener opener(w->log(), [&](const std::vector<std::string>& argv) -> std::optional<std::string> {
      spawned.push_back(argv);
      return std::nullopt;
    });
    // Counted before the call, so a refusal has to add a line of its own.
    const std::size_t logged = w->log().lineCount();
    EXPECT_EQ(opener.open(c.url), c.opened);
    if (c.opened) {
      // The address is one argument of its own; nothing runs it through a shell.
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(spawned.empty());
      EXPECT_GT(w->log().lineCount(), logged) << "a refusal says why";
    }
  }
}

TEST(DesktopUrlOpener, ASpawnFailureIsReported) {
  auto w = test::makeWorld();
  DesktopUrlOpener opener(w->log(), [](const std::vector<std::string>&) -> std::optional<std::string> {
    return "could not start xdg-open: No such file or directory";
  });
  EXPECT_FALSE(opener.open("https://example.com"));
  EXPECT_NE(w->log().lines().back().find("could not start"), std::string::npos);
}

}  // namespace
}  // namespace bf
