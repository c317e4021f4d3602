/* OpenFX 1.5: statuses, geometry, the host and plug-in records and the actions every plug-in answers. */
#ifndef VL_OFX_CORE_H
#define VL_OFX_CORE_H

#include <limits.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Keeps the functions a host looks up by name visible even when a binary is built with hidden
   default visibility. */
#define OfxExport extern __attribute__((visibility("default")))

typedef int OfxStatus;
typedef double OfxTime;
/* The struct is only declared here, so code can pass the pointer on but not look inside; the
   contents are reached through the property suite. */
typedef struct OfxPropertySetStruct* OfxPropertySetHandle;

/* Zero means success, so a status tested as a truth value is true for errors but also for the
   replies 12 to 14. */
#define kOfxStatOK 0
#define kOfxStatFailed ((int)1)
#define kOfxStatErrFatal ((int)2)
#define kOfxStatErrUnknown ((int)3)
#define kOfxStatErrMissingHostFeature ((int)4)
#define kOfxStatErrUnsupported ((int)5)
#define kOfxStatErrExists ((int)6)
#define kOfxStatErrFormat ((int)7)
#define kOfxStatErrMemory ((int)8)
#define kOfxStatErrBadHandle ((int)9)
#define kOfxStatErrBadIndex ((int)10)
#define kOfxStatErrValue ((int)11)
#define kOfxStatReplyYes ((int)12)
#define kOfxStatReplyNo ((int)13)
/* A plug-in returns this for an action it does not handle, which leaves the host to apply its
   default behaviour. */
#define kOfxStatReplyDefault ((int)14)

#define kOfxFlagInfiniteMax INT_MAX
#define kOfxFlagInfiniteMin INT_MIN

/* What a host gives a plug-in: its own properties and the way to its suites. */
typedef struct OfxHost {
    OfxPropertySetHandle host;
    /* The suite comes back untyped, and the caller casts it to the struct that matches both name
       and version, such as OfxMessageSuiteV2 for version 2 of kOfxMessageSuite. Null means that
       the host does not offer it. */
    const void* (*fetchSuite)(OfxPropertySetHandle host, const char* suiteName, int suiteVersion);
} OfxHost;

/* The one function through which a plug-in receives every action. */
typedef OfxStatus(OfxPluginEntryPoint)(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                                       OfxPropertySetHandle outArgs);

/* Host and plug-in are built separately and share this record as raw memory, so the order and
   types of its fields are a binary contract. */
typedef struct OfxPlugin {
    const char* pluginApi;
    int apiVersion;
    const char* pluginIdentifier;
    unsigned int pluginVersionMajor;
    unsigned int pluginVersionMinor;
    /* Called before mainEntry gets its first action, because the plug-in needs the host record to
       fetch its suites. */
    void (*setHost)(OfxHost* host);
    OfxPluginEntryPoint* mainEntry;
} OfxPlugin;

/* The symbols a host looks up in a plug-in binary. OfxSetHost is optional and, where present, called first. */
OfxExport OfxStatus OfxSetHost(const OfxHost* host);
OfxExport int OfxGetNumberOfPlugins(void);
/* nth runs from 0 to one less than OfxGetNumberOfPlugins returns. The record stays the plug-in's
   own, so the host must not free it. */
OfxExport OfxPlugin* OfxGetPlugin(int nth);

typedef struct OfxRangeI {
    int min, max;
} OfxRangeI;

typedef struct OfxRangeD {
    double min, max;
} OfxRangeD;

typedef struct OfxPointI {
    int x, y;
} OfxPointI;

typedef struct OfxPointD {
    double x, y;
} OfxPointD;

/* Rectangles include (x1, y1) and exclude (x2, y2); y grows upward. */
typedef struct OfxRectI {
    /* Leaving out the upper corner makes the width x2 - x1: with x1 = 0 and x2 = 1920 the last
       column is 1919. */
    int x1, y1, x2, y2;
} OfxRectI;

typedef struct OfxRectD {
    double x1, y1, x2, y2;
} OfxRectD;

/* Actions */
#define kOfxActionLoad "OfxActionLoad"
#define kOfxActionDescribe "OfxActionDescribe"
#define kOfxActionUnload "OfxActionUnload"
#define kOfxActionPurgeCaches "OfxActionPurgeCaches"
/* Asks the plug-in to write its private state into its parameters, so that saving or copying them
   captures it. */
#define kOfxActionSyncPrivateData "OfxActionSyncPrivateData"
#define kOfxActionCreateInstance "OfxActionCreateInstance"
#define kOfxActionDestroyInstance "OfxActionDestroyInstance"
#define kOfxActionInstanceChanged "OfxActionInstanceChanged"
#define kOfxActionBeginInstanceChanged "OfxActionBeginInstanceChanged"
#define kOfxActionEndInstanceChanged "OfxActionEndInstanceChanged"
#define kOfxActionBeginInstanceEdit "OfxActionBeginInstanceEdit"
#define kOfxActionEndInstanceEdit "OfxActionEndInstanceEdit"

/* Reasons for a change */
#define kOfxChangeUserEdited "OfxChangeUserEdited"
#define kOfxChangePluginEdited "OfxChangePluginEdited"
#define kOfxChangeTime "OfxChangeTime"

/* Pixel depths */
#define kOfxBitDepthNone "OfxBitDepthNone"
#define kOfxBitDepthByte "OfxBitDepthByte"
#define kOfxBitDepthShort "OfxBitDepthShort"
#define kOfxBitDepthHalf "OfxBitDepthHalf"
#define kOfxBitDepthFloat "OfxBitDepthFloat"

/* Properties */
#define kOfxPropAPIVersion "OfxPropAPIVersion"
#define kOfxPropTime "OfxPropTime"
#define kOfxPropIsInteractive "OfxPropIsInteractive"
#define kOfxPluginPropFilePath "OfxPluginPropFilePath"
#define kOfxPropInstanceData "OfxPropInstanceData"
#define kOfxPropType "OfxPropType"
#define kOfxPropName "OfxPropName"
#define kOfxPropVersion "OfxPropVersion"
#define kOfxPropVersionLabel "OfxPropVersionLabel"
#define kOfxPropPluginDescription "OfxPropPluginDescription"
#define kOfxPropLabel "OfxPropLabel"
#define kOfxPropIcon "OfxPropIcon"
#define kOfxPropShortLabel "OfxPropShortLabel"
#define kOfxPropLongLabel "OfxPropLongLabel"
#define kOfxPropChangeReason "OfxPropChangeReason"
#define kOfxPropEffectInstance "OfxPropEffectInstance"
#define kOfxPropHostOSHandle "OfxPropHostOSHandle"

#ifdef __cplusplus
}
#endif

#endif
