/*
 * Checks that one log keeps lines from several threads whole and that two logs never mix theirs.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/world_log.h"

namespace bf {
namespace {

TEST(WorldLog, RecordsEveryLineFromManyThreadsWhole) {
  WorldLog log("threads", false);
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&log, t] {
      for (int i = 0; i < 500; ++i) log.info("writer " + std::to_string(t) + " line " + std::to_string(i));
    });
  }
  // Reading starts after the joins, so the count is exact: 4 x 500 = 2000.
  for (auto& w : writers) w.join();
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 2000u);
  for (const auto& l : lines) EXPECT_EQ(l.rfind("writer ", 0), 0u) << l;
}

TEST(WorldLog, TwoLogsKeepTheirOwnLines) {
  WorldLog a("a", false), b("b", false);
  a.warn("only in a");
  EXPECT_EQ(a.lineCount(), 1u);
  EXPECT_EQ(b.lineCount(), 0u);
  EXPECT_EQ(a.lines().front(), "only in a");
}

}  // namespace
}  // namespace bf
