// The cost of one page request through the host: parsing, routing, argument reading, the body and
// the encoded answer. Run: cmake -DKELPA_BUILD_BENCHMARKS=ON, then build/bench/kelpa_bench.
#include <benchmark/benchmark.h>

#include "app/app_identifier.h"
#include "app/manifest.h"
#include "app/states.h"
#include "commands/dispatcher.h"
#include "fake_platform.h"
#include "framework/core/app.h"

namespace {

// Builds the app as it runs in production terms of manifest and command handler, but on the fake
// platform and with no services. The platform's flag is set before build(), because build() takes
// the platform over.
std::unique_ptr<kelpa::fw::Application> make_app() {
  kelpa::record_app_identifier(kelpa::kAppIdentifier);
  auto platform = std::make_unique<kelpa::fwtest::FakePlatform>();
  platform->run_posted_inline = true;
  kelpa::fw::AppBuilder builder(kelpa::build_manifest(), kelpa::fw::AssetTable{});
  builder.invoke_handler(kelpa::invoke_handler);
  return builder.build(std::move(platform));
}

// The app is built once, outside the timed loop. Summing the reply sizes into bytes gives every
// answer a visible use, so the work is not optimized away.
void RoundTrip(benchmark::State& state, const char* request) {
  auto app = make_app();
  std::size_t bytes = 0;
  for (auto _ : state) {
    app->handle_message("main", request, [&](std::string reply) { bytes += reply.size(); });
  }
  benchmark::DoNotOptimize(bytes);
}

BENCHMARK_CAPTURE(RoundTrip, get_db_url, R"({"id":1,"cmd":"get_db_url","args":{}})");
BENCHMARK_CAPTURE(RoundTrip, not_found, R"({"id":1,"cmd":"no_such_command","args":{}})");
BENCHMARK_CAPTURE(RoundTrip, invalid_args,
                  R"({"id":1,"cmd":"save_capture_region","args":{"srcPath":"/tmp/a.png","x":-1}})");
// The dot in the name sends this request to the ACL check, which comes before the lookup of
// service commands.
BENCHMARK_CAPTURE(RoundTrip, acl_refusal, R"({"id":1,"cmd":"opener.open_url","args":{"url":"https://x"}})");

}  // namespace
