// GameManager: haptics through the one vibration switch, camera shake, pause,
// the vibration toggle and the rate-us panel.
#include "base/pref_keys.h"
#include "flow/game_manager.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/url_opener.h"

namespace bf {

void GameManager::ClickHaptic() {
  if (vibra == 1) Haptics::of(world()).impact(HapticImpact::Medium);
}

void GameManager::LightHaptic() {
  if (vibra == 1) Haptics::of(world()).impact(HapticImpact::Light);
}

Routine GameManager::Haptic() {
  co_await waitSeconds(0.1);
  // The switch is read when the impact is due, not when it was asked for.
  if (vibra == 1) Haptics::of(world()).impact(HapticImpact::Heavy);
}

void GameManager::ShakeCamera(float intensity, float seconds) {
  if (VirtualCamera* cam = cinemachineVirtualCamera.get())
    if (CameraNoise* noise = cam->noise()) noise->amplitudeGain = intensity;
  shakeTimer = seconds;
}

void GameManager::TimePause() { world().setTimeScale(0); }
void GameManager::TimeResume() { world().setTimeScale(1); }

void GameManager::VibraTogger() {
  vibra = vibra != 1 ? 1 : 0;
  if (Text* t = vibraText.get()) t->text = vibra == 1 ? "VIBRATION ON" : "VIBRATION OFF";
  world().prefs().setInt(keys::vibra, vibra);
}

void GameManager::NumberOfStar(int s) { NumberOfStartRate = s; }

void GameManager::RateUsConfirm() {
  if (NumberOfStartRate > 3) OpenUrl();
}

void GameManager::OpenUrl() {
  UrlOpener::of(world()).open("market://details?id=" + world().shared<GameManager>().storeId);
}

}  // namespace bf

namespace bf {

void GameManager::flashSpawnAt(Vec3 where) {
  GameObject* flash = pedSpawn.get();
  if (!flash) return;
  // Hidden and shown again, so the effect replays from its start.
  flash->setActive(false);
  flash->transform().setPosition(where);
  flash->setActive(true);
}

}  // namespace bf
