#pragma once
// Content for the runner's tests: a "GameScene" with one component class that
// has every kind of field, operations of every argument kind, a class-wide
// value, a routine that draws from the world's random stream, and buttons in
// the three states a tap can meet.
#include <sstream>
#include <string>
#include <vector>

#include "app/script/script_runner.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/world.h"
#include "support/test_world.h"

namespace bf::test {

class Probe final : public Component {
 public:
  static constexpr const char* kClassName = "Probe";
  struct Shared {
    int total = 0;
  };
  static void reflect(ClassBuilder<Probe>& b) {
    b.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("isDie", &Probe::isDie)
        .field("label", &Probe::label)
        .field("marks", &Probe::marks)
        .field("numberOfKill", &Probe::numberOfKill)
        .shared("total", [](Probe& p) -> int& { return p.world().shared<Probe>().total; })
        .op("Bump", &Probe::Bump)
        .op("Add", &Probe::Add)
        .op("Rename", &Probe::Rename)
        .op("Tick", &Probe::Tick)
        .op("Wander", &Probe::Wander)
        .op("Break", &Probe::Break)
        .op("Aim", &Probe::Aim)
        .op("Mixed", &Probe::Mixed)
        .op("Befriend", &Probe::Befriend)
        .op("SpeedUpAfter", &Probe::SpeedUpAfter);
  }

  int count = 0;
  float speed = 0.5f;
  bool isDie = false;
  std::string label = "probe";
  std::vector<int> marks{1, 2};
  int numberOfKill = 0;

  void Bump() {
    ++count;
    ++world().shared<Probe>().total;
  }
  void Add(int n) { count += n; }
  void Rename(const std::string& s) { label = s; }
  void Break() { world().instantiate("NoSuchTemplate"); }
  // Operations of the other parameter kinds scripts can pass.
  void Aim(float x, float y) { speed = x * 10 + y; }
  void Mixed(bool on, const std::string& text, GameObject* object, int n) {
    isDie = on;
    label = text + "@" + (object ? object->name() : "none");
    count += n;
  }
  void Befriend(Probe* other) { label = "friend of " + other->gameObject().name(); }
  Routine SpeedUpAfter(float seconds, float to) {
    co_await waitSeconds(seconds);
    speed = to;
  }
  // One more every half second of game time.
  Routine Tick() {
    for (;;) {
      co_await waitSeconds(0.5);
      ++count;
    }
  }
  // A fresh random heading four times a second, logged.
  Routine Wander() {
    for (;;) {
      co_await waitSeconds(0.25);
      const float a = world().random().floatInclusive(0, 360);
      heading = math::euler(0, a, 0) * Vec3(0, 0, 1);
      std::ostringstream line;
      line << gameObject().name() << " heads " << a;
      world().log().info(line.str());
    }
  }
  void update() override {
    Vec2 stick = Input::of(world()).stickAxes();
    transform().translate((heading + Vec3(stick.x, 0, stick.y)) * (speed * static_cast<float>(time().deltaTime)));
  }

 private:
  Vec3 heading{0, 0, 0};
};

inline GameObject& addButton(World& w, const char* name, GameObject& target, float x) {
  GameObject& g = w.createObject(name);
  g.addComponent<RectTransform>().place({0, 0}, {x, 100}, {100, 100});
  g.addComponent<Button>().add(ButtonAction::call(target, "Probe", "Bump"));
  return g;
}

// Hero (tagged Player), two rivals named Rival (tagged Enemy), and the buttons
// Go, Hidden (inactive) and Locked (not interactable), all calling Hero's Bump.
inline void installProbeScene(World& world) {
  world.registerScene("GameScene", [](World& w) {
    GameObject& hero = w.createObject("Hero");
    hero.setTag("Player");
    hero.addComponent<Probe>();
    for (int i = 0; i < 2; ++i) {
      GameObject& r = w.createObject("Rival");
      r.setTag("Enemy");
      r.transform().setPosition({static_cast<float>(i * 3 + 2), 0, 0});
      r.addComponent<Probe>();
    }
    addButton(w, "Go", hero, 100);
    addButton(w, "Hidden", hero, 300).setActive(false);
    componentOf<Button>(addButton(w, "Locked", hero, 500)).interactable = false;
  });
}

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline RunResult runProbeScript(const std::string& text, script::RunOptions options = {}) {
  if (!options.prepareWorld) options.prepareWorld = installProbeScene;
  std::ostringstream out, err;
  RunResult r;
  r.status = script::runScript(script::parseScript(text, "t.script"), options, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace bf::test
