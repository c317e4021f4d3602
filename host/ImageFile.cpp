#include "host/ImageFile.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>

namespace vl::host {
namespace {

/// Keeps OpenImageIO from multiplying or dividing colour by alpha.
constexpr const char* kKeepAlphaApart = "oiio:UnassociatedAlpha";

using Depths = std::vector<std::string>;

[[noreturn]] void fail(const char* verb, const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(std::string("cannot ") + verb + " " + path.string() + ": " + reason);
}

std::string depthOf(OIIO::TypeDesc type) {
    if (type == OIIO::TypeDesc::UINT8) return kOfxBitDepthByte;
    if (type == OIIO::TypeDesc::UINT16) return kOfxBitDepthShort;
    if (type == OIIO::TypeDesc::HALF) return kOfxBitDepthHalf;
    return kOfxBitDepthFloat;
}

OIIO::TypeDesc typeOf(const std::string& depth) {
    if (depth == kOfxBitDepthByte) return OIIO::TypeDesc::UINT8;
    if (depth == kOfxBitDepthShort) return OIIO::TypeDesc::UINT16;
    if (depth == kOfxBitDepthHalf) return OIIO::TypeDesc::HALF;
    return OIIO::TypeDesc::FLOAT;
}

/// What each file format holds, shallowest first. Asked for more, OpenImageIO would fall back without a word, and few
/// programs read a float DPX.
Depths depthsHeldBy(std::string_view format) {
    if (format == "openexr") return {kOfxBitDepthHalf, kOfxBitDepthFloat};
    if (format == "png" || format == "dpx") return {kOfxBitDepthByte, kOfxBitDepthShort};
    if (format == "jpeg" || format == "bmp" || format == "targa") return {kOfxBitDepthByte};
    return {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthHalf, kOfxBitDepthFloat};
}

/// The depths that hold every value of `depth`, in the order to prefer them.
Depths losslessFor(const std::string& depth) {
    if (depth == kOfxBitDepthByte) return {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat};
    if (depth == kOfxBitDepthShort) return {kOfxBitDepthShort, kOfxBitDepthFloat};
    if (depth == kOfxBitDepthHalf) return {kOfxBitDepthHalf, kOfxBitDepthFloat};
    return {kOfxBitDepthFloat};
}

std::string chooseDepth(const Depths& held, const std::string& depth, bool floats) {
    for (const std::string& candidate : losslessFor(floats ? kOfxBitDepthFloat : depth)) {
        if (std::ranges::count(held, candidate)) return candidate;
    }
    return held.back();
}

}  // namespace

Frame readImage(const std::filesystem::path& path, ClipFormat* format) {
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
    if (format) {
        const bool alpha = channels == 2 || channels == 4;
        *format = {alpha ? kOfxImageComponentRGBA : kOfxImageComponentRGB, depthOf(layout.format)};
    }
    return frame;
}

ClipFormat writeImage(const std::filesystem::path& path, const Frame& frame, const ClipFormat& format, bool floats) {
    const auto file = OIIO::ImageOutput::create(path.string());
    if (!file) fail("write", path, OIIO::geterror());
    // Written beside the file under another name, then renamed, so that no reader sees a file half written.
    std::error_code ignored;
    const std::filesystem::path partial =
        path.parent_path() / ("." + path.stem().string() + ".partial" + path.extension().string());

    const std::string depth = chooseDepth(depthsHeldBy(file->format_name()), format.depth, floats);
    const int channels = format.channels() == 4 && file->supports("alpha") ? 4 : 3;
    OIIO::ImageSpec layout(frame.width, frame.height, channels, typeOf(depth));
    layout.attribute(kKeepAlphaApart, 1);
    const OIIO::stride_t rowDown = -OIIO::stride_t{sizeof(Pixel)} * frame.width;
    if (!file->open(partial.string(), layout) ||
        !file->write_image(OIIO::TypeDesc::FLOAT, &frame.at(0, frame.height - 1), sizeof(Pixel), rowDown) ||
        !file->close()) {
        const std::string reason = file->geterror();
        std::filesystem::remove(partial, ignored);
        fail("write", path, reason);
    }
    std::error_code renaming;
    std::filesystem::rename(partial, path, renaming);
    if (renaming) {
        std::filesystem::remove(partial, ignored);
        fail("write", path, renaming.message());
    }
    return {channels == 4 ? kOfxImageComponentRGBA : kOfxImageComponentRGB, depth};
}

}  // namespace vl::host
