// The remote configuration's start-up in a world of its own: the lines it logs
// and the "Data_Ready" flag for each way a fetch can end, the local defaults,
// activation that is started but not awaited, and the branches of the fetch
// info that the simulated service never reports.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/pref_keys.h"
#include "host/services/main_thread_queue.h"
#include "host/services/services_fixture.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "services/firebase_remote_config.h"

namespace bf {
namespace {

// A world over simulated services whose remote document holds two known values. The directory is
// declared before the world and so destroyed after it, which keeps the document in place for as
// long as the services may read it.
struct RemoteWorld {
  test::TempDir dir;
  std::unique_ptr<test::ServicesWorld> sw;

  explicit RemoteWorld(ServiceThreading threading = ServiceThreading::Lockstep) {
    SimulatedServiceSettings s;
    s.remoteConfigDocument = dir.path / "server.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the services are built.
    std::ofstream(s.remoteConfigDocument) << R"({"TimeCheck": 45, "LevelNumberShowINT": 3})";
    s.threading = threading;
    sw = std::make_unique<test::ServicesWorld>(std::move(s));
  }
  World& w() { return sw->w(); }
  SimRemoteConfig& remote() { return sw->services->remote; }
  // Only adds the component. Its start-up work happens in the frames that follow, so the test has
  // to run the world afterwards.
  FireBaseRemoteConfig& start() {
    GameObject& g = w().createObject(FireBaseRemoteConfig::kClassName);
    return g.addComponent<FireBaseRemoteConfig>();
  }
  // Returns -1 when the key was never written, which keeps that case apart from a flag cleared to
  // 0.
  int dataReady() { return w().prefs().getInt(keys::dataReady, -1); }
};

TEST(FireBaseRemoteConfig, EachWayAFetchEndsLogsItsLinesAndSetsTheFlag) {
  struct Case {
    const char* what;
    FetchOutcome outcome;
    std::vector<std::string> tail;  // after "Remote config ready!" and "Fetching data..."
    int dataReady;
  };
  // The first line of a tail tells how the fetch ended and the second comes from the service's
  // fetch info. That is why a plain failure and a throttled one share their first line and differ
  // in the second.
  const std::vector<Case> cases = {
      {"completed", FetchOutcome::Ok, {"Fetch completed successfully!", "Remote data loaded and ready"}, 1},
      {"faulted", FetchOutcome::Fail, {"Fetch encountered an error.", "Fetch failed for unknown reason"}, 0},
      {"throttled", FetchOutcome::Throttle, {"Fetch encountered an error.", "Fetch throttled until "}, 0},
      {"cancelled", FetchOutcome::Cancel, {"Fetch canceled."}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoteWorld r;
    r.w().prefs().setInt(keys::dataReady, 1);  // left from an earlier launch
    r.remote().setFetchOutcome(c.outcome);
    FireBaseRemoteConfig& rc = r.start();
    r.w().runFrame();
    EXPECT_EQ(r.dataReady(), 0) << "cleared as the component starts";
    r.w().runFor(0.5);
    std::vector<std::string> want = {"Remote config ready!", "Fetching data..."};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    // The time in the last line of two is the service's; it is checked below.
    std::vector<std::string> got = r.w().log().lines();
    // Cuts the last line to the length of the expected text, dropping the time at its end. The
    // line counts must agree first; otherwise an unrelated line would be trimmed and the mismatch
    // would be harder to read.
    if (c.tail.size() == 2 && got.size() == want.size()) got.back() = got.back().substr(0, want.back().size());
    EXPECT_EQ(got, want);
    EXPECT_EQ(r.dataReady(), c.dataReady);
    EXPECT_EQ(rc.dependencyStatus(), DependencyStatus::Available);
    const RemoteConfigInfo info = r.remote().info();
    const std::string last = r.w().log().lines().back();
    if (c.outcome == FetchOutcome::Ok) {
      EXPECT_EQ(last, "Remote data loaded and ready (last fetch time " + info.fetchTime.toGeneralString() + ").");
    }
    if (c.outcome == FetchOutcome::Throttle) {
      EXPECT_EQ(last, "Fetch throttled until " + info.throttledEndTime.toGeneralString());
    }
    // 45 exists only in the server's document, so reading it back proves that the fetched values
    // were activated. After the other outcomes the key has no value.
    EXPECT_EQ(r.remote().getValue("TimeCheck").asInt64(), c.outcome == FetchOutcome::Ok ? std::optional<std::int64_t>(45)
                                                                                        : std::nullopt)
        << "only a completed fetch is activated";
  }
}

TEST(FireBaseRemoteConfig, UnavailableDependenciesStopEverythingAfterOneErrorLine) {
  RemoteWorld r;
  r.remote().setFetchOutcome(FetchOutcome::Unavailable);
  FireBaseRemoteConfig& rc = r.start();
  r.w().runFor(0.5);
  EXPECT_EQ(r.w().log().lines(),
            std::vector<std::string>{"Could not resolve all remote config dependencies: UnavailableOther"});
  EXPECT_EQ(rc.dependencyStatus(), DependencyStatus::UnavailableOther);
  // The flag is 0 and not -1, so it was cleared even though the start-up stopped at the
  // dependencies.
  EXPECT_EQ(r.dataReady(), 0);
  EXPECT_FALSE(r.remote().getValue("config_test_int").exists()) << "no defaults either";
  EXPECT_EQ(r.remote().info().lastFetchStatus, LastFetchStatus::Pending) << "no fetch was asked for";
}

TEST(FireBaseRemoteConfig, TheLocalDefaultsInTheirOrder) {
  const ConfigDefaults d = FireBaseRemoteConfig::localDefaults();
  ASSERT_EQ(d.size(), 4u);
  // The exact types matter as much as the values: the integer 1 and the floating-point 1.0 are
  // different kinds of default.
  EXPECT_EQ(d[0], (std::pair<std::string, ConfigDefault>{"config_test_string", std::string("default local string")}));
  EXPECT_EQ(d[1], (std::pair<std::string, ConfigDefault>{"config_test_int", std::int64_t{1}}));
  EXPECT_EQ(d[2], (std::pair<std::string, ConfigDefault>{"config_test_float", 1.0}));
  EXPECT_EQ(d[3], (std::pair<std::string, ConfigDefault>{"config_test_bool", false}));

  RemoteWorld r;
  r.start();
  r.w().runFor(0.5);
  auto& rc = r.remote();
  EXPECT_EQ(rc.getValue("config_test_string").source, ConfigValueSource::Default);
  EXPECT_EQ(rc.getValue("config_test_string").asString(), "default local string");
  EXPECT_EQ(rc.getValue("config_test_int").asInt64(), 1);
  EXPECT_EQ(rc.getValue("config_test_float").asDouble(), 1.0);
  EXPECT_EQ(rc.getValue("config_test_bool").asBool(), false);
  // This key comes from the server's document alone, so its source must not be reported as a local
  // default.
  EXPECT_FALSE(rc.getValue("LevelNumberShowINT").source == ConfigValueSource::Default) << "no default of its own";
}

TEST(FireBaseRemoteConfig, TheFlagIsSetBeforeActivationHasFinished) {
  RemoteWorld r;
  r.start();
  // Goes one frame at a time, because running for a fixed time could pass over the moment when the
  // flag is set but the values are not active yet. The limit of 60 frames ends the loop if the
  // flag never comes.
  int frames = 0;
  while (r.dataReady() != 1 && frames++ < 60) r.w().runFrame();
  ASSERT_EQ(r.dataReady(), 1);
  EXPECT_FALSE(r.remote().getValue("TimeCheck").exists()) << "activation was started, not awaited";
  // One more frame is enough for the activation to finish, and the server's value becomes
  // readable.
  r.w().runFrame();
  EXPECT_EQ(r.remote().getValue("TimeCheck").asInt64(), 45);
}

TEST(FireBaseRemoteConfig, AFreeRunningWorkerHandsTheResultToTheMainThread) {
  RemoteWorld r(ServiceThreading::Free);
  r.start();
  // Both loops below share this real-time limit, so the whole test waits at most about 20 seconds
  // for the worker.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (r.dataReady() != 1 && std::chrono::steady_clock::now() < deadline) {
    r.w().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(r.dataReady(), 1);
  // Activation ends on the worker some time after; a read is safe from here.
  while (!r.remote().getValue("TimeCheck").exists() && std::chrono::steady_clock::now() < deadline) {
    r.w().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(r.remote().getValue("TimeCheck").asInt64(), 45);
}

// A service whose every call has already ended, with the info the test sets:
// the branches of the fetch info that the simulated service never reports.
class FixedRemoteConfig final : public RemoteConfig {
 public:
  // Set apart from fixedInfo, so a test can pair a task's ending with info that contradicts it.
  TaskStatus fetchEnds = TaskStatus::Completed;
  RemoteConfigInfo fixedInfo;
  // Counts the calls, which is how a test sees that activation was asked for, since getValue here
  // returns the same empty value throughout.
  int activations = 0;

  // The task has already ended when it is returned, so no worker thread is involved and the
  // outcome does not depend on timing.
  Task<DependencyStatus> checkAndFixDependencies() override {
    TaskSource<DependencyStatus> s;
    s.complete(DependencyStatus::Available);
    return s.task();
  }
  Task<NoResult> setDefaults(ConfigDefaults) override {
    TaskSource<NoResult> s;
    s.complete({});
    return s.task();
  }
  Task<NoResult> fetch(double) override {
    TaskSource<NoResult> s;
    // Any status other than Completed or Faulted ends the task as cancelled.
    if (fetchEnds == TaskStatus::Completed) s.complete({});
    else if (fetchEnds == TaskStatus::Faulted) s.fault("no route");
    else s.cancel();
    return s.task();
  }
  RemoteConfigInfo info() const override { return fixedInfo; }
  Task<bool> activate() override {
    ++activations;
    TaskSource<bool> s;
    s.complete(true);
    return s.task();
  }
  ConfigValue getValue(std::string_view) const override { return {}; }
};

TEST(FireBaseRemoteConfig, EveryFetchInfoBranch) {
  struct Case {
    const char* what;
    TaskStatus ends;
    LastFetchStatus status;
    FetchFailureReason reason;
    std::vector<std::string> tail;
    int activations;
  };
  // How the task ends and what the info says are handled separately: the first picks the opening
  // line and the flag, the second picks the further line and whether to activate. The third row
  // shows it: the task faulted, but info of Success still logs the loaded line and activates once.
  const std::vector<Case> cases = {
      {"still pending", TaskStatus::Completed, LastFetchStatus::Pending, FetchFailureReason::Invalid,
       {"Fetch completed successfully!", "Latest Fetch call still pending."}, 0},
      {"a failure of no known reason", TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Invalid,
       {"Fetch encountered an error."}, 0},
      {"a faulted task whose info says success", TaskStatus::Faulted, LastFetchStatus::Success,
       FetchFailureReason::Invalid, {"Fetch encountered an error.", "Remote data loaded and ready (last fetch time "}, 1},
      {"cancelled and throttled", TaskStatus::Cancelled, LastFetchStatus::Failure, FetchFailureReason::Throttled,
       {"Fetch canceled.", "Fetch throttled until "}, 0},
      {"an unknown status", TaskStatus::Completed, static_cast<LastFetchStatus>(9), FetchFailureReason::Invalid,
       {"Fetch completed successfully!"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = test::makeWorld();
    auto q = std::make_unique<MainThreadQueue>();
    MainThreadQueue* main = q.get();
    w->setService<MainThread>(std::move(q));
    auto s = std::make_unique<FixedRemoteConfig>();
    FixedRemoteConfig* service = s.get();
    service->fetchEnds = c.ends;
    service->fixedInfo.lastFetchStatus = c.status;
    service->fixedInfo.lastFetchFailureReason = c.reason;
    w->setService<RemoteConfig>(std::move(s));
    // The services are installed before the component is added, so its start step finds them in
    // the first frame.
    w->createObject(FireBaseRemoteConfig::kClassName).addComponent<FireBaseRemoteConfig>();
    w->runFrame();
    // This world has a bare queue, so the test drains it by hand. With each service call already
    // ended, one frame and one drain carry the start-up to its last line.
    main->drain();
    std::vector<std::string> want = {"Remote config ready!", "Fetching data..."};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    std::vector<std::string> got = w->log().lines();
    // Lines that end in a date are compared up to it.
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
      if (want[i].ends_with(' ')) got[i] = got[i].substr(0, want[i].size());
    EXPECT_EQ(got, want);
    EXPECT_EQ(service->activations, c.activations);
    // The flag follows the task alone. A completed task gives 1 even when the info is pending or
    // unknown, and the faulted task gives 0 even though its info says success.
    EXPECT_EQ(w->prefs().getInt(keys::dataReady, -1), c.ends == TaskStatus::Completed ? 1 : 0);
  }
}

}  // namespace
}  // namespace bf
