// GUI styles and their looks against the engine's natives: the defaults of a new record, an independent copy,
// names of any length, and the refusals of indices outside the record and of missing records.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace guistyleapitests
{
using VantoEngine::GUIStyle;
using VantoEngine::GUIStyleState;

// Base of the tests below: brings up the script runtime with the engine's natives and gives access
// to the native record behind a handle, so results can be checked without going through the API's
// own getters.
class GUIStyleApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        // Without this, neither the API methods nor the lookup in Native would find an engine
        // function to call.
        RegisterAllInternalCalls();
    }

    // A native as the runtime resolves it, for calls the API's own methods never make.
    template <class Signature> static Signature* Native(const char* name)
    {
        void* native = scriptrt::FindInternalCall(name);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and cannot be used in
        // a function with a result. A missing native is reported by name and null is returned.
        EXPECT_NE(nullptr, native) << name;
        // Nothing checks the cast, so Signature has to match the registered function exactly.
        return reinterpret_cast<Signature*>(native);
    }

    // The leading :: picks the engine's own type, since the plain name means the API class here.
    // The style must still have its record, as m_Ptr is dereferenced unchecked.
    static ::GUIStyle& Record(GUIStyle* style) { return *static_cast<::GUIStyle*>(style->m_Ptr); }
};

TEST_F(GUIStyleApiTest, ANewStyleHasTheDefaultsOfANewRecord)
{
    GUIStyle* style = GUIStyle::New();
    ASSERT_NE(nullptr, style->m_Ptr);
    EXPECT_TRUE(style->get_richText());
    EXPECT_TRUE(style->get_stretchWidth());
    EXPECT_FALSE(style->get_stretchHeight());
    EXPECT_FALSE(style->get_wordWrap());
    EXPECT_EQ(0, style->get_fontSize());
    EXPECT_EQ("", scriptrt::StringToUTF8(style->get_name()));
    for (int32_t index = 0; index < GUIStyle::kStateCount; ++index)
    {
        SCOPED_TRACE(index);
        const auto* look = static_cast<const ::GUIStyleState*>(style->GetStyleStatePtr(index));
        // Compares addresses, which proves that the pointer leads into the record and not to a
        // copy. It is fatal so that a wrong pointer is not read below.
        ASSERT_EQ(&Record(style).GetState(index), look);
        EXPECT_EQ(0, look->background.instanceID);
        // The default text colour is opaque black: alpha is 1, not 0.
        EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), look->textColor);
    }
    for (int32_t index = 0; index < 4; ++index)
        EXPECT_EQ(&Record(style).GetRectOffset(index), style->GetRectOffsetPtr(index));
    style->Finalize();
    EXPECT_EQ(nullptr, style->m_Ptr);
    style->Finalize(); // a second clean-up frees nothing
}

TEST_F(GUIStyleApiTest, ACopyHoldsEveryFieldAndChangesApartFromItsSource)
{
    GUIStyle* source = GUIStyle::New();
    source->set_name(scriptrt::StringNew("box"));
    source->set_alignment(4);
    source->set_wordWrap(true);
    // The flags are set against their defaults, so a field the copy missed would show: rich text
    // and stretchWidth start true, wordWrap and stretchHeight false.
    source->set_richText(false);
    source->set_clipping(1);
    source->set_imagePosition(2);
    source->set_contentOffset({3.5f, -2.0f});
    source->set_clipOffset({1.0f, 2.0f});
    source->set_fixedWidth(40.0f);
    source->set_fixedHeight(20.0f);
    source->set_fontSize(13);
    source->set_fontStyle(2);
    source->set_stretchWidth(false);
    source->set_stretchHeight(true);
    // The wrapper writes straight into the source's record, so this colour has to arrive with the
    // copied record and not through a cached wrapper. The fractions are exact in binary, which
    // allows comparing with EXPECT_EQ.
    source->get_hover()->set_textColor({0.25f, 0.5f, 0.75f, 1.0f});
    source->get_border()->set_left(6);

    GUIStyle* copy = GUIStyle::New(source);
    // With a shared record the value checks below would pass trivially, and the edits further down
    // would change both styles.
    ASSERT_NE(source->m_Ptr, copy->m_Ptr);
    EXPECT_EQ("box", scriptrt::StringToUTF8(copy->get_name()));
    EXPECT_EQ(4, copy->get_alignment());
    EXPECT_TRUE(copy->get_wordWrap());
    EXPECT_FALSE(copy->get_richText());
    EXPECT_EQ(1, copy->get_clipping());
    EXPECT_EQ(2, copy->get_imagePosition());
    EXPECT_EQ(3.5f, copy->get_contentOffset().x);
    EXPECT_EQ(-2.0f, copy->get_contentOffset().y);
    EXPECT_EQ(2.0f, copy->get_clipOffset().y);
    EXPECT_EQ(40.0f, copy->get_fixedWidth());
    EXPECT_EQ(20.0f, copy->get_fixedHeight());
    EXPECT_EQ(13, copy->get_fontSize());
    EXPECT_EQ(2, copy->get_fontStyle());
    EXPECT_FALSE(copy->get_stretchWidth());
    EXPECT_TRUE(copy->get_stretchHeight());
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), Record(copy).m_Hover.textColor);
    EXPECT_EQ(6, copy->get_border()->get_left());

    // Changes one field of each kind, a string, a number, a state and an offset, since storage
    // shared by the two records could hide in any of them.
    copy->set_name(scriptrt::StringNew("other"));
    copy->set_fontSize(20);
    copy->get_hover()->set_textColor({1, 1, 1, 1});
    copy->get_border()->set_left(1);
    EXPECT_EQ("box", scriptrt::StringToUTF8(source->get_name()));
    EXPECT_EQ(13, source->get_fontSize());
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), Record(source).m_Hover.textColor);
    EXPECT_EQ(6, source->get_border()->get_left());
}

TEST_F(GUIStyleApiTest, NamesOfAnyLengthRoundTrip)
{
    GUIStyle* style = GUIStyle::New();
    // 300 letters and 10 more bytes make 310 bytes but only 306 characters, so a length counted in
    // characters would cut the end off. The t may follow the escape directly because it is no hex
    // digit.
    const std::string longName = std::string(300, 'n') + " \xC3\xA9t\xC3\xA9 \xE2\x9C\x93";
    // The same style is renamed each time, so its stored name goes from empty to 5 bytes and then
    // to 310.
    for (const std::string& name : {std::string(), std::string("label"), longName})
    {
        style->set_name(scriptrt::StringNew(name.c_str()));
        EXPECT_EQ(name, scriptrt::StringToUTF8(style->get_name()));
        // Reads the record directly, so that errors in setter and getter that cancel out are still
        // seen. Going through c_str also checks that the stored name is terminated.
        EXPECT_EQ(name, std::string(Record(style).m_Name.c_str()));
    }
}

TEST_F(GUIStyleApiTest, AssignedLooksAndOffsetsAreCopiedIntoTheRecord)
{
    GUIStyle* style = GUIStyle::New();
    GUIStyleState* look = GUIStyleState::New();
    look->set_textColor({0.5f, 0.0f, 1.0f, 0.5f});
    style->set_onActive(look);
    EXPECT_EQ(ColorRGBAf(0.5f, 0.0f, 1.0f, 0.5f), Record(style).m_OnActive.textColor);
    look->set_textColor({0, 0, 0, 0}); // a copy, not a link
    EXPECT_EQ(ColorRGBAf(0.5f, 0.0f, 1.0f, 0.5f), Record(style).m_OnActive.textColor);
    // This look has a native state of its own, so finalising it clears m_Ptr, unlike the borrowed
    // one below.
    look->Finalize();
    EXPECT_EQ(nullptr, look->m_Ptr);

    // A look taken from the style is the style's: finalising it leaves the record whole.
    GUIStyleState* borrowed = style->get_onActive();
    borrowed->Finalize();
    EXPECT_EQ(&Record(style).m_OnActive, borrowed->m_Ptr);
    // The wrapper still works after Finalize, and its write lands in the style's record.
    borrowed->set_textColor({1, 0, 0, 1});
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), Record(style).m_OnActive.textColor);
}

TEST_F(GUIStyleApiTest, IndicesOutsideTheRecordAndNullRecordsAreRefused)
{
    GUIStyle* style = GUIStyle::New();
    // A copy by value, taken before the refused calls, to compare with at the end.
    const ::GUIStyle before = Record(style);
    ::GUIStyleState look;
    // White, like the nines below, differs from what a new record holds, so a stray write would be
    // visible.
    look.textColor = ColorRGBAf(1, 1, 1, 1);
    ::GUIRectOffset offset{9, 9, 9, 9};
    // The assigning natives take the managed style and find its record themselves, while
    // Internal_GetLineHeight takes the record's address, so null can be passed to it directly.
    auto* assignState =
        Native<void(scriptrt::ManagedObject*, int32_t, void*)>("VantoEngine.GUIStyle::AssignStyleState");
    auto* assignOffset =
        Native<void(scriptrt::ManagedObject*, int32_t, void*)>("VantoEngine.GUIStyle::AssignRectOffset");
    auto* lineHeight = Native<float(void*)>("VantoEngine.GUIStyle::Internal_GetLineHeight");
    // Start of the expected text; a case adds the rest, as in "8 is outside 0 to 7."
    const std::string stateRange = "System.ArgumentOutOfRangeException: Style state index ";
    const std::string offsetRange = "System.ArgumentOutOfRangeException: Rect offset index ";
    const std::string getRef = "System.NullReferenceException: GetRef";
    const struct
    {
        const char* what;
        // The lambdas capture the locals above by reference, which holds because they run within
        // this test.
        std::function<void()> call;
        std::string raised;
    } cases[] = {
        {"state -1", [&] { style->GetStyleStatePtr(-1); }, stateRange + "-1 is outside 0 to 7."},
        {"state 8", [&] { style->GetStyleStatePtr(8); }, stateRange + "8 is outside 0 to 7."},
        {"offset -1", [&] { style->GetRectOffsetPtr(-1); }, offsetRange + "-1 is outside 0 to 3."},
        {"offset 4", [&] { style->GetRectOffsetPtr(4); }, offsetRange + "4 is outside 0 to 3."},
        {"assign state 8", [&] { assignState(style, 8, &look); }, stateRange + "8 is outside 0 to 7."},
        {"assign state -2", [&] { assignState(style, -2, &look); }, stateRange + "-2 is outside 0 to 7."},
        {"assign offset 4", [&] { assignOffset(style, 4, &offset); }, offsetRange + "4 is outside 0 to 3."},
        {"assign null state", [&] { assignState(style, 0, nullptr); }, getRef},
        {"assign null offset", [&] { assignOffset(style, 0, nullptr); }, getRef},
        {"null style address", [&] { lineHeight(nullptr); }, getRef},
        {"copy of a style without record",
         [&]
         {
             GUIStyle* empty = GUIStyle::New();
             // Leaves the handle alive with a null m_Ptr, so the copy below has no record to read
             // from.
             empty->Finalize();
             GUIStyle::New(empty);
         },
         getRef},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Compares exception type and message in full, so a refusal for the wrong reason or with
        // the wrong index fails too.
        EXPECT_EQ(c.raised, scriptingapitests::Raised(c.call));
    }
    // Nothing was written.
    const ::GUIStyle& after = Record(style);
    for (int32_t index = 0; index < GUIStyle::kStateCount; ++index)
        EXPECT_EQ(before.GetState(index).textColor, after.GetState(index).textColor);
    // Offsets start at 0, and a write of `offset` would leave 9. Border and overflow are the two
    // ends of the index range.
    EXPECT_EQ(0, after.m_Border.left);
    EXPECT_EQ(0, after.m_Overflow.bottom);
}
} // namespace guistyleapitests
