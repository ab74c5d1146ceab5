/*
 * Turns the text of a script into a list of typed commands, or throws a ScriptError with the line
 * number at the first mistake. Each line is split into words, wrapped in a reader that checks and
 * converts arguments, and matched by name in a table of commands. The table settles the number of
 * words and the place relative to `start` before the command's own parser runs, so parsers rely on
 * those checks when they read arguments. A small state shared by the readers of one script carries
 * what earlier lines did, which makes the order of lines matter. Nothing is executed here: the
 * result is data only.
 */
#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "platform/ui_rect.h"

namespace bf::script {

namespace {

// The quoted flag survives the split because it changes meaning later: 5 is a number and "5" a
// text. An empty text can only come from a pair of quotes.
struct Token {
  std::string text;
  bool quoted = false;
};

// Splits a line into words; "..." is one word (\" and \\ inside). A # starts a
// comment only at the start or after a space, so `EnemyMovement#2` stays a name.
std::vector<Token> tokenize(const std::string& line, int lineNo) {
  std::vector<Token> out;
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    // The carriage return counts as a blank, so lines ending in CRLF split the same way as those
    // ending in LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;  // only reached at a word's start
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i++];
        if (d == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
          t.text += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          t.text += d;
        }
      }
      if (!closed) throw ScriptError(lineNo, "unclosed quote");
      // Without this, "a"b would silently become two words.
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw ScriptError(lineNo, "text in quotes must be followed by a space");
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return out;
}

// Gives the shortest text that reads back as the same double, so a limit of 0 shows as "0" in a
// message and not as "0.000000".
std::string numberText(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

// What the reading of a script knows from the lines before this one.
struct ParseState {
  // Set by parseStart, and read by parseLine to decide whether a command may stand on its line.
  bool started = false;
  // Set by parseClock once its date has been read, and required by parseZone.
  bool clockSet = false;
};

// One line seen by its parser: word 0 is the command name and argument i is word i + 1. The reader
// owns the words but only refers to the state, which has to outlive it. The checking methods throw
// through fail(), so a value they return is within the limits asked for.
class LineReader {
 public:
  LineReader(std::vector<Token> tokens, int line, ParseState& state)
      : t_(std::move(tokens)), line_(line), state_(state) {}

  const std::string& name() const { return t_[0].text; }
  // Needs at least one word, or the subtraction would wrap round to a huge count. parseScript
  // skips empty lines before it makes a reader.
  std::size_t argCount() const { return t_.size() - 1; }
  // at() throws std::out_of_range, which carries no line number, so the count has to be checked
  // before an argument is read.
  const Token& arg(std::size_t i) const { return t_.at(i + 1); }
  // The argument as a message quotes it.
  std::string shown(std::size_t i) const { return clippedQuote(arg(i).text, '\''); }
  // Hands out a changeable reference from a const method: parsers take the reader as const and
  // still record what their line did.
  ParseState& state() const { return state_; }

  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

  // Both ends are included. The usage text completes the sentence, as in "'wait' takes seconds".
  void expectArgs(std::size_t lo, std::size_t hi, const std::string& usage) const {
    if (argCount() < lo || argCount() > hi) fail("'" + name() + "' takes " + usage);
  }

  // A number from lo to hi (above lo when `aboveLo`).
  double number(std::size_t i, const char* what, double lo, double hi, bool aboveLo = false) const {
    const Token& tok = arg(i);
    double v = 0;
    const char* b = tok.text.data();
    const char* e = b + tok.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    const bool inRange = aboveLo ? v > lo : v >= lo;
    // Each part refuses something different: a quoted "5", a text that is no number, a tail as in
    // "5s", and the words inf and nan, which from_chars accepts. The limits come last, with `hi`
    // itself allowed.
    if (tok.quoted || ec != std::errc() || p != e || !std::isfinite(v) || !inRange || v > hi)
      fail("'" + name() + "' needs a number " +
           (aboveLo ? "above " + numberText(lo) + " and up to " : "from " + numberText(lo) + " to ") + numberText(hi) +
           " for " + what + ", got " + shown(i));
    return v;
  }

  template <class Int>
  Int whole(std::size_t i, const char* what, Int lo, Int hi) const {
    const Token& tok = arg(i);
    Int v = 0;
    const char* b = tok.text.data();
    const char* e = b + tok.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // A number too large for Int sets ec, so it is refused and does not wrap. "1.5" stops at the
    // point and fails on p != e, and an unsigned Int reads no minus sign at all.
    if (tok.quoted || ec != std::errc() || p != e || v < lo || v > hi)
      fail("'" + name() + "' needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + " for " +
           what + ", got " + shown(i));
    return v;
  }

  // Returns a reference to the word inside the reader, valid as long as the reader lives. The list
  // for the message grows while the choices are tried, so it is complete when none matches.
  const std::string& word(std::size_t i, std::initializer_list<const char*> choices) const {
    const std::string& w = arg(i).text;
    std::string list;
    for (const char* c : choices) {
      if (w == c) return w;
      list += list.empty() ? "" : ", ";
      list += c;
    }
    fail("'" + name() + "': expected one of " + list + ", got " + shown(i));
  }

  int line() const { return line_; }

 private:
  std::vector<Token> t_;
  int line_;
  ParseState& state_;
};

std::optional<CompareOp> opFromText(std::string_view s) {
  if (s == "==") return CompareOp::Eq;
  if (s == "!=") return CompareOp::Ne;
  if (s == "<") return CompareOp::Lt;
  if (s == "<=") return CompareOp::Le;
  if (s == ">") return CompareOp::Gt;
  if (s == ">=") return CompareOp::Ge;
  if (s == "contains") return CompareOp::Contains;
  return std::nullopt;
}

// The order of the tests decides the kind: quotes always mean text, then come true and false,
// none, and finite numbers. What remains is text, so `abc` needs no quotes, and neither nan nor
// 1e999 becomes a number.
ExpectValue valueFrom(const Token& t) {
  ExpectValue v;
  if (t.quoted) {
    v.kind = ExpectValue::Kind::Text;
    v.text = t.text;
    return v;
  }
  if (t.text == "true" || t.text == "false") {
    v.kind = ExpectValue::Kind::Bool;
    v.flag = t.text == "true";
    return v;
  }
  // A fresh ExpectValue is returned untouched here, so its default kind has to stay None.
  if (t.text == "none") return v;
  double d = 0;
  auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), d);
  if (ec == std::errc() && p == t.text.data() + t.text.size() && std::isfinite(d)) {
    v.kind = ExpectValue::Kind::Number;
    v.number = d;
    return v;
  }
  v.kind = ExpectValue::Kind::Text;
  v.text = t.text;
  return v;
}

// Reads arguments 0 to 2 as path, operator and value. Its callers have table entries with at least
// three arguments, so these exist.
Comparison comparisonFrom(const LineReader& r) {
  Comparison c;
  c.path = r.arg(0).text;
  auto op = opFromText(r.arg(1).text);
  if (!op) r.fail("unknown comparison " + r.shown(1) + " (use == != < <= > >= contains)");
  c.op = *op;
  c.value = valueFrom(r.arg(2));
  // Values such as true and none have no order, so holds() would answer false whatever the state
  // was. Refusing them here reports the mistake on its line.
  const bool ordered = c.op == CompareOp::Lt || c.op == CompareOp::Le || c.op == CompareOp::Gt || c.op == CompareOp::Ge;
  if (ordered && c.value.kind != ExpectValue::Kind::Number && c.value.kind != ExpectValue::Kind::Text)
    r.fail("'" + r.arg(1).text + "' needs a number or a text, got " + r.shown(2));
  return c;
}

// CLASS.NAME or CLASS#N.NAME.
Member memberFrom(const LineReader& r, std::size_t i, const char* member) {
  const std::string& target = r.arg(i).text;
  const auto dot = target.find('.');
  // Requires exactly one dot with text on both sides: "A.b" passes, while ".b", "A." and "A.b.c"
  // fail.
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size() ||
      target.find('.', dot + 1) != std::string::npos)
    r.fail("'" + r.name() + "' needs CLASS." + member + ", got " + r.shown(i));
  Member m;
  m.className = target.substr(0, dot);
  m.name = target.substr(dot + 1);
  // `Enemy#2.Hit` becomes class Enemy, instance 2 and name Hit. The digits are copied out before
  // the class name is cut at the hash. Without a hash the instance keeps its default.
  if (auto hash = m.className.find('#'); hash != std::string::npos) {
    const std::string n = m.className.substr(hash + 1);
    int v = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    if (ec != std::errc() || p != n.data() + n.size() || v < 1 || hash == 0)
      r.fail(r.shown(i) + ": the instance after # is a number from 1");
    m.instance = v;
    m.className.resize(hash);
  }
  return m;
}

// ±HH:MM, within the offsets real zones use.
std::optional<TimeSpan> offsetFrom(const std::string& s) {
  // The length is checked first, which makes the fixed positions used below valid.
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return std::nullopt;
  // Gives two digits as a number from 0 to 99, or -1 when either is not a digit.
  auto two = [&](std::size_t at) -> int {
    const char a = s[at], b = s[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
  };
  const int h = two(1), m = two(4);
  // The limit applies to hours and minutes together, so an hour value needs no check of its own:
  // +99:00 is 5940 minutes and is measured as such.
  if (h < 0 || m < 0 || m > 59 || h * 60 + m > Limits::maxZoneMinutes) return std::nullopt;
  // The sign covers the whole sum: -05:30 is -330 minutes, not -5 hours plus 30 minutes.
  const std::int64_t minutes = (s[0] == '-' ? -1 : 1) * (h * 60 + m);
  return TimeSpan{minutes * 60 * TimeSpan::kTicksPerSecond};
}

TimeSpan offsetArg(const LineReader& r, std::size_t i) {
  auto offset = offsetFrom(r.arg(i).text);
  // Quotes are refused here too, as in number() and whole().
  if (!offset || r.arg(i).quoted)
    r.fail("'" + r.name() + "' needs a UTC offset from -14:00 to +14:00 such as +02:00, got " + r.shown(i));
  return *offset;
}

std::optional<DateTime> clockFrom(const std::string& date, const std::string& time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The exact lengths enforce the leading zeros, since sscanf would also take one digit where %2d
  // stands.
  if (date.size() != 10 || time.size() != 8) return std::nullopt;
  std::string joined = date + " " + time;
  // The extra %c catches a tail: a full match fills six fields, and a seventh means that something
  // follows the seconds.
  if (std::sscanf(joined.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  return DateTime::fromCivil(y, mo, d, h, mi, s, DateKind::Local);
}

// Any word other than rewarded gives Interstitial, so callers check the word before they pass it
// in.
AdFormat formatFrom(const std::string& w) { return w == "rewarded" ? AdFormat::Rewarded : AdFormat::Interstitial; }

// ---- one parser per command ----

CommandBody parseSeed(const LineReader& r) {
  // The full unsigned 64-bit range is allowed, which a reading through double could not hold
  // exactly.
  return cmd::Seed{r.whole<std::uint64_t>(0, "the seed", 0, std::numeric_limits<std::uint64_t>::max())};
}

CommandBody parseClock(const LineReader& r) {
  auto local = clockFrom(r.arg(0).text, r.arg(1).text);
  if (!local) r.fail("'clock' needs YYYY-MM-DD HH:MM:SS, got '" + clipped(r.arg(0).text + " " + r.arg(1).text) + "'");
  r.state().clockSet = true;
  // The third argument is optional, and without it the offset is a default TimeSpan.
  return cmd::Clock{*local, r.argCount() == 3 ? offsetArg(r, 2) : TimeSpan{}};
}

CommandBody parseZone(const LineReader& r) {
  if (!r.state().clockSet) r.fail("'zone' changes the device clock a 'clock' line sets: put a 'clock' before it");
  return cmd::Zone{offsetArg(r, 0)};
}

CommandBody parseScene(const LineReader& r) {
  // Called only for its check: it throws unless the first word is load-delay.
  r.word(0, {"load-delay"});
  return cmd::SceneLoadDelay{r.number(1, "the seconds", 0, Limits::maxSeconds)};
}

CommandBody parsePref(const LineReader& r) {
  // The table allows one to three arguments for the command as a whole, so each kind narrows the
  // count itself before it reads further words.
  const std::string& kind = r.word(0, {"int", "float", "string", "delete", "delete-all"});
  if (kind == "delete-all") {
    r.expectArgs(1, 1, "nothing after delete-all");
    return cmd::PrefDeleteAll{};
  }
  if (kind == "delete") {
    r.expectArgs(2, 2, "a key after delete");
    return cmd::PrefDelete{r.arg(1).text};
  }
  r.expectArgs(3, 3, "a kind, a key and a value");
  const std::string& key = r.arg(1).text;
  // The limits are those of a 32-bit integer, so 2147483648 is refused and not wrapped.
  if (kind == "int") return cmd::PrefInt{key, r.whole<int>(2, "the value", INT32_MIN, INT32_MAX)};
  // Past a float's range the store would keep infinity, which reads back as nothing.
  if (kind == "float") return cmd::PrefFloat{key, static_cast<float>(r.number(2, "the value", -3.4e38, 3.4e38))};
  return cmd::PrefString{key, r.arg(2).text};
}

CommandBody parseAds(const LineReader& r) {
  const std::string& what = r.word(0, {"rewarded", "interstitial", "reward-order", "load-fail", "duration", "appopen"});
  // With exactly two words the second has to be ready or unready, so `ads rewarded outcome`
  // without a result fails here with that choice.
  if ((what == "rewarded" || what == "interstitial") && r.argCount() == 2)
    return cmd::AdsFill{formatFrom(what), r.word(1, {"ready", "unready"}) == "ready"};
  if (what == "rewarded" && r.argCount() == 3 && r.arg(1).text == "outcome") {
    const std::string& o = r.word(2, {"watch", "close", "fail"});
    return cmd::AdsOutcome{o == "watch" ? AdOutcome::Watch : o == "close" ? AdOutcome::Close : AdOutcome::Fail};
  }
  // Reached when neither form above fits, for instance with one word alone. Only rewarded has an
  // outcome, so only its message mentions one.
  if (what == "rewarded" || what == "interstitial")
    r.fail("'ads " + what + "' takes ready or unready" + (what == "rewarded" ? ", or outcome watch|close|fail" : ""));
  if (what == "reward-order") {
    r.expectArgs(2, 2, "before or after after reward-order");
    return cmd::AdsRewardOrder{r.word(1, {"before", "after"}) == "before"};
  }
  if (what == "load-fail") {
    r.expectArgs(3, 3, "a format and a count after load-fail");
    const AdFormat f = formatFrom(r.word(1, {"rewarded", "interstitial"}));
    // The count is read as 64-bit and checked against its limit before it is narrowed to int.
    return cmd::AdsLoadFail{f, static_cast<int>(r.whole<std::int64_t>(2, "the count", 0, Limits::maxLoadFails))};
  }
  if (what == "duration") {
    r.expectArgs(2, 2, "seconds after duration");
    return cmd::AdsDuration{r.number(1, "the seconds", 0, Limits::maxSeconds)};
  }
  // The choices of word() leave only appopen at this point. A new kind added to that list needs
  // its branch above this line.
  r.expectArgs(3, 3, "fail and tiers (1,2 or none) after appopen");
  r.word(1, {"fail"});
  cmd::AdsAppOpenFail c;
  const std::string& list = r.arg(2).text;
  if (list != "none") {
    std::stringstream ss(list);
    std::string part;
    // An empty part between commas fails the test below, as in "1,,2", but getline yields nothing
    // after a final comma, so "1," reads as tier 1. Order and repeats are kept as written.
    while (std::getline(ss, part, ',')) {
      if (part != "1" && part != "2" && part != "3")
        r.fail("'ads appopen fail' tiers are 1, 2 and 3, got " + r.shown(2));
      c.tiers.push_back(part[0] - '0');
    }
    // The loop runs zero times for an empty quoted text, which this reports. No tiers at all has
    // to be written as none.
    if (c.tiers.empty()) r.fail("'ads appopen fail' needs tiers such as 1,2 or none");
  }
  return c;
}

CommandBody parseRemote(const LineReader& r) {
  // An unquoted fetch or active is a form of its own. Putting it in quotes makes it an ordinary
  // key, so `remote "fetch" ok` sets the key fetch to ok.
  if (r.argCount() == 2 && r.arg(0).text == "fetch" && !r.arg(0).quoted) {
    const std::string& o = r.word(1, {"ok", "fail", "throttle", "cancel", "unavailable"});
    return cmd::RemoteFetch{o == "ok"         ? RemoteOutcome::Ok
                            : o == "fail"     ? RemoteOutcome::Fail
                            : o == "throttle" ? RemoteOutcome::Throttle
                            : o == "cancel"   ? RemoteOutcome::Cancel
                                              : RemoteOutcome::Unavailable};
  }
  // Three words are valid only in this form. Any other three fall through to the count check below
  // and fail there.
  if (r.argCount() == 3 && r.arg(0).text == "active" && !r.arg(0).quoted)
    return cmd::RemoteActive{r.arg(1).text, r.arg(2).text};
  r.expectArgs(2, 2, "a key and a value (or active KEY VALUE, or fetch OUTCOME)");
  return cmd::Remote{r.arg(0).text, r.arg(1).text};
}

CommandBody parseStart(const LineReader& r) {
  if (r.state().started) r.fail("'start' comes once");
  // The lines that follow see this at once: commands for a running game become valid, and `seed`
  // no longer is.
  r.state().started = true;
  return cmd::Start{r.argCount() == 1 ? r.word(0, {"GameScene"}) : std::string("Loading")};
}

CommandBody parseWait(const LineReader& r) { return cmd::Wait{r.number(0, "the seconds", 0, Limits::maxSeconds)}; }

CommandBody parseFrames(const LineReader& r) {
  return cmd::Frames{static_cast<int>(r.whole<std::int64_t>(0, "the frames", 0, Limits::maxFrames))};
}

CommandBody parseUntil(const LineReader& r) {
  // The timeout is 30 seconds unless a fourth argument replaces it.
  cmd::Until c{comparisonFrom(r), 30};
  // The last argument excludes the lower limit, so a timeout of 0 is refused, although `wait 0` is
  // allowed.
  if (r.argCount() == 4) c.timeout = r.number(3, "the seconds", 0, Limits::maxSeconds, true);
  return c;
}

CommandBody parseTap(const LineReader& r) { return cmd::Tap{r.arg(0).text}; }

CommandBody parseCall(const LineReader& r) {
  cmd::Call c{memberFrom(r, 0, "OPERATION"), {}};
  // Starts at 1 because argument 0 is the class and operation.
  for (std::size_t i = 1; i < r.argCount(); ++i) {
    const Token& t = r.arg(i);
    double d = 0;
    auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), d);
    // Quotes are tested first, so "5", "true" and "@Door" in quotes stay texts. Unlike in
    // valueFrom, a bare word is an error here and does not become text. A lone @ fails too, as it
    // names nothing.
    if (t.quoted) c.args.emplace_back(t.text);
    else if (t.text == "true" || t.text == "false") c.args.emplace_back(t.text == "true");
    else if (t.text.size() > 1 && t.text[0] == '@') c.args.emplace_back(ObjectName{t.text.substr(1)});
    else if (ec == std::errc() && p == t.text.data() + t.text.size() && std::isfinite(d)) c.args.emplace_back(d);
    else
      r.fail("'call' arguments are numbers, true, false, text in double quotes or @NAME, got " + r.shown(i));
  }
  return c;
}

CommandBody parseTouch(const LineReader& r) { return cmd::Touch{r.arg(0).text, r.arg(1).text}; }
CommandBody parseShow(const LineReader& r) { return cmd::Show{r.arg(0).text, true}; }
// Shares its command type with `show`, and only the flag differs.
CommandBody parseHide(const LineReader& r) { return cmd::Show{r.arg(0).text, false}; }

CommandBody parseSet(const LineReader& r) {
  // The value stays raw text and is not converted here. The quoted flag goes along so that "5" and
  // 5 can still be told apart.
  return cmd::Set{memberFrom(r, 0, "FIELD"), r.arg(1).text, r.arg(1).quoted};
}

CommandBody parseStick(const LineReader& r) {
  // A single word can only be rest, since a position needs both axes.
  if (r.argCount() == 1) {
    if (r.arg(0).text != "rest" || r.arg(0).quoted) r.fail("'stick' takes X Y, or rest; got " + r.shown(0));
    return cmd::StickRest{};
  }
  double axes[2] = {0, 0};
  for (std::size_t i = 0; i < 2; ++i) {
    const Token& t = r.arg(i);
    auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), axes[i]);
    // Written as !(abs <= 1) so that nan is refused as well: every comparison with nan is false,
    // and abs > 1 would let it through.
    if (t.quoted || ec != std::errc() || p != t.text.data() + t.text.size() || !(std::abs(axes[i]) <= 1))
      r.fail("'stick' axes are from -1 to 1, got " + r.shown(i));
  }
  const double x = axes[0], y = axes[1];
  return cmd::Stick{static_cast<float>(x), static_cast<float>(y)};
}

CommandBody parseRelease(const LineReader&) { return cmd::Release{}; }

CommandBody parsePointer(const LineReader& r) {
  const std::string& phase = r.word(0, {"down", "move", "up"});
  cmd::Pointer p;
  using Phase = cmd::Pointer::Phase;
  p.phase = phase == "down" ? Phase::Down : phase == "move" ? Phase::Move : Phase::Up;
  // Both edges are included, so x may equal the reference width and y the reference height.
  p.x = static_cast<float>(r.number(1, "x", 0, kReferenceWidth));
  p.y = static_cast<float>(r.number(2, "y", 0, kReferenceHeight));
  return p;
}
CommandBody parseKey(const LineReader& r) { return cmd::Key{r.arg(0).text}; }

CommandBody parseTimeScale(const LineReader& r) {
  return cmd::TimeScale{r.number(0, "the time scale", 0, Limits::maxTimeScale)};
}

// The flag is true for pause and false for resume.
CommandBody parseApp(const LineReader& r) { return cmd::App{r.word(0, {"pause", "resume"}) == "pause"}; }
CommandBody parseExpect(const LineReader& r) { return cmd::Expect{comparisonFrom(r)}; }
CommandBody parseDump(const LineReader&) { return cmd::Dump{}; }

// Where a command may stand relative to the `start` line, checked by parseLine against
// ParseState::started.
enum class Place { Anywhere, BeforeStart, AfterStart };

// One row of the command table. The argument limits are inclusive and do not count the command
// name. The parser is a plain function pointer, called only after the count and the place have
// passed.
struct CommandEntry {
  std::string_view name;
  std::size_t minArgs, maxArgs;
  std::string_view usage;  // "'NAME' takes USAGE" when the count is wrong
  Place place;
  CommandBody (*parse)(const LineReader&);
};

// Stands for no upper limit: no line can hold more words than the largest size_t.
constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

// Every command of the language: its name, how many words follow it, where it
// may stand, and its parser.
constexpr CommandEntry kCommands[] = {
    {"seed", 1, 1, "one number", Place::BeforeStart, parseSeed},
    {"clock", 2, 3, "a date and a time: YYYY-MM-DD HH:MM:SS [+HH:MM]", Place::Anywhere, parseClock},
    {"zone", 1, 1, "a UTC offset such as +02:00 or -05:00", Place::Anywhere, parseZone},
    {"scene", 2, 2, "load-delay SECONDS", Place::Anywhere, parseScene},
    {"pref", 1, 3, "int, float, string, delete or delete-all", Place::Anywhere, parsePref},
    {"ads", 1, 3, "rewarded, interstitial, reward-order, load-fail, duration or appopen", Place::Anywhere, parseAds},
    {"remote", 2, 3, "a key and a value (or active KEY VALUE, or fetch OUTCOME)", Place::Anywhere, parseRemote},
    {"start", 0, 1, "nothing, or GameScene", Place::Anywhere, parseStart},
    {"wait", 1, 1, "seconds", Place::AfterStart, parseWait},
    {"frames", 1, 1, "a number of frames", Place::AfterStart, parseFrames},
    {"until", 3, 4, "PATH OP VALUE [SECONDS]", Place::AfterStart, parseUntil},
    {"tap", 1, 1, "an object name", Place::AfterStart, parseTap},
    {"call", 1, kAny, "CLASS.OPERATION [ARG ...]", Place::AfterStart, parseCall},
    {"touch", 2, 2, "TARGET OTHER: two object names", Place::AfterStart, parseTouch},
    {"show", 1, 1, "an object name", Place::AfterStart, parseShow},
    {"hide", 1, 1, "an object name", Place::AfterStart, parseHide},
    {"set", 2, 2, "CLASS.FIELD VALUE", Place::AfterStart, parseSet},
    {"stick", 1, 2, "X Y, or rest", Place::AfterStart, parseStick},
    {"release", 0, 0, "nothing", Place::AfterStart, parseRelease},
    {"pointer", 3, 3, "down, move or up and a point X Y of the reference screen", Place::AfterStart, parsePointer},
    {"key", 1, 1, "a key name (Delete, Insert, ...)", Place::AfterStart, parseKey},
    {"timescale", 1, 1, "a time scale", Place::Anywhere, parseTimeScale},
    {"app", 1, 1, "pause or resume", Place::AfterStart, parseApp},
    {"expect", 3, 3, "PATH OP VALUE", Place::Anywhere, parseExpect},
    {"dump", 0, 0, "nothing", Place::Anywhere, parseDump},
};

// The count is checked first, then the place, then the parser runs. Only parsers change the state,
// so `start` is still judged by the state before it.
Command parseLine(const LineReader& r) {
  const std::string& name = r.name();
  for (const CommandEntry& entry : kCommands) {
    if (entry.name != name) continue;
    r.expectArgs(entry.minArgs, entry.maxArgs, std::string(entry.usage));
    if (entry.place == Place::BeforeStart && r.state().started) r.fail("'" + name + "' must come before 'start'");
    if (entry.place == Place::AfterStart && !r.state().started)
      r.fail("'" + name + "' needs the game running: put it after 'start'");
    Command c;
    c.line = r.line();
    c.body = entry.parse(r);
    return c;
  }
  // fail() never returns, so the function needs no return value here.
  r.fail("unknown command '" + clipped(name) + "'");
}

}  // namespace

// The limit is 60 bytes, not characters, and a text of exactly 60 stays whole. The ellipsis adds
// three bytes of its own.
std::string clipped(std::string_view text) {
  constexpr std::size_t kShown = 60;
  if (text.size() <= kShown) return std::string(text);
  std::size_t cut = kShown;
  // Never inside a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";  // …
}

std::string clippedQuote(std::string_view text, char mark) {
  // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a chain of
  // string additions here.
  std::string out(1, mark);
  out += clipped(text);
  out += mark;
  return out;
}

// The counterpart of opFromText: a new operator needs a line in both, or messages show "?" for it.
std::string_view compareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Eq: return "==";
    case CompareOp::Ne: return "!=";
    case CompareOp::Lt: return "<";
    case CompareOp::Le: return "<=";
    case CompareOp::Gt: return ">";
    case CompareOp::Ge: return ">=";
    case CompareOp::Contains: return "contains";
  }
  return "?";
}

std::string expectValueText(const ExpectValue& v) {
  switch (v.kind) {
    case ExpectValue::Kind::Number: return numberText(v.number);
    case ExpectValue::Kind::Bool: return v.flag ? "true" : "false";
    case ExpectValue::Kind::None: return "none";
    // The quotes set the text "5" apart from the number 5 in a message. A long text is cut, so
    // this form is for reading and not for parsing back.
    case ExpectValue::Kind::Text: return clippedQuote(v.text, '"');
  }
  return "?";
}

// Reads line by line and returns the whole script or throws: no partial list comes back.
Script parseScript(const std::string& text, const std::string& fileName) {
  Script s;
  s.file = fileName;
  std::stringstream in(text);
  std::string line;
  int lineNo = 0;
  // One state serves all lines of this script, and a new call starts with a fresh one.
  ParseState state;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so the numbers in messages match the
    // file.
    ++lineNo;
    auto tokens = tokenize(line, lineNo);
    if (tokens.empty()) continue;
    // The reader's name() drops the quoted flag, so without this check "wait" in quotes would run
    // as a command.
    if (tokens[0].quoted) throw ScriptError(lineNo, "a line starts with a command, not a text in quotes");
    // The words move into the reader, so `tokens` is empty or unspecified from here on.
    LineReader r(std::move(tokens), lineNo, state);
    Command command = parseLine(r);
    // Keeps the line as written, with its indentation and any comment. getline removes only the
    // newline, so the carriage return of a CRLF file is taken off separately.
    command.text = line;
    if (!command.text.empty() && command.text.back() == '\r') command.text.pop_back();
    // The seed is also copied to the script itself. Several `seed` lines may stand before `start`,
    // and the last one wins.
    if (const auto* seed = command.as<cmd::Seed>()) s.seed = seed->value;
    s.commands.push_back(std::move(command));
  }
  return s;
}

}  // namespace bf::script
