// OpenEXR files through OpenEXR's own library. The channels come in the order OpenImageIO gives them: layer by layer,
// and within a layer R, G, B, Y, A and the other well-known names first, so that a file reads as it always has.
#include <OpenEXR/ImfChannelList.h>
#include <OpenEXR/ImfFrameBuffer.h>
#include <OpenEXR/ImfHeader.h>
#include <OpenEXR/ImfInputFile.h>
#include <OpenEXR/ImfOutputFile.h>
#include <OpenEXR/ImfStdIO.h>
#include <OpenEXR/ImfThreading.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "host/images/Samples.h"
#include "ofxImageEffect.h"

namespace vl::host::images {
namespace {

/// Compression and decompression use every core.
void useEveryCore() {
    static std::once_flag once;
    std::call_once(once, [] { Imf::setGlobalThreadCount(static_cast<int>(std::thread::hardware_concurrency())); });
}

/// Runs `work`, with OpenEXR's exceptions as std::runtime_error.
template <class Work>
auto plainErrors(Work work) {
    try {
        return work();
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& error) {
        throw std::runtime_error(error.what());
    }
}

/// Where a channel's name stands among those of its layer, whatever its case; other names follow, in the file's order.
int rankOf(std::string_view name) {
    static constexpr std::pair<std::string_view, int> kRanks[] = {
        {"r", 0},     {"red", 0}, {"g", 1},  {"green", 1}, {"b", 2}, {"blue", 2},  {"y", 3},      {"a", 4},
        {"alpha", 4}, {"ar", 5},  {"ag", 6}, {"ab", 7},    {"z", 8}, {"depth", 9}, {"zback", 10},
    };
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto* found = std::ranges::find(kRanks, lower, &std::pair<std::string_view, int>::first);
    return found == std::end(kRanks) ? 11 : found->second;
}

struct NamedChannel {
    std::string layer;
    int rank;
    std::string name;
    Imf::Channel channel;
};

/// The file's channels in the order above.
std::vector<NamedChannel> orderedChannels(const Imf::ChannelList& list) {
    std::vector<NamedChannel> channels;
    for (auto it = list.begin(); it != list.end(); ++it) {
        const std::string name = it.name();
        const size_t dot = name.rfind('.');
        const std::string layer = dot == std::string::npos ? "" : name.substr(0, dot);
        channels.push_back({layer, rankOf(name.substr(dot == std::string::npos ? 0 : dot + 1)), name, it.channel()});
    }
    std::ranges::stable_sort(channels, {}, [](const NamedChannel& c) { return std::tie(c.layer, c.rank); });
    return channels;
}

void write(const std::filesystem::path& path, const Samples& image) {
    useEveryCore();
    plainErrors([&] {
        static constexpr const char* kNames[] = {"R", "G", "B", "A"};
        Imf::Header header(image.width, image.height);
        header.compression() = Imf::ZIP_COMPRESSION;
        // OpenEXR converts samples as it reads them, but not as it writes them.
        const bool halves = image.depth == kOfxBitDepthHalf;
        const std::vector<half> converted =
            halves ? std::vector<half>(image.values.begin(), image.values.end()) : std::vector<half>();
        const Imf::PixelType type = halves ? Imf::HALF : Imf::FLOAT;
        const size_t sampleBytes = halves ? sizeof(half) : sizeof(float), pixelBytes = sampleBytes * image.channels;
        const char* samples = halves ? reinterpret_cast<const char*>(converted.data())
                                     : reinterpret_cast<const char*>(image.values.data());
        Imf::FrameBuffer buffer;
        for (int c = 0; c < image.channels; ++c) {
            header.channels().insert(kNames[c], Imf::Channel(type));
            buffer.insert(kNames[c], Imf::Slice::Make(type, samples + c * sampleBytes, header.dataWindow(), pixelBytes,
                                                      pixelBytes * image.width));
        }
        Imf::OutputFile file(path.c_str(), header);
        file.setFrameBuffer(buffer);
        file.writePixels(image.height);
    });
}

}  // namespace

Samples readExr(const std::filesystem::path& path) {
    useEveryCore();
    return plainErrors([&] {
        // The size that the header claims is checked before OpenEXR allocates anything for it.
        Imf::StdIFStream stream(path.c_str());
        unsigned char start[8];
        stream.read(reinterpret_cast<char*>(start), sizeof start);
        int version = start[4] | start[5] << 8 | start[6] << 16 | start[7] << 24;  // after the magic number
        Imf::Header claimed;
        claimed.readFrom(stream, version);
        const Imath::Box2i window = claimed.dataWindow();
        requireTakenSize(int64_t{window.max.x} - window.min.x + 1, int64_t{window.max.y} - window.min.y + 1);
        stream.seekg(0);

        Imf::InputFile file(stream);
        const std::vector<NamedChannel> channels = orderedChannels(file.header().channels());
        if (channels.empty()) throw std::runtime_error("it has no channels");
        // The depth of the deepest sample, of the channels read or not.
        const bool allHalf =
            std::ranges::all_of(channels, [](const NamedChannel& c) { return c.channel.type == Imf::HALF; });
        Samples image(window.max.x - window.min.x + 1, window.max.y - window.min.y + 1,
                      std::min(static_cast<int>(channels.size()), 4), allHalf ? kOfxBitDepthHalf : kOfxBitDepthFloat);
        Imf::FrameBuffer buffer;
        const size_t pixelBytes = sizeof(float) * image.channels;
        for (int c = 0; c < image.channels; ++c) {
            if (channels[c].channel.xSampling != 1 || channels[c].channel.ySampling != 1) {
                throw std::runtime_error("its channel " + channels[c].name + " is subsampled");
            }
            buffer.insert(channels[c].name,
                          Imf::Slice::Make(Imf::FLOAT, &image.values[c], window, pixelBytes, pixelBytes * image.width));
        }
        file.setFrameBuffer(buffer);
        file.readPixels(window.min.y, window.max.y);
        return image;
    });
}

const Format kExr{.depths = {kOfxBitDepthHalf, kOfxBitDepthFloat}, .alpha = true, .write = write};

}  // namespace vl::host::images
