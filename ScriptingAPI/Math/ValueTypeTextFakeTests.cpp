// The text forms of the value types, directly and as game code reaches them: a boxed value logged,
// or formatted inside another value's text.

#include <gtest/gtest.h>

#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace valuetypetextfaketests
{
using namespace VantoEngine;
using scriptingapifakes::s_FakeEngine;

class ValueTypeTextFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

// Every expectation here compares UTF-8 std::string values, so a failure prints readable text
// instead of a managed string pointer.
std::string ValueText(scriptrt::String* text)
{
    return scriptrt::StringToUTF8(text);
}

// Each row pairs the text a type produced with the exact characters expected. The rows also fix
// how many decimals each type prints: one for vectors, quaternions, bounds and rays, two for Rect,
// three for Color, and plain integers for Color32.
TEST_F(ValueTypeTextFakeTest, EachTypesTextTable)
{
    struct Case
    {
        std::string text;
        const char* expected;
    };
    // The texts are built while the array is initialised, so all these ToString calls run before
    // the first comparison. Some rows pin edge cases: -0.04 rounds to 0.0 and loses its minus
    // sign, 1e9 prints in full without an exponent, 10.125 becomes 10.13, and the ray given
    // direction (0, 0, 5) prints (0, 0, 1) because Ray::New normalises it.
    const Case cases[] = {
        {ValueText(Vector2{0.25f, -1.0f}.ToString()), "(0.3, -1.0)"}, // half away from zero
        {ValueText(Vector3{1.0f, 2.25f, -3.04f}.ToString()), "(1.0, 2.3, -3.0)"},
        {ValueText(Vector4{1.0f, 2.0f, 3.0f, 4.0f}.ToString()), "(1.0, 2.0, 3.0, 4.0)"},
        {ValueText(Quaternion::get_identity().ToString()), "(0.0, 0.0, 0.0, 1.0)"},
        {ValueText(Color(1.0f, 0.5f, 0.0f).ToString()), "RGBA(1.000, 0.500, 0.000, 1.000)"},
        {ValueText(Color32{255, 128, 0, 7}.ToString()), "RGBA(255, 128, 0, 7)"},
        {ValueText(Bounds{Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.5f, 0.5f, 0.5f}}.ToString()),
         "Center: (1.0, 2.0, 3.0), Extents: (0.5, 0.5, 0.5)"},
        {ValueText(Vector3{-0.04f, 1e9f, 0.0f}.ToString()), "(0.0, 1000000000.0, 0.0)"},
        {ValueText(Ray::New(Vector3{1.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 5.0f}).ToString()),
         "Origin: (1.0, 0.0, 0.0), Dir: (0.0, 0.0, 1.0)"},
        {ValueText(Rect{-1.0f, 2.5f, 10.125f, 0.0f}.ToString()), "(x:-1.00, y:2.50, width:10.13, height:0.00)"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.expected, test.text);
    // The matrix is checked apart from the table because one element is changed first. Its text
    // has five decimals, tabs between columns and a newline after every row, the last one
    // included.
    Matrix4x4 m = Matrix4x4::get_identity();
    m.m03 = 7.0f; // row 0, column 3: printed at the end of the first line
    EXPECT_EQ("1.00000\t0.00000\t0.00000\t7.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n",
              ValueText(m.ToString()));
}

TEST_F(ValueTypeTextFakeTest, ABoxedValueIsLoggedAsItsText)
{
    Vector3 position{1.5f, 0.0f, -2.0f};
    Debug::Log(scriptrt::ValueBox(Vector3::StaticClass(), &position));
    // This must be an ASSERT: with no log entry, the next line would index an empty vector.
    ASSERT_EQ(1u, s_FakeEngine.logs.size());
    EXPECT_EQ("(1.5, 0.0, -2.0)", s_FakeEngine.logs[0].text);
}

// Game code that holds a value as an object (a boxed key, a list of objects) reaches the type's own
// overrides through the root object's virtual members; each runs on the value inside the box.
scriptrt::ManagedObject* InvokeRootMember(scriptrt::ManagedObject* boxed, const char* name, int count, void** args)
{
    // The lookup starts from the root object's class, by name and argument count, so the method
    // found is the base declaration and not yet the value type's override.
    const scriptrt::Method* base =
        scriptrt::ClassGetMethodFromName(scriptrt::ClassFor<scriptrt::ManagedObject*>(), name, count);
    // Resolving against the boxed object picks the override of its actual class.
    const scriptrt::Method* method = scriptrt::ObjectGetVirtualMethod(boxed, base);
    scriptrt::ManagedObject* exception = nullptr;
    // The override expects the address of the value itself, so the box is opened before the call.
    // Results come back as objects: callers unbox a bool or an int32_t, and cast a string
    // directly.
    scriptrt::ManagedObject* result = scriptrt::RuntimeInvoke(method, scriptrt::ObjectUnbox(boxed), args, &exception);
    // EXPECT is needed here, since ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(nullptr, exception) << name;
    return result;
}

// Compares what the root members answer for a boxed value with what the type's own methods answer
// directly. The two arguments must differ under the type's exact Equals, or the EXPECT_FALSE below
// fails.
template <class T> void ExpectRootMembersAnsweredBy(const T& value, const T& different)
{
    // The helper runs for eight types, and the trace adds the value's text to any failure so the
    // type can be told.
    SCOPED_TRACE(ValueText(value.ToString()));
    T copy = value;
    scriptrt::ManagedObject* boxed = scriptrt::ValueBox(T::StaticClass(), &value);
    // The equal value sits in a second box, so Equals passes only if it compares contents;
    // comparing object references would answer false.
    void* same[] = {scriptrt::ValueBox(T::StaticClass(), &copy)};
    void* other[] = {scriptrt::ValueBox(T::StaticClass(), &different)};
    EXPECT_TRUE(*static_cast<bool*>(scriptrt::ObjectUnbox(InvokeRootMember(boxed, "Equals", 1, same))));
    EXPECT_FALSE(*static_cast<bool*>(scriptrt::ObjectUnbox(InvokeRootMember(boxed, "Equals", 1, other))));
    EXPECT_EQ(value.GetHashCode(),
              *static_cast<int32_t*>(scriptrt::ObjectUnbox(InvokeRootMember(boxed, "GetHashCode", 0, nullptr))));
    EXPECT_EQ(ValueText(value.ToString()),
              ValueText(static_cast<scriptrt::String*>(InvokeRootMember(boxed, "ToString", 0, nullptr))));
}

TEST_F(ValueTypeTextFakeTest, ABoxedValueAnswersTheRootObjectsMembersWithItsOwn)
{
    // Most pairs differ in a single component, here only the height, so an Equals that skipped
    // that component would be caught.
    ExpectRootMembersAnsweredBy(Rect{1.0f, 2.0f, 3.0f, 4.0f}, Rect{1.0f, 2.0f, 3.0f, 5.0f});
    // Swapped components catch an Equals that ignores which component is which.
    ExpectRootMembersAnsweredBy(Vector2{1.0f, 2.0f}, Vector2{2.0f, 1.0f});
    ExpectRootMembersAnsweredBy(Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.0f, 2.0f, 4.0f});
    ExpectRootMembersAnsweredBy(Vector4{1.0f, 2.0f, 3.0f, 4.0f}, Vector4{0.0f, 2.0f, 3.0f, 4.0f});
    ExpectRootMembersAnsweredBy(Quaternion::get_identity(), Quaternion{0.0f, 1.0f, 0.0f, 0.0f});
    ExpectRootMembersAnsweredBy(Color(1.0f, 0.5f, 0.0f), Color(1.0f, 0.5f, 0.25f));
    ExpectRootMembersAnsweredBy(Matrix4x4::get_identity(), Matrix4x4::get_zero());
    ExpectRootMembersAnsweredBy(Bounds{Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.5f, 0.5f, 0.5f}},
                                Bounds{Vector3{1.0f, 2.0f, 3.0f}, Vector3{1.0f, 0.5f, 0.5f}});
}
} // namespace valuetypetextfaketests
