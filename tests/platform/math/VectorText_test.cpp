// The text form of vectors in log lines.

#include "platform/math/VectorText.h"

#include <gtest/gtest.h>

#include <limits>

namespace Platform {
namespace {

TEST(VectorText, TwoDecimalsInParenthesesForEveryWidth) {
  EXPECT_EQ(ToString(Vector2(1.0f, -2.5f)), "(1.00, -2.50)");
  // 0.126 gives 0.13, so digits are rounded and not cut off.
  EXPECT_EQ(ToString(Vector3(0.126f, 10.0f, -3.14159f)), "(0.13, 10.00, -3.14)");
  EXPECT_EQ(ToString(Vector4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)");
}

TEST(VectorText, EdgeValuesStayReadable) {
  // The sign depends on the rounded value: -0.004 rounds to zero and loses its minus, while -0.006
  // rounds to -0.01 and keeps it. NaN and the infinities print as words without decimals.
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector3 v;
    const char* text;
  } cases[] = {
      {{-0.0f, -0.004f, 0.004f}, "(0.00, 0.00, 0.00)"},  // no minus sign on nothing
      {{-0.006f, 123456.789f, -1e-9f}, "(-0.01, 123456.79, 0.00)"},
      {{std::numeric_limits<float>::quiet_NaN(), inf, -inf}, "(nan, inf, -inf)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToString(c.v), c.text);
}

}  // namespace
}  // namespace Platform
