#include "platform/window/window_fit.h"

#include <algorithm>

namespace {

// One axis: `destination` window pixels showing `source` picture pixels
// enlarged `scale` times. A window pixel's centre lies at
// ((2d + 1) * big / destination - 1) / 2 in the enlargement, computed in
// whole numbers so that the taps never depend on rounding.
void make_taps(std::vector<PictureFit::Tap>& taps, int destination, int source, int scale) {
  taps.resize(static_cast<size_t>(std::max(destination, 0)));
  const long big = static_cast<long>(source) * scale;
  const long twice = 2L * destination;
  for (int d = 0; d < destination; ++d) {
    const long position = (2L * d + 1) * big - destination; // in 1/twice of a pixel
    long pixel = 0, remainder = 0;
    if (position > 0) {
      pixel = position / twice;
      remainder = position % twice;
    }
    if (pixel >= big - 1) {
      pixel = big - 1;
      remainder = 0;
    }
    const int first = static_cast<int>(pixel / scale);
    const int second = static_cast<int>((pixel + 1) / scale);
    const auto weight = static_cast<uint32_t>((remainder * 256 + twice / 2) / twice);
    if (first == second || weight == 0)
      taps[static_cast<size_t>(d)] = {first, first, 0};
    else
      taps[static_cast<size_t>(d)] = {first, second, weight};
  }
}

// The window pixels [begin, end) along one axis that read a picture pixel
// in [first, last): the taps only ever grow from one pixel to the next.
void covered(const std::vector<PictureFit::Tap>& taps, int first, int last, int& begin, int& end) {
  const auto lo = std::partition_point(taps.begin(), taps.end(),
                                       [&](const PictureFit::Tap& t) { return t.second < first; });
  const auto hi = std::partition_point(lo, taps.end(),
                                       [&](const PictureFit::Tap& t) { return t.first < last; });
  begin = static_cast<int>(lo - taps.begin());
  end = static_cast<int>(hi - taps.begin());
}

// Red and blue blend in one multiplication, green in another; a share of 0
// gives a, of 256 gives b, and a blend of equal pixels is that pixel.
inline uint32_t blend(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t keep = 256 - weight;
  const uint32_t red_blue = ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const uint32_t green = ((a & 0x00FF00) * keep + (b & 0x00FF00) * weight) >> 8;
  return (red_blue & 0xFF00FF) | (green & 0x00FF00);
}

} // namespace

void PictureFit::set_layout(const WindowLayout& layout) {
  layout_ = layout;
  make_taps(columns_, layout.width, SCREEN_WIDTH, layout.scale);
  make_taps(rows_, layout.height, SCREEN_HEIGHT, layout.scale);
  for (std::vector<uint32_t>& line : lines_)
    line.resize(columns_.size());
}

PixelRect PictureFit::covering(PixelRect area) const {
  int left, right, top, bottom;
  covered(columns_, area.x, area.x + area.width, left, right);
  covered(rows_, area.y, area.y + area.height, top, bottom);
  if (area.width <= 0 || area.height <= 0 || left >= right || top >= bottom)
    return {layout_.x, layout_.y, 0, 0};
  return {layout_.x + left, layout_.y + top, right - left, bottom - top};
}

// A picture row fitted across, held for the window rows that read it; of
// the two rows a window row reads, the second is the next one down, so
// picture row r has slot r % 2.
const uint32_t* PictureFit::line(const uint32_t* picture, int row, int left, int right) {
  const int slot = row % 2;
  uint32_t* out = lines_[slot].data();
  if (line_rows_[slot] == row)
    return out;
  line_rows_[slot] = row;
  const uint32_t* in = picture + row * SCREEN_WIDTH;
  for (int x = left; x < right; ++x) {
    const Tap& c = columns_[static_cast<size_t>(x)];
    out[x] = c.weight == 0 ? in[c.first] : blend(in[c.first], in[c.second], c.weight);
  }
  return out;
}

void PictureFit::draw(const uint32_t* picture, PixelRect area, uint32_t* window, int pitch) {
  const int left = std::max(area.x - layout_.x, 0);
  const int right = std::min(area.x + area.width - layout_.x, layout_.width);
  const int top = std::max(area.y - layout_.y, 0);
  const int bottom = std::min(area.y + area.height - layout_.y, layout_.height);
  line_rows_[0] = line_rows_[1] = -1; // the lines hold other columns, or an older picture
  for (int y = top; y < bottom; ++y) {
    const Tap& row = rows_[static_cast<size_t>(y)];
    const uint32_t* __restrict upper = line(picture, row.first, left, right);
    uint32_t* __restrict out = window + static_cast<long>(layout_.y + y) * pitch + layout_.x;
    if (row.weight == 0) {
      std::copy(upper + left, upper + right, out + left);
      continue;
    }
    const uint32_t* __restrict lower = line(picture, row.second, left, right);
    for (int x = left; x < right; ++x)
      out[x] = blend(upper[x], lower[x], row.weight);
  }
}
