#pragma once
// A rendered page region: premultiplied ARGB32 in native byte order, the layout of cairo's
// CAIRO_FORMAT_ARGB32, so a cairo image surface can wrap the pixels without copying them.
// The image owns its pixels; whoever holds the image may use it on any thread.

#include <cstdint>
#include <cstring>
#include <memory>

namespace vv {

class PdfImage {
 public:
  // Pixels are left uninitialised; the renderer fills every one.
  PdfImage(int width, int height)
      : PdfImage(width, height,
                 std::shared_ptr<std::uint8_t[]>(new std::uint8_t[byteCount(width, height)])) {}
  // Takes pixels of at least byteCount(width, height) bytes; the engine passes recycled buffers.
  PdfImage(int width, int height, std::shared_ptr<std::uint8_t[]> pixels)
      : width_(width), height_(height), pixels_(std::move(pixels)) {}

  PdfImage(const PdfImage&) = delete;
  PdfImage& operator=(const PdfImage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes from one row to the next (a multiple of 4, as cairo requires).
  int stride() const { return width_ * 4; }
  std::size_t byteSize() const { return byteCount(width_, height_); }
  std::uint8_t* data() { return pixels_.get(); }
  const std::uint8_t* data() const { return pixels_.get(); }

  // The pixel at (x, y) as 0xAARRGGBB.
  std::uint32_t pixel(int x, int y) const {
    const std::uint8_t* p = pixels_.get() + static_cast<std::size_t>(y) * stride() + x * 4;
    std::uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
  }

  static std::size_t byteCount(int width, int height) {
    return static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0) * 4;
  }

 private:
  int width_;
  int height_;
  std::shared_ptr<std::uint8_t[]> pixels_;
};

}  // namespace vv
