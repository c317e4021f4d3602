// The Metal Shading Language as C++ for clang, as far as this project's programs use it: vector types with swizzles,
// the address-space qualifiers, textures and samplers, threadgroup barriers and the standard maths functions.
//
// The library builder has already preprocessed a program's text when it puts this in front of it, so the macros here
// only meet the expanded text. It also rewrites threadgroup storage into __vl_threadgroup_storage, and appends the
// functions that take a kernel's arguments from their binding slots.
#ifndef VL_METAL_PRELUDE_H
#define VL_METAL_PRELUDE_H

#include "vl_metal_abi.h"

typedef unsigned int uint;
typedef unsigned short ushort;
typedef unsigned char uchar;

#define __VL_VECTORS(scalar)                                      \
    typedef scalar scalar##2 __attribute__((ext_vector_type(2))); \
    typedef scalar scalar##3 __attribute__((ext_vector_type(3))); \
    typedef scalar scalar##4 __attribute__((ext_vector_type(4)));
__VL_VECTORS(float)
__VL_VECTORS(int)
__VL_VECTORS(uint)
__VL_VECTORS(short)
__VL_VECTORS(ushort)
#undef __VL_VECTORS
// A comparison of vectors gives a vector of signed integers of the same width.
typedef int2 bool2;
typedef int3 bool3;
typedef int4 bool4;
// The aligned(4) lowers the alignment to that of one float, so a struct can hold these at any
// float's offset, where a float4 would be moved on to a multiple of 16. To templates the typedef
// is the same type as float4, so the traits below cover it.
typedef float packed_float2 __attribute__((ext_vector_type(2), aligned(4)));
typedef float packed_float4 __attribute__((ext_vector_type(4), aligned(4)));

// What a vector is made of. A plain trait: clang cannot mangle its type-trait built-ins in a return type.
template <class T>
struct __vl_vector {
    static constexpr int size = 1;
    typedef T element;
};
#define __VL_VECTOR_TRAIT(type, scalar, n) \
    template <>                            \
    struct __vl_vector<type> {             \
        static constexpr int size = n;     \
        typedef scalar element;            \
    };
#define __VL_VECTOR_TRAITS(scalar)          \
    __VL_VECTOR_TRAIT(scalar##2, scalar, 2) \
    __VL_VECTOR_TRAIT(scalar##3, scalar, 3) \
    __VL_VECTOR_TRAIT(scalar##4, scalar, 4)
__VL_VECTOR_TRAITS(float)
__VL_VECTOR_TRAITS(int)
__VL_VECTOR_TRAITS(uint)
__VL_VECTOR_TRAITS(short)
__VL_VECTOR_TRAITS(ushort)
#undef __VL_VECTOR_TRAITS
#undef __VL_VECTOR_TRAIT

template <class T>
struct __vl_enable {};
template <>
struct __vl_enable<float> {
    typedef void type;
};

// Vector constructors: float4(x, y, z, w), float4(v.xyz, 1.0f), float3(0.0f), float3(an_int3), ...
template <class V>
struct __vl_builder {
    typedef typename __vl_vector<V>::element E;
    static constexpr int size = __vl_vector<V>::size;
    E e[size > 1 ? size : 1];
    int n = 0;

    template <class T>
    void add(T value) {
        constexpr int parts = __vl_vector<T>::size;
        if constexpr (parts == 1) {
            if (n < size) e[n++] = static_cast<E>(value);
        } else {
            // The bound on n keeps a single argument with too many components from writing past e:
            // a float2 made from a float4 takes the first two.
            for (int i = 0; i < parts && n < size; ++i) e[n++] = static_cast<E>(value[i]);
        }
    }
};

template <class V, class... A>
inline V __vl_make(A... parts) {
    // Adds up the components of all arguments: float4(v.xyz, 1.0f) counts 3 + 1 = 4 and passes the
    // check below, while float4(v.xy, 1.0f) counts 3 and does not compile. A lone argument is let
    // through whatever its size, for conversions and for the broadcast below.
    constexpr int count = (0 + ... + __vl_vector<A>::size);
    static_assert(sizeof...(A) == 1 || count == __vl_vector<V>::size,
                  "a vector constructor needs as many components as the vector has");
    __vl_builder<V> b;
    (b.add(parts), ...);
    // One scalar fills the whole vector: for float3(0.0f) the builder has set only e[0], which is
    // copied here to e[1] and e[2].
    if (sizeof...(A) == 1 && count == 1) {
        for (int i = 1; i < b.size; ++i) b.e[i] = b.e[0];
    }
    V v;
    for (int i = 0; i < b.size; ++i) v[i] = b.e[i];
    return v;
}

namespace metal {

// Scalars and vectors of every element type, one element at a time.
template <class V, class F>
inline V __vl_map(V v, F f) {
    // The branch has to be if constexpr, since a plain float has no v[i] and the other branch
    // would not compile for it. v is the function's own copy, so it can be overwritten in place.
    if constexpr (__vl_vector<V>::size == 1) {
        return f(v);
    } else {
        for (int i = 0; i < __vl_vector<V>::size; ++i) v[i] = f(v[i]);
        return v;
    }
}
template <class V, class F>
inline V __vl_map(V a, V b, F f) {
    if constexpr (__vl_vector<V>::size == 1) {
        return f(a, b);
    } else {
        for (int i = 0; i < __vl_vector<V>::size; ++i) a[i] = f(a[i], b[i]);
        return a;
    }
}
template <class V, class F>
inline V __vl_map(V a, V b, V c, F f) {
    if constexpr (__vl_vector<V>::size == 1) {
        return f(a, b, c);
    } else {
        for (int i = 0; i < __vl_vector<V>::size; ++i) a[i] = f(a[i], b[i], c[i]);
        return a;
    }
}

// One overload per float type, so that arguments convert as they do in Metal.
#define __VL_FOR_FLOATS(define) define(float) define(float2) define(float3) define(float4)
#define __VL_FOR_INTEGERS(define) \
    define(int) define(int2) define(int3) define(int4) define(uint) define(uint2) define(uint3) define(uint4)

// The expression is written for one float called x: the lambda's parameter hides the outer x,
// which may be a vector.
#define __VL_UNARY(name, expression)                            \
    template <class T>                                          \
    inline T __vl_##name(T x) {                                 \
        return __vl_map(x, [](float x) { return expression; }); \
    }
#define __VL_UNARY_OVERLOADS(T)                   \
    inline T sqrt(T x) { return __vl_sqrt(x); }   \
    inline T rsqrt(T x) { return __vl_rsqrt(x); } \
    inline T fabs(T x) { return __vl_fabs(x); }   \
    inline T abs(T x) { return __vl_fabs(x); }    \
    inline T exp(T x) { return __vl_exp(x); }     \
    inline T exp2(T x) { return __vl_exp2(x); }   \
    inline T exp10(T x) { return __vl_exp10(x); } \
    inline T log(T x) { return __vl_log(x); }     \
    inline T log2(T x) { return __vl_log2(x); }   \
    inline T log10(T x) { return __vl_log10(x); } \
    inline T sin(T x) { return __vl_sin(x); }     \
    inline T cos(T x) { return __vl_cos(x); }     \
    inline T tan(T x) { return __vl_tan(x); }     \
    inline T asin(T x) { return __vl_asin(x); }   \
    inline T acos(T x) { return __vl_acos(x); }   \
    inline T atan(T x) { return __vl_atan(x); }   \
    inline T sinh(T x) { return __vl_sinh(x); }   \
    inline T cosh(T x) { return __vl_cosh(x); }   \
    inline T tanh(T x) { return __vl_tanh(x); }   \
    inline T asinh(T x) { return __vl_asinh(x); } \
    inline T acosh(T x) { return __vl_acosh(x); } \
    inline T atanh(T x) { return __vl_atanh(x); } \
    inline T floor(T x) { return __vl_floor(x); } \
    inline T ceil(T x) { return __vl_ceil(x); }   \
    inline T trunc(T x) { return __vl_trunc(x); } \
    inline T round(T x) { return __vl_round(x); } \
    inline T rint(T x) { return __vl_rint(x); }   \
    inline T fract(T x) { return __vl_fract(x); } \
    inline T sign(T x) { return __vl_sign(x); }   \
    inline T saturate(T x) { return __vl_saturate(x); }

// fract, near the end of this list, caps its result: for x = -1e-9f the difference x - floor(x)
// rounds to 1.0f, and fminf brings it down to the largest float below 1. sign returns 0 for NaN,
// through the x == x test, and keeps the sign of a zero. saturate turns NaN into 0, because fmaxf
// then returns its other argument.
__VL_UNARY(sqrt, __builtin_sqrtf(x))
__VL_UNARY(rsqrt, 1.0f / __builtin_sqrtf(x))
__VL_UNARY(fabs, __builtin_fabsf(x))
__VL_UNARY(exp, __builtin_expf(x))
__VL_UNARY(exp2, __builtin_exp2f(x))
__VL_UNARY(exp10, __builtin_powf(10.0f, x))
__VL_UNARY(log, __builtin_logf(x))
__VL_UNARY(log2, __builtin_log2f(x))
__VL_UNARY(log10, __builtin_log10f(x))
__VL_UNARY(sin, __builtin_sinf(x))
__VL_UNARY(cos, __builtin_cosf(x))
__VL_UNARY(tan, __builtin_tanf(x))
__VL_UNARY(asin, __builtin_asinf(x))
__VL_UNARY(acos, __builtin_acosf(x))
__VL_UNARY(atan, __builtin_atanf(x))
__VL_UNARY(sinh, __builtin_sinhf(x))
__VL_UNARY(cosh, __builtin_coshf(x))
__VL_UNARY(tanh, __builtin_tanhf(x))
__VL_UNARY(asinh, __builtin_asinhf(x))
__VL_UNARY(acosh, __builtin_acoshf(x))
__VL_UNARY(atanh, __builtin_atanhf(x))
__VL_UNARY(floor, __builtin_floorf(x))
__VL_UNARY(ceil, __builtin_ceilf(x))
__VL_UNARY(trunc, __builtin_truncf(x))
__VL_UNARY(round, __builtin_roundf(x))
__VL_UNARY(rint, __builtin_rintf(x))
__VL_UNARY(fract, __builtin_fminf(x - __builtin_floorf(x), 0x1.fffffep-1f))
__VL_UNARY(sign, x > 0.0f ? 1.0f : x < 0.0f ? -1.0f : x == x ? x : 0.0f)
__VL_UNARY(saturate, __builtin_fminf(__builtin_fmaxf(x, 0.0f), 1.0f))
__VL_FOR_FLOATS(__VL_UNARY_OVERLOADS)
#undef __VL_UNARY_OVERLOADS
#undef __VL_UNARY

#define __VL_BINARY(name, expression)                                       \
    template <class T>                                                      \
    inline T __vl_##name(T x, T y) {                                        \
        return __vl_map(x, y, [](float x, float y) { return expression; }); \
    }
#define __VL_BINARY_OVERLOADS(T)                                \
    inline T pow(T x, T y) { return __vl_pow(x, y); }           \
    inline T powr(T x, T y) { return __vl_pow(x, y); }          \
    inline T fmin(T x, T y) { return __vl_fmin(x, y); }         \
    inline T fmax(T x, T y) { return __vl_fmax(x, y); }         \
    inline T min(T x, T y) { return __vl_fmin(x, y); }          \
    inline T max(T x, T y) { return __vl_fmax(x, y); }          \
    inline T fmod(T x, T y) { return __vl_fmod(x, y); }         \
    inline T atan2(T y, T x) { return __vl_atan2(y, x); }       \
    inline T copysign(T x, T y) { return __vl_copysign(x, y); } \
    inline T step(T edge, T x) { return __vl_step(edge, x); }

__VL_BINARY(pow, __builtin_powf(x, y))
__VL_BINARY(fmin, __builtin_fminf(x, y))
__VL_BINARY(fmax, __builtin_fmaxf(x, y))
__VL_BINARY(fmod, __builtin_fmodf(x, y))
__VL_BINARY(atan2, __builtin_atan2f(x, y))
__VL_BINARY(copysign, __builtin_copysignf(x, y))
__VL_BINARY(step, y < x ? 0.0f : 1.0f)
__VL_FOR_FLOATS(__VL_BINARY_OVERLOADS)
#undef __VL_BINARY_OVERLOADS
#undef __VL_BINARY

#define __VL_TERNARY_OVERLOADS(T)                                                                                 \
    inline T clamp(T x, T lo, T hi) {                                                                             \
        return __vl_map(x, lo, hi,                                                                                \
                        [](float x, float lo, float hi) { return __builtin_fminf(__builtin_fmaxf(x, lo), hi); }); \
    }                                                                                                             \
    inline T mix(T x, T y, T a) { return x + (y - x) * a; }                                                       \
    inline T fma(T a, T b, T c) {                                                                                 \
        return __vl_map(a, b, c, [](float a, float b, float c) { return __builtin_fmaf(a, b, c); });              \
    }                                                                                                             \
    inline T smoothstep(T edge0, T edge1, T x) {                                                                  \
        const T t = clamp((x - edge0) / (edge1 - edge0), T(0.0f), T(1.0f));                                       \
        return t * t * (3.0f - 2.0f * t);                                                                         \
    }
__VL_FOR_FLOATS(__VL_TERNARY_OVERLOADS)
#undef __VL_TERNARY_OVERLOADS

#define __VL_INTEGER_OVERLOADS(T)                                            \
    inline T min(T x, T y) {                                                 \
        return __vl_map(x, y, [](auto x, auto y) { return x < y ? x : y; }); \
    }                                                                        \
    inline T max(T x, T y) {                                                 \
        return __vl_map(x, y, [](auto x, auto y) { return x > y ? x : y; }); \
    }                                                                        \
    inline T clamp(T x, T lo, T hi) { return min(max(x, lo), hi); }          \
    inline T abs(T x) {                                                      \
        return __vl_map(x, [](auto x) { return x < 0 ? -x : x; });           \
    }
__VL_FOR_INTEGERS(__VL_INTEGER_OVERLOADS)
#undef __VL_INTEGER_OVERLOADS

// Classification and selection. Vector results are integer vectors, as the comparison operators give.
inline bool isnan(float x) { return __builtin_isnan(x); }
inline bool isinf(float x) { return __builtin_isinf(x); }
inline bool isfinite(float x) { return __builtin_isfinite(x); }
inline bool signbit(float x) { return __builtin_signbit(x); }
// Vector comparisons set a component to -1 where they hold and to 0 elsewhere, so all and any test
// for non-zero. A NaN differs from itself, which is how isnan finds it, and it fails the < in
// isfinite too. select compares c with 0 first, so a mask made of 1s works like one from a
// comparison. normalize divides by the length, so a zero vector gives NaNs. reflect calls its
// normal n_ because n is the macro's parameter and would be replaced by a digit.
#define __VL_CLASSIFY_OVERLOADS(n)                                                          \
    inline int##n isnan(float##n v) { return v != v; }                                      \
    inline int##n isinf(float##n v) { return fabs(v) == float##n(__builtin_inff()); }       \
    inline int##n isfinite(float##n v) { return fabs(v) < float##n(__builtin_inff()); }     \
    inline bool all(int##n v) {                                                             \
        for (int i = 0; i < n; ++i)                                                         \
            if (!v[i]) return false;                                                        \
        return true;                                                                        \
    }                                                                                       \
    inline bool any(int##n v) {                                                             \
        for (int i = 0; i < n; ++i)                                                         \
            if (v[i]) return true;                                                          \
        return false;                                                                       \
    }                                                                                       \
    inline float##n select(float##n a, float##n b, int##n c) { return c != 0 ? b : a; }     \
    inline int##n select(int##n a, int##n b, int##n c) { return c != 0 ? b : a; }           \
    inline float##n select(float##n a, float##n b, bool c) { return c ? b : a; }            \
    inline float dot(float##n a, float##n b) {                                              \
        float sum = 0.0f;                                                                   \
        for (int i = 0; i < n; ++i) sum += a[i] * b[i];                                     \
        return sum;                                                                         \
    }                                                                                       \
    inline float length_squared(float##n v) { return dot(v, v); }                           \
    inline float length(float##n v) { return __builtin_sqrtf(dot(v, v)); }                  \
    inline float distance(float##n a, float##n b) { return length(a - b); }                 \
    inline float distance_squared(float##n a, float##n b) { return length_squared(a - b); } \
    inline float##n normalize(float##n v) { return v / length(v); }                         \
    inline float##n reflect(float##n i, float##n n_) { return i - 2.0f * dot(n_, i) * n_; }
__VL_CLASSIFY_OVERLOADS(2)
__VL_CLASSIFY_OVERLOADS(3)
__VL_CLASSIFY_OVERLOADS(4)
#undef __VL_CLASSIFY_OVERLOADS
inline float select(float a, float b, bool c) { return c ? b : a; }
// b is the value for true, the reverse of the order in ?:, so select(1, 2, true) is 2.
inline int select(int a, int b, bool c) { return c ? b : a; }
inline uint select(uint a, uint b, bool c) { return c ? b : a; }
// Calls __vl_make by name, as the float3(...) macro is defined only at the end of the prelude.
inline float3 cross(float3 a, float3 b) {
    return __vl_make<float3>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Keeps the bits and changes only the type: as_type<uint>(1.0f) is 0x3F800000, where a cast would
// give 1.
template <class To, class From>
inline To as_type(From value) {
    static_assert(sizeof(To) == sizeof(From), "as_type needs types of one size");
    return __builtin_bit_cast(To, value);
}

#undef __VL_FOR_FLOATS
#undef __VL_FOR_INTEGERS

// Samplers: only what this back end implements can be asked for.
enum class coord { normalized, pixel };
enum class address { clamp_to_edge, clamp_to_zero };
enum class filter { nearest, linear };
enum class mag_filter { nearest, linear };
enum class min_filter { nearest, linear };
enum class mip_filter { none, nearest, linear };

struct sampler {
    // Applies the settings from left to right, each through the set overload for its type, so a
    // later one wins: sampler(filter::linear, mag_filter::nearest) first makes both filters linear
    // and then sets magnify back to nearest.
    template <class... Settings>
    constexpr sampler(Settings... settings) {
        (set(settings), ...);
    }
    constexpr void set(enum coord value) { coordinates = value; }
    constexpr void set(enum address value) { addressing = value; }
    constexpr void set(enum filter value) { magnify = minify = value; }
    constexpr void set(enum mag_filter value) {
        magnify = value == mag_filter::linear ? filter::linear : filter::nearest;
    }
    constexpr void set(enum min_filter value) {
        minify = value == min_filter::linear ? filter::linear : filter::nearest;
    }
    constexpr void set(enum mip_filter value) { mips = value; }

    // What a sampler has when the program names no setting. With mips at none, sample() ignores
    // the level it is given and reads level 0.
    enum coord coordinates = coord::normalized;
    enum address addressing = address::clamp_to_edge;
    enum filter magnify = filter::nearest, minify = filter::nearest;
    enum mip_filter mips = mip_filter::none;
};

struct level {
    explicit level(float lod) : lod(lod) {}
    float lod;
};

enum class access { sample, read, write, read_write };

// Only declared, and defined below for float alone, so a texture of another element type does not
// compile.
template <class T, access A = access::sample>
struct texture2d;

/// RGBA float textures, the only kind the engine makes. Sampling follows the OpenCL rules for linear filtering.
template <access A>
struct texture2d<float, A> {
    // Keeps the pointer without owning it, so the texture has to outlive this object; copies refer
    // to the same storage.
    explicit texture2d(const vl_metal_texture* texture) : _texture(texture) {}

    // lod is used as an index without a check, here and in read() and write(), so it must be below
    // get_num_mip_levels().
    uint get_width(uint lod = 0) const { return _texture->levels[lod].width; }
    uint get_height(uint lod = 0) const { return _texture->levels[lod].height; }
    uint get_num_mip_levels() const { return _texture->level_count; }

    float4 read(uint2 position, uint lod = 0) const {
        const vl_metal_level& l = _texture->levels[lod];
        return texel(l, position.x, position.y);
    }
    float4 read(ushort2 position, uint lod = 0) const { return read(uint2{position.x, position.y}, lod); }

    void write(float4 value, uint2 position, uint lod = 0) const {
        const vl_metal_level& l = _texture->levels[lod];
        // Writes outside the level are dropped. One comparison per axis is enough, as the
        // coordinates are unsigned: a -1 has become 4294967295 and is caught as too large.
        if (position.x >= l.width || position.y >= l.height) return;
        // Four floats per texel, row after row: in a level 5 wide, texel (2, 1) starts at float 4
        // * (1 * 5 + 2) = 28. The cast makes the multiplication run in size_t instead of in 32-bit
        // unsigned arithmetic.
        float* t = l.texels + 4 * (static_cast<size_t>(position.y) * l.width + position.x);
        t[0] = value.x;
        t[1] = value.y;
        t[2] = value.z;
        t[3] = value.w;
    }
    void write(float4 value, ushort2 position, uint lod = 0) const { write(value, uint2{position.x, position.y}, lod); }

    float4 sample(sampler s, float2 position) const { return sample(s, position, level(0.0f)); }

    float4 sample(sampler s, float2 position, level lod) const {
        // Pixel coordinates address level 0 alone, since sampleLevel() does not scale them to the
        // size of a level.
        if (s.coordinates == coord::pixel || s.mips == mip_filter::none) return sampleLevel(s, position, 0);
        const int last = static_cast<int>(_texture->level_count) - 1;
        // Clamps the request to the levels that exist. A NaN becomes level 0, because fmaxf
        // returns its other argument.
        const float l = __builtin_fminf(__builtin_fmaxf(lod.lod, 0.0f), static_cast<float>(last));
        if (s.mips == mip_filter::nearest) return sampleLevel(s, position, static_cast<int>(__builtin_roundf(l)));
        const int below = static_cast<int>(__builtin_floorf(l));
        const float a = l - static_cast<float>(below);
        const float4 lower = sampleLevel(s, position, below);
        // For l = 1.25 this is level 1 plus a quarter of the way to level 2. When l is whole, a is
        // 0 and the next level is not read; at the last level there would be none to read.
        return a > 0.0f ? lower + (sampleLevel(s, position, below + 1) - lower) * a : lower;
    }

private:
    static float4 texel(const vl_metal_level& l, uint x, uint y) {
        if (x >= l.width || y >= l.height) return float4{0.0f, 0.0f, 0.0f, 0.0f};
        const float* t = l.texels + 4 * (static_cast<size_t>(y) * l.width + x);
        return float4{t[0], t[1], t[2], t[3]};
    }

    // Takes signed coordinates, as filtering also steps to texels left of and above the level. In
    // a level 4 wide, clamp_to_edge turns x = -1 into 0 and x = 4 into 3, while clamp_to_zero
    // returns zeros for both. In an empty level the clamped coordinate still fails the test in
    // texel(), so the result is zeros.
    static float4 addressed(const vl_metal_level& l, sampler s, int x, int y) {
        const int w = static_cast<int>(l.width), h = static_cast<int>(l.height);
        if (s.addressing == address::clamp_to_zero && (x < 0 || y < 0 || x >= w || y >= h)) {
            return float4{0.0f, 0.0f, 0.0f, 0.0f};
        }
        return texel(l, x < 0 ? 0 : x >= w ? w - 1 : x, y < 0 ? 0 : y >= h ? h - 1 : y);
    }

    float4 sampleLevel(sampler s, float2 position, int lod) const {
        const vl_metal_level& l = _texture->levels[lod];
        float u = position.x, v = position.y;
        // Scales by this level's own size, so that one normalized position meets the same place in
        // each mip level: 0.5 is 4.0 in a level 8 wide and 2.0 in the next, 4 wide.
        if (s.coordinates == coord::normalized) {
            u *= static_cast<float>(l.width);
            v *= static_cast<float>(l.height);
        }
        if (s.magnify == filter::nearest) {
            // floorf rather than a bare cast, which would round towards zero: -0.3 has to become
            // texel -1, outside the level, and not texel 0.
            return addressed(l, s, static_cast<int>(__builtin_floorf(u)), static_cast<int>(__builtin_floorf(v)));
        }
        // Texel centres lie at halves, so after this shift a whole number means a centre. u = 2.5
        // becomes 2.0 and takes texel 2 alone; u = 3.0 becomes 2.5 and takes half of texel 2 and
        // half of texel 3.
        u -= 0.5f;
        v -= 0.5f;
        const float x0 = __builtin_floorf(u), y0 = __builtin_floorf(v);
        const float a = u - x0, b = v - y0;
        const int i = static_cast<int>(x0), j = static_cast<int>(y0);
        // Blends the 2 by 2 texels around the point with weights that add up to 1: for a = 0.25
        // and b = 0.5 they are 0.375, 0.125, 0.375 and 0.125. Under clamp_to_zero the neighbours
        // outside count as zeros, so the colour fades out across the border.
        return (1.0f - a) * (1.0f - b) * addressed(l, s, i, j) + a * (1.0f - b) * addressed(l, s, i + 1, j) +
               (1.0f - a) * b * addressed(l, s, i, j + 1) + a * b * addressed(l, s, i + 1, j + 1);
    }

    const vl_metal_texture* _texture;
};

enum class mem_flags { mem_none = 0, mem_device = 1, mem_threadgroup = 2, mem_texture = 4 };
constexpr mem_flags operator|(mem_flags a, mem_flags b) { return mem_flags(int(a) | int(b)); }

}  // namespace metal

// The dispatch that the calling thread is running, for the barriers.
inline thread_local const vl_metal_dispatch* __vl_current_dispatch;

namespace metal {
// The flags make no difference: a group's threads run in turn as fibers on one worker, so what one
// has written the next can read. runWithBarriers puts the barrier function into the copy of the
// dispatch that it passes to run_thread, and __vl_current_dispatch has to point at that copy
// before a kernel gets here.
inline void threadgroup_barrier(mem_flags) { __vl_current_dispatch->barrier(__vl_current_dispatch->scheduler); }
// Waits for the whole threadgroup, which is more than a simdgroup needs, so all of the group's
// threads have to reach it.
inline void simdgroup_barrier(mem_flags flags) { threadgroup_barrier(flags); }
}  // namespace metal

// What a kernel asks for by the attributes of its arguments.
struct __vl_thread_ids {
    vl_metal_size thread_position_in_grid, thread_position_in_threadgroup, threadgroup_position_in_grid,
        threads_per_threadgroup, threadgroups_per_grid, threads_per_grid;
    unsigned thread_index_in_threadgroup;
};

// T is the type of the kernel's argument. A scalar gets x alone and a two-component vector gets x
// and y; T may have at most three components, as many as parts holds.
template <class T>
inline T __vl_attribute(vl_metal_size v) {
    if constexpr (__vl_vector<T>::size == 1) {
        return static_cast<T>(v.x);
    } else {
        T t;
        const unsigned parts[3] = {v.x, v.y, v.z};
        for (int i = 0; i < __vl_vector<T>::size; ++i) t[i] = static_cast<typename __vl_vector<T>::element>(parts[i]);
        return t;
    }
}
template <class T>
inline T __vl_attribute(unsigned v) {
    return static_cast<T>(v);
}

inline __vl_thread_ids __vl_ids(const vl_metal_dispatch* d, vl_metal_size group, vl_metal_size thread) {
    const vl_metal_size size = d->threads_per_threadgroup, groups = d->threadgroups_per_grid;
    __vl_thread_ids ids;
    // In groups of 8 by 4 by 1, thread (3, 2, 0) of group (1, 1, 0) stands at (1 * 8 + 3, 1 * 4 +
    // 2, 0) = (11, 6, 0) in the grid.
    ids.thread_position_in_grid = {group.x * size.x + thread.x, group.y * size.y + thread.y,
                                   group.z * size.z + thread.z};
    ids.thread_position_in_threadgroup = thread;
    ids.threadgroup_position_in_grid = group;
    ids.threads_per_threadgroup = size;
    ids.threadgroups_per_grid = groups;
    ids.threads_per_grid = {groups.x * size.x, groups.y * size.y, groups.z * size.z};
    // Counts along x first, then y, then z: in a group of 8 by 4 by 1, thread (3, 2, 0) has index
    // (0 * 4 + 2) * 8 + 3 = 19. This undoes the split in runWithBarriers, so there the index is
    // also the fiber's place in its vector.
    ids.thread_index_in_threadgroup = (thread.z * size.y + thread.y) * size.x + thread.x;
    return ids;
}

// The qualifiers. Kernels do not need to be visible outside their library.
#define kernel static
#define device
// The address spaces disappear: device, thread and threadgroup expand to nothing, and constant
// only keeps its promise not to write. From here on these words are gone from the text, so code
// that uses thread as a name, as __vl_ids does, has to stand above.
#define constant const
#define thread
#define threadgroup
// One copy per worker: a group stays on one worker, so its threads share the variable, while
// groups on other workers have their own. It is not reset between groups, so a kernel can find
// what an earlier group on that worker left there.
#define __vl_threadgroup_storage static thread_local

// Vector constructors; they have to come last, after every use of the types' names in this file.
#define float2(...) __vl_make<float2>(__VA_ARGS__)
// A macro with parameters expands only where a parenthesis follows its name, so float3 v and
// __vl_make<float3> still mean the type, while float3(x, y, z) becomes a call.
#define float3(...) __vl_make<float3>(__VA_ARGS__)
#define float4(...) __vl_make<float4>(__VA_ARGS__)
#define int2(...) __vl_make<int2>(__VA_ARGS__)
#define int3(...) __vl_make<int3>(__VA_ARGS__)
#define int4(...) __vl_make<int4>(__VA_ARGS__)
#define uint2(...) __vl_make<uint2>(__VA_ARGS__)
#define uint3(...) __vl_make<uint3>(__VA_ARGS__)
#define uint4(...) __vl_make<uint4>(__VA_ARGS__)
#define short2(...) __vl_make<short2>(__VA_ARGS__)
#define ushort2(...) __vl_make<ushort2>(__VA_ARGS__)
#define packed_float4(...) __vl_make<packed_float4>(__VA_ARGS__)

#endif
