#include "platform/headless/dumps.h"

#include "platform/display/palette.h"
#include "platform/display/render.h"
#include "platform/display/text_dump.h"
#include "platform/frame.h"
#include "platform/headless/script_message.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool report_failure(const std::string& path, const char* why) {
  script_message("cannot write " + path + ": " + why);
  return false;
}

bool write_file(const std::string& path, const void* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return report_failure(path, std::strerror(errno));
  const bool written = std::fwrite(data, 1, size, file) == size;
  const int saved_errno = errno;
  if (std::fclose(file) != 0 || !written)
    return report_failure(path, std::strerror(written ? errno : saved_errno));
  return true;
}

bool write_png(const std::string& path, png_image& image, const void* pixels,
               const void* colour_map) {
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, colour_map))
    return report_failure(path, image.message);
  return true;
}

void put_rgb(uint8_t* out, uint32_t rgb) {
  out[0] = static_cast<uint8_t>(rgb >> 16);
  out[1] = static_cast<uint8_t>(rgb >> 8);
  out[2] = static_cast<uint8_t>(rgb);
}

} // namespace

bool dump_text(const std::string& path) {
  const std::string text = display_text_dump();
  return write_file(path, text.data(), text.size());
}

bool dump_frame(const std::string& path) {
  std::vector<uint8_t> colour_map(256 * 3);
  for (int i = 0; i < 256; ++i)
    put_rgb(&colour_map[3 * i], vga_default_palette()[i]);
  png_image image{};
  image.width = FRAME_WIDTH;
  image.height = FRAME_HEIGHT;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 256;
  return write_png(path, image, frame_bytes(), colour_map.data());
}

bool dump_frame_raw(const std::string& path) {
  return write_file(path, frame_bytes(), FRAME_BYTES);
}

bool dump_screen(const std::string& path) {
  std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
  render_screen(pixels.data(), true);
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    put_rgb(&rgb[3 * i], pixels[i]);
  png_image image{};
  image.width = SCREEN_WIDTH;
  image.height = SCREEN_HEIGHT;
  image.format = PNG_FORMAT_RGB;
  return write_png(path, image, rgb.data(), nullptr);
}

bool dumps_write(const DumpPaths& paths) {
  bool ok = true;
  if (!paths.text.empty())
    ok = dump_text(paths.text) && ok;
  if (!paths.frame.empty())
    ok = dump_frame(paths.frame) && ok;
  if (!paths.frame_raw.empty())
    ok = dump_frame_raw(paths.frame_raw) && ok;
  if (!paths.screen.empty())
    ok = dump_screen(paths.screen) && ok;
  return ok;
}
