// Field attributes carry their defaults; tracked references compare by their native pointer.

#include <gtest/gtest.h>

#include "ScriptingAPI/Core/FieldAttributes.h"
#include "ScriptingAPI/Core/TrackedReference.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace fieldattributestests
{
using VantoEngine::ApiMarkerAttribute;
using VantoEngine::FieldIntegerHint;
using VantoEngine::InspectorSpaceAttribute;
using VantoEngine::InspectorTextAreaAttribute;
using VantoEngine::InspectorTooltipAttribute;
using VantoEngine::MemberMarker;
using VantoEngine::ParameterDefaultText;
using VantoEngine::PropertyAttribute;
using VantoEngine::TrackedReference;

TEST(FieldAttributesTest, InspectorAttributesCarryTheirDefaultsAndArguments)
{
    // Each test in this suite makes this call before the first New, because creating objects and
    // looking up classes both go through the runtime.
    scriptrt::Initialize();
    EXPECT_EQ(8.0f, InspectorSpaceAttribute::New()->height);
    EXPECT_EQ(0.5f, InspectorSpaceAttribute::New(0.5f)->height);
    InspectorTextAreaAttribute* area = InspectorTextAreaAttribute::New();
    EXPECT_EQ(3, area->minLines);
    EXPECT_EQ(3, area->maxLines);
    // Two different numbers, so a constructor that swapped minimum and maximum would fail here,
    // which the equal defaults of 3 and 3 cannot show.
    area = InspectorTextAreaAttribute::New(2, 9);
    EXPECT_EQ(2, area->minLines);
    EXPECT_EQ(9, area->maxLines);
    // The tooltip is a runtime string, so it is converted to UTF-8 and compared as text; comparing
    // the pointers would test identity.
    EXPECT_EQ("Food per turn",
              scriptrt::StringToUTF8(InspectorTooltipAttribute::New(scriptrt::StringNew("Food per turn"))->tooltip));
    EXPECT_EQ(6, FieldIntegerHint::New(6)->count);
    EXPECT_TRUE(
        scriptrt::ClassIsSubclassOf(InspectorSpaceAttribute::StaticClass(), PropertyAttribute::StaticClass(), false));
    EXPECT_TRUE(
        scriptrt::ClassIsSubclassOf(ApiMarkerAttribute::StaticClass(), scriptrt::Attribute::StaticClass(), false));
    EXPECT_NE(nullptr, MemberMarker::New());
}

TEST(FieldAttributesTest, DefaultTextsAreEqualByValueAndNeverToAnotherClass)
{
    scriptrt::Initialize();
    // Each pair consists of two separate objects, so equality between them has to come from the
    // text they hold, with null counting as a value of its own.
    ParameterDefaultText* none = ParameterDefaultText::New(nullptr);
    ParameterDefaultText* otherNone = ParameterDefaultText::New(nullptr);
    ParameterDefaultText* zero = ParameterDefaultText::New(scriptrt::StringNew("0"));
    ParameterDefaultText* zeroAgain = ParameterDefaultText::New(scriptrt::StringNew("0"));
    EXPECT_TRUE(none->Equals(otherNone));
    EXPECT_FALSE(none->Equals(zero));
    EXPECT_FALSE(zero->Equals(none));
    EXPECT_TRUE(zero->Equals(zeroAgain));
    EXPECT_EQ(zero->GetHashCode(), zeroAgain->GetHashCode());
    // The hash is that of the held string itself, so it agrees with hashing "0" directly.
    EXPECT_EQ(zero->GetHashCode(), scriptrt::StringGetHashCode(scriptrt::StringNew("0")));
    EXPECT_FALSE(zero->Equals(nullptr));
    // Holding a null text is not the same as being null: two such attributes are equal, yet
    // neither equals a null reference.
    EXPECT_FALSE(none->Equals(nullptr));
    // A bare string with the same characters is refused, because the class has to match before the
    // texts count.
    EXPECT_FALSE(zero->Equals(scriptrt::StringNew("0")));
    EXPECT_FALSE(zero->Equals(MemberMarker::New()));
}

// Allocates a reference and writes its pointer field directly. The address is just a number chosen
// by the test, so nothing here may dereference it.
TrackedReference* Tracked(uintptr_t pointer)
{
    auto* made = static_cast<TrackedReference*>(scriptrt::ObjectNew(TrackedReference::StaticClass()));
    made->m_Ptr = reinterpret_cast<void*>(pointer);
    return made;
}

TEST(TrackedReferenceTest, EqualPointersAreEqualWithOneHashAndAZeroPointerEqualsNull)
{
    scriptrt::Initialize();
    // The value has bits above the low 32: 0x1234500000077 splits into 0x12345 and 0x00000077,
    // which makes the cut in the hash visible.
    TrackedReference* a = Tracked(0x1234500000077);
    TrackedReference* b = Tracked(0x1234500000077);
    TrackedReference* c = Tracked(0x88);
    TrackedReference* gone = Tracked(0);
    EXPECT_TRUE(TrackedReference::op_Equality(a, b));
    EXPECT_FALSE(TrackedReference::op_Inequality(a, b));
    EXPECT_TRUE(a->Equals(b));
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_EQ(0x77, a->GetHashCode()); // the low 32 bits
    EXPECT_FALSE(TrackedReference::op_Equality(a, c));
    // A live object with a zero pointer counts as null on either side of the operator, while a
    // nonzero pointer does not.
    EXPECT_TRUE(TrackedReference::op_Equality(gone, nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, gone));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, nullptr));
    EXPECT_FALSE(TrackedReference::op_Equality(a, nullptr));
    // An argument that is not a tracked reference is treated like null, so it equals a zero
    // pointer and differs from the nonzero one below.
    EXPECT_TRUE(gone->Equals(scriptrt::StringNew("not tracked")));
    EXPECT_TRUE(gone->Equals(nullptr));
    EXPECT_FALSE(a->Equals(scriptrt::StringNew("not tracked")));
}
} // namespace fieldattributestests
