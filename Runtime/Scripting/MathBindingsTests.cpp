/*
 * Exercises the native math bindings the way scripts reach them: a test resolves an internal call
 * by its "Class::Method" name and calls it through a function pointer of the matching signature.
 * Small managed types declared here supply the object that holds a native pointer and the elements
 * of the key arrays. The fixture starts the runtime and registers the calls before a test looks
 * one up. Failures on the native side are observed either as managed exceptions, which a helper
 * turns into text, or as messages caught by LogCapture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace mathbindingtests
{
// A managed object owning a native structure: the pointer right after the header.
class NativeHolder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NativeHolder)
public:
    // Null until an Init native stores its structure here, and null again after Cleanup. The tests
    // for NullReferenceException rely on both states.
    void* pointer = nullptr;
};
// The managed Keyframe and GradientColorKey values.
struct Key
{
    // Four floats make 16 bytes, the size the bindings assert for Keyframe. The brace lists in the
    // tests fill them in declaration order: time, value, then the two tangents.
    SCRIPTRT_MANAGED_CLASS(Key)
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};
struct ColorKey
{
    // The color comes before the time, so {1, 0, 0, 1, 0} is opaque red at time 0. Five floats
    // make the 20 bytes the bindings assert for GradientColorKey.
    SCRIPTRT_MANAGED_CLASS(ColorKey)
    float r = 0, g = 0, b = 0, a = 0, time = 0;
};
} // namespace mathbindingtests
using mathbindingtests::ColorKey;
using mathbindingtests::Key;
using mathbindingtests::NativeHolder;

SCRIPTRT_CLASS(NativeHolder, "MathBindingsTests.dll", "VantoEngine", "NativeHolder", ManagedObject)
{
    c.AddField("m_Ptr", &NativeHolder::pointer, scriptrt::kFieldPrivate);
}
SCRIPTRT_VALUE_TYPE(Key, "MathBindingsTests.dll", "VantoEngine", "Keyframe")
{
    // One field is enough here, because the tests pass sizeof(Key) themselves when they create an
    // array.
    c.AddField("m_Time", &Key::time);
}
SCRIPTRT_VALUE_TYPE(ColorKey, "MathBindingsTests.dll", "VantoEngine", "GradientColorKey")
{
    c.AddField("time", &ColorKey::time);
}

namespace
{
// An absolute tolerance, applied to each component separately.
constexpr float kMathBindingTolerance = 1e-5f;
// Sine and cosine of 45 degrees, about 0.70711: the nonzero components of a quaternion that turns
// 90 degrees about an axis.
const float kHalfSqrt2 = std::sqrt(0.5f);

// The cast is unchecked, so Function must repeat the native's parameter list exactly, with value
// types as pointers.
template <class Function> Function MathNative(const char* name)
{
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

// Puts the exception's class and message into one string, so that a single comparison checks both.
// An exception of any other C++ type passes through and fails the test.
template <class Call> std::string MathBindingRaised(Call call)
{
    try
    {
        call();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(raised.Object());
        // The cast presumes that whatever the natives raise is a managed Exception.
        const auto* exception = static_cast<scriptrt::Exception*>(raised.Object());
        return klass->nameSpace + "." + klass->name + ": " + scriptrt::StringToUTF8(exception->message);
    }
    // Reached only when the call returned normally, so a test that expects an exception fails on
    // the comparison.
    return "";
}

// Rotations are equal when the quaternions are, up to sign.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected)
{
    // A negative dot product means the two quaternions lie in opposite halves. Comparing (0, 0, 0,
    // -1) with (0, 0, 0, 1) gives -1, and flipping the sign makes them match.
    const float sign = Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], kMathBindingTolerance) << i;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kMathBindingTolerance);
    EXPECT_NEAR(actual.y, expected.y, kMathBindingTolerance);
    EXPECT_NEAR(actual.z, expected.z, kMathBindingTolerance);
}

Quaternionf AboutZ(float degrees)
{
    // Half the angle in radians: 90 * pi / 360 is pi / 4. The expected rotations are built here
    // without calling the bindings under test.
    const float half = degrees * static_cast<float>(M_PI) / 360.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

// Its managed fields are scanned by the collector.
class MathBindingsTest : public testing::Test, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        // The runtime has to be up before calls are registered, and the calls have to be
        // registered before MathNative can resolve a name.
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        // A fatal failure in SetUp keeps the test body from running, so no test works with classes
        // that were not found.
        ASSERT_NE(scriptrt::OpenAssembly("MathBindingsTests.dll"), nullptr);
    }
};

using QuaternionBlend = void (*)(const Quaternionf*, const Quaternionf*, float, Quaternionf*);

TEST_F(MathBindingsTest, SlerpReachesBothEndsAndClampsT)
{
    auto slerp = MathNative<QuaternionBlend>("VantoEngine.Quaternion::INTERNAL_CALL_Slerp");
    const Quaternionf a = AboutZ(0.0f);
    const Quaternionf b = AboutZ(90.0f);
    const struct
    {
        // Values of t outside 0 to 1 must land on the nearer end. The quarter point is the telling
        // one: a normalised linear blend would also give 45 degrees at 0.5, but about 21.6 degrees
        // instead of 22.5 at 0.25.
        float t;
        Quaternionf expected;
    } cases[] = {{0.0f, a}, {1.0f, b}, {-3.0f, a}, {7.0f, b}, {0.5f, AboutZ(45.0f)}, {0.25f, AboutZ(22.5f)}};
    for (const auto& c : cases)
    {
        Quaternionf out;
        slerp(&a, &b, c.t, &out);
        ExpectSameRotation(out, c.expected);
    }

    auto vectorSlerp = MathNative<void (*)(const Vector3f*, const Vector3f*, float, Vector3f*)>(
        "VantoEngine.Vector3::INTERNAL_CALL_Slerp");
    const Vector3f x(1.0f, 0.0f, 0.0f);
    // Length 2 against length 1, so that the test sees how the length is blended as well as the
    // direction.
    const Vector3f y(0.0f, 2.0f, 0.0f);
    Vector3f out;
    vectorSlerp(&x, &y, -1.0f, &out);
    ExpectNear(out, x);
    vectorSlerp(&x, &y, 2.0f, &out);
    ExpectNear(out, y);
    // Halfway, the direction is 45 degrees and the length 1.5, so x and y are both 1.5 * 0.7071,
    // about 1.061.
    vectorSlerp(&x, &y, 0.5f, &out);
    ExpectNear(out, Vector3f(1.5f * kHalfSqrt2, 1.5f * kHalfSqrt2, 0.0f)); // length blends too
}

TEST_F(MathBindingsTest, LerpBetweenAQuaternionAndItsNegativeStaysOnTheRotation)
{
    auto lerp = MathNative<QuaternionBlend>("VantoEngine.Quaternion::INTERNAL_CALL_Lerp");
    const Quaternionf q = AboutZ(60.0f);
    // The same rotation with all four signs flipped. Blending the components plainly at 0.5 would
    // cancel them to zero, so the blend has to bring both onto the same sign first.
    const Quaternionf negated = -q;
    Quaternionf out;
    lerp(&q, &negated, 0.5f, &out);
    ExpectSameRotation(out, q);
    // Clamped to t = 1. Whether the result is q or its negative does not matter, as
    // ExpectSameRotation accepts either sign.
    lerp(&q, &negated, 5.0f, &out);
    ExpectSameRotation(out, q);
}

TEST_F(MathBindingsTest, LookRotationAgainstReferenceRotations)
{
    auto look = MathNative<void (*)(const Vector3f*, const Vector3f*, Quaternionf*)>(
        "VantoEngine.Quaternion::INTERNAL_CALL_LookRotation");
    const Vector3f up(0.0f, 1.0f, 0.0f);
    // Forwards of length 3 and 5 show that only the direction counts. The last one is parallel to
    // up and goes through the fallback; -90 degrees about x is the shortest turn that takes +z to
    // +y.
    const struct
    {
        Vector3f forward;
        Quaternionf expected;
    } cases[] = {
        {Vector3f(0.0f, 0.0f, 1.0f), Quaternionf::identity()},
        {Vector3f(3.0f, 0.0f, 0.0f), Quaternionf(0.0f, kHalfSqrt2, 0.0f, kHalfSqrt2)},  // +90 about y
        {Vector3f(0.0f, 0.0f, -1.0f), Quaternionf(0.0f, 1.0f, 0.0f, 0.0f)},             // 180 about y
        {Vector3f(0.0f, 5.0f, 0.0f), Quaternionf(-kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2)}, // parallel to up
    };
    for (const auto& c : cases)
    {
        Quaternionf out;
        // Created anew in each pass, so the count below belongs to this case alone.
        LogCapture log;
        look(&c.forward, &up, &out);
        ExpectSameRotation(out, c.expected);
        // The parallel case has to stay silent too: only a forward without length is reported.
        EXPECT_EQ(log.Count(), 0u);
    }

    const Vector3f zero;
    // Starts away from the identity, so the comparison proves that the native wrote its result
    // even though it logged.
    Quaternionf out(1.0f, 2.0f, 3.0f, 4.0f);
    LogCapture log;
    look(&zero, &up, &out);
    EXPECT_EQ(out, Quaternionf::identity());
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Messages()[0].text, "Look rotation viewing vector is zero");
    // The message goes out as a plain log entry, not as an error.
    EXPECT_EQ(log.Messages()[0].mode, kLogModeLog);
}

TEST_F(MathBindingsTest, AngleAxisInverseAndEulerAngles)
{
    auto angleAxis =
        MathNative<void (*)(float, const Vector3f*, Quaternionf*)>("VantoEngine.Quaternion::INTERNAL_CALL_AngleAxis");
    Quaternionf out;
    const Vector3f zero;
    // Without a direction the 90 degrees are ignored, and the result is the exact identity.
    angleAxis(90.0f, &zero, &out);
    EXPECT_EQ(out, Quaternionf::identity());
    // If the length were not divided out, z would come out as 4 * 0.7071 = 2.83 instead of 0.7071.
    const Vector3f longZ(0.0f, 0.0f, 4.0f);
    angleAxis(90.0f, &longZ, &out);
    ExpectSameRotation(out, AboutZ(90.0f));

    auto inverse =
        MathNative<void (*)(const Quaternionf*, Quaternionf*)>("VantoEngine.Quaternion::INTERNAL_CALL_Inverse");
    // Its squared length is 4 + 1 + 4 = 9. A full inverse would divide by that, while the binding
    // only negates x, y and z, so the result can be compared exactly.
    const Quaternionf nonUnit(2.0f, 0.0f, -1.0f, 2.0f);
    inverse(&nonUnit, &out);
    EXPECT_EQ(out, Quaternionf(-2.0f, 0.0f, 1.0f, 2.0f));

    auto fromEuler = MathNative<void (*)(const Vector3f*, Quaternionf*)>(
        "VantoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad");
    auto toEuler = MathNative<void (*)(const Quaternionf*, Vector3f*)>(
        "VantoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad");
    // Three different angles with mixed signs would reveal swapped axes, and they are small enough
    // for the conversion to return this triple rather than an equivalent one.
    const Vector3f angles(0.3f, -0.7f, 1.1f);
    fromEuler(&angles, &out);
    const Quaternionf scaled = out * 3.0f; // normalised before conversion
    Vector3f back;
    toEuler(&scaled, &back);
    ExpectNear(back, angles);
    // A quaternion of almost no length must still give plain zeros; a NaN from a division would
    // fail the comparison.
    const Quaternionf tiny(0.0f, 0.0f, 0.0f, 1e-7f);
    toEuler(&tiny, &back);
    ExpectNear(back, Vector3f());
}

TEST_F(MathBindingsTest, TRSAndInverseAgainstAReferenceMatrix)
{
    auto trs = MathNative<void (*)(const Vector3f*, const Quaternionf*, const Vector3f*, Matrix4x4f*)>(
        "VantoEngine.Matrix4x4::INTERNAL_CALL_TRS");
    auto inverse = MathNative<void (*)(const Matrix4x4f*, Matrix4x4f*)>("VantoEngine.Matrix4x4::INTERNAL_CALL_Inverse");
    const Vector3f position(1.0f, 2.0f, 3.0f);
    const Quaternionf rotation = AboutZ(90.0f);
    // Unequal factors reveal the order of the steps: scaling after the rotation would put -2 and 3
    // where the reference has -3 and 2.
    const Vector3f scale(2.0f, 3.0f, 4.0f);
    Matrix4x4f m;
    trs(&position, &rotation, &scale, &m);

    // Rows of R * S with the translation in the last column.
    const float reference[4][4] = {{0, -3, 0, 1}, {2, 0, 0, 2}, {0, 0, 4, 3}, {0, 0, 0, 1}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(m.Get(row, column), reference[row][column], kMathBindingTolerance) << row << "," << column;

    Matrix4x4f inverted;
    inverse(&m, &inverted);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // Multiplying the matrix by its inverse must give the identity, which checks the
            // inverse without a second hand-written table.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m.Get(row, k) * inverted.Get(k, column);
            EXPECT_NEAR(sum, row == column ? 1.0f : 0.0f, kMathBindingTolerance) << row << "," << column;
        }

    Matrix4x4f singular;
    singular.SetZero();
    // With a single nonzero element the determinant is 0, so no inverse exists.
    singular.Get(0, 0) = 1.0f;
    // The output still holds the inverse from above, so sixteen zeros show that it was overwritten
    // completely.
    inverse(&singular, &inverted);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inverted[i], 0.0f);
}

TEST_F(MathBindingsTest, NextPowerOfTwo)
{
    auto next = MathNative<int32_t (*)(int32_t)>("VantoEngine.Mathf::NextPowerOfTwo");
    // Powers stay as they are, while one past a power doubles it (1025 to 2048). Both 0 and -3
    // give 0, and 1 << 30 is the largest power of two an int32_t can hold.
    const struct
    {
        int32_t value;
        int32_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {1024, 1024}, {1025, 2048}, {-3, 0}, {1 << 30, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(next(c.value), c.expected) << c.value;
}

class CurveBindingsTest : public MathBindingsTest
{
protected:
    void TearDown() override
    {
        // Both objects are cleaned up even when a test set up only one of them or neither; Cleanup
        // returns at once when the stored pointer is null.
        MathNative<void (*)(ScriptingObject*)>("VantoEngine.AnimationCurve::Cleanup")(m_Curve);
        MathNative<void (*)(ScriptingObject*)>("VantoEngine.Gradient::Cleanup")(m_Gradient);
    }

    void InitCurve(std::initializer_list<Key> keys)
    {
        // Builds the array a script would pass, with Key elements in the layout of the native
        // Keyframe, since Init reads the memory as such.
        ScriptingArray* array = CreateScriptingArray(Key::StaticClass(), sizeof(Key), keys.size());
        std::copy(keys.begin(), keys.end(), GetScriptingArrayStart<Key>(array));
        MathNative<void (*)(ScriptingObject*, ScriptingArray*)>("VantoEngine.AnimationCurve::Init")(m_Curve, array);
    }

    // Lets a managed exception pass through to the caller, which is how the index test sees it.
    Key GetKey(int32_t index)
    {
        Key key;
        MathNative<void (*)(ScriptingObject*, int32_t, Key*)>(
            "VantoEngine.AnimationCurve::INTERNAL_CALL_GetKey_Internal")(m_Curve, index, &key);
        return key;
    }

    // GoogleTest constructs a new fixture for each test, so no test inherits another's curve or
    // gradient.
    ScriptingObject* m_Curve = CreateScriptingObject(NativeHolder::StaticClass());
    ScriptingObject* m_Gradient = CreateScriptingObject(NativeHolder::StaticClass());
};

TEST_F(CurveBindingsTest, InitSortsTheKeysAndDropsNonFiniteOnes)
{
    // The NaN sits in a value, not in a time, and still costs the curve that key, leaving three of
    // four.
    InitCurve({{2, 20, 0, 0}, {0, 0, 0, 0}, {5, NAN, 0, 0}, {1, 10, 0, 0}});

    EXPECT_EQ(MathNative<int32_t (*)(ScriptingObject*)>("VantoEngine.AnimationCurve::get_length")(m_Curve), 3);
    EXPECT_EQ(GetKey(0).time, 0.0f);
    EXPECT_EQ(GetKey(1).time, 1.0f);
    EXPECT_EQ(GetKey(2).time, 2.0f);
    // Evaluating on a key's own time gives that key's value, so 20 shows that values moved
    // together with their times during the sort.
    EXPECT_NEAR(MathNative<float (*)(ScriptingObject*, float)>("VantoEngine.AnimationCurve::Evaluate")(m_Curve, 2.0f),
                20.0f, kMathBindingTolerance);
}

TEST_F(CurveBindingsTest, KeyIndicesOutsideTheCurveRaise)
{
    InitCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // Time 0.5 lies after the key at 0, so moving the second key there keeps it at index 1.
    const Key key{0.5f, 3, 0, 0};
    auto moveKey = MathNative<int32_t (*)(ScriptingObject*, int32_t, const Key*)>(
        "VantoEngine.AnimationCurve::INTERNAL_CALL_MoveKey");
    // The nearest index outside on either side of a curve with two keys.
    for (int32_t index : {-1, 2})
    {
        EXPECT_EQ(MathBindingRaised([&] { GetKey(index); }), "System.IndexOutOfRangeException: GetKey") << index;
        EXPECT_EQ(MathBindingRaised([&] { moveKey(m_Curve, index, &key); }),
                  "System.IndexOutOfRangeException: MoveKey");
    }
    EXPECT_EQ(moveKey(m_Curve, 1, &key), 1);

    // Without its curve, a negative index is refused first.
    ScriptingObject* empty = CreateScriptingObject(NativeHolder::StaticClass());
    EXPECT_EQ(MathBindingRaised([&] { moveKey(empty, -1, &key); }), "System.IndexOutOfRangeException: MoveKey");
    // Index 0 passes the negative test, so the lookup of the missing curve raises instead.
    EXPECT_EQ(MathBindingRaised([&] { moveKey(empty, 0, &key); }), "System.NullReferenceException: GetRef");
}

TEST_F(CurveBindingsTest, GradientKeysAreCheckedAndTimeIsClamped)
{
    MathNative<void (*)(ScriptingObject*)>("VantoEngine.Gradient::Init")(m_Gradient);
    auto setKeys = MathNative<void (*)(ScriptingObject*, ScriptingArray*)>("VantoEngine.Gradient::set_colorKeys");
    auto evaluate =
        MathNative<void (*)(ScriptingObject*, float, float*)>("VantoEngine.Gradient::INTERNAL_CALL_Evaluate");

    ScriptingArray* keys = CreateScriptingArray(ColorKey::StaticClass(), sizeof(ColorKey), 2);
    // Red at time 0 and blue at time 1, so the two ends differ clearly in the first and third
    // channel.
    GetScriptingArrayStart<ColorKey>(keys)[0] = {1, 0, 0, 1, 0};
    GetScriptingArrayStart<ColorKey>(keys)[1] = {0, 0, 1, 1, 1};
    setKeys(m_Gradient, keys);

    float below[4], start[4], above[4], end[4];
    evaluate(m_Gradient, -1.0f, below);
    evaluate(m_Gradient, 0.0f, start);
    evaluate(m_Gradient, 2.0f, above);
    evaluate(m_Gradient, 1.0f, end);
    // Exact equality is right here: the clamped time is the very same input, so the same color
    // must come out.
    EXPECT_EQ(std::vector<float>(below, below + 4), std::vector<float>(start, start + 4));
    EXPECT_EQ(std::vector<float>(above, above + 4), std::vector<float>(end, end + 4));
    // 8-bit colours: a blend may stop one step short of the key.
    EXPECT_NEAR(start[0], 1.0f, 1.5f / 255.0f);
    EXPECT_NEAR(end[2], 1.0f, 1.5f / 255.0f);

    // One key more than the gradient accepts.
    ScriptingArray* tooMany = CreateScriptingArray(ColorKey::StaticClass(), sizeof(ColorKey), 9);
    LogCapture log;
    setKeys(m_Gradient, tooMany);
    setKeys(m_Gradient, nullptr);
    ASSERT_EQ(log.Count(), 2u);
    EXPECT_EQ(log.Messages()[0].text, "Max number of color keys is 8 (given 9)");
    EXPECT_EQ(log.Messages()[1].text, "SetKeys: Invalid input ColorKey array");
    evaluate(m_Gradient, 0.0f, below);
    EXPECT_NEAR(below[2], 0.0f, 1.5f / 255.0f); // the red-to-blue keys stay

    // An object whose native gradient was never made.
    ScriptingObject* empty = CreateScriptingObject(NativeHolder::StaticClass());
    // The time is valid, so the exception can only come from the missing gradient.
    EXPECT_EQ(MathBindingRaised([&] { evaluate(empty, 0.5f, below); }), "System.NullReferenceException: GetRef");
}
} // namespace

namespace
{
TEST_F(MathBindingsTest, RectOffsetStartsZeroedAndSumsItsSides)
{
    ScriptingObject* offset = CreateScriptingObject(NativeHolder::StaticClass());
    // The getters and the two sums share one signature, so a single helper can call them by name.
    // The string is a local so that it outlives the lookup.
    auto call = [&](const char* method) -> int32_t
    {
        const std::string name = std::string("VantoEngine.RectOffset::") + method;
        return MathNative<int32_t (*)(ScriptingObject*)>(name.c_str())(offset);
    };
    auto set = [&](const char* method, int32_t value)
    {
        const std::string name = std::string("VantoEngine.RectOffset::") + method;
        MathNative<void (*)(ScriptingObject*, int32_t)>(name.c_str())(offset, value);
    };
    // Before Init there is no record to read, and the getter raises instead of returning 0.
    EXPECT_EQ(MathBindingRaised([&] { call("get_left"); }), "System.NullReferenceException: GetRef");

    MathNative<void (*)(ScriptingObject*)>("VantoEngine.RectOffset::Init")(offset);
    // Reads the four sides before any setter has run, so the zeros come from the record's
    // defaults.
    for (const char* getter : {"get_left", "get_right", "get_top", "get_bottom"})
        EXPECT_EQ(call(getter), 0) << getter;
    set("set_left", 3);
    set("set_right", 4);
    set("set_top", -2);
    set("set_bottom", 7);
    EXPECT_EQ(call("get_left"), 3);
    EXPECT_EQ(call("get_bottom"), 7);
    // 3 + 4 for left and right; the vertical sum below is -2 + 7 = 5, which shows that a negative
    // side is kept.
    EXPECT_EQ(call("get_horizontal"), 7);
    EXPECT_EQ(call("get_vertical"), 5);
    set("set_left", INT32_MAX);
    set("set_right", 1);
    EXPECT_EQ(call("get_horizontal"), INT32_MIN); // wraps as a managed sum does

    MathNative<void (*)(ScriptingObject*)>("VantoEngine.RectOffset::Cleanup")(offset);
    MathNative<void (*)(ScriptingObject*)>("VantoEngine.RectOffset::Cleanup")(offset); // a second one is harmless
    // Cleanup cleared the stored pointer, so the object behaves as it did before Init.
    EXPECT_EQ(MathBindingRaised([&] { call("get_top"); }), "System.NullReferenceException: GetRef");
}
} // namespace
