/*
 * Turns a DrawList into OpenGL calls, using one program for meshes and one for the sky. init has
 * to succeed before draw, since it builds the programs and uploads the meshes whose positions in
 * meshes_ serve as mesh numbers. draw then sets the GL state for each pass in turn, and
 * drawInstances refills the mesh's own instance buffer and issues the call. The passes lean on
 * state left by the one before, so their order matters. The GL context must be current in all of
 * these and in the destructor.
 */
#include "app/desktop/scene_renderer.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/ui_rect.h"

namespace bf::desktop {

namespace {

// One body for both profiles: layout locations, gl_VertexID and inverse() are
// in GLSL 3.30 and GLSL ES 3.00 alike.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_model0;
layout(location = 3) in vec4 a_model1;
layout(location = 4) in vec4 a_model2;
layout(location = 5) in vec4 a_model3;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProj;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  v_normal = inverse(transpose(mat3(model))) * a_normal;
  v_color = a_color;
  gl_Position = u_viewProj * (model * vec4(a_position, 1.0));
}
)";

// u_lit blends between the plain colour (0) and the shaded one (1). Without diffuse light, a face
// pointing straight up gets 0.30 + 0.25 = 0.55 of its colour and one pointing down 0.30. The
// normal is normalised again because interpolation shortens it; u_lightDir must arrive with unit
// length and points towards the light.
constexpr const char* kMeshFragment = R"(
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_lightDir;
uniform float u_lit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, u_lightDir), 0.0);
  float skyLight = 0.5 + 0.5 * n.y;
  vec3 lit = v_color.rgb * (0.30 + 0.25 * skyLight + 0.60 * diffuse);
  fragColor = vec4(mix(v_color.rgb, lit, u_lit), v_color.a);
}
)";

// Makes one triangle from the vertex number alone: ids 0, 1, 2 give p = (0,0), (2,0), (0,2), which
// land on (-1,-1), (3,-1), (-1,3) and cover the whole viewport. v_height runs from 0 at the bottom
// edge to 1 at the top.
constexpr const char* kSkyVertex = R"(
out float v_height;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_height = p.y;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in float v_height;
uniform vec4 u_sky;
out vec4 fragColor;
void main() {
  vec3 horizon = mix(u_sky.rgb, vec3(1.0), 0.35);
  vec3 zenith = u_sky.rgb * 0.8;
  fragColor = vec4(mix(horizon, zenith, clamp(v_height, 0.0, 1.0)), 1.0);
}
)";

constexpr float kArrowSize = 70;  // reference pixels

}  // namespace

// Names still 0 are skipped, so this also works after an init that stopped halfway. The GlApi must
// outlive the renderer.
SceneRenderer::~SceneRenderer() {
  auto release = [this](GpuMesh& m) {
    if (m.vao) gl_.DeleteVertexArrays(1, &m.vao);
    if (m.vertices) gl_.DeleteBuffers(1, &m.vertices);
    if (m.instances) gl_.DeleteBuffers(1, &m.instances);
  };
  for (GpuMesh& m : meshes_) release(m);
  release(disc_);
  release(arrow_);
  if (emptyVao_) gl_.DeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::init(GlProfile profile, std::string& error) {
  if (!meshProgram_.build(gl_, profile, kMeshVertex, kMeshFragment, error)) return false;
  if (!skyProgram_.build(gl_, profile, kSkyVertex, kSkyFragment, error)) return false;
  viewProj_ = meshProgram_.uniform("u_viewProj");
  lightDir_ = meshProgram_.uniform("u_lightDir");
  lit_ = meshProgram_.uniform("u_lit");
  skyColor_ = skyProgram_.uniform("u_sky");
  // The position here is the mesh number: draw matches list.opaque[i] and a translucent item's
  // mesh against it.
  for (std::string_view name : primitiveMeshNames()) meshes_.push_back(upload(*primitiveMesh(name)));
  disc_ = upload(makeDisc());
  arrow_ = upload(makeArrow());
  // The sky has no vertex attributes, but a core profile still refuses to draw without a vertex
  // array bound.
  gl_.GenVertexArrays(1, &emptyVao_);
  // GL holds an error until it is read, so one check here covers the uploads above.
  if (const GLenum e = gl_.GetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the renderer";
    return false;
  }
  return true;
}

// VertexAttribPointer ties an attribute to the buffer bound at that moment, so the vertex buffer
// is bound for locations 0 and 1 and the instance buffer for 2 to 6. The instance buffer gets its
// storage in drawInstances.
SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& mesh) {
  GpuMesh m;
  m.vertexCount = static_cast<GLsizei>(mesh.vertices.size());
  gl_.GenVertexArrays(1, &m.vao);
  gl_.BindVertexArray(m.vao);
  gl_.GenBuffers(1, &m.vertices);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vertices);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  gl_.GenBuffers(1, &m.instances);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.instances);
  // A mat4 attribute takes four locations, one per column: column 2 goes to location 4, 32 bytes
  // into the model. The divisor of 1 steps it once per instance, not per vertex.
  for (GLuint column = 0; column < 4; ++column) {
    gl_.EnableVertexAttribArray(2 + column);
    gl_.VertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                            reinterpret_cast<const void*>(offsetof(DrawInstance, model) + column * sizeof(glm::vec4)));
    gl_.VertexAttribDivisor(2 + column, 1);
  }
  gl_.EnableVertexAttribArray(6);
  gl_.VertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<const void*>(offsetof(DrawInstance, color)));
  gl_.VertexAttribDivisor(6, 1);
  gl_.BindVertexArray(0);
  return m;
}

// The caller sets the program, uniforms and blend state first. An empty batch costs no draw call,
// and `first` is not used then.
void SceneRenderer::drawInstances(GpuMesh& mesh, const DrawInstance* first, std::size_t count) {
  if (count == 0) return;
  gl_.BindVertexArray(mesh.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.instances);
  // A fresh store each time: the driver need not wait for the last frame's draw.
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(DrawInstance)), first, GL_STREAM_DRAW);
  gl_.DrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.instances += count;
}

void SceneRenderer::draw(const DrawList& list, const Letterbox& box, int drawableWidth, int drawableHeight) {
  stats_ = {};
  // Clearing obeys the scissor box and the depth mask, so both are opened up first; otherwise the
  // bars or old depth values would remain.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.Viewport(0, 0, drawableWidth, drawableHeight);
  gl_.ClearColor(0.05f, 0.05f, 0.07f, 1);
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl_.Viewport(box.x, box.y, box.width, box.height);
  gl_.Scissor(box.x, box.y, box.width, box.height);
  gl_.Enable(GL_SCISSOR_TEST);

  // Sky.
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_BLEND);
  gl_.Disable(GL_CULL_FACE);
  gl_.UseProgram(skyProgram_.id());
  const glm::vec4 sky{list.sky.r, list.sky.g, list.sky.b, list.sky.a};
  gl_.Uniform4fv(skyColor_, 1, glm::value_ptr(sky));
  gl_.BindVertexArray(emptyVao_);
  // With the depth test off no depth is written either, so the sky cannot hide the meshes that
  // follow.
  gl_.DrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;

  // The camera looks along +z of its rotation with +x to the right; GL's eye
  // space looks down -z, so z flips, and with it the winding of front faces.
  const CameraPose& cam = list.camera;
  const float aspect = static_cast<float>(box.width) / static_cast<float>(box.height);
  const glm::mat4 projection = glm::perspective(glm::radians(cam.verticalFovDegrees), aspect, 0.1f, 600.0f);
  // Read from the right: move the camera to the origin, undo its rotation (the conjugate is the
  // inverse of a unit quaternion), then flip z. A point 5 units ahead ends at z = -5.
  const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::mat4_cast(glm::conjugate(cam.rotation)) *
                         glm::translate(glm::mat4(1), -cam.position);
  const glm::mat4 viewProj = projection * view;
  const glm::vec3 light = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));

  gl_.UseProgram(meshProgram_.id());
  gl_.UniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl_.Uniform3fv(lightDir_, 1, glm::value_ptr(light));
  gl_.Uniform1f(lit_, 1);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.FrontFace(GL_CW);
  for (std::size_t i = 0; i < list.opaque.size() && i < meshes_.size(); ++i)
    drawInstances(meshes_[i], list.opaque[i].data(), list.opaque[i].size());

  // Shadows and see-through things blend over what is solid, writing no depth.
  gl_.Enable(GL_BLEND);
  gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl_.DepthMask(GL_FALSE);
  gl_.Uniform1f(lit_, 0);
  drawInstances(disc_, list.shadows.data(), list.shadows.size());
  gl_.Uniform1f(lit_, 1);
  std::vector<DrawInstance> run;
  // Only neighbours with the same mesh are joined, which keeps the list's blending order: meshes A
  // A B A make three draws, not two. The inner loop takes at least one item, so i always advances.
  for (std::size_t i = 0; i < list.translucent.size();) {
    const int mesh = list.translucent[i].mesh;
    run.clear();
    for (; i < list.translucent.size() && list.translucent[i].mesh == mesh; ++i)
      run.push_back(list.translucent[i].instance);
    // A run whose mesh number is out of range is skipped.
    if (mesh >= 0 && static_cast<std::size_t>(mesh) < meshes_.size())
      drawInstances(meshes_[static_cast<std::size_t>(mesh)], run.data(), run.size());
  }

  // Arrows, flat, over the view in reference pixels.
  if (!list.arrows.empty()) {
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    // The projection spans the letterbox in reference pixels with y upwards, so arrows grow and
    // shrink with the view. Blending is still on from the pass before.
    const glm::mat4 ortho = glm::ortho(0.0f, kReferenceWidth, 0.0f, kReferenceHeight, -1.0f, 1.0f);
    gl_.UniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(ortho));
    gl_.Uniform1f(lit_, 0);
    run.clear();
    for (const ArrowInstance& a : list.arrows) {
      // Applied to a vertex in reverse: scaled, then turned about the arrow's own origin, then
      // moved into place.
      glm::mat4 m = glm::translate(glm::mat4(1), {a.arrow.position.x, a.arrow.position.y, 0});
      m = glm::rotate(m, glm::radians(a.arrow.angleDegrees), {0, 0, 1});
      m = glm::scale(m, {kArrowSize, kArrowSize, 1});
      run.push_back({m, {a.color.r, a.color.g, a.color.b, a.color.a}});
    }
    drawInstances(arrow_, run.data(), run.size());
  }

  // Leave a plain state for the user interface drawn next.
  gl_.BindVertexArray(0);
  // Blending and the letterbox viewport are left as they are.
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Disable(GL_SCISSOR_TEST);
}

}  // namespace bf::desktop
