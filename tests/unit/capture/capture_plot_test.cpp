// The row a sample's high byte is drawn on.
#include <gtest/gtest.h>

#include <ostream>

#include "capture/capture_window.h"

namespace {

// One table row: the name labels the instance, and y is the row CapturePlotY must return for
// high_byte.
struct PlotCase {
  const char* name;
  std::uint8_t high_byte;
  int y;
};

// gtest prints a failing parameter with this, so a failure shows the case name.
void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

class CapturePlotYTest : public ::testing::TestWithParam<PlotCase> {};

TEST_P(CapturePlotYTest, MapsTheHighByteToItsRow) {
  EXPECT_EQ(CapturePlotY(GetParam().high_byte), GetParam().y);
}

// Each instance is named after its case, so names must stay unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CapturePlotYTest,
    ::testing::Values(PlotCase{"SilenceFromAbove", 0, 63},    // +0 .. +255
                      PlotCase{"SilenceFromBelow", 255, 63},  // -1 .. -256
                      PlotCase{"SmallestPositive", 1, 64}, PlotCase{"HalfPositive", 64, 79},
                      PlotCase{"LargestPositive", 127, 95}, PlotCase{"MostNegative", 128, 32},
                      PlotCase{"TruncatedDivision", 131, 32}, PlotCase{"NextRowUp", 132, 33},
                      PlotCase{"HalfNegative", 192, 48}, PlotCase{"SmallestNegative", 254, 63}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
