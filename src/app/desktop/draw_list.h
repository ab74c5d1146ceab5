#pragma once
// What one frame of the 3D view shows, gathered from the world without any GL:
// mesh instances grouped by mesh (opaque) or sorted far to near (translucent),
// blob shadows, screen-edge arrows, the sky and the camera. The renderer turns
// each group into one instanced draw.
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/camera_pose.h"
#include "platform/color.h"
#include "platform/offscreen_indicator.h"

namespace bf {
class World;
}

namespace bf::desktop {

struct DrawInstance {
  glm::mat4 model{1};
  glm::vec4 color{1};
};

struct TranslucentInstance {
  int mesh = 0;
  float depth = 0;  // distance along the view, for far-to-near order
  DrawInstance instance;
};

struct ArrowInstance {
  IndicatorArrow arrow;
  Color color;
};

struct DrawList {
  CameraPose camera;
  Color sky;
  // Index: a mesh of primitiveMeshNames().
  std::vector<std::vector<DrawInstance>> opaque;
  std::vector<TranslucentInstance> translucent;  // far first
  std::vector<DrawInstance> shadows;             // unit discs, already placed
  std::vector<ArrowInstance> arrows;             // reference pixels

  std::size_t instanceCount() const;
};

// Gathers draw lists; remembers which unknown mesh names it has reported so
// each is logged once.
class DrawListBuilder {
 public:
  DrawList build(World& world);

 private:
  std::set<std::string> reportedMeshes_;
};

}  // namespace bf::desktop
