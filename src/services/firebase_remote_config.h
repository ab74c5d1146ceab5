#pragma once
// Starts the remote configuration once per launch: checks that the service can
// run, registers the local defaults, fetches the server's values (always from
// the server) and activates them without waiting. It reads no value itself;
// the ad facade reads the two that pace interstitials.
//
// Threads: the dependency check's continuation, and with it the defaults, the
// "Remote config ready!" line and the start of the fetch, run on the service's
// worker thread and touch only the service, the log and an atomic status.
// FetchComplete runs on the main thread, where "Data_Ready" is written.
#include <atomic>
#include <memory>

#include "platform/component.h"
#include "platform/remote_config.h"

namespace bf {

class Log;
class MainThread;

class FireBaseRemoteConfig final : public Component {
 public:
  static constexpr const char* kClassName = "FireBaseRemoteConfig";

  FireBaseRemoteConfig();
  ~FireBaseRemoteConfig() override;

  void start() override;
  void onDestroy() override;

  // Logs "Fetching data...", fetches with a cache expiration of zero and hands
  // the result to FetchComplete on the main thread. Returns the fetch.
  Task<NoResult> FetchDataAsync();

  // Written by the worker, read by nobody.
  DependencyStatus dependencyStatus() const { return state_->dependencyStatus.load(); }

  // The local defaults, in the order they are registered.
  static ConfigDefaults localDefaults();

 private:
  // What the worker's steps and the main-thread continuation share. The worker
  // touches only the service, the log and the atomic; `owner` is read and
  // cleared on the main thread alone.
  struct State {
    std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};
    RemoteConfig* service = nullptr;
    MainThread* mainThread = nullptr;
    Log* log = nullptr;
    FireBaseRemoteConfig* owner = nullptr;
  };
  static void dependencyChecked(const std::shared_ptr<State>& state, const Task<DependencyStatus>& check);
  static void initialise(const std::shared_ptr<State>& state);
  static Task<NoResult> fetchFrom(const std::shared_ptr<State>& state);
  void FetchComplete(const Task<NoResult>& fetchTask);

  std::shared_ptr<State> state_;
};

}  // namespace bf
