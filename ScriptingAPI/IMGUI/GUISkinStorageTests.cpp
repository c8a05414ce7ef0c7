// The immediate-mode GUI's classes as the engine meets them: the GUI module's scripting table finds every class
// and method of the API it calls, and a skin's font, styles and settings are stored although their fields are
// private.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Scripting/Serialization/TransferCommands.h"
#include "Runtime/UI/UIScriptingClasses.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUISkin.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace
{
// Each test runs with a freshly initialised GUI module over a single loaded engine image. Whatever
// module was installed beforehand is kept aside and put back afterwards, so tests elsewhere in the
// program keep theirs.
class GUISkinStorageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(nullptr, engine);
        // The call takes an array and a count; the address of the one local pointer serves as an
        // array of length 1.
        SetLoadedScriptingImages(&engine, 1);
        InvokeScriptingBeforeUnloadCallbacks();
        m_PreviousIMGUI = GetIIMGUI();
        // The slot is emptied before Initialize, so the module under test starts with no earlier
        // one installed. TearDown mirrors this: Cleanup comes first, and the saved pointer goes
        // back after it.
        SetIIMGUI(nullptr);
        IMGUIModule::Initialize();
    }
    void TearDown() override
    {
        IMGUIModule::Cleanup();
        SetIIMGUI(m_PreviousIMGUI);
        InvokeScriptingBeforeUnloadCallbacks();
        ClearLoadedScriptingAssemblies();
    }

    // Asks the serializer for the commands it would use to write klass and returns their field
    // names in command order. Both tests of stored fields compare whole vectors, so order counts
    // as well as presence. Commands that carry no field name are passed over.
    static std::vector<std::string> StoredFields(ScriptingClass* klass)
    {
        TransferCommandList list;
        BuildTransferCommandList({klass, klass, GetCommonScriptingClasses(), 0, kTransferKeyStreamWriter}, list, false,
                                 nullptr);
        std::vector<std::string> names;
        for (const TransferCommand& command : list.commands)
            if (command.args.fieldName != nullptr)
                names.push_back(command.args.fieldName);
        return names;
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
};
} // namespace

TEST_F(GUISkinStorageTest, TheGUIModuleFindsEveryClassAndMethodItCallsInTheApi)
{
    LogCapture log;
    const IMGUIScriptingClasses* classes = GetIMGUIScriptingClasses();
    ASSERT_NE(nullptr, classes);
    // An empty log shows that building the table reported no lookup failure. The loop below then
    // checks the method handles one by one.
    EXPECT_EQ(0u, log.Count());
    for (const ScriptingMethod& method :
         {classes->eventInternalMakeMasterEventCurrent, classes->guiCallWindowDelegate,
          classes->guiLayoutUtilityRemoveCache, classes->guiTargetAttributeGetGUITargetAttrValue,
          classes->guiUtilityEndGUIFromException, classes->guiUtilityBeginGUI, classes->guiUtilityEndGUI})
        EXPECT_FALSE(method.IsNull());
    // Comparing with StaticClass proves that the table holds the very class the C++ type is bound
    // to, not merely one that was found.
    EXPECT_EQ(VantoEngine::GUIContent::StaticClass(), classes->guiContent);
    EXPECT_EQ(VantoEngine::GUISkin::StaticClass(), classes->guiSkin);
    EXPECT_EQ(VantoEngine::GUIStyle::StaticClass(), IMGUIModule::Get()->GetGUIStyleClass());
}

TEST_F(GUISkinStorageTest, ASkinStoresItsFontStylesAndSettings)
{
    // The shared class table is rebuilt so that it reflects the image loaded by SetUp. Messages
    // logged by Create land in the capture and are not checked, because this test concerns stored
    // fields alone.
    CommonScriptingClasses::Destroy();
    {
        LogCapture unresolved;
        CommonScriptingClasses::Create();
    }
    // The settings' fields follow, as a nested record's do.
    std::vector<std::string> expected{"m_Font"};
    // Slots count from 1 up to and including kSlotCount, so the bound must stay <=. Each key gains
    // the prefix m_ to give the field name.
    for (int32_t slot = 1; slot <= VantoEngine::GUISkin::kSlotCount; ++slot)
        expected.push_back(std::string("m_") + VantoEngine::GUISkin::SlotKey(slot));
    const std::vector<std::string> settings{"m_DoubleClickSelectsWord", "m_TripleClickSelectsLine", "m_CursorColor",
                                            "m_CursorFlashSpeed", "m_SelectionColor"};
    expected.insert(expected.end(), {"m_CustomStyles", "m_Settings"});
    // The nested settings appear twice over: m_Settings itself, then its five fields directly
    // behind it in the same flat list.
    expected.insert(expected.end(), settings.begin(), settings.end());
    EXPECT_EQ(expected, StoredFields(VantoEngine::GUISkin::StaticClass()));
    EXPECT_EQ(settings, StoredFields(VantoEngine::GUISettings::StaticClass()));
    CommonScriptingClasses::Destroy();
    UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
}
