// How the game writes large amounts: on the coin counter, the prices and the floating texts.

#include "game/detail/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ShortNumber, WritesLargeAmountsInTheShortFormCutToOneDecimal) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1234, "1.2K"},
      {1299, "1.2K"},  // cut, never rounded up
      {999'999, "999.9K"},
      {1'000'000, "1M"},
      {12'900'000, "12.9M"},
      {1'050'000'000, "1B"},
      {std::numeric_limits<std::int32_t>::max(), "2.1B"},
      {-110, "-110"},
      {-5'600, "-5.6K"},
      {std::numeric_limits<std::int32_t>::min(), "-2.1B"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372T"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameDetail::ShortNumber(c.value), c.text) << c.value;
}

}  // namespace
