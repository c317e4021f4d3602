// Pictures for people to look at; only the test programs that write pictures link this.
#pragma once

#include "tests/support/TestSupport.h"

namespace vl::test {

/// The demo photograph in linear BT.709, scaled to cover width × height and cropped to its middle.
Frame photograph(int width, int height);

/// Writes a frame of linear BT.709, encoded for a BT.709 display, to pictures/SUITE/NAME.png in the build folder.
void savePicture(const Frame& frame, const std::string& name);

}  // namespace vl::test
