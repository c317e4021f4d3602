/* OpenFX 1.5: general-purpose memory from the host. */
#ifndef VL_OFX_MEMORY_H
#define VL_OFX_MEMORY_H

#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMemorySuite "OfxMemorySuite"

typedef struct OfxMemorySuiteV1 {
    /* This memory must go back through memoryFree, not free or delete, because the host may use an
       allocator of its own. */
    OfxStatus (*memoryAlloc)(void* handle, size_t byteCount, void** data);
    OfxStatus (*memoryFree)(void* data);
} OfxMemorySuiteV1;

#ifdef __cplusplus
}
#endif

#endif
