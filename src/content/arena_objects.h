#pragma once
// The arena's objects built from a layout: teleport pads with their destination
// points, breakable and explosive props with the coins they hide, loose coins,
// and the level's options on its root.
namespace bf {

class GameObject;
struct LayoutCoin;
struct LayoutLevelInfo;
struct LayoutProp;
struct LayoutTeleport;

// Names by which scripts, tests and the renderer know them.
namespace arena {
inline constexpr const char* kPad = "Teleport";
inline constexpr const char* kCrate = "Crate";      // a breakable prop
inline constexpr const char* kBarrel = "Barrel";    // an explosive prop
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kCoinLook = "CoinLook";  // the disc the desktop spins
inline constexpr const char* kPadLight = "DoorTel";   // the column of light it makes shimmer
}  // namespace arena

void addTeleport(GameObject& root, const LayoutTeleport& pad);
void addProp(GameObject& root, const LayoutProp& prop);
void addCoin(GameObject& parent, const LayoutCoin& coin);
void addLevelInfo(GameObject& root, int level, const LayoutLevelInfo& info);

}  // namespace bf
