// The conversion of a scripting GUI content into the native one: text and tooltip as UTF-16, the image as
// its texture's instance identifier, and the message and empty content for a missing one.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/IMGUIScriptingTestSupport.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

using imguitests::ContentStandIn;
using imguitests::EngineObject;

namespace
{
// The text pointer can be null, and a std::u16string must not be built from a null pointer.
std::u16string GUIContentUnits(const UTF16String& text)
{
    return text.GetText() != nullptr ? std::u16string(text.GetText(), size_t(text.GetLength())) : std::u16string();
}

class GUIContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(engine, nullptr);
        // The engine image has to be registered before the first conversion looks up the content
        // class and its fields.
        SetLoadedScriptingImages(&engine, 1);
        // Tables an earlier test built against another domain go, as at a reload.
        InvokeScriptingBeforeUnloadCallbacks();
    }
    void TearDown() override
    {
        // The order matters: the temporaries are freed and the cached class tables dropped before
        // the assemblies are cleared. The final collection then takes the managed objects the test
        // made.
        ReleaseTempGUIContent();
        InvokeScriptingBeforeUnloadCallbacks();
        ClearLoadedScriptingAssemblies();
        scriptrt::CollectFull();
    }

    static ContentStandIn* NewContent(const char* text, const char* tooltip)
    {
        auto* content = static_cast<ContentStandIn*>(scriptrt::ObjectNew(ContentStandIn::StaticClass()));
        content->text = scriptrt::StringNew(text);
        content->tooltip = scriptrt::StringNew(tooltip);
        return content;
    }
};
} // namespace

TEST_F(GUIContentTest, TextTooltipAndImageAreConverted)
{
    // The texture needs an instance identifier of its own, since that number is what the
    // conversion returns for the image.
    auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    // The three escaped UTF-8 bytes are the single character U+25B6, so the comparison below also
    // checks the change to UTF-16.
    ContentStandIn* content = NewContent("Play \xE2\x96\xB6", "Starts the game");
    content->image = static_cast<EngineObject*>(scriptrt::ObjectNew(EngineObject::StaticClass()));
    // The managed wrapper leads to the native texture through this pointer, and setting it to null
    // stands for a destroyed texture.
    content->image->cachedPtr = texture;

    GUIContentData converted;
    {
        LogCapture missing; // the rest of the engine assembly is not there
        ConvertGUIContent(content, converted);
    }
    EXPECT_EQ(u"Play \u25B6", GUIContentUnits(converted.text));
    EXPECT_EQ(u"Starts the game", GUIContentUnits(converted.tooltip));
    EXPECT_EQ(texture->GetInstanceID(), converted.image);

    // A destroyed texture and missing strings give no image and empty texts.
    content->image->cachedPtr = nullptr;
    content->text = nullptr;
    content->tooltip = nullptr;
    // The target still holds the first result, so this also shows that old values do not survive a
    // conversion.
    ConvertGUIContent(content, converted);
    EXPECT_TRUE(GUIContentUnits(converted.text).empty());
    EXPECT_TRUE(GUIContentUnits(converted.tooltip).empty());
    EXPECT_EQ(0, converted.image);
    // Only the wrapper's link was cut above; the native texture still exists and has to be freed
    // here.
    DestroyAndFreeObject(texture);
}

TEST_F(GUIContentTest, AMissingContentIsReportedAndEmpty)
{
    GUIContentData converted;
    // Old values are put in first, so a member that the null path fails to overwrite would show up
    // below.
    converted.text.Assign(u"old", 3);
    converted.tooltip.Assign(u"old", 3);
    converted.image = 5;
    LogCapture log;
    ConvertGUIContent(nullptr, converted);
    EXPECT_EQ(1u, log.CountOf("GUIContent is null. Use GUIContent.none."));
    // A missing content counts as a warning, not an error.
    EXPECT_EQ(LogType::Warning, LogTypeFromMode(log.Messages().at(0).mode));
    EXPECT_TRUE(GUIContentUnits(converted.text).empty());
    EXPECT_TRUE(GUIContentUnits(converted.tooltip).empty());
    EXPECT_EQ(0, converted.image);
}

TEST_F(GUIContentTest, TheTemporaryIsOneRecordEveryConversionOverwrites)
{
    LogCapture missing;
    GUIContentData& first = GetTempGUIContent(NewContent("first", "a"));
    GUIContentData& second = GetTempGUIContent(NewContent("second", ""));
    // Both calls return the same record, so the first reference now shows the second content as
    // well.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(u"second", GUIContentUnits(second.text));
    EXPECT_TRUE(GUIContentUnits(second.tooltip).empty());
}
