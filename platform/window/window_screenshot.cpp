#include "platform/window/window_screenshot.h"

#include "platform/display/png_writer.h"
#include "platform/front/new_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

NumberedNames shot_names("tessora-shot-%04d.png");

} // namespace

std::string window_screenshot_save(const std::vector<uint8_t>& rgb, int width, int height,
                                   std::string& why) {
  const std::string png = png_encode({width, height, PngPixels::rgb, rgb.data(), {}});
  if (png.empty()) {
    why = "out of memory";
    return {};
  }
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
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  const int saved_errno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    why = name + ": " + std::strerror(written ? errno : saved_errno);
    unlink(name.c_str());
    return {};
  }
  return name;
}
