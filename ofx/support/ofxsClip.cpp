/*
 * Turns the host's property sets into typed clips and images. A clip asks the effect suite for its
 * image at a time and wraps the handle in an Image, which reads the layout once and computes pixel
 * addresses from those copies. Destroying the Image returns the handle to the host, so pointers
 * into its pixels must not outlive it.
 */
#include "ofxsClip.h"

#include <cstddef>

#include "ofxsNames.h"
#include "ofxsSuites.h"

namespace OFX {
namespace {

using namespace Private;

BitDepthEnum depthOf(const PropertySet& properties) {
    return fromName<BitDepthEnum>(kDepthNames, properties.get<std::string>(kOfxImageEffectPropPixelDepth));
}

PixelComponentEnum componentsOf(const PropertySet& properties) {
    return fromName<PixelComponentEnum>(kComponentNames, properties.get<std::string>(kOfxImageEffectPropComponents));
}

}  // namespace

void ClipDescriptor::addSupportedComponent(PixelComponentEnum components) {
    _properties.append(kOfxImageEffectPropSupportedComponents, kComponentNames.at(components));
}

// The handle is stored first, so the image is still released if a property read below throws.
Image::Image(OfxPropertySetHandle handle) : _handle(handle) {
    const PropertySet properties(handle);
    _depth = depthOf(properties);
    _components = componentsOf(properties);
    _bounds = properties.getRect<OfxRectI>(kOfxImagePropBounds);
    _rowBytes = properties.get<int>(kOfxImagePropRowBytes);
    _data = properties.get<void*>(kOfxImagePropData);
}

void Image::Release::operator()(OfxPropertySetHandle handle) const { suites.effect->clipReleaseImage(handle); }

void* Image::getPixelAddress(int x, int y) const {
    // Both tables are indexed by enum value and must follow the enums' order: float RGBA gives 4 *
    // 4 = 16 bytes, while none and custom give 0 and so a null address.
    constexpr std::ptrdiff_t kBytesByDepth[] = {0, 1, 2, 2, 4, 0};
    constexpr std::ptrdiff_t kChannelsByComponents[] = {0, 4, 3, 1, 0};
    const std::ptrdiff_t pixelBytes = kBytesByDepth[_depth] * kChannelsByComponents[_components];
    if (pixelBytes == 0 || x < _bounds.x1 || x >= _bounds.x2 || y < _bounds.y1 || y >= _bounds.y2) return nullptr;
    return static_cast<char*>(_data) + std::ptrdiff_t{y - _bounds.y1} * _rowBytes + (x - _bounds.x1) * pixelBytes;
}

BitDepthEnum Clip::getPixelDepth() const { return depthOf(_properties); }

PixelComponentEnum Clip::getPixelComponents() const { return componentsOf(_properties); }

std::unique_ptr<Image> Clip::fetchImage(double time) {
    OfxPropertySetHandle image = nullptr;
    const OfxStatus status = suites.effect->clipGetImage(_handle, time, nullptr, &image);
    // A missing image is a normal result, so this test must precede the call that turns statuses
    // into exceptions.
    if (status == kOfxStatFailed) return nullptr;
    throwSuiteStatusException(status);
    return std::make_unique<Image>(image);
}

}  // namespace OFX
