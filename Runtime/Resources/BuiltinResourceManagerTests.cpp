/*
 * Checks the resource table without a real resource file. Stand objects are placed in the registry
 * under the identifiers the table hands out, so GetResource finds them as if they had been loaded.
 * Each test works on the fixture's own manager rather than the process-wide one, and has to call
 * InitializeResources itself before it can use Load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Testing/LogCapture.h"

namespace
{
// Stands for an object read from the resource file: it reports the class it was produced as.
class Stand : public EditorExtension
{
public:
    // The class is copied at construction, so each object keeps its own when s_ProducedType
    // changes for the next one.
    explicit Stand(MemLabelIdentifier label) : EditorExtension(label), type(s_ProducedType) {}
    const TypeRecord* GetType() const override { return type; }
    const TypeRecord* type;
    static const TypeRecord* s_ProducedType; // the class of the next object produced
};
const TypeRecord* Stand::s_ProducedType = nullptr;

// The factory signature has no room for a class, so the wanted one travels through s_ProducedType.
Object* ProduceStand(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(Stand, label)(label);
}

class BuiltinResourceManagerTest : public ::testing::Test
{
protected:
    // The table points at the registered type records and sorts by their persistent identifiers,
    // so the types must be set up first.
    void SetUp() override { EnsureAllTypesInitialized(); }
    // Tests bind the same path and local identifiers, so objects left in the registry would be
    // found by the next test. After a test that already emptied the table this does nothing.
    void TearDown() override { m_Manager.DestroyAllResources(); }

    // Puts an object of `type` in the registry under the entry's identifier, as a load would.
    Object* Load(const TypeRecord& type, const char* name)
    {
        const int32_t instanceID = m_Manager.FindResourceInstanceID(&type, name);
        EXPECT_NE(instanceID, 0) << name;
        // Works on a copy so that the shared type record keeps its real factory.
        TypeRecord producer = type;
        producer.factory = &ProduceStand;
        // Must be set before Produce, since the Stand constructor reads it. It points at the real
        // record, not the local copy, which is gone when Load returns.
        Stand::s_ProducedType = &type;
        return Object::Produce(&producer, instanceID, kMemBaseObject, kCreateObjectDefault);
    }

    BuiltinResourceManager m_Manager;
};
} // namespace

TEST_F(BuiltinResourceManagerTest, TableBindsEveryEntryToItsPlaceInTheResourceFile)
{
    m_Manager.InitializeResources();
    const struct
    {
        const char* name;
        const TypeRecord* type;
        int64_t localIdentifier;
    } cases[] = {
        {"Internal-ErrorShader.shader", &TypeOf::Shader, 17},
        {"Soft.psd", &TypeOf::Texture2D, 10001},
        {"Arial.ttf", &TypeOf::Material, 10100},
        {"Arial.ttf", &TypeOf::Font, 10102},
        {"Arial.ttf", &TypeOf::Texture2D, 10103},
        {"Quad.fbx", &TypeOf::Mesh, 10210},
        {"Sphere.fbx", &TypeOf::Mesh, 10200},
        {"VantoSplash-cube.png", &TypeOf::Sprite, 10404},
        {"GameSkin/GameSkin.guiskin", &TypeOf::NovaBehaviour, 11000},
        {"GameSkin/box.png", &TypeOf::Texture2D, 11001},
        {"GameSkin/slidert humb hover.png", &TypeOf::Texture2D, 11012},
        {"GameSkin/textfield hover.png", &TypeOf::Texture2D, 11026},
        {"GUISkin", &TypeOf::NovaScript, 12001},
    };
    for (const auto& c : cases)
    {
        const int32_t instanceID = m_Manager.FindResourceInstanceID(c.type, c.name);
        EXPECT_EQ(instanceID, GetPersistentManager().GetInstanceIDFromPathAndFileID(
                                  BuiltinResourceManager::kResourceFilePath, c.localIdentifier))
            << c.name;
        EXPECT_NE(instanceID, 0) << c.name;
    }
    // 30 entries registered one by one plus the 26 skin images.
    EXPECT_EQ(m_Manager.GetResources().size(), 56u);
    std::set<int32_t> identifiers;
    for (const BuiltinResourceManager::Resource& resource : m_Manager.GetResources())
        identifiers.insert(resource.instanceID);
    // A set drops duplicates, so 56 here means that no two entries share an instance identifier.
    EXPECT_EQ(identifiers.size(), 56u);

    // Exact keys only: a base class, another class, a near name.
    EXPECT_EQ(m_Manager.FindResourceInstanceID(&TypeOf::Texture, "Soft.psd"), 0);
    EXPECT_EQ(m_Manager.FindResourceInstanceID(&TypeOf::Mesh, "Arial.ttf"), 0);
    // Names are compared byte by byte, so one that differs from the table's spelling only in where
    // a space falls is not found.
    EXPECT_EQ(m_Manager.FindResourceInstanceID(&TypeOf::Texture2D, "GameSkin/slider thumb hover.png"), 0);
    // A null class sorts before Texture2D, so the search stops at the "Soft.psd" entry, and the
    // equality check then rejects it.
    EXPECT_EQ(m_Manager.FindResourceInstanceID(nullptr, "Soft.psd"), 0);
}

TEST_F(BuiltinResourceManagerTest, ObjectsComeBackByNameAndClassAndTheWrongClassIsRefused)
{
    m_Manager.InitializeResources();
    Object* font = Load(TypeOf::Font, "Arial.ttf");
    Object* material = Load(TypeOf::Material, "Arial.ttf");
    Object* glyphs = Load(TypeOf::Texture2D, "Arial.ttf");
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Font, "Arial.ttf"), font);
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Material, "Arial.ttf"), material);
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Texture2D, "Arial.ttf"), glyphs);

    LogCapture log;
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Mesh, "Arial.ttf"), nullptr);
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Texture, "Arial.ttf"), nullptr);
    // One error for each refused class. Both fail in the table lookup, before any object's class
    // is looked at.
    EXPECT_EQ(log.CountOf("The resource Arial.ttf could not be loaded from the resource file!"), 2u);

    // The file holds an object of another class under the entry's place.
    Object* wrong = Load(TypeOf::Texture2D, "Soft.psd");
    // The entry still matches by name and Texture2D, so this reaches the check on the object's own
    // class, which the lookup failures above never do.
    static_cast<Stand*>(wrong)->type = &TypeOf::Mesh;
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Texture2D, "Soft.psd"), nullptr);
    EXPECT_EQ(log.CountOf("The resource Soft.psd could not be loaded from the resource file!"), 1u);
    static_cast<Stand*>(wrong)->type = &TypeOf::Texture2D;
    // Getting the same pointer back shows that the refusal neither destroyed nor unregistered the
    // object.
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Texture2D, "Soft.psd"), wrong);
}

TEST_F(BuiltinResourceManagerTest, NothingBeforeTheTableExceptTheDefaultTextureError)
{
    LogCapture log;
    // InitializeResources is deliberately not called in this test, so loading is off and the
    // request returns before any lookup or message.
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Font, "Arial.ttf"), nullptr);
    EXPECT_EQ(log.Count(), 0u);
    // This name passes the loading check, finds nothing in the empty table and ends in the error.
    EXPECT_EQ(m_Manager.GetResource(&TypeOf::Texture2D, "Soft.psd"), nullptr);
    EXPECT_EQ(log.CountOf("The resource Soft.psd could not be loaded from the resource file!"), 1u);
}

TEST_F(BuiltinResourceManagerTest, DestroyAllResourcesFreesWhatWasLoadedAndEmptiesTheTable)
{
    m_Manager.InitializeResources();
    // The identifier is kept instead of the pointer, because the object is freed before the check.
    const int32_t loaded = Load(TypeOf::Mesh, "Quad.fbx")->GetInstanceID();
    const int32_t neverLoaded = m_Manager.FindResourceInstanceID(&TypeOf::Mesh, "Cube.fbx");
    m_Manager.DestroyAllResources();
    EXPECT_EQ(FindObjectInRegistry(loaded), nullptr);
    // Destroying the table must not load an entry nobody asked for.
    EXPECT_EQ(FindObjectInRegistry(neverLoaded), nullptr);
    EXPECT_TRUE(m_Manager.GetResources().empty());
    EXPECT_EQ(m_Manager.FindResourceInstanceID(&TypeOf::Mesh, "Quad.fbx"), 0);
    // Only the table is emptied; loading stays on, so a later GetResource would log an error.
    EXPECT_TRUE(m_Manager.IsLoadingEnabled());
}
