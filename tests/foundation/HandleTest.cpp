// Every suite function that takes a handle, given handles that are null, made up, stale or of another kind.
#include "host/Instance.h"
#include "host/Suites.h"
#include "tests/support/TestSupport.h"

namespace vl::test {
namespace {

using Call = std::function<OfxStatus(void*)>;

/// What a call's handle should be.
enum class Takes { Param, Other, OtherOrNull };

// One row of the table that the tests walk. The call has every argument bound but the handle, so
// one loop can pass the same wrong handle to each function, and the name tells which row failed.
struct SuiteCall {
    const char* name;
    Takes takes;
    Call call;
};

// The fixture keeps a live plug-in and instance behind the calls, so a refusal can only come from
// the handle under test. GoogleTest builds it anew for each test, so what one test writes into the
// members doesn't reach the next.
struct Handles : testing::Test {
    // Gives a bare pointer the handle type a suite function expects, with no check of what it
    // points to. The default type lets the property suite's rows say as(h) and no more.
    template <class Handle = OfxPropertySetHandle>
    static Handle as(void* handle) {
        return static_cast<Handle>(handle);
    }

    /// Every call, with the handle under test in the place named; the other arguments are good.
    std::vector<SuiteCall> calls() {
        // The lambdas below capture these four by reference and run after calls() has returned.
        // That works only while the suites themselves live longer than the table.
        const auto& p = host::propertySuite();
        const auto& e = host::imageEffectSuite();
        const auto& m = host::parameterSuite();
        const auto& t = host::multiThreadSuite();
        using Effect = OfxImageEffectHandle;
        using Clip = OfxImageClipHandle;
        using Param = OfxParamHandle;
        using Set = OfxParamSetHandle;
        using Memory = OfxImageMemoryHandle;
        // The lambdas also capture the fixture and write into its members, so the table must not
        // outlive the test that asked for it. A function that takes two handles gets a row for
        // each: paramCopy appears as "to" and "from", with the good gain handle in the other
        // place. The rows marked OtherOrNull are those where null is a legitimate handle. A new
        // suite function needs a row here to be covered by the loops below.
        return {
            {"propSetInt", Takes::Other, [&](void* h) { return p.propSetInt(as(h), kOfxPropTime, 0, 1); }},
            {"propGetString", Takes::Other, [&](void* h) { return p.propGetString(as(h), kOfxPropName, 0, &text); }},
            {"propSetDoubleN", Takes::Other,
             [&](void* h) { return p.propSetDoubleN(as(h), kOfxPropTime, 1, &number); }},
            {"propGetIntN", Takes::Other, [&](void* h) { return p.propGetIntN(as(h), kOfxPropTime, 1, &index); }},
            {"propReset", Takes::Other, [&](void* h) { return p.propReset(as(h), kOfxPropName); }},
            {"propGetDimension", Takes::Other,
             [&](void* h) { return p.propGetDimension(as(h), kOfxPropName, &index); }},
            {"getPropertySet", Takes::Other, [&](void* h) { return e.getPropertySet(as<Effect>(h), &properties); }},
            {"getParamSet", Takes::Other, [&](void* h) { return e.getParamSet(as<Effect>(h), &params); }},
            {"clipDefine", Takes::Other, [&](void* h) { return e.clipDefine(as<Effect>(h), "Extra", &properties); }},
            {"clipGetHandle", Takes::Other,
             [&](void* h) { return e.clipGetHandle(as<Effect>(h), "Source", &clip, nullptr); }},
            {"clipGetPropertySet", Takes::Other,
             [&](void* h) { return e.clipGetPropertySet(as<Clip>(h), &properties); }},
            {"clipGetImage", Takes::Other,
             [&](void* h) { return e.clipGetImage(as<Clip>(h), 0, nullptr, &properties); }},
            {"clipReleaseImage", Takes::Other, [&](void* h) { return e.clipReleaseImage(as(h)); }},
            {"clipGetRegionOfDefinition", Takes::Other,
             [&](void* h) { return e.clipGetRegionOfDefinition(as<Clip>(h), 0, &rect); }},
            {"imageMemoryAlloc", Takes::OtherOrNull,
             [&](void* h) { return e.imageMemoryAlloc(as<Effect>(h), 8, &memory); }},
            {"imageMemoryFree", Takes::Other, [&](void* h) { return e.imageMemoryFree(as<Memory>(h)); }},
            {"imageMemoryLock", Takes::Other, [&](void* h) { return e.imageMemoryLock(as<Memory>(h), &address); }},
            {"imageMemoryUnlock", Takes::Other, [&](void* h) { return e.imageMemoryUnlock(as<Memory>(h)); }},
            {"paramDefine", Takes::Other,
             [&](void* h) { return m.paramDefine(as<Set>(h), kOfxParamTypeDouble, "x", nullptr); }},
            {"paramGetHandle", Takes::Other,
             [&](void* h) { return m.paramGetHandle(as<Set>(h), "gain", &param, nullptr); }},
            {"paramSetGetPropertySet", Takes::Other,
             [&](void* h) { return m.paramSetGetPropertySet(as<Set>(h), &properties); }},
            {"paramGetPropertySet", Takes::Param,
             [&](void* h) { return m.paramGetPropertySet(as<Param>(h), &properties); }},
            {"paramGetValue", Takes::Param, [&](void* h) { return m.paramGetValue(as<Param>(h), &number); }},
            {"paramGetValueAtTime", Takes::Param,
             [&](void* h) { return m.paramGetValueAtTime(as<Param>(h), 0.0, &number); }},
            {"paramGetDerivative", Takes::Param,
             [&](void* h) { return m.paramGetDerivative(as<Param>(h), 0.0, &number); }},
            {"paramGetIntegral", Takes::Param,
             [&](void* h) { return m.paramGetIntegral(as<Param>(h), 0.0, 1.0, &number); }},
            {"paramSetValue", Takes::Param, [&](void* h) { return m.paramSetValue(as<Param>(h), 1.0); }},
            {"paramSetValueAtTime", Takes::Param,
             [&](void* h) { return m.paramSetValueAtTime(as<Param>(h), 0.0, 1.0); }},
            {"paramGetNumKeys", Takes::Param, [&](void* h) { return m.paramGetNumKeys(as<Param>(h), &count); }},
            {"paramGetKeyTime", Takes::Param, [&](void* h) { return m.paramGetKeyTime(as<Param>(h), 0, &number); }},
            {"paramGetKeyIndex", Takes::Param,
             [&](void* h) { return m.paramGetKeyIndex(as<Param>(h), 0.0, 0, &index); }},
            {"paramDeleteKey", Takes::Param, [&](void* h) { return m.paramDeleteKey(as<Param>(h), 0.0); }},
            {"paramDeleteAllKeys", Takes::Param, [&](void* h) { return m.paramDeleteAllKeys(as<Param>(h)); }},
            {"paramCopy to", Takes::Param, [&](void* h) { return m.paramCopy(as<Param>(h), gain, 0, nullptr); }},
            {"paramCopy from", Takes::Param, [&](void* h) { return m.paramCopy(gain, as<Param>(h), 0, nullptr); }},
            {"paramEditBegin", Takes::Other, [&](void* h) { return m.paramEditBegin(as<Set>(h), "edit"); }},
            {"paramEditEnd", Takes::Other, [&](void* h) { return m.paramEditEnd(as<Set>(h)); }},
            {"memoryAlloc", Takes::OtherOrNull,
             [&](void* h) { return host::memorySuite().memoryAlloc(h, 8, &address); }},
            {"memoryFree", Takes::Other, [&](void* h) { return host::memorySuite().memoryFree(h); }},
            {"mutexDestroy", Takes::Other, [&](void* h) { return t.mutexDestroy(static_cast<OfxMutexHandle>(h)); }},
            {"mutexLock", Takes::Other, [&](void* h) { return t.mutexLock(static_cast<OfxMutexHandle>(h)); }},
            {"mutexUnLock", Takes::Other, [&](void* h) { return t.mutexUnLock(static_cast<OfxMutexHandle>(h)); }},
            {"mutexTryLock", Takes::Other, [&](void* h) { return t.mutexTryLock(static_cast<OfxMutexHandle>(h)); }},
            {"message", Takes::OtherOrNull,
             [&](void* h) { return host::messageSuite().message(h, kOfxMessageLog, "", "x"); }},
        };
    }

    // Declared before the instance, which is built from it. Members are destroyed in reverse
    // order, so the plug-in is still there while the instance is taken down.
    host::Plugin plugin{host::openBundle(GAIN_BUNDLE).at(0)};
    host::Instance instance{plugin};
    // A parameter's handle is the address of the host's own object under an opaque type. It is
    // read from the instance, so it has to be declared after it, and it is good only as long as
    // the instance lives.
    OfxParamHandle gain = reinterpret_cast<OfxParamHandle>(&instance.param("gain"));
    // Where the calls put what they return.
    OfxPropertySetHandle properties = nullptr;
    OfxParamSetHandle params = nullptr;
    OfxImageClipHandle clip = nullptr;
    OfxParamHandle param = nullptr;
    // Besides serving imageMemoryAlloc in the table, this carries a handle from allocation to its
    // second release in the last test.
    OfxImageMemoryHandle memory = nullptr;
    OfxRectD rect{};
    void* address = nullptr;
    char* text = nullptr;
    // Read by propSetDoubleN as its input and offered to the parameter getters as their output.
    double number = 0;
    int index = 0;
    unsigned int count = 0;
};

TEST_F(Handles, NullAndMadeUpHandlesAreRefused) {
    // 512 bytes of zeros, at a real and aligned address that the host never gave out. A host that
    // looked inside would find readable memory, so the test reports a wrong status instead of
    // crashing.
    double madeUp[64] = {};
    for (const SuiteCall& suiteCall : calls()) {
        // The made-up handle goes to every row, including those that accept null: leave to pass no
        // handle is not leave to pass a bad one.
        EXPECT_EQ(suiteCall.call(madeUp), kOfxStatErrBadHandle) << suiteCall.name;
        // With null, the OtherOrNull rows would do real work, such as allocating 8 bytes, so a
        // refusal is not what they owe.
        if (suiteCall.takes != Takes::OtherOrNull) {
            EXPECT_EQ(suiteCall.call(nullptr), kOfxStatErrBadHandle) << suiteCall.name;
        }
    }
    // abort answers with a flag and not with a status, so it can't be a row in the table. For a
    // handle the host doesn't know, the answer is 0: don't abort.
    EXPECT_EQ(host::imageEffectSuite().abort(reinterpret_cast<OfxImageEffectHandle>(madeUp)), 0);
}

TEST_F(Handles, AHandleOfAnotherKindIsRefused) {
    // A parameter where any other kind belongs, and a clip where a parameter does.
    void* parameter = gain;
    // Both wrong handles are addresses of live host objects. Knowing that an address is one of its
    // own is therefore not enough for the host; it has to know the kind as well.
    void* aClip = &instance.clip("Source");
    for (const SuiteCall& suiteCall : calls()) {
        // The choice keeps the handle wrong in each row: paramGetValue gets the clip, since the
        // parameter would be right there, and clipGetImage gets the parameter.
        EXPECT_EQ(suiteCall.call(suiteCall.takes == Takes::Param ? aClip : parameter), kOfxStatErrBadHandle)
            << suiteCall.name;
    }
}

TEST_F(Handles, AStaleHandleIsRefused) {
    // Made on the heap so that it can end in the middle of the test while the plug-in it came from
    // lives on.
    auto* brief = new host::Instance(plugin);
    // Both addresses have to be taken before the delete. Afterwards they are passed on as plain
    // values, and the test itself never reads through them.
    void* stale = &brief->param("gain");
    // effect() gives a const object, and a void pointer can't be had from it without dropping the
    // const.
    void* staleEffect = const_cast<host::Effect*>(&brief->effect());
    delete brief;
    // No other instance is made between the delete and these calls. A new one might be given the
    // same address, and the handle would be good again.
    EXPECT_EQ(host::parameterSuite().paramGetValue(static_cast<OfxParamHandle>(stale), &number), kOfxStatErrBadHandle);
    EXPECT_EQ(host::imageEffectSuite().getPropertySet(static_cast<OfxImageEffectHandle>(staleEffect), &properties),
              kOfxStatErrBadHandle);
}

TEST_F(Handles, ReleasedImagesFreedMemoryAndDestroyedMutexesAreStale) {
    const auto& e = host::imageEffectSuite();
    const auto& t = host::multiThreadSuite();
    // A null effect is allowed here, as the table's OtherOrNull says. The ASSERT stops the test if
    // there is no memory, as the next lines would then prove nothing.
    ASSERT_EQ(e.imageMemoryAlloc(nullptr, 16, &memory), kOfxStatOK);
    ASSERT_EQ(e.imageMemoryFree(memory), kOfxStatOK);
    // imageMemoryFree takes the handle by value, so the variable still holds the old one and the
    // second call passes a handle that was good a moment ago.
    EXPECT_EQ(e.imageMemoryFree(memory), kOfxStatErrBadHandle);

    OfxMutexHandle mutex = nullptr;
    // The 0 is the initial lock count, so the mutex starts unlocked and can be destroyed at once.
    ASSERT_EQ(t.mutexCreate(&mutex, 0), kOfxStatOK);
    ASSERT_EQ(t.mutexDestroy(mutex), kOfxStatOK);
    EXPECT_EQ(t.mutexLock(mutex), kOfxStatErrBadHandle);

    // A clip's own property set is no fetched image.
    EXPECT_EQ(e.clipReleaseImage(reinterpret_cast<OfxPropertySetHandle>(&instance.clip("Source").properties)),
              kOfxStatErrBadHandle);
}

}  // namespace
}  // namespace vl::test
