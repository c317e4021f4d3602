#include "host/ImageFile.h"

#include <OpenImageIO/imageio.h>

namespace vl::host {
namespace {

/// Keeps OpenImageIO from multiplying or dividing colour by alpha.
constexpr const char* kKeepAlphaApart = "oiio:UnassociatedAlpha";

[[noreturn]] void fail(const char* verb, const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(std::string("cannot ") + verb + " " + path.string() + ": " + reason);
}

}  // namespace

Frame readImage(const std::filesystem::path& path) {
    OIIO::ImageSpec config;
    config.attribute(kKeepAlphaApart, 1);
    const auto file = OIIO::ImageInput::open(path.string(), &config);
    if (!file) fail("read", path, OIIO::geterror());

    const OIIO::ImageSpec layout = file->spec();
    if (layout.width < 1 || layout.height < 1 || layout.depth != 1) fail("read", path, "it is not a flat image");
    const int channels = std::min(layout.nchannels, 4);
    Frame frame(layout.width, layout.height, {0, 0, 0, 1});
    // Files run from the top row down.
    const OIIO::stride_t rowDown = -OIIO::stride_t{sizeof(Pixel)} * frame.width;
    if (!file->read_image(0, 0, 0, channels, OIIO::TypeDesc::FLOAT, &frame.at(0, frame.height - 1), sizeof(Pixel),
                          rowDown)) {
        fail("read", path, file->geterror());
    }
    if (channels < 3) {
        for (Pixel& pixel : frame.pixels) pixel = {pixel[0], pixel[0], pixel[0], channels == 2 ? pixel[1] : 1};
    }
    return frame;
}

void writeImage(const std::filesystem::path& path, const Frame& frame) {
    const auto file = OIIO::ImageOutput::create(path.string());
    if (!file) fail("write", path, OIIO::geterror());

    // Asked for floats, the PNG writer falls back to 8 bits, and few programs read a float DPX.
    const std::string_view format = file->format_name();
    const auto depth = format == "png" || format == "dpx" ? OIIO::TypeDesc::UINT16 : OIIO::TypeDesc::FLOAT;
    OIIO::ImageSpec layout(frame.width, frame.height, file->supports("alpha") ? 4 : 3, depth);
    layout.attribute(kKeepAlphaApart, 1);
    const OIIO::stride_t rowDown = -OIIO::stride_t{sizeof(Pixel)} * frame.width;
    if (!file->open(path.string(), layout) ||
        !file->write_image(OIIO::TypeDesc::FLOAT, &frame.at(0, frame.height - 1), sizeof(Pixel), rowDown) ||
        !file->close()) {
        fail("write", path, file->geterror());
    }
}

}  // namespace vl::host
