/*
 * Runs a chain of tasks that starts with a dependency check and ends with the fetched values being
 * activated. start fills a State block and queues dependencyChecked; an available service leads to
 * initialise, which registers the defaults and calls fetchFrom, whose continuation hands the
 * outcome to FetchComplete. The steps up to there are static and share the State through a
 * shared_ptr, so they can outlive the component, and clearing owner is what keeps a late result
 * from reaching it.
 */
#include "services/firebase_remote_config.h"

#include <string>

#include "base/pref_keys.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace bf {

FireBaseRemoteConfig::FireBaseRemoteConfig() : state_(std::make_shared<State>()) {}

FireBaseRemoteConfig::~FireBaseRemoteConfig() { state_->owner = nullptr; }

void FireBaseRemoteConfig::onDestroy() { state_->owner = nullptr; }

ConfigDefaults FireBaseRemoteConfig::localDefaults() {
  return {{"config_test_string", std::string("default local string")},
          {"config_test_int", std::int64_t{1}},
          {"config_test_float", 1.0},
          {"config_test_bool", false}};
}

void FireBaseRemoteConfig::start() {
  // Reset before the service check, so a launch that cannot fetch leaves 0 here and not a 1 saved
  // by an earlier run.
  world().prefs().setInt(keys::dataReady, 0);
  state_->service = world().service<RemoteConfig>();
  state_->mainThread = world().service<MainThread>();
  state_->log = &world().log();
  // Set before the check is queued, because the fetch continuation reads it to find the component.
  state_->owner = this;
  if (!state_->service || !state_->mainThread) {
    world().log().warn(state_->service ? "remote config: no main-thread hand-off in this world; nothing is fetched"
                                       : "remote config: no remote configuration service in this world; nothing is fetched");
    return;
  }
  std::shared_ptr<State> state = state_;
  state->service->checkAndFixDependencies().continueWith(
      [state](const Task<DependencyStatus>& check) { dependencyChecked(state, check); });
}

void FireBaseRemoteConfig::dependencyChecked(const std::shared_ptr<State>& state, const Task<DependencyStatus>& check) {
  // A check whose isCompleted is false gives no result to read; it counts as UnavailableOther, and
  // the chain ends at the error line below.
  const DependencyStatus status = check.isCompleted() ? check.result() : DependencyStatus::UnavailableOther;
  state->dependencyStatus.store(status);
  if (status == DependencyStatus::Available) {
    initialise(state);
    return;
  }
  state->log->error("Could not resolve all remote config dependencies: " + std::string(dependencyStatusName(status)));
}

void FireBaseRemoteConfig::initialise(const std::shared_ptr<State>& state) {
  state->service->setDefaults(localDefaults()).continueWithOnMainThread(*state->mainThread, [](const Task<NoResult>&) {});
  // Said at once: the defaults are stored in the background.
  state->log->info("Remote config ready!");
  fetchFrom(state);
}

// Needs start to have found both services: fetchFrom uses the service, the main thread and the log
// without a null test.
Task<NoResult> FireBaseRemoteConfig::FetchDataAsync() { return fetchFrom(state_); }

Task<NoResult> FireBaseRemoteConfig::fetchFrom(const std::shared_ptr<State>& state) {
  state->log->info("Fetching data...");
  Task<NoResult> fetch = state->service->fetch(0);
  // Captures the state, not the component: if the component is destroyed while the fetch runs,
  // owner is null and the result is dropped.
  fetch.continueWithOnMainThread(*state->mainThread, [state](const Task<NoResult>& done) {
    if (FireBaseRemoteConfig* self = state->owner) self->FetchComplete(done);
  });
  return fetch;
}

// The task's own state picks the first log line and sets the data-ready flag, while the service's
// info decides on activation. The two are read separately, so a cancelled or faulted task still
// goes on to the switch.
void FireBaseRemoteConfig::FetchComplete(const Task<NoResult>& fetchTask) {
  Log& log = world().log();
  if (fetchTask.isCancelled()) {
    log.info("Fetch canceled.");
  } else if (fetchTask.isFaulted()) {
    log.info("Fetch encountered an error.");
  } else if (fetchTask.isCompleted()) {
    log.info("Fetch completed successfully!");
    world().prefs().setInt(keys::dataReady, 1);
  }
  RemoteConfig& service = *state_->service;
  const RemoteConfigInfo info = service.info();
  switch (info.lastFetchStatus) {
    case LastFetchStatus::Success:
      // Not awaited: reads made once it has finished see the fetched values.
      service.activate();
      log.info("Remote data loaded and ready (last fetch time " + info.fetchTime.toGeneralString() + ").");
      return;
    case LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        log.info("Fetch throttled until " + info.throttledEndTime.toGeneralString());
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        log.info("Fetch failed for unknown reason");
      return;
    case LastFetchStatus::Pending:
      log.info("Latest Fetch call still pending.");
      return;
  }
}

}  // namespace bf
