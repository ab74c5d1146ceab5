// The preference store opening a file whose rows are hostile: the fuzz input is
// turned into rows of the store's own table, keys and values of any storage
// class, type tag and size, written behind the store's back. The store must open
// it, and every typed read of every key must agree with what value() says; a row
// the store could have written itself reads back as written, and a write to any
// key is there after the next open.
//
// Input, repeated to its end (missing bytes read as zero):
//   tag:i8  kinds:u8  keyLen:u8 key[keyLen]  value
// kinds bits 0-2 pick the value's storage (null, integer, real, text, blob),
// bits 3-4 the key's (text, blob, integer); an integer or real value is 8 bytes,
// text or blob is len:u16 (little end first) and its bytes.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/sqlite_pref_store.h"

namespace fs = std::filesystem;

namespace {

class QuietLog final : public bf::Log {
 public:
  void write(bf::LogLevel, std::string_view) override { ++count_; }
  std::vector<std::string> lines() const override { return {}; }
  std::size_t lineCount() const override { return count_; }

 private:
  std::size_t count_ = 0;
};

[[noreturn]] void fault(const char* what, const std::string& key) {
  std::fprintf(stderr, "pref store: %s: key of %zu bytes \"%s\"\n", what, key.size(), key.c_str());
  std::abort();
}

enum class Storage { Null, Integer, Real, Text, Blob };

struct Row {
  int tag = 0;
  Storage keyStorage = Storage::Text;
  std::string key;
  Storage storage = Storage::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;
};

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(std::size_t n) {
    n = std::min(n, size_ - std::min(at_, size_));
    std::string s(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return s;
  }
  std::uint64_t word() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::vector<Row> rowsOf(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  std::vector<Row> rows;
  while (!in.done()) {
    Row r;
    r.tag = static_cast<std::int8_t>(in.byte());
    const std::uint8_t kinds = in.byte();
    r.storage = static_cast<Storage>(std::min<int>(kinds & 7, 4));
    static constexpr Storage kKeyStorage[] = {Storage::Text, Storage::Blob, Storage::Integer, Storage::Text};
    r.keyStorage = kKeyStorage[(kinds >> 3) & 3];
    r.key = in.bytes(in.byte());
    if (r.storage == Storage::Integer || r.storage == Storage::Real) {
      const std::uint64_t w = in.word();
      r.integer = static_cast<std::int64_t>(w);
      std::memcpy(&r.real, &w, sizeof r.real);
    } else if (r.storage != Storage::Null) {
      const std::size_t lo = in.byte();
      r.bytes = in.bytes(lo | static_cast<std::size_t>(in.byte()) << 8);
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// In memory where the machine has it: files on a busy disk cost milliseconds each.
const fs::path& workDir() {
  static const fs::path dir = [] {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("bf_fuzz_pref_store_" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  // Gone when the run ends normally (a time limit, a run count); a crash leaves it to
  // look at. Registered after `dir` is made, so that it runs before `dir` is destroyed.
  static const bool removedAtExit = std::atexit([] {
    std::error_code ec;
    fs::remove_all(workDir(), ec);
  }) == 0;
  (void)removedAtExit;
  return dir;
}

void removeStore(const fs::path& file) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(fs::path(file.string() + suffix));
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0) fs::remove(e.path());
}

void check(sqlite3* db, int rc, const char* doing) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "pref store fuzz set-up: %s: %s\n", doing, sqlite3_errmsg(db));
    std::abort();
  }
}

// The rows go in with SQLite itself, into the table the store made.
void writeRows(const fs::path& file, const std::vector<Row>& rows) {
  sqlite3* db = nullptr;
  check(db, sqlite3_open(file.string().c_str(), &db), "open");
  check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
  sqlite3_stmt* s = nullptr;
  check(db, sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &s, nullptr),
        "prepare");
  for (const Row& r : rows) {
    const int n = static_cast<int>(r.key.size());
    if (r.keyStorage == Storage::Blob)
      sqlite3_bind_blob(s, 1, r.key.data(), n, SQLITE_TRANSIENT);
    else if (r.keyStorage == Storage::Integer)
      sqlite3_bind_int64(s, 1, static_cast<std::int64_t>(std::hash<std::string>{}(r.key) & 0xffff));
    else
      sqlite3_bind_text(s, 1, r.key.data(), n, SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, r.tag);
    switch (r.storage) {
      case Storage::Null: sqlite3_bind_null(s, 3); break;
      case Storage::Integer: sqlite3_bind_int64(s, 3, r.integer); break;
      case Storage::Real: sqlite3_bind_double(s, 3, r.real); break;
      case Storage::Text: sqlite3_bind_text(s, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT); break;
      case Storage::Blob: sqlite3_bind_blob(s, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_TRANSIENT); break;
    }
    sqlite3_step(s);  // a refused row (a NaN key, say) is simply not there
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
  sqlite3_finalize(s);
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
  sqlite3_close(db);
}

// Every typed read of one key against the one value the store holds for it.
void readEveryWay(const bf::SqlitePrefStore& store, const std::string& key) {
  const std::optional<bf::SqlitePrefStore::Value> v = store.value(key);
  if (store.hasKey(key) != v.has_value()) fault("hasKey and value() disagree", key);
  const int* i = v ? std::get_if<int>(&*v) : nullptr;
  const float* f = v ? std::get_if<float>(&*v) : nullptr;
  const std::string* s = v ? std::get_if<std::string>(&*v) : nullptr;
  for (const int d : {7, -7})
    if (store.getInt(key, d) != (i ? *i : d)) fault("getInt and value() disagree", key);
  const float got = store.getFloat(key, 0.5f);
  if (f ? !(got == *f || (std::isnan(got) && std::isnan(*f))) : got != 0.5f) fault("getFloat and value() disagree", key);
  const std::string fallback = "\x01" "fallback";
  if (store.getString(key, fallback) != (s ? *s : fallback)) fault("getString and value() disagree", key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path file = workDir() / "prefs.db";
  QuietLog log;
  // An empty file of the store's own making, once; each input starts from a copy.
  static const fs::path empty = [&log] {
    const fs::path f = workDir() / "empty.db";
    bf::SqlitePrefStore::open(f, &log).reset();
    return f;
  }();
  removeStore(file);
  fs::copy_file(empty, file);
  const std::vector<Row> rows = rowsOf(data, size);
  writeRows(file, rows);

  auto store = bf::SqlitePrefStore::open(file, &log);
  if (store->movedAside()) fault("a file of well-formed rows taken for damage", "");
  const std::vector<std::string> keys = store->listKeys();
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0 && !(keys[k - 1] < keys[k])) fault("listKeys not sorted or not unique", keys[k]);
    if (!store->hasKey(keys[k])) fault("a listed key that is not there", keys[k]);
  }
  // What the store itself writes: a text key, tag and storage as it binds them.
  std::map<std::string, const Row*> own;
  for (const Row& r : rows) {
    readEveryWay(*store, r.key);
    if (r.keyStorage == Storage::Text) own[r.key] = &r;
  }
  for (const auto& key : keys) readEveryWay(*store, key);
  for (const auto& [key, r] : own) {
    if (r->tag == 1 && r->storage == Storage::Integer && r->integer >= INT32_MIN && r->integer <= INT32_MAX &&
        store->getInt(key, 0) != static_cast<int>(r->integer) && store->getInt(key, 1) != static_cast<int>(r->integer))
      fault("a stored int read back otherwise", key);
    if (r->tag == 3 && r->storage == Storage::Blob && store->getString(key, "\x01" "fallback") != r->bytes)
      fault("a stored string read back otherwise", key);
  }

  // A write to a hostile key is there at the next open.
  const std::string key = rows.empty() ? std::string("empty") : rows.front().key;
  store->setInt(key, 42);
  const bool written = store->failedWriteCount() == 0;
  store.reset();
  store = bf::SqlitePrefStore::open(file, &log);
  if (written && store->getInt(key, 0) != 42) fault("a write that returned is gone after the next open", key);
  return 0;
}
