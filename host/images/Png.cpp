// PNG files through libpng. They read as OpenImageIO reads them: palettes and transparent colours become RGB and
// alpha, greys of fewer than 8 bits become 8-bit, and no gamma is applied.
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/images/Samples.h"
#include "ofxImageEffect.h"

namespace vl::host::images {
namespace {

/// libpng reports an error with a long jump. The functions that it may jump out of hold nothing to destroy, and
/// everything they fill is made before them.
struct PngFile {
    PngFile(const std::filesystem::path& path, bool writing)
        : file(std::fopen(path.c_str(), writing ? "wb" : "rb")), writing(writing) {
        if (!file) throw std::runtime_error(std::strerror(errno));
        png = writing ? png_create_write_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning)
                      : png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png) info = png_create_info_struct(png);
        if (!info) {
            close();
            throw std::runtime_error("out of memory");
        }
        png_init_io(png, file);
    }
    ~PngFile() { close(); }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    /// What fclose returns: not 0 where what was written did not all reach the file.
    int close() {
        if (png) writing ? png_destroy_write_struct(&png, &info) : png_destroy_read_struct(&png, &info, nullptr);
        const int closed = file ? std::fclose(file) : 0;
        file = nullptr;
        return closed;
    }

    [[noreturn]] void fail() const { throw std::runtime_error(error); }

    static void onError(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngFile*>(png_get_error_ptr(png));
        std::snprintf(self->error, sizeof self->error, "%s", message);
        png_longjmp(png, 1);
    }
    static void onWarning(png_structp, png_const_charp) {}

    FILE* file;
    bool writing;
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[256] = {};
};

/// 8 or 16 bits a sample once expanded.
struct Layout {
    png_uint_32 width = 0, height = 0;
    int channels = 0, bits = 0;
};

bool readLayout(PngFile& file, Layout& layout) {
    if (setjmp(png_jmpbuf(file.png))) return false;
    // Every size that PNG allows reaches the host's own check, which says what the file claims, before libpng
    // allocates its rows.
    png_set_user_limits(file.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(file.png, file.info);
    requireTakenSize(png_get_image_width(file.png, file.info), png_get_image_height(file.png, file.info));
    png_set_expand(file.png);
    png_set_interlace_handling(file.png);
    png_read_update_info(file.png, file.info);
    layout = {png_get_image_width(file.png, file.info), png_get_image_height(file.png, file.info),
              png_get_channels(file.png, file.info), png_get_bit_depth(file.png, file.info)};
    return true;
}

bool readRows(PngFile& file, png_bytepp rows) {
    if (setjmp(png_jmpbuf(file.png))) return false;
    png_read_image(file.png, rows);
    png_read_end(file.png, nullptr);
    return true;
}

bool writeRows(PngFile& file, const Layout& layout, png_bytepp rows) {
    if (setjmp(png_jmpbuf(file.png))) return false;
    png_set_IHDR(file.png, file.info, layout.width, layout.height, layout.bits,
                 layout.channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(file.png, file.info);
    png_write_image(file.png, rows);
    png_write_end(file.png, nullptr);
    return true;
}

/// Big-endian samples of `bits` bits, as PNG stores them.
std::vector<png_byte> allocate(const Layout& layout, std::vector<png_bytep>& rows) {
    const size_t rowBytes = size_t{layout.width} * layout.channels * (layout.bits / 8);
    std::vector<png_byte> bytes(rowBytes * layout.height);
    rows.resize(layout.height);
    for (png_uint_32 y = 0; y < layout.height; ++y) rows[y] = bytes.data() + y * rowBytes;
    return bytes;
}

void write(const std::filesystem::path& path, const Samples& image) {
    const Layout layout{static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), image.channels,
                        image.depth == kOfxBitDepthShort ? 16 : 8};
    std::vector<png_bytep> rows;
    std::vector<png_byte> bytes = allocate(layout, rows);
    // 0 to 1 over the whole range, rounded; NaN is 0.
    const float top = layout.bits == 16 ? 65535.0f : 255.0f;
    for (size_t i = 0; i < image.values.size(); ++i) {
        const float value = image.values[i];
        const auto code = static_cast<unsigned>(!(value > 0) ? 0 : value >= 1 ? top : std::lround(value * top));
        if (layout.bits == 16) {
            bytes[2 * i] = static_cast<png_byte>(code >> 8);
            bytes[2 * i + 1] = static_cast<png_byte>(code);
        } else {
            bytes[i] = static_cast<png_byte>(code);
        }
    }
    PngFile file(path, true);
    if (!writeRows(file, layout, rows.data())) file.fail();
    if (file.close() != 0) throw std::runtime_error(std::strerror(errno));
}

}  // namespace

Samples readPng(const std::filesystem::path& path) {
    PngFile file(path, false);
    Layout layout;
    if (!readLayout(file, layout)) file.fail();
    std::vector<png_bytep> rows;
    const std::vector<png_byte> bytes = allocate(layout, rows);
    if (!readRows(file, rows.data())) file.fail();

    Samples image(static_cast<int>(layout.width), static_cast<int>(layout.height), layout.channels,
                  layout.bits == 16 ? kOfxBitDepthShort : kOfxBitDepthByte);
    // Multiplied, not divided, as OpenImageIO does, so that every code value reads as it always has.
    if (layout.bits == 16) {
        for (size_t i = 0; i < image.values.size(); ++i) {
            image.values[i] = static_cast<float>(bytes[2 * i] << 8 | bytes[2 * i + 1]) * (1.0f / 65535);
        }
    } else {
        for (size_t i = 0; i < image.values.size(); ++i) image.values[i] = bytes[i] * (1.0f / 255);
    }
    return image;
}

const Format kPng{.depths = {kOfxBitDepthByte, kOfxBitDepthShort}, .alpha = true, .write = write};

}  // namespace vl::host::images
