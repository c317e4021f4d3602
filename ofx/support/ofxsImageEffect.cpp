/*
 * Connects the host's C entry points to the C++ effect classes. The host lists the plug-ins, hands
 * over its OfxHost and then sends actions to dispatch, which tries runCommand first and
 * answerQuery second and turns exceptions into statuses. The load action fills the shared suites
 * table from the current host, so it has to come before anything that uses a suite. Between
 * actions an instance is found through the pointer its constructor stored in the effect's property
 * set.
 */
#include "ofxsImageEffect.h"

#include <new>
#include <string_view>

#include "ofxsNames.h"
#include "ofxsSuites.h"

namespace OFX {
namespace {

using namespace Private;

// Set through the setHost callback that plugins() puts in each record, and shared by all of them.
// The load action reads it, so the host has to be set first.
OfxHost* currentHost = nullptr;

OfxPropertySetHandle propertiesOf(OfxImageEffectHandle effect) {
    OfxPropertySetHandle properties = nullptr;
    throwSuiteStatusException(suites.effect->getPropertySet(effect, &properties));
    return properties;
}

OfxParamSetHandle paramSetOf(OfxImageEffectHandle effect) {
    OfxParamSetHandle params = nullptr;
    throwSuiteStatusException(suites.effect->getParamSet(effect, &params));
    return params;
}

template <class Suite>
void fetchSuite(const Suite*& suite, const char* name, Need need = Need::Required) {
    // A null host counts as one that lacks the suite. An optional suite is then left null, and its
    // users have to test for that.
    suite = currentHost ? static_cast<const Suite*>(currentHost->fetchSuite(currentHost->host, name, 1)) : nullptr;
    if (!suite && need == Need::Required) {
        throw Exception::Suite(kOfxStatErrMissingHostFeature, std::string("the host lacks the ") + name);
    }
}

void fetchSuites() {
    // Comes first so that fail can already log the reason if one of the required suites below is
    // missing.
    fetchSuite(suites.message, kOfxMessageSuite, Need::Optional);
    fetchSuite(suites.property, kOfxPropertySuite);
    fetchSuite(suites.effect, kOfxImageEffectSuite);
    fetchSuite(suites.param, kOfxParameterSuite);
    fetchSuite(suites.thread, kOfxMultiThreadSuite);
}

ContextEnum readContext(const PropertySet& in) {
    // A text outside the list gives the list's length as the enumerator: with six context names
    // that is 6, eContextUnknown.
    return fromName<ContextEnum>(kContextNames, in.get<std::string>(kOfxImageEffectPropContext));
}

InstanceChangeReason readReason(const PropertySet& in) {
    return fromName<InstanceChangeReason>(kReasonNames, in.get<std::string>(kOfxPropChangeReason));
}

FrameArguments readFrame(const PropertySet& in) {
    return {in.get<double>(kOfxPropTime), in.getPoint(kOfxImageEffectPropRenderScale)};
}

IsIdentityArguments readWindow(const PropertySet& in) {
    return {readFrame(in), in.getRect<OfxRectI>(kOfxImageEffectPropRenderWindow),
            fromName<FieldEnum>(kFieldNames, in.get<std::string>(kOfxImageEffectPropFieldToRender))};
}

RenderArguments readRender(const PropertySet& in) {
    RenderArguments args{readWindow(in)};
    // A host without these properties reads as 0 or null, which leaves the flag false and the
    // queue pointer null. Any nonzero int turns a flag on.
    args.sequentialRenderStatus = in.getOptional<int>(kOfxImageEffectPropSequentialRenderStatus);
    args.interactiveRenderStatus = in.getOptional<int>(kOfxImageEffectPropInteractiveRenderStatus);
    args.isEnabledOpenCLRender = in.getOptional<int>(kOfxImageEffectPropOpenCLEnabled);
    args.isEnabledCudaRender = in.getOptional<int>(kOfxImageEffectPropCudaEnabled);
    args.isEnabledMetalRender = in.getOptional<int>(kOfxImageEffectPropMetalEnabled);
    args.pOpenCLCmdQ = in.getOptional<void*>(kOfxImageEffectPropOpenCLCommandQueue);
    args.pCudaStream = in.getOptional<void*>(kOfxImageEffectPropCudaStream);
    args.pMetalCmdQ = in.getOptional<void*>(kOfxImageEffectPropMetalCommandQueue);
    return args;
}

SequenceRenderArguments readSequence(const PropertySet& in) {
    // The property holds two doubles, so it can be read as a point: x is the first frame of the
    // range and y the last.
    const OfxPointD range = in.getPoint(kOfxImageEffectPropFrameRange);
    return {
        {range.x, range.y}, in.get<double>(kOfxImageEffectPropFrameStep), in.getPoint(kOfxImageEffectPropRenderScale)};
}

// Finds the effect through the pointer in the handle's instance data. A null handle, or one whose
// data is null because the instance was destroyed, ends the action with kOfxStatErrBadHandle.
ImageEffect& instanceOf(OfxImageEffectHandle handle) {
    void* instance = handle ? PropertySet(propertiesOf(handle)).get<void*>(kOfxPropInstanceData) : nullptr;
    if (!instance) throw Exception::Suite(kOfxStatErrBadHandle, "the action names no effect instance");
    // The cast from void* is valid because the constructor stored `this` as an ImageEffect*.
    // Storing a pointer to a derived class instead could give a wrong address.
    return *static_cast<ImageEffect*>(instance);
}

void instanceChanged(ImageEffect& effect, const PropertySet& in) {
    const InstanceChangedArgs args{readFrame(in), readReason(in)};
    const auto name = in.get<std::string>(kOfxPropName);
    // Whatever is not a clip is treated as a parameter.
    if (in.get<std::string>(kOfxPropType) == kOfxTypeClip) {
        effect.changedClip(args, name);
    } else {
        effect.changedParam(args, name);
    }
}

/// Carries out an action that has no answer; false if `action` is not one.
bool runCommand(PluginFactory& factory, std::string_view action, OfxImageEffectHandle handle, const PropertySet& in) {
    if (action == kOfxActionLoad) {
        // The suites come before factory.load, which may already use them.
        fetchSuites();
        factory.load();
    } else if (action == kOfxActionUnload) {
        factory.unload();
    } else if (action == kOfxActionDescribe) {
        // The descriptor lives for this action alone, and pointers from its define calls die with
        // it. What was described stays in the host's property sets.
        ImageEffectDescriptor descriptor(handle);
        factory.describe(descriptor);
    } else if (action == kOfxImageEffectActionDescribeInContext) {
        ImageEffectDescriptor descriptor(handle);
        factory.describeInContext(descriptor, readContext(in));
    } else if (action == kOfxActionCreateInstance) {
        // The instance enters itself in the handle, which owns it from here on.
        factory.createInstance(handle, readContext(PropertySet(propertiesOf(handle))));
    } else if (action == kOfxActionDestroyInstance) {
        // The destructor clears the instance data, so a later action on this handle finds null and
        // is refused.
        delete &instanceOf(handle);
    } else if (action == kOfxActionPurgeCaches) {
        instanceOf(handle).purgeCaches();
    } else if (action == kOfxActionSyncPrivateData) {
        instanceOf(handle).syncPrivateData();
    } else if (action == kOfxImageEffectActionRender) {
        instanceOf(handle).render(readRender(in));
    } else if (action == kOfxImageEffectActionBeginSequenceRender) {
        instanceOf(handle).beginSequenceRender(readSequence(in));
    } else if (action == kOfxImageEffectActionEndSequenceRender) {
        instanceOf(handle).endSequenceRender(readSequence(in));
    } else if (action == kOfxActionBeginInstanceEdit) {
        instanceOf(handle).beginEdit();
    } else if (action == kOfxActionEndInstanceEdit) {
        instanceOf(handle).endEdit();
    } else if (action == kOfxActionBeginInstanceChanged) {
        instanceOf(handle).beginChanged(readReason(in));
    } else if (action == kOfxActionInstanceChanged) {
        instanceChanged(instanceOf(handle), in);
    } else if (action == kOfxActionEndInstanceChanged) {
        instanceOf(handle).endChanged(readReason(in));
    } else {
        // Not an error yet: dispatch now offers the action to answerQuery.
        return false;
    }
    return true;
}

/// Answers a query into `out`; false if the effect leaves it to the host or `action` is not a query.
bool answerQuery(std::string_view action, OfxImageEffectHandle handle, const PropertySet& in, PropertySet out) {
    if (action == kOfxImageEffectActionIsIdentity) {
        const IsIdentityArguments args = readWindow(in);
        Clip* clip = nullptr;
        // Starts as the frame asked for, so an effect that passes a clip through unchanged in time
        // need only set `clip`. Without a clip the answer counts as no identity.
        double time = args.time;
        if (!instanceOf(handle).isIdentity(args, clip, time) || !clip) return false;
        out.set(kOfxPropName, clip->name());
        out.set(kOfxPropTime, time);
        return true;
    }
    if (action == kOfxImageEffectActionGetRegionOfDefinition) {
        OfxRectD region{};
        // The region is written to the host only on true, so a declined query leaves `out`
        // untouched.
        if (!instanceOf(handle).getRegionOfDefinition(readFrame(in), region)) return false;
        out.setRect(kOfxImageEffectPropRegionOfDefinition, region);
        return true;
    }
    if (action == kOfxImageEffectActionGetTimeDomain) {
        OfxRangeD range{};
        if (!instanceOf(handle).getTimeDomain(range)) return false;
        out.set(kOfxImageEffectPropFrameRange, range.min, 0);
        out.set(kOfxImageEffectPropFrameRange, range.max, 1);
        return true;
    }
    if (action == kOfxImageEffectActionGetRegionsOfInterest) {
        const auto region = in.getRect<OfxRectD>(kOfxImageEffectPropRegionOfInterest);
        // `out` is a copy of the view but holds the same handle, so what the effect writes into it
        // reaches the host.
        return instanceOf(handle).getRegionsOfInterest({readFrame(in), region}, out);
    }
    if (action == kOfxImageEffectActionGetFramesNeeded) {
        return instanceOf(handle).getFramesNeeded(in.get<double>(kOfxPropTime), out);
    }
    // For an unknown action the comparison fails first and no instance is looked up, so even a
    // null handle gives a plain false.
    return action == kOfxImageEffectActionGetClipPreferences && instanceOf(handle).getClipPreferences(out);
}

/// Leaves the reason for a failure in the host's log, where a status alone would not explain it.
OfxStatus fail(OfxStatus status, OfxImageEffectHandle handle, const char* reason) {
    // The message suite is optional, so the status goes back even where nothing can be logged. The
    // reason is passed as an argument because it may contain per cent signs.
    if (suites.message) suites.message->message(handle, kOfxMessageLog, "", "%s", reason);
    return status;
}

std::vector<OfxPlugin>& plugins() {
    // Built on the first call and not changed afterwards, so the record addresses that
    // OfxGetPlugin hands out stay valid.
    static std::vector<OfxPlugin> all = [] {
        PluginFactoryArray factories;
        Plugin::getPluginIDs(factories);
        std::vector<OfxPlugin> records;
        for (PluginFactory* factory : factories) {
            // The record borrows the characters of the factory's ID string, so that string has to
            // stay alive and unchanged as long as the host uses the record.
            records.push_back({kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion, factory->getID().c_str(),
                               factory->getMajorVersion(), factory->getMinorVersion(),
                               [](OfxHost* host) { currentHost = host; }, factory->getMainEntry()});
        }
        return records;
    }();
    return all;
}

}  // namespace

// The host calls through a C interface, which no exception may cross, hence the final catch-all.
// Exception::Suite has to be caught before std::exception, its base, or its own status would be
// lost and become kOfxStatFailed.
OfxStatus Private::dispatch(PluginFactory& factory, const char* action, const void* handle, OfxPropertySetHandle inArgs,
                            OfxPropertySetHandle outArgs) noexcept {
    const auto effect = static_cast<OfxImageEffectHandle>(const_cast<void*>(handle));
    const PropertySet in(inArgs);
    try {
        const bool handled =
            runCommand(factory, action, effect, in) || answerQuery(action, effect, in, PropertySet(outArgs));
        // kOfxStatReplyDefault covers both an action unknown here and a query the effect declined;
        // the host then takes its default.
        return handled ? kOfxStatOK : kOfxStatReplyDefault;
    } catch (const Exception::Suite& error) {
        return fail(error.status(), effect, error.what());
    } catch (const std::bad_alloc&) {
        return kOfxStatErrMemory;
    } catch (const std::exception& error) {
        return fail(kOfxStatFailed, effect, error.what());
    } catch (...) {
        return kOfxStatFailed;
    }
}

ImageEffectDescriptor::ImageEffectDescriptor(OfxImageEffectHandle handle)
    : Descriptor(propertiesOf(handle)), ParamSetDescriptor(paramSetOf(handle)), _effect(handle) {}

void ImageEffectDescriptor::addSupportedContext(ContextEnum context) {
    // at() checks the range: eContextUnknown is 6, one past the last of the six names, so it
    // throws std::out_of_range and the action ends with kOfxStatFailed.
    _properties.append(kOfxImageEffectPropSupportedContexts, kContextNames.at(context));
}

void ImageEffectDescriptor::addSupportedBitDepth(BitDepthEnum depth) {
    _properties.append(kOfxImageEffectPropSupportedPixelDepths, kDepthNames.at(depth));
}

ClipDescriptor* ImageEffectDescriptor::defineClip(const std::string& name) {
    OfxPropertySetHandle properties = nullptr;
    throwSuiteStatusException(suites.effect->clipDefine(_effect, name.c_str(), &properties));
    // Each clip descriptor is allocated on its own, so the returned pointer survives growth of the
    // vector. The effect descriptor keeps ownership.
    return _clips.emplace_back(std::make_unique<ClipDescriptor>(properties)).get();
}

ImageEffect::ImageEffect(OfxImageEffectHandle handle) : ParamSet(paramSetOf(handle)), _effect(handle) {
    // A value set by a derived constructor comes back as a change action, which has to find the instance.
    PropertySet(propertiesOf(handle)).set<void*>(kOfxPropInstanceData, this);
}

// Calls the suites directly instead of through the throwing helpers, since an exception leaving a
// destructor ends the program. It also runs when a derived constructor throws, so the handle does
// not keep a pointer to an instance that was never finished.
ImageEffect::~ImageEffect() {
    OfxPropertySetHandle properties = nullptr;
    if (suites.effect->getPropertySet(_effect, &properties) == kOfxStatOK) {
        suites.property->propSetPointer(properties, kOfxPropInstanceData, 0, nullptr);
    }
}

Clip* ImageEffect::fetchClip(const std::string& name) {
    OfxImageClipHandle clip = nullptr;
    OfxPropertySetHandle properties = nullptr;
    throwSuiteStatusException(suites.effect->clipGetHandle(_effect, name.c_str(), &clip, &properties),
                              "the host does not know the clip '" + name + "'");
    // Fetching a name again returns the Clip made the first time. Map nodes do not move, so
    // earlier pointers stay valid as more clips are added.
    return &_clips.try_emplace(name, name, clip, properties).first->second;
}

bool ImageEffect::abort() const { return suites.effect->abort(_effect) != 0; }

namespace {

bool post(void* handle, MessageType type, const std::string& text) {
    // Indexed by MessageType, so the order has to follow the enum: Error is 0, Warning 1, Message
    // 2 and Log 3.
    constexpr const char* kTypes[] = {kOfxMessageError, kOfxMessageWarning, kOfxMessageMessage, kOfxMessageLog};
    // The text goes as an argument, so that a per cent sign in it is only a character.
    return suites.message &&
           suites.message->message(handle, kTypes[static_cast<int>(type)], "", "%s", text.c_str()) != kOfxStatFailed;
}

}  // namespace

bool ImageEffect::sendMessage(MessageType type, const std::string& text) const { return post(_effect, type, text); }

bool postLog(const std::string& text) { return post(nullptr, MessageType::Log, text); }

}  // namespace OFX

int OfxGetNumberOfPlugins() { return static_cast<int>(OFX::plugins().size()); }

// An index outside 0 to count - 1 gives null. With two plug-ins, 0 and 1 are valid, while -1 and 2
// are not.
OfxPlugin* OfxGetPlugin(int nth) { return nth >= 0 && nth < OfxGetNumberOfPlugins() ? &OFX::plugins()[nth] : nullptr; }
