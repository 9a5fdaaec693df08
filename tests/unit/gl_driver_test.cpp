// Which OpenGL drivers draw on the processor, so that pages are drawn without GL compositing.
#include "framework/core/gl_driver.h"

#include <gtest/gtest.h>

namespace kelpa::fw {
namespace {

TEST(GlDriver, OnlyMesasSoftwareRasterizersCountAsSoftware) {
  struct Case {
    const char* name;
    bool software;
  };
  for (const Case& c : {Case{"swrast", true}, Case{"kms_swrast", true}, Case{"iris", false}, Case{"radeonsi", false},
                        Case{"nouveau", false}, Case{"virtio_gpu", false}, Case{"zink", false}, Case{"", false},
                        Case{"SWRAST", false}, Case{"swrast2", false}}) {
    EXPECT_EQ(software_gl_driver(c.name), c.software) << c.name;
  }
}

}  // namespace
}  // namespace kelpa::fw
