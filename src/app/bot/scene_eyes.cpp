#include "app/bot/scene_eyes.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "host/services/simulated_services.h"
#include "host/ui/ui_tree.h"
#include "platform/offscreen_indicator.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace bf::bot {

namespace {

// Who counts as an opponent: rival fighters, monsters and the boss.
constexpr std::string_view kOpponentTags[] = {"Enemy", "Monster", "Boss"};
constexpr std::string_view kPlayerTag = "Player";

bool isOpponent(const GameObject& g) {
  for (auto t : kOpponentTags)
    if (g.compareTag(t)) return true;
  return false;
}

bool callsOperation(const Button& b, std::string_view op) {
  for (const ButtonAction& a : b.actions)
    if (a.kind == ButtonAction::Kind::Call && a.operation == op) return true;
  return false;
}

// The solid body of a fighter and its radius on the ground, before scale.
Collider* bodyOf(const GameObject& g, float& radius) {
  for (Collider* c : g.getComponents<Collider>()) {
    if (c->isTrigger()) continue;
    if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) radius = cap->radius();
    else if (auto* sph = dynamic_cast<SphereCollider*>(c)) radius = sph->radius();
    else if (auto* box = dynamic_cast<BoxCollider*>(c)) radius = std::max(box->size().x, box->size().z) / 2;
    return c;
  }
  return nullptr;
}

Vec2 ground(Vec3 v) { return {v.x, v.z}; }

bool shown(const Ref<GameObject>& g) {
  const GameObject* o = g.get();
  return o && o->activeInHierarchy();
}

int amountIn(const Ref<GameObject>& label) {
  const GameObject* g = label.get();
  const Text* t = g ? g->getComponent<Text>() : nullptr;
  if (!t) return 0;
  int n = 0;
  for (char c : t->text)
    if (c >= '0' && c <= '9' && n < 100000000) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

SceneEyes::SceneEyes(World& world) : world_(world) {}

void SceneEyes::scanScene() {
  scannedLoads_ = world_.sceneLoads();
  gamePlayUI_ = world_.find("GamePlayUI");
  gameWinUI_ = world_.find("GameWinUI");
  gameOverUI_ = world_.find("GameOverUI");
  xText_ = world_.find("xText");
  for (auto& list : buttons_) list.clear();
  // A button is known by the operation it calls: the one its name gives, or
  // one in its action list (the decline button is named after its field).
  for (GameObject* g : world_.objects()) {
    Button* b = g->getComponent<Button>();
    if (!b) continue;
    for (std::size_t i = 0; i < kButtonCount; ++i) {
      const auto op = buttonOperation(static_cast<ButtonId>(i));
      if (g->name() == op || callsOperation(*b, op)) buttons_[i].emplace_back(b);
    }
  }
  player_ = nullptr;
  scanOpponents();
}

void SceneEyes::scanOpponents() {
  opponents_.clear();
  for (GameObject* g : world_.objects()) {
    if (!isOpponent(*g)) continue;
    Opponent o;
    o.object = g;
    o.arrow = g->getComponent<OffScreenIndicator>();
    o.body = bodyOf(*g, o.radius);
    o.hadArrow = static_cast<bool>(o.arrow);
    o.hadBody = static_cast<bool>(o.body);
    opponents_.push_back(o);
  }
}

void SceneEyes::lookAtPlayer(BotView& v) {
  GameObject* p = player_.get();
  // A role offer swaps the character: look for it again when it is gone.
  if (!p || !p->activeInHierarchy()) {
    p = world_.findWithTag(kPlayerTag);
    player_ = p;
    if (p) bodyOf(*p, playerRadius_);
  }
  v.hasPlayer = p != nullptr;
  if (!p) return;
  const Transform& t = p->transform();
  const float scale = t.lossyScale().x;
  v.player.position = ground(t.position());
  v.player.radius = playerRadius_ * scale;
  v.player.alive = true;
  v.playerScale = scale;
  const Vec2 f = ground(t.forward());
  const float l = std::sqrt(f.x * f.x + f.y * f.y);
  v.playerForward = l > 1e-6f ? f / l : Vec2{0, 1};
}

GameObject* SceneEyes::button(ButtonId b) const {
  for (const Ref<Button>& r : buttons_[static_cast<std::size_t>(b)])
    if (Button* btn = r.get(); btn && btn->acceptsPress()) return &btn->gameObject();
  return nullptr;
}

// A finger on the win screen reaches only what lies on top: the skin offer and
// the coin panel cover it, the blocker covers its buttons while the bar fills.
// Every button's centre is asked in one walk of the interface.
void SceneEyes::dropCoveredButtons(BotView& v) const {
  std::array<std::size_t, kButtonCount> ids;
  std::array<const Button*, kButtonCount> wanted;
  std::array<Vec2, kButtonCount> centres;
  std::size_t n = 0;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    GameObject* b = button(static_cast<ButtonId>(i));
    const RectTransform* r = b ? b->getComponent<RectTransform>() : nullptr;
    if (!r) continue;  // no rectangle: nothing can cover it
    ids[n] = i;
    wanted[n] = b->getComponent<Button>();
    centres[n] = r->screenRect().center();
    ++n;
  }
  std::array<Button*, kButtonCount> onTop;
  buttonsAt(world_, std::span<const Vec2>(centres.data(), n), std::span<Button*>(onTop.data(), n));
  for (std::size_t k = 0; k < n; ++k)
    if (onTop[k] != wanted[k]) v.tappable[ids[k]] = false;
}

void SceneEyes::look(BotView& v) {
  v.time = world_.time().realTime;
  if (world_.sceneLoads() != scannedLoads_) scanScene();
  for (std::size_t i = 0; i < kButtonCount; ++i) v.tappable[i] = button(static_cast<ButtonId>(i)) != nullptr;

  if (shown(gameWinUI_)) {
    v.screen = Screen::Won;
    dropCoveredButtons(v);
    v.multiplierCoins = amountIn(xText_);
  }
  else if (shown(gameOverUI_)) v.screen = Screen::Lost;
  else if (v.canTap(ButtonId::DoneSelectRole) || v.canTap(ButtonId::S1)) v.screen = Screen::RoleChoice;
  else if (v.canTap(ButtonId::TapPLay)) v.screen = Screen::Menu;
  else if (shown(gamePlayUI_)) v.screen = Screen::Play;
  else v.screen = Screen::Loading;
  // Fighters can come into play with the fight (a boss, a respawn): look again then.
  if (v.screen == Screen::Play && lastScreen_ != Screen::Play) scanOpponents();
  // An app-open ad lies over whatever screen is below it.
  v.adClosable = false;
  if (const auto* services = world_.service<SimulatedServices>()) {
    if (auto left = services->appOpen.secondsLeft()) {
      v.screen = Screen::AppOpenAd;
      v.adClosable = *left <= 1e-9;
    }
  }
  lastScreen_ = v.screen;

  lookAtPlayer(v);
  v.opponents.resize(opponents_.size());
  for (std::size_t i = 0; i < opponents_.size(); ++i) {
    const Opponent& o = opponents_[i];
    SeenFighter& s = v.opponents[i];
    const GameObject* g = o.object.get();
    if (!g) {
      s.alive = false;
      continue;
    }
    const OffScreenIndicator* arrow = o.arrow.get();
    const Collider* body = o.body.get();
    s.position = ground(g->transform().position());
    s.radius = o.radius * g->transform().lossyScale().x;
    s.alive = g->activeInHierarchy() && (!o.hadArrow || (arrow && arrow->enabled())) &&
              (!o.hadBody || (body && body->enabled()));
  }
}

}  // namespace bf::bot
