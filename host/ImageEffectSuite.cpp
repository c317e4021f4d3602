#include "host/Instance.h"
#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

Effect& effectOf(OfxImageEffectHandle handle) { return *reinterpret_cast<Effect*>(handle); }
Clip& clipOf(OfxImageClipHandle handle) { return *reinterpret_cast<Clip*>(handle); }

/// The property set of a fetched image, counted by its clip until the plug-in gives it back.
struct LoanedImage : Properties {
    explicit LoanedImage(Clip& lender) : clip(lender) {
        const ImageView& view = *clip.image;
        const std::vector<Value> bounds{view.bounds.x1, view.bounds.y1, view.bounds.x2, view.bounds.y2};
        add({
            {kOfxPropType, kOfxTypeImage},
            {kOfxImagePropData, view.data},
            {kOfxImagePropBounds, bounds},
            {kOfxImagePropRegionOfDefinition, bounds},
            {kOfxImagePropRowBytes, view.rowBytes},
            {kOfxImageEffectPropPixelDepth, view.depth},
            {kOfxImageEffectPropComponents, view.components},
            {kOfxImageEffectPropPreMultiplication, kOfxImageUnPreMultiplied},
            {kOfxImageEffectPropRenderScale, std::vector<Value>{1.0, 1.0}},
            {kOfxImagePropPixelAspectRatio, 1.0},
            {kOfxImagePropField, kOfxImageFieldNone},
            {kOfxImagePropUniqueIdentifier, ""},
        });
        ++clip.imagesOnLoan;
    }
    LoanedImage(const LoanedImage&) = delete;
    ~LoanedImage() { --clip.imagesOnLoan; }

    Clip& clip;
};

OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* properties) {
    *properties = effectOf(handle).properties.handle();
    return kOfxStatOK;
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* params) {
    *params = reinterpret_cast<OfxParamSetHandle>(handle);
    return kOfxStatOK;
}

OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* properties) {
    Effect& effect = effectOf(handle);
    if (effect.instance) return kOfxStatErrBadHandle;
    Clip* clip = effect.findClip(name);
    if (!clip) clip = &effect.clips.emplace_back(Clip{name, effect.withoutLacked(clipDescriptorProperties(name))});
    *properties = clip->properties.handle();
    return kOfxStatOK;
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* properties) {
    *properties = clipOf(handle).properties.handle();
    return kOfxStatOK;
}

OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* properties) {
    *clip = reinterpret_cast<OfxImageClipHandle>(effectOf(handle).findClip(name));
    if (!*clip) return kOfxStatErrUnknown;
    return properties ? clipGetPropertySet(*clip, properties) : kOfxStatOK;
}

OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime, const OfxRectD*, OfxPropertySetHandle* image) {
    if (!clipOf(handle).image) return kOfxStatFailed;
    *image = (new LoanedImage(clipOf(handle)))->handle();
    return kOfxStatOK;
}

OfxStatus clipReleaseImage(OfxPropertySetHandle image) {
    delete static_cast<LoanedImage*>(Properties::from(image));
    return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime, OfxRectD* region) {
    if (!clipOf(handle).image) return kOfxStatFailed;
    const OfxRectI& bounds = clipOf(handle).image->bounds;
    *region = {double(bounds.x1), double(bounds.y1), double(bounds.x2), double(bounds.y2)};
    return kOfxStatOK;
}

int abortRequested(OfxImageEffectHandle handle) {
    const Instance* instance = effectOf(handle).instance;
    return instance && instance->shouldAbort && instance->shouldAbort();
}

// Image memory never moves, so its handle is its address and locking it does nothing.
OfxStatus imageMemoryAlloc(OfxImageEffectHandle handle, size_t byteCount, OfxImageMemoryHandle* memory) {
    void* address = nullptr;
    const OfxStatus status = memorySuite().memoryAlloc(handle, byteCount, &address);
    *memory = static_cast<OfxImageMemoryHandle>(address);
    return status;
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memory, void** address) {
    *address = memory;
    return kOfxStatOK;
}

}  // namespace

const OfxImageEffectSuiteV1& imageEffectSuite() {
    static const OfxImageEffectSuiteV1 suite{
        .getPropertySet = getPropertySet,
        .getParamSet = getParamSet,
        .clipDefine = clipDefine,
        .clipGetHandle = clipGetHandle,
        .clipGetPropertySet = clipGetPropertySet,
        .clipGetImage = clipGetImage,
        .clipReleaseImage = clipReleaseImage,
        .clipGetRegionOfDefinition = clipGetRegionOfDefinition,
        .abort = abortRequested,
        .imageMemoryAlloc = imageMemoryAlloc,
        .imageMemoryFree = [](OfxImageMemoryHandle memory) { return memorySuite().memoryFree(memory); },
        .imageMemoryLock = imageMemoryLock,
        .imageMemoryUnlock = [](OfxImageMemoryHandle) { return kOfxStatOK; },
    };
    return suite;
}

}  // namespace vl::host
