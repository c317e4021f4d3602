/* OpenFX 1.5: parameters. */
#ifndef VL_OFX_PARAM_H
#define VL_OFX_PARAM_H

#include "ofxCore.h"
#include "ofxProperty.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OfxParamStruct* OfxParamHandle;
typedef struct OfxParamSetStruct* OfxParamSetHandle;

/* The value of a kOfxParamTypeBytes parameter. */
typedef struct OfxBytes {
    /* No terminator marks the end of the data; length alone does, and zero bytes may occur in
       between. */
    const unsigned char* data;
    size_t length;
} OfxBytes;

/* The variadic arguments are the value's components, or pointers to them, in the parameter's own type. */
typedef struct OfxParameterSuiteV1 {
    /* type is one of the kOfxParamType strings. name must be unique within the set, since
       instances look the parameter up by it. */
    OfxStatus (*paramDefine)(OfxParamSetHandle paramSet, const char* type, const char* name,
                             OfxPropertySetHandle* properties);
    /* Works on the parameter set of an instance; the handle can be fetched once and kept for as
       long as that instance lives. */
    OfxStatus (*paramGetHandle)(OfxParamSetHandle paramSet, const char* name, OfxParamHandle* param,
                                OfxPropertySetHandle* properties);
    OfxStatus (*paramSetGetPropertySet)(OfxParamSetHandle paramSet, OfxPropertySetHandle* properties);
    OfxStatus (*paramGetPropertySet)(OfxParamHandle param, OfxPropertySetHandle* properties);
    /* The compiler cannot check these pointers. An RGBA parameter needs four pointers to double
       and a Boolean one pointer to int; a pointer to float would have the host write eight bytes
       into four. */
    OfxStatus (*paramGetValue)(OfxParamHandle param, ...);
    OfxStatus (*paramGetValueAtTime)(OfxParamHandle param, OfxTime time, ...);
    OfxStatus (*paramGetDerivative)(OfxParamHandle param, OfxTime time, ...);
    /* Integrates the value from the first time to the second, which makes sense just for
       parameters made of doubles. */
    OfxStatus (*paramGetIntegral)(OfxParamHandle param, OfxTime from, OfxTime to, ...);
    /* Components go by value here. The ellipsis does not convert an int to double, so a Double
       parameter needs 1.0, not 1. */
    OfxStatus (*paramSetValue)(OfxParamHandle param, ...);
    /* Sets a key at the given time, replacing one that is already there, if the parameter can
       animate. */
    OfxStatus (*paramSetValueAtTime)(OfxParamHandle param, OfxTime time, ...);
    OfxStatus (*paramGetNumKeys)(OfxParamHandle param, unsigned int* count);
    /* Keys count from 0 in order of time, so the last of three has nthKey 2. */
    OfxStatus (*paramGetKeyTime)(OfxParamHandle param, unsigned int nthKey, OfxTime* time);
    /* A direction of 0 looks for a key exactly at time, a negative one for the nearest before it
       and a positive one for the nearest after it. */
    OfxStatus (*paramGetKeyIndex)(OfxParamHandle param, OfxTime time, int direction, int* index);
    OfxStatus (*paramDeleteKey)(OfxParamHandle param, OfxTime time);
    OfxStatus (*paramDeleteAllKeys)(OfxParamHandle param);
    /* The destination comes first. offset shifts the copied keys, so with 10 a key at 5 lands at
       15, and frames, unless null, limits the copy to keys within that range. */
    OfxStatus (*paramCopy)(OfxParamHandle to, OfxParamHandle from, OfxTime offset, const OfxRangeD* frames);
    /* Changes made up to paramEditEnd form one undo step labelled name, so the two calls must pair
       up on every path, early returns included. */
    OfxStatus (*paramEditBegin)(OfxParamSetHandle paramSet, const char* name);
    OfxStatus (*paramEditEnd)(OfxParamSetHandle paramSet);
} OfxParameterSuiteV1;

/* The suite and its object types */
#define kOfxParameterSuite "OfxParameterSuite"
#define kOfxTypeParameter "OfxTypeParameter"
#define kOfxTypeParameterInstance "OfxTypeParameterInstance"

/* Parameter types */
#define kOfxParamTypeInteger "OfxParamTypeInteger"
#define kOfxParamTypeDouble "OfxParamTypeDouble"
/* The value is an int, 0 or 1. Handing paramGetValue a pointer to a C++ bool would let the host
   write past it. */
#define kOfxParamTypeBoolean "OfxParamTypeBoolean"
/* The value is a zero-based index into the options, so inserting an option before others changes
   what saved projects select. StrChoice stores a string instead. */
#define kOfxParamTypeChoice "OfxParamTypeChoice"
#define kOfxParamTypeStrChoice "OfxParamTypeStrChoice"
#define kOfxParamTypeRGBA "OfxParamTypeRGBA"
#define kOfxParamTypeRGB "OfxParamTypeRGB"
#define kOfxParamTypeDouble2D "OfxParamTypeDouble2D"
#define kOfxParamTypeInteger2D "OfxParamTypeInteger2D"
#define kOfxParamTypeDouble3D "OfxParamTypeDouble3D"
#define kOfxParamTypeInteger3D "OfxParamTypeInteger3D"
#define kOfxParamTypeString "OfxParamTypeString"
#define kOfxParamTypeCustom "OfxParamTypeCustom"
#define kOfxParamTypeBytes "OfxParamTypeBytes"
/* Groups and pages arrange other parameters and have no value to get or set. */
#define kOfxParamTypeGroup "OfxParamTypeGroup"
#define kOfxParamTypePage "OfxParamTypePage"
/* Carries no value either; a press reaches the plug-in as kOfxActionInstanceChanged. */
#define kOfxParamTypePushButton "OfxParamTypePushButton"

/* Host properties */
#define kOfxParamHostPropSupportsCustomAnimation "OfxParamHostPropSupportsCustomAnimation"
#define kOfxParamHostPropSupportsStringAnimation "OfxParamHostPropSupportsStringAnimation"
#define kOfxParamHostPropSupportsBooleanAnimation "OfxParamHostPropSupportsBooleanAnimation"
#define kOfxParamHostPropSupportsChoiceAnimation "OfxParamHostPropSupportsChoiceAnimation"
#define kOfxParamHostPropSupportsCustomInteract "OfxParamHostPropSupportsCustomInteract"
#define kOfxParamHostPropMaxParameters "OfxParamHostPropMaxParameters"
#define kOfxParamHostPropMaxPages "OfxParamHostPropMaxPages"
#define kOfxParamHostPropPageRowColumnCount "OfxParamHostPropPageRowColumnCount"
#define kOfxParamHostPropSupportsStrChoiceAnimation "OfxParamHostPropSupportsStrChoiceAnimation"
#define kOfxParamHostPropSupportsStrChoice "OfxParamHostPropSupportsStrChoice"

/* Parameter properties */
#define kOfxParamPropInteractV1 "OfxParamPropInteractV1"
#define kOfxParamPropInteractSize "OfxParamPropInteractSize"
#define kOfxParamPropInteractSizeAspect "OfxParamPropInteractSizeAspect"
#define kOfxParamPropInteractMinimumSize "OfxParamPropInteractMinimumSize"
/* Hosts look the property up by this exact spelling, so it must stay, as must that of
   kOfxParamPropPersistant. */
#define kOfxParamPropInteractPreferedSize "OfxParamPropInteractPreferedSize"
#define kOfxParamPropType "OfxParamPropType"
/* Says whether the parameter may have keys at all, while kOfxParamPropIsAnimating tells whether an
   instance has some now. */
#define kOfxParamPropAnimates "OfxParamPropAnimates"
#define kOfxParamPropCanUndo "OfxParamPropCanUndo"
/* The plug-in sets this to 1 when its private data has moved ahead of the parameters, so the host
   knows that kOfxActionSyncPrivateData is needed before saving. */
#define kOfxPropParamSetNeedsSyncing "OfxPropParamSetNeedsSyncing"
#define kOfxParamPropIsAnimating "OfxParamPropIsAnimating"
#define kOfxParamPropPluginMayWrite "OfxParamPropPluginMayWrite"
#define kOfxParamPropPersistant "OfxParamPropPersistant"
#define kOfxParamPropEvaluateOnChange "OfxParamPropEvaluateOnChange"
#define kOfxParamPropSecret "OfxParamPropSecret"
#define kOfxParamPropScriptName "OfxParamPropScriptName"
#define kOfxParamPropCacheInvalidation "OfxParamPropCacheInvalidation"
#define kOfxParamPropHint "OfxParamPropHint"
#define kOfxParamPropDefault "OfxParamPropDefault"
#define kOfxParamPropDoubleType "OfxParamPropDoubleType"
#define kOfxParamPropDefaultCoordinateSystem "OfxParamPropDefaultCoordinateSystem"
#define kOfxParamPropHasHostOverlayHandle "OfxParamPropHasHostOverlayHandle"
/* This value keeps the leading k of the macro name, unlike its neighbours, and hosts match it in
   that form. */
#define kOfxParamPropUseHostOverlayHandle "kOfxParamPropUseHostOverlayHandle"
#define kOfxParamPropShowTimeMarker "OfxParamPropShowTimeMarker"
#define kOfxPluginPropParamPageOrder "OfxPluginPropParamPageOrder"
#define kOfxParamPropPageChild "OfxParamPropPageChild"
#define kOfxParamPropParent "OfxParamPropParent"
#define kOfxParamPropGroupOpen "OfxParamPropGroupOpen"
#define kOfxParamPropEnabled "OfxParamPropEnabled"
#define kOfxParamPropDataPtr "OfxParamPropDataPtr"
#define kOfxParamPropChoiceOption "OfxParamPropChoiceOption"
#define kOfxParamPropChoiceOrder "OfxParamPropChoiceOrder"
/* Holds the strings that a StrChoice parameter stores, matched by index with the labels in
   kOfxParamPropChoiceOption. */
#define kOfxParamPropChoiceEnum "OfxParamPropChoiceEnum"
#define kOfxParamPropMin "OfxParamPropMin"
#define kOfxParamPropMax "OfxParamPropMax"
/* The display limits set the range of a slider and may be narrower than kOfxParamPropMin and
   kOfxParamPropMax, which bound the value itself. */
#define kOfxParamPropDisplayMin "OfxParamPropDisplayMin"
#define kOfxParamPropDisplayMax "OfxParamPropDisplayMax"
#define kOfxParamPropIncrement "OfxParamPropIncrement"
#define kOfxParamPropDigits "OfxParamPropDigits"
#define kOfxParamPropDimensionLabel "OfxParamPropDimensionLabel"
#define kOfxParamPropIsAutoKeying "OfxParamPropIsAutoKeying"
/* The value leaves out the Interp of the macro name. */
#define kOfxParamPropCustomInterpCallbackV1 "OfxParamPropCustomCallbackV1"
#define kOfxParamPropStringMode "OfxParamPropStringMode"
#define kOfxParamPropStringFilePathExists "OfxParamPropStringFilePathExists"
#define kOfxParamPropCustomValue "OfxParamPropCustomValue"
#define kOfxParamPropInterpolationTime "OfxParamPropInterpolationTime"
/* Runs from 0 at the earlier key to 1 at the later one. */
#define kOfxParamPropInterpolationAmount "OfxParamPropInterpolationAmount"

/* Meanings of a double parameter */
#define kOfxParamDoubleTypePlain "OfxParamDoubleTypePlain"
#define kOfxParamDoubleTypeScale "OfxParamDoubleTypeScale"
#define kOfxParamDoubleTypeAngle "OfxParamDoubleTypeAngle"
#define kOfxParamDoubleTypeTime "OfxParamDoubleTypeTime"
#define kOfxParamDoubleTypeAbsoluteTime "OfxParamDoubleTypeAbsoluteTime"
#define kOfxParamDoubleTypeX "OfxParamDoubleTypeX"
#define kOfxParamDoubleTypeY "OfxParamDoubleTypeY"
#define kOfxParamDoubleTypeXAbsolute "OfxParamDoubleTypeXAbsolute"
#define kOfxParamDoubleTypeYAbsolute "OfxParamDoubleTypeYAbsolute"
#define kOfxParamDoubleTypeXY "OfxParamDoubleTypeXY"
#define kOfxParamDoubleTypeXYAbsolute "OfxParamDoubleTypeXYAbsolute"
#define kOfxParamCoordinatesCanonical "OfxParamCoordinatesCanonical"
/* A normalised default is scaled by the project size: 0.5 across a project 1920 wide gives 960. */
#define kOfxParamCoordinatesNormalised "OfxParamCoordinatesNormalised"

/* Modes of a string parameter */
#define kOfxParamStringIsSingleLine "OfxParamStringIsSingleLine"
#define kOfxParamStringIsMultiLine "OfxParamStringIsMultiLine"
#define kOfxParamStringIsFilePath "OfxParamStringIsFilePath"
#define kOfxParamStringIsDirectoryPath "OfxParamStringIsDirectoryPath"
#define kOfxParamStringIsLabel "OfxParamStringIsLabel"
#define kOfxParamStringIsRichTextFormat "OfxParamStringIsRichTextFormat"

/* Cache invalidation */
#define kOfxParamInvalidateValueChange "OfxParamInvalidateValueChange"
/* A change also spoils cached frames after the time it was made, as in an effect that accumulates
   over time. */
#define kOfxParamInvalidateValueChangeToEnd "OfxParamInvalidateValueChangeToEnd"
#define kOfxParamInvalidateAll "OfxParamInvalidateAll"

/* Page layout */
#define kOfxParamPageSkipRow "OfxParamPageSkipRow"
/* Listed among a page's children in place of a parameter name to leave a gap in the layout. */
#define kOfxParamPageSkipColumn "OfxParamPageSkipColumn"

#ifdef __cplusplus
}
#endif

#endif
