#pragma once
// The trapper's thrown trap, one template per weapon skin ("Trap0" ...): three
// spiked jaws that fly out ahead and to both sides when the trap is shown,
// each a hit box of the trapper's kind that rivals bleed on.
#include <string>

namespace bf {

class World;

inline constexpr int kTrapSkins = 17;  // weapon skins 0..16
std::string trapTemplateName(int skin);
void registerTrapTemplates(World& world);

}  // namespace bf
