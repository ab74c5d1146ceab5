#pragma once
// What a layout says about one rival fighter: its weapon kind (fighter role 1..5)
// and character (skin) 0..31, as its template was built; scripts and tests read it.
#include "platform/component.h"
#include "platform/reflection.h"

namespace bf {

class RivalInfo final : public Component {
 public:
  static constexpr const char* kClassName = "RivalInfo";
  static void reflect(ClassBuilder<RivalInfo>& b) { b.field("role", &RivalInfo::role).field("skin", &RivalInfo::skin); }

  int role = 1;
  int skin = 0;
};

}  // namespace bf
