/*
 * Encodes the whole picture in memory before any name is sought, so a failed encoding leaves no
 * file behind.
 */
#include "platform/window/window_screenshot.h"

#include "platform/display/png_writer.h"
#include "platform/front/new_files.h"


namespace {

// The number is padded to four digits: 7 gives tessora-shot-0007.png.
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
  return shot_names.save(png, name, why) ? name : std::string();
}
