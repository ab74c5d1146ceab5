#pragma once
// Where the controller gets its level layout from: the content registers one
// as a world service. A layout that cannot be built gives its reason instead.
#include <string>

namespace bf {

class GameObject;

class LevelSource {
 public:
  virtual ~LevelSource() = default;
  struct Result {
    GameObject* level = nullptr;  // the layout "Level" + n, created with no parent
    std::string error;            // the file, the field and what was expected
  };
  virtual Result createLevel(int layoutNumber) = 0;
};

}  // namespace bf
