#include "platform/window/window_screenshot.h"

#include "platform/new_files.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

NumberedNames shot_names("tessora-shot-%04d.png");

} // namespace

std::string window_screenshot_save(const std::vector<uint8_t>& rgb, int width, int height,
                                   std::string& why) {
  std::string name;
  const int fd = shot_names.create(name, why);
  if (fd < 0)
    return {};
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    why = name + ": " + std::strerror(errno);
    close(fd);
    unlink(name.c_str());
    return {};
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    why = name + ": " + (written ? std::strerror(errno) : image.message);
    unlink(name.c_str());
    return {};
  }
  return name;
}
