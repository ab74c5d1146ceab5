#pragma once
// Draws its object with a primitive mesh in a material; the material can be
// swapped at any time (boosters make the player translucent this way).
#include <string>

#include "platform/component.h"
#include "platform/material.h"

namespace bf {

class MeshRenderer final : public Component {
 public:
  static constexpr const char* kClassName = "MeshRenderer";

  MeshRenderer() = default;
  MeshRenderer(std::string meshName, Material m) : mesh(std::move(meshName)), material_(std::move(m)) {}

  std::string mesh = "cube";  // a primitive the front end knows

  const Material& material() const { return material_; }
  void setMaterial(Material m) { material_ = std::move(m); }

 private:
  Material material_;
};

}  // namespace bf
