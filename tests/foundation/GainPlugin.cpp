// A small plug-in on our support library, for testing the library and the host against each other: it multiplies RGB
// by a gain. The "mode" choice also selects ways for a render to fail.
#include "ofxsProcessing.h"
#include "platform/OpenCL.h"

namespace {

// Runs once per pixel and uses the global id as a plain index, which relies on float RGBA pixels
// with no gaps between rows. The factor of 1 keeps alpha unchanged, as the CPU loop does.
constexpr const char* kProgram = R"(
__kernel void gain(__global const float4* in, __global float4* out, float k) {
    out[get_global_id(0)] = in[get_global_id(0)] * (float4)(k, k, k, 1.0f);
})";

// Holds the arithmetic of one render in two equivalent forms, OpenCL and CPU bands; process() in
// the base class chooses between them from the render arguments. The destination, those arguments
// and the render window must therefore be set before process() is called.
class GainProcessor : public OFX::ImageProcessor {
public:
    GainProcessor(OFX::ImageEffect& effect, const OFX::Image& source, float gain, bool failInBands)
        : ImageProcessor(effect), _source(source), _gain(gain), _failInBands(failInBands) {}

    void processImagesOpenCL() override {
        const auto queue = static_cast<cl_command_queue>(_pOpenCLCmdQ);
        cl_context context = nullptr;
        // The queue comes from the host. The program must be created in that queue's context,
        // because OpenCL does not accept a kernel from one context on a queue of another.
        clGetCommandQueueInfo(queue, CL_QUEUE_CONTEXT, sizeof context, &context, nullptr);
        const char* text = kProgram;
        const vl::cl::Program program(clCreateProgramWithSource(context, 1, &text, nullptr, nullptr));
        clBuildProgram(program.get(), 0, nullptr, nullptr, nullptr, nullptr);
        const vl::cl::Kernel kernel(clCreateKernel(program.get(), "gain", nullptr));
        // In an OpenCL render these pointers are cl_mem handles, not addresses of pixels, so they
        // must not be dereferenced. clSetKernelArg wants the address of each handle.
        void* buffers[] = {_source.getPixelData(), _dstImg->getPixelData()};
        clSetKernelArg(kernel.get(), 0, sizeof(cl_mem), &buffers[0]);
        clSetKernelArg(kernel.get(), 1, sizeof(cl_mem), &buffers[1]);
        clSetKernelArg(kernel.get(), 2, sizeof _gain, &_gain);
        // With bounds that start at (0, 0), x2 times y2 is the pixel count: 7 x 5 gives 35. The
        // cast comes first so that the product is computed in size_t.
        const size_t pixels = size_t(_source.getBounds().x2) * _source.getBounds().y2;
        // Success is 0, so any other code is reported to the host as a failed GPU render.
        if (clEnqueueNDRangeKernel(queue, kernel.get(), 1, nullptr, &pixels, nullptr, 0, nullptr, nullptr)) {
            OFX::throwSuiteStatusException(kOfxStatGPURenderFailed);
        }
    }

    // Handles one band of the render window, with x2 and y2 excluded. Bands may run on several
    // threads at once; they share only data they read and each writes its own rows, so no lock is
    // needed.
    void multiThreadProcessImages(OfxRectI band) override {
        if (_failInBands) OFX::throwSuiteStatusException(kOfxStatErrFormat);
        for (int y = band.y1; y < band.y2; ++y) {
            for (int x = band.x1; x < band.x2; ++x) {
                const auto* in = static_cast<const float*>(_source.getPixelAddress(x, y));
                auto* out = static_cast<float*>(_dstImg->getPixelAddress(x, y));
                for (int c = 0; c < 4; ++c) out[c] = in[c] * (c < 3 ? _gain : 1);
            }
        }
    }

private:
    // Borrowed, not owned: the image must stay alive until process() returns, which render()
    // ensures by holding it in a local.
    const OFX::Image& _source;
    float _gain;
    bool _failInBands;
};

class GainEffect : public OFX::ImageEffect {
public:
    using ImageEffect::ImageEffect;

    void render(const OFX::RenderArguments& args) override {
        const auto source = fetchClip("Source")->fetchImage(args.time);
        const auto output = fetchClip("Output")->fetchImage(args.time);
        const std::string mode = _mode->getValueAtTime(args.time);
        // Each mode throws a different kind of exception: a suite status, bad_alloc, a standard
        // exception with a text, and a plain number that no handler for std::exception catches.
        if (mode == "THROW_STATUS") OFX::throwSuiteStatusException(kOfxStatErrValue);
        if (mode == "THROW_BAD_ALLOC") throw std::bad_alloc();
        if (mode == "THROW_ERROR") throw std::runtime_error("out of gain");
        if (mode == "THROW_NUMBER") throw 42;

        // Bypass renders with a gain of 1 instead of returning early, so the output is still
        // filled.
        const double gain = _bypass->getValueAtTime(args.time) ? 1 : _gain->getValueAtTime(args.time);
        GainProcessor processor(*this, *source, static_cast<float>(gain), mode == "THROW_IN_BANDS");
        processor.setDstImg(output.get());
        processor.setGPURenderArgs(args);
        processor.setRenderWindow(args.renderWindow);
        processor.process();
    }

    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override {
        // Setting the value makes the host report a change of "gain" with the plug-in as its
        // reason, which leads to the next line. From 0.5, the value becomes 1 and then the default
        // does too; a user's edit of the gain leaves the default alone.
        if (name == "double_it") _gain->setValue(2 * _gain->getValue());
        if (name == "gain" && args.reason == OFX::eChangePluginEdit) _gain->setDefault(_gain->getValue());
        if (name == "bypass") {
            // Must be read before the options are reset, as the list is empty afterwards. With
            // WORK and THROW_ERROR, only THROW_ERROR remains, now labelled "Last".
            const std::string last = _mode->getOption(_mode->getNOptions() - 1);
            _mode->resetOptions();
            _mode->appendOption(last, "Last");
        }
    }

    void changedClip(const OFX::InstanceChangedArgs&, const std::string& name) override {
        // The gain can be edited only while the clip that just changed carries RGBA.
        _gain->setEnabled(fetchClip(name)->getPixelComponents() == OFX::ePixelComponentRGBA);
    }

private:
    // Fetched once, when the instance is constructed. Names and kinds must match what
    // describeInContext defines, and the effect does not delete these pointers.
    OFX::DoubleParam* _gain = fetchDoubleParam("gain");
    OFX::BooleanParam* _bypass = fetchBooleanParam("bypass");
    OFX::StrChoiceParam* _mode = fetchStrChoiceParam("mode");
};

class GainFactory final : public OFX::PluginFactoryHelper<GainFactory> {
public:
    GainFactory() : PluginFactoryHelper("com.vl.test-gain", 2, 3) {}

    void describe(OFX::ImageEffectDescriptor& effect) override {
        effect.setLabels("Gain", "G", "Test Gain");
        effect.addSupportedContext(OFX::eContextFilter);
        effect.addSupportedContext(OFX::eContextGeneral);
        // Float is the only depth declared and RGBA the only component below, which lets both
        // render paths treat a pixel as four floats.
        effect.addSupportedBitDepth(OFX::eBitDepthFloat);
        effect.setSupportsOpenCLRender(true);
    }

    void describeInContext(OFX::ImageEffectDescriptor& effect, OFX::ContextEnum context) override {
        effect.defineClip("Source")->addSupportedComponent(OFX::ePixelComponentRGBA);
        effect.defineClip("Output")->addSupportedComponent(OFX::ePixelComponentRGBA);
        // The default differs by context so that a test can tell which context was described.
        effect.defineDoubleParam("gain")->setDefault(context == OFX::eContextGeneral ? 0.5 : 1.5);
        effect.defineBooleanParam("bypass");
        OFX::StrChoiceParamDescriptor* mode = effect.defineStrChoiceParam("mode");
        // The default is given as an option's stored name, not its label or index. These names are
        // also what render() compares with.
        mode->setDefault("WORK");
        mode->appendOption("WORK", "Work");
        mode->appendOption("THROW_ERROR", "Throw");
        effect.definePushButtonParam("double_it")->setHint("Doubles the gain");
    }

    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override {
        return new GainEffect(handle);
    }
};

}  // namespace

void OFX::Plugin::getPluginIDs(PluginFactoryArray& factories) {
    // Static because only its address is handed over: the factory has to outlive this call.
    static GainFactory factory;
    factories.push_back(&factory);
}
