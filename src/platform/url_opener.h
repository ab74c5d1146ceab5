#pragma once
// Opens an address outside the game (the store page of the rate-us panel).
#include <string_view>

namespace bf {

class World;

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address was refused or could not be handed on; the reason is logged.
  virtual bool open(std::string_view url) = 0;

  // The world's opener; a recording one unless the front end installed another.
  static UrlOpener& of(World& world);
};

}  // namespace bf
