// The module that reads and writes every format but EXR and PNG, through OpenImageIO. It is a module of its own because
// OpenImageIO and the few hundred libraries it brings take a third of a second to load.
#include <OpenImageIO/imageio.h>

#include <algorithm>

#include "host/images/Samples.h"
#include "ofxImageEffect.h"

namespace vl::host::images {
namespace {

/// Keeps OpenImageIO from multiplying or dividing colour by alpha.
constexpr const char* kKeepAlphaApart = "oiio:UnassociatedAlpha";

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
std::vector<std::string> depthsHeldBy(std::string_view format) {
    if (format == "openexr") return {kOfxBitDepthHalf, kOfxBitDepthFloat};
    if (format == "png" || format == "dpx") return {kOfxBitDepthByte, kOfxBitDepthShort};
    if (format == "jpeg" || format == "bmp" || format == "targa") return {kOfxBitDepthByte};
    return {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthHalf, kOfxBitDepthFloat};
}

std::unique_ptr<OIIO::ImageOutput> outputFor(const std::filesystem::path& path) {
    auto file = OIIO::ImageOutput::create(path.string());
    if (!file) throw std::runtime_error(OIIO::geterror());
    return file;
}

Samples read(const std::filesystem::path& path) {
    OIIO::ImageSpec config;
    config.attribute(kKeepAlphaApart, 1);
    const auto file = OIIO::ImageInput::open(path.string(), &config);
    if (!file) throw std::runtime_error(OIIO::geterror());

    const OIIO::ImageSpec& layout = file->spec();
    if (layout.depth != 1) throw std::runtime_error("it is not a flat image");
    requireTakenSize(layout.width, layout.height);
    Samples image(layout.width, layout.height, std::min(layout.nchannels, 4), depthOf(layout.format));
    if (!file->read_image(0, 0, 0, image.channels, OIIO::TypeDesc::FLOAT, image.values.data())) {
        throw std::runtime_error(file->geterror());
    }
    return image;
}

void write(const std::filesystem::path& path, const Samples& image) {
    const auto file = outputFor(path);
    OIIO::ImageSpec layout(image.width, image.height, image.channels, typeOf(image.depth));
    layout.attribute(kKeepAlphaApart, 1);
    if (!file->open(path.string(), layout) || !file->write_image(OIIO::TypeDesc::FLOAT, image.values.data()) ||
        !file->close()) {
        throw std::runtime_error(file->geterror());
    }
}

Format formatOf(const std::filesystem::path& path) {
    const auto file = outputFor(path);
    return {.depths = depthsHeldBy(file->format_name()), .alpha = file->supports("alpha") != 0, .write = write};
}

}  // namespace
}  // namespace vl::host::images

extern "C" __attribute__((visibility("default"))) const vl::host::images::OtherFormats* vlOtherImageFormats() {
    static const vl::host::images::OtherFormats formats{.read = vl::host::images::read,
                                                        .formatOf = vl::host::images::formatOf};
    return &formats;
}
