#include "host/sqlite_pref_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <utility>

namespace bf {

namespace fs = std::filesystem;

namespace {

// Internal to this file: a failed SQLite call, caught at the public surface.
struct SqliteFailure {
  int code;
  std::string message;
};

struct StmtDeleter {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// Stored in the type column; never renumber, files on devices carry them.
enum class TypeTag : int { Int = 1, Float = 2, String = 3 };

constexpr int kSchemaVersion = 1;

bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

[[noreturn]] void fail(sqlite3* db, int code, std::string_view doing) {
  std::string msg(doing);
  msg += ": ";
  msg += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  throw SqliteFailure{code, std::move(msg)};
}

std::string describe(const fs::path& file, const SqliteFailure& f) {
  return "cannot use the preference store at \"" + file.string() + "\": " + f.message +
         " (SQLite code " + std::to_string(f.code) + ")";
}

// SQLite reads a null pointer as SQL NULL, so empty keys need a real address.
const char* nonNull(std::string_view s) { return s.data() != nullptr ? s.data() : ""; }

std::optional<SqlitePrefStore::Value> decode(sqlite3_stmt* row) {
  const int type = sqlite3_column_int(row, 1);
  const int storage = sqlite3_column_type(row, 2);
  switch (static_cast<TypeTag>(type)) {
    case TypeTag::Int: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const std::int64_t v = sqlite3_column_int64(row, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      return SqlitePrefStore::Value{static_cast<int>(v)};
    }
    case TypeTag::Float:
      // NaN is written as NULL: SQLite turns a bound NaN into NULL anyway.
      if (storage == SQLITE_NULL) return SqlitePrefStore::Value{std::numeric_limits<float>::quiet_NaN()};
      if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
      return SqlitePrefStore::Value{static_cast<float>(sqlite3_column_double(row, 2))};
    case TypeTag::String: {
      if (storage == SQLITE_NULL) return SqlitePrefStore::Value{std::string()};
      if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) return std::nullopt;
      const void* bytes = sqlite3_column_blob(row, 2);
      const int n = sqlite3_column_bytes(row, 2);
      if (bytes == nullptr || n <= 0) return SqlitePrefStore::Value{std::string()};
      return SqlitePrefStore::Value{std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(n))};
    }
  }
  return std::nullopt;
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(fs::path p, std::string_view suffix) {
  p += std::string(suffix);
  return p;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the database and its companion files to one fresh name, so the set stays
// openable for a look later and no stale WAL meets the new database.
fs::path moveAside(const fs::path& file) {
  fs::path target;
  for (int n = 1;; ++n) {
    if (n > 10'000) throw PrefStoreError("no free name to move the damaged preference store \"" + file.string() + "\" aside");
    target = withSuffix(file, ".damaged-" + std::to_string(n));
    bool taken = pathExists(target);
    for (auto c : kCompanions) taken = taken || pathExists(withSuffix(target, c));
    if (!taken) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    throw PrefStoreError("cannot move the damaged preference store \"" + file.string() + "\" aside to \"" +
                         target.string() + "\": " + ec.message());
  }
  for (auto c : kCompanions) {
    const fs::path from = withSuffix(file, c);
    if (!pathExists(from)) continue;
    fs::rename(from, withSuffix(target, c), ec);
    if (!ec) continue;
    std::error_code removeEc;
    fs::remove(from, removeEc);
    if (removeEc) {
      throw PrefStoreError("cannot move or remove \"" + from.string() + "\" left by a damaged preference store: " +
                           ec.message());
    }
  }
  return target;
}

}  // namespace

// One SQLite connection with the statements a store needs; finalizes them all
// before closing, since close() refuses while any statement is alive.
class SqlitePrefStore::Connection {
 public:
  explicit Connection(sqlite3* db) : db_(db) {}
  ~Connection() {
    std::string ignored;
    close(ignored);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Only opens the file; throws SqliteFailure.
  static std::unique_ptr<Connection> open(const std::string& name) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    auto conn = std::make_unique<Connection>(raw);  // owns the handle even when open failed
    if (rc != SQLITE_OK) fail(raw, rc, "open");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, 1000);
    return conn;
  }

  // Validates, sets up the schema and prepares the statements; throws
  // SqliteFailure. Returns the journal mode SQLite actually chose.
  std::string setUp() {
    if (sqlite3_db_readonly(db_, "main") == 1) throw SqliteFailure{SQLITE_READONLY, "open: the file is read-only"};
    // Open succeeding says little: a file of random bytes first fails here.
    std::string journalMode = queryText("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    const std::string check = queryText("PRAGMA quick_check");
    if (check != "ok") throw SqliteFailure{SQLITE_CORRUPT, "quick_check: " + check};
    // A real write now, so an unwritable place fails at start-up rather than mid-level.
    exec(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value BLOB) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
        "INSERT INTO meta(key, value) VALUES('schema_version', " +
        std::to_string(kSchemaVersion) +
        ") ON CONFLICT(key) DO UPDATE SET value = max(value, excluded.value);"
        "COMMIT;");

    begin_ = prepare("BEGIN IMMEDIATE");
    commit_ = prepare("COMMIT");
    rollback_ = prepare("ROLLBACK");
    upsert_ = prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    eraseOne_ = prepare("DELETE FROM prefs WHERE key = ?1");
    eraseAll_ = prepare("DELETE FROM prefs");
    return journalMode;
  }

  // Reads every row, so damage anywhere in the table shows now. Returns how many
  // rows could not be understood (left in the file, not in the mirror).
  std::size_t load(std::map<std::string, Value, std::less<>>& out) {
    Stmt select = prepare("SELECT key, type, value FROM prefs");
    std::size_t skipped = 0;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
      // Keys are written as text only. A key stored otherwise (a blob of the same
      // bytes, say) would shadow the text row our writes go to, and every write to
      // that key would be lost at the next open; asked before the text is read,
      // since reading converts it.
      const bool textKey = sqlite3_column_type(select.get(), 0) == SQLITE_TEXT;
      const auto* key = sqlite3_column_text(select.get(), 0);
      const int keyLen = sqlite3_column_bytes(select.get(), 0);
      std::optional<Value> v = decode(select.get());
      if (!textKey || key == nullptr || !v) {
        ++skipped;
        continue;
      }
      out.insert_or_assign(std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(keyLen)),
                           std::move(*v));
    }
    if (rc != SQLITE_DONE) fail(db_, rc, "reading the stored values");
    return skipped;
  }

  void put(std::string_view key, const Value& v) {
    sqlite3_stmt* s = upsert_.get();
    sqlite3_bind_text(s, 1, nonNull(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&v)) {
      sqlite3_bind_int(s, 2, static_cast<int>(TypeTag::Int));
      sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&v)) {
      sqlite3_bind_int(s, 2, static_cast<int>(TypeTag::Float));
      if (std::isnan(*f)) {
        sqlite3_bind_null(s, 3);
      } else {
        sqlite3_bind_double(s, 3, static_cast<double>(*f));
      }
    } else {
      const std::string& str = std::get<std::string>(v);
      sqlite3_bind_int(s, 2, static_cast<int>(TypeTag::String));
      // Blob, not text: strings are bytes to us and may hold anything.
      if (str.empty()) {
        sqlite3_bind_zeroblob(s, 3, 0);
      } else {
        sqlite3_bind_blob(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_TRANSIENT);
      }
    }
    inTransaction(s, "write");
  }

  void erase(std::string_view key) {
    sqlite3_bind_text(eraseOne_.get(), 1, nonNull(key), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    inTransaction(eraseOne_.get(), "delete");
  }

  void eraseAll() { inTransaction(eraseAll_.get(), "delete all"); }

  void checkpoint() {
    int walFrames = 0;
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &walFrames, &copied);
    if (rc != SQLITE_OK) fail(db_, rc, "checkpoint");
    if (walFrames != copied) {
      throw SqliteFailure{SQLITE_BUSY, "checkpoint copied " + std::to_string(copied) + " of " +
                                           std::to_string(walFrames) + " frames"};
    }
  }

  // True when closed cleanly; otherwise `error` says why.
  bool close(std::string& error) {
    if (db_ == nullptr) return true;
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    eraseOne_.reset();
    eraseAll_.reset();
    const int rc = sqlite3_close(db_);
    if (rc != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      // Leave it to SQLite to close once whatever holds it lets go.
      sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    return rc == SQLITE_OK;
  }

 private:
  Stmt prepare(std::string_view sql) {
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &s, nullptr);
    Stmt owned(s);
    if (rc != SQLITE_OK) fail(db_, rc, sql);
    return owned;
  }

  void exec(const std::string& sql) {
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc, sql.substr(0, sql.find(';')));
  }

  std::string queryText(std::string_view sql) {
    Stmt s = prepare(sql);
    const int rc = sqlite3_step(s.get());
    if (rc == SQLITE_DONE) return {};
    if (rc != SQLITE_ROW) fail(db_, rc, sql);
    const auto* text = sqlite3_column_text(s.get(), 0);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  }

  // Steps `body` between BEGIN IMMEDIATE and COMMIT; rolls back and throws on any failure.
  void inTransaction(sqlite3_stmt* body, std::string_view doing) {
    auto stepOnce = [this](sqlite3_stmt* s) {
      const int rc = sqlite3_step(s);
      std::string msg = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
      sqlite3_reset(s);
      return std::pair{rc, std::move(msg)};
    };
    auto bail = [&](int rc, std::string msg) {
      sqlite3_clear_bindings(body);
      if (sqlite3_get_autocommit(db_) == 0) stepOnce(rollback_.get());
      throw SqliteFailure{rc, std::string(doing) + ": " + msg};
    };
    if (auto [rc, msg] = stepOnce(begin_.get()); rc != SQLITE_DONE) bail(rc, std::move(msg));
    if (auto [rc, msg] = stepOnce(body); rc != SQLITE_DONE) bail(rc, std::move(msg));
    if (auto [rc, msg] = stepOnce(commit_.get()); rc != SQLITE_DONE) bail(rc, std::move(msg));
    sqlite3_clear_bindings(body);
  }

  sqlite3* db_;
  Stmt begin_, commit_, rollback_, upsert_, eraseOne_, eraseAll_;
};

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Connection> conn, fs::path file, Log* log)
    : conn_(std::move(conn)), file_(std::move(file)), log_(log) {}

SqlitePrefStore::~SqlitePrefStore() {
  std::string error;
  if (conn_ && !conn_->close(error) && log_ != nullptr) {
    log_->error("preference store \"" + file_.string() + "\" did not close cleanly: " + error);
  }
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::open(const fs::path& requested, Log* log) {
  std::error_code ec;
  fs::path file = fs::absolute(requested, ec);
  if (ec) file = requested;
  file = file.lexically_normal();

  if (const fs::path dir = file.parent_path(); !dir.empty()) {
    fs::create_directories(dir, ec);
    if (ec) {
      throw PrefStoreError("cannot create the folder \"" + dir.string() + "\" for the preference store \"" +
                           file.string() + "\": " + ec.message());
    }
  }
  if (fs::is_directory(file, ec)) {
    throw PrefStoreError("cannot use the preference store at \"" + file.string() + "\": a folder is in the way");
  }

  std::string journalMode;
  std::map<std::string, Value, std::less<>> mirror;
  std::size_t skipped = 0;
  std::optional<fs::path> aside;
  std::unique_ptr<Connection> conn;
  auto openAndLoad = [&] {
    mirror.clear();
    conn = Connection::open(file.string());
    journalMode = conn->setUp();
    skipped = conn->load(mirror);
  };
  try {
    openAndLoad();
  } catch (const SqliteFailure& f) {
    if (!isDamage(f.code)) throw PrefStoreError(describe(file, f));
    // Moved while still open: closing would delete the -wal and -shm we keep.
    aside = moveAside(file);
    conn.reset();
    if (log != nullptr) {
      log->error("preference store \"" + file.string() + "\" is damaged (" + f.message + "); moved it aside to \"" +
                 aside->string() + "\" and starting with no saved progress");
    }
    try {
      openAndLoad();
    } catch (const SqliteFailure& again) {
      throw PrefStoreError(describe(file, again));
    }
  }

  auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(conn), file, log));
  store->mirror_ = std::move(mirror);
  store->movedAside_ = std::move(aside);
  if (log != nullptr) {
    if (journalMode != "wal") {
      log->warn("preference store \"" + file.string() + "\": journal mode is \"" + journalMode +
                "\", not WAL; writes are slower");
    }
    if (skipped > 0) {
      log->warn("preference store \"" + file.string() + "\": ignored " + std::to_string(skipped) +
                " stored values of an unknown form");
    }
  }
  return store;
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::openInMemory() {
  try {
    auto conn = Connection::open(":memory:");
    conn->setUp();
    return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(conn), fs::path(), nullptr));
  } catch (const SqliteFailure& f) {
    throw PrefStoreError(describe(":memory:", f));
  }
}

int SqlitePrefStore::getInt(std::string_view key, int defaultValue) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float SqlitePrefStore::getFloat(std::string_view key, float defaultValue) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string SqlitePrefStore::getString(std::string_view key, std::string_view defaultValue) const {
  auto it = mirror_.find(key);
  if (it != mirror_.end()) {
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  }
  return std::string(defaultValue);
}

void SqlitePrefStore::setInt(std::string_view key, int value) { put(key, Value{value}); }
void SqlitePrefStore::setFloat(std::string_view key, float value) { put(key, Value{value}); }
void SqlitePrefStore::setString(std::string_view key, std::string_view value) { put(key, Value{std::string(value)}); }

bool SqlitePrefStore::hasKey(std::string_view key) const { return mirror_.find(key) != mirror_.end(); }

std::optional<SqlitePrefStore::Value> SqlitePrefStore::value(std::string_view key) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> SqlitePrefStore::listKeys() const {
  std::vector<std::string> keys;
  keys.reserve(mirror_.size());
  for (const auto& [k, v] : mirror_) keys.push_back(k);
  return keys;
}

void SqlitePrefStore::put(std::string_view key, Value v) {
  // The mirror first: the run goes on with the value even if the disk refuses it.
  auto it = mirror_.find(key);
  if (it == mirror_.end()) it = mirror_.emplace(std::string(key), Value{}).first;
  it->second = std::move(v);
  try {
    conn_->put(key, it->second);
  } catch (const SqliteFailure& f) {
    reportFailure("saving \"" + std::string(key) + "\"", f.message);
  }
}

bool SqlitePrefStore::deleteKey(std::string_view key) {
  auto it = mirror_.find(key);
  const bool existed = it != mirror_.end();
  if (existed) mirror_.erase(it);
  try {
    conn_->erase(key);
  } catch (const SqliteFailure& f) {
    reportFailure("deleting \"" + std::string(key) + "\"", f.message);
  }
  return existed;
}

void SqlitePrefStore::deleteAll() {
  mirror_.clear();
  try {
    conn_->eraseAll();
  } catch (const SqliteFailure& f) {
    reportFailure("deleting everything", f.message);
  }
}

void SqlitePrefStore::flush() {
  try {
    conn_->checkpoint();
  } catch (const SqliteFailure& f) {
    reportFailure("flush", f.message);
    return;
  }
  // A file created in this run is only safe once its folder entry is on disk too.
  if (dirSynced_ || file_.empty()) return;
  const int fd = ::open(file_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const std::error_code err(errno, std::generic_category());
    if (log_ != nullptr) {
      log_->warn("preference store \"" + file_.string() + "\": could not sync its folder: " + err.message());
    }
  } else {
    dirSynced_ = true;
  }
  if (fd >= 0) ::close(fd);
}

void SqlitePrefStore::reportFailure(std::string_view what, const std::string& why) {
  ++failedWrites_;
  if (log_ != nullptr) {
    log_->error("preference store \"" + file_.string() + "\": " + std::string(what) +
                " failed; the value holds for this run only: " + why);
  }
}

}  // namespace bf
