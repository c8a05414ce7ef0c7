#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Init/RuntimeStatic.h"

namespace
{
template <int Tag> struct CountedObject
{
    static inline int s_Constructed = 0;
    static inline int s_Destroyed = 0;

    CountedObject() { ++s_Constructed; }
    ~CountedObject() { ++s_Destroyed; }

    int value = 17;
};
using Counted = CountedObject<0>;
// Kept apart, so that a later init pass creating it does not disturb the counts of Counted.
using NeverCreated = CountedObject<1>;

struct alignas(64) OverAligned
{
    char bytes[64] = {};
};

// Mode 0 holders exist from static initialisation on; their registrations stay in the
// process-wide table, so the holders live at namespace scope for the final cleanup.
RuntimeStatic<OverAligned> s_AtRegistration("Tests", "OverAligned", kRuntimeStaticCreateAtRegistration, 0, kMemTest);
RuntimeStatic<Counted> s_LongNames("AreaNameOfExactlyFortyCharacters________", nullptr,
                                   kRuntimeStaticCreateAtRegistration, 0, kMemTest);

// A holder registered now, after the test main has run the init callbacks. Registrations stay in the
// process-wide table until the final cleanup, so every run of a test makes a new holder and leaves it
// to that cleanup.
template <class T> RuntimeStatic<T>& NewHolder(const char* objectName, RuntimeStaticCreationMode mode)
{
    return *new RuntimeStatic<T>("Tests", objectName, mode, 0, kMemTest);
}
} // namespace

TEST(RuntimeStatic, ModeZeroCreatesAtRegistrationWithTheHoldersAlignment)
{
    ASSERT_NE(s_AtRegistration.Get(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s_AtRegistration.Get()) % 64, 0u);
    EXPECT_STREQ(s_AtRegistration.GetAreaName(), "Tests");
    EXPECT_STREQ(s_AtRegistration.GetObjectName(), "OverAligned");
}

TEST(RuntimeStatic, NamesAreCutTo31CharactersAndNullIsEmpty)
{
    EXPECT_EQ(std::string(s_LongNames.GetAreaName()), std::string("AreaNameOfExactlyFortyCharacters").substr(0, 31));
    EXPECT_STREQ(s_LongNames.GetObjectName(), "");
}

TEST(RuntimeStatic, ModeOneCreatesInTheInitPassAndDestroyClearsIt)
{
    RuntimeStatic<Counted>& holder = NewHolder<Counted>("Counted", kRuntimeStaticCreateAtInit);
    EXPECT_EQ(holder.Get(), nullptr);

    const int constructedBefore = Counted::s_Constructed;
    RunInitCallbacks();
    ASSERT_NE(holder.Get(), nullptr);
    EXPECT_EQ(holder.Get()->value, 17);
    EXPECT_EQ(Counted::s_Constructed, constructedBefore + 1);

    // Create on an existing object keeps it.
    Counted* object = holder.Get();
    holder.Create();
    EXPECT_EQ(holder.Get(), object);

    const int destroyedBefore = Counted::s_Destroyed;
    holder.Destroy();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(Counted::s_Destroyed, destroyedBefore + 1);

    // The final cleanup destroys it again: without an object nothing happens.
    holder.Destroy();
    EXPECT_EQ(Counted::s_Destroyed, destroyedBefore + 1);
}

TEST(RuntimeStatic, DestroyWithoutInitDoesNothing)
{
    RuntimeStatic<NeverCreated>& neverCreated = NewHolder<NeverCreated>("NeverCreated", kRuntimeStaticCreateAtInit);
    const int destroyedBefore = NeverCreated::s_Destroyed;
    neverCreated.Destroy();
    EXPECT_EQ(neverCreated.Get(), nullptr);
    EXPECT_EQ(NeverCreated::s_Destroyed, destroyedBefore);
}

TEST(RuntimeStatic, ModeTwoCreatesOnFirstUseOnlyAndRegistersJustTheRelease)
{
    using OnFirstUse = CountedObject<2>;
    RuntimeStatic<OnFirstUse>& holder = NewHolder<OnFirstUse>("OnFirstUse", kRuntimeStaticCreateOnFirstUse);
    const int constructedBefore = OnFirstUse::s_Constructed;
    const int destroyedBefore = OnFirstUse::s_Destroyed;

    // The init pass leaves it alone: no init function was registered for it.
    RunInitCallbacks();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(OnFirstUse::s_Constructed, constructedBefore);

    OnFirstUse& first = holder.GetOrCreate();
    EXPECT_EQ(&holder.GetOrCreate(), &first);
    EXPECT_EQ(OnFirstUse::s_Constructed, constructedBefore + 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&first) % 16, 0u);

    // The release frees it; the next use creates a new one, which the final cleanup frees.
    holder.Destroy();
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(OnFirstUse::s_Destroyed, destroyedBefore + 1);
    holder.GetOrCreate();
    EXPECT_EQ(OnFirstUse::s_Constructed, constructedBefore + 2);
}
