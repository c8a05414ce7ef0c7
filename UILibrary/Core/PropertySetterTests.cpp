// The set-if-changed helpers: what each counts as a change, and that an unchanged value is never
// written.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/UILibraryTestSupport.h"

namespace propertysettertests
{
using VantoEngine::Color;
using VantoEngine::UI::PropertySetter;

// Shared by the colour and the float tests, which expect opposite answers for it.
constexpr float kPropertySetterNaN = std::numeric_limits<float>::quiet_NaN();

// Takes the enum branch of DefaultEquals, which compares with ==, so enumerators of equal value
// cannot be told apart.
enum class PropertySetterMode : int32_t
{
    Simple = 0,
    Plain = 0, // another name for the same value
    Sliced = 1,
};

// A record with its own equality, as the selectable's records have.
struct PropertySetterRecord
{
    int32_t mode = 0;
    float weight = 0.0f;
    // DefaultEquals calls this for class types. The weight uses plain ==, so a NaN weight would
    // make a record differ from itself, unlike a bare float passed to SetValueIfChanged.
    bool Equals(const PropertySetterRecord& other) const { return mode == other.mode && weight == other.weight; }
};

// A class with the root's identity equality.
class PropertySetterTarget final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PropertySetterTarget)
};
// The empty body registers no member, so the class brings no Equals of its own and the virtual
// call resolves to the root's.
SCRIPTRT_CLASS(PropertySetterTarget, "PropertySetterTests.dll", "UITests", "PropertySetterTarget",
               scriptrt::ManagedObject)
{
}

// Comparing text lets two NaN channels match, which float equality would refuse, and shows all
// four channels when an expectation fails.
std::string PropertySetterColorText(const Color& color)
{
    return std::to_string(color.r) + " " + std::to_string(color.g) + " " + std::to_string(color.b) + " " +
           std::to_string(color.a);
}

TEST(PropertySetterTest, AColourChangesOnAnyChannelAndANaNChannelAlwaysChanges)
{
    struct Row
    {
        const char* what;
        Color stored;
        Color assigned;
        // The expected answer, which also decides whether the assigned or the stored colour must
        // be found afterwards.
        bool changed;
    };
    const Row rows[] = {
        {"identical", {0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 1.0f}, false},
        {"alpha only", {0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.5f}, true},
        {"red only", {0.1f, 0.2f, 0.3f, 1.0f}, {0.4f, 0.2f, 0.3f, 1.0f}, true},
        {"zero to minus zero", {0.0f, 0.0f, 0.0f, 0.0f}, {-0.0f, 0.0f, 0.0f, 0.0f}, false},
        {"NaN to NaN", {kPropertySetterNaN, 0.0f, 0.0f, 1.0f}, {kPropertySetterNaN, 0.0f, 0.0f, 1.0f}, true},
    };
    for (const Row& row : rows)
    {
        // A copy, because the setter writes through its reference while the rows are const and the
        // original is still needed for the expectation.
        Color stored = row.stored;
        EXPECT_EQ(row.changed, PropertySetter::SetColorIfChanged(stored, row.assigned)) << row.what;
        const Color expected = row.changed ? row.assigned : row.stored;
        EXPECT_EQ(PropertySetterColorText(expected), PropertySetterColorText(stored)) << row.what;
        // Equality cannot tell 0 from -0, so the sign is checked by itself. In the minus zero row
        // the expected red is the stored 0, and a stray write would leave the sign bit set.
        EXPECT_EQ(std::signbit(expected.r), std::signbit(stored.r)) << row.what;
    }
}

TEST(PropertySetterTest, ValuesCompareByTheirTypesDefaultEquality)
{
    float weight = kPropertySetterNaN;
    // NaN == NaN is false, but the second half of the float test, a != a && b != b, holds for two
    // NaNs, so nothing is written.
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(weight, kPropertySetterNaN)) << "NaN equals NaN for a float";
    // Only one side is NaN now: b != b is false for 1, so both halves fail and the value is
    // stored.
    EXPECT_TRUE(PropertySetter::SetValueIfChanged(weight, 1.0f));
    float zero = 0.0f;
    // 0 == -0 is true, so the setter returns before its assignment and the sign of the stored zero
    // survives.
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(zero, -0.0f));
    EXPECT_FALSE(std::signbit(zero)) << "the stored 0 stays";

    PropertySetterMode mode = PropertySetterMode::Simple;
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(mode, PropertySetterMode::Plain)) << "same underlying value";
    EXPECT_TRUE(PropertySetter::SetValueIfChanged(mode, PropertySetterMode::Sliced));
    EXPECT_EQ(PropertySetterMode::Sliced, mode);

    int32_t count = 3;
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(count, 3));
    EXPECT_TRUE(PropertySetter::SetValueIfChanged(count, 4));
    bool flag = true;
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(flag, true));
    char16_t mask = u'*';
    // char16_t is an arithmetic type, so it takes the same == branch as the int and the bool
    // above.
    EXPECT_TRUE(PropertySetter::SetValueIfChanged(mask, u'#'));
    EXPECT_EQ(u'#', mask);

    PropertySetterRecord record{1, 0.5f};
    EXPECT_FALSE(PropertySetter::SetValueIfChanged(record, PropertySetterRecord{1, 0.5f})) << "an equal copy";
    // The mode matches at 1 and only the weight differs, 0.5 against 0.75, so one differing field
    // is enough to replace the record.
    EXPECT_TRUE(PropertySetter::SetValueIfChanged(record, PropertySetterRecord{1, 0.75f}));
    EXPECT_EQ(0.75f, record.weight) << "the whole record is copied";
}

class PropertySetterReferenceTest : public uilibrarytests::UIEngineTest
{
protected:
    PropertySetterReferenceTest() : UIEngineTest("PropertySetterTests.dll") {}
};

TEST_F(PropertySetterReferenceTest, ReferencesAskTheStoredObjectsOwnEquality)
{
    // Two objects of one class with no state to compare, so only identity can separate them.
    auto* target = static_cast<PropertySetterTarget*>(scriptrt::ObjectNew(PropertySetterTarget::StaticClass()));
    auto* other = static_cast<PropertySetterTarget*>(scriptrt::ObjectNew(PropertySetterTarget::StaticClass()));
    PropertySetterTarget* stored = nullptr;
    // With nothing stored there is no object to ask, so ReferenceStays answers from the new value
    // alone. The cast gives the null a pointer type, since T is deduced from both arguments.
    EXPECT_FALSE(PropertySetter::SetReferenceIfChanged(stored, static_cast<PropertySetterTarget*>(nullptr)));
    EXPECT_TRUE(PropertySetter::SetReferenceIfChanged(stored, target));
    EXPECT_EQ(target, stored);
    EXPECT_FALSE(PropertySetter::SetReferenceIfChanged(stored, target));
    EXPECT_TRUE(PropertySetter::SetReferenceIfChanged(stored, other));
    // The stored object is present here, so its own Equals is asked about null and answers false,
    // and the null is written.
    EXPECT_TRUE(PropertySetter::SetReferenceIfChanged(stored, static_cast<PropertySetterTarget*>(nullptr)));
    EXPECT_EQ(nullptr, stored);

    // An engine object that was destroyed equals none by its own equality: the stale reference stays.
    VantoEngine::GameObject* gone = MakeRectObject("Gone");
    VantoEngine::GameObject* live = MakeRectObject("Live");
    // Declared as the base Object so that T is deduced as Object for the null and for the live
    // object alike.
    VantoEngine::Object* sprite = gone;
    VantoEngine::Object::DestroyImmediate(gone);
    // The pointer is still non-null after the destruction, so the call reaches the destroyed
    // object's Equals, which reports it equal to null.
    EXPECT_FALSE(PropertySetter::SetReferenceIfChanged(sprite, static_cast<VantoEngine::Object*>(nullptr)));
    EXPECT_EQ(gone, sprite);
    // Being equal to null does not make the destroyed object equal to a live one, so a real
    // replacement is still stored.
    EXPECT_TRUE(PropertySetter::SetReferenceIfChanged(sprite, static_cast<VantoEngine::Object*>(live)));
    EXPECT_EQ(live, sprite);
    EXPECT_FALSE(PropertySetter::SetReferenceIfChanged(sprite, static_cast<VantoEngine::Object*>(live)));
    // Another kind of object is never equal to an engine object.
    scriptrt::ManagedObject* any = live;
    // Held as a plain ManagedObject so that two unrelated classes fit one variable. The engine
    // object is the stored one, so its equality decides.
    EXPECT_TRUE(PropertySetter::SetReferenceIfChanged(any, static_cast<scriptrt::ManagedObject*>(target)));
}
} // namespace propertysettertests
