/*
 * Drives one effect instance by sending it OpenFX actions, each recorded and passed on by `call`.
 * Edits store their values first and then go through reportChanges, which wraps the change actions
 * in a begin and an end. A render attaches its images to the clips just for the render action and
 * opens a sequence of its own unless beginSequence has left one open in `_sequence`. Edits made by
 * the plug-in itself take the same path as the user's, under another reason, and appear nested in
 * the trace.
 */
#include "host/Instance.h"

#include <utility>

#include "host/ClipPreferences.h"
#include "host/ParamKinds.h"
#include "host/StandardProperties.h"
#include "ofxGPURender.h"

namespace vl::host {
namespace {

using Values = std::vector<Value>;

/// Of two outcomes in sequence, the first that failed.
Outcome firstFailure(Outcome first, Outcome second) { return first.ok() ? second : first; }

}  // namespace

Instance::Instance(Plugin& plugin, const std::string& context) : Instance(plugin, plugin.description(context)) {}

// Works on its own copy of the description, so values, keys and clip formats of one instance do
// not touch another's.
Instance::Instance(Plugin& plugin, const Effect& description) : _plugin(plugin), _effect(description) {
    // The back pointers here and in the loop must be set before the create action, in which the
    // plug-in may already use the parameter suite; the suite refuses values of a parameter that
    // has no instance.
    _effect.instance = this;
    addEffectInstanceProperties(_effect.properties);
    for (Clip& clip : _effect.clips) addClipInstanceProperties(clip.properties);
    for (Param& param : _effect.params) {
        param.instance = this;
        // A parameter without a default gets no value here; `store` refuses one that holds none.
        if (const Property* initial = param.properties.find(kOfxParamPropDefault)) {
            param.value = valueFromElements(initial->values);
        }
    }
    call(kOfxActionCreateInstance).require("creating an instance");
    try {
        settleClipFormats(*this, {});
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the instance the
        // plug-in has already created is ended by hand.
        call(kOfxActionDestroyInstance);
        throw;
    }
}

// An open sequence is ended first, so that its begin is matched while the instance still exists.
Instance::~Instance() {
    if (_sequence) endSequence();
    call(kOfxActionDestroyInstance);
}

// All values are stored before the first report, so a plug-in that reads its other parameters
// during one change already sees the whole set of edits.
Outcome Instance::set(const Edits& edits) {
    std::vector<std::string> names;
    for (const auto& [name, value] : edits) {
        store(param(name), value, std::nullopt);
        names.push_back(name);
    }
    return reportChanges(kOfxChangeUserEdited, kOfxTypeParameter, names);
}

Outcome Instance::setKey(const std::string& name, double time, const Value& value) {
    store(param(name), value, time);
    return reportChanges(kOfxChangeUserEdited, kOfxTypeParameter, {name});
}

// A button holds no value, so nothing is stored and the change report is the whole effect of a
// press.
Outcome Instance::press(const std::string& button) {
    if (param(button).type() != kOfxParamTypePushButton) throw std::invalid_argument("'" + button + "' is no button");
    return reportChanges(kOfxChangeUserEdited, kOfxTypeParameter, {button});
}

// The formats are settled first, so that the plug-in finds the new ones when it hears of the
// change.
Outcome Instance::connectSource(const ClipFormat& unmapped) {
    settleClipFormats(*this, unmapped);
    return reportChanges(kOfxChangeUserEdited, kOfxTypeClip, {kOfxImageEffectSimpleSourceClipName});
}

Outcome Instance::setClipFormat(const std::string& name, const std::string& components, const std::string& depth) {
    clip(name).properties.add({{kOfxImageEffectPropComponents, components}, {kOfxImageEffectPropPixelDepth, depth}});
    return reportChanges(kOfxChangeUserEdited, kOfxTypeClip, {name});
}

Outcome Instance::bracket(const char* reason, const std::vector<std::string>& names,
                          const std::function<void()>& inside) {
    return reportChanges(reason, kOfxTypeParameter, names, inside);
}

// The render window is the one given, else the bounds of the output, else an empty rectangle. The
// frame range covers the one frame: time 5 gives 5 to 5.
Properties Instance::renderArguments(const RenderCall& call) {
    const OfxRectI window = call.window.value_or(call.output ? call.output->bounds : OfxRectI{});
    return {
        {kOfxPropTime, call.time},
        {kOfxImageEffectPropFrameRange, Values{call.time, call.time}},
        {kOfxImageEffectPropFrameStep, 1.0},
        {kOfxPropIsInteractive, 0},
        {kOfxImageEffectPropRenderScale, Values{1.0, 1.0}},
        {kOfxImageEffectPropRenderWindow, Values{window.x1, window.y1, window.x2, window.y2}},
        {kOfxImageEffectPropFieldToRender, kOfxImageFieldNone},
        {kOfxImageEffectPropSequentialRenderStatus, 0},
        {kOfxImageEffectPropInteractiveRenderStatus, 0},
        {kOfxImageEffectPropOpenCLEnabled, int{call.openCLQueue != nullptr}},
        {kOfxImageEffectPropOpenCLCommandQueue, call.openCLQueue},
        {kOfxImageEffectPropMetalEnabled, int{call.metalQueue != nullptr}},
        {kOfxImageEffectPropMetalCommandQueue, call.metalQueue},
    };
}

Outcome Instance::beginSequence(const RenderCall& request, double first, double last) {
    if (_sequence) throw std::logic_error("a sequence is already open");
    Properties arguments = renderArguments(request);
    // The sequence has the range of all its frames instead of the single frame that
    // renderArguments gives.
    arguments.add(
        {{kOfxImageEffectPropFrameRange, Values{first, last}}, {kOfxImageEffectPropSequentialRenderStatus, 1}});
    Outcome outcome = call(kOfxImageEffectActionBeginSequenceRender, arguments);
    // Kept for the matching end action, and only after a begin that succeeded, so a refused begin
    // leaves no sequence open.
    if (outcome.ok()) _sequence = std::move(arguments);
    return outcome;
}

Outcome Instance::endSequence() {
    if (!_sequence) throw std::logic_error("no sequence is open");
    // Cleared before the call, so the sequence counts as closed even if the end action fails, and
    // the destructor does not send a second end.
    const Properties arguments = *std::exchange(_sequence, std::nullopt);
    return call(kOfxImageEffectActionEndSequenceRender, arguments);
}

Outcome Instance::render(const RenderCall& request) {
    Clip& source = clip(kOfxImageEffectSimpleSourceClipName);
    Clip& output = clip(kOfxImageEffectOutputClipName);
    Properties arguments = renderArguments(request);
    if (_sequence) arguments.add({{kOfxImageEffectPropSequentialRenderStatus, 1}});
    // Within an open sequence the begin has already been sent, so the render goes straight on.
    Outcome outcome = _sequence ? Outcome{} : call(kOfxImageEffectActionBeginSequenceRender, arguments);
    if (!outcome.ok()) return outcome;

    source.image = request.source;
    output.image = request.output;
    outcome = call(kOfxImageEffectActionRender, arguments);
    // Detached before the end action, so the clips hold no image of this render once the render
    // action has returned.
    source.image.reset();
    output.image.reset();
    // The end is sent even after a failed render, to match the begin; the render's failure is
    // still the one returned.
    if (!_sequence) outcome = firstFailure(outcome, call(kOfxImageEffectActionEndSequenceRender, arguments));
    // Checked after the end action where the render has its own sequence, so images released there
    // still count as returned. Inside an open sequence they must be back when the render action
    // returns.
    if (source.imagesOnLoan != 0 || output.imagesOnLoan != 0) {
        throw std::runtime_error("the plug-in kept an image after its render");
    }
    return outcome;
}

Outcome Instance::call(const char* action, Properties inArgs, Properties* outArgs) {
    std::string line = std::string(2 * _depth, ' ') + action;
    for (const char* detail : {kOfxPropName, kOfxPropChangeReason}) {
        if (inArgs.find(detail)) line += " " + inArgs.get<std::string>(detail);
    }
    // Recorded before the call, so that actions sent from inside it follow their parent, indented
    // two spaces further. The line shows the name and reason as given, before withoutLacked is
    // applied to the arguments.
    _trace.push_back(line);

    inArgs = _effect.withoutLacked(std::move(inArgs));
    ++_depth;
    // An empty argument set is passed as null, not as an empty property set.
    const Outcome outcome = _plugin.call(action, &_effect, inArgs.all().empty() ? nullptr : &inArgs, outArgs);
    --_depth;
    return outcome;
}

Param& Instance::param(const std::string& name) {
    if (Param* found = _effect.findParam(name)) return *found;
    throw std::invalid_argument("unknown parameter '" + name + "'");
}

Clip& Instance::clip(const std::string& name) {
    if (Clip* found = _effect.findClip(name)) return *found;
    throw std::invalid_argument("unknown clip '" + name + "'");
}

Value Instance::defaultValue(const std::string& name) {
    return valueFromElements(param(name).properties.at(kOfxParamPropDefault).values);
}

bool Instance::rendersWithOpenCL() const {
    const Property* supported = _effect.properties.find(kOfxImageEffectPropOpenCLRenderSupported);
    return supported && supported->values.at(0) == Value("true");
}

ClipFormat Instance::clipFormat(const std::string& name) {
    const Properties& properties = clip(name).properties;
    return {properties.get<std::string>(kOfxImageEffectPropComponents),
            properties.get<std::string>(kOfxImageEffectPropPixelDepth)};
}

std::vector<std::string> Instance::takeTrace() { return std::exchange(_trace, {}); }

void Instance::editByPlugin(Param& param, const Value& value, std::optional<double> keyTime) {
    store(param, value, keyTime);
    reportPluginEdit(param);
}

void Instance::reportPluginEdit(const Param& param) {
    reportChanges(kOfxChangePluginEdited, kOfxTypeParameter, {param.name});
}

// Integers are widened for a parameter of doubles, 3 becoming 3.0, but doubles are refused for one
// of integers. After that, both the type and the number of elements must match the value already
// held.
void Instance::store(Param& param, Value value, std::optional<double> keyTime) {
    if (!param.value) throw std::invalid_argument("'" + param.name + "' holds no value");
    if (std::holds_alternative<double>(*param.value) && std::holds_alternative<int>(value)) {
        value = static_cast<double>(std::get<int>(value));
    }
    if (const auto* numbers = std::get_if<std::vector<int>>(&value);
        numbers && std::holds_alternative<std::vector<double>>(*param.value)) {
        value = std::vector<double>(numbers->begin(), numbers->end());
    }
    if (value.index() != param.value->index() || elementsOf(value).size() != elementsOf(*param.value).size()) {
        throw std::invalid_argument("wrong type for '" + param.name + "'");
    }
    // Once a parameter has keys, a plain edit also becomes a key: with keys at 0 and 10 and a
    // current time of 12, it adds one at 12. Without keys or a key time, it replaces the constant
    // value.
    if ((keyTime || !param.keys.empty()) && param.animates()) {
        param.keys[keyTime.value_or(currentTime)] = std::move(value);
    } else {
        param.value = std::move(value);
    }
}

// A failed action does not cut the bracket short: the remaining changes and the end are still
// sent, and the first failure is returned.
Outcome Instance::reportChanges(const char* reason, const char* type, const std::vector<std::string>& names,
                                const std::function<void()>& inside) {
    const Property why{kOfxPropChangeReason, reason};
    Outcome outcome = call(kOfxActionBeginInstanceChanged, {why});
    for (const std::string& name : names) {
        const Properties arguments{why,
                                   {kOfxPropType, type},
                                   {kOfxPropName, name},
                                   {kOfxPropTime, currentTime},
                                   {kOfxImageEffectPropRenderScale, Values{1.0, 1.0}}};
        outcome = firstFailure(outcome, call(kOfxActionInstanceChanged, arguments));
    }
    if (inside) {
        // Actions sent by `inside` are indented as if the plug-in had sent them from within an
        // action.
        ++_depth;
        inside();
        --_depth;
    }
    return firstFailure(outcome, call(kOfxActionEndInstanceChanged, {why}));
}

}  // namespace vl::host
