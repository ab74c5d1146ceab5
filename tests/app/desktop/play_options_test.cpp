/*
 * Checks that window-size strings parse strictly and that the default data directory comes from
 * XDG_DATA_HOME or, failing that, HOME, with a scoped guard overriding the process's environment
 * for each check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/desktop/play.h"

namespace bf::desktop {
namespace {

TEST(PlayOptions, WindowSizesAreWidthByHeightWithinLimits) {
  const std::pair<const char*, bool> cases[] = {
      {"540x960", true}, {"64x8192", true}, {"63x960", false},   {"540x8193", false}, {"540x", false},
      {"x960", false},   {"540X960", false}, {"540x960x2", false}, {"-540x960", false}, {" 540x960", false},
      {"", false},
  };
  for (const auto& [text, ok] : cases) {
    // Both values lie below the accepted 64, so a half-parsed "540x" that stored its width would
    // show.
    int w = 1, h = 2;
    EXPECT_EQ(parseWindowSize(text, w, h), ok) << text;
    if (!ok) {
      EXPECT_EQ(w, 1) << "a refused size leaves the old one: " << text;
      EXPECT_EQ(h, 2) << text;
    }
  }
  int w = 0, h = 0;
  ASSERT_TRUE(parseWindowSize("600x900", w, h));
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 900);
}

// Sets an environment variable for one scope and puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied before the change, since setenv or unsetenv may invalidate getenv's pointer; an empty
    // optional means the variable was unset, not empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Not copied: the name must outlive the guard, as the literals here do.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PlayOptions, TheDataDirectoryFollowsTheDesktopsConvention) {
  {
    EnvVar xdg("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(defaultDataDir(), std::filesystem::path("/srv/data/brawlfield"));
  }
  EnvVar xdg("XDG_DATA_HOME", "");  // set but empty counts as unset
  EnvVar home("HOME", "/home/pat");
  EXPECT_EQ(defaultDataDir(), std::filesystem::path("/home/pat/.local/share/brawlfield"));
}

}  // namespace
}  // namespace bf::desktop
