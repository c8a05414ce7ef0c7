/*
 * Exercises the natives registered under names starting with VantoEngine.AndroidJNI by calling
 * them directly as plain function pointers. The tests start from a map of name to address built
 * from the queued internal calls, so none of them starts the scripting runtime first. Each address
 * is cast to a signature written out by hand, which the compiler cannot check against the native.
 * Together the tests pin which names exist, where handle results are written, and that null
 * arguments yield zero, false or null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include "Runtime/Scripting/NativeBindings.h"

namespace
{
std::map<std::string, const void*> AndroidBridgeNatives()
{
    std::map<std::string, const void*> natives;
    // The callback captures nothing, so it receives the map through userData and casts it back.
    ForEachQueuedInternalCall(
        [](const char* name, const void* function, void* userData)
        {
            // The prefix is 22 characters long, so the comparison stops before the "::" and
            // accepts both the AndroidJNI and the AndroidJNIHelper names.
            if (std::strncmp(name, "VantoEngine.AndroidJNI", 22) == 0)
                (*static_cast<std::map<std::string, const void*>*>(userData))[name] = function;
        },
        &natives);
    return natives;
}

TEST(AndroidBridgeBindings, EveryNameIsRegistered)
{
    const std::map<std::string, const void*> natives = AndroidBridgeNatives();
    // Counts distinct names, since a name queued twice fills one map entry. Adding or removing a
    // native means changing this number.
    EXPECT_EQ(natives.size(), 101u);
    EXPECT_EQ(natives.count("VantoEngine.AndroidJNIHelper::INTERNAL_CALL_CreateJavaProxy"), 1u);
    EXPECT_EQ(natives.count("VantoEngine.AndroidJNI::SetObjectArrayElement"), 1u);
}

TEST(AndroidBridgeBindings, HandleNativesZeroTheirOutArgument)
{
    // Each is called with more pointer arguments than it takes, each pointing at a marked slot: the
    // native must clear exactly one slot (its out argument) and read or write nothing else.
    using Native = void (*)(void**, void**, void**, void**, void**);
    int checked = 0;
    for (const auto& [name, function] : AndroidBridgeNatives())
    {
        // Only natives with this marker hand their result back through an out argument; the
        // others, such as GetArrayLength, return it directly.
        if (name.find("::INTERNAL_CALL_") == std::string::npos)
            continue;
        void* slots[5];
        for (void*& slot : slots)
            slot = reinterpret_cast<void*>(uintptr_t{0x5eed});
        reinterpret_cast<Native>(const_cast<void*>(function))(&slots[0], &slots[1], &slots[2], &slots[3], &slots[4]);
        // Zero would mean the out argument was left alone, two that another argument was cleared
        // as well.
        int cleared = 0;
        for (void* slot : slots)
            cleared += slot == nullptr ? 1 : 0;
        EXPECT_EQ(cleared, 1) << name;
        ++checked;
    }
    // Without this count the test would also pass if the name filter matched nothing.
    EXPECT_EQ(checked, 28);
}

// The out argument is the one after the explicit arguments (a static native gets no handle first).
TEST(AndroidBridgeBindings, HandleNativesClearTheSlotAfterTheirArguments)
{
    // CreateJavaProxy takes one argument in slot 0, so its result goes to slot 1; NewObject takes
    // three, in slots 0 to 2, so its result goes to slot 3.
    const std::map<std::string, size_t> outIndex = {
        {"VantoEngine.AndroidJNIHelper::INTERNAL_CALL_CreateJavaProxy", 1},
        {"VantoEngine.AndroidJNI::INTERNAL_CALL_ExceptionOccurred", 0},
        {"VantoEngine.AndroidJNI::INTERNAL_CALL_FindClass", 1},
        {"VantoEngine.AndroidJNI::INTERNAL_CALL_GetObjectArrayElement", 2},
        {"VantoEngine.AndroidJNI::INTERNAL_CALL_NewObject", 3},
    };
    const std::map<std::string, const void*> natives = AndroidBridgeNatives();
    using Native = void (*)(void**, void**, void**, void**, void**);
    for (const auto& [name, index] : outIndex)
    {
        void* slots[5];
        for (void*& slot : slots)
            slot = reinterpret_cast<void*>(uintptr_t{0x5eed});
        // at() throws for a name that is not registered, so a renamed native fails here instead of
        // being called through null.
        reinterpret_cast<Native>(const_cast<void*>(natives.at(name)))(&slots[0], &slots[1], &slots[2], &slots[3],
                                                                      &slots[4]);
        EXPECT_EQ(nullptr, slots[index]) << name;
    }
}

TEST(AndroidBridgeBindings, ReadersAndCallsAnswerEmptyValues)
{
    const std::map<std::string, const void*> natives = AndroidBridgeNatives();
    // Takes the bare member name and adds the AndroidJNI class, so the AndroidJNIHelper natives
    // cannot be reached through it.
    const auto native = [&](const char* member)
    { return const_cast<void*>(natives.at(std::string("VantoEngine.AndroidJNI::") + member)); };
    EXPECT_EQ(reinterpret_cast<int32_t (*)(void*)>(native("GetArrayLength"))(nullptr), 0);
    EXPECT_EQ(
        reinterpret_cast<int32_t (*)(void*, void*, void*)>(native("CallStaticIntMethod"))(nullptr, nullptr, nullptr),
        0);
    // Strings and arrays answer null here, not an empty object.
    EXPECT_EQ(reinterpret_cast<ScriptingString* (*)(void*, void*, void*)>(native("CallStaticStringMethod"))(
                  nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(reinterpret_cast<double (*)(void*, void*)>(native("GetDoubleField"))(nullptr, nullptr), 0.0);
    EXPECT_FALSE(
        reinterpret_cast<bool (*)(void*, void*, void*)>(native("CallBooleanMethod"))(nullptr, nullptr, nullptr));
    EXPECT_EQ(reinterpret_cast<int64_t (*)(void*, void*)>(native("GetStaticLongField"))(nullptr, nullptr), 0);
    EXPECT_EQ(reinterpret_cast<ScriptingArray* (*)(void*)>(native("FromIntArray"))(nullptr), nullptr);
    // These two return nothing to compare; the check is that they come back at all.
    reinterpret_cast<void (*)(void*, void*, double)>(native("SetDoubleField"))(nullptr, nullptr, 1.0);
    reinterpret_cast<void (*)()>(native("ExceptionClear"))();
}
} // namespace
