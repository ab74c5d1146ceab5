#include "app/desktop/session_recorder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <variant>

#include "host/services/simulated_services.h"
#include "host/sqlite_pref_store.h"
#include "host/system_calendar.h"
#include "host/ui/ui_tree.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace bf::desktop {

namespace {

// The shortest text that reads back as exactly this number. A float goes
// through its double, which the script's reader takes back without rounding.
std::string number(double v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::string point(Vec2 p) { return number(p.x) + " " + number(p.y); }

bool oneLine(const std::string& text) { return text.find('\n') == std::string::npos; }

// Text in quotes, as the reader takes it back: only a quote and a backslash are escaped.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q += '"';
}

// A word of a script line: bare when the reader takes it back as it is, else in quotes.
std::string word(const std::string& text) {
  const bool bare = !text.empty() && text[0] != '#' && text[0] != '"' &&
                    text.find_first_of(" \t\r") == std::string::npos;
  return bare ? text : quoted(text);
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string dateText(const DateTime& t) {
  return std::to_string(t.year()) + "-" + two(t.month()) + "-" + two(t.day()) + " " + two(t.hour()) + ":" +
         two(t.minute()) + ":" + two(t.second());
}

std::string offsetText(TimeSpan offset) {
  const std::int64_t minutes = offset.ticks / (60 * TimeSpan::kTicksPerSecond);
  const std::int64_t m = minutes < 0 ? -minutes : minutes;
  return std::string(minutes < 0 ? "-" : "+") + two(static_cast<int>(m / 60)) + ":" + two(static_cast<int>(m % 60));
}

// For a comment: the text on one line.
std::string flat(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return text;
}

}  // namespace

bool SessionRecorder::open(const std::filesystem::path& file, std::string& error) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  file_ = file;
  recording_ = true;
  return true;
}

void SessionRecorder::begin(World& world, bool developerMode, std::ostream& err) {
  world_ = &world;
  err_ = &err;
  frameTime_ = world.config().fixedFrameTime;

  // The device clock as a script sets it: whole seconds, whole minutes of offset.
  const SystemCalendar system;
  const DateTime now = system.localNow();
  const DateTime local =
      DateTime::fromCivil(now.year(), now.month(), now.day(), now.hour(), now.minute(), now.second()).value_or(now);
  const std::int64_t minuteTicks = 60 * TimeSpan::kTicksPerSecond;
  const std::int64_t minutes = std::clamp<std::int64_t>(system.utcOffset().ticks / minuteTicks, -14 * 60, 14 * 60);
  const TimeSpan offset{minutes * minuteTicks};
  World* w = &world;
  world.setCalendar(std::make_unique<ManualCalendar>(local, offset, [w] { return w->time().realTime; }));

  auto& lines = current_.lines;
  lines.push_back("# A session played in the window (brawlfield play --record), " + dateText(local) + " " +
                  offsetText(offset) + ".");
  lines.push_back(std::string("# Replay: brawlfield run ") + (developerMode ? "--dev " : "") + "--script " +
                  file_.filename().string());
  lines.push_back("seed " + std::to_string(world.config().seed));
  lines.push_back("clock " + dateText(local) + " " + offsetText(offset));
  // The progress it starts from, whatever the replay's data directory holds.
  lines.push_back("pref delete-all");
  if (auto* store = dynamic_cast<SqlitePrefStore*>(&world.prefs())) {
    for (const std::string& key : store->listKeys()) {
      const auto value = store->value(key);
      if (!value) continue;
      const std::string* text = std::get_if<std::string>(&*value);
      if (!oneLine(key) || (text && !oneLine(*text))) {
        err << "brawlfield: the recording leaves out the stored value '" << flat(key)
            << "': a script line cannot hold a text over several lines\n";
        continue;
      }
      if (const int* i = std::get_if<int>(&*value))
        lines.push_back("pref int " + word(key) + " " + std::to_string(*i));
      else if (const float* f = std::get_if<float>(&*value))
        lines.push_back("pref float " + word(key) + " " + number(*f));
      else
        lines.push_back("pref string " + word(key) + " " + quoted(*text));
    }
  }
  if (auto* services = world.service<SimulatedServices>()) {
    for (const auto& [key, value] : services->remote.activeValues()) {
      if (!oneLine(key) || !oneLine(value)) {
        err << "brawlfield: the recording leaves out the active remote value '" << flat(key)
            << "': a script line cannot hold a text over several lines\n";
        continue;
      }
      lines.push_back("remote active " + word(key) + " " + quoted(value));
    }
    adCallsSeen_ = services->adCalls.calls().size();
  }
  current_.setupAt = lines.size();
  lines.push_back("start");
  current_.callsAt = lines.size();
  currentOpened_ = true;
}

void SessionRecorder::openGroup() {
  if (currentOpened_) return;
  if (idleFrames_ > 0) current_.lines.push_back("frames " + std::to_string(idleFrames_));
  idleFrames_ = 0;
  current_.setupAt = current_.callsAt = current_.lines.size();
  currentOpened_ = true;
}

void SessionRecorder::add(std::string line) {
  openGroup();
  current_.lines.push_back(std::move(line));
}

void SessionRecorder::addCall(std::string line) {
  // A call goes to the game at once, before the input queued in the same
  // pause between frames reaches it; in a script it acts in the order written.
  openGroup();
  current_.lines.insert(current_.lines.begin() + static_cast<std::ptrdiff_t>(current_.callsAt), std::move(line));
  ++current_.callsAt;
}

void SessionRecorder::fed(const FedInput& in) {
  if (!recording_) return;
  using K = FedInput::Kind;
  switch (in.kind) {
    case K::PointerDown: {
      std::string line = "pointer down " + point(in.point);
      if (Button* b = buttonAt(*world_, in.point)) line += "  # " + flat(b->gameObject().name());
      add(std::move(line));
      return;
    }
    case K::PointerMove: {
      // Moves one after another: only the last one counts.
      std::string line = "pointer move " + point(in.point);
      auto& lines = current_.lines;
      if (currentOpened_ && lines.size() > current_.callsAt && lines.back().rfind("pointer move ", 0) == 0)
        lines.back() = std::move(line);
      else
        add(std::move(line));
      return;
    }
    case K::PointerUp: add("pointer up " + point(in.point)); return;
    case K::Stick: add("stick " + point(in.point)); return;
    case K::StickRest: add("stick rest"); return;
    case K::Release: add("release"); return;
    case K::Key: add("key " + std::string(keyName(in.key))); return;
    case K::Tap: add("tap " + word(in.name)); return;
    case K::Call: addCall("call " + in.name); return;
    case K::AppPause: add("app pause"); return;
    case K::AppResume: add("app resume"); return;
  }
}

void SessionRecorder::frameEnded() {
  if (!recording_) return;
  auto* services = world_->service<SimulatedServices>();
  std::vector<Service> asked;
  if (services) {
    const auto calls = services->adCalls.calls();
    for (std::size_t i = adCallsSeen_; i < calls.size(); ++i) {
      if (calls[i].op != "show") continue;
      if (calls[i].format == "interstitial" || calls[i].format == "rewarded") asked.push_back(Service::Mediation);
      if (calls[i].format == "appopen") asked.push_back(Service::AppOpen);
    }
    adCallsSeen_ = calls.size();
  }
  // An ad asked for in this frame: its set-up goes before this frame's input.
  if (!asked.empty()) openGroup();
  // Even with no line of its own (a `frames` line just written): the ad's set-up goes there.
  if (!current_.lines.empty() || !asked.empty()) {
    groups_.push_back(std::move(current_));
    Group* g = &groups_.back();
    for (Service s : asked) {
      asked_.push_back({s, g, world_->time().frameCount});
      ++g->adsUnsettled;
    }
  }
  current_ = {};
  currentOpened_ = false;
  ++idleFrames_;
  if (services) followAds(*services);
  if (idleFrames_ >= kIdleFramesPerLine) {
    Group idle;
    idle.lines.push_back("frames " + std::to_string(idleFrames_));
    groups_.push_back(std::move(idle));
    idleFrames_ = 0;
  }
  writeReady();
}

void SessionRecorder::followAds(SimulatedServices& services) {
  const auto on = services.ads.onScreen();
  followAd(Service::Mediation, on.has_value(), on ? on->shownAt : 0, on ? on->length : 0,
           on && on->format == MediatedFormat::Rewarded, on ? on->placement : std::string());
  const auto& appOpen = up_[static_cast<int>(Service::AppOpen)];
  followAd(Service::AppOpen, services.appOpen.adOnScreen(), appOpen ? appOpen->shownAt : world_->time().realTime,
           services.appOpen.lengthOnScreen().value_or(0), false, {});
  // An ad asked for and not up by the end of the next frame failed to show:
  // nothing about it needs saying.
  const std::uint64_t frame = world_->time().frameCount;
  for (auto it = asked_.begin(); it != asked_.end();) {
    auto next = std::next(it);
    if (!it->shown && it->frame < frame) settle(it, {});
    it = next;
  }
}

void SessionRecorder::followAd(Service service, bool up, double shownAt, double length, bool rewarded,
                               std::string placement) {
  std::optional<AdUp>& current = up_[static_cast<int>(service)];
  const double now = world_->time().realTime;
  if (current && (!up || current->shownAt != shownAt)) {
    settleEnded(*current, now);
    current.reset();
  }
  if (up && !current) {
    AdAsked* asked = nullptr;
    for (AdAsked& a : asked_)
      if (a.service == service && !a.shown) {
        a.shown = true;
        asked = &a;
        break;
      }
    current = AdUp{asked, shownAt, now, length, rewarded, std::move(placement)};
  }
  if (current) current->lastSeen = now;
}

void SessionRecorder::settleEnded(const AdUp& ad, double endedAt) {
  if (!ad.asked) return;
  auto it = std::find_if(asked_.begin(), asked_.end(), [&](const AdAsked& a) { return &a == ad.asked; });
  if (it == asked_.end()) return;
  // Ended by the viewer's press after frame E-1, it went at frame E: a length
  // half a frame short of E's real time ends it there too.
  const double length = std::max(0.0, endedAt - ad.shownAt - frameTime_ / 2);
  const double onScreen = ad.lastSeen - ad.shownAt;
  std::vector<std::string> lines;
  const std::string where = ad.placement.empty() ? "" : " (" + flat(ad.placement) + ")";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f s", onScreen);
  if (it->service == Service::AppOpen) {
    lines.push_back(std::string("# an app-open ad, closed after ") + seconds);
  } else if (ad.rewarded) {
    // The viewer's close pays only once the video has run its length.
    const bool watched = onScreen >= ad.length - 1e-9;
    lines.push_back("# a rewarded video" + where + (watched ? ", watched, closed after " : ", closed early after ") +
                    seconds);
    lines.push_back(std::string("ads rewarded outcome ") + (watched ? "watch" : "close"));
  } else {
    lines.push_back("# an interstitial" + where + ", closed after " + seconds);
  }
  lines.push_back("ads duration " + number(length));
  settle(it, std::move(lines));
}

void SessionRecorder::settle(std::list<AdAsked>::iterator asked, std::vector<std::string> lines) {
  Group& g = *asked->group;
  g.lines.insert(g.lines.begin() + static_cast<std::ptrdiff_t>(g.setupAt), lines.begin(), lines.end());
  g.setupAt += lines.size();
  g.callsAt += lines.size();
  --g.adsUnsettled;
  for (auto& up : up_)
    if (up && up->asked == &*asked) up->asked = nullptr;
  asked_.erase(asked);
}

void SessionRecorder::writeReady() {
  bool wrote = false;
  while (!groups_.empty() && groups_.front().adsUnsettled == 0) {
    for (const std::string& line : groups_.front().lines) out_ << line << '\n';
    groups_.pop_front();
    wrote = true;
  }
  if (!wrote) return;
  out_.flush();
  if (!out_) {
    failure_ = "writing the recording " + file_.string() + " failed (" + std::strerror(errno) +
               "): the recording stops here";
    if (err_) *err_ << "brawlfield: " << failure_ << "\n";
    recording_ = false;
  }
}

void SessionRecorder::finish() {
  if (!recording_) return;
  // What the window handed over after the last frame never reached the game.
  current_ = {};
  currentOpened_ = false;
  // Ads still up, or asked for and not up yet: they stay to the end.
  while (!asked_.empty())
    settle(asked_.begin(), {"# up, or on its way, when the window closed", "ads duration " + number(kAdStillUp)});
  Group last;
  if (idleFrames_ > 0) last.lines.push_back("frames " + std::to_string(idleFrames_));
  idleFrames_ = 0;
  last.lines.push_back("dump");
  groups_.push_back(std::move(last));
  writeReady();
  out_.close();
  recording_ = false;
}

}  // namespace bf::desktop
