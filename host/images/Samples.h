// Where the host's image files meet the libraries that read and write them: a file's samples as plain floats.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vl::host::images {

/// The most pixels that the host takes in an image: 16384 × 16384, which fill 4 GiB as float RGBA.
inline constexpr int64_t kMostPixels = int64_t{1} << 28;

/// Throws std::runtime_error for a size that a file's header claims and the host cannot take: no pixels, or more than
/// kMostPixels. Readers ask before they allocate anything for the image.
inline void requireTakenSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1) throw std::runtime_error("it is not a flat image");
    if (width > kMostPixels / height) {
        throw std::runtime_error("it claims " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels, more than the " + std::to_string(kMostPixels) +
                                 " (16384 x 16384) that the host takes");
    }
}

/// An image as a file holds it: `channels` samples a pixel (grey, grey and alpha, RGB or RGBA), rows from the top down,
/// and the OpenFX depth of the file's samples.
struct Samples {
    Samples() = default;
    Samples(int width, int height, int channels, std::string depth)
        : width(width),
          height(height),
          channels(channels),
          depth(std::move(depth)),
          values(static_cast<size_t>(width) * height * channels) {}

    int width = 0;
    int height = 0;
    int channels = 0;
    std::string depth;
    std::vector<float> values;
};

/// A file format, as one who writes it needs to know it.
struct Format {
    /// The depths it holds, shallowest first.
    std::vector<std::string> depths;
    bool alpha = false;
    /// Writes RGB or RGBA samples at `image.depth`, one of `depths`. Throws std::runtime_error with the reason.
    void (*write)(const std::filesystem::path& path, const Samples& image) = nullptr;
};

/// The formats that the host reads and writes itself. Each read throws std::runtime_error with the reason, and
/// refuses an image of a size that requireTakenSize refuses.
Samples readExr(const std::filesystem::path& path);
extern const Format kExr;
Samples readPng(const std::filesystem::path& path);
extern const Format kPng;

/// Every other format, through OpenImageIO in a module of its own, which the host loads only when it needs it.
struct OtherFormats {
    /// Any file that OpenImageIO can read, whatever its name.
    Samples (*read)(const std::filesystem::path& path);
    /// The format that the file name's extension names; throws std::runtime_error where there is none.
    Format (*formatOf)(const std::filesystem::path& path);
};

}  // namespace vl::host::images

/// The module's one entry point.
extern "C" const vl::host::images::OtherFormats* vlOtherImageFormats();
