#pragma once
// A capture facility for unit tests: a monitor list made of records, queries and captures that
// can be told to fail, and a portal that answers as told. Each captured image is filled with a
// pattern derived from the monitor's position in the list, so a test sees which one was taken.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/capture_layer.h"

namespace kelpa::captest {

struct FakeMonitorSpec {
  std::string name = "fake";
  std::uint32_t width = 4, height = 3;
  bool primary = false;
  std::int32_t x = 0, y = 0;
  bool primary_query_fails = false;
  std::optional<std::string> name_fails, capture_fails;
  std::uint8_t shade = 0;  // the red channel of every captured pixel
};

// Pixel (col, row) of a fake monitor: red = shade, green = col, blue = row, alpha 255.
inline RgbaImage fake_pixels(const FakeMonitorSpec& spec) {
  RgbaImage image{spec.width, spec.height, {}};
  for (std::uint32_t row = 0; row < spec.height; ++row) {
    for (std::uint32_t col = 0; col < spec.width; ++col) {
      image.pixels.insert(image.pixels.end(),
                          {spec.shade, static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row), 255});
    }
  }
  return image;
}

class FakeScreenMonitor : public ScreenMonitor {
 public:
  explicit FakeScreenMonitor(FakeMonitorSpec spec) : spec_(std::move(spec)) {}
  std::string name() const override {
    if (spec_.name_fails) throw CaptureFailure(*spec_.name_fails);
    return spec_.name;
  }
  std::uint32_t width() const override { return spec_.width; }
  std::uint32_t height() const override { return spec_.height; }
  bool is_primary() const override {
    if (spec_.primary_query_fails) throw CaptureFailure("primary query failed");
    return spec_.primary;
  }
  std::int32_t x() const override { return spec_.x; }
  std::int32_t y() const override { return spec_.y; }
  RgbaImage capture() const override {
    if (spec_.capture_fails) throw CaptureFailure(*spec_.capture_fails);
    return fake_pixels(spec_);
  }

 private:
  FakeMonitorSpec spec_;
};

class FakeCaptureLayer : public CaptureLayer {
 public:
  std::vector<std::shared_ptr<const ScreenMonitor>> monitors() override {
    ++listings;
    if (list_fails) throw CaptureFailure(*list_fails);
    std::vector<std::shared_ptr<const ScreenMonitor>> out;
    for (const auto& s : specs) out.push_back(std::make_shared<FakeScreenMonitor>(s));
    return out;
  }
  std::vector<FakeMonitorSpec> specs;
  std::optional<std::string> list_fails;
  int listings = 0;
};

class FakePortal : public ScreenshotPortal {
 public:
  enum class Outcome { Picture, Unavailable, Refused, Broken };
  RgbaImage screenshot() override {
    ++screenshots;
    switch (outcome) {
      case Outcome::Picture:
        return picture;
      case Outcome::Unavailable:
        throw PortalUnavailable("no portal here");
      case Outcome::Refused:
        throw PortalRefused("portal_permission_denied: the screenshot was cancelled");
      case Outcome::Broken:
        break;
    }
    throw CaptureFailure("the portal did not answer in time");
  }
  PortalPermission request_permission() override {
    if (permission_fails) throw PortalUnavailable("no portal here");
    return permission;
  }
  Outcome outcome = Outcome::Picture;
  RgbaImage picture;
  PortalPermission permission = PortalPermission::Granted;
  bool permission_fails = false;
  int screenshots = 0;
};

}  // namespace kelpa::captest
