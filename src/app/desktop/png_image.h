#pragma once
// RGBA pictures in PNG files: the screenshot and the tests that look at it.
#include <filesystem>
#include <string>
#include <vector>

namespace bf::desktop {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // top row first, four bytes a pixel
};

// False, with the reason in `error`, when the file cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// An empty image (width 0), with the reason in `error`, when it cannot be read.
RgbaImage readPng(const std::filesystem::path& file, std::string& error);

}  // namespace bf::desktop
