// The result type below the command boundary: a value, or one line that says why there is none.
#include "framework/core/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelpa::fw {
namespace {

Result<int> half(int n) {
  if (n % 2 != 0) return Failure{"odd:\n" + std::to_string(n)};
  return n / 2;
}

Result<void> even(int n) {
  if (auto h = half(n); !h) return h.failure();
  return {};
}

TEST(Result, CarriesAValueOrAOneLineText) {
  const auto good = half(8);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value(), 4);
  EXPECT_EQ(good.error(), "");

  const auto bad = half(3);
  EXPECT_FALSE(bad);
  EXPECT_EQ(bad.error(), "odd: 3");  // line breaks become spaces
  try {
    (void)bad.value();
    ADD_FAILURE() << "value() of a failure must throw";
  } catch (const CommandError& e) {
    EXPECT_STREQ(e.what(), "odd: 3");  // the boundary's form, with the same text
  }
}

TEST(Result, VoidAndMoveOnlyValues) {
  EXPECT_TRUE(even(2).ok());
  EXPECT_EQ(even(5).error(), "odd: 5");
  EXPECT_THROW(even(5).value(), CommandError);
  EXPECT_NO_THROW(even(2).value());

  Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
  std::unique_ptr<int> taken = std::move(owned).value();
  EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace kelpa::fw
