#include "app/desktop/ui/ui_renderer.h"

#include <cstddef>
#include <cstring>
#include <string_view>

#include <SDL2/SDL_video.h>

#include "host/ui/ui_tree.h"
#include "platform/log.h"
#include "platform/offscreen_indicator.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace bf {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kMobileHeader = "#version 300 es\nprecision highp float;\n";

constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aEdge;
uniform vec2 uReference;
out vec2 vPos;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out vec4 vFill;
flat out float vEdge;
void main() {
  vPos = aPos;
  vUv = aUv;
  vColor = aColor;
  vClip = aClip;
  vFill = aFill;
  vEdge = aEdge;
  gl_Position = vec4(aPos / uReference * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Positions are reference pixels. The atlas holds distances (0.5 on an outline);
// shapes sample a texel that is all inside.
constexpr const char* kFragmentBody = R"(
uniform sampler2D uAtlas;
in vec2 vPos;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vClip;
flat in vec4 vFill;
flat in float vEdge;
out vec4 fragColor;
const float kTau = 6.28318530718;
bool filled(vec2 p) {
  int mode = int(vFill.x + 0.5);
  if (mode == 1) return p.x <= vFill.y;
  if (mode == 2) return p.x >= vFill.y;
  if (mode == 3) return p.y <= vFill.y;
  if (mode == 4) return p.y >= vFill.y;
  if (mode >= 5) {
    vec2 d = p - vFill.yz;
    float turn = atan(d.x, d.y) / kTau;  // 0 straight up, growing clockwise
    if (turn < 0.0) turn += 1.0;
    if (mode == 6) turn = 1.0 - turn;
    return turn <= vFill.w;
  }
  return true;
}
void main() {
  if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w || !filled(vPos)) discard;
  float d = texture(uAtlas, vUv).r;
  float a = clamp((d - vEdge) / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The part of an image's rectangle its fill keeps.
FillCut fillCut(const Image& image, const Rect& r) {
  const float f = image.fillAmount();
  const bool rev = image.fillReversed;
  switch (image.fillMethod) {
    case FillMethod::None: return {};
    case FillMethod::Horizontal:
      return rev ? FillCut{FillCut::Mode::KeepRightOf, r.max.x - f * r.size().x}
                 : FillCut{FillCut::Mode::KeepLeftOf, r.min.x + f * r.size().x};
    case FillMethod::Vertical:
      return rev ? FillCut{FillCut::Mode::KeepAbove, r.max.y - f * r.size().y}
                 : FillCut{FillCut::Mode::KeepBelow, r.min.y + f * r.size().y};
    case FillMethod::Radial360:
      return {rev ? FillCut::Mode::RadialCounter : FillCut::Mode::RadialClockwise, r.center().x, r.center().y, f};
  }
  return {};
}

Rect scaledAbout(const Rect& r, float s) {
  const Vec2 c = r.center(), h = r.size() * (0.5f * s);
  return {c - h, c + h};
}

Color times(Color c, float k, float alpha = 1) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

}  // namespace

UiRenderer::UiRenderer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}

UiRenderer::~UiRenderer() { release(); }

void UiRenderer::release() {
  if (!gl_.glDeleteProgram) return;
  if (program_) gl_.glDeleteProgram(program_);
  if (vbo_) gl_.glDeleteBuffers(1, &vbo_);
  if (vao_) gl_.glDeleteVertexArrays(1, &vao_);
  if (texture_) gl_.glDeleteTextures(1, &texture_);
  program_ = vao_ = vbo_ = texture_ = 0;
}

bool UiRenderer::init(std::string& error) {
  release();
  if (!SDL_GL_GetCurrentContext()) {
    error = "the interface renderer needs a current OpenGL context";
    return false;
  }
  if (!gl_.load(error)) return false;
  // The font first: it is the failure a player can fix.
  if (!font_.load(fontFile_, error)) return false;

  const auto* version = reinterpret_cast<const char*>(gl_.glGetString(GL_VERSION));
  const bool mobile = version && std::strncmp(version, "OpenGL ES", 9) == 0;
  const char* header = mobile ? kMobileHeader : kDesktopHeader;

  auto compile = [&](GLenum kind, const char* body, const char* what) -> GLuint {
    const GLuint s = gl_.glCreateShader(kind);
    const char* parts[] = {header, body};
    gl_.glShaderSource(s, 2, parts, nullptr);
    gl_.glCompileShader(s);
    GLint ok = 0;
    gl_.glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl_.glGetShaderInfoLog(s, sizeof log, nullptr, log);
      error = std::string("the interface's ") + what + " shader does not compile: " + log;
      gl_.glDeleteShader(s);
      return 0;
    }
    return s;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexBody, "vertex");
  if (!vs) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentBody, "fragment");
  if (!fs) {
    gl_.glDeleteShader(vs);
    return false;
  }
  const GLuint program = gl_.glCreateProgram();
  gl_.glAttachShader(program, vs);
  gl_.glAttachShader(program, fs);
  gl_.glLinkProgram(program);
  gl_.glDeleteShader(vs);
  gl_.glDeleteShader(fs);
  GLint linked = 0;
  gl_.glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[1024] = {};
    gl_.glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("the interface's shaders do not link: ") + log;
    gl_.glDeleteProgram(program);
    return false;
  }
  program_ = program;
  referenceUniform_ = gl_.glGetUniformLocation(program_, "uReference");
  atlasUniform_ = gl_.glGetUniformLocation(program_, "uAtlas");

  GLint previousVao = 0, previousBuffer = 0, previousTexture = 0;
  gl_.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
  gl_.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
  gl_.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

  gl_.glGenVertexArrays(1, &vao_);
  gl_.glGenBuffers(1, &vbo_);
  gl_.glBindVertexArray(vao_);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  gl_.glEnableVertexAttribArray(0);
  gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  gl_.glEnableVertexAttribArray(1);
  gl_.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  gl_.glEnableVertexAttribArray(2);
  gl_.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
  gl_.glEnableVertexAttribArray(3);
  gl_.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
  gl_.glEnableVertexAttribArray(4);
  gl_.glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
  gl_.glEnableVertexAttribArray(5);
  gl_.glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, edge)));

  gl_.glGenTextures(1, &texture_);
  gl_.glBindTexture(GL_TEXTURE_2D, texture_);
  gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   font_.pixels().data());
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  gl_.glBindVertexArray(static_cast<GLuint>(previousVao));
  gl_.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
  gl_.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  batch_ = UiBatch(font_.solidUv());
  if (const GLenum e = gl_.glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the interface renderer";
    release();
    return false;
  }
  return true;
}

void UiRenderer::buildBatch(const World& world) {
  batch_.clear();
  const double now = world.time().realTime;

  // Off-screen arrows lie under the rest of the interface.
  for (Component* c : world.componentsOfClass(OffScreenIndicator::kClassName)) {
    const auto& indicator = static_cast<const OffScreenIndicator&>(*c);
    if (!indicator.enabled() || !indicator.gameObject().activeInHierarchy()) continue;
    const IndicatorArrow arrow = indicator.arrow();
    if (!arrow.shown) continue;
    std::optional<Rect> clip;
    if (GameObject* m = indicator.mask.get(); m && m->activeInHierarchy())
      if (const auto* mask = m->getComponent<RectMask>(); mask && mask->enabled())
        if (const auto* rt = m->getComponent<RectTransform>()) clip = rt->screenRect();
    batch_.setClip(clip);
    batch_.setFill({});
    batch_.setTint(Color::white());
    const float a = glm::radians(arrow.angleDegrees);
    const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    const Vec2 tip = arrow.position + d * 36.0f;
    batch_.triangle(tip, arrow.position - d * 24.0f + n * 30.0f, arrow.position - d * 24.0f - n * 30.0f,
                    indicator.color);
  }

  for (const UiDrawItem& item : uiDrawList(world)) {
    const float pop = pops_.scaleFor(item, now);
    Rect rect = scaledAbout(item.rect, pop);
    batch_.setClip(item.clip);
    if (item.image && item.image->enabled()) {
      const Image& image = *item.image;
      ButtonLook look = ButtonLook::Normal;
      if (item.button) look = !item.button->interactable ? ButtonLook::Disabled
                              : item.button->pressed()   ? ButtonLook::Pressed
                                                         : ButtonLook::Normal;
      Color tint = image.color;
      // The button picture draws its own states; any other picture on a button is shaded.
      if (image.picture.id != "button") {
        if (look == ButtonLook::Pressed) tint = times(tint, 0.8f);
        if (look == ButtonLook::Disabled) tint = times(tint, 0.55f, 0.8f);
      }
      if (look == ButtonLook::Pressed) rect = scaledAbout(rect, 0.96f);
      const bool empty = image.fillMethod != FillMethod::None && image.fillAmount() <= 0;
      if (!empty && tint.a > 0) {
        batch_.setTint(tint);
        batch_.setFill(image.fillAmount() >= 1 ? FillCut{} : fillCut(image, rect));
        if (!painter_.paint(batch_, image.picture, rect, look) && unknownPictures_.insert(image.picture.id).second)
          world.log().warn("interface: no drawing for picture \"" + image.picture.id + "\" (on " +
                           item.object->name() + "); it shows as a plain panel");
      }
    }
    if (item.text && item.text->enabled() && item.text->color.a > 0) {
      const Text& text = *item.text;
      const float size = text.fontSize * pop;
      batch_.setTint(Color::white());
      batch_.setFill({});
      // A dark rim, dropped a little, keeps a label readable over any sky or backdrop.
      const Vec2 drop{0, -size * 0.04f};
      batch_.setEdge(0.3f);
      font_.drawText(batch_, text.text, size, text.align, {rect.min + drop, rect.max + drop},
                     {0, 0, 0, text.color.a * 0.45f});
      batch_.setEdge(0.5f);
      font_.drawText(batch_, text.text, size, text.align, rect, text.color);
    }
  }
  if (overlay_) {
    batch_.setClip(std::nullopt);
    batch_.setFill({});
    batch_.setTint(Color::white());
    batch_.setEdge(0.5f);
    overlay_(batch_, font_);
  }
  pops_.endFrame();
}

void UiRenderer::draw(const World& world, const Letterbox& box) {
  stats_ = {};
  if (!ready() || box.width <= 0 || box.height <= 0) return;
  buildBatch(world);
  const auto& vertices = batch_.vertices();
  stats_.vertices = vertices.size();
  if (vertices.empty()) return;

  GLint viewport[4], previousProgram = 0, previousVao = 0, previousBuffer = 0, previousTexture = 0,
      previousUnit = 0;
  gl_.glGetIntegerv(GL_VIEWPORT, viewport);
  gl_.glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
  gl_.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
  gl_.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
  gl_.glGetIntegerv(GL_ACTIVE_TEXTURE, &previousUnit);
  gl_.glActiveTexture(GL_TEXTURE0);
  gl_.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  const GLenum switches[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST};
  GLboolean was[4];
  for (int i = 0; i < 4; ++i) was[i] = gl_.glIsEnabled(switches[i]);

  gl_.glDisable(GL_DEPTH_TEST);
  gl_.glDisable(GL_CULL_FACE);
  gl_.glDisable(GL_SCISSOR_TEST);
  gl_.glEnable(GL_BLEND);
  gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The viewport is the letterbox: the bars stay clear of the interface.
  gl_.glViewport(box.x, box.y, box.width, box.height);
  gl_.glUseProgram(program_);
  gl_.glUniform2f(referenceUniform_, kReferenceWidth, kReferenceHeight);
  gl_.glUniform1i(atlasUniform_, 0);
  gl_.glBindTexture(GL_TEXTURE_2D, texture_);
  gl_.glBindVertexArray(vao_);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                   GL_STREAM_DRAW);
  gl_.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  stats_.drawCalls = 1;

  for (int i = 0; i < 4; ++i) (was[i] ? gl_.glEnable : gl_.glDisable)(switches[i]);
  gl_.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  gl_.glUseProgram(static_cast<GLuint>(previousProgram));
  gl_.glBindVertexArray(static_cast<GLuint>(previousVao));
  gl_.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
  gl_.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  gl_.glActiveTexture(static_cast<GLenum>(previousUnit));
}

}  // namespace bf
