#pragma once
// A program's top-level window as pictures: what the window probes compare from one capture to the next.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "x_windows.hpp"

namespace window_frames {

struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row

  bool operator==(const Frame&) const = default;

  std::optional<std::uint32_t> single_colour() const {
    for (std::uint32_t pixel : pixels)
      if (pixel != pixels.front()) return std::nullopt;
    return pixels.empty() ? std::nullopt : std::optional(pixels.front());
  }
};

inline std::optional<Frame> capture_window_of(Display* display, pid_t pid) {
  const auto windows = x_windows::viewable_windows_of(display, pid);
  if (windows.empty()) return std::nullopt;
  XImage* image = x_windows::capture(display, windows.front());
  if (!image) return std::nullopt;
  Frame frame{image->width, image->height, {}};
  frame.pixels.reserve(static_cast<std::size_t>(image->width) * image->height);
  // A 24-bit display keeps each pixel in one 32-bit word; reading those directly keeps up with the
  // window's frames, which a call per pixel does not.
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
                     image->green_mask == 0xff00 && image->blue_mask == 0xff;
  for (int y = 0; y < image->height; y++) {
    const auto* row = reinterpret_cast<const unsigned char*>(image->data) + static_cast<std::size_t>(y) * image->bytes_per_line;
    for (int x = 0; x < image->width; x++) {
      if (words) {
        const unsigned char* p = row + 4 * x;
        frame.pixels.push_back(static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0]);
      } else {
        frame.pixels.push_back(XGetPixel(image, x, y) & 0xffffff);
      }
    }
  }
  XDestroyImage(image);
  return frame;
}

}  // namespace window_frames
