#pragma once
// PrefStore kept in one SQLite file (WAL journal), answered from an in-memory mirror.
// Every write goes through to disk in its own transaction; one world's store, used
// from one thread at a time.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

namespace bf {

// The store cannot be opened or created where it was asked to live.
class PrefStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SqlitePrefStore final : public PrefStore {
 public:
  using Value = std::variant<int, float, std::string>;

  // Opens or creates the store at `file`, creating missing directories. A damaged
  // file is moved aside (see movedAside()) and the store starts empty. Throws
  // PrefStoreError when the place cannot be written. `log` may be null; it must
  // outlive the store.
  static std::unique_ptr<SqlitePrefStore> open(const std::filesystem::path& file, Log* log);
  // A store that lives and dies with this object.
  static std::unique_ptr<SqlitePrefStore> openInMemory();

  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  int getInt(std::string_view key, int defaultValue) const override;
  using PrefStore::getInt;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  std::string getString(std::string_view key, std::string_view defaultValue) const override;
  using PrefStore::getString;
  void setString(std::string_view key, std::string_view value) override;
  bool hasKey(std::string_view key) const override;
  void deleteAll() override;
  void flush() override;

  // Host-only: tools, tests and scripts.
  float getFloat(std::string_view key, float defaultValue) const;
  // True when the key existed.
  bool deleteKey(std::string_view key);
  std::vector<std::string> listKeys() const;  // sorted
  std::optional<Value> value(std::string_view key) const;
  // Where a damaged file found at open was moved to.
  std::optional<std::filesystem::path> movedAside() const { return movedAside_; }
  // Writes (and flushes) that did not reach the disk since open. Their values are
  // still read back in this run.
  std::size_t failedWriteCount() const { return failedWrites_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  class Connection;
  SqlitePrefStore(std::unique_ptr<Connection> conn, std::filesystem::path file, Log* log);

  void put(std::string_view key, Value v);
  void reportFailure(std::string_view what, const std::string& why);

  std::unique_ptr<Connection> conn_;
  std::filesystem::path file_;
  Log* log_;
  std::map<std::string, Value, std::less<>> mirror_;
  std::optional<std::filesystem::path> movedAside_;
  std::size_t failedWrites_ = 0;
  bool dirSynced_ = false;
};

}  // namespace bf
