// One instance of a plug-in, driven as a user at the host's panel would drive it.
#pragma once

#include <functional>

#include "host/Plugin.h"

namespace vl::host {

/// The arguments of one render. A GPU interface is enabled by giving its queue.
struct RenderCall {
    std::optional<ImageView> source{};
    std::optional<ImageView> output{};
    double time = 0;
    void* openCLQueue = nullptr;
    void* metalQueue = nullptr;
    std::optional<OfxRectI> window{};  ///< By default the whole output.
};

class Instance {
public:
    using Edits = std::vector<std::pair<std::string, Value>>;

    /// Settles the clips' formats for a float RGBA source. Throws ActionError when the plug-in refuses, and
    /// std::runtime_error when it takes no format that the host gives.
    explicit Instance(Plugin& plugin, const std::string& context = kOfxImageEffectContextFilter);
    Instance(Plugin& plugin, const Effect& description);
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    ~Instance();

    // What a user does; each is one change bracket. An unknown name or a value of the wrong type throws. A choice
    // takes any string, and a number any value, as they would from a stored project; a parameter of several
    // dimensions takes a vector. A key on a kind that does not animate sets its value at all times.
    Outcome set(const std::string& name, const Value& value) { return set({{name, value}}); }
    Outcome set(const Edits& edits);
    Outcome setKey(const std::string& name, double time, const Value& value);
    Outcome press(const std::string& button);
    /// Connects a source of that format, settling every clip's format again as the plug-in prefers; throws as
    /// creating an instance does.
    Outcome connectSource(const ClipFormat& unmapped);
    /// Forces a clip's format, whatever the plug-in supports.
    Outcome setClipFormat(const std::string& clip, const std::string& components,
                          const std::string& depth = kOfxBitDepthFloat);
    /// One change bracket of parameters whose values are already stored, with `inside` run after their changes and
    /// before the bracket closes, where a plug-in's own work in that action would run.
    Outcome bracket(const char* reason, const std::vector<std::string>& names, const std::function<void()>& inside);

    Outcome render(const RenderCall& call);
    /// Brackets the renders of frames `first` to `last` in one begin and one end of a sequence render, as hosts do;
    /// without a bracket, each render has one of its own. `call` gives the GPU interface for the whole sequence.
    Outcome beginSequence(const RenderCall& call, double first, double last);
    Outcome endSequence();
    /// Sends any action to the instance.
    Outcome call(const char* action, Properties inArgs = {}, Properties* outArgs = nullptr);
    static Properties renderArguments(const RenderCall& call);

    // What a user sees.
    Param& param(const std::string& name);
    Clip& clip(const std::string& name);
    ClipFormat clipFormat(const std::string& name);
    Value value(const std::string& name) { return param(name).valueAt(currentTime); }
    Value defaultValue(const std::string& name);
    bool enabled(const std::string& name) { return param(name).properties.get<int>(kOfxParamPropEnabled); }
    std::vector<std::string> options(const std::string& name) {
        return param(name).properties.strings(kOfxParamPropChoiceEnum);
    }
    const Effect& effect() const { return _effect; }
    /// Whether the plug-in said that it renders on the host's OpenCL queue.
    bool rendersWithOpenCL() const;

    /// The actions sent since the last call, as "ACTION[ NAME][ REASON]", indented two spaces per nesting level.
    std::vector<std::string> takeTrace();

    /// For the parameter suite: stores a value the plug-in set and reports it back in a bracket of its own.
    void editByPlugin(Param& param, const Value& value, std::optional<double> keyTime);
    /// Reports a change that the plug-in made to a parameter's keys.
    void reportPluginEdit(const Param& param);

    double currentTime = 0;
    /// Answers the plug-in's abort checks, possibly on several threads at once.
    std::function<bool()> shouldAbort;

private:
    void store(Param& param, Value value, std::optional<double> keyTime);
    Outcome reportChanges(const char* reason, const char* type, const std::vector<std::string>& names,
                          const std::function<void()>& inside = {});

    Plugin& _plugin;
    Effect _effect;
    std::optional<Properties> _sequence;  ///< The arguments of the open sequence's begin.
    std::vector<std::string> _trace;
    size_t _depth = 0;
};

}  // namespace vl::host
