#pragma once
// Where the state's summaries ("gm", "player", "actors", "music", "effects") find their
// values: class, object, tag and field names of the game, in one place so the
// game's later classes only need an entry here.
#include <array>
#include <string_view>

namespace bf::script {

struct StateLookups {
  std::string_view gameManagerClass = "GameManager";
  // The play camera: its VirtualCamera gives the framing distance, its CameraNoise the shake.
  std::string_view playCameraObject = "cinemachineVirtualCamera";

  std::string_view playerTag = "Player";
  std::string_view playerClass = "PlayerMovement";
  std::array<std::string_view, 7> playerFields = {"moveSpeed", "size", "atkSpeed", "numberKill",
                                                  "alive", "GhostIn", "lockedmove"};
  // A field of the game controller.
  std::string_view playerRoleField = "playerRole";

  // An object's tag until it is given one: not shown.
  std::string_view untaggedTag = "Untagged";

  // The background music: the source on BgScript's object, named after its field.
  std::string_view musicObject = "Audio";
  // The shared effects source: the one on this class's object.
  std::string_view effectsClass = "SfxScript";

  // Rival fighters, monsters and the boss, in creation order.
  std::array<std::string_view, 3> actorTags = {"Enemy", "Monster", "Boss"};
  // The actor's class is the first of its components that counts kills...
  std::string_view actorClassField = "numberOfKill";
  // ...and whether it lives, from one of these (isDie reads inverted).
  std::string_view actorDeadField = "isDie";
  std::string_view actorAliveField = "alive";

  // Classes of the engine: never an actor's class.
  std::array<std::string_view, 19> engineClasses = {
      "BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "Collider2D", "ParticleSystem",
      "MeshRenderer", "Joystick", "VirtualCamera", "CameraNoise", "RectTransform", "Animator", "Image",
      "Button", "RectMask", "OffScreenIndicator", "AudioSource", "ShownCounter", "Text"};

  bool isEngineClass(std::string_view name) const {
    for (auto c : engineClasses)
      if (c == name) return true;
    return false;
  }
};

inline constexpr StateLookups kStateLookups{};

}  // namespace bf::script
