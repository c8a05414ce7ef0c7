/*
 * Checks CallbackArray through the traces its callbacks leave: every helper callback appends text
 * to s_Calls, and the tests compare that list, or the results of GetCount and Contains, with what
 * they expect. Most tests fill a local array, change it and run a pass through the fixture's
 * Invoked. Callbacks that alter the array in mid-pass take no arguments, so they reach it through
 * s_ChangedArray, which has to be set before the pass starts.
 */
#include "Runtime/Core/Callbacks/CallbackArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Testing/LogCapture.h"

namespace
{
// A static array must be usable before main.
constinit CallbackArray<> s_StaticArray;

std::vector<std::string> s_Calls;

void First()
{
    s_Calls.push_back("first");
}
void Second()
{
    s_Calls.push_back("second");
}
void Third()
{
    s_Calls.push_back("third");
}
// The user data must point to a null-terminated string. Its text is what gets recorded, so several
// entries sharing this one function can still be told apart.
void WithUserData(void* userData)
{
    s_Calls.push_back(static_cast<const char*>(userData));
}

void TakesArguments(int number, const char* text)
{
    s_Calls.push_back("plain " + std::to_string(number) + text);
}
void TakesArgumentsWithUserData(void* userData, int number, const char* text)
{
    s_Calls.push_back(static_cast<const char*>(userData) + std::to_string(number) + text);
}

class CallbackArrayTest : public testing::Test
{
protected:
    void SetUp() override { s_Calls.clear(); }
    void TearDown() override { s_Calls.clear(); }

    // Clears the record first, so the returned copy holds the calls of this pass alone and a test
    // can call it repeatedly.
    std::vector<std::string> Invoked(const CallbackArray<>& array)
    {
        s_Calls.clear();
        array.Invoke();
        return s_Calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(CallbackArrayTest, StartsEmptyAndInvokesNothing)
{
    // No test registers into s_StaticArray, so it is still in its constant initial state here,
    // whatever order the tests run in.
    EXPECT_EQ(s_StaticArray.GetCount(), 0u);
    EXPECT_EQ(Invoked(s_StaticArray), Calls());
}

TEST_F(CallbackArrayTest, InvokesInRegistrationOrderWithUserDataWhereRegistered)
{
    CallbackArray<> array;
    char userData[] = "user data";
    array.Register(&Second);
    array.Register(nullptr, &WithUserData, userData);
    array.Register(&First);

    EXPECT_EQ(array.GetCount(), 3u);
    EXPECT_EQ(Invoked(array), (Calls{"second", "user data", "first"}));
}

TEST_F(CallbackArrayTest, PassesInvokeArgumentsAfterTheUserData)
{
    CallbackArray<int, const char*> array;
    char prefix[] = "user ";
    array.Register(&TakesArguments);
    array.Register(nullptr, &TakesArgumentsWithUserData, prefix);

    // One call feeds both signatures: the plain entry gets (7, "x"), the other gets (prefix, 7,
    // "x").
    array.Invoke(7, "x");

    EXPECT_EQ(s_Calls, (Calls{"plain 7x", "user 7x"}));
}

TEST_F(CallbackArrayTest, SameFunctionTwiceAddsTwoEntriesAndUnregisterRemovesOnlyOne)
{
    CallbackArray<> array;
    array.Register(&First);
    array.Register(&Second);
    array.Register(&First);

    // Removal takes the earliest match, so first, second, first becomes second, first; removing
    // the last match would leave first, second.
    array.Unregister(&First);

    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(Invoked(array), (Calls{"second", "first"}));
}

TEST_F(CallbackArrayTest, RemovingTheMiddleEntryKeepsTheOthersInOrder)
{
    CallbackArray<> array;
    array.Register(&First);
    array.Register(&Second);
    array.Register(&Third);

    array.Unregister(&Second);

    EXPECT_EQ(Invoked(array), (Calls{"first", "third"}));
}

TEST_F(CallbackArrayTest, EntryWithUserDataIsRemovedOnlyWithThatUserData)
{
    CallbackArray<> array;
    char a[] = "a";
    char b[] = "b";
    array.Register(nullptr, &WithUserData, a);

    // User data is compared by address, so b does not match the entry registered with a, and the
    // count stays 1.
    array.Unregister(&WithUserData, b);
    EXPECT_EQ(array.GetCount(), 1u);

    array.Unregister(&WithUserData, a);
    EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(CallbackArrayTest, EntryWithUserDataMatchesTheFirstWithEqualUserData)
{
    CallbackArray<> array;
    char a[] = "a";
    char b[] = "b";
    array.Register(nullptr, &WithUserData, a);
    array.Register(nullptr, &WithUserData, b);
    array.Register(nullptr, &WithUserData, a);

    array.Unregister(&WithUserData, a);

    EXPECT_EQ(Invoked(array), (Calls{"b", "a"}));
}

TEST_F(CallbackArrayTest, EntryWithoutUserDataIsRemovedWhateverUserDataIsGiven)
{
    CallbackArray<> array;
    int unrelated = 0;
    array.Register(&First);

    // The type of &First selects the overload for plain callbacks; the entry carries no user data,
    // so the pointer passed here is ignored.
    array.Unregister(&First, &unrelated);

    EXPECT_EQ(array.GetCount(), 0u);
}

TEST_F(CallbackArrayTest, UnregisteringAnAbsentCallbackChangesNothing)
{
    CallbackArray<> array;
    array.Register(&First);

    array.Unregister(&Second);

    EXPECT_EQ(Invoked(array), (Calls{"first"}));
}

// Callbacks that change the array they are invoked from.
CallbackArray<>* s_ChangedArray = nullptr;
void UnregistersItself()
{
    s_Calls.push_back("self");
    s_ChangedArray->Unregister(&UnregistersItself);
}
void UnregistersThird()
{
    s_Calls.push_back("unregisters third");
    s_ChangedArray->Unregister(&Third);
}
// The new entry's serial lies above the limit taken when the pass began, so it waits. Each pass
// adds another Third: the second pass runs the one from the first pass, but not the one it has
// just added.
void RegistersThird()
{
    s_Calls.push_back("registers third");
    s_ChangedArray->Register(&Third);
}
// Removes its own entry while it is running. Invoke works on a copy of the entry and searches
// again after the call, so it finds an empty array and ends without reaching Second.
void UnregistersEverything()
{
    s_Calls.push_back("clears");
    s_ChangedArray->Unregister(&First);
    s_ChangedArray->Unregister(&UnregistersEverything);
    s_ChangedArray->Unregister(&Second);
}
// With serials First 1, this 2 and Second 3, the first pass has a limit of 3. First comes back as
// serial 4 at the end of the array and is not run again. In the second pass the limit is 4, but
// First is removed and returns as 5 before its turn, so it is missing from that pass altogether.
void UnregistersFirstAndReregistersIt()
{
    s_Calls.push_back("moves first");
    s_ChangedArray->Unregister(&First);
    s_ChangedArray->Register(&First);
}

struct CallbackArrayChangeCase
{
    const char* name;
    std::vector<void (*)()> registered;
    Calls firstPass;
    Calls secondPass;
};

// Every entry registered when a pass begins and still registered at its turn runs exactly once.
TEST_F(CallbackArrayTest, CallbacksThatChangeTheArrayDuringAPassSkipNoOneAndRunNoOneTwice)
{
    const CallbackArrayChangeCase cases[] = {
        {"unregisters itself",
         {&First, &UnregistersItself, &Second, &Third},
         {"first", "self", "second", "third"},
         {"first", "second", "third"}},
        {"first unregisters itself",
         {&UnregistersItself, &First, &Second},
         {"self", "first", "second"},
         {"first", "second"}},
        {"unregisters a later one",
         {&UnregistersThird, &First, &Third},
         {"unregisters third", "first"},
         {"unregisters third", "first"}},
        {"registers during the pass",
         {&RegistersThird, &First},
         {"registers third", "first"},
         {"registers third", "first", "third"}},
        {"unregisters everything", {&First, &UnregistersEverything, &Second}, {"first", "clears"}, {}},
        {"re-registers an earlier one",
         {&First, &UnregistersFirstAndReregistersIt, &Second},
         {"first", "moves first", "second"},
         {"moves first", "second"}},
    };
    for (const CallbackArrayChangeCase& each : cases)
    {
        // Names the table row in any failure reported from this iteration.
        SCOPED_TRACE(each.name);
        CallbackArray<> array;
        s_ChangedArray = &array;
        for (void (*callback)() : each.registered)
            array.Register(callback);
        // Both passes use the same array, so the second one starts from whatever the first left
        // registered.
        EXPECT_EQ(Invoked(array), each.firstPass);
        EXPECT_EQ(Invoked(array), each.secondPass);
    }
    // The array it pointed to ended with the last loop iteration.
    s_ChangedArray = nullptr;
}

TEST_F(CallbackArrayTest, FullArrayRefusesTheRegistrationWithAnError)
{
    CallbackArray<> array;
    for (uint32_t i = 0; i < CallbackArray<>::kMaxCallback; ++i)
        array.Register(&First);

    // Capturing starts once the array is full, so the count below covers the refused registration
    // only.
    LogCapture log;
    array.Register(&Second);

    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Messages()[0].text, "Callback registration failed. Increase kMaxCallback.");
    EXPECT_EQ(log.Messages()[0].mode, kLogModeError);
    EXPECT_EQ(array.GetCount(), 64u);
    EXPECT_EQ(Invoked(array), Calls(64, "first"));

    // Freeing one slot makes registration work again: 63 entries remain, Second becomes the 64th
    // and last, and no further error is logged.
    array.Unregister(&First);
    array.Register(&Second);
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_EQ(Invoked(array).back(), "second");
}
} // namespace

namespace
{
TEST_F(CallbackArrayTest, ContainsComparesUserDataOnlyForEntriesThatCarryIt)
{
    CallbackArray<> array;
    char a[] = "a";
    char b[] = "b";
    array.Register(&First);
    array.Register(nullptr, &WithUserData, a);

    // Plain entries are looked up by function alone, while entries with user data need both
    // function and pointer to match.
    EXPECT_TRUE(array.Contains(&First));
    EXPECT_FALSE(array.Contains(&Second));
    EXPECT_TRUE(array.Contains(&WithUserData, a));
    EXPECT_FALSE(array.Contains(&WithUserData, b));

    array.Unregister(&First);
    EXPECT_FALSE(array.Contains(&First));
}
} // namespace
