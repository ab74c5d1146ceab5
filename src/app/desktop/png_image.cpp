/*
 * Writes and reads PNG files through the stb libraries, with pixels held as four bytes each. Both
 * functions report failure through `error` and leave it untouched on success. The two
 * implementation macros put stb's function bodies into this object file, so no other source in the
 * program may define them.
 */
#include "app/desktop/png_image.h"

#include <cstring>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace bf::desktop {

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  // The encoder trusts the sizes it is given, so the buffer must match them exactly: 2 x 2 needs
  // 16 bytes. Widening before multiplying avoids int overflow.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    error = "no picture to write";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

RgbaImage readPng(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = "cannot read " + file.string() + ": " + (why ? why : "unknown");
    return {};
  }
  RgbaImage image;
  image.width = w;
  image.height = h;
  // The pixels are copied because stb owns `data`, which is freed next.
  image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return image;
}

}  // namespace bf::desktop
