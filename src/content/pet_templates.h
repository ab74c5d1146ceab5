#pragma once
// The pet templates: a small four-legged animal in its pet's colour (the same
// colour as its shop picture), with an animator that trots while "isRunning"
// is set. Pets have no colliders: they are only for show.
#include <string>
#include <vector>

#include "platform/color.h"

namespace bf {

class World;
struct Template;

inline constexpr int kPetCount = 8;

// "Pet" followed by the pet number, 0 to kPetCount - 1.
std::string petTemplateName(int petNumber);
Color petColor(int petNumber);
// Registers the templates in this world; a second call changes nothing.
void registerPetTemplates(World& world);
// The templates in pet-number order, registering them first if needed.
std::vector<const Template*> petTemplates(World& world);

}  // namespace bf
