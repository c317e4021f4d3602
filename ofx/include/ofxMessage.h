/* OpenFX 1.5: messages to the user and to the host's log. */
#ifndef VL_OFX_MESSAGE_H
#define VL_OFX_MESSAGE_H

#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The suite */
#define kOfxMessageSuite "OfxMessageSuite"

/* Message types */
#define kOfxMessageFatal "OfxMessageFatal"
#define kOfxMessageError "OfxMessageError"
#define kOfxMessageWarning "OfxMessageWarning"
#define kOfxMessageMessage "OfxMessageMessage"
#define kOfxMessageLog "OfxMessageLog"
/* The user's answer arrives as the returned status, kOfxStatReplyYes or kOfxStatReplyNo. */
#define kOfxMessageQuestion "OfxMessageQuestion"

typedef struct OfxMessageSuiteV1 {
    /* format works as in printf, so text that may contain a percent sign belongs in an argument
       for %s, not in format itself. */
    OfxStatus (*message)(void* handle, const char* type, const char* id, const char* format, ...);
} OfxMessageSuiteV1;

typedef struct OfxMessageSuiteV2 {
    OfxStatus (*message)(void* handle, const char* type, const char* id, const char* format, ...);
    /* Stays with the effect until clearPersistentMessage removes it, unlike a message shown once. */
    OfxStatus (*setPersistentMessage)(void* handle, const char* type, const char* id, const char* format, ...);
    OfxStatus (*clearPersistentMessage)(void* handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
}
#endif

#endif
