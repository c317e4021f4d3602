// Registration: the one effect that this binary offers.
#include "catalogue/Description.h"
#include "platform/Log.h"
#include "plugin/VLEffect.h"

namespace vl {
namespace {

class VLEffectFactory final : public OFX::PluginFactoryHelper<VLEffectFactory> {
public:
    VLEffectFactory() : PluginFactoryHelper("com.vl.vire-loom", catalogue::kVersionMajor, catalogue::kVersionMinor) {}

    void describe(OFX::ImageEffectDescriptor& effect) override {
        log("Describe called.");
        catalogue::describePlugin(effect);
        log("Describe finished!");
    }

    void describeInContext(OFX::ImageEffectDescriptor& effect, OFX::ContextEnum) override {
        log("describeInContext called!");
        catalogue::defineClips(effect);
        catalogue::defineControls(effect);
    }

    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override {
        return new VLEffect(handle);
    }
};

}  // namespace
}  // namespace vl

void OFX::Plugin::getPluginIDs(PluginFactoryArray& factories) {
    static vl::VLEffectFactory vlEffectFactory;
    factories.push_back(&vlEffectFactory);
}
