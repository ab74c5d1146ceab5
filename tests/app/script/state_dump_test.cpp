#include "app/script/state_dump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "platform/prefs.h"
#include "script_fixture.h"
#include "support/test_world.h"

namespace bf::script {
namespace {

std::string keyName(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "key%06d", i);
  return buf;
}

// A state far bigger than any level: 100,000 stored keys and 1,000 rivals, each
// with a named child. The dump used to search its object for every key it
// added, which took minutes here; the ctest timeout catches a relapse.
TEST(StateDump, AHugeStateDumpsWholeAndInOrder) {
  constexpr int kKeys = 100'000;
  constexpr int kRivals = 1'000;
  auto world = test::makeWorld();
  for (int i = kKeys - 1; i >= 0; --i) world->prefs().setInt(keyName(i), i);
  for (int i = 0; i < kRivals; ++i) {
    GameObject& r = world->createObject("Rival");
    r.setTag("Enemy");
    r.addComponent<test::Probe>().count = i;
    world->createObject("Sight", &r);
  }

  StateDump dump(*world);
  const auto started = std::chrono::steady_clock::now();
  const Json state = dump.build();
  const std::string text = jsonText(state);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  RecordProperty("dump_seconds", std::to_string(seconds));
  std::printf("dump of %d keys and %d rivals: %.3f s, %zu bytes\n", kKeys, kRivals, seconds, text.size());

  const Json& prefs = state["prefs"];
  ASSERT_EQ(prefs.size(), static_cast<std::size_t>(kKeys));
  // Sorted by key whatever the order written, each with its own value.
  int i = 0;
  for (auto it = prefs.begin(); it != prefs.end(); ++it, ++i) {
    ASSERT_EQ(it.key(), keyName(i));
    ASSERT_EQ(it.value(), i);
  }

  const Json& objects = state["objects"];
  ASSERT_EQ(objects.size(), static_cast<std::size_t>(2 * kRivals));
  auto it = objects.begin();
  for (int r = 1; r <= kRivals; ++r) {
    const std::string suffix = r == 1 ? "" : "#" + std::to_string(r);
    ASSERT_EQ(it.key(), "Rival" + suffix);
    ++it;
    ASSERT_EQ(it.key(), "Sight" + suffix);
    ++it;
  }

  const Json& components = state["components"];
  ASSERT_EQ(components.size(), static_cast<std::size_t>(kRivals));
  EXPECT_EQ(components["Probe"]["count"], 0);
  EXPECT_EQ(components["Probe#1000"]["count"], kRivals - 1);
  EXPECT_EQ(state["actors"].size(), static_cast<std::size_t>(kRivals));
  EXPECT_NE(text.find("\"Rival#1000\":{"), std::string::npos);
}

}  // namespace
}  // namespace bf::script
