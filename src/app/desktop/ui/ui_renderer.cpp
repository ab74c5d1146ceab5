/*
 * Turns the world's interface into one list of triangles and draws it with a single shader,
 * texture and draw call. init builds the GL objects and the glyph atlas; each draw then has
 * buildBatch walk the items back to front into batch_, uploads the vertices and restores the GL
 * state it saved. Clip, fill, tint, edge and turn are sticky settings of the batch, so whatever is
 * added next inherits them unless they are set again. Pop clocks and the set of reported pictures
 * last from frame to frame, while the batch is emptied each time.
 */
#include "app/desktop/ui/ui_renderer.h"

#include <cstddef>
#include <cstring>
#include <numbers>
#include <string_view>

#include <SDL2/SDL_video.h>

#include "app/desktop/ui/stick_look.h"
#include "host/ui/ui_tree.h"
#include "platform/log.h"
#include "platform/offscreen_indicator.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace bf {

namespace {

constexpr const char* kDesktopHeader = "#version 330 core\n";
// OpenGL ES gives fragment shaders no default float precision, so the fragment body would not
// compile there without the second line.
constexpr const char* kMobileHeader = "#version 300 es\nprecision highp float;\n";

// The locations must match the attribute pointers set in init. Reference pixels map to clip space:
// 0 becomes -1 and the full reference size becomes +1. Clip, fill and edge are flat because they
// are settings of a whole shape and must not be blended across a triangle.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aEdge;
layout(location = 6) in vec2 aLayout;
uniform vec2 uReference;
out vec2 vPos;
out vec2 vLayout;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out vec4 vFill;
flat out float vEdge;
void main() {
  vPos = aPos;
  vLayout = aLayout;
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
in vec2 vLayout;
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
  if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w || !filled(vLayout)) discard;
  float d = texture(uAtlas, vUv).r;
  float a = clamp((d - vEdge) / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The part of an image's rectangle its fill keeps.
FillCut fillCut(const Image& image, const Rect& r) {
  // For a rectangle from x 100 to 300 and an amount of 0.25, the plain horizontal fill keeps x up
  // to 150 and the reversed one keeps x from 250 on. The vertical fills do the same with y.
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
      // Here the amount is a share of a full turn about the centre, measured from straight up:
      // 0.25 keeps the first quarter, clockwise or counter-clockwise.
      return {rev ? FillCut::Mode::RadialCounter : FillCut::Mode::RadialClockwise, r.center().x, r.center().y, f};
  }
  return {};
}

// `r` scaled by `s` about the point `about` (a button's child sinks with the
// button toward the button's centre).
Rect scaledAbout(const Rect& r, float s, Vec2 about) {
  // Both the centre's distance from the point and the size shrink by the same factor. With a scale
  // of 0.96 about x 100, a child centred at 140 moves to 138.4 and a width of 50 becomes 48.
  const Vec2 c = about + (r.center() - about) * s, h = r.size() * (0.5f * s);
  return {c - h, c + h};
}

// Seconds of one breath of a picture that draws the eye.
constexpr double kBreathSeconds = 1.4;

// The button an item belongs to: its own, or the nearest one above it.
const Button* owningButton(const GameObject* g) {
  // A disabled button does not end the search; the walk goes on to the parents. A null object
  // gives null.
  for (; g; g = g->parent())
    if (const auto* b = g->getComponent<Button>(); b && b->enabled()) return b;
  return nullptr;
}

// The root counts as within itself.
bool within(const GameObject* g, const GameObject* root) {
  for (; g; g = g->parent())
    if (g == root) return true;
  return false;
}

ButtonLook lookOf(const Button& b) {
  // Tested first, so a button out of use looks disabled even while it is held down.
  if (!b.interactable) return ButtonLook::Disabled;
  return b.pressed() ? ButtonLook::Pressed : ButtonLook::Normal;
}

// Alpha has its own factor, so darkening a colour leaves its opacity alone unless asked.
Color times(Color c, float k, float alpha = 1) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

}  // namespace

UiRenderer::UiRenderer(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {}

UiRenderer::~UiRenderer() { release(); }

// Zeroing the names makes a second call harmless and turns ready() false. With no GL entry points
// loaded there is nothing to delete, which covers a renderer that was never initialised.
void UiRenderer::release() {
  if (!gl_.glDeleteProgram) return;
  if (program_) gl_.glDeleteProgram(program_);
  if (vbo_) gl_.glDeleteBuffers(1, &vbo_);
  if (vao_) gl_.glDeleteVertexArrays(1, &vao_);
  if (texture_) gl_.glDeleteTextures(1, &texture_);
  program_ = vao_ = vbo_ = texture_ = 0;
}

bool UiRenderer::init(std::string& error) {
  // Dropping earlier objects first lets init be called again without leaking them, and means a
  // failure on the way leaves ready() false.
  release();
  if (!SDL_GL_GetCurrentContext()) {
    error = "the interface renderer needs a current OpenGL context";
    return false;
  }
  if (!gl_.load(error)) return false;
  // The font first: it is the failure a player can fix.
  if (!font_.load(fontFile_, error)) return false;

  const auto* version = reinterpret_cast<const char*>(gl_.glGetString(GL_VERSION));
  // OpenGL ES contexts start their version string with these nine characters; desktop ones start
  // with the version number.
  const bool mobile = version && std::strncmp(version, "OpenGL ES", 9) == 0;
  const char* header = mobile ? kMobileHeader : kDesktopHeader;

  // Gives the shader's name, or 0 with the error filled in and the failed shader already deleted.
  // The header goes in as the first string because #version has to come before the rest of the
  // source.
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
  // Shaders attached to a program are only marked for deletion and live until the program goes, so
  // this is right whether or not the link succeeded.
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

  // Setting up the buffer and texture changes these three bindings; they are noted here and put
  // back once the attributes and atlas are in place.
  GLint previousVao = 0, previousBuffer = 0, previousTexture = 0;
  gl_.glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousVao);
  gl_.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
  gl_.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

  gl_.glGenVertexArrays(1, &vao_);
  gl_.glGenBuffers(1, &vbo_);
  // The vertex array must be bound before the attributes are described, and the buffer before each
  // pointer call, because the array records the buffer bound at that moment. draw then only needs
  // to bind the array.
  gl_.glBindVertexArray(vao_);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  gl_.glEnableVertexAttribArray(0);
  gl_.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  gl_.glEnableVertexAttribArray(1);
  gl_.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  gl_.glEnableVertexAttribArray(2);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  gl_.glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, r)));
  gl_.glEnableVertexAttribArray(3);
  gl_.glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, clip)));
  gl_.glEnableVertexAttribArray(4);
  gl_.glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, fill)));
  gl_.glEnableVertexAttribArray(5);
  gl_.glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, edge)));
  gl_.glEnableVertexAttribArray(6);
  gl_.glVertexAttribPointer(6, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, lx)));

  gl_.glGenTextures(1, &texture_);
  gl_.glBindTexture(GL_TEXTURE_2D, texture_);
  // Atlas rows are one byte per texel with no padding. The default alignment of 4 would expect a
  // row of 510 texels to take 512 bytes and skew the picture.
  gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.width(), font_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   font_.pixels().data());
  // The texture has no mipmaps, and the default minifying filter needs them; without this line the
  // texture would be incomplete.
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  gl_.glBindVertexArray(static_cast<GLuint>(previousVao));
  gl_.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
  gl_.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  // The solid texel is known only once the font has loaded, so the batch made with the renderer is
  // replaced here.
  batch_ = UiBatch(font_.solidUv());
  if (const GLenum e = gl_.glGetError(); e != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(e) + " while setting up the interface renderer";
    release();
    return false;
  }
  return true;
}

// Fills batch_ for one frame, bottom layer first: arrows, items, stick, overlay. Depth testing is
// off when it is drawn, so the order of adding alone decides what covers what.
void UiRenderer::buildBatch(const World& world) {
  batch_.clear();
  batch_.setTurn({});
  const double now = world.time().realTime;

  // Off-screen arrows lie under the rest of the interface.
  for (Component* c : world.componentsOfClass(OffScreenIndicator::kClassName)) {
    const auto& indicator = static_cast<const OffScreenIndicator&>(*c);
    if (!indicator.enabled() || !indicator.gameObject().activeInHierarchy()) continue;
    const IndicatorArrow arrow = indicator.arrow();
    if (!arrow.shown) continue;
    std::optional<Rect> clip;
    // The arrow is clipped only if the mask's object is active, its RectMask is enabled and it has
    // a RectTransform; otherwise the clip stays empty and cuts nothing.
    if (GameObject* m = indicator.mask.get(); m && m->activeInHierarchy())
      if (const auto* mask = m->getComponent<RectMask>(); mask && mask->enabled())
        if (const auto* rt = m->getComponent<RectTransform>()) clip = rt->screenRect();
    batch_.setClip(clip);
    batch_.setFill({});
    batch_.setTint(Color::white());
    const float a = glm::radians(arrow.angleDegrees);
    // d points along the arrow and n across it. At 0 degrees and position (100, 100) the tip is at
    // (136, 100) and the back corners are at (76, 130) and (76, 70).
    const Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    const Vec2 tip = arrow.position + d * 36.0f;
    batch_.triangle(tip, arrow.position - d * 24.0f + n * 30.0f, arrow.position - d * 24.0f - n * 30.0f,
                    indicator.color);
  }

  const std::vector<UiDrawItem> items = uiDrawList(world);
  // The last screen backdrop up: the buttons drawn before it (the fight's
  // controls, the menu's) leave with the screen that covers them, and so does
  // the stick.
  std::size_t modal = items.size();
  // A later backdrop overwrites an earlier one, and the index stays at items.size() when none is
  // up.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (const Image* image = items[i].image; image && image->enabled() && PicturePainter::traits(image->picture).modal)
      modal = i;
  const GameObject* hiddenButton = nullptr;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    // Skips what sits under a hidden button. The first item outside it ends the skipping, so this
    // counts on a button's descendants following it directly in the list.
    if (hiddenButton && within(item.object, hiddenButton)) continue;
    hiddenButton = nullptr;
    // The second test on modal matters: with no backdrop it equals items.size(), and every button
    // would otherwise count as lying before it.
    if (item.button && i < modal && modal < items.size()) {
      hiddenButton = item.object;
      continue;
    }
    // Everything on a button shares its look: pressed, it all sinks a little
    // and darkens; out of use, it all greys.
    const Button* owner = owningButton(item.object);
    const ButtonLook look = owner ? lookOf(*owner) : ButtonLook::Normal;
    // This call also marks the item as seen. Items skipped above never reach it, so endFrame drops
    // their entries and they pop afresh when they return.
    float scale = pops_.scaleFor(item, now);
    Vec2 about = item.rect.center();
    if (owner) {
      if (const auto* rt = owner->gameObject().getComponent<RectTransform>()) about = rt->screenRect().center();
      if (look == ButtonLook::Pressed) scale *= 0.96f;
      const Image* face = owner->gameObject().getComponent<Image>();
      // Only a button at rest breathes, by 3.5 percent either way: a quarter of the cycle in, at
      // 0.35 s, the factor is 1.035. Children get the same factor and centre, so they move with
      // the face.
      if (look == ButtonLook::Normal && face && PicturePainter::traits(face->picture).breathes)
        scale *= 1.0f + 0.035f * static_cast<float>(std::sin(now * 2 * std::numbers::pi / kBreathSeconds));
    }
    const Rect rect = scaledAbout(item.rect, scale, about);
    batch_.setClip(item.clip);
    batch_.setTurn(item.turn);
    if (item.image && item.image->enabled()) {
      const Image& image = *item.image;
      const PictureTraits traits = PicturePainter::traits(image.picture);
      // A button's own face may draw its states itself; anything else is shaded.
      const bool ownFace = owner && item.button == owner && traits.ownStates;
      Color tint = image.color;
      if (!ownFace && look == ButtonLook::Pressed) tint = times(tint, 0.8f);
      if (!ownFace && look == ButtonLook::Disabled) tint = times(tint, 0.55f, 0.8f);
      const bool empty = image.fillMethod != FillMethod::None && image.fillAmount() <= 0;
      // An empty fill normally skips the picture; one whose traits have underFill is still
      // painted. A fully transparent tint skips both.
      if ((!empty || traits.underFill) && tint.a > 0) {
        batch_.setTint(tint);
        // An empty fill keeps nothing of the picture's cut part; its track still shows.
        batch_.setFill(empty ? FillCut{FillCut::Mode::KeepLeftOf, -1e9f}
                             : image.fillAmount() >= 1 ? FillCut{}
                                                       : fillCut(image, rect));
        // A picture lying on a button, but not its own face, is painted in the normal look; its
        // pressed or disabled state comes from the tint above.
        const ButtonLook faceLook = item.button == owner ? look : ButtonLook::Normal;
        // The set outlives the frame, so an unknown picture is logged the first time its id turns
        // up and not on every frame.
        if (!painter_.paint(batch_, image.picture, rect, faceLook) && unknownPictures_.insert(image.picture.id).second)
          world.log().warn("interface: no drawing for picture \"" + image.picture.id + "\" (on " +
                           item.object->name() + "); it shows as a plain panel");
      }
    }
    if (item.text && item.text->enabled() && item.text->color.a > 0) {
      const Text& text = *item.text;
      // The font size takes the scale too, since the scaled rectangle only places the text.
      const float size = text.fontSize * scale;
      const float alpha = text.color.a * (look == ButtonLook::Disabled ? 0.6f : 1.0f);
      batch_.setTint(Color::white());
      batch_.setFill({});
      // A dark rim, dropped a little, keeps a label readable over any sky or backdrop.
      const Vec2 drop{0, -size * 0.04f};
      // At 0.3 the outline lies further out than the glyph's own, which makes the rim; it must
      // return to 0.5 before the label, or the label and later shapes would be thickened too. At
      // size 50 the rim sits 2 pixels lower.
      batch_.setEdge(0.3f);
      font_.drawText(batch_, text.text, size, text.align, {rect.min + drop, rect.max + drop},
                     {0, 0, 0, alpha * 0.45f});
      batch_.setEdge(0.5f);
      font_.drawText(batch_, text.text, size, text.align, rect, {text.color.r, text.color.g, text.color.b, alpha});
    }
  }
  // The last item's turn would otherwise carry over to the stick and the overlay.
  batch_.setTurn({});
  if (modal == items.size())
    if (const std::optional<StickLook> stick = stickLook(world)) {
      batch_.setClip(std::nullopt);
      batch_.setFill({});
      batch_.setTint(Color::white());
      const auto around = [](Vec2 c, float r) { return Rect{c - Vec2{r, r}, c + Vec2{r, r}}; };
      painter_.paint(batch_, Picture{"stickBase", {}}, around(stick->base, stick->radius));
      // Painted after the base so it lies on top; a stick radius of 100 gives a knob radius of 42.
      painter_.paint(batch_, Picture{"stickKnob", {}}, around(stick->knob, stick->radius * 0.42f));
    }
  if (overlay_) {
    batch_.setClip(std::nullopt);
    batch_.setFill({});
    batch_.setTint(Color::white());
    batch_.setEdge(0.5f);
    overlay_(batch_, font_);
  }
  // Has to come after the item loop, when each item drawn this frame has been marked as seen.
  pops_.endFrame();
}

void UiRenderer::draw(const World& world, const Letterbox& box) {
  // Cleared before the early returns, so a frame that draws nothing reports zeros and not the
  // previous frame's counts.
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
  // Texture bindings belong to a unit, so unit 0 is selected before its binding is read. At the
  // end the texture is put back first and the caller's unit after it.
  gl_.glActiveTexture(GL_TEXTURE0);
  gl_.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
  const GLenum switches[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_BLEND, GL_SCISSOR_TEST};
  GLboolean was[4];
  for (int i = 0; i < 4; ++i) was[i] = gl_.glIsEnabled(switches[i]);

  gl_.glDisable(GL_DEPTH_TEST);
  gl_.glDisable(GL_CULL_FACE);
  gl_.glDisable(GL_SCISSOR_TEST);
  gl_.glEnable(GL_BLEND);
  // Alpha has its own factors so that blending keeps an opaque framebuffer opaque: a source alpha
  // of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
  gl_.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // The viewport is the letterbox: the bars stay clear of the interface.
  gl_.glViewport(box.x, box.y, box.width, box.height);
  gl_.glUseProgram(program_);
  // Vertices are in reference pixels whatever the window size; the viewport alone stretches them
  // to the letterbox.
  gl_.glUniform2f(referenceUniform_, kReferenceWidth, kReferenceHeight);
  gl_.glUniform1i(atlasUniform_, 0);
  gl_.glBindTexture(GL_TEXTURE_2D, texture_);
  gl_.glBindVertexArray(vao_);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                   GL_STREAM_DRAW);
  gl_.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  stats_.drawCalls = 1;

  // Picks the enable or disable function for each switch from its saved state, in the order of the
  // array above.
  for (int i = 0; i < 4; ++i) (was[i] ? gl_.glEnable : gl_.glDisable)(switches[i]);
  gl_.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  gl_.glUseProgram(static_cast<GLuint>(previousProgram));
  gl_.glBindVertexArray(static_cast<GLuint>(previousVao));
  gl_.glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
  gl_.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
  gl_.glActiveTexture(static_cast<GLenum>(previousUnit));
}

}  // namespace bf
