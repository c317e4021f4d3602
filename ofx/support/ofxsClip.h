// Clips and the images fetched from them.
#pragma once

#include <memory>
#include <string>

#include "ofxImageEffect.h"
#include "ofxsCore.h"

namespace OFX {

enum BitDepthEnum { eBitDepthNone, eBitDepthUByte, eBitDepthUShort, eBitDepthHalf, eBitDepthFloat, eBitDepthCustom };

enum PixelComponentEnum {
    ePixelComponentNone,
    ePixelComponentRGBA,
    ePixelComponentRGB,
    ePixelComponentAlpha,
    ePixelComponentCustom
};

class ClipDescriptor : public Descriptor {
public:
    using Descriptor::Descriptor;

    void addSupportedComponent(PixelComponentEnum components);
    void setTemporalClipAccess(bool on) { _properties.set<int>(kOfxImageEffectPropTemporalClipAccess, on); }
    void setSupportsTiles(bool on) { _properties.set<int>(kOfxImageEffectPropSupportsTiles, on); }
    void setIsMask(bool on) { _properties.set<int>(kOfxImageClipPropIsMask, on); }
};

/// An image on loan from the host, given back on destruction.
class Image {
public:
    explicit Image(OfxPropertySetHandle handle);

    BitDepthEnum getPixelDepth() const { return _depth; }
    PixelComponentEnum getPixelComponents() const { return _components; }
    const OfxRectI& getBounds() const { return _bounds; }
    /// The distance from one row to the row above it; it may exceed a row's pixels, and it may be negative.
    int getRowBytes() const { return _rowBytes; }
    /// The bottom-left pixel in host memory or, in a GPU render, the handle of a device buffer.
    void* getPixelData() const { return _data; }
    /// A pixel in host memory, or null outside the bounds.
    void* getPixelAddress(int x, int y) const;

private:
    struct Release {
        void operator()(OfxPropertySetHandle handle) const;
    };

    std::unique_ptr<OfxPropertySetStruct, Release> _handle;
    BitDepthEnum _depth;
    PixelComponentEnum _components;
    OfxRectI _bounds;
    int _rowBytes;
    void* _data;
};

class Clip {
public:
    Clip(std::string name, OfxImageClipHandle handle, OfxPropertySetHandle properties)
        : _name(std::move(name)), _handle(handle), _properties(properties) {}

    const std::string& name() const { return _name; }
    BitDepthEnum getPixelDepth() const;
    PixelComponentEnum getPixelComponents() const;
    /// Null when the clip has no image at that time.
    std::unique_ptr<Image> fetchImage(double time);

private:
    std::string _name;
    OfxImageClipHandle _handle;
    PropertySet _properties;
};

}  // namespace OFX
