/*
 * Builds a whole PNG file in memory from grey, indexed or RGB pixels. The rows are copied behind
 * filter bytes, compressed as a single zlib stream, and wrapped with the header and any palette
 * into chunks, each with its own checksum. An empty result means that compression failed.
 */
#include "platform/display/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view SIGNATURE{"\x89PNG\r\n\x1a\n", 8};
constexpr std::size_t IDAT_MAX = std::size_t{1} << 20; // compressed bytes a chunk

void put_u32(std::string& out, uint32_t value) {
  // PNG numbers are big-endian: 258 goes out as 0, 0, 1, 2.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>(value >> shift));
}

// Length, type, data and the CRC of type and data.
void put_chunk(std::string& out, std::string_view type, std::string_view data) {
  put_u32(out, static_cast<uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  // Taken only after the appends, which may move the string's buffer.
  const auto* checked = reinterpret_cast<const Bytef*>(out.data() + start);
  put_u32(out, static_cast<uint32_t>(crc32(0, checked, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::string png_encode(const PngPicture& picture) {
  const std::size_t row = static_cast<std::size_t>(picture.width) * (picture.kind == PngPixels::rgb ? 3 : 1);
  // Each row behind its filter byte, 0: the bytes as they are.
  std::string filtered(picture.height * (1 + row), '\0');
  // Source rows are packed without padding. For RGB of width 3, row is 9, so output rows start
  // every 10 bytes and the pixels of row 1 at 11.
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.pixels + y * row, row, &filtered[y * (1 + row) + 1]);
  uLongf size = compressBound(filtered.size());
  std::string compressed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                reinterpret_cast<const Bytef*>(filtered.data()), filtered.size(), Z_DEFAULT_COMPRESSION) != Z_OK)
    return {};
  compressed.resize(size);

  std::string header;
  put_u32(header, static_cast<uint32_t>(picture.width));
  put_u32(header, static_cast<uint32_t>(picture.height));
  const char colour_type = picture.kind == PngPixels::grey ? 0 : picture.kind == PngPixels::indexed ? 3 : 2;
  header += {8, colour_type, 0, 0, 0}; // bits a sample, colour type, deflate, adaptive filters, no interlace
  std::string png(SIGNATURE);
  put_chunk(png, "IHDR", header);
  if (picture.kind == PngPixels::indexed) {
    std::string palette;
    for (uint32_t colour : picture.palette)
      palette += {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
    put_chunk(png, "PLTE", palette);
  }
  // The chunks are consecutive pieces of one stream, which a reader joins before inflating; 2.5
  // MiB make two full chunks and a half one.
  for (std::size_t at = 0; at < compressed.size(); at += IDAT_MAX)
    put_chunk(png, "IDAT", std::string_view(compressed).substr(at, IDAT_MAX));
  put_chunk(png, "IEND", {});
  return png;
}
