// The function tables through which a plug-in calls the host.
#pragma once

#include <string>
#include <vector>

#include "ofxCore.h"
#include "ofxImageEffect.h"
#include "ofxMemory.h"
#include "ofxMessage.h"
#include "ofxMultiThread.h"
#include "ofxParam.h"
#include "ofxProperty.h"

namespace vl::host {

const OfxPropertySuiteV1& propertySuite();
const OfxImageEffectSuiteV1& imageEffectSuite();
const OfxParameterSuiteV1& parameterSuite();
const OfxMemorySuiteV1& memorySuite();
const OfxMultiThreadSuiteV1& multiThreadSuite();
const OfxMessageSuiteV1& messageSuite();

/// The record handed to every plug-in's setHost.
OfxHost& hostRecord();

/// What plug-ins have posted on one thread.
struct PostedMessages {
    std::string text;                 ///< Every message, one a line.
    std::vector<std::string> errors;  ///< The error messages, each whole.
};
/// What plug-ins have posted on this thread since the last call.
PostedMessages takeMessages();

/// Whether the address is that of a block from the memory suite that is not yet freed.
bool isHostMemory(const void* address);

/// Fills a suite's slot for a function that this host does not offer.
inline constexpr auto kUnsupported = [](auto...) -> OfxStatus { return kOfxStatErrUnsupported; };

}  // namespace vl::host
