#include "platform/window/window_screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The number the next search starts from: each shot of a session is then
// found at the first try, and earlier sessions' shots are stepped over.
int next_number = 1;
constexpr int MAX_NUMBER = 99999;

// Creates the first free name; -1 when none could be made.
int create_new_file(std::string& name, std::string& why) {
  for (; next_number <= MAX_NUMBER; ++next_number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "tessora-shot-%04d.png", next_number);
    const int fd = open(buffer, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      name = buffer;
      ++next_number;
      return fd;
    }
    if (errno != EEXIST) {
      why = std::string(buffer) + ": " + std::strerror(errno);
      return -1;
    }
  }
  why = "no free screenshot name left";
  return -1;
}

} // namespace

std::string window_screenshot_save(const std::vector<uint8_t>& rgb, int width, int height,
                                   std::string& why) {
  std::string name;
  const int fd = create_new_file(name, why);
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
