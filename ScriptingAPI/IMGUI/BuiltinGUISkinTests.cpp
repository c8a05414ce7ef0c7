// The default GUI skin as the data tool writes it into the built-in resources file and the GUI finds it there:
// the skin of the API's class, its styled looks showing the skin's images.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "ScriptingAPI/IMGUI/BuiltinGUISkinTestSupport.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Tools/DataTool/BuiltinGUISkinWriter.h"

namespace
{
constexpr const char* kBuiltinGUISkinName = "GameSkin/GameSkin.guiskin";

// The built-in resources written with the API's assembly loaded and the GUI module running.
class BuiltinGUISkinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(nullptr, engine);
        SetLoadedScriptingImages(&engine, 1);
        // The styles are stored through the GUI module, which the data tool and the player run.
        m_PreviousIMGUI = GetIIMGUI();
        SetIIMGUI(nullptr);
        IMGUIModule::Initialize();
        m_Files.Install();
    }

    void TearDown() override
    {
        m_Files.Uninstall();
        IMGUIModule::Cleanup();
        SetIIMGUI(m_PreviousIMGUI);
        InvokeScriptingBeforeUnloadCallbacks();
        ClearLoadedScriptingAssemblies();
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
    ShaderTestDevice m_Device{kGfxRendererNull};
    scriptingapitests::BuiltinGUISkinFiles m_Files;
};
} // namespace

TEST_F(BuiltinGUISkinTest, TheSkinIsTheAPIsSkinWhoseStyledLooksShowTheirImages)
{
    ASSERT_TRUE(CanMakeBuiltinGUISkin());
    // As the GUI finds it.
    auto* skin = dynamic_cast<NovaBehaviour*>(GetDefaultGUISkin());
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(m_Files.Resources().FindResourceInstanceID(&TypeOf::NovaBehaviour, kBuiltinGUISkinName),
              skin->GetInstanceID());
    ScriptingObject* instance = skin->GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(VantoEngine::GUISkin::StaticClass(), scriptrt::ObjectGetClass(instance));

    rapidjson::Document fields;
    fields.Parse(SerializeManagedObjectToJSON(instance, false).c_str());
    ASSERT_TRUE(fields.IsObject());
    const struct
    {
        const char* style;
        const char* look;
        const char* image; // null: no background
    } cases[] = {
        {"m_panel", "m_Normal", "GameSkin/box.png"},
        {"m_button", "m_Normal", "GameSkin/button.png"},
        {"m_button", "m_Hover", "GameSkin/button hover.png"},
        {"m_button", "m_Focused", nullptr},
        {"m_checkbox", "m_OnActive", "GameSkin/toggle on active.png"},
        {"m_horizontalSliderThumb", "m_Hover", "GameSkin/slidert humb hover.png"},
        {"m_frame", "m_OnNormal", "GameSkin/window on.png"},
        {"m_textInput", "m_Focused", "GameSkin/textfield on.png"},
        {"m_label", "m_Normal", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.style) + "." + c.look);
        ASSERT_TRUE(fields.HasMember(c.style) && fields[c.style].IsObject());
        const rapidjson::Value& look = fields[c.style][c.look]["m_Background"]["instanceID"];
        ASSERT_TRUE(look.IsInt());
        EXPECT_EQ(c.image != nullptr ? m_Files.Resources().FindResourceInstanceID(&TypeOf::Texture2D, c.image) : 0,
                  look.GetInt());
    }
    // The styled ones slice their backgrounds over the images' frames; the font is left to the built-in one.
    EXPECT_EQ(3, fields["m_button"]["m_Border"]["m_Left"].GetInt());
    // A reference to no font is written as the empty file and path.
    const rapidjson::Value& font = fields["m_Font"];
    EXPECT_TRUE(font.IsNull() || (font.IsObject() && font.HasMember("m_PathID") && font["m_PathID"].IsInt64() &&
                                  font["m_PathID"].GetInt64() == 0));
}
