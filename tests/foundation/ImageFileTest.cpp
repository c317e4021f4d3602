// EXR and PNG files, which the host reads and writes through their own libraries, against OpenImageIO, through which
// it read and wrote them before: the same files must give the same frames, and the same frames the same code values.
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfTiledOutputFile.h>
#include <OpenImageIO/imageio.h>
#include <png.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "host/ImageFile.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using testing::HasSubstr;

// What either reader gives for a file, in the same shape, so the two can be compared field by
// field.
struct Read {
    Frame frame;
    host::ClipFormat format;
};

Read readByHost(const std::filesystem::path& path) {
    Read read{Frame(0, 0), {}};
    // The pixels come back as the result, and the format of the file through the pointer.
    read.frame = host::readImage(path, &read.format);
    return read;
}

/// What OpenImageIO gives for the file: its first four channels, grey spread over R, G and B, and a missing alpha 1.
Read readByOpenImageIO(const std::filesystem::path& path) {
    OIIO::ImageSpec config;
    // Without this, OpenImageIO multiplies a PNG's colours by its alpha as it reads: a grey of 200
    // with an alpha of 100 would arrive as about 78. The comparison is with the colours as stored.
    config.attribute("oiio:UnassociatedAlpha", 1);
    const auto file = OIIO::ImageInput::open(path.string(), &config);
    if (!file) throw std::runtime_error(OIIO::geterror());
    const OIIO::ImageSpec& spec = file->spec();
    // A fifth channel, such as a depth beside RGBA, is left out of the comparison.
    const int channels = std::min(spec.nchannels, 4);
    // The cast comes first so that the whole product is worked out in size_t and not in int.
    std::vector<float> samples(size_t(spec.width) * spec.height * channels);
    // Whole-number samples are scaled to 0 to 1 on the way to float, so an 8-bit 255 arrives as 1.
    EXPECT_TRUE(file->read_image(0, 0, 0, channels, OIIO::TypeDesc::FLOAT, samples.data()));
    Read read{Frame(spec.width, spec.height), {}};
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            // Samples lie pixel by pixel, row by row. In a file 3 wide with 4 channels, the pixel
            // at x = 2, y = 1 starts at (1 × 3 + 2) × 4 = 20.
            const float* s = &samples[(size_t(y) * spec.width + x) * channels];
            // The file's first row is the top one, while a Frame counts y from the bottom: in a
            // file 2 high, row 0 goes to y = 1.
            Pixel& pixel = read.frame.at(x, spec.height - 1 - y);
            // With one or two channels the first is grey and the second, if there is one, alpha.
            // With three or more they are colours, and only a fourth is alpha.
            pixel = channels < 3 ? Pixel{s[0], s[0], s[0], channels == 2 ? s[1] : 1}
                                 : Pixel{s[0], s[1], s[2], channels == 4 ? s[3] : 1};
        }
    }
    // Grey has no component type of its own here: it counts as RGB, and grey with alpha as RGBA.
    const bool alpha = channels == 2 || channels == 4;
    // Types other than the three named below, 32-bit whole numbers among them, are reported as
    // float.
    const OIIO::TypeDesc type = spec.format;
    read.format = {alpha ? kOfxImageComponentRGBA : kOfxImageComponentRGB,
                   type == OIIO::TypeDesc::UINT8    ? kOfxBitDepthByte
                   : type == OIIO::TypeDesc::UINT16 ? kOfxBitDepthShort
                   : type == OIIO::TypeDesc::HALF   ? kOfxBitDepthHalf
                                                    : kOfxBitDepthFloat};
    return read;
}

/// Both reads of one file agree to the bit.
void expectSameReads(const std::filesystem::path& path, const std::string& what) {
    // Neither reader sees the other's result, so a difference below belongs to one of them and not
    // to the file.
    const Read host = readByHost(path), reference = readByOpenImageIO(path);
    EXPECT_EQ(host.format, reference.format) << what;
    // The sizes have to match before the pixels are compared, or memcmp could run past the end of
    // the smaller frame. A failed ASSERT leaves only this function, so the caller goes on to its
    // next file.
    ASSERT_EQ(host.frame.width, reference.frame.width) << what;
    ASSERT_EQ(host.frame.height, reference.frame.height) << what;
    // Comparing bytes is stricter than comparing floats: 0 and -0 differ, while a NaN equals
    // another of the same bits.
    EXPECT_EQ(std::memcmp(host.frame.pixels.data(), reference.frame.pixels.data(), host.frame.bytes()), 0) << what;
}

// A channel's place in the list decides its sample values. The file doesn't keep that order, since
// OpenEXR holds channels sorted by name.
struct ExrChannel {
    const char* name;
    Imf::PixelType type;
};

/// A 3 × 2 file, or of the window given, whose samples differ by channel and by pixel.
void writeExr(const std::filesystem::path& path, const std::vector<ExrChannel>& channels,
              Imath::Box2i window = {{0, 0}, {2, 1}}, bool tiled = false) {
    // Both corners of an OpenEXR window belong to it, hence the + 1: from (-3, 5) to (0, 6) is 4 ×
    // 2.
    const int width = window.max.x - window.min.x + 1, height = window.max.y - window.min.y + 1;
    Imf::Header header(window, window);
    // The tiles are 2 × 2, so a 5 × 3 window takes 3 × 2 of them, with those at the right and top
    // or bottom edge only partly filled.
    if (tiled) header.setTileDescription(Imf::TileDescription(2, 2));
    // Keeps the samples of all channels alive until the file is written, because the frame buffer
    // holds only pointers to them. When this outer vector grows, the inner ones are moved and
    // their samples stay where they are.
    std::vector<std::vector<float>> store;
    Imf::FrameBuffer buffer;
    for (size_t c = 0; c < channels.size(); ++c) {
        std::vector<float>& samples = store.emplace_back(size_t(width) * height);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Gives negative values as well as positive ones: the first channel starts at 0.1 -
            // 0.3 = -0.2, and each pixel adds 0.0123.
            const float value = 0.1f * float(c + 1) - 0.3f + 0.0123f * float(i);
            if (channels[c].type == Imf::HALF) {
                // The halves are packed from the start of the float storage and fill just half of
                // it, which is why the stride below is that of a half.
                reinterpret_cast<half*>(samples.data())[i] = half(value);
            } else if (channels[c].type == Imf::UINT) {
                // Easy to recognise when read back: channel 2, pixel 5 holds 205.
                reinterpret_cast<unsigned*>(samples.data())[i] = unsigned(100 * c + i);
            } else {
                samples[i] = value;
            }
        }
        header.channels().insert(channels[c].name, Imf::Channel(channels[c].type));
        // UINT shares the float's size, 4 bytes, so only HALF needs a stride of its own.
        const size_t bytes = channels[c].type == Imf::HALF ? sizeof(half) : sizeof(float);
        // Slice::Make takes the window and works out the base address from it, so that the
        // window's corner falls on the first sample. A window that starts at (-3, 5) depends on
        // that.
        buffer.insert(channels[c].name,
                      Imf::Slice::Make(channels[c].type, samples.data(), window, bytes, bytes * width));
    }
    if (tiled) {
        Imf::TiledOutputFile file(path.c_str(), header);
        file.setFrameBuffer(buffer);
        // The ranges include their last tile, hence the - 1.
        file.writeTiles(0, file.numXTiles() - 1, 0, file.numYTiles() - 1);
    } else {
        Imf::OutputFile file(path.c_str(), header);
        file.setFrameBuffer(buffer);
        // The scan lines are written here, and the file is finished when the object goes out of
        // scope, before the caller reads it.
        file.writePixels(height);
    }
}

TEST(ImageFiles, ExrFilesReadAsOpenImageIOReadsThem) {
    using enum Imf::PixelType;
    // Most cases need only the channels; the window and the tiling have defaults for the rest.
    struct Case {
        const char* what;
        std::vector<ExrChannel> channels;
        Imath::Box2i window = {{0, 0}, {2, 1}};
        bool tiled = false;
    };
    // The table holds no expected values, since the answer is whatever OpenImageIO gives. The
    // cases differ in what decides the choice and order of channels: their names and letter case,
    // layers, their number and their types.
    const Case cases[] = {
        {"RGBA", {{"R", FLOAT}, {"G", FLOAT}, {"B", FLOAT}, {"A", FLOAT}}},
        {"RGB", {{"R", HALF}, {"G", HALF}, {"B", HALF}}},
        {"grey", {{"Y", HALF}}},
        {"grey and alpha", {{"Y", HALF}, {"A", HALF}}},
        {"alpha alone", {{"A", HALF}}},
        {"two colours", {{"G", HALF}, {"B", HALF}}},
        {"red, green, alpha", {{"R", HALF}, {"G", HALF}, {"A", HALF}}},
        {"a half RGBA beside a float depth", {{"R", HALF}, {"G", HALF}, {"B", HALF}, {"A", HALF}, {"Z", FLOAT}}},
        {"a float red among halves", {{"R", FLOAT}, {"G", HALF}, {"B", HALF}}},
        {"lower case", {{"r", HALF}, {"g", HALF}, {"b", HALF}, {"a", HALF}}},
        {"whole words", {{"Red", HALF}, {"Green", HALF}, {"Blue", HALF}, {"ALPHA", HALF}}},
        {"luminance and chroma", {{"Y", HALF}, {"RY", HALF}, {"BY", HALF}}},
        {"coloured mattes", {{"R", HALF}, {"G", HALF}, {"B", HALF}, {"AR", HALF}, {"AG", HALF}, {"AB", HALF}}},
        {"depths", {{"Z", HALF}, {"Zback", HALF}, {"depth", HALF}, {"A", HALF}}},
        {"names of no meaning", {{"foo", HALF}, {"bar", HALF}, {"baz", HALF}, {"A", HALF}}},
        {"a layer and the plain channels", {{"diffuse.R", HALF}, {"diffuse.G", HALF}, {"R", HALF}, {"G", HALF}}},
        {"layers alone", {{"x.R", HALF}, {"x.G", HALF}, {"x.B", HALF}, {"y.A", HALF}, {"A", HALF}}},
        {"a window away from the origin", {{"R", FLOAT}, {"G", FLOAT}, {"B", FLOAT}}, {{-3, 5}, {0, 6}}},
        {"tiles", {{"R", HALF}, {"G", HALF}, {"B", HALF}, {"A", HALF}}, {{0, 0}, {4, 2}}, true},
    };
    const std::filesystem::path folder = scratchFolder();
    for (const Case& test : cases) {
        // The description doubles as the file name, so each must be unique and hold no slash.
        const std::filesystem::path path = folder / (std::string(test.what) + ".exr");
        writeExr(path, test.channels, test.window, test.tiled);
        expectSameReads(path, test.what);
    }
}

TEST(ImageFiles, WholeNumbersInAnExrFileReadAsTheirValues) {
    // OpenImageIO took 0 to 4294967295 to 0 to 1; the host passes code values unchanged.
    const std::filesystem::path path = scratchFolder() / "ids.exr";
    // The writer gives each channel 100 times its place in this list plus the pixel's number.
    writeExr(path, {{"R", Imf::UINT}, {"G", Imf::UINT}, {"B", Imf::UINT}});
    const Read read = readByHost(path);
    // The host has no whole-number format for these, so they are reported as float.
    EXPECT_EQ(read.format, (host::ClipFormat{kOfxImageComponentRGB, kOfxBitDepthFloat}));
    // The first pixel of the file, number 0, is at y = 1 of a frame 2 high: 0, 100 and 200, with
    // an alpha of 1 filled in.
    EXPECT_EQ(read.frame.at(0, 1), (Pixel{0, 100, 200, 1})) << "the top row comes first in the file";
    // The last pixel, number 5, ends the bottom row.
    EXPECT_EQ(read.frame.at(2, 0), (Pixel{5, 105, 205, 1}));
}

// One layout of PNG to write. The size of 5 × 3 makes rows of 1, 2 or 4 bits a sample end in the
// middle of a byte, which a reader has to unpack correctly.
struct PngKind {
    const char* what;
    int colorType;
    int bits;
    // Asks for a tRNS chunk, which makes one colour transparent, or in a palette gives entries
    // their own alpha.
    bool transparentColour = false;
    bool interlaced = false;
    int width = 5;
    int height = 3;
};

/// A file of random bytes, with a four-colour palette where it has one.
void writePng(const std::filesystem::path& path, const PngKind& kind) {
    const int kWidth = kind.width, kHeight = kind.height;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The header has to be set first: libpng looks at its colour type and bit depth when the
    // palette and the transparency are set.
    png_set_IHDR(png, info, kWidth, kHeight, kind.bits, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // An index of 1 bit can name only two entries, and libpng refuses a palette larger than the
    // bit depth can address.
    const int colours = kind.bits == 1 ? 2 : 4;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[4] = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {255, 0, 128}};
        png_set_PLTE(png, info, palette, colours);
        // Opacities for the first two entries only, one fully transparent and one partly. The
        // entries after them count as opaque.
        png_byte opacities[] = {0, 100};
        if (kind.transparentColour) png_set_tRNS(png, info, opacities, 2, nullptr);
    } else if (kind.transparentColour) {
        // One structure serves both kinds of file: the grey member is used for grey files, and
        // red, green and blue for RGB ones.
        png_color_16 transparent{.index = 0, .red = 1, .green = 2, .blue = 3, .gray = 1};
        png_set_tRNS(png, info, nullptr, 0, &transparent);
    }
    png_set_gAMA(png, info, 0.45455);  // which no one applies
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    // Rounds up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 gives 3 bytes.
    const size_t rowBytes = (size_t(kWidth) * channels * kind.bits + 7) / 8;
    std::vector<std::vector<png_byte>> rows(kHeight, std::vector<png_byte>(rowBytes));
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (auto& row : rows) {
        for (png_byte& byte : row) {
            // The palette has four entries, so an index must lie from 0 to 3. At 8 bits a byte
            // holds one index and the mask is 0x03. At 4 bits it holds two, and 0x33 turns 0xE7
            // into 0x23, the indices 2 and 3. With 1 or 2 bits, any pattern already names an
            // entry.
            byte = png_byte(random());
            // Only the palette's indices.
            if (kind.colorType == PNG_COLOR_TYPE_PALETTE && kind.bits > 2) byte &= kind.bits == 8 ? 0x03 : 0x33;
        }
    }
    // libpng takes a list of row addresses, so the rows must not be resized after this.
    std::vector<png_bytep> rowStarts;
    for (auto& row : rows) rowStarts.push_back(row.data());
    // Writing the image in one call lets libpng make the seven passes of an interlaced file
    // itself, going over the same rows each time.
    png_write_image(png, rowStarts.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // The file has to be closed before it is read back, as part of it may still be in the stream's
    // buffer.
    std::fclose(file);
}

TEST(ImageFiles, PngFilesReadAsOpenImageIOReadsThem) {
    // Covers the grey, RGB and palette types at several bit depths, with transparency and
    // interlacing in some. The 256 × 256 case draws 65536 random 16-bit samples, which meet about
    // 63% of the possible values, so a slip in scaling to float would hardly pass unseen.
    const PngKind kinds[] = {
        {"grey, 1 bit", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, 2 bits", PNG_COLOR_TYPE_GRAY, 2},
        {"grey, 4 bits, a transparent grey, interlaced", PNG_COLOR_TYPE_GRAY, 4, true, true},
        {"grey, 8 bits", PNG_COLOR_TYPE_GRAY, 8},
        {"grey, 16 bits, a transparent grey", PNG_COLOR_TYPE_GRAY, 16, true},
        {"grey, 16 bits, most values", PNG_COLOR_TYPE_GRAY, 16, false, false, 256, 256},
        {"grey and alpha, 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha, 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
        {"RGB, 8 bits", PNG_COLOR_TYPE_RGB, 8},
        {"RGB, 8 bits, a transparent colour", PNG_COLOR_TYPE_RGB, 8, true},
        {"RGB, 16 bits", PNG_COLOR_TYPE_RGB, 16},
        {"RGB, 16 bits, a transparent colour", PNG_COLOR_TYPE_RGB, 16, true},
        {"RGBA, 8 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, true},
        {"RGBA, 16 bits", PNG_COLOR_TYPE_RGB_ALPHA, 16},
        {"palette, 1 bit", PNG_COLOR_TYPE_PALETTE, 1},
        {"palette, 2 bits, transparent entries", PNG_COLOR_TYPE_PALETTE, 2, true},
        {"palette, 4 bits", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette, 8 bits, transparent entries", PNG_COLOR_TYPE_PALETTE, 8, true},
    };
    const std::filesystem::path folder = scratchFolder();
    for (const PngKind& kind : kinds) {
        const std::filesystem::path path = folder / (std::string(kind.what) + ".png");
        writePng(path, kind);
        expectSameReads(path, kind.what);
    }
}

/// Every stored sample, as the file's own type.
struct Stored {
    int channels;
    OIIO::TypeDesc type;
    std::vector<std::byte> bytes;
};

// Reads a file back for comparison with another file, not with a Frame.
Stored storedSamples(const std::filesystem::path& path) {
    const auto file = OIIO::ImageInput::open(path.string());
    if (!file) throw std::runtime_error(OIIO::geterror());
    const OIIO::ImageSpec& spec = file->spec();
    // The buffer is sized by the file's own sample type: 2 bytes a sample for half, 1 for 8 bits.
    Stored stored{spec.nchannels, spec.format, std::vector<std::byte>(spec.image_bytes())};
    // Asking for the file's own type keeps the samples in their own width, so codes are compared
    // and not floats made from them.
    EXPECT_TRUE(file->read_image(0, 0, 0, spec.nchannels, spec.format, stored.bytes.data()));
    return stored;
}

/// Values on both sides of every rounding step of 8 and 16 bits, and those that no depth holds.
Frame valuesToRound() {
    // 65504 is the largest finite half and 65520 the first value that rounds to infinity. 1e-30 is
    // too small for a half and becomes 0. Those below 0 or above 1, the infinities and NaN have no
    // code in a whole-number format, so the two writers have to agree on what to store.
    std::vector<float> values = {-1, -0.0f, 0,     1e-7f, 0.5f,   1.0f / 3, 1,         1.0001f,
                                 2,  65504, 65520, 1e6f,  1e-30f, INFINITY, -INFINITY, NAN};
    // Steps of 7 reach all 255 rounding steps of 8 bits, because 7 and 255 share no factor, and
    // every seventh step of 16 bits.
    for (int code = 0; code < 65535; code += 7) {
        for (const float top : {255.0f, 65535.0f}) {
            // The point halfway between two codes: for code 0 of 8 bits it is 0.5 / 255, about
            // 0.00196, where the result turns from 0 to 1.
            const float step = (float(code % int(top)) + 0.5f) / top;
            // The float just below the halfway point, the point itself and the float just above,
            // so a writer that rounds even slightly differently shows it.
            values.insert(values.end(), {std::nextafter(step, 0.0f), step, std::nextafter(step, 1.0f)});
        }
    }
    // Two rows of a quarter as many pixels as there are values. With four channels each, the frame
    // has room for the list about twice over.
    Frame frame(int(values.size() / 4), 2);
    for (size_t i = 0; i < frame.pixels.size(); ++i) {
        // Stepping by 5 between channels mixes the values within a pixel: the first gets numbers
        // 0, 5, 10 and 15, which are -1, 1/3, 65520 and NaN. The remainder wraps round to the
        // start of the list when it runs out.
        for (size_t c = 0; c < 4; ++c) frame.pixels[i][c] = values[(i * 4 + c * 5) % values.size()];
    }
    return frame;
}

TEST(ImageFiles, WrittenFilesHoldTheCodeValuesThatOpenImageIOWrites) {
    const std::filesystem::path folder = scratchFolder();
    const Frame frame = valuesToRound();
    // Between them the files cover both channel counts and all four depths. The one in capitals
    // shows that the letter case of the extension doesn't matter.
    const std::pair<const char*, host::ClipFormat> cases[] = {
        {"rgba.exr", {kOfxImageComponentRGBA, kOfxBitDepthFloat}},
        {"rgb.exr", {kOfxImageComponentRGB, kOfxBitDepthHalf}},
        {"capitals.EXR", {kOfxImageComponentRGBA, kOfxBitDepthHalf}},
        {"rgba.png", {kOfxImageComponentRGBA, kOfxBitDepthByte}},
        {"rgb.png", {kOfxImageComponentRGB, kOfxBitDepthShort}},
    };
    for (const auto& [name, format] : cases) {
        // writeImage returns the format it wrote. Each file type here can hold the format asked
        // for, so it must come back unchanged.
        EXPECT_EQ(host::writeImage(folder / name, frame, format), format) << name;

        OIIO::ImageSpec spec(frame.width, frame.height, format.channels(),
                             format.depth == kOfxBitDepthHalf    ? OIIO::TypeDesc::HALF
                             : format.depth == kOfxBitDepthByte  ? OIIO::TypeDesc::UINT8
                             : format.depth == kOfxBitDepthShort ? OIIO::TypeDesc::UINT16
                                                                 : OIIO::TypeDesc::FLOAT);
        // Tells OpenImageIO that the colours are not multiplied by alpha. Otherwise it would
        // divide them by alpha before storing them in a PNG.
        spec.attribute("oiio:UnassociatedAlpha", 1);
        // The prefix keeps the two files apart, and the unchanged extension makes OpenImageIO
        // choose the same file type.
        const std::filesystem::path reference = folder / ("reference-" + std::string(name));
        const auto file = OIIO::ImageOutput::create(reference.string());
        ASSERT_TRUE(file && file->open(reference.string(), spec));
        // The step from one row to the next in memory is negative because the file starts at the
        // top and a Frame at the bottom. The size is made signed before the minus, since negating
        // an unsigned one would wrap to a huge number.
        const OIIO::stride_t rowDown = -OIIO::stride_t{sizeof(Pixel)} * frame.width;
        // Starts at the top row. The step of a whole Pixel makes the writer pass over alpha when
        // the file takes only three channels.
        ASSERT_TRUE(file->write_image(OIIO::TypeDesc::FLOAT, &frame.at(0, frame.height - 1), sizeof(Pixel), rowDown));
        // Closing writes out what is still buffered, so it must succeed before the file is read
        // back.
        ASSERT_TRUE(file->close());

        // The same reader is used for both files, so any difference lies in what was written.
        const Stored written = storedSamples(folder / name), expected = storedSamples(reference);
        EXPECT_EQ(written.channels, expected.channels) << name;
        EXPECT_EQ(written.type, expected.type) << name;
        // EXPECT_TRUE prints no bytes when it fails, where EXPECT_EQ would try to print both
        // vectors.
        EXPECT_TRUE(written.bytes == expected.bytes) << name;
    }
}

TEST(ImageFiles, ABrokenFileIsRefusedWithItsName) {
    const std::filesystem::path folder = scratchFolder();
    const Frame frame = noiseFrame(64, 48);
    // These two good files are the raw material for the damaged ones below.
    host::writeImage(folder / "whole.exr", frame);
    host::writeImage(folder / "whole.png", frame);
    const std::string exr = readText(folder / "whole.exr"), png = readText(folder / "whole.png");
    std::string flipped = png;
    // Changes four bits of one byte in the middle. The length stays the same, so the fault shows
    // only in the compressed data or its checksum.
    flipped[flipped.size() / 2] ^= 0x55;
    // Has an image's name but is a folder, so opening it as a file must fail in the same way as
    // the rest.
    std::filesystem::create_directories(folder / "folder.exr");
    // No value means that nothing is written, because the file should be missing or is the folder
    // above. An empty string is different: it makes a file of 0 bytes.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"missing.exr", std::nullopt},
        {"folder.exr", std::nullopt},
        {"empty.png", ""},
        {"text.exr", "not an image"},
        {"cut.exr", exr.substr(0, exr.size() / 2)},
        {"header.exr", exr.substr(0, 40)},
        {"cut.png", png.substr(0, png.size() / 2)},
        {"flipped.png", flipped},
    };
    for (const auto& [name, bytes] : cases) {
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the host reads them.
        if (bytes) std::ofstream(folder / name, std::ios::binary) << *bytes;
        try {
            host::readImage(folder / name);
            // Reached only if nothing was thrown. It records the failure and lets the loop go on
            // to the next file.
            ADD_FAILURE() << name << " was read";
        } catch (const std::runtime_error& error) {
            // The message must hold the full path followed by a colon, after which the reason
            // comes. An exception of another type isn't caught here and fails the test.
            EXPECT_THAT(error.what(), HasSubstr("cannot read " + (folder / name).string() + ": ")) << name;
        }
    }
}

/// The bytes of a 1 × 1 file of the host's, with the size in its header changed to `width` × `height`.
std::string claimingSize(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    // The folder has to exist first, since writeImage fails for a path whose folder is missing.
    std::filesystem::create_directories(path.parent_path());
    // Starting from a valid file leaves the claimed size as the only thing wrong with it.
    host::writeImage(path, Frame(1, 1));
    std::string bytes = readText(path);
    // Overwrites four bytes in place, so nothing after them moves. 1000000 is 0x000F4240: PNG
    // stores it as 00 0F 42 40, OpenEXR as 40 42 0F 00.
    const auto putAt = [&](size_t at, uint32_t value, bool bigEndian) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (bigEndian ? 24 - 8 * i : 8 * i));
    };
    if (path.extension() == ".png") {
        // IHDR: width and height at 16 and 20, and the chunk's CRC after its type and 13 bytes.
        putAt(16, width, true);
        putAt(20, height, true);
        // The checksum that PNG uses, worked out bit by bit over 17 bytes, from 12 to 28. It
        // starts with all bits set and is inverted at the end. With the old checksum, the file
        // would be refused for that and not for its size.
        uint32_t crc = 0xffffffff;
        for (size_t i = 12; i < 29; ++i) {
            crc ^= uint8_t(bytes[i]);
            for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xedb88320 : 0);
        }
        putAt(29, ~crc, true);
    } else {
        // The data window: a box2i of x and y minimum, then x and y maximum.
        const std::string attribute("dataWindow\0box2i\0\x10\0\0\0", 21);
        const size_t box = bytes.find(attribute) + attribute.size();
        // Skips the two minimums, 4 bytes each. The maximum belongs to the window, so with the
        // minimum at 0, a width of 65536 is stored as 65535.
        putAt(box + 8, width - 1, false);
        putAt(box + 12, height - 1, false);
    }
    return bytes;
}

TEST(ImageFiles, AFileClaimingMorePixelsThanTheHostTakesIsRefusedBeforeItIsRead) {
    const std::filesystem::path folder = scratchFolder();
    // The sizes fail in different ways. 65536 × 65536 is 2 to the power 32, which would wrap to 0
    // in 32-bit arithmetic. 300 × 1000000 has one modest side but makes 300 million pixels, over
    // the limit of 268435456.
    const struct {
        const char* name;
        uint32_t width, height;
    } cases[] = {
        {"huge.png", 0x7fffffff, 0x7fffffff}, {"square.png", 1000000, 1000000}, {"tall.png", 300, 1000000},
        {"huge.exr", 0x7fffffff, 0x7fffffff}, {"square.exr", 65536, 65536},
    };
    for (const auto& [name, width, height] : cases) {
        // The 1 × 1 original goes into a folder of its own under the same name, so it keeps the
        // extension that decides the file type and doesn't collide with the altered file.
        std::ofstream(folder / name, std::ios::binary) << claimingSize(folder / "small" / name, width, height);
        // The width and height in the message must be those of the altered header, which shows
        // that it was read and the size in it understood.
        const std::string message = "cannot read " + (folder / name).string() + ": it claims " + std::to_string(width) +
                                    " x " + std::to_string(height) + " pixels";
        EXPECT_THAT([&] { host::readImage(folder / name); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr(message)));
    }
    // The same refusal through the command line program, using the file left by the loop above.
    const ProcessResult result =
        runProcess({HOST_PROGRAM, "render", folder / "huge.exr", folder / "out.exr", "--path", GAIN_BUNDLE, "--cpu"});
    EXPECT_EQ(result.exitCode, 1);
    // The whole output is compared, so the program must print this one line and nothing else.
    EXPECT_EQ(result.output, "vireloom-host: cannot read " + (folder / "huge.exr").string() +
                                 ": it claims 2147483647 x 2147483647 pixels, more than the 268435456 (16384 x 16384) "
                                 "that the host takes\n");
}

TEST(ImageFiles, AWriteThatFailsLeavesWhatWasThere) {
    const std::filesystem::path folder = scratchFolder();
    // A folder that already has the name of an output file, which the failed write must neither
    // replace nor remove.
    std::filesystem::create_directories(folder / "taken.png");
    // Three reasons to fail: the folder doesn't exist, the name belongs to a folder, and the
    // extension is of no known type.
    for (const char* name : {"missing/out.exr", "taken.png", "out.unknown"}) {
        EXPECT_THAT([&] { host::writeImage(folder / name, Frame(2, 2)); },
                    testing::ThrowsMessage<std::runtime_error>(HasSubstr("cannot write " + (folder / name).string())))
            << name;
    }
    std::vector<std::string> left;
    // Lists the folder after all three attempts. A leftover temporary file would appear here, and
    // so would a "missing" folder made on the way.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename());
    EXPECT_THAT(left, testing::ElementsAre("taken.png")) << "no file half written";
    // The name alone could also be that of a new file, so this checks that it is still the folder.
    EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.png"));
}

}  // namespace
}  // namespace vl::test
