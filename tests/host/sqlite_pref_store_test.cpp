/*
 * Tests a preference store that answers reads from a mirror in memory and writes each change
 * through to an SQLite file. Tests usually write through one store, let it close at the end of a
 * scope, and open another on the same path, since only the second shows what reached the disk.
 * Damage is made by writing raw bytes or SQL while no store is open. Failures that would hit the
 * whole process, such as lost privileges, a file size limit or a kill, happen in forked children
 * that report through a pipe. A shared recording log shows which problems the store reported.
 */
#include "host/sqlite_pref_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>

namespace bf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Value = SqlitePrefStore::Value;

// Keeps messages in memory with their levels. There is no lock, so it is meant for stores used on
// one thread. Tests clear entries directly to drop the messages of their set-up.
class RecordingLog final : public Log {
 public:
  void write(LogLevel level, std::string_view message) override { entries.emplace_back(level, std::string(message)); }
  std::vector<std::string> lines() const override {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.second);
    return out;
  }
  std::size_t lineCount() const override { return entries.size(); }

  bool hasAtLeast(LogLevel level, std::string_view needle) const {
    for (const auto& [l, m] : entries) {
      // Levels are compared by their order, so asking for Warn also accepts an Error.
      if (l >= level && m.find(needle) != std::string::npos) return true;
    }
    return false;
  }

  std::vector<std::pair<LogLevel, std::string>> entries;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the X characters in place, so it needs a string it can write to, and
    // pattern holds the real path afterwards.
    std::string pattern = (fs::temp_directory_path() / "bf_prefs_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would delete the same folder a second time, perhaps while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string readBytes(const fs::path& p) {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(p, std::ios::binary);
  // g++ 12 at -O2 reports a null streambuf inside istreambuf_iterator, where
  // none can be (the stream's own buffer): silenced for this line only.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
#pragma GCC diagnostic pop
}

// Without an offset the file is created or replaced as a whole. With one it must already exist and
// is changed in place: 4096 bytes at 4096 replace bytes 4096 to 8191 and leave the rest alone.
void writeBytes(const fs::path& p, const std::string& bytes, std::streamoff at = -1) {
  std::fstream out(p, at < 0 ? std::ios::out | std::ios::binary | std::ios::trunc
                             : std::ios::in | std::ios::out | std::ios::binary);
  if (at >= 0) out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The standard fixes the output of mt19937, so a given seed makes the same damage on every run and
// platform.
std::string randomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

// Asks SQLite itself, independently of the store, whether the file is sound.
std::string integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
      // The text belongs to the statement, so it is copied into result before the finalize below.
      // A sound file gives the single row "ok".
      result = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                             : sqlite3_errmsg(db);
    } else {
      result = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
  }
  // Needed even after a failed open, because SQLite usually hands back a handle then too. Closing
  // a null handle does nothing.
  sqlite3_close(db);
  return result;
}

// Stricter than == for floats in one way and looser in another: 0.0 and -0.0 compare equal but
// differ here, while NaN never equals itself but counts as the same here. Values of different
// types are never the same, so int 1 is not float 1.0.
bool sameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    if (std::isnan(*fa)) return std::isnan(fb);
    return *fa == fb && std::signbit(*fa) == std::signbit(fb);
  }
  return a == b;
}

std::string show(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  // Gives only the size, as a test string can be 100,000 bytes long or hold bytes that do not
  // print.
  return "string of " + std::to_string(std::get<std::string>(v).size()) + " bytes";
}

struct ChildResult {
  // The raw status from waitpid, to be read with WIFEXITED and WEXITSTATUS. The starting -1 stands
  // when no child was run.
  int status = -1;
  std::string output;
};

// Runs `body` in a forked child, which reports on the pipe it is given; returns
// what it reported and how it ended.
ChildResult runInChild(const std::function<int(int out)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Reported when body throws. An exception leaving this block would carry the child on into the
    // parent's test run.
    int rc = 99;
    try {
      rc = body(fds[1]);
    } catch (...) {
    }
    // Ends the child here without running exit handlers or writing out stdio buffers copied from
    // the parent. Stack objects are not destroyed either, so the child does not delete the
    // parent's temporary folder.
    _exit(rc);
  }
  // The parent has to give up its own writing end, or the read loop would never see the end of the
  // pipe. Reading comes before waitpid because a child with much to say would block on a full pipe
  // and never exit.
  close(fds[1]);
  ChildResult r;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

void say(int fd, std::string_view text) {
  // write may take only part of the text, so the loop goes on with what is left. An error ends it
  // silently.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  fs::path dbPath() const { return dir.path() / "prefs.sqlite"; }
  // The store keeps no other connection alive: each call opens the file anew, and dropping the
  // returned pointer closes it. The log is a fixture member, so it outlives stores held in a test
  // body.
  std::unique_ptr<SqlitePrefStore> openStore() { return SqlitePrefStore::open(dbPath(), &log); }

  TempDir dir;
  RecordingLog log;
};

// ---- values, types and defaults ---------------------------------------------

struct Entry {
  std::string key;
  Value value;
};

// Values at the edges of each type, and keys that differ only in case, hold a space or are empty.
// The string with a zero byte passes its length, as a plain literal would stop at that byte. One
// literal is split before "e" because a hex escape would swallow that letter as another digit.
std::vector<Entry> mixedEntries() {
  return {
      {"zero", 0},
      {"minusOne", -1},
      {"intMin", std::numeric_limits<int>::min()},
      {"intMax", std::numeric_limits<int>::max()},
      {"half", 1.5f},
      {"negZero", -0.0f},
      {"inf", std::numeric_limits<float>::infinity()},
      {"negInf", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"denormal", std::numeric_limits<float>::denorm_min()},
      {"floatMax", std::numeric_limits<float>::max()},
      {"third", 1.0f / 3.0f},
      {"empty", std::string()},
      {"text", std::string("hello")},
      {"nul", std::string("a\0b", 3)},
      {"utf8", std::string("Gr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93")},
      {"notUtf8", std::string("\xff\xfe\x80")},
      {"long", std::string(100'000, 'x')},
      {"", 42},
      {"Level", 7},
      {"level", 8},
      {"with space", 9},
      {"DAILY_REWARD_TIME", std::string("-8584976938854775808")},
  };
}

// Reads each entry back through every typed getter: its own type gives the
// value, the others give their defaults.
void expectEntries(const SqlitePrefStore& store, const std::vector<Entry>& entries) {
  for (const auto& e : entries) {
    SCOPED_TRACE("key \"" + e.key + "\" holding " + show(e.value));
    EXPECT_TRUE(store.hasKey(e.key));
    const auto got = store.value(e.key);
    // Leaves only this helper on failure, not the calling test, and guards the dereference below.
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(sameValue(*got, e.value)) << "read back " << show(*got);

    const int* i = std::get_if<int>(&e.value);
    const float* f = std::get_if<float>(&e.value);
    const std::string* s = std::get_if<std::string>(&e.value);
    // The defaults 777, 7.5 and "dflt" occur in none of the entries, so a default can't be
    // mistaken for a stored value.
    EXPECT_EQ(store.getInt(e.key, 777), i != nullptr ? *i : 777);
    EXPECT_TRUE(sameValue(Value{store.getFloat(e.key, 7.5f)}, Value{f != nullptr ? *f : 7.5f}));
    EXPECT_EQ(store.getString(e.key, "dflt"), s != nullptr ? *s : "dflt");
  }
  // Holds only if the keys are distinct and the store contains nothing else.
  EXPECT_EQ(store.listKeys().size(), entries.size());
}

TEST_F(SqlitePrefStoreTest, EveryTypeReadsBackNowAndAfterReopen) {
  const auto entries = mixedEntries();
  {
    auto store = openStore();
    for (const auto& e : entries) {
      if (const int* i = std::get_if<int>(&e.value)) store->setInt(e.key, *i);
      if (const float* f = std::get_if<float>(&e.value)) store->setFloat(e.key, *f);
      if (const std::string* s = std::get_if<std::string>(&e.value)) store->setString(e.key, *s);
    }
    // The first check reads the store that took the writes; the one after the reopen can pass only
    // if the file holds the same values and types.
    expectEntries(*store, entries);
    EXPECT_EQ(store->failedWriteCount(), 0u);
  }
  auto reopened = openStore();
  expectEntries(*reopened, entries);
  EXPECT_FALSE(reopened->movedAside());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.entries.empty()) << log.entries.front().second;
}

TEST_F(SqlitePrefStoreTest, MissingKeysGiveTheReadersDefaults) {
  auto store = openStore();
  store->setInt("Level", 3);  // keys are case-sensitive
  // Seen through the base interface, where leaving out the default gives 0 or an empty string.
  const PrefStore& prefs = *store;
  EXPECT_FALSE(prefs.hasKey("level"));
  EXPECT_EQ(prefs.getInt("levelNext", 1), 1);
  EXPECT_EQ(prefs.getInt("level"), 0);
  EXPECT_EQ(prefs.getString("DAILY_REWARD_TIME"), "");
  EXPECT_EQ(prefs.getString("DateInitialized", "unset"), "unset");
  EXPECT_EQ(store->getFloat("volume", 0.25f), 0.25f);
  EXPECT_FALSE(store->value("level"));
}

TEST_F(SqlitePrefStoreTest, OverwriteReplacesValueAndType) {
  {
    auto store = openStore();
    store->setInt("k", 1);
    store->setInt("k", 2);
    EXPECT_EQ(store->getInt("k", 0), 2);
    store->setString("k", "two");
    // The key still exists, but as a string, so an int read gets the caller's default and no
    // conversion is tried.
    EXPECT_EQ(store->getInt("k", -5), -5);
    EXPECT_EQ(store->getString("k", ""), "two");
    store->setFloat("k", 2.5f);
    EXPECT_EQ(store->getString("k", "none"), "none");
    EXPECT_EQ(store->listKeys(), std::vector<std::string>{"k"});
  }
  auto store = openStore();
  // value_or turns a missing value into an int, which fails the comparison instead of throwing.
  EXPECT_TRUE(sameValue(store->value("k").value_or(Value{0}), Value{2.5f}));
  EXPECT_EQ(store->listKeys(), std::vector<std::string>{"k"});
}

// Rows the store would never write, put in behind its back: each is skipped with a
// warning, and a write to its key is there at the next open. A key stored as a blob
// of the same bytes used to shadow the text row the write went to.
TEST_F(SqlitePrefStoreTest, RowsOfAnUnknownFormAreSkippedAndWritesToTheirKeyLast) {
  struct Case {
    const char* name;
    const char* row;  // (key, type, value) as SQL
  };
  // In the last row the tag and the storage are both integers, but 1099511627776 is 2 to the power
  // 40, far above the int maximum of 2147483647. Cutting it down to an int would give a wrong
  // value, so the row must be skipped.
  const Case cases[] = {
      {"a blob key", "(X'6C6576656C', 1, 9)"},
      {"an unknown type tag", "('level', 9, 9)"},
      {"an int tag over real storage", "('level', 1, 9.5)"},
      {"an int beyond int's range", "('level', 1, 1099511627776)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.path() / c.name / "prefs.sqlite";
    // Creates the file and its table, then closes at once so that the raw connection below has the
    // file to itself.
    SqlitePrefStore::open(file, &log).reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string insert = std::string("INSERT INTO prefs(key, type, value) VALUES") + c.row;
    EXPECT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    log.entries.clear();
    {
      auto store = SqlitePrefStore::open(file, &log);
      EXPECT_FALSE(store->hasKey("level"));
      EXPECT_EQ(store->getInt("level", -1), -1);
      // The count shows that exactly the one planted row was skipped, not a valid one beside it.
      EXPECT_TRUE(log.hasAtLeast(LogLevel::Warn, "ignored 1 stored values")) << ::testing::PrintToString(log.lines());
      store->setInt("level", 4);
    }
    auto reopened = SqlitePrefStore::open(file, &log);
    // The bad row may share its key with the new one, so this fails if the old row survives and
    // wins at load.
    EXPECT_EQ(reopened->getInt("level", -1), 4);
    EXPECT_FALSE(reopened->movedAside());
    EXPECT_EQ(integrityCheck(file), "ok");
  }
}

TEST_F(SqlitePrefStoreTest, DeleteKeyAndSortedKeyList) {
  {
    auto store = openStore();
    for (const char* k : {"p1", "coin", "Z", "10", "1", "a b"}) store->setInt(k, 1);
    // The order is by bytes: digits, then capitals, then small letters, with "1" before the longer
    // "10" and "a b" before "coin".
    EXPECT_EQ(store->listKeys(), (std::vector<std::string>{"1", "10", "Z", "a b", "coin", "p1"}));
    EXPECT_TRUE(store->deleteKey("coin"));
    EXPECT_FALSE(store->deleteKey("coin"));
    EXPECT_FALSE(store->deleteKey("never"));
    EXPECT_FALSE(store->hasKey("coin"));
    EXPECT_EQ(store->getInt("coin", 4), 4);
  }
  EXPECT_EQ(openStore()->listKeys(), (std::vector<std::string>{"1", "10", "Z", "a b", "p1"}));
}

TEST_F(SqlitePrefStoreTest, DeleteAllWipesMirrorAndFile) {
  {
    auto store = openStore();
    store->setInt("coin", 1000);
    store->setString("DateInitialized", "1/1/2027 12:00:00 PM");
    store->setFloat("f", 1.0f);
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("coin"));
    EXPECT_EQ(store->getInt("coin", 0), 0);
    EXPECT_TRUE(store->listKeys().empty());
    store->setInt("levelNext", 2);  // the store keeps working after a wipe
  }
  auto store = openStore();
  // Had the wipe reached only the mirror, coin and the others would be back here.
  EXPECT_EQ(store->listKeys(), std::vector<std::string>{"levelNext"});
  EXPECT_EQ(store->getInt("levelNext", 1), 2);
}

TEST(SqlitePrefStoreInMemory, WorksAndTwoStoresShareNothing) {
  auto a = SqlitePrefStore::openInMemory();
  auto b = SqlitePrefStore::openInMemory();
  a->setInt("coin", 5);
  a->setString("s", "x");
  b->setInt("coin", 9);
  EXPECT_EQ(a->getInt("coin", 0), 5);
  EXPECT_EQ(b->getInt("coin", 0), 9);
  EXPECT_FALSE(b->hasKey("s"));
  a->deleteAll();
  EXPECT_EQ(b->getInt("coin", 0), 9);
  // Memory has nothing to move to disk, yet a flush must not count as a failed write.
  a->flush();
  EXPECT_EQ(a->failedWriteCount(), 0u);
}

// ---- the file on disk -------------------------------------------------------

TEST_F(SqlitePrefStoreTest, CreatesMissingFolders) {
  const fs::path deep = dir.path() / "a" / "b" / "c" / "prefs.sqlite";
  {
    auto store = SqlitePrefStore::open(deep, &log);
    store->setInt("level", 4);
  }
  EXPECT_TRUE(fs::is_regular_file(deep));
  EXPECT_EQ(SqlitePrefStore::open(deep, &log)->getInt("level", 0), 4);
}

// A close with a statement still alive fails and leaves -wal and -shm behind.
TEST_F(SqlitePrefStoreTest, ClosingLeavesNoJournalFilesBehind) {
  {
    // Mixes sets, a single delete and a wipe so that several kinds of statement have been used
    // before the close.
    auto store = openStore();
    store->setInt("a", 1);
    store->deleteKey("a");
    store->setInt("b", 2);
    store->deleteAll();
    store->setInt("c", 3);
    store->flush();
    // Shows that the journal existed while the store was open; without this the checks after the
    // close would prove nothing.
    EXPECT_TRUE(fs::exists(dbPath().string() + "-wal"));
  }
  EXPECT_FALSE(fs::exists(dbPath().string() + "-wal"));
  EXPECT_FALSE(fs::exists(dbPath().string() + "-shm"));
  EXPECT_TRUE(log.entries.empty());
}

// Until a flush, recent writes live only in the WAL; after it the main file
// alone holds them, which is what survives a power cut.
TEST_F(SqlitePrefStoreTest, FlushPutsWritesIntoTheMainFile) {
  auto store = openStore();
  store->setString("DAILY_REWARD_TIME", "-8584976938854775808");
  // Copies the main file without its -wal and opens the copy, so the original store is not
  // disturbed. Each call needs a new name, since copy_file refuses to overwrite.
  auto mainFileAlone = [&](const char* name) {
    const fs::path copy = dir.path() / name / "prefs.sqlite";
    fs::create_directories(copy.parent_path());
    fs::copy_file(dbPath(), copy);
    return SqlitePrefStore::open(copy, &log)->getString("DAILY_REWARD_TIME", "missing");
  };
  // Proves that the method can tell the difference: the value is already set, but not yet in the
  // main file.
  EXPECT_EQ(mainFileAlone("before"), "missing");
  store->flush();
  EXPECT_EQ(store->failedWriteCount(), 0u);
  EXPECT_EQ(mainFileAlone("after"), "-8584976938854775808");
}

struct Damage {
  const char* name;
  // Breaks the file at `path` (which may or may not exist yet).
  std::function<void(const fs::path& path, RecordingLog& log)> apply;
};

// 300 values of 100 bytes are 30,000 bytes, too much for one 4096-byte page, so the table spreads
// over several. The store closes on return, which leaves the data in the main file for the damage
// that follows.
void fillStore(const fs::path& path, RecordingLog& log) {
  auto store = SqlitePrefStore::open(path, &log);
  for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
}

// The first two were never databases. The other two start as good stores and lose one page each,
// at offset 4096 or at the very end, so the header still looks right and the damage lies deeper in
// the file.
const Damage kDamages[] = {
    {"random bytes",
     [](const fs::path& p, RecordingLog&) {
       writeBytes(p, randomBytes(8192, 1));
       writeBytes(p.string() + "-wal", randomBytes(4096, 2));
       writeBytes(p.string() + "-shm", randomBytes(32768, 3));
     }},
    {"short text", [](const fs::path& p, RecordingLog&) { writeBytes(p, "level=3\ncoin=100\n"); }},
    {"table root page overwritten",
     [](const fs::path& p, RecordingLog& log) {
       fillStore(p, log);
       writeBytes(p, randomBytes(4096, 4), 4096);
     }},
    {"last leaf page overwritten",
     [](const fs::path& p, RecordingLog& log) {
       fillStore(p, log);
       const auto size = static_cast<std::streamoff>(fs::file_size(p));
       writeBytes(p, randomBytes(4096, 5), size - 4096);
     }},
};

TEST_F(SqlitePrefStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const auto& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    const fs::path file = dir.path() / damage.name / "prefs.sqlite";
    fs::create_directories(file.parent_path());
    damage.apply(file, log);
    // Read before the open, which moves the files, so that the copy put aside can be compared byte
    // for byte.
    const std::string original = readBytes(file);
    const bool hadWal = fs::exists(file.string() + "-wal");
    const std::string originalWal = hadWal ? readBytes(file.string() + "-wal") : "";
    log.entries.clear();

    {
      auto store = SqlitePrefStore::open(file, &log);
      ASSERT_TRUE(store->movedAside().has_value());
      const fs::path aside = *store->movedAside();
      EXPECT_EQ(aside, fs::path(file.string() + ".damaged-1"));
      // Compared inside EXPECT_TRUE so that a failure does not print kilobytes of binary data.
      EXPECT_TRUE(readBytes(aside) == original);
      if (hadWal) {
        EXPECT_TRUE(readBytes(aside.string() + "-wal") == originalWal);
        EXPECT_TRUE(fs::exists(aside.string() + "-shm"));
      }
      EXPECT_TRUE(log.hasAtLeast(LogLevel::Warn, aside.string()));
      EXPECT_TRUE(store->listKeys().empty());
      store->setInt("level", 1);
    }
    // The second open must find a normal store holding just the one new value, with no rows
    // brought over from the damaged file.
    auto again = SqlitePrefStore::open(file, &log);
    EXPECT_FALSE(again->movedAside());
    EXPECT_EQ(again->getInt("level", 0), 1);
    EXPECT_EQ(again->listKeys().size(), 1u);
    EXPECT_EQ(integrityCheck(file), "ok");
  }
}

TEST_F(SqlitePrefStoreTest, ASecondDamagedFileGetsAFreshName) {
  const std::string earlier = "an earlier damaged store";
  writeBytes(dbPath().string() + ".damaged-1", earlier);
  writeBytes(dbPath().string() + ".damaged-2-wal", earlier);
  writeBytes(dbPath(), randomBytes(8192, 6));
  auto store = openStore();
  // Number 1 is taken by a file and number 2 only by a -wal, so 3 is the first name whose whole
  // group is free. Using 2 would pair the moved file with a foreign journal.
  EXPECT_EQ(store->movedAside(), fs::path(dbPath().string() + ".damaged-3"));
  EXPECT_EQ(readBytes(dbPath().string() + ".damaged-1"), earlier);
  EXPECT_EQ(readBytes(dbPath().string() + ".damaged-2-wal"), earlier);
}

// ---- places that cannot be written ------------------------------------------

// Root ignores permission bits, so these use obstacles that stop root too.
TEST_F(SqlitePrefStoreTest, UnusablePlaceIsAClearErrorNamingThePath) {
  // A plain file stands where a folder is needed, directly above the database in one case and two
  // levels up in another.
  writeBytes(dir.path() / "blocker", "not a folder");
  fs::create_directories(dbPath());  // a folder where the file should be
  const fs::path cases[] = {
      dir.path() / "blocker" / "prefs.sqlite",
      dir.path() / "blocker" / "deeper" / "prefs.sqlite",
      dbPath(),
  };
  for (const auto& path : cases) {
    SCOPED_TRACE(path.string());
    try {
      SqlitePrefStore::open(path, &log);
      ADD_FAILURE() << "opened";
    } catch (const PrefStoreError& e) {
      EXPECT_THAT(e.what(), HasSubstr(path.string()));
    }
  }
  // Nothing was mistaken for a damaged file and moved.
  EXPECT_TRUE(fs::is_directory(dbPath()));
  EXPECT_FALSE(fs::exists(dbPath().string() + ".damaged-1"));
  EXPECT_EQ(readBytes(dir.path() / "blocker"), "not a folder");
}

// Permission bits are only tested as a user they bind: the child gives up root.
TEST_F(SqlitePrefStoreTest, ReadOnlyPlacesFailAtOpenForAnUnprivilegedUser) {
  // mkdtemp gives access to the owner alone. Without this the unprivileged child could not even
  // reach the folders below, and would fail for the wrong reason.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path readOnlyDir = dir.path() / "ro";
  fs::create_directories(readOnlyDir);
  fs::permissions(readOnlyDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Someone else's file: in a folder the user cannot write, and in one it can,
  // where reads would work and only the first write would fail.
  const fs::path existing = dir.path() / "locked" / "prefs.sqlite";
  const fs::path foreign = dir.path() / "shared" / "prefs.sqlite";
  for (const fs::path& p : {existing, foreign}) SqlitePrefStore::open(p, &log)->setInt("coin", 50);
  // The folder becomes writable for everyone while the file in it still belongs to the parent's
  // user, which leaves the file's own permissions as the obstacle.
  fs::permissions(foreign.parent_path(), fs::perms::all);
  const std::string existingBytes = readBytes(existing);

  for (const fs::path& path : {readOnlyDir / "prefs.sqlite", existing, foreign}) {
    SCOPED_TRACE(path.string());
    const ChildResult r = runInChild([&](int out) {
      // The group is changed first, because a process that has given up root may no longer change
      // it. Exit code 3 means that privileges could not be dropped, 1 that the open succeeded and
      // 0 that it threw as expected.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
      if (geteuid() == 0) return 3;
      try {
        RecordingLog childLog;
        SqlitePrefStore::open(path, &childLog);
        return 1;
      } catch (const PrefStoreError& e) {
        // An assertion failing in the child would not reach the parent's result, so the message
        // goes through the pipe and is checked there.
        say(out, e.what());
        return 0;
      }
    });
    ASSERT_TRUE(WIFEXITED(r.status));
    if (WEXITSTATUS(r.status) == 3) GTEST_SKIP() << "cannot drop root privileges here";
    ASSERT_EQ(WEXITSTATUS(r.status), 0) << "expected a PrefStoreError; output: " << r.output;
    EXPECT_THAT(r.output, HasSubstr(path.string()));
  }
  EXPECT_FALSE(fs::exists(readOnlyDir / "prefs.sqlite"));
  // A refused open must not have changed the file or treated it as damaged.
  EXPECT_EQ(readBytes(existing), existingBytes);
  EXPECT_FALSE(fs::exists(existing.string() + ".damaged-1"));
  EXPECT_EQ(SqlitePrefStore::open(existing, &log)->getInt("coin", 0), 50);
  EXPECT_EQ(SqlitePrefStore::open(foreign, &log)->getInt("coin", 0), 50);
}

// The file size limit makes writes fail as a full disk does, in a child so the
// limit and the ignored signal stay there.
TEST_F(SqlitePrefStoreTest, FailedWriteIsReportedAndTheRunGoesOn) {
  const std::string big(1 << 20, 'b');
  const ChildResult r = runInChild([&](int out) {
    RecordingLog childLog;
    auto store = SqlitePrefStore::open(dbPath(), &childLog);
    store->setInt("coin", 10);
    // Going over the limit raises this signal, which ends the process by default. When it is
    // ignored the write fails with an error instead, and SQLite can pass that on.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // The limit is the size of the larger file, so that one cannot grow at all, and a value of
    // 1,048,576 bytes has no room in either.
    std::uintmax_t largest = fs::file_size(dbPath());
    largest = std::max(largest, fs::file_size(dbPath().string() + "-wal"));
    rlimit tight = old;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back later without privileges.
    tight.rlim_cur = static_cast<rlim_t>(largest);
    if (setrlimit(RLIMIT_FSIZE, &tight) != 0) return 3;

    store->setString("big", big);
    bool ok = true;
    auto check = [&](bool cond, std::string_view what) {
      // Reports and goes on, so one run lists every failed condition; ok remembers whether there
      // was any.
      if (!cond) say(out, std::string(what) + "\n");
      ok = ok && cond;
    };
    check(store->failedWriteCount() == 1, "one failure counted");
    check(store->getString("big", "") == big, "mirror kept the value");
    check(childLog.hasAtLeast(LogLevel::Error, "\"big\""), "error logged naming the key");

    setrlimit(RLIMIT_FSIZE, &old);
    store->setInt("coin", 20);
    // Still 1 and not 2: the count is a total that a later success neither raises nor resets.
    check(store->failedWriteCount() == 1, "writes work again once there is room");
    // Closes the store before the log is counted, so that a complaint made while closing would
    // show up too.
    store.reset();
    check(childLog.lineCount() == 1, "nothing else logged");
    return ok ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(r.status)) << "child died, status " << r.status;
  ASSERT_NE(WEXITSTATUS(r.status), 3) << "could not set the file size limit";
  EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.output;

  auto store = openStore();
  EXPECT_EQ(store->getInt("coin", 0), 20);
  // The mirror had the value until the child ended, but the failed write was not repeated later,
  // so the file never got it.
  EXPECT_FALSE(store->hasKey("big"));
  EXPECT_EQ(integrityCheck(dbPath()), "ok");
}

// ---- a killed process -------------------------------------------------------

TEST_F(SqlitePrefStoreTest, KilledMidWritesKeepsEveryWriteThatReturned) {
  constexpr int kTrials = 14;
  // A new seed each run varies the moments of the kills, and the trace names it on failure. The
  // same seed repeats the delays, though not the exact point the child has reached.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayMs(2, 60);
  int trialsWithPrints = 0;

  for (int trial = 0; trial < kTrials; ++trial) {
    // The temporary store closes before the fork, as an SQLite connection must not be carried into
    // a child. The counter goes on from trial to trial, so each starts from what the last one
    // left.
    const int base = openStore()->getInt("counter", 0);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      try {
        auto store = SqlitePrefStore::open(dbPath(), nullptr);
        for (int v = base + 1; v < base + 1'000'000; ++v) {
          // The number is printed only after setInt has returned, so each printed line marks a
          // finished write. It goes straight to the pipe, with no buffer in the process that a
          // kill could wipe out.
          store->setInt("counter", v);
          const std::string line = std::to_string(v) + "\n";
          if (::write(fds[1], line.data(), line.size()) < 0) break;
        }
      } catch (...) {
      }
      _exit(0);
    }
    close(fds[1]);

    // Drain while waiting: a full pipe would block the child and most kills
    // would land on a child stuck in write().
    std::string printed;
    char buf[65536];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs(rng));
    for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
      pollfd p{fds[0], POLLIN, 0};
      // The cast cuts off fractions, so 0.4 ms left would become 0 and poll would spin; adding 1
      // rounds the wait up.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
      if (poll(&p, 1, static_cast<int>(left) + 1) > 0) {
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) printed.append(buf, static_cast<std::size_t>(n));
      }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) printed.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    // Makes sure the kill ended the child. A normal exit would mean that opening or writing had
    // failed early, and the trial would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended early, status " << status;

    int lastPrinted = base;
    if (!printed.empty()) {
      ASSERT_EQ(printed.back(), '\n');
      // Skips the final newline and looks for the one before it. For "7\n8\n" that is index 1, so
      // the text from index 2 gives 8. A single line has no earlier newline and is read from the
      // start.
      const auto start = printed.find_last_of('\n', printed.size() - 2);
      lastPrinted = std::stoi(printed.substr(start == std::string::npos ? 0 : start + 1));
      ++trialsWithPrints;
    }
    auto store = openStore();
    const int stored = store->getInt("counter", 0);
    // The kill can land after the write is stored but before its line is printed. With 41 as the
    // last line, 41 or 42 may be stored; 40 would be a lost write.
    EXPECT_TRUE(stored == lastPrinted || stored == lastPrinted + 1)
        << "trial " << trial << ": stored " << stored << ", last printed " << lastPrinted;
    EXPECT_FALSE(store->movedAside());
  }
  // At least 7 of the 14 trials must have printed something, since a kill before the first write
  // only checks that the old value is still there.
  EXPECT_GE(trialsWithPrints, kTrials / 2) << "most kills came before the first write";
  EXPECT_EQ(integrityCheck(dbPath()), "ok");
  EXPECT_TRUE(log.entries.empty());
}

}  // namespace
}  // namespace bf
