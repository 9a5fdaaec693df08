/*
 * Lists monitors and copies their pixels over an X connection opened for that listing. The layer
 * turns the RandR list, or the root window alone on older servers, into records and wraps each in
 * a monitor object that shares the connection. A later capture asks for the rectangle in the
 * record, so it uses the geometry from the time of the listing. The result is RGBA bytes with
 * alpha 255, whatever pixel layout the server uses.
 */
#include "capture/x11_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>

namespace kelpa {
namespace {

// One connection shared by the monitors of one listing; closed with the last of them.
//
// No request sent here can fail with a protocol error: the RandR version is checked before the
// monitor list is asked for, and every image rectangle is clipped to the root window first. That
// matters because Xlib's error handler is process-wide and the toolkit's handler ends the program
// on errors it did not expect.
class Connection {
 public:
  Connection() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) throw CaptureFailure("no X display (DISPLAY is not set)");
    display_ = XOpenDisplay(name);
    if (!display_) throw CaptureFailure(std::string("cannot open the X display ") + name);
    root_ = DefaultRootWindow(display_);
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(display_, root_, &attrs)) {
      // The destructor does not run when a constructor throws, so the display must be closed by
      // hand here.
      XCloseDisplay(display_);
      throw CaptureFailure("cannot read the X root window");
    }
    root_width_ = attrs.width;
    root_height_ = attrs.height;
  }
  ~Connection() { XCloseDisplay(display_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return root_; }
  int root_width() const { return root_width_; }
  int root_height() const { return root_height_; }

  // XRRGetMonitors needs RandR 1.5 on the server: 1.4 gives false, 1.5 and 2.0 give true.
  bool has_monitor_list() const {
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display_, &event_base, &error_base)) return false;
    if (!XRRQueryVersion(display_, &major, &minor)) return false;
    return major > 1 || (major == 1 && minor >= 5);
  }

  std::string atom_name(Atom atom) const {
    // Asking the server for the name of atom None would be a protocol error, so an unnamed monitor
    // is answered here without a request.
    if (atom == None) return "";
    char* text = XGetAtomName(display_, atom);
    std::string out = text ? text : "";
    if (text) XFree(text);
    return out;
  }

  // Returns an image of the full requested size even when only part of it could be read. Callers
  // must pass a positive width and height, since both are cast to unsigned types for the buffer
  // size.
  RgbaImage grab(int x, int y, int width, int height) const {
    // The part of the monitor that lies on the root window; the rest stays black.
    const int x0 = std::clamp(x, 0, root_width_), y0 = std::clamp(y, 0, root_height_);
    // On a root 1920 wide, x = 1800 with width 400 gives x0 = 1800 and x1 = 1920: 120 columns are
    // fetched and the other 280 stay black. With x = -100, x0 is 0 and the fetched part starts at
    // column 100 of the result.
    const int x1 = std::clamp(x + width, 0, root_width_), y1 = std::clamp(y + height, 0, root_height_);
    RgbaImage out;
    out.width = static_cast<std::uint32_t>(width);
    out.height = static_cast<std::uint32_t>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // The buffer starts as zeros, which would be transparent; alpha 255 makes the uncovered part
    // opaque black.
    for (std::size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    // A rectangle wholly off the root has nothing to fetch, and XGetImage with a zero size would
    // be a protocol error.
    if (x1 <= x0 || y1 <= y0) return out;

    XImage* image = XGetImage(display_, root_, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                              AllPlanes, ZPixmap);
    if (!image) throw CaptureFailure("XGetImage answered no image");
    copy_pixels(image, out, x0 - x, y0 - y);
    XDestroyImage(image);
    return out;
  }

 private:
  // Position of the lowest set bit: 0xff00 gives 8. An empty mask gives 0 instead of looping for
  // ever.
  static int shift_of(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  }
  // Counts the run of ones from the lowest set bit, which relies on the mask being contiguous:
  // 0xf800 shifts down to 0x1f and gives 5.
  static int bits_of(unsigned long mask) {
    mask >>= shift_of(mask);
    int n = 0;
    while (mask & 1) {
      mask >>= 1;
      ++n;
    }
    return n;
  }
  // Scales one colour channel to 8 bits. Wider channels drop their low bits, so 1023 of 10 bits
  // becomes 1023 >> 2 = 255. Narrower ones are stretched with rounding: 16 of 5 bits becomes (16 *
  // 255 + 15) / 31 = 132, and 31 becomes 255, so full brightness stays full.
  static std::uint8_t channel(unsigned long pixel, unsigned long mask) {
    const int bits = bits_of(mask);
    if (bits == 0) return 0;
    unsigned long v = (pixel & mask) >> shift_of(mask);
    if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
    return static_cast<std::uint8_t>((v * 255 + ((1ul << bits) - 1) / 2) / ((1ul << bits) - 1));
  }

  // Writes the fetched image into out with its top left corner at (dx, dy). Nothing is checked
  // against the bounds of out: grab guarantees the fit by clipping first and by returning early
  // when nothing overlaps.
  void copy_pixels(XImage* image, RgbaImage& out, int dx, int dy) const {
    const std::size_t out_stride = static_cast<std::size_t>(out.width) * 4;
    const bool common = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                        image->blue_mask == 0xff;
    if (common) {
      // The usual 24-bit TrueColor layout: one 32-bit word per pixel.
      const bool lsb = image->byte_order == LSBFirst;
      for (int row = 0; row < image->height; ++row) {
        // Rows are found through bytes_per_line, because the server may pad them beyond width * 4.
        const auto* src = reinterpret_cast<const std::uint8_t*>(image->data) +
                          static_cast<std::size_t>(row) * static_cast<std::size_t>(image->bytes_per_line);
        std::uint8_t* dst =
            out.pixels.data() + static_cast<std::size_t>(row + dy) * out_stride + static_cast<std::size_t>(dx) * 4;
        for (int col = 0; col < image->width; ++col, src += 4, dst += 4) {
          // The pixel 0x00112233 lies in memory as 33 22 11 00 when the low byte comes first, so
          // red is byte 2; otherwise it lies as 00 11 22 33 and red is byte 1.
          if (lsb) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
          } else {
            dst[0] = src[1];
            dst[1] = src[2];
            dst[2] = src[3];
          }
          dst[3] = 255;
        }
      }
      return;
    }
    // Any other TrueColor depth, pixel by pixel.
    for (int row = 0; row < image->height; ++row) {
      std::uint8_t* dst =
          out.pixels.data() + static_cast<std::size_t>(row + dy) * out_stride + static_cast<std::size_t>(dx) * 4;
      for (int col = 0; col < image->width; ++col, dst += 4) {
        const unsigned long p = XGetPixel(image, col, row);
        dst[0] = channel(p, image->red_mask);
        dst[1] = channel(p, image->green_mask);
        dst[2] = channel(p, image->blue_mask);
        dst[3] = 255;
      }
    }
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  int root_width_ = 0, root_height_ = 0;
};

struct Record {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  bool primary = false;
};

class X11Monitor final : public ScreenMonitor {
 public:
  X11Monitor(std::shared_ptr<const Connection> connection, Record record)
      : connection_(std::move(connection)), record_(std::move(record)) {}

  std::string name() const override { return record_.name; }
  std::uint32_t width() const override { return static_cast<std::uint32_t>(record_.width); }
  std::uint32_t height() const override { return static_cast<std::uint32_t>(record_.height); }
  bool is_primary() const override { return record_.primary; }
  std::int32_t x() const override { return record_.x; }
  std::int32_t y() const override { return record_.y; }
  RgbaImage capture() const override {
    // Stops zero and negative sizes before grab casts them to unsigned, where -1 would become a
    // huge buffer size.
    if (record_.width <= 0 || record_.height <= 0) throw CaptureFailure("the monitor has no pixels");
    return connection_->grab(record_.x, record_.y, record_.width, record_.height);
  }

 private:
  // Shared ownership keeps the display open for as long as a monitor of the listing exists, even
  // after the list itself is gone.
  std::shared_ptr<const Connection> connection_;
  Record record_;
};

class X11CaptureLayer final : public CaptureLayer {
 public:
  std::vector<std::shared_ptr<const ScreenMonitor>> monitors() override {
    auto connection = std::make_shared<const Connection>();
    std::vector<Record> records;
    if (connection->has_monitor_list()) {
      int count = 0;
      // True asks for active monitors only. A null answer skips the loop and leaves the list
      // empty.
      XRRMonitorInfo* info = XRRGetMonitors(connection->display(), connection->root(), True, &count);
      for (int i = 0; info && i < count; ++i) {
        records.push_back({connection->atom_name(info[i].name), info[i].x, info[i].y, info[i].width, info[i].height,
                           info[i].primary != 0});
      }
      if (info) XRRFreeMonitors(info);
    } else {
      // A server without RandR 1.5 shows one screen: the root window.
      records.push_back({"screen", 0, 0, connection->root_width(), connection->root_height(), true});
    }
    std::vector<std::shared_ptr<const ScreenMonitor>> out;
    out.reserve(records.size());
    for (auto& r : records) out.push_back(std::make_shared<X11Monitor>(connection, std::move(r)));
    return out;
  }
};

}  // namespace

std::shared_ptr<CaptureLayer> make_x11_capture_layer() { return std::make_shared<X11CaptureLayer>(); }

}  // namespace kelpa
