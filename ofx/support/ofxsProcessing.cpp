#include "ofxsProcessing.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>

#include "ofxsSuites.h"

namespace OFX {
namespace {

using Private::suites;

/// One multiThread call. Exceptions are caught here because they must not unwind through the host's threads.
struct ThreadJob {
    MultiThread::Processor& processor;
    std::once_flag firstFailure{};
    std::exception_ptr failure{};

    static void run(unsigned int threadIndex, unsigned int threadCount, void* argument) {
        auto& job = *static_cast<ThreadJob*>(argument);
        try {
            job.processor.multiThreadFunction(threadIndex, threadCount);
        } catch (...) {
            std::call_once(job.firstFailure, [&] { job.failure = std::current_exception(); });
        }
    }
};

bool contains(const OfxRectI& outer, const OfxRectI& inner) {
    return inner.x1 >= outer.x1 && inner.y1 >= outer.y1 && inner.x2 <= outer.x2 && inner.y2 <= outer.y2;
}

}  // namespace

unsigned int MultiThread::getNumCPUs() {
    unsigned int count = 1;
    return suites.thread->multiThreadNumCPUs(&count) == kOfxStatOK ? count : 1;
}

void MultiThread::Processor::multiThread(unsigned int threadCount) {
    if (threadCount <= 1) return multiThreadFunction(0, 1);
    ThreadJob job{*this};
    throwSuiteStatusException(suites.thread->multiThread(ThreadJob::run, threadCount, &job));
    if (job.failure) std::rethrow_exception(job.failure);
}

void ImageProcessor::setGPURenderArgs(const RenderArguments& args) {
    _isEnabledOpenCLRender = args.isEnabledOpenCLRender;
    _isEnabledCudaRender = args.isEnabledCudaRender;
    _isEnabledMetalRender = args.isEnabledMetalRender;
    if (_isEnabledOpenCLRender) _pOpenCLCmdQ = args.pOpenCLCmdQ;
    if (_isEnabledCudaRender) _pCudaStream = args.pCudaStream;
    if (_isEnabledMetalRender) _pMetalCmdQ = args.pMetalCmdQ;
}

void ImageProcessor::multiThreadFunction(unsigned int threadIndex, unsigned int threadCount) {
    const std::int64_t height = std::int64_t{_renderWindow.y2} - _renderWindow.y1;
    OfxRectI band = _renderWindow;
    band.y1 = _renderWindow.y1 + static_cast<int>(height * threadIndex / threadCount);
    band.y2 = _renderWindow.y1 + static_cast<int>(height * (threadIndex + 1) / threadCount);
    if (band.y1 < band.y2) multiThreadProcessImages(band);
}

void ImageProcessor::process() {
    // In 64 bits, since a window may span more than an int can count.
    const std::int64_t width = std::int64_t{_renderWindow.x2} - _renderWindow.x1;
    const std::int64_t height = std::int64_t{_renderWindow.y2} - _renderWindow.y1;
    if (width <= 0 || height <= 0) return;
    if (_dstImg && !contains(_dstImg->getBounds(), _renderWindow)) {
        throwSuiteStatusException(kOfxStatErrValue, "the render window reaches outside the output image");
    }

    preProcess();
    if (_isEnabledOpenCLRender) {
        processImagesOpenCL();
    } else if (_isEnabledCudaRender) {
        processImagesCUDA();
    } else if (_isEnabledMetalRender) {
        processImagesMetal();
    } else {
        constexpr std::int64_t kPixelsPerThread = 4096;
        const std::int64_t worthwhile = std::min(width, kPixelsPerThread) * height / kPixelsPerThread;
        const std::int64_t threads = std::min<std::int64_t>(worthwhile, MultiThread::getNumCPUs());
        multiThread(static_cast<unsigned int>(std::max<std::int64_t>(threads, 1)));
    }
    postProcess();
}

}  // namespace OFX
