/*
 * Writes the display to files as text, raw frame bytes or PNG pictures. Each dump builds its bytes
 * in memory and passes them to write_file, the pictures by way of write_png. Failures are printed
 * where they occur and travel upward only as false.
 */
#include "platform/headless/dumps.h"

#include "platform/display/palette.h"
#include "platform/display/png_writer.h"
#include "platform/display/render.h"
#include "platform/display/text_dump.h"
#include "platform/file_output.h"
#include "platform/frame.h"
#include "platform/front/tool_message.h"

#include <string_view>
#include <vector>

namespace {

bool report_failure(const std::string& path, const char* why) {
  tool_message("tessora-script", "cannot write " + path + ": " + why);
  return false;
}

bool write_file(const std::string& path, const void* data, std::size_t size) {
  std::string why;
  if (file_output_whole(path, std::string_view(static_cast<const char*>(data), size), why))
    return true;
  // Here why is printed as it comes, without the path that report_failure puts in front.
  tool_message("tessora-script", why);
  return false;
}

bool write_png(const std::string& path, const PngPicture& picture) {
  const std::string png = png_encode(picture);
  // An empty result means the encoder failed, so no file is started.
  if (png.empty())
    return report_failure(path, "out of memory");
  return write_file(path, png.data(), png.size());
}

// Splits 0xRRGGBB into bytes in the order red, green, blue: 0x102030 becomes 10 20 30 in
// hexadecimal. Bits above the lowest 24 are dropped.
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
  return write_png(path, {FRAME_WIDTH, FRAME_HEIGHT, PngPixels::indexed, frame_bytes(),
                          std::span(vga_default_palette(), 256)});
}

bool dump_frame_raw(const std::string& path) {
  return write_file(path, frame_bytes(), FRAME_BYTES);
}

bool dump_screen(const std::string& path) {
  std::vector<uint32_t> pixels(SCREEN_WIDTH * SCREEN_HEIGHT);
  render_screen(pixels.data(), true);
  // Three bytes a pixel, so pixel 2 fills bytes 6 to 8.
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    put_rgb(&rgb[3 * i], pixels[i]);
  return write_png(path, {SCREEN_WIDTH, SCREEN_HEIGHT, PngPixels::rgb, rgb.data(), {}});
}

bool dumps_write(const DumpPaths& paths) {
  // In the lines below the dump stands to the left of && ok; the other way round, an earlier
  // failure would skip it.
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
