/*
 * Turns the demo photograph into a linear frame and writes linear frames as PNG files for viewing.
 * The same BT.709 reference curve decodes on the way in and encodes on the way out.
 */
#include "tests/tools/Pictures.h"

#include "host/ImageFile.h"
#include "tests/support/ColorReference.h"

namespace vl::test {

Frame photograph(int width, int height) {
    const Frame file = host::readImage(PHOTOGRAPH);
    // The larger ratio covers both sides. A file of 400 x 200 for a frame of 100 x 100 gives 0.5,
    // so columns 101 to 299 are sampled and the rest cropped.
    const double scale = std::max(double(width) / file.width, double(height) / file.height);
    const reference::Curve& bt709 = reference::curveNamed("TF_REC709_OETF");
    return makeFrame(width, height, [&](int x, int y) {
        // Pixel centres are mapped about the middle of both pictures, and the file pixel they fall
        // in is taken unfiltered.
        const int fileX = int((x + 0.5 - width / 2.0) / scale + file.width / 2.0);
        const int fileY = int((y + 0.5 - height / 2.0) / scale + file.height / 2.0);
        Pixel pixel = file.at(fileX, fileY);
        for (int c = 0; c < 3; ++c) pixel[c] = float(bt709.decode(pixel[c]));
        return pixel;
    });
}

void savePicture(const Frame& frame, const std::string& name) {
    const auto folder = std::filesystem::path(BUILD_FOLDER) / "pictures" /
                        testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    std::filesystem::create_directories(folder);
    const reference::Curve& bt709 = reference::curveNamed("TF_REC709_OETF");
    Frame encoded = frame;
    for (Pixel& pixel : encoded.pixels) {
        // Values outside 0 to 1 are clipped before encoding, and alpha is set to 1, so the saved
        // picture is opaque.
        for (int c = 0; c < 3; ++c) pixel[c] = float(bt709.encode(std::clamp(double(pixel[c]), 0.0, 1.0)));
        pixel[3] = 1;
    }
    host::writeImage(folder / (name + ".png"), encoded);
}

}  // namespace vl::test
