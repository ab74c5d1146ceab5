#pragma once
// Which hit boxes set off the arena's props: every weapon of the player's roles;
// a monster character's bite breaks breakable props but sets off no explosive.
#include <string_view>

namespace bf::prop_hits {

bool isPlayerWeapon(std::string_view tag);
bool breaksBreakable(std::string_view tag);

}  // namespace bf::prop_hits
