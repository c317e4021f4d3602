// What the CPU back end of Metal and a library that it compiled hand each other. Plain C, so that both sides agree on
// the layout whatever compiled them.
#ifndef VL_METAL_ABI_H
#define VL_METAL_ABI_H

#include <stddef.h>

#define VL_METAL_ABI_VERSION 1
#define VL_METAL_BINDING_SLOTS 31
#define VL_METAL_MAX_LEVELS 16

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    unsigned x, y, z;
} vl_metal_size;

/// One mip level of an RGBA float texture: rows packed end to end.
typedef struct {
    float* texels;
    unsigned width, height;
} vl_metal_level;

/// A texture, or a view of a texture's first levels; views share the levels' storage.
typedef struct {
    unsigned level_count;
    vl_metal_level levels[VL_METAL_MAX_LEVELS];
} vl_metal_texture;

/// The bindings and the geometry of one dispatch.
typedef struct vl_metal_dispatch {
    void* buffers[VL_METAL_BINDING_SLOTS];
    size_t buffer_lengths[VL_METAL_BINDING_SLOTS];
    const vl_metal_texture* textures[VL_METAL_BINDING_SLOTS];
    vl_metal_size threadgroups_per_grid;
    vl_metal_size threads_per_threadgroup;
    /// Suspends the calling thread of a group until all of the group's threads have called it.
    void (*barrier)(void* scheduler);
    void* scheduler;
} vl_metal_dispatch;

enum { VL_METAL_BUFFER_BINDING, VL_METAL_TEXTURE_BINDING };

/// An argument that a kernel takes from a binding slot.
typedef struct {
    int kind;
    int index;
    size_t min_bytes;  ///< For an argument taken by reference, the size of its type; else 0.
    const char* name;
} vl_metal_binding;

typedef struct {
    const char* name;
    int binding_count;
    const vl_metal_binding* bindings;
    /// Whether the library's text waits at barriers anywhere. If so, each thread of a group needs a stack of its own.
    int uses_barriers;
    /// Runs the group's threads one after the other. Only for libraries without barriers.
    void (*run_group)(const vl_metal_dispatch* dispatch, vl_metal_size group);
    /// Runs one thread of a group.
    void (*run_thread)(const vl_metal_dispatch* dispatch, vl_metal_size group, vl_metal_size thread);
} vl_metal_entry;

typedef struct {
    int abi_version;
    int entry_count;
    const vl_metal_entry* entries;
} vl_metal_library;

/// Every library exports this.
#define VL_METAL_LIBRARY_SYMBOL "vl_metal_library_table"

#ifdef __cplusplus
}
#endif

#endif
