// Running one render on the GPU interface the host enabled, or on the host's threads.
#pragma once

#include "ofxsImageEffect.h"

namespace OFX {

namespace MultiThread {

unsigned int getNumCPUs();

class Processor {
public:
    virtual ~Processor() = default;

    virtual void multiThreadFunction(unsigned int threadIndex, unsigned int threadCount) = 0;
    /// Runs multiThreadFunction on that many host threads and waits; rethrows the first exception of any of them.
    virtual void multiThread(unsigned int threadCount);
};

}  // namespace MultiThread

/// A GPU interface that the derived class does not implement fails the render with kOfxStatErrUnsupported.
class ImageProcessor : public MultiThread::Processor {
public:
    explicit ImageProcessor(ImageEffect& effect) : _effect(effect) {}

    void setDstImg(Image* image) { _dstImg = image; }
    void setRenderWindow(const OfxRectI& window) { _renderWindow = window; }
    void setGPURenderArgs(const RenderArguments& args);

    void multiThreadFunction(unsigned int threadIndex, unsigned int threadCount) override;
    virtual void preProcess() {}
    virtual void processImagesOpenCL() { throwSuiteStatusException(kOfxStatErrUnsupported); }
    virtual void processImagesCUDA() { throwSuiteStatusException(kOfxStatErrUnsupported); }
    virtual void processImagesMetal() { throwSuiteStatusException(kOfxStatErrUnsupported); }
    /// The CPU path: fills one horizontal band of the render window, at the same time as the other bands.
    virtual void multiThreadProcessImages(OfxRectI band) = 0;
    virtual void postProcess() {}
    /// Takes the first enabled interface of OpenCL, CUDA and Metal, else the CPU path. An empty window does nothing.
    virtual void process();

protected:
    ImageEffect& _effect;
    Image* _dstImg = nullptr;
    OfxRectI _renderWindow{};
    bool _isEnabledOpenCLRender = false;
    bool _isEnabledCudaRender = false;
    bool _isEnabledMetalRender = false;
    void* _pOpenCLCmdQ = nullptr;
    void* _pCudaStream = nullptr;
    void* _pMetalCmdQ = nullptr;
};

}  // namespace OFX
