/*
 * Translates the catalogue's definition tables into calls on OFX descriptors, so a new control
 * normally needs a table row and no new code here. describePlugin states what the effect can do,
 * defineClips declares its one input and one output, and defineControls walks the section tables
 * in page order. For each row, defineControls finds the parent group, bundles it with the row in a
 * Placement, then makes a group itself or lets defineParam pick the maker for the row's kind.
 * Groups made so far sit in a local map, so a group's row has to come before the rows that name
 * it.
 */
#include "catalogue/Description.h"

#include <map>
#include <string_view>

#include "catalogue/Definition.h"

namespace vl::catalogue {
namespace {

/// What every kind of definition starts from.
struct Placement {
    OFX::ParamSetDescriptor& params;
    const Definition& row;
    const OFX::GroupParamDescriptor* parent;

    // Hands back the pointer in its own type, so a maker can go on to calls that only that
    // descriptor has.
    template <class Descriptor>
    Descriptor* present(Descriptor* param) const {
        param->setLabels(row.label, row.label, row.label);
        param->setHint(row.hint);
        if (parent) param->setParent(*parent);
        if (row.hidden) param->setIsSecret(true);
        return param;
    }

    template <class Descriptor, class T>
    Descriptor* presentValue(Descriptor* param, const T& defaultValue) const {
        param->setDefault(defaultValue);
        param->setCanUndo(true);
        return present(param);
    }

    template <class Descriptor, class Number>
    Descriptor* presentNumber(Descriptor* param, const Number& number) const {
        param->setScriptName(row.identifier);
        param->setRange(number.minimum, number.maximum);
        // Slider and hard limits share the same two numbers, so widening one in a table widens
        // both.
        param->setDisplayRange(number.minimum, number.maximum);
        return presentValue(param, number.defaultValue);
    }
};

OFX::DoubleParamDescriptor* define_double_param(const Placement& at, const Double& number) {
    auto* param = at.presentNumber(at.params.defineDoubleParam(at.row.identifier), number);
    param->setIncrement(number.increment);
    param->setDoubleType(OFX::eDoubleTypeScale);
    return param;
}

OFX::IntParamDescriptor* define_int_param(const Placement& at, const Integer& number) {
    return at.presentNumber(at.params.defineIntParam(at.row.identifier), number);
}

OFX::BooleanParamDescriptor* define_boolean_param(const Placement& at, const Boolean& boolean) {
    return at.presentValue(at.params.defineBooleanParam(at.row.identifier), boolean.defaultValue);
}

// The default is an option's identifier, not a position: it has to match an entry in
// choice.options, and reordering the options leaves it intact.
OFX::StrChoiceParamDescriptor* define_str_choice_param(const Placement& at, const Choice& choice) {
    auto* param = at.presentValue(at.params.defineStrChoiceParam(at.row.identifier), choice.defaultOption);
    for (const Option& option : choice.options) param->appendOption(option.identifier, option.label);
    return param;
}

OFX::PushButtonParamDescriptor* define_button_param(const Placement& at) {
    return at.present(at.params.definePushButtonParam(at.row.identifier));
}

// Takes every kind but Group, which defineControls handles first; a Group row passed here would
// fall through to the last line and become a push button.
OFX::ParamDescriptor* defineParam(const Placement& at) {
    if (const auto* number = std::get_if<Double>(&at.row.kind)) return define_double_param(at, *number);
    if (const auto* number = std::get_if<Integer>(&at.row.kind)) return define_int_param(at, *number);
    if (const auto* boolean = std::get_if<Boolean>(&at.row.kind)) return define_boolean_param(at, *boolean);
    if (const auto* choice = std::get_if<Choice>(&at.row.kind)) return define_str_choice_param(at, *choice);
    return define_button_param(at);
}

}  // namespace

void describePlugin(OFX::ImageEffectDescriptor& effect) {
    // Versions 1, 6 and 6 give "Vireloom 1.6.6".
    const std::string label = "Vireloom " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                              std::to_string(kVersionPatch);
    effect.setLabels(label, label, label);
    effect.setPluginGrouping("Vireloom");
    effect.setPluginDescription("Vireloom Look Development Tools");
    effect.addSupportedContext(OFX::eContextFilter);
    effect.addSupportedContext(OFX::eContextGeneral);
    effect.addSupportedBitDepth(OFX::eBitDepthFloat);
    effect.setSingleInstance(false);
    effect.setHostFrameThreading(false);
    effect.setSupportsMultiResolution(false);
    effect.setSupportsTiles(false);
    effect.setTemporalClipAccess(false);
    effect.setRenderTwiceAlways(false);
    effect.setSupportsMultipleClipPARs(false);
    effect.setSupportsOpenCLRender(true);
    effect.setSupportsMetalRender(true);
    effect.setNoSpatialAwareness(true);
}

void defineClips(OFX::ImageEffectDescriptor& effect) {
    // The filter context requires the standard clip names, so neither clip can be renamed freely.
    OFX::ClipDescriptor* source = effect.defineClip(kOfxImageEffectSimpleSourceClipName);
    source->addSupportedComponent(OFX::ePixelComponentRGBA);
    source->setTemporalClipAccess(false);
    source->setSupportsTiles(false);
    source->setIsMask(false);

    OFX::ClipDescriptor* output = effect.defineClip(kOfxImageEffectOutputClipName);
    output->addSupportedComponent(OFX::ePixelComponentRGBA);
    output->addSupportedComponent(OFX::ePixelComponentAlpha);
    output->setSupportsTiles(false);
}

void defineControls(OFX::ParamSetDescriptor& params) {
    OFX::PageParamDescriptor* page = params.definePageParam("Controls");
    // The keys are views of the rows' identifiers, not copies, so the tables have to outlive this
    // map.
    std::map<std::string_view, const OFX::GroupParamDescriptor*> groups;

    for (Definitions rows : {inputDefinitions(), lookCheckerDefinitions(), filmLookDefinitions(),
                             shotCorrectionDefinitions(), filmTraitsDefinitions(), outputDefinitions()}) {
        for (const Definition& row : rows) {
            // at() throws std::out_of_range if the parent has no entry yet, for instance if
            // "fs_reset" stood above "fs_group".
            const Placement at{params, row, row.parent ? groups.at(row.parent) : nullptr};
            if (const auto* group = std::get_if<Group>(&row.kind)) {
                OFX::GroupParamDescriptor* descriptor = at.present(params.defineGroupParam(row.identifier));
                if (group->open) descriptor->setOpen(*group->open);
                // A group joins the page only if its row asks for it, but is recorded below either
                // way so that its children can find it.
                if (group->onPage) page->addChild(*descriptor);
                groups[row.identifier] = descriptor;
            } else {
                page->addChild(*defineParam(at));
            }
        }
    }
}

}  // namespace vl::catalogue
