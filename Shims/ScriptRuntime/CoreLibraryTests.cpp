// Core library pieces the scripting API leans on: the date-time kind and the "now" override, the
// non-generic stack, exception error codes, suppressing a finaliser, and an array's enumerator.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace corelibrarytests
{
using scriptrt::DateTime;
using scriptrt::DateTimeKind;
using scriptrt::ManagedObject;

// Bumped by each Finalize call below. It is atomic so the count holds whichever thread runs the
// finalisers, and the test that reads it sets it back to zero first.
std::atomic<int> s_CoreLibraryFinalized{0};

class CoreLibraryFinalized final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CoreLibraryFinalized)
public:
    // The only trace of a finaliser having run is this count; the object itself holds nothing to
    // release.
    void Finalize() override { ++s_CoreLibraryFinalized; }
};
SCRIPTRT_CLASS(CoreLibraryFinalized, "CoreLibraryTests.dll", "CoreLibrary", "CoreLibraryFinalized", ManagedObject)
{
    c.Finalizer();
}

// A class holding a list of a class that lists itself, registered first: the list class is asked for
// again while its own element class registers from inside it.
class CoreLibraryTreeNode;
class CoreLibraryTreeHolder final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CoreLibraryTreeHolder)
public:
    // The node class is still incomplete here. A pointer to it is enough for the declaration,
    // because the list's managed class is only looked up when the registration body below names
    // the field.
    scriptrt::List<CoreLibraryTreeNode*>* roots = nullptr;
};
class CoreLibraryTreeNode final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CoreLibraryTreeNode)
public:
    scriptrt::List<CoreLibraryTreeNode*>* children = nullptr;
};
SCRIPTRT_CLASS(CoreLibraryTreeHolder, "CoreLibraryTests.dll", "CoreLibrary", "CoreLibraryTreeHolder", ManagedObject)
{
    // Describing this field needs the class of List<CoreLibraryTreeNode*>, which needs the node's
    // class, whose registration describes `children` and so asks for the same list class before
    // the first request has stored its result. A guarded static in ClassOf would be entered again
    // by its own initialiser at that point.
    c.AddField("roots", &CoreLibraryTreeHolder::roots);
}
SCRIPTRT_CLASS(CoreLibraryTreeNode, "CoreLibraryTests.dll", "CoreLibrary", "CoreLibraryTreeNode", ManagedObject)
{
    c.AddField("children", &CoreLibraryTreeNode::children);
}

// Linear search by field name. It gives null when no field matches, so callers check the result
// before they read the field's type.
const scriptrt::Field* CoreLibraryFieldNamed(const scriptrt::Class* klass, const char* name)
{
    for (const scriptrt::Field* field : klass->fields)
        if (field->name == name)
            return field;
    return nullptr;
}

// Each test calls Initialize again in the same process, so that call has to tolerate being
// repeated. The override is cleared in TearDown as well as in the test that sets it, so a test
// that ends early cannot leave a fixed clock for the next one.
class CoreLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { scriptrt::Initialize(); }
    void TearDown() override { scriptrt::SetDateTimeNowOverride(nullptr); }
};

TEST_F(CoreLibraryTest, DateTimeKeepsItsKindBesideTheTicksInOneWord)
{
    // The ticks and the kind must share one 64-bit word; a separate kind field would change the
    // size the engine boxes.
    static_assert(sizeof(DateTime) == 8);
    // About 3.16e18, which is below 2^62 (about 4.61e18) but above 2^61. It therefore fits the
    // mask and uses its highest bit, right beside the kind, where an overlap would show.
    constexpr int64_t kLatest = 3155378975999999999; // 9999-12-31 23:59:59.9999999
    for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local})
        for (int64_t ticks : {int64_t{0}, scriptrt::kDateTimeUnixEpochTicks, kLatest})
        {
            // For example, ticks 0 with Local (2) gives 0x8000000000000000: Ticks masks that back
            // to 0, and Kind shifts it down to 2. The shift is on an unsigned word, so the set top
            // bit does not turn the kind negative.
            const DateTime value = DateTime::Make(ticks, kind);
            EXPECT_EQ(ticks, value.Ticks());
            EXPECT_EQ(kind, value.Kind());
        }
    // The managed members read the same word.
    DateTime epoch = DateTime::Make(scriptrt::kDateTimeUnixEpochTicks, DateTimeKind::Utc);
    ManagedObject* boxed = scriptrt::ValueBox(DateTime::StaticClass(), &epoch);
    ManagedObject* exception = nullptr;
    // A value type's method takes the address of the value as its instance, so the box is
    // unwrapped before the call. The result comes back boxed, and the callers below unwrap it in
    // turn.
    const auto call = [&](const char* name)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(DateTime::StaticClass(), name, 0);
        return scriptrt::RuntimeInvoke(method, scriptrt::ObjectUnbox(boxed), nullptr, &exception);
    };
    EXPECT_EQ(scriptrt::kDateTimeUnixEpochTicks, *static_cast<int64_t*>(scriptrt::ObjectUnbox(call("get_Ticks"))));
    // Utc is 1, and the enum's underlying type is int32_t, so its box can be read as a 32-bit
    // integer.
    EXPECT_EQ(1, *static_cast<int32_t*>(scriptrt::ObjectUnbox(call("get_Kind"))));
    EXPECT_EQ(nullptr, exception);
}

TEST_F(CoreLibraryTest, NowIsLocalAndATestMayFixIt)
{
    // Read before any override is set; the last check uses it as a lower bound for the real clock.
    const DateTime before = scriptrt::DateTimeNow();
    EXPECT_EQ(DateTimeKind::Local, before.Kind());
    EXPECT_GT(before.Ticks(), scriptrt::kDateTimeUnixEpochTicks);

    // 12345 ticks of 100 ns are 1.2345 ms after the start of 1970, a time the real clock cannot
    // return by chance.
    const DateTime fixed = DateTime::Make(scriptrt::kDateTimeUnixEpochTicks + 12345, DateTimeKind::Local);
    scriptrt::SetDateTimeNowOverride(&fixed);
    EXPECT_EQ(fixed.dateData, scriptrt::DateTimeNow().dateData);
    // The second read shows that the override stays in force and is not used up by the first.
    EXPECT_EQ(fixed.dateData, scriptrt::DateTimeNow().dateData);
    scriptrt::SetDateTimeNowOverride(nullptr);
    // Were the override still active, this would read a time in 1970, far below `before`.
    EXPECT_GE(scriptrt::DateTimeNow().Ticks(), before.Ticks());
}

TEST_F(CoreLibraryTest, StackIsLastInFirstOutAndRefusesAnEmptyPop)
{
    scriptrt::Stack* stack = scriptrt::Stack::New();
    constexpr int kCount = 25; // past the first two growths
    std::vector<ManagedObject*> pushed;
    for (int i = 0; i < kCount; ++i)
    {
        // Each entry is its own string object, so the pointer comparisons below tell apart entries
        // that came back in the wrong order.
        pushed.push_back(scriptrt::StringNew(std::to_string(i).c_str()));
        stack->Push(pushed.back());
    }
    // Null is a legal element: it counts (26 entries now) and pops as null. A null result
    // therefore does not mean the stack is empty; only the exception does.
    stack->Push(nullptr);
    EXPECT_EQ(kCount + 1, stack->Count());
    EXPECT_EQ(nullptr, stack->Pop());
    // Peek must leave the entry in place, since the loop below expects to pop this same string
    // first.
    EXPECT_EQ(pushed.back(), stack->Peek());
    for (int i = kCount - 1; i >= 0; --i)
        EXPECT_EQ(pushed[static_cast<size_t>(i)], stack->Pop());
    EXPECT_EQ(0, stack->Count());
    // Pop and Peek have the same signature, so one loop over member pointers checks that both
    // refuse an empty stack.
    for (ManagedObject* (scriptrt::Stack::*emptyCall)() : {&scriptrt::Stack::Pop, &scriptrt::Stack::Peek})
    {
        try
        {
            (stack->*emptyCall)();
            ADD_FAILURE() << "an empty stack must refuse";
        }
        catch (const scriptrt::ManagedException& raised)
        {
            EXPECT_EQ("InvalidOperationException", scriptrt::ObjectGetClass(raised.Object())->name);
        }
    }
    // The refused calls must leave the stack usable: it takes a new entry, which Clear then drops.
    stack->Push(pushed[0]);
    stack->Clear();
    EXPECT_EQ(0, stack->Count());
}

// Enumerated as the engine and scripts do, through the interface's methods: values boxed, references as
// themselves, Current refused before the start and past the end, and Reset starting over.
TEST_F(CoreLibraryTest, AnArrayEnumeratesItsElementsInOrder)
{
    // The values are deliberately out of numeric order (3, 1, 4), so only enumeration by index
    // gives the expected sequence.
    auto* numbers = scriptrt::NewArray<int32_t>(3);
    (*numbers)[0] = 3;
    (*numbers)[1] = 1;
    (*numbers)[2] = 4;
    ManagedObject* exception = nullptr;
    // The method is looked up on the interface but invoked on the array, so the call has to reach
    // the array's own implementation.
    const scriptrt::Method* getEnumerator =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerable::StaticClass(), "GetEnumerator", 0);
    ASSERT_NE(nullptr, getEnumerator);
    ManagedObject* enumerator = scriptrt::RuntimeInvoke(getEnumerator, numbers, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_TRUE(
        scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(enumerator), scriptrt::IEnumerator::StaticClass(), true));
    const scriptrt::Method* moveNext =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "MoveNext", 0);
    const scriptrt::Method* current =
        scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "get_Current", 0);
    const scriptrt::Method* reset = scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "Reset", 0);
    // Captures `enumerator` by reference, so after the variable is reassigned further down, the
    // same lambda advances the new enumerator.
    const auto step = [&]
    {
        return *static_cast<bool*>(
            scriptrt::ObjectUnbox(scriptrt::RuntimeInvoke(moveNext, enumerator, nullptr, &exception)));
    };
    // Gives the class name of what reading Current raised, or an empty string. `exception` is
    // cleared first because an exception left by an earlier call would otherwise be reported
    // again.
    const auto currentClass = [&]() -> std::string
    {
        exception = nullptr;
        scriptrt::RuntimeInvoke(current, enumerator, nullptr, &exception);
        return exception != nullptr ? scriptrt::ObjectGetClass(exception)->name : "";
    };

    EXPECT_EQ("InvalidOperationException", currentClass()); // not started
    // The second pass runs on the same enumerator after Reset, so it sees 3, 1, 4 again only if
    // Reset went back to before the first element.
    for (int pass = 0; pass < 2; ++pass)
    {
        std::vector<int32_t> seen;
        while (step())
            seen.push_back(*static_cast<int32_t*>(
                scriptrt::ObjectUnbox(scriptrt::RuntimeInvoke(current, enumerator, nullptr, &exception))));
        EXPECT_EQ((std::vector<int32_t>{3, 1, 4}), seen);
        EXPECT_FALSE(step()); // stays at the end
        EXPECT_EQ("InvalidOperationException", currentClass());
        scriptrt::RuntimeInvoke(reset, enumerator, nullptr, &exception);
    }

    // Only slot 0 is assigned, so slot 1 stays null and serves as the null element below.
    auto* words = scriptrt::NewArray<scriptrt::String*>(2);
    (*words)[0] = scriptrt::StringNew("a");
    enumerator = scriptrt::ArrayGetEnumerator(words);
    ASSERT_TRUE(step());
    // A reference element comes back as the very object in the array, without a box around it.
    EXPECT_EQ((*words)[0], scriptrt::RuntimeInvoke(current, enumerator, nullptr, &exception));
    ASSERT_TRUE(step());
    // MoveNext was true for this slot, so a null Current is an element here and not the end of the
    // array.
    EXPECT_EQ(nullptr, scriptrt::RuntimeInvoke(current, enumerator, nullptr, &exception));
    EXPECT_FALSE(step());

    // With no elements, the very first MoveNext is already false.
    enumerator = scriptrt::ArrayGetEnumerator(scriptrt::NewArray<int32_t>(0));
    EXPECT_FALSE(step());
    try
    {
        // Called directly and not through RuntimeInvoke, so the failure arrives as a C++
        // ManagedException and not in the `exception` variable.
        scriptrt::ArrayGetEnumerator(nullptr);
        ADD_FAILURE() << "a null array has no enumerator";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("NullReferenceException", scriptrt::ObjectGetClass(raised.Object())->name);
    }
}

TEST_F(CoreLibraryTest, ExceptionsCarryTheirErrorCodeAndStackTraceText)
{
    auto* error = static_cast<scriptrt::Exception*>(scriptrt::ExceptionFromNameMessage(
        scriptrt::GetCoreLibraryImage(), "System", "InvalidOperationException", "failed"));
    EXPECT_EQ(scriptrt::Exception::kDefaultHResult, error->hResult);
    // The exception was made but never raised, so no frames have been recorded.
    EXPECT_EQ(nullptr, error->stackTrace);
    // Differs from the default code, so the getter cannot pass by returning what the constructor
    // set.
    error->hResult = -2147467261;
    error->stackTrace = scriptrt::StringNew("at Game.Update ()");
    ManagedObject* exception = nullptr;
    // The getter is found on the base Exception class and then resolved against the object's
    // actual class, so an override in a derived exception would be the one called.
    const auto call = [&](const char* name)
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(scriptrt::Exception::StaticClass(), name, 0);
        return scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(error, method), error, nullptr, &exception);
    };
    EXPECT_EQ(-2147467261, *static_cast<int32_t*>(scriptrt::ObjectUnbox(call("get_HResult"))));
    EXPECT_EQ("at Game.Update ()", scriptrt::StringToUTF8(static_cast<scriptrt::String*>(call("get_StackTrace"))));
    EXPECT_EQ(nullptr, exception);
}

// Allocates in a function of its own so that the test body holds no pointers to the objects when
// it collects. `made` is overwritten on each turn, and nothing else here keeps the objects.
void CoreLibraryAllocateFinalized(int count, bool suppress)
{
    for (int i = 0; i < count; ++i)
    {
        ManagedObject* made = scriptrt::ObjectNew(CoreLibraryFinalized::StaticClass());
        if (suppress)
            scriptrt::GCSuppressFinalize(made);
    }
}

TEST_F(CoreLibraryTest, SuppressedFinalisersNeverRun)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "no collection in this build";
    // Collects leftovers from earlier work before the counter is zeroed, so their finalisers are
    // not counted against this test.
    scriptrt::CollectFull();
    s_CoreLibraryFinalized = 0;
    constexpr int kObjects = 200;
    CoreLibraryAllocateFinalized(kObjects, true);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // Zero alone could also mean that finalisers never run at all; the unsuppressed batch below
    // rules that out.
    EXPECT_EQ(0, s_CoreLibraryFinalized.load());
    // The same objects without the suppression are finalised (a few strays may stay on the stack).
    CoreLibraryAllocateFinalized(kObjects, false);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // At least 190 of the 200 must be finalised. An exact count would fail whenever a stale
    // pointer on the stack kept an object alive.
    EXPECT_GE(s_CoreLibraryFinalized.load(), kObjects - 10);

    try
    {
        scriptrt::GCSuppressFinalize(nullptr);
        ADD_FAILURE() << "null must be refused";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ("ArgumentNullException", scriptrt::ObjectGetClass(raised.Object())->name);
    }
}
// The root object's members on strings: equal texts are Equal and so share one hash.
TEST_F(CoreLibraryTest, RootHashOfAStringFollowsItsValueEquality)
{
    scriptrt::Class* object = scriptrt::CoreClass("System", "Object");
    const scriptrt::Method* hash = scriptrt::ClassGetMethodFromName(object, "GetHashCode", 0);
    const scriptrt::Method* equals = scriptrt::ClassGetMethodFromName(object, "Equals", 1);
    // Two separate objects with the same text: a hash taken from the object's address would tell
    // them apart.
    scriptrt::String* first = scriptrt::StringNew("Space.Self");
    scriptrt::String* second = scriptrt::StringNew("Space.Self");
    void* args[] = {second};
    // The invoker is called on the root class's own method, with no virtual lookup as in the
    // exception test, so it is the root object's body that must handle strings.
    EXPECT_TRUE(*static_cast<bool*>(scriptrt::ObjectUnbox(equals->invoker(equals, first, args))));
    const auto hashOf = [&](scriptrt::String* text)
    { return *static_cast<int32_t*>(scriptrt::ObjectUnbox(hash->invoker(hash, text, nullptr))); };
    EXPECT_EQ(hashOf(first), hashOf(second));
    // The root hash is also the string's own hash, so both routes to it give the same number.
    EXPECT_EQ(scriptrt::StringGetHashCode(first), hashOf(first));
}
// Two boxes of one value are Equal by the root object, so they share its hash.
TEST_F(CoreLibraryTest, RootHashOfABoxedValueFollowsItsValueEquality)
{
    scriptrt::Class* object = scriptrt::CoreClass("System", "Object");
    const scriptrt::Method* hash = scriptrt::ClassGetMethodFromName(object, "GetHashCode", 0);
    const scriptrt::Method* equals = scriptrt::ClassGetMethodFromName(object, "Equals", 1);
    int32_t seven = 7;
    // Two boxes are made from one variable, so they are different objects that hold the same 7.
    scriptrt::ManagedObject* first = scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &seven);
    scriptrt::ManagedObject* second = scriptrt::BoxValue(scriptrt::ClassFor<int32_t>(), &seven);
    void* args[] = {second};
    // Fatal on failure, because equal hashes are only required of objects that are Equal.
    ASSERT_TRUE(*static_cast<bool*>(scriptrt::ObjectUnbox(equals->invoker(equals, first, args))));
    const auto hashOf = [&](scriptrt::ManagedObject* boxed)
    { return *static_cast<int32_t*>(scriptrt::ObjectUnbox(hash->invoker(hash, boxed, nullptr))); };
    EXPECT_EQ(hashOf(first), hashOf(second));
}

// The class name of what `action` raised, or empty.
template <class Action> std::string RaisedClass(Action action)
{
    // Only managed exceptions are turned into a name; any other C++ exception passes through to
    // the test framework. The action's return value is dropped.
    try
    {
        action();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        return scriptrt::ObjectGetClass(raised.Object())->name;
    }
    // A call that raised nothing yields an empty name, which then fails the comparison with the
    // expected class.
    return {};
}

TEST_F(CoreLibraryTest, SubstringInsertAndReplaceCheckTheirArguments)
{
    scriptrt::String* text = scriptrt::StringNew("hello");
    EXPECT_EQ("ell", scriptrt::StringToUTF8(scriptrt::StringSubstring(text, 1, 3)));
    // A start equal to the length is allowed when nothing is taken: 5 + 0 does not pass the end of
    // "hello".
    EXPECT_EQ("", scriptrt::StringToUTF8(scriptrt::StringSubstring(text, 5, 0)));
    // The start is in range, but 3 + 3 = 6 runs past the length of 5, so the sum has to be checked
    // and not just the start.
    EXPECT_EQ("ArgumentOutOfRangeException", RaisedClass([&] { scriptrt::StringSubstring(text, 3, 3); }));
    EXPECT_EQ("ArgumentOutOfRangeException", RaisedClass([&] { scriptrt::StringSubstring(text, -1, 1); }));
    EXPECT_EQ("heXYllo", scriptrt::StringToUTF8(scriptrt::StringInsert(text, 2, scriptrt::StringNew("XY"))));
    // Inserting at the length appends; the next index, 6, is refused below.
    EXPECT_EQ("helloZ", scriptrt::StringToUTF8(scriptrt::StringInsert(text, 5, scriptrt::StringNew("Z"))));
    EXPECT_EQ("ArgumentNullException", RaisedClass([&] { scriptrt::StringInsert(text, 0, nullptr); }));
    EXPECT_EQ("ArgumentOutOfRangeException",
              RaisedClass([&] { scriptrt::StringInsert(text, 6, scriptrt::StringNew("Z")); }));
    // A null text stands for calling the method on null, hence NullReferenceException, whereas a
    // null argument gives ArgumentNullException.
    EXPECT_EQ("NullReferenceException",
              RaisedClass([&] { scriptrt::StringInsert(nullptr, 0, scriptrt::StringNew("Z")); }));
    EXPECT_EQ("he__o", scriptrt::StringToUTF8(
                           scriptrt::StringReplace(text, scriptrt::StringNew("l"), scriptrt::StringNew("_"))));
    // A null replacement removes the matches, just as an empty one would.
    EXPECT_EQ("heo", scriptrt::StringToUTF8(scriptrt::StringReplace(text, scriptrt::StringNew("l"), nullptr)));
    // Matches do not overlap: "aa" is found at 0 and then at 2, giving two replacements and not
    // three.
    EXPECT_EQ("XX", scriptrt::StringToUTF8(scriptrt::StringReplace(
                        scriptrt::StringNew("aaaa"), scriptrt::StringNew("aa"), scriptrt::StringNew("X"))));
    // An empty search text has no definite match to step past, so it is refused.
    EXPECT_EQ("ArgumentException",
              RaisedClass([&] { scriptrt::StringReplace(text, scriptrt::StringNew(""), scriptrt::StringNew("X")); }));
    EXPECT_EQ(
        "NullReferenceException",
        RaisedClass([&] { scriptrt::StringReplace(nullptr, scriptrt::StringNew("a"), scriptrt::StringNew("X")); }));
}

TEST_F(CoreLibraryTest, CaseInsensitiveComparisonAndHashAgree)
{
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"Button", "BUTTON", true},
                 {"gr\xC3\xBC\xC3\x9F", "GR\xC3\x9C\xC3\x9F", true},
                 {"\xD0\xB6\xD1\x91", "\xD0\x96\xD0\x81", true},
                 {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3", true},
                 {"\xC4\x85\xC5\xBA", "\xC4\x84\xC5\xB9", true},
                 {"label", "labels", false},
                 {"a", "b", false}};
    for (const auto& each : cases)
    {
        scriptrt::String* a = scriptrt::StringNew(each.a);
        scriptrt::String* b = scriptrt::StringNew(each.b);
        EXPECT_EQ(each.equal, scriptrt::StringCompareOrdinalIgnoreCase(a, b) == 0) << each.a;
        // Hashes are compared only for equal pairs, since unequal strings may share a hash by
        // chance.
        if (each.equal)
        {
            EXPECT_EQ(scriptrt::StringGetHashCodeOrdinalIgnoreCase(a), scriptrt::StringGetHashCodeOrdinalIgnoreCase(b));
        }
    }
    // Null sorts before every string, even the empty one.
    EXPECT_LT(scriptrt::StringCompareOrdinalIgnoreCase(nullptr, scriptrt::StringNew("")), 0);
    // By raw code 'a' (97) comes after 'B' (66). The order is right only if both sides are folded
    // to one case first.
    EXPECT_LT(scriptrt::StringCompareOrdinalIgnoreCase(scriptrt::StringNew("a"), scriptrt::StringNew("B")), 0);
    // The upper case of this unit lies above 0xFF, so neither a 256-entry table nor subtracting 32
    // would find it.
    EXPECT_EQ(u'\u0178', scriptrt::CharToUpperInvariant(u'\u00FF'));
    EXPECT_EQ(u'\u0178', scriptrt::CharToUpperInvariant(u'\u0178'));
    EXPECT_EQ("ArgumentNullException", RaisedClass([] { scriptrt::StringGetHashCodeOrdinalIgnoreCase(nullptr); }));
}
TEST_F(CoreLibraryTest, LowerCaseUndoesUpperCaseUnitByUnit)
{
    // Every unit that has a case pair comes back through the other direction; the units whose upper case
    // is shared (final sigma, micro sign) lower to the pair's own lower case.
    for (uint32_t code = 0; code <= 0xFFFF; ++code)
    {
        // The loop counter is 32 bits wide because a char16_t would wrap from 0xFFFF to 0 and the
        // loop would never end.
        const auto unit = static_cast<char16_t>(code);
        const char16_t upper = scriptrt::CharToUpperInvariant(unit);
        const char16_t lower = scriptrt::CharToLowerInvariant(unit);
        // The unit is an upper-case one here: 'A' (0x41) lowers to 0x61, which must come back to
        // 0x41.
        if (lower != unit)
        {
            EXPECT_EQ(unit, scriptrt::CharToUpperInvariant(lower)) << code;
        }
        // The two exempt units cannot return: U+03C2 goes up to U+03A3, which lowers to U+03C3,
        // and U+00B5 goes up to U+039C, which lowers to U+03BC.
        if (upper != unit && unit != u'\u03C2' && unit != u'\u00B5')
        {
            EXPECT_EQ(unit, scriptrt::CharToLowerInvariant(upper)) << code;
        }
    }
    EXPECT_EQ(u'\u03C3', scriptrt::CharToLowerInvariant(u'\u03A3'));
    // Stays as it is. Lowering it to a plain 'i' would break the round trip above, since 'i' goes
    // up to 'I'.
    EXPECT_EQ(u'\u0130', scriptrt::CharToLowerInvariant(u'\u0130'));
    EXPECT_EQ("on_update gr\xC3\xBC\xC3\x9F \xD0\xB6\xD1\x91 7",
              scriptrt::StringToUTF8(
                  scriptrt::StringToLower(scriptrt::StringNew("ON_Update GR\xC3\x9C\xC3\x9F \xD0\x96\xD0\x81 7"))));
    EXPECT_EQ("NullReferenceException", RaisedClass([] { scriptrt::StringToLower(nullptr); }));
}

TEST_F(CoreLibraryTest, TargetInvocationExceptionsWrapTheirCause)
{
    ManagedObject* cause = scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System",
                                                              "InvalidOperationException", "inner");
    auto* wrapper = static_cast<scriptrt::Exception*>(scriptrt::NewTargetInvocationException(cause));
    ASSERT_NE(nullptr, wrapper);
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(wrapper);
    EXPECT_EQ("System.Reflection", klass->nameSpace);
    EXPECT_EQ("TargetInvocationException", klass->name);
    EXPECT_TRUE(scriptrt::ClassIsSubclassOf(klass, scriptrt::Exception::StaticClass(), false));
    // The cause is kept as the same object, so its own message and error code remain reachable
    // through the wrapper.
    EXPECT_EQ(cause, wrapper->innerException);
    // Only an exception is kept as the cause.
    auto* empty = static_cast<scriptrt::Exception*>(scriptrt::NewTargetInvocationException(scriptrt::StringNew("x")));
    // The string is dropped and the wrapper is still made, so `innerException`, typed as an
    // Exception, never points at something else.
    EXPECT_EQ(nullptr, empty->innerException);
}
TEST_F(CoreLibraryTest, AClassListingItselfRegistersWithTheSameListClassAsItsHolder)
{
    scriptrt::Class* list = scriptrt::ClassOf<scriptrt::List<CoreLibraryTreeNode*>*>::Get();
    const scriptrt::Field* roots = CoreLibraryFieldNamed(CoreLibraryTreeHolder::StaticClass(), "roots");
    const scriptrt::Field* children = CoreLibraryFieldNamed(CoreLibraryTreeNode::StaticClass(), "children");
    ASSERT_NE(nullptr, roots);
    ASSERT_NE(nullptr, children);
    // Pointer equality matters: the nested registration may build the list class twice, and both
    // requests must end up with the one class kept per argument list.
    EXPECT_EQ(list, roots->type->klass);
    EXPECT_EQ(list, children->type->klass);
    auto* node = static_cast<CoreLibraryTreeNode*>(scriptrt::ObjectNew(CoreLibraryTreeNode::StaticClass()));
    node->children = scriptrt::List<CoreLibraryTreeNode*>::New();
    // A new list has no storage, so this Add takes the growing path through AddElement. The node
    // then lists itself, as its class does.
    node->children->Add(node);
    EXPECT_EQ(1, node->children->Count());
}

} // namespace corelibrarytests
