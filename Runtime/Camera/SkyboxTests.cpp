/*
 * Tests the Skybox component without a graphics device: its defaults, its stored layout, the
 * remapping of its references, and which sky a camera picks. Materials come from the fixture,
 * which destroys them after each test, while components live on the cameras' game objects. The
 * camera test puts its own render settings into the manager table for as long as a scope object
 * lives, so the fallback can be switched on and off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Render settings in the manager table while the scope lives.
class ScopedSkyRenderSettings
{
public:
    ScopedSkyRenderSettings() : m_Settings(kMemTest)
    {
        m_Settings.Reset();
        // Remembered before it is replaced, so that the destructor can put back what was there,
        // which may be null.
        m_Previous = GetManagerByIndex(ManagerContext::kRenderSettings);
        SetManagerByIndex(ManagerContext::kRenderSettings, &m_Settings);
    }
    ~ScopedSkyRenderSettings() { SetManagerByIndex(ManagerContext::kRenderSettings, m_Previous); }
    // A copy would restore the table a second time and leave it pointing at settings of a scope
    // that has ended.
    ScopedSkyRenderSettings(const ScopedSkyRenderSettings&) = delete;
    ScopedSkyRenderSettings& operator=(const ScopedSkyRenderSettings&) = delete;

    RenderSettings& Get() { return m_Settings; }

private:
    RenderSettings m_Settings;
    Object* m_Previous;
};

class SkyboxTest : public CameraTestBase
{
protected:
    void TearDown() override
    {
        // Materials go before the base class tears down, so a skybox may still hold the identifier
        // of a material that is gone; it stores the number and not a pointer.
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
        CameraTestBase::TearDown();
    }

    // The fixture keeps ownership; the reference is good until TearDown.
    Material& MakeMaterial()
    {
        Material* material = Material::NewRuntimeMaterial();
        m_Objects.push_back(material);
        return *material;
    }

    Skybox& AddSkybox(Camera& camera)
    {
        EngineString error;
        Vanto::Component* component = AddComponentByClassName(camera.GetGameObject(), "Skybox", &error);
        EXPECT_NE(nullptr, component) << error.c_str();
        return *static_cast<Skybox*>(component);
    }

    std::vector<Object*> m_Objects;
};

// Lists the root and its direct children as "name:type" in stored order. It does not go deeper, so
// a reference shows up as one entry without its two parts.
std::vector<std::string> SkyboxFieldNames(Object& object)
{
    TypeTree tree(kMemTest);
    GenerateTypeTree(object, tree, 0);
    std::vector<std::string> names;
    TypeTreeIterator root = tree.Root();
    names.push_back(std::string(root.GetName()) + ":" + root.GetType());
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.Next())
        names.push_back(std::string(child.GetName()) + ":" + child.GetType());
    return names;
}

// Replaces one identifier, keeps the others, and notes every reference it is shown.
class SkyboxRemapOne final : public GenerateIDFunctor
{
public:
    SkyboxRemapOne(int32_t from, int32_t to) : m_From(from), m_To(to) {}
    // Called for each reference the object transfers, and the order of the calls is what `seen`
    // records. An identifier other than m_From is returned as it came.
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID == m_From ? m_To : instanceID;
    }
    std::vector<int32_t> seen;

private:
    int32_t m_From;
    int32_t m_To;
};
} // namespace

TEST_F(SkyboxTest, ANewSkyboxIsEnabledWithoutMaterialAndKeepsTheOneItIsGiven)
{
    Camera& camera = MakeCamera("sky");
    Skybox& skybox = AddSkybox(camera);
    EXPECT_TRUE(skybox.GetEnabled());
    // Both are checked because GetMaterial gives null for an unknown identifier as well.
    EXPECT_EQ(0, skybox.GetMaterialInstanceID());
    EXPECT_EQ(nullptr, skybox.GetMaterial());

    Material& material = MakeMaterial();
    skybox.SetMaterial(&material);
    EXPECT_EQ(&material, skybox.GetMaterial());
    skybox.SetMaterial(nullptr);
    EXPECT_EQ(0, skybox.GetMaterialInstanceID());
}

TEST_F(SkyboxTest, StoredLayoutRoundTripsThroughStreamAndTypeTree)
{
    Camera& camera = MakeCamera("written");
    Skybox& written = AddSkybox(camera);
    Material& material = MakeMaterial();
    written.SetMaterial(&material);
    // Differs from the default of a new component, so the stored bytes are not those of an
    // untouched one.
    written.SetEnabled(false);

    EXPECT_EQ((std::vector<std::string>{"Base:Skybox", "m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8",
                                        "m_CustomSkybox:PPtr<Material>"}),
              SkyboxFieldNames(written));
    // Game object (4 + 8), enabled (1, aligned to 4), material (4 + 8).
    EXPECT_EQ(28u, WriteObjectBytes(written).size());

    // Two ways of reading: the plain stream, which relies on an identical layout, and below it the
    // one that matches fields by way of a type tree.
    Skybox& streamed = AddSkybox(MakeCamera("streamed"));
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    Skybox& checked = AddSkybox(MakeCamera("checked"));
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (Skybox* read : {&streamed, &checked})
    {
        EXPECT_EQ(material.GetInstanceID(), read->GetMaterialInstanceID());
        // The stored identifier finds the same material again, because it is still in memory.
        EXPECT_EQ(&material, read->GetMaterial());
    }
}

TEST_F(SkyboxTest, RemappingRewritesTheMaterialOnlyWhenWritingBack)
{
    Skybox& skybox = AddSkybox(MakeCamera("remapped"));
    Material& before = MakeMaterial();
    Material& after = MakeMaterial();
    skybox.SetMaterial(&before);
    // The pass without write-back has to come first. The other one changes the material to
    // `after`, and the check for `before` in seen[1] would then fail.
    for (const bool writeBack : {false, true})
    {
        SkyboxRemapOne functor(before.GetInstanceID(), after.GetInstanceID());
        ReferenceRemapper remapper(0, writeBack);
        remapper.SetGenerateIDFunctor(&functor);
        skybox.TransferRemap(remapper);
        // The game object first, then the material.
        ASSERT_EQ(2u, functor.seen.size());
        EXPECT_EQ(skybox.GetGameObject().GetInstanceID(), functor.seen[0]);
        EXPECT_EQ(before.GetInstanceID(), functor.seen[1]);
        // The functor is asked in both passes and returns the replacement in both; only write-back
        // decides whether it is stored.
        EXPECT_EQ(writeBack ? after.GetInstanceID() : before.GetInstanceID(), skybox.GetMaterialInstanceID());
    }
}

// The camera's own enabled skybox with a material wins; otherwise the render settings' material, if any.
TEST_F(SkyboxTest, CameraUsesItsOwnSkyboxMaterialElseTheRenderSettings)
{
    ScopedSkyRenderSettings settings;
    Material& scene = MakeMaterial();
    Material& own = MakeMaterial();
    // One row of the table: what the camera carries, what the render settings hold, and the
    // material that must come out. The two middle flags have no effect when `component` is false.
    struct Case
    {
        const char* what;
        bool component;
        bool enabled;
        bool ownMaterial;
        bool sceneMaterial;
        Material* expected;
    };
    const Case cases[] = {
        {"no component", false, true, false, true, &scene},
        {"component without material", true, true, false, true, &scene},
        {"disabled component", true, false, true, true, &scene},
        {"enabled component with material", true, true, true, true, &own},
        {"own material without scene sky", true, true, true, false, &own},
        {"neither", true, true, false, false, nullptr},
    };
    for (const Case& test : cases)
    {
        // A new camera for each row, so no skybox from an earlier row can take part.
        Camera& camera = MakeCamera(test.what);
        if (test.component)
        {
            Skybox& skybox = AddSkybox(camera);
            skybox.SetMaterial(test.ownMaterial ? &own : nullptr);
            skybox.SetEnabled(test.enabled);
        }
        // The setting holds an identifier, with 0 for no sky.
        settings.Get().m_SkyboxMaterial = test.sceneMaterial ? scene.GetInstanceID() : 0;
        EXPECT_EQ(test.expected, GetCameraSkyboxMaterial(camera)) << test.what;
    }
}
