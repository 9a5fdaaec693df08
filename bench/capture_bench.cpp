// Capture and PNG encoding of a full 1920x1080 screen, and the crop of a region into a backdrop.
// Two screens: a typical one (flat window areas, text, a photo) and the worst case (every pixel
// random, which no compressor shrinks). The X11 capture runs only when DISPLAY names a screen.
// Run: cmake -DKELPA_BUILD_BENCHMARKS=ON, then build/bench/kelpa_bench --benchmark_filter=Capture
// (each case reports its median over five repetitions).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "capture/png_codec.h"
#include "capture/x11_capture.h"

namespace {

using kelpa::RgbaImage;

constexpr std::uint32_t kWidth = 1920, kHeight = 1080;

void fill(RgbaImage& img, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, std::uint32_t rgb) {
  for (std::uint32_t y = y0; y < y0 + h && y < img.height; ++y) {
    for (std::uint32_t x = x0; x < x0 + w && x < img.width; ++x) {
      std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4];
      p[0] = static_cast<std::uint8_t>(rgb >> 16);
      p[1] = static_cast<std::uint8_t>(rgb >> 8);
      p[2] = static_cast<std::uint8_t>(rgb);
      p[3] = 255;
    }
  }
}

// A desktop with two windows full of anti-aliased "text" and a photo-like area.
RgbaImage typical_screen() {
  RgbaImage img{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight * 4)};
  std::mt19937 rng(7);
  fill(img, 0, 0, kWidth, kHeight, 0x2b4d6e);
  fill(img, 0, 1040, kWidth, 40, 0x202020);
  const std::uint32_t windows[][4] = {{80, 60, 1100, 900}, {900, 200, 960, 780}};
  for (const auto& w : windows) {
    fill(img, w[0], w[1], w[2], w[3], 0xfafafa);
    fill(img, w[0], w[1], w[2], 36, 0xe0e0e0);
    for (std::uint32_t line = w[1] + 60; line + 14 < w[1] + w[3]; line += 22) {
      std::uint32_t x = w[0] + 24;
      const std::uint32_t end = w[0] + 24 + rng() % (w[2] - 60);
      while (x + 8 < end) {
        if (rng() % 6 == 0) {
          x += 6;  // a space
          continue;
        }
        for (std::uint32_t gy = 0; gy < 12; ++gy) {
          for (std::uint32_t gx = 0; gx < 7; ++gx) {
            if (rng() % 3 != 0) continue;
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(line + gy) * kWidth + x + gx) * 4];
            const std::uint8_t v = static_cast<std::uint8_t>(rng() % 200);
            p[0] = p[1] = p[2] = v;
          }
        }
        x += 8;
      }
    }
  }
  for (std::uint32_t y = 300; y < 600; ++y) {
    for (std::uint32_t x = 1300; x < 1700; ++x) {
      std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>((x + y) / 4 + rng() % 8);
      p[1] = static_cast<std::uint8_t>(y / 3 + rng() % 8);
      p[2] = static_cast<std::uint8_t>(x / 7 + rng() % 8);
    }
  }
  return img;
}

RgbaImage noise_screen() {
  RgbaImage img{kWidth, kHeight, std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight * 4)};
  std::mt19937 rng(11);
  for (std::size_t i = 0; i < img.pixels.size(); ++i)
    img.pixels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(rng());
  return img;
}

void EncodeFrame(benchmark::State& state, RgbaImage (*screen)()) {
  const RgbaImage img = screen();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = kelpa::encode_png_rgba(img, kelpa::kFramePng).size();
  state.counters["png_MiB"] = static_cast<double>(bytes) / (1 << 20);
}

void CaptureAndEncode(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no X display (DISPLAY is not set)");
    return;
  }
  auto layer = kelpa::make_x11_capture_layer();
  try {
    for (auto _ : state) {
      auto monitors = layer->monitors();
      const RgbaImage img = monitors.front()->capture();
      benchmark::DoNotOptimize(kelpa::encode_png_rgba(img, kelpa::kFramePng));
    }
  } catch (const kelpa::CaptureFailure& e) {
    state.SkipWithError(e.what());
  }
}

// What the backdrop crop does with a frame in memory: decode, cut 1200x800, encode.
void CropRegion(benchmark::State& state, RgbaImage (*screen)()) {
  const std::string frame = kelpa::encode_png_rgba(screen(), kelpa::kFramePng);
  for (auto _ : state) {
    const kelpa::PngImage decoded = kelpa::decode_png(frame);
    benchmark::DoNotOptimize(kelpa::encode_png(kelpa::crop_png(decoded, 300, 100, 1200, 800), kelpa::kBackdropPng));
  }
}

#define CAPTURE_CASE(...) ->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
BENCHMARK_CAPTURE(EncodeFrame, Capture_typical_1080p, typical_screen) CAPTURE_CASE();
BENCHMARK_CAPTURE(EncodeFrame, Capture_noise_1080p, noise_screen) CAPTURE_CASE();
BENCHMARK(CaptureAndEncode)->Name("Capture_x11_screen_and_encode") CAPTURE_CASE();
BENCHMARK_CAPTURE(CropRegion, Capture_crop_typical, typical_screen) CAPTURE_CASE();
BENCHMARK_CAPTURE(CropRegion, Capture_crop_noise, noise_screen) CAPTURE_CASE();

}  // namespace
