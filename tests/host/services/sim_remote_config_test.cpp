/*
 * Runs the game's remote config start-up against a simulated server, whose answer is a JSON
 * document on disk, and checks threads, frames, outcomes and what is kept between launches. Most
 * tests write the document, build a world on it, call runStartUp and advance enough frames for the
 * chain of check, fetch and activation to end. The chain leaves its results in a StartUp, which
 * the test then compares. A fetched value becomes readable only once it is activated.
 */
#include "host/services/sim_remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/log.h"
#include "services_fixture.h"

namespace bf {
namespace {

// The temporary stream closes at the end of the statement, so the text is on disk when the
// function returns. An existing file is replaced.
void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

SimulatedServiceSettings settingsFor(const std::filesystem::path& dir, const std::string& document) {
  SimulatedServiceSettings s;
  s.dataDir = dir / "data";
  s.remoteConfigDocument = dir / "server.json";
  writeFile(s.remoteConfigDocument, document);
  return s;
}

// The game's start-up: dependency check (plain continuation, on the worker),
// defaults, a fetch whose completion runs on the main thread and activates.
struct StartUp {
  std::thread::id dependencyThread;
  std::thread::id completionThread;
  // Stays 0 when no fetch completes, which the unavailable case relies on.
  std::uint64_t completionFrame = 0;
  TaskStatus fetchStatus = TaskStatus::Pending;
  RemoteConfigInfo info;
  bool activated = false;
};

// Returns before anything has completed. The continuations hold references to w and s, so the
// caller keeps both alive while it runs the frames.
void runStartUp(World& w, StartUp& s) {
  auto& rc = *w.service<RemoteConfig>();
  auto& main = *w.service<MainThread>();
  rc.checkAndFixDependencies().continueWith([&](const Task<DependencyStatus>& t) {
    s.dependencyThread = std::this_thread::get_id();
    if (t.result() != DependencyStatus::Available) {
      w.log().error(std::string("dependencies failed: ") + std::string(dependencyStatusName(t.result())));
      return;
    }
    // Defaults go in before the fetch is asked for, so a read has something to fall back on if the
    // fetch fails. The int64_t is spelled out to pick the integer type of a config value.
    rc.setDefaults({{"config_test_int", std::int64_t{1}}, {"config_test_bool", false}});
    w.log().info("Remote config ready!");
    rc.fetch(0).continueWithOnMainThread(main, [&](const Task<NoResult>& f) {
      s.completionThread = std::this_thread::get_id();
      s.completionFrame = w.time().frameCount;
      s.fetchStatus = f.status();
      s.info = rc.info();
      // A failed or cancelled fetch ends the chain here and leaves activated false.
      if (s.info.lastFetchStatus == LastFetchStatus::Success)
        rc.activate().continueWith([&](const Task<bool>&) { s.activated = true; });
    });
  });
}

TEST(RemoteConfig, FetchIsDoneOnTheWorkerAndCompletesOnTheMainThreadAtAFixedFrame) {
  test::TempDir dir;
  test::ServicesWorld sw(settingsFor(dir.path, R"({"TimeCheck": 30, "LevelNumberShowINT": 3, "ratio": 2.5})"));
  auto& rc = *sw.w().service<RemoteConfig>();
  StartUp s;
  sw.w().runFrame();
  runStartUp(sw.w(), s);  // asked between frames 1 and 2
  // Covers frames 2 to 8. The check completes at frame 2 and the fetch 6 frames later, so this
  // stops exactly on the completion frame, before the activation has taken effect.
  sw.w().runFrames(7);
  EXPECT_NE(s.dependencyThread, std::this_thread::get_id());
  EXPECT_EQ(s.dependencyThread, sw.services->remote.workerThreadId());
  EXPECT_EQ(s.completionFrame, 2u + SimRemoteConfig::kHandOffFrames) << "check at frame 2, fetch 6 frames later";
  EXPECT_EQ(s.completionThread, std::this_thread::get_id());
  EXPECT_EQ(s.fetchStatus, TaskStatus::Completed);
  EXPECT_EQ(s.info.lastFetchStatus, LastFetchStatus::Success);
  EXPECT_FALSE(rc.getValue("TimeCheck").exists()) << "a fetched value is not read before activation";
  EXPECT_EQ(rc.getValue("config_test_int").source, ConfigValueSource::Default);
  sw.w().runFrames(2);
  EXPECT_TRUE(s.activated);
  EXPECT_EQ(rc.getValue("TimeCheck").asInt64(), 30);
  EXPECT_EQ(rc.getValue("LevelNumberShowINT").source, ConfigValueSource::Remote);
  EXPECT_EQ(rc.getValue("ratio").asInt64(), std::nullopt) << "not a whole number";
  EXPECT_EQ(rc.getValue("ratio").asDouble(), 2.5);
  EXPECT_FALSE(rc.getValue("absent").exists());
}

TEST(RemoteConfig, TheSameStartUpGivesTheSameLogToTheLine) {
  auto run = [] {
    test::TempDir dir;
    test::ServicesWorld sw(settingsFor(dir.path, R"({"TimeCheck": 30})"));
    StartUp s;
    // Numbers every frame in the log, so a line written by the worker has to fall between the same
    // two frame lines in each run. Without these markers a shift by one frame could go unseen.
    sw.w().addFrameHook(FrameStep::Update, [&] { sw.w().log().info("frame " + std::to_string(sw.w().time().frameCount)); });
    runStartUp(sw.w(), s);
    sw.w().runFrames(10);
    return sw.w().log().lines();
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_EQ(first, run());
}

TEST(RemoteConfig, FetchOutcomes) {
  struct Case {
    FetchOutcome outcome;
    TaskStatus task;
    LastFetchStatus status;
    FetchFailureReason reason;
  };
  // The reason is compared only for a failed status, so Invalid in the Ok row is a filler. In the
  // Cancel row it is a real expectation: a cancelled fetch counts as failed but gives no reason.
  const Case cases[] = {
      {FetchOutcome::Ok, TaskStatus::Completed, LastFetchStatus::Success, FetchFailureReason::Invalid},
      {FetchOutcome::Fail, TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error},
      {FetchOutcome::Throttle, TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled},
      {FetchOutcome::Cancel, TaskStatus::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Invalid},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::ServicesWorld sw(settingsFor(dir.path, R"({"TimeCheck": 30})"));
    sw.services->remote.setFetchOutcome(c.outcome);
    StartUp s;
    runStartUp(sw.w(), s);
    sw.w().runFrames(10);
    SCOPED_TRACE(static_cast<int>(c.outcome));
    EXPECT_EQ(s.fetchStatus, c.task);
    EXPECT_EQ(s.info.lastFetchStatus, c.status);
    if (c.status == LastFetchStatus::Failure) {
      EXPECT_EQ(s.info.lastFetchFailureReason, c.reason);
    }
    EXPECT_EQ(s.activated, c.outcome == FetchOutcome::Ok);
    // runStartUp sets no default for this key, so it can exist only through an activated fetch.
    EXPECT_EQ(sw.w().service<RemoteConfig>()->getValue("TimeCheck").exists(), c.outcome == FetchOutcome::Ok);
  }
}

TEST(RemoteConfig, UnavailableFailsTheDependencyCheck) {
  test::TempDir dir;
  test::ServicesWorld sw(settingsFor(dir.path, "{}"));
  sw.services->remote.setFetchOutcome(FetchOutcome::Unavailable);
  StartUp s;
  runStartUp(sw.w(), s);
  sw.w().runFrames(10);
  EXPECT_EQ(s.completionFrame, 0u) << "no fetch was made";
  const auto lines = sw.w().log().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("dependencies failed: UnavailableOther"), std::string::npos) << lines.back();
}

TEST(RemoteConfig, ABadDocumentIsAFailedFetchWithAClearLogLine) {
  // Text cut off in the middle, a top level that is no object, and a value of a kind that is not
  // accepted.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"TimeCheck": 30,)", "malformed JSON"},
      {R"([1, 2])", "expected an object"},
      {R"({"TimeCheck": [30]})", "key \"TimeCheck\": expected a number"},
  };
  for (const auto& [doc, message] : cases) {
    test::TempDir dir;
    auto settings = settingsFor(dir.path, doc);
    const auto path = settings.remoteConfigDocument.string();
    test::ServicesWorld sw(settings);
    StartUp s;
    runStartUp(sw.w(), s);
    sw.w().runFrames(10);
    EXPECT_EQ(s.fetchStatus, TaskStatus::Faulted) << doc;
    EXPECT_EQ(s.info.lastFetchFailureReason, FetchFailureReason::Error);
    bool logged = false;
    for (const auto& line : sw.w().log().lines())
      logged |= line.find(path) != std::string::npos && line.find(message) != std::string::npos;
    EXPECT_TRUE(logged) << "no log line names " << path << " and " << message;
  }
}

TEST(RemoteConfig, ActivatedValuesSurviveARelaunch) {
  test::TempDir dir;
  auto settings = settingsFor(dir.path, R"({"TimeCheck": 45})");
  {
    test::ServicesWorld first(settings);
    StartUp s;
    runStartUp(first.w(), s);
    first.w().runFrames(10);
    ASSERT_TRUE(s.activated);
    // Set after the activation, so this value must be saved by its own call and not by the fetch.
    first.services->remote.setActiveValue("LevelNumberShowINT", "4");
  }
  EXPECT_FALSE(std::filesystem::exists(settings.dataDir / (std::string(SimRemoteConfig::kActiveFileName) + ".tmp")));
  writeFile(settings.remoteConfigDocument, R"({"TimeCheck": 99})");  // the server moved on; no fetch this time
  // The first world is gone by now, and this one runs no start-up and no frame. The 45 can
  // therefore come only from the data directory, read while the world is built.
  test::ServicesWorld second(settings);
  auto& rc = *second.w().service<RemoteConfig>();
  EXPECT_EQ(rc.getValue("TimeCheck").asInt64(), 45);
  EXPECT_EQ(rc.getValue("LevelNumberShowINT").asInt64(), 4);

  // Without a data directory nothing is kept.
  SimulatedServiceSettings memoryOnly = settings;
  // The document is still in place, so a missing TimeCheck also shows that building a world does
  // not read it into the active values.
  memoryOnly.dataDir.clear();
  test::ServicesWorld third(memoryOnly);
  EXPECT_FALSE(third.w().service<RemoteConfig>()->getValue("TimeCheck").exists());
}

TEST(RemoteConfig, ServerValuesFromTheControlsOverTheDocument) {
  test::TempDir dir;
  test::ServicesWorld sw(settingsFor(dir.path, R"({"TimeCheck": 30, "LevelNumberShowINT": 2})"));
  // Overrides the document for this key alone: 5 replaces 30, while the other key keeps the
  // document's 2.
  sw.services->remote.setServerValue("TimeCheck", "5");
  StartUp s;
  runStartUp(sw.w(), s);
  sw.w().runFrames(10);
  auto& rc = *sw.w().service<RemoteConfig>();
  EXPECT_EQ(rc.getValue("TimeCheck").asInt64(), 5);
  EXPECT_EQ(rc.getValue("LevelNumberShowINT").asInt64(), 2);
}

}  // namespace
}  // namespace bf
