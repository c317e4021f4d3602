// Image effects: their descriptor, their instances and the factory that makes both.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ofxGPURender.h"
#include "ofxsClip.h"
#include "ofxsParam.h"

namespace OFX {

enum ContextEnum {
    eContextGenerator,
    eContextFilter,
    eContextTransition,
    eContextPaint,
    eContextGeneral,
    eContextRetimer,
    eContextUnknown
};
enum FieldEnum { eFieldNone, eFieldBoth, eFieldLower, eFieldUpper, eFieldUnknown };
enum InstanceChangeReason { eChangeUserEdit, eChangePluginEdit, eChangeTime, eChangeUnknown };

/// The kinds of message that a host may show or keep in its log.
enum class MessageType { Error, Warning, Message, Log };

/// Posts a text that concerns no instance to the host's log. False on a host without a message suite, or before the
/// host is known.
bool postLog(const std::string& text);

class ImageEffectDescriptor : public Descriptor, public ParamSetDescriptor {
public:
    explicit ImageEffectDescriptor(OfxImageEffectHandle handle);

    void setPluginGrouping(const std::string& group) { _properties.set(kOfxImageEffectPluginPropGrouping, group); }
    void setPluginDescription(const std::string& text) { _properties.setOptional(kOfxPropPluginDescription, text); }
    void addSupportedContext(ContextEnum context);
    void addSupportedBitDepth(BitDepthEnum depth);

    void setSingleInstance(bool on) { setFlag(kOfxImageEffectPluginPropSingleInstance, on); }
    void setHostFrameThreading(bool on) { setFlag(kOfxImageEffectPluginPropHostFrameThreading, on); }
    void setSupportsMultiResolution(bool on) { setFlag(kOfxImageEffectPropSupportsMultiResolution, on); }
    void setSupportsTiles(bool on) { setFlag(kOfxImageEffectPropSupportsTiles, on); }
    void setTemporalClipAccess(bool on) { setFlag(kOfxImageEffectPropTemporalClipAccess, on); }
    void setRenderTwiceAlways(bool on) { setFlag(kOfxImageEffectPluginPropFieldRenderTwiceAlways, on); }
    void setSupportsMultipleClipPARs(bool on) { setFlag(kOfxImageEffectPropSupportsMultipleClipPARs, on); }

    // Hosts older than API 1.5 lack these three.
    void setSupportsOpenCLRender(bool on) { setFeature(kOfxImageEffectPropOpenCLRenderSupported, on); }
    void setSupportsMetalRender(bool on) { setFeature(kOfxImageEffectPropMetalRenderSupported, on); }
    void setNoSpatialAwareness(bool on) { setFeature(kOfxImageEffectPropNoSpatialAwareness, on); }

    ClipDescriptor* defineClip(const std::string& name);

private:
    void setFlag(const char* name, bool on) { _properties.set<int>(name, on); }
    void setFeature(const char* name, bool on) { _properties.setOptional<std::string>(name, on ? "true" : "false"); }

    OfxImageEffectHandle _effect;
    std::vector<std::unique_ptr<ClipDescriptor>> _clips;
};

/// The frame an action is about.
struct FrameArguments {
    double time = 0;
    OfxPointD renderScale{};
};

struct IsIdentityArguments : FrameArguments {
    OfxRectI renderWindow{};
    FieldEnum fieldToRender = eFieldNone;
};

struct RenderArguments : IsIdentityArguments {
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
    bool isEnabledOpenCLRender = false;
    bool isEnabledCudaRender = false;
    bool isEnabledMetalRender = false;
    void* pOpenCLCmdQ = nullptr;
    void* pCudaStream = nullptr;
    void* pMetalCmdQ = nullptr;
};

struct SequenceRenderArguments {
    OfxRangeD frameRange{};
    double frameStep = 0;
    OfxPointD renderScale{};
};

struct RegionsOfInterestArguments : FrameArguments {
    OfxRectD regionOfInterest{};
};

struct InstanceChangedArgs : FrameArguments {
    InstanceChangeReason reason = eChangeUserEdit;
};

/// An effect instance. The host's actions arrive as calls of the virtual operations. A query that returns false
/// leaves the answer to the host; those that take `answer` write theirs into that property set and return true.
class ImageEffect : public ParamSet {
public:
    explicit ImageEffect(OfxImageEffectHandle handle);
    virtual ~ImageEffect();

    virtual void purgeCaches() {}
    virtual void syncPrivateData() {}
    virtual void render(const RenderArguments& args) = 0;
    virtual void beginSequenceRender(const SequenceRenderArguments&) {}
    virtual void endSequenceRender(const SequenceRenderArguments&) {}
    virtual bool isIdentity(const IsIdentityArguments&, Clip*& /*clip*/, double& /*time*/) { return false; }
    virtual bool getRegionOfDefinition(const FrameArguments&, OfxRectD& /*region*/) { return false; }
    virtual bool getRegionsOfInterest(const RegionsOfInterestArguments&, PropertySet& /*answer*/) { return false; }
    virtual bool getFramesNeeded(double /*time*/, PropertySet& /*answer*/) { return false; }
    virtual bool getClipPreferences(PropertySet& /*answer*/) { return false; }
    virtual void beginEdit() {}
    virtual void endEdit() {}
    virtual void beginChanged(InstanceChangeReason) {}
    virtual void changedParam(const InstanceChangedArgs&, const std::string& /*paramName*/) {}
    virtual void changedClip(const InstanceChangedArgs&, const std::string& /*clipName*/) {}
    virtual void endChanged(InstanceChangeReason) {}
    /// Never called: this library defines no custom parameters.
    virtual std::string interpolateCustomParam(const std::string& from, const std::string& /*to*/, double /*amount*/) {
        return from;
    }
    virtual bool getTimeDomain(OfxRangeD& /*range*/) { return false; }

    /// The clip lives as long as the effect.
    Clip* fetchClip(const std::string& name);
    /// Whether the host wants the running render given up.
    bool abort() const;
    /// Posts the text whole through the host's message suite. False on a host without one.
    bool sendMessage(MessageType type, const std::string& text) const;

private:
    OfxImageEffectHandle _effect;
    std::map<std::string, Clip> _clips;
};

class PluginFactory {
public:
    virtual void load() {}
    virtual void unload() {}
    virtual void describe(ImageEffectDescriptor& descriptor) = 0;
    virtual void describeInContext(ImageEffectDescriptor& descriptor, ContextEnum context) = 0;
    /// The library owns the result until the host destroys the instance.
    virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
    virtual const std::string& getID() const = 0;
    virtual const std::string& getUID() const = 0;
    virtual unsigned int getMajorVersion() const = 0;
    virtual unsigned int getMinorVersion() const = 0;
    virtual OfxPluginEntryPoint* getMainEntry() = 0;

protected:
    ~PluginFactory() = default;
};

using PluginFactoryArray = std::vector<PluginFactory*>;

namespace Plugin {
/// Written by the plug-in: appends its factories, which must outlive the host's use of the binary. Called once.
void getPluginIDs(PluginFactoryArray& factories);
}  // namespace Plugin

namespace Private {
/// Runs one action and turns whatever it throws into a status.
OfxStatus dispatch(PluginFactory& factory, const char* action, const void* handle, OfxPropertySetHandle inArgs,
                   OfxPropertySetHandle outArgs) noexcept;
}  // namespace Private

/// Supplies a factory's identity and its entry point. The entry point is a plain function and so belongs to the
/// class: there can be only one object of each `Factory`.
template <class Factory>
class PluginFactoryHelper : public PluginFactory {
public:
    PluginFactoryHelper(const std::string& id, unsigned int major, unsigned int minor)
        : _id(id), _uid(id + "_" + std::to_string(major) + "." + std::to_string(minor)), _major(major), _minor(minor) {
        _instance = this;
    }

    const std::string& getID() const override { return _id; }
    const std::string& getUID() const override { return _uid; }
    unsigned int getMajorVersion() const override { return _major; }
    unsigned int getMinorVersion() const override { return _minor; }
    OfxPluginEntryPoint* getMainEntry() override {
        return [](const char* action, const void* handle, OfxPropertySetHandle inArgs, OfxPropertySetHandle outArgs) {
            return Private::dispatch(*_instance, action, handle, inArgs, outArgs);
        };
    }

protected:
    ~PluginFactoryHelper() = default;

private:
    static inline PluginFactory* _instance = nullptr;
    std::string _id;
    std::string _uid;
    unsigned int _major;
    unsigned int _minor;
};

}  // namespace OFX
