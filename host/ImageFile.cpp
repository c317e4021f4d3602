/*
 * Reads an image file into a Frame and writes a Frame out again. Reading picks the decoder from
 * the file's first bytes, writing picks the encoder from the extension, and both fall back to a
 * module loaded at run time. Either way the pixels pass through a Samples buffer, whose rows run
 * from the top down while a Frame's run from the bottom up. Helpers throw std::runtime_error with
 * a bare reason, to which the two public functions add the path.
 */
#include "host/ImageFile.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "host/images/Samples.h"

namespace vl::host {
namespace {

using images::Format;
using images::Samples;
using Depths = std::vector<std::string>;

[[noreturn]] void fail(const char* verb, const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(std::string("cannot ") + verb + " " + path.string() + ": " + reason);
}

/// The module of OpenImageIO's formats, loaded on first use and kept.
const images::OtherFormats& otherFormats() {
    // The initialiser of a local static runs once even with several threads, and if it throws, the
    // next call tries the load again.
    static const images::OtherFormats* formats = [] {
        // RTLD_NOW makes unresolved symbols fail here rather than in a later call; RTLD_LOCAL
        // keeps the module's symbols from resolving those of libraries loaded after it.
        void* module = dlopen(VL_IMAGE_MODULE, RTLD_NOW | RTLD_LOCAL);
        const auto entry =
            module ? reinterpret_cast<decltype(&vlOtherImageFormats)>(dlsym(module, "vlOtherImageFormats")) : nullptr;
        if (!entry) {
            throw std::runtime_error(std::string("OpenImageIO, which handles this format, is missing: ") + dlerror());
        }
        return entry();
    }();
    return *formats;
}

/// A file's format by its first bytes, whatever its name.
Samples readSamples(const std::filesystem::path& path) {
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error(std::filesystem::exists(path) ? "it is not a file" : "no such file");
    }
    // Zeroed first, so a file shorter than eight bytes is compared with zeros in place of the
    // bytes it lacks.
    std::string start(8, '\0');
    std::ifstream(path, std::ios::binary).read(start.data(), std::streamsize(start.size()));
    if (start.starts_with("\x76\x2f\x31\x01")) return images::readExr(path);
    if (start.starts_with("\x89PNG\r\n\x1a\n")) return images::readPng(path);
    return otherFormats().read(path);
}

/// By the extension, whatever its case.
Format formatOf(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // tolower is undefined for negative values, hence the unsigned char.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".exr") return images::kExr;
    if (extension == ".png") return images::kPng;
    return otherFormats().formatOf(path);
}

/// The depths that hold every value of `depth`, in the order to prefer them.
Depths losslessFor(const std::string& depth) {
    // Half is not offered for byte or short, so a file format that holds half and float stores a
    // byte frame as float.
    if (depth == kOfxBitDepthByte) return {kOfxBitDepthByte, kOfxBitDepthShort, kOfxBitDepthFloat};
    if (depth == kOfxBitDepthShort) return {kOfxBitDepthShort, kOfxBitDepthFloat};
    if (depth == kOfxBitDepthHalf) return {kOfxBitDepthHalf, kOfxBitDepthFloat};
    return {kOfxBitDepthFloat};
}

// `held` must not be empty and must end with its deepest depth, which is the fallback: a float
// frame for a format of byte and short gets short.
std::string chooseDepth(const Depths& held, const std::string& depth, bool floats) {
    for (const std::string& candidate : losslessFor(floats ? kOfxBitDepthFloat : depth)) {
        if (std::ranges::count(held, candidate)) return candidate;
    }
    return held.back();
}

}  // namespace

Frame readImage(const std::filesystem::path& path, ClipFormat* format) {
    Samples image;
    try {
        image = readSamples(path);
    } catch (const std::runtime_error& error) {
        fail("read", path, error.what());
    }
    if (image.width < 1 || image.height < 1) fail("read", path, "it is not a flat image");

    // Files run from the top row down; grey spreads over R, G and B.
    Frame frame(image.width, image.height, {0, 0, 0, 1});
    const int channels = image.channels;
    const float* sample = image.values.data();
    // The first row of the file lands at y = height - 1: with three rows, y goes 2, 1, 0 while
    // `sample` moves straight on.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x, sample += channels) {
            Pixel& pixel = frame.at(x, y);
            if (channels < 3) {
                pixel = {sample[0], sample[0], sample[0], channels == 2 ? sample[1] : 1};
            } else {
                // Three channels leave alpha at the 1 the frame was filled with.
                std::copy_n(sample, channels, pixel.begin());
            }
        }
    }
    if (format) {
        const bool alpha = channels == 2 || channels == 4;
        *format = {alpha ? kOfxImageComponentRGBA : kOfxImageComponentRGB, image.depth};
    }
    return frame;
}

ClipFormat writeImage(const std::filesystem::path& path, const Frame& frame, const ClipFormat& format, bool floats) {
    Format file;
    try {
        // Resolved before anything is written, so a failure here leaves an existing file as it
        // was.
        file = formatOf(path);
    } catch (const std::runtime_error& error) {
        fail("write", path, error.what());
    }
    Samples image(frame.width, frame.height, format.channels() == 4 && file.alpha ? 4 : 3,
                  chooseDepth(file.depths, format.depth, floats));
    float* sample = image.values.data();
    for (int y = frame.height - 1; y >= 0; --y) {
        for (int x = 0; x < frame.width; ++x, sample += image.channels) {
            std::copy_n(frame.at(x, y).begin(), image.channels, sample);
        }
    }

    // Written beside the file under another name, then renamed, so that no reader sees a file half written.
    const std::filesystem::path partial =
        path.parent_path() / ("." + path.stem().string() + ".partial" + path.extension().string());
    // Takes the errors of the clean-up, so that they do not replace the failure being reported.
    std::error_code ignored;
    try {
        // For "shot.png" this writes ".shot.partial.png", in the same directory so that the rename
        // need not cross file systems.
        file.write(partial, image);
    } catch (const std::runtime_error& error) {
        std::filesystem::remove(partial, ignored);
        fail("write", path, error.what());
    }
    std::error_code renaming;
    std::filesystem::rename(partial, path, renaming);
    if (renaming) {
        std::filesystem::remove(partial, ignored);
        fail("write", path, renaming.message());
    }
    return {image.channels == 4 ? kOfxImageComponentRGBA : kOfxImageComponentRGB, image.depth};
}

}  // namespace vl::host
