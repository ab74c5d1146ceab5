#include "app/script/script.h"

#include <charconv>
#include <cmath>
#include <set>
#include <sstream>

namespace bf::script {

namespace {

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
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw ScriptError(lineNo, "text in quotes must be followed by a space");
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
    }
    out.push_back(std::move(t));
  }
  return out;
}

class LineReader {
 public:
  LineReader(std::vector<Token> tokens, int line) : t_(std::move(tokens)), line_(line) {}

  const std::string& name() const { return t_[0].text; }
  std::size_t argCount() const { return t_.size() - 1; }
  const Token& arg(std::size_t i) const { return t_.at(i + 1); }

  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

  void expectArgs(std::size_t lo, std::size_t hi, const std::string& usage) const {
    if (argCount() < lo || argCount() > hi) fail("'" + name() + "' takes " + usage);
  }

  double number(std::size_t i, const char* what) const {
    const Token& tok = arg(i);
    double v = 0;
    const char* b = tok.text.data();
    const char* e = b + tok.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (tok.quoted || ec != std::errc() || p != e || !std::isfinite(v))
      fail("'" + name() + "' needs a number for " + what + ", got '" + tok.text + "'");
    return v;
  }

  std::int64_t whole(std::size_t i, const char* what, std::int64_t lo) const {
    const Token& tok = arg(i);
    std::int64_t v = 0;
    const char* b = tok.text.data();
    const char* e = b + tok.text.size();
    auto [p, ec] = std::from_chars(b, e, v);
    if (tok.quoted || ec != std::errc() || p != e || v < lo)
      fail("'" + name() + "' needs a whole number" + (lo >= 0 ? " from " + std::to_string(lo) : std::string()) +
           " for " + what + ", got '" + tok.text + "'");
    return v;
  }

  const std::string& word(std::size_t i, std::initializer_list<const char*> choices) const {
    const std::string& w = arg(i).text;
    std::string list;
    for (const char* c : choices) {
      if (w == c) return w;
      list += list.empty() ? "" : ", ";
      list += c;
    }
    fail("'" + name() + "': expected one of " + list + ", got '" + w + "'");
  }

  int line() const { return line_; }

 private:
  std::vector<Token> t_;
  int line_;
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

Comparison comparisonFrom(const LineReader& r) {
  Comparison c;
  c.path = r.arg(0).text;
  auto op = opFromText(r.arg(1).text);
  if (!op) r.fail("unknown comparison '" + r.arg(1).text + "' (use == != < <= > >= contains)");
  c.op = *op;
  c.value = valueFrom(r.arg(2));
  const bool ordered = c.op == CompareOp::Lt || c.op == CompareOp::Le || c.op == CompareOp::Gt || c.op == CompareOp::Ge;
  if (ordered && c.value.kind != ExpectValue::Kind::Number && c.value.kind != ExpectValue::Kind::Text)
    r.fail("'" + r.arg(1).text + "' needs a number or a text, got '" + r.arg(2).text + "'");
  return c;
}

// CLASS.NAME or CLASS#N.NAME into words {CLASS, NAME} and the instance number.
void splitMember(const LineReader& r, const std::string& target, Command& cmd, const char* member) {
  const auto dot = target.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == target.size() || target.find('.', dot + 1) != std::string::npos)
    r.fail("'" + r.name() + "' needs CLASS." + member + ", got '" + target + "'");
  std::string cls = target.substr(0, dot);
  cmd.integer = 1;
  if (auto hash = cls.find('#'); hash != std::string::npos) {
    const std::string n = cls.substr(hash + 1);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
    if (ec != std::errc() || p != n.data() + n.size() || v < 1 || hash == 0)
      r.fail("'" + target + "': the instance after # is a number from 1");
    cmd.integer = v;
    cls.resize(hash);
  }
  cmd.words = {cls, target.substr(dot + 1)};
}

std::optional<DateTime> clockFrom(const std::string& date, const std::string& time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  std::string joined = date + " " + time;
  if (date.size() != 10 || time.size() != 8) return std::nullopt;
  if (std::sscanf(joined.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return std::nullopt;
  return DateTime::fromCivil(y, mo, d, h, mi, s, DateKind::Local);
}

Command parseLine(const LineReader& r, bool started) {
  Command cmd;
  cmd.line = r.line();
  const std::string& name = r.name();
  auto needStarted = [&] {
    if (!started) r.fail("'" + name + "' needs the game running: put it after 'start'");
  };

  if (name == "seed") {
    r.expectArgs(1, 1, "one number");
    if (started) r.fail("'seed' must come before 'start'");
    cmd.kind = CommandKind::Seed;
    cmd.integer = r.whole(0, "the seed", 0);
  } else if (name == "clock") {
    r.expectArgs(2, 2, "a date and a time: YYYY-MM-DD HH:MM:SS");
    cmd.kind = CommandKind::Clock;
    cmd.clock = clockFrom(r.arg(0).text, r.arg(1).text);
    if (!cmd.clock) r.fail("'clock' needs YYYY-MM-DD HH:MM:SS, got '" + r.arg(0).text + " " + r.arg(1).text + "'");
  } else if (name == "pref") {
    if (r.argCount() == 0) r.fail("'pref' takes int, float, string, delete or delete-all");
    const std::string& kind = r.word(0, {"int", "float", "string", "delete", "delete-all"});
    if (kind == "delete-all") {
      r.expectArgs(1, 1, "nothing after delete-all");
      cmd.kind = CommandKind::PrefDeleteAll;
    } else if (kind == "delete") {
      r.expectArgs(2, 2, "a key after delete");
      cmd.kind = CommandKind::PrefDelete;
      cmd.words = {r.arg(1).text};
    } else {
      r.expectArgs(3, 3, "a kind, a key and a value");
      cmd.words = {r.arg(1).text};
      if (kind == "int") {
        cmd.kind = CommandKind::PrefInt;
        cmd.integer = r.whole(2, "the value", INT32_MIN);
        if (cmd.integer > INT32_MAX) r.fail("'pref int' value out of range: '" + r.arg(2).text + "'");
      } else if (kind == "float") {
        cmd.kind = CommandKind::PrefFloat;
        cmd.number = r.number(2, "the value");
      } else {
        cmd.kind = CommandKind::PrefString;
        cmd.words.push_back(r.arg(2).text);
      }
    }
  } else if (name == "ads") {
    if (r.argCount() == 0) r.fail("'ads' takes rewarded, interstitial, reward-order, load-fail, duration or appopen");
    const std::string& what = r.word(0, {"rewarded", "interstitial", "reward-order", "load-fail", "duration", "appopen"});
    if ((what == "rewarded" || what == "interstitial") && r.argCount() == 2) {
      cmd.kind = CommandKind::AdsFill;
      cmd.words = {what};
      cmd.flag = r.word(1, {"ready", "unready"}) == "ready";
    } else if (what == "rewarded" && r.argCount() == 3 && r.arg(1).text == "outcome") {
      cmd.kind = CommandKind::AdsOutcome;
      cmd.words = {r.word(2, {"watch", "close", "fail"})};
    } else if (what == "rewarded" || what == "interstitial") {
      r.fail("'ads " + what + "' takes ready or unready" + (what == "rewarded" ? ", or outcome watch|close|fail" : ""));
    } else if (what == "reward-order") {
      r.expectArgs(2, 2, "before or after after reward-order");
      cmd.kind = CommandKind::AdsRewardOrder;
      cmd.words = {r.word(1, {"before", "after"})};
    } else if (what == "load-fail") {
      r.expectArgs(3, 3, "a format and a count after load-fail");
      cmd.kind = CommandKind::AdsLoadFail;
      cmd.words = {r.word(1, {"rewarded", "interstitial"})};
      cmd.integer = r.whole(2, "the count", 0);
    } else if (what == "duration") {
      r.expectArgs(2, 2, "seconds after duration");
      cmd.kind = CommandKind::AdsDuration;
      cmd.number = r.number(1, "the seconds");
      if (cmd.number < 0) r.fail("'ads duration' needs seconds from 0");
    } else {
      r.expectArgs(3, 3, "fail and tiers (1,2 or none) after appopen");
      r.word(1, {"fail"});
      cmd.kind = CommandKind::AdsAppOpenFail;
      const std::string& list = r.arg(2).text;
      if (list != "none") {
        std::stringstream ss(list);
        std::string part;
        while (std::getline(ss, part, ',')) {
          if (part != "1" && part != "2" && part != "3") r.fail("'ads appopen fail' tiers are 1, 2 and 3, got '" + list + "'");
          cmd.tiers.push_back(part[0] - '0');
        }
        if (cmd.tiers.empty()) r.fail("'ads appopen fail' needs tiers such as 1,2 or none");
      }
    }
  } else if (name == "remote") {
    if (r.argCount() == 2 && r.arg(0).text == "fetch" && !r.arg(0).quoted) {
      cmd.kind = CommandKind::RemoteFetch;
      cmd.words = {r.word(1, {"ok", "fail", "throttle", "cancel", "unavailable"})};
    } else if (r.argCount() == 3 && r.arg(0).text == "active" && !r.arg(0).quoted) {
      cmd.kind = CommandKind::RemoteActive;
      cmd.words = {r.arg(1).text, r.arg(2).text};
    } else {
      r.expectArgs(2, 2, "a key and a value (or active KEY VALUE, or fetch OUTCOME)");
      cmd.kind = CommandKind::Remote;
      cmd.words = {r.arg(0).text, r.arg(1).text};
    }
  } else if (name == "start") {
    r.expectArgs(0, 1, "nothing, or GameScene");
    if (started) r.fail("'start' comes once");
    cmd.kind = CommandKind::Start;
    cmd.words = {r.argCount() == 1 ? r.word(0, {"GameScene"}) : std::string("Loading")};
  } else if (name == "wait") {
    r.expectArgs(1, 1, "seconds");
    needStarted();
    cmd.kind = CommandKind::Wait;
    cmd.number = r.number(0, "the seconds");
    if (cmd.number < 0) r.fail("'wait' needs seconds from 0");
  } else if (name == "frames") {
    r.expectArgs(1, 1, "a number of frames");
    needStarted();
    cmd.kind = CommandKind::Frames;
    cmd.integer = r.whole(0, "the frames", 0);
  } else if (name == "until") {
    r.expectArgs(3, 4, "PATH OP VALUE [SECONDS]");
    needStarted();
    cmd.kind = CommandKind::Until;
    cmd.comparison = comparisonFrom(r);
    cmd.timeout = r.argCount() == 4 ? r.number(3, "the seconds") : 30.0;
    if (*cmd.timeout <= 0) r.fail("'until' needs seconds above 0");
  } else if (name == "tap") {
    r.expectArgs(1, 1, "an object name");
    needStarted();
    cmd.kind = CommandKind::Tap;
    cmd.words = {r.arg(0).text};
  } else if (name == "call") {
    if (r.argCount() < 1) r.fail("'call' takes CLASS.OPERATION [ARG ...]");
    needStarted();
    cmd.kind = CommandKind::Call;
    splitMember(r, r.arg(0).text, cmd, "OPERATION");
    for (std::size_t i = 1; i < r.argCount(); ++i) {
      if (r.arg(i).quoted) cmd.args.emplace_back(r.arg(i).text);
      else cmd.args.emplace_back(r.number(i, "an argument (text goes in double quotes)"));
    }
  } else if (name == "set") {
    r.expectArgs(2, 2, "CLASS.FIELD VALUE");
    needStarted();
    cmd.kind = CommandKind::Set;
    splitMember(r, r.arg(0).text, cmd, "FIELD");
    cmd.words.push_back(r.arg(1).text);
    cmd.flag = r.arg(1).quoted;
  } else if (name == "stick") {
    r.expectArgs(2, 2, "X Y");
    needStarted();
    cmd.kind = CommandKind::Stick;
    cmd.number = r.number(0, "x");
    cmd.number2 = r.number(1, "y");
    if (std::abs(cmd.number) > 1 || std::abs(cmd.number2) > 1) r.fail("'stick' axes are from -1 to 1");
  } else if (name == "release") {
    r.expectArgs(0, 0, "nothing");
    needStarted();
    cmd.kind = CommandKind::Release;
  } else if (name == "key") {
    r.expectArgs(1, 1, "a key name (Delete, Insert, ...)");
    needStarted();
    cmd.kind = CommandKind::Key;
    cmd.words = {r.arg(0).text};
  } else if (name == "timescale") {
    r.expectArgs(1, 1, "a time scale");
    cmd.kind = CommandKind::TimeScale;
    cmd.number = r.number(0, "the time scale");
    if (cmd.number < 0) r.fail("'timescale' needs a scale from 0");
  } else if (name == "app") {
    r.expectArgs(1, 1, "pause or resume");
    needStarted();
    cmd.kind = CommandKind::App;
    cmd.flag = r.word(0, {"pause", "resume"}) == "pause";
  } else if (name == "expect") {
    r.expectArgs(3, 3, "PATH OP VALUE");
    cmd.kind = CommandKind::Expect;
    cmd.comparison = comparisonFrom(r);
  } else if (name == "dump") {
    r.expectArgs(0, 0, "nothing");
    cmd.kind = CommandKind::Dump;
  } else {
    r.fail("unknown command '" + name + "'");
  }
  return cmd;
}

}  // namespace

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
    case ExpectValue::Kind::Number: {
      char buf[64];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.number);
      return ec == std::errc() ? std::string(buf, p) : std::string("?");
    }
    case ExpectValue::Kind::Bool: return v.flag ? "true" : "false";
    case ExpectValue::Kind::None: return "none";
    case ExpectValue::Kind::Text: return "\"" + v.text + "\"";
  }
  return "?";
}

Script parseScript(const std::string& text, const std::string& fileName) {
  Script s;
  s.file = fileName;
  std::stringstream in(text);
  std::string line;
  int lineNo = 0;
  bool started = false;
  while (std::getline(in, line)) {
    ++lineNo;
    auto tokens = tokenize(line, lineNo);
    if (tokens.empty()) continue;
    if (tokens[0].quoted) throw ScriptError(lineNo, "a line starts with a command, not a text in quotes");
    LineReader r(std::move(tokens), lineNo);
    Command cmd = parseLine(r, started);
    if (cmd.kind == CommandKind::Start) started = true;
    if (cmd.kind == CommandKind::Seed) s.seed = static_cast<std::uint64_t>(cmd.integer);
    s.commands.push_back(std::move(cmd));
  }
  return s;
}

}  // namespace bf::script
