// Registration: the one effect that this binary offers.
#include <cstdio>

#include "catalogue/Description.h"
#include "platform/Log.h"
#include "plugin/VLEffect.h"

namespace vl {
namespace {

class VLEffectFactory final : public OFX::PluginFactoryHelper<VLEffectFactory> {
public:
    VLEffectFactory() : PluginFactoryHelper("com.vl.vire-loom", catalogue::kVersionMajor, catalogue::kVersionMinor) {}

    void describe(OFX::ImageEffectDescriptor& effect) override {
        log("Describe called.\n");
        catalogue::describePlugin(effect);
        log("Describe finished!\n");
    }

    void describeInContext(OFX::ImageEffectDescriptor& effect, OFX::ContextEnum) override {
        log("describeInContext called!\n");
        catalogue::defineClips(effect);
        catalogue::defineControls(effect);
    }

    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override {
        return new VLEffect(handle);
    }
};

/// Diagnostics go to the host's log, or where a user running the host from a terminal sees them.
void postDiagnostic(const char* text) {
    if (!OFX::postLog(text)) std::fputs(text, stderr);
}

}  // namespace
}  // namespace vl

void OFX::Plugin::getPluginIDs(PluginFactoryArray& factories) {
    vl::setLogSink(vl::postDiagnostic);
    static vl::VLEffectFactory vlEffectFactory;
    factories.push_back(&vlEffectFactory);
}
