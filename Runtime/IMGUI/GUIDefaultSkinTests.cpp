// The built-in GUI skin: found through the built-in resources, remembered, and looked up again once the
// remembered one is gone.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIDefaultSkin.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr const char* kGUIDefaultSkinName = "GameSkin/GameSkin.guiskin";

// Stands for the skin behaviour read from the resource file.
class GUIDefaultSkinStand : public EditorExtension
{
public:
    explicit GUIDefaultSkinStand(MemLabelIdentifier label) : EditorExtension(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::NovaBehaviour; }
};

Object* ProduceGUIDefaultSkinStand(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(GUIDefaultSkinStand, label)(label);
}

class GUIDefaultSkinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        m_Manager.InitializeResources();
        m_Previous = ExchangeBuiltinResourceManager(&m_Manager);
    }
    void TearDown() override
    {
        ExchangeBuiltinResourceManager(m_Previous);
        m_Manager.DestroyAllResources();
    }

    // The skin as a load of the resource file would put it in the registry.
    Object* LoadSkin()
    {
        TypeRecord producer = TypeOf::NovaBehaviour;
        producer.factory = &ProduceGUIDefaultSkinStand;
        return Object::Produce(&producer, m_Manager.FindResourceInstanceID(&TypeOf::NovaBehaviour, kGUIDefaultSkinName),
                               kMemBaseObject, kCreateObjectDefault);
    }

    BuiltinResourceManager m_Manager;
    BuiltinResourceManager* m_Previous = nullptr;
};
} // namespace

TEST_F(GUIDefaultSkinTest, TheSkinIsFoundRememberedAndLookedUpAgainWhenGone)
{
    Object* skin = LoadSkin();
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(skin, GetDefaultGUISkin());
    // The remembered skin answers without the table.
    ExchangeBuiltinResourceManager(nullptr);
    EXPECT_EQ(skin, GetDefaultGUISkin());
    ExchangeBuiltinResourceManager(&m_Manager);

    DestroyAndFreeObject(skin);
    LogCapture log;
    EXPECT_EQ(nullptr, GetDefaultGUISkin());
    EXPECT_EQ(1u, log.CountOf("The resource GameSkin/GameSkin.guiskin could not be loaded from the resource file!"));
    Object* again = LoadSkin();
    EXPECT_EQ(again, GetDefaultGUISkin());
    DestroyAndFreeObject(again);
}
