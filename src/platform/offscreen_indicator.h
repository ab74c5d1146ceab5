#pragma once
// The marker on an opponent that points to it from the edge of the screen while
// the active camera does not see it. An opponent that dies disables the
// component (setEnabled(false)), and its arrow goes.
#include "platform/camera_pose.h"
#include "platform/color.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace bf {

struct IndicatorArrow {
  bool shown = false;
  Vec2 position{0, 0};  // reference pixels (ui_rect.h)
  float angleDegrees = 0;  // direction it points: 0 right, 90 up
};

// Where the arrow for a world point sits with this camera: on the edge of the
// reference screen inset by `margin`, toward the point; not shown when the point
// is in view.
IndicatorArrow screenEdgeArrow(const CameraPose& camera, Vec3 worldPoint, float margin);

class OffScreenIndicator final : public Component {
 public:
  static constexpr const char* kClassName = "OffScreenIndicator";

  float heightOffset = 1;  // world units above the object's position
  float edgeMargin = 60;   // reference pixels
  Color color = Color{1, 0.2f, 0.2f, 1};
  // An object with a RectMask that clips the arrows while the mask is enabled.
  ObjectRef mask;

  // From the world's CameraOutput as the camera step left it; none without one.
  IndicatorArrow arrow() const;
};

}  // namespace bf
