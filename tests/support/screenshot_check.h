#pragma once
// Pictures of the windows checked against the ones committed under docs/screenshots/.
//
//   EXPECT_TRUE(screenshots::MatchesCommitted(picture, "main_page1.png"));
//
// With TAMBLIX_WRITE_SCREENSHOTS=1 a picture that no longer matches (or has no committed one) is
// written over the committed one instead, and the check passes: an intended change of drawing is
// committed with the pictures it changes, and no other picture is touched.
// A mismatch fails with the file, the count of differing pixels, the largest difference and the
// first differing pixel, and leaves the picture as drawn and a difference picture in the test
// output folder (TAMBLIX_TEST_OUTPUT_DIR, else the system's temporary folder).
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <string>
#include <vector>

namespace screenshots {

// A region left out of the comparison because it changes from run to run.
struct Mask {
  QRect rect;          // in the picture's pixels
  const char* reason;  // shown in a failure, so a reader knows why it is left out
};

::testing::AssertionResult MatchesCommitted(const QImage& picture, const std::string& file_name,
                                            const std::vector<Mask>& masks = {});

}  // namespace screenshots
