/*
 * Implements the image-effect suite, the table of functions through which a plug-in reaches its
 * effect, clips, images and image memory. Handles are addresses that are looked up among live
 * objects, or among host memory blocks, before they are followed, and failures are reported as
 * status codes. An image fetched from a clip is a new property set that points at the clip's
 * pixels; it belongs to the plug-in until clipReleaseImage deletes it, and the clip's loan count
 * follows it.
 */
#include "host/Instance.h"
#include "host/StandardProperties.h"
#include "host/Suites.h"

namespace vl::host {
namespace {

/// The property set of a fetched image, counted by its clip until the plug-in gives it back.
struct LoanedImage : Properties, Registered<LoanedImage> {
    explicit LoanedImage(Clip& lender) : clip(lender) {
        // The clip must hold an image, since an empty optional may not be dereferenced;
        // clipGetImage checks that first. Only the address of the pixels goes into the set, so the
        // pixels must outlive the loan.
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
        // Counting comes last: if adding the properties throws, the destructor does not run, and
        // the count is still right.
        ++clip.imagesOnLoan;
    }
    // A copy would lower the count a second time for a single increase.
    LoanedImage(const LoanedImage&) = delete;
    ~LoanedImage() { --clip.imagesOnLoan; }

    // The destructor writes to this clip, so the clip must outlive every image that it lends.
    Clip& clip;
};

/// Runs `operation` on the live object behind `handle`, and gives kOfxStatErrBadHandle for any other handle.
template <class T, class Handle, class Operation>
OfxStatus with(Handle handle, Operation operation) {
    T* object = T::live(handle);
    return object ? operation(*object) : kOfxStatErrBadHandle;
}

OfxStatus getPropertySet(OfxImageEffectHandle handle, OfxPropertySetHandle* properties) {
    return with<Effect>(handle, [&](Effect& effect) {
        if (!properties) return kOfxStatErrValue;
        *properties = effect.properties.handle();
        return kOfxStatOK;
    });
}

OfxStatus getParamSet(OfxImageEffectHandle handle, OfxParamSetHandle* params) {
    return with<Effect>(handle, [&](Effect&) {
        if (!params) return kOfxStatErrValue;
        *params = reinterpret_cast<OfxParamSetHandle>(handle);
        return kOfxStatOK;
    });
}

OfxStatus clipDefine(OfxImageEffectHandle handle, const char* name, OfxPropertySetHandle* properties) {
    return with<Effect>(handle, [&](Effect& effect) {
        // Clips can be defined only on a description; an effect that belongs to an instance is
        // refused.
        if (effect.instance) return kOfxStatErrBadHandle;
        if (!name || !properties) return kOfxStatErrValue;
        Clip* clip = effect.findClip(name);
        // Defining a name again returns the existing clip's properties unchanged. Appending to the
        // deque leaves earlier clips where they are, so handles already given out keep pointing at
        // them.
        if (!clip) clip = &effect.clips.emplace_back(name, effect.withoutLacked(clipDescriptorProperties(name)));
        *properties = clip->properties.handle();
        return kOfxStatOK;
    });
}

OfxStatus clipGetPropertySet(OfxImageClipHandle handle, OfxPropertySetHandle* properties) {
    return with<Clip>(handle, [&](Clip& clip) {
        if (!properties) return kOfxStatErrValue;
        *properties = clip.properties.handle();
        return kOfxStatOK;
    });
}

OfxStatus clipGetHandle(OfxImageEffectHandle handle, const char* name, OfxImageClipHandle* result,
                        OfxPropertySetHandle* properties) {
    return with<Effect>(handle, [&](Effect& effect) {
        if (!name || !result) return kOfxStatErrValue;
        Clip* clip = effect.findClip(name);
        // An unknown name leaves both outputs unwritten.
        if (!clip) return kOfxStatErrUnknown;
        *result = reinterpret_cast<OfxImageClipHandle>(clip);
        // The property set is optional here, unlike the clip handle: a caller that does not want
        // it passes null.
        if (properties) *properties = clip->properties.handle();
        return kOfxStatOK;
    });
}

OfxStatus clipGetImage(OfxImageClipHandle handle, OfxTime, const OfxRectD*, OfxPropertySetHandle* image) {
    return with<Clip>(handle, [&](Clip& clip) {
        if (!image) return kOfxStatErrValue;
        // Without an image there is nothing to lend. Otherwise each call makes a separate loan of
        // the whole image, whatever time or region was asked for, and each needs its own release.
        if (!clip.image) return kOfxStatFailed;
        *image = (new LoanedImage(clip))->handle();
        return kOfxStatOK;
    });
}

OfxStatus clipReleaseImage(OfxPropertySetHandle image) {
    // The handle leads to the Properties base and from there to the LoanedImage around it. The
    // lookup compares addresses before anything is read, so the property set of a clip or effect
    // is turned down, because it is not in the book of loaned images.
    LoanedImage* loaned = Registered<LoanedImage>::live(static_cast<LoanedImage*>(Properties::from(image)));
    if (!loaned) return kOfxStatErrBadHandle;
    // Deleting takes the address out of the book and lowers the clip's loan count. The pixels
    // stay, as the image never owned them.
    delete loaned;
    return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle handle, OfxTime, OfxRectD* region) {
    return with<Clip>(handle, [&](Clip& clip) {
        if (!region) return kOfxStatErrValue;
        if (!clip.image) return kOfxStatFailed;
        // Images are lent at a render scale of 1 and a pixel aspect ratio of 1, so pixel bounds
        // serve directly as the region: a packed 1920 by 1080 image gives 0, 0, 1920, 1080.
        const OfxRectI& bounds = clip.image->bounds;
        *region = {double(bounds.x1), double(bounds.y1), double(bounds.x2), double(bounds.y2)};
        return kOfxStatOK;
    });
}

int abortRequested(OfxImageEffectHandle handle) {
    const Effect* effect = Effect::live(handle);
    // A dead handle, a description and an instance without a shouldAbort callback all answer 0,
    // meaning carry on.
    const Instance* instance = effect ? effect->instance : nullptr;
    return instance && instance->shouldAbort && instance->shouldAbort();
}

// Image memory never moves, so its handle is its address and locking it does nothing.
OfxStatus imageMemoryAlloc(OfxImageEffectHandle handle, size_t byteCount, OfxImageMemoryHandle* memory) {
    // This check has to come first, because the address is stored below whether or not the
    // allocation succeeded.
    if (!memory) return kOfxStatErrValue;
    void* address = nullptr;
    const OfxStatus status = memorySuite().memoryAlloc(handle, byteCount, &address);
    *memory = static_cast<OfxImageMemoryHandle>(address);
    return status;
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memory, void** address) {
    // The handle is checked before the output pointer, so a foreign handle gives
    // kOfxStatErrBadHandle even when `address` is null.
    if (!isHostMemory(memory)) return kOfxStatErrBadHandle;
    if (!address) return kOfxStatErrValue;
    *address = memory;
    return kOfxStatOK;
}

}  // namespace

const OfxImageEffectSuiteV1& imageEffectSuite() {
    // The table is static, so the reference stays valid after the call. Lambdas without captures
    // convert to the plain function pointers that the C struct holds.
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
        .imageMemoryUnlock = [](OfxImageMemoryHandle m) { return isHostMemory(m) ? kOfxStatOK : kOfxStatErrBadHandle; },
    };
    return suite;
}

}  // namespace vl::host
