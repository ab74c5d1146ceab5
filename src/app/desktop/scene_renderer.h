#pragma once
// Draws a frame's DrawList with OpenGL: the sky, then every mesh's opaque
// instances in one instanced draw per mesh, the blob shadows, the translucent
// instances far to near (runs of one mesh in one draw), and the screen-edge
// arrows over the view. Software GL spends most of a frame per draw call, so
// the number of draws depends on the meshes in view, not on the objects.
#include <cstddef>
#include <string>
#include <vector>

#include "app/desktop/draw_list.h"
#include "app/desktop/gl_api.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/mesh_builder.h"
#include "app/desktop/shader_program.h"

namespace bf::desktop {

class SceneRenderer {
 public:
  explicit SceneRenderer(GlApi& gl) : gl_(gl) {}
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(GlProfile profile, std::string& error);
  // Clears the whole drawable (the bars) and draws the 3D view into the letterbox.
  void draw(const DrawList& list, const Letterbox& box, int drawableWidth, int drawableHeight);

  struct FrameStats {
    int drawCalls = 0;
    std::size_t instances = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint instances = 0;
    GLsizei vertexCount = 0;
  };

  GpuMesh upload(const MeshData& mesh);
  void drawInstances(GpuMesh& mesh, const DrawInstance* first, std::size_t count);

  GlApi& gl_;
  ShaderProgram meshProgram_;
  ShaderProgram skyProgram_;
  GLint viewProj_ = -1, lightDir_ = -1, lit_ = -1, skyColor_ = -1;
  std::vector<GpuMesh> meshes_;  // primitiveMeshNames() order
  GpuMesh disc_, arrow_;
  GLuint emptyVao_ = 0;
  FrameStats stats_;
};

}  // namespace bf::desktop
