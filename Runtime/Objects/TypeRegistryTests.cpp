/*
 * Checks numbering, lookup, placeholders, identifier conflicts and class callbacks of TypeRegistry
 * against literal expectations. Two fixtures split the work: one reads the process-wide registry
 * once the real classes are numbered, the other gives each test a private registry filled with
 * small records from the test's own stack. The process-wide tests compare a table of index ranges
 * with the records and the lookups, then probe derivation, subtree listing, name search and
 * placeholder creation from several threads. The private tests register first and number
 * afterwards, since numbering covers just the classes registered by then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Testing/LogCapture.h"

namespace
{
// Tests on this fixture share one registry and assert exact indices, so they must not register
// classes in it. Creating placeholders is harmless to those assertions because a placeholder gets
// no runtime index.
class TypeRegistryTest : public testing::Test
{
protected:
    // gtest runs this before each test, so the call is repeated and has to cope with types that
    // are already initialised.
    void SetUp() override { EnsureAllTypesInitialized(); }
};

// One row of the expected numbering, covering indices runtimeTypeIndex up to but not including
// runtimeTypeIndex + descendantCount. Component (2, 61) covers 2 to 62, so its next sibling
// GameObject starts at 63. Adding or removing a class shifts the index of every row behind it and
// the count of each of its ancestors. The strcmp order is by byte value, which puts LODGroup (27)
// before Light (28) because 'O' sorts before 'i'.
struct ExpectedRange
{
    const TypeRecord* type;
    uint32_t runtimeTypeIndex;
    // Counts the type itself, so a class without subclasses has 1.
    uint32_t descendantCount;
};

// Siblings are numbered in ascending strcmp order of their names.
const ExpectedRange kExpectedRanges[] = {
    {&TypeOf::Object, 0, 127},
    {&TypeOf::EditorExtension, 1, 99},
    {&TypeOf::Component, 2, 61},
    {&TypeOf::Behaviour, 3, 35},
    {&TypeOf::Animation, 4, 1},
    {&TypeOf::AudioBehaviour, 5, 3},
    {&TypeOf::AudioListener, 6, 1},
    {&TypeOf::AudioSource, 7, 1},
    {&TypeOf::AudioFilter, 8, 7},
    {&TypeOf::AudioChorusFilter, 9, 1},
    {&TypeOf::AudioDistortionFilter, 10, 1},
    {&TypeOf::AudioEchoFilter, 11, 1},
    {&TypeOf::AudioHighPassFilter, 12, 1},
    {&TypeOf::AudioLowPassFilter, 13, 1},
    {&TypeOf::AudioReverbFilter, 14, 1},
    {&TypeOf::Camera, 15, 1},
    {&TypeOf::Canvas, 16, 1},
    {&TypeOf::CanvasGroup, 17, 1},
    {&TypeOf::Collider2D, 18, 2},
    {&TypeOf::BoxCollider2D, 19, 1},
    {&TypeOf::DirectorPlayer, 20, 2},
    {&TypeOf::Animator, 21, 1},
    {&TypeOf::FlareLayer, 22, 1},
    {&TypeOf::GUIElement, 23, 3},
    {&TypeOf::GUIText, 24, 1},
    {&TypeOf::GUITexture, 25, 1},
    {&TypeOf::GUILayer, 26, 1},
    {&TypeOf::LODGroup, 27, 1},
    {&TypeOf::Light, 28, 1},
    {&TypeOf::NavMeshAgent, 29, 1},
    {&TypeOf::NavMeshObstacle, 30, 1},
    {&TypeOf::NetworkView, 31, 1},
    {&TypeOf::NovaBehaviour, 32, 1},
    {&TypeOf::OffMeshLink, 33, 1},
    {&TypeOf::Projector, 34, 1},
    {&TypeOf::Skybox, 35, 1},
    {&TypeOf::Terrain, 36, 1},
    {&TypeOf::WindZone, 37, 1},
    {&TypeOf::CanvasRenderer, 38, 1},
    {&TypeOf::Collider, 39, 7},
    {&TypeOf::BoxCollider, 40, 1},
    {&TypeOf::CapsuleCollider, 41, 1},
    {&TypeOf::CharacterController, 42, 1},
    {&TypeOf::MeshCollider, 43, 1},
    {&TypeOf::SphereCollider, 44, 1},
    {&TypeOf::TerrainCollider, 45, 1},
    {&TypeOf::Joint, 46, 2},
    {&TypeOf::SpringJoint, 47, 1},
    {&TypeOf::MeshFilter, 48, 1},
    {&TypeOf::ParticleSystem, 49, 1},
    {&TypeOf::Renderer, 50, 7},
    {&TypeOf::BillboardRenderer, 51, 1},
    {&TypeOf::MeshRenderer, 52, 1},
    {&TypeOf::ParticleSystemRenderer, 53, 1},
    {&TypeOf::SkinnedMeshRenderer, 54, 1},
    {&TypeOf::SpriteRenderer, 55, 1},
    {&TypeOf::TrailRenderer, 56, 1},
    {&TypeOf::Rigidbody, 57, 1},
    {&TypeOf::Rigidbody2D, 58, 1},
    {&TypeOf::TextMesh, 59, 1},
    {&TypeOf::Transform, 60, 2},
    {&TypeOf::RectTransform, 61, 1},
    {&TypeOf::Tree, 62, 1},
    {&TypeOf::GameObject, 63, 1},
    {&TypeOf::NamedObject, 64, 36},
    {&TypeOf::AssetBundle, 65, 1},
    {&TypeOf::AudioMixer, 66, 1},
    {&TypeOf::AudioMixerGroup, 67, 1},
    {&TypeOf::AudioMixerSnapshot, 68, 1},
    {&TypeOf::Avatar, 69, 1},
    {&TypeOf::BillboardAsset, 70, 1},
    {&TypeOf::Flare, 71, 1},
    {&TypeOf::Font, 72, 1},
    {&TypeOf::LightProbes, 73, 1},
    {&TypeOf::Material, 74, 2},
    {&TypeOf::ProceduralMaterial, 75, 1},
    {&TypeOf::Mesh, 76, 1},
    {&TypeOf::Motion, 77, 2},
    {&TypeOf::AnimationClip, 78, 1},
    {&TypeOf::NavMeshData, 79, 1},
    {&TypeOf::PreloadData, 80, 1},
    {&TypeOf::RuntimeAnimatorController, 81, 2},
    {&TypeOf::AnimatorController, 82, 1},
    {&TypeOf::SampleClip, 83, 2},
    {&TypeOf::AudioClip, 84, 1},
    {&TypeOf::Shader, 85, 1},
    {&TypeOf::ShaderVariantCollection, 86, 1},
    {&TypeOf::SpeedTreeWindAsset, 87, 1},
    {&TypeOf::Sprite, 88, 1},
    {&TypeOf::TerrainData, 89, 1},
    {&TypeOf::TextAsset, 90, 3},
    {&TypeOf::CGProgram, 91, 1},
    {&TypeOf::NovaScript, 92, 1},
    {&TypeOf::Texture, 93, 7},
    {&TypeOf::ProceduralTexture, 94, 1},
    {&TypeOf::RenderTexture, 95, 1},
    {&TypeOf::Texture2D, 96, 2},
    {&TypeOf::Cubemap, 97, 1},
    {&TypeOf::Texture2DArray, 98, 1},
    {&TypeOf::Texture3D, 99, 1},
    {&TypeOf::GameManager, 100, 27},
    {&TypeOf::GlobalGameManager, 101, 22},
    {&TypeOf::AudioManager, 102, 1},
    {&TypeOf::BuildSettings, 103, 1},
    {&TypeOf::CloudWebServicesManager, 104, 1},
    {&TypeOf::DelayedCallManager, 105, 1},
    {&TypeOf::GraphicsSettings, 106, 1},
    {&TypeOf::InputManager, 107, 1},
    {&TypeOf::MasterServerInterface, 108, 1},
    {&TypeOf::NavMeshProjectSettings, 109, 1},
    {&TypeOf::NetworkManager, 110, 1},
    {&TypeOf::NovaManager, 111, 1},
    {&TypeOf::Physics2DSettings, 112, 1},
    {&TypeOf::PhysicsManager, 113, 1},
    {&TypeOf::PlayerSettings, 114, 1},
    {&TypeOf::QualitySettings, 115, 1},
    {&TypeOf::ResourceManager, 116, 1},
    {&TypeOf::RuntimeInitializeOnLoadManager, 117, 1},
    {&TypeOf::ScriptMapper, 118, 1},
    {&TypeOf::TagManager, 119, 1},
    {&TypeOf::TimeManager, 120, 1},
    {&TypeOf::VantoAnalyticsManager, 121, 1},
    {&TypeOf::VantoConnectSettings, 122, 1},
    {&TypeOf::LevelGameManager, 123, 4},
    {&TypeOf::LightmapSettings, 124, 1},
    {&TypeOf::NavMeshSettings, 125, 1},
    {&TypeOf::RenderSettings, 126, 1},
};

// The same numbers are held in three places: the record, the array indexed by runtime index, and
// the fast table indexed by persistent identifier. Each row is checked against all three, so a
// copy that was not updated with the others shows up here.
TEST_F(TypeRegistryTest, EveryClassGetsItsRuntimeIndexAndDescendantCount)
{
    for (const ExpectedRange& expected : kExpectedRanges)
    {
        // Adds the class name to a failure message, which would otherwise give no hint of the row.
        SCOPED_TRACE(expected.type->className);
        EXPECT_EQ(expected.runtimeTypeIndex, expected.type->runtimeTypeIndex);
        EXPECT_EQ(expected.descendantCount, expected.type->descendantCount);
        EXPECT_EQ(expected.type, GetTypeRegistry().GetTypeByRuntimeTypeIndex(expected.runtimeTypeIndex));
        const RuntimeTypeRange range = GetTypeRegistry().GetRuntimeTypeRange(expected.type->persistentTypeID);
        EXPECT_EQ(expected.runtimeTypeIndex, range.runtimeTypeIndex);
        EXPECT_EQ(expected.descendantCount, range.descendantCount);
    }
}

// The class tree takes indices 0 to 126, so the twelve pseudo types must fill 127 to 138. The
// order among them is left open; the test only asks that each slot is used once.
TEST_F(TypeRegistryTest, PseudoTypesAreSingleRootsAfterTheClassTree)
{
    // Ordered by persistent identifier: entry i must carry 100000 + i.
    const TypeRecord* pseudo[] = {&TypeOf::Int,
                                  &TypeOf::Bool,
                                  &TypeOf::Float,
                                  &TypeOf::NovaObject,
                                  &TypeOf::Collision,
                                  &TypeOf::Vector3f,
                                  &TypeOf::RootMotionData,
                                  &TypeOf::Collision2D,
                                  &TypeOf::AudioMixerLiveUpdateFloat,
                                  &TypeOf::AudioMixerLiveUpdateBool,
                                  &TypeOf::Polygon2D,
                                  &TypeOf::Void};
    // One flag per slot, at runtimeTypeIndex - 127. Twelve types without a repeat in twelve slots
    // also means that no slot is left empty.
    std::vector<bool> seen(12, false);
    for (int i = 0; i < 12; ++i)
    {
        const TypeRecord* type = pseudo[i];
        EXPECT_EQ(100000 + i, type->persistentTypeID);
        EXPECT_EQ(nullptr, type->base);
        EXPECT_EQ(1u, type->descendantCount);
        // These two bounds are fatal assertions because the index is used as a subscript just
        // below; a smaller value would wrap around in the unsigned subtraction.
        ASSERT_GE(type->runtimeTypeIndex, 127u);
        ASSERT_LT(type->runtimeTypeIndex, 139u);
        EXPECT_FALSE(seen[type->runtimeTypeIndex - 127]);
        seen[type->runtimeTypeIndex - 127] = true;
        // Object spans 0 to 126, and even the lowest pseudo index gives 127 - 0 = 127, which is
        // not below 127.
        EXPECT_FALSE(type->IsDerivedFrom(&TypeOf::Object));
    }
    EXPECT_STREQ("int", TypeOf::Int.className);
    EXPECT_STREQ("void", TypeOf::Void.className);
    // 127 classes plus 12 pseudo types.
    EXPECT_EQ(139u, GetTypeRegistry().GetRuntimeTypeCount());
}

TEST_F(TypeRegistryTest, DerivationIsARangeTest)
{
    struct Case
    {
        const TypeRecord* derived;
        const TypeRecord* base;
        bool expected;
    };
    // Transform (60) against Component (2, 61) gives 58 < 61, so it derives. GameObject (63) gives
    // 61 < 61, which fails by one. Transform against RectTransform (61, 1) computes 60 - 61, which
    // wraps to 0xFFFFFFFF and fails too, so a base is not taken for its own subclass.
    const Case cases[] = {
        {&TypeOf::Transform, &TypeOf::Component, true},
        {&TypeOf::RectTransform, &TypeOf::Transform, true},
        {&TypeOf::GameObject, &TypeOf::Component, false},
        {&TypeOf::Transform, &TypeOf::Transform, true},
        {&TypeOf::Transform, &TypeOf::RectTransform, false},
        {&TypeOf::Cubemap, &TypeOf::Texture, true},
        {&TypeOf::RenderSettings, &TypeOf::Object, true},
        {&TypeOf::Int, &TypeOf::Object, false},
        {&TypeOf::Object, &TypeOf::Int, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.derived->className) + " : " + c.base->className);
        // The first check goes through the records, the second through the identifier tables; both
        // must give the same answer.
        EXPECT_EQ(c.expected, IsDerivedFrom(c.derived, c.base));
        EXPECT_EQ(c.expected, IsDerivedFromClassID(c.derived->persistentTypeID, c.base->persistentTypeID));
    }
}

TEST_F(TypeRegistryTest, ClassIDsOutsideTheFastTablesAnswerAsUnknown)
{
    // Chosen around the table edges: 365 is the first identifier past the fast table, 99999 and
    // 100012 lie just outside the pseudo table, and INT_MIN and INT_MAX would expose an index
    // calculation that overflows or tests one bound only.
    const int32_t outside[] = {-1, -5, 365, 9999, 99999, 100012, INT_MIN, INT_MAX};
    for (int32_t id : outside)
    {
        SCOPED_TRACE(id);
        // An unknown identifier reads as (0x80000000, 0). As the derived side it gives 0x80000000
        // - 0, far above Object's count of 127.
        EXPECT_FALSE(IsDerivedFromClassID(id, 0));
        // As the base side its count of 0 rejects any index, since no unsigned value is below 0.
        EXPECT_FALSE(IsDerivedFromClassID(4, id));
        // Registered classes derive from themselves, but here the difference is 0 and 0 < 0 is
        // false.
        EXPECT_FALSE(IsDerivedFromClassID(id, id));
        const RuntimeTypeRange range = GetTypeRegistry().GetRuntimeTypeRange(id);
        EXPECT_EQ(kRuntimeTypeIndexUnset, range.runtimeTypeIndex);
        EXPECT_EQ(0u, range.descendantCount);
    }
    // Unused identifiers inside the table are unknown too.
    EXPECT_FALSE(IsDerivedFromClassID(7, 0));
}

// The functions append to the array they are given, so each call below gets an empty one of its
// own.
TEST_F(TypeRegistryTest, FindAllDerivedClassesListsTheSubtreeInIndexOrder)
{
    dynamic_array<const TypeRecord*> all(kMemTest);
    FindAllDerivedClasses(&TypeOf::Collider, all, false);
    // Fatal, because the elements are read next.
    ASSERT_EQ(7u, all.size());
    EXPECT_EQ(&TypeOf::Collider, all[0]);

    dynamic_array<const TypeRecord*> concrete(kMemTest);
    // Leaving out abstract classes drops Collider itself, which takes the seven entries down to
    // six.
    FindAllDerivedClasses(&TypeOf::Collider, concrete, true);
    const char* expected[] = {"BoxCollider",  "CapsuleCollider", "CharacterController",
                              "MeshCollider", "SphereCollider",  "TerrainCollider"};
    ASSERT_EQ(6u, concrete.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(expected[i], concrete[i]->className);

    dynamic_array<int32_t> ids(kMemTest);
    GetTypeRegistry().FindAllDerivedClassIDs(56, ids, true);
    // The order follows the runtime index, hence the class names, and not the identifiers: 64
    // comes after 143.
    const int32_t expectedIDs[] = {65, 136, 143, 64, 135, 154};
    ASSERT_EQ(6u, ids.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(expectedIDs[i], ids[i]);

    // An identifier that belongs to no class yields an empty list rather than an error.
    dynamic_array<int32_t> none(kMemTest);
    GetTypeRegistry().FindAllDerivedClassIDs(9999, none, false);
    EXPECT_TRUE(none.empty());
}

TEST_F(TypeRegistryTest, FindTypeByName)
{
    TypeRegistry& registry = GetTypeRegistry();
    EXPECT_EQ(nullptr, registry.FindTypeByName("transform", false));
    EXPECT_EQ(&TypeOf::Transform, registry.FindTypeByName("transform", true));
    EXPECT_EQ(&TypeOf::Transform, registry.FindTypeByName("Transform", false));
    EXPECT_EQ(&TypeOf::RectTransform, registry.FindTypeByName("RectTransform", false));
    EXPECT_STREQ("UI", TypeOf::RectTransform.classNamespace);
    // The table is keyed by the bare class name, so a qualified name finds nothing even though the
    // class has the namespace UI.
    EXPECT_EQ(nullptr, registry.FindTypeByName("UI::RectTransform", false));
    EXPECT_EQ(nullptr, registry.FindTypeByName("NoSuchClass", true));
    EXPECT_EQ(&TypeOf::Int, registry.FindTypeByName("int", false));
}

// Asking twice must return the same record, because callers may compare types by pointer.
TEST_F(TypeRegistryTest, UnregisteredIdentifierGetsOnePlaceholder)
{
    TypeRegistry& registry = GetTypeRegistry();
    const TypeRecord* first = registry.GetUnregisteredType(9999);
    const TypeRecord* second = registry.GetUnregisteredType(9999);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, second);
    EXPECT_STREQ("[UNREGISTERED]", first->className);
    EXPECT_STREQ("", first->classNamespace);
    EXPECT_EQ(9999, first->persistentTypeID);
    EXPECT_EQ(-1, first->size);
    EXPECT_EQ(kRuntimeTypeIndexUnset, first->runtimeTypeIndex);
    // The unset index 0x80000000 lies outside Object's range, so the placeholder derives from
    // nothing without a special case.
    EXPECT_FALSE(first->IsDerivedFrom(&TypeOf::Object));
    // Creating the placeholder must not make the identifier look registered; the plain lookup
    // still returns null.
    EXPECT_EQ(nullptr, registry.FindTypeByPersistentID(9999));

    EXPECT_EQ(first, registry.FindOrCreateTypeForFile(9999));
    EXPECT_EQ(&TypeOf::Transform, registry.FindOrCreateTypeForFile(4));
    // -1 is kUndefinedPersistentTypeID and gets no placeholder, so callers that read identifiers
    // from files must be ready for null.
    EXPECT_EQ(nullptr, registry.FindOrCreateTypeForFile(-1));
}

TEST_F(TypeRegistryTest, ConcurrentPlaceholderCreationYieldsOneRecordPerIdentifier)
{
    constexpr int kThreads = 8;
    constexpr int kIdentifiers = 64;
    // The other tests here do not request placeholders from 20000 to 20063, so none of them has
    // created these records beforehand.
    constexpr int32_t kFirstID = 20000;
    // Sized up front, with one row per thread. Each worker writes only to its own row, so the
    // results need no lock.
    std::vector<std::vector<const TypeRecord*>> seen(kThreads, std::vector<const TypeRecord*>(kIdentifiers));
    // Holds the workers back until all of them have been started, which makes their first requests
    // overlap.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        // t is captured by value because the loop goes on changing it while the workers run. The
        // rest is captured by reference and stays valid because the threads are joined before the
        // function ends.
        threads.emplace_back(
            [&, t]
            {
                while (!go.load())
                    std::this_thread::yield();
                // Round 0 records the pointer for each identifier, and the later rounds check that
                // it stays the same.
                for (int round = 0; round < 4; ++round)
                {
                    for (int i = 0; i < kIdentifiers; ++i)
                    {
                        // Threads walk the identifiers in different orders to collide on creation.
                        const int index = (t % 2 == 0) ? i : kIdentifiers - 1 - i;
                        const TypeRecord* type = GetTypeRegistry().GetUnregisteredType(kFirstID + index);
                        // A pointer that changes between rounds is replaced by null, which then
                        // fails the comparison after the join.
                        if (round == 0)
                            seen[t][index] = type;
                        else if (seen[t][index] != type)
                            seen[t][index] = nullptr;
                    }
                }
            });
    }
    go = true;
    // Joining also orders the workers' writes before the reads below, so seen can be read without
    // further synchronisation.
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kIdentifiers; ++i)
    {
        // Asks once more from the main thread; all eight workers must have received this same
        // record.
        const TypeRecord* expected = GetTypeRegistry().GetUnregisteredType(kFirstID + i);
        EXPECT_EQ(kFirstID + i, expected->persistentTypeID);
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(expected, seen[t][i]) << "thread " << t << " identifier " << kFirstID + i;
    }
}

// A registry of its own, so conflicts and late registrations leave the process-wide one intact.
class LocalTypeRegistryTest : public testing::Test
{
protected:
    // Builds a minimal concrete class without a factory. The base is stored as a pointer only, so
    // it may be a record that has not been registered yet.
    static TypeRegistrationDesc Desc(TypeRecord* type, const TypeRecord* base, const char* name, int32_t id)
    {
        // Value initialisation leaves the three callbacks null, and tests set just those they
        // need.
        TypeRegistrationDesc desc = {};
        // The values are positional and must follow the field order of TypeRecord.
        desc.init = {base, nullptr, name, "", id, 0, kRuntimeTypeIndexUnset, 0, false, false, false, 0, false};
        desc.type = type;
        return desc;
    }

    // gtest creates a new fixture object for each test, so registrations do not carry over from
    // one test to the next.
    TypeRegistry m_Registry{kMemTest};
};

TEST_F(LocalTypeRegistryTest, DuplicateIdentifierIsReportedAndTheLaterClassWins)
{
    TypeRecord root, transform, other;
    m_Registry.RegisterType(Desc(&root, nullptr, "Object", 0));
    m_Registry.RegisterType(Desc(&transform, &root, "Transform", 4));

    // Started after the first two registrations, so that it holds only what the conflicting one
    // logs.
    LogCapture capture;
    m_Registry.RegisterType(Desc(&other, &root, "OtherTransform", 4));
    const auto messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("ClassID 4 (OtherTransform) conflicts with that of another class (Transform). Please resolve the "
              "conflict.",
              messages[0].text);
    EXPECT_EQ(0x8011, messages[0].mode);
    // The later class takes over identifier 4, while the name table has a separate key for each
    // class and still finds the earlier one.
    EXPECT_EQ(&other, m_Registry.FindTypeByPersistentID(4));
    EXPECT_EQ(&transform, m_Registry.FindTypeByName("Transform"));
}

TEST_F(LocalTypeRegistryTest, ClassCallbacksRunInIdentifierOrder)
{
    // Static because the callbacks are plain function pointers: a lambda that captures a local
    // does not convert to one.
    static std::vector<int> s_Calls;
    // The vector outlives the test body, so a repeated run in the same process would otherwise
    // start with old entries.
    s_Calls.clear();
    TypeRecord root, a, b, c;
    TypeRegistrationDesc rootDesc = Desc(&root, nullptr, "Object", 0);
    TypeRegistrationDesc aDesc = Desc(&a, &root, "A", 30);
    aDesc.initializeClass = [] { s_Calls.push_back(30); };
    aDesc.cleanupClass = [] { s_Calls.push_back(-30); };
    TypeRegistrationDesc bDesc = Desc(&b, &root, "B", 5);
    bDesc.initializeClass = [] { s_Calls.push_back(5); };
    bDesc.postInitializeClass = [] { s_Calls.push_back(500); };
    bDesc.cleanupClass = [] { s_Calls.push_back(-5); };
    // Like the root, this class has no callbacks, which checks that null entries are skipped.
    TypeRegistrationDesc cDesc = Desc(&c, &root, "C", 12);
    for (const TypeRegistrationDesc* desc : {&rootDesc, &aDesc, &bDesc, &cDesc})
        m_Registry.RegisterType(*desc);

    m_Registry.CallInitializeClass();
    m_Registry.CallPostInitializeClass();
    m_Registry.CallCleanupClass();
    // Registration order was 0, 30, 5, 12, yet 5 runs before 30. Cleanup goes in ascending order
    // as well, not in reverse, and each pass finishes before the next begins.
    EXPECT_EQ((std::vector<int>{5, 30, 500, -5, -30}), s_Calls);
}

TEST_F(LocalTypeRegistryTest, NumberingSortsSiblingsAndLateRegistrationsStayUnnumbered)
{
    // Zeroed because children are registered while root and alpha have not been filled in yet.
    TypeRecord root{}, zeta{}, alpha{}, alphaChild{}, late{};
    // Registration order is deliberately unlike the tree: Zeta precedes Alpha, and AlphaChild and
    // Alpha precede their bases. Numbering must depend on base pointers and names alone.
    m_Registry.RegisterType(Desc(&zeta, &root, "Zeta", 3));
    m_Registry.RegisterType(Desc(&alphaChild, &alpha, "AlphaChild", 2));
    m_Registry.RegisterType(Desc(&alpha, &root, "Alpha", 1));
    m_Registry.RegisterType(Desc(&root, nullptr, "Object", 0));
    m_Registry.InitializeAllTypes();

    // The walk gives Object 0, Alpha 1, AlphaChild 2 and Zeta 3. Alpha's whole subtree is numbered
    // before its sibling Zeta, which keeps the range of Alpha (1, 2) contiguous.
    EXPECT_EQ(0u, root.runtimeTypeIndex);
    EXPECT_EQ(4u, root.descendantCount);
    EXPECT_EQ(1u, alpha.runtimeTypeIndex);
    EXPECT_EQ(2u, alpha.descendantCount);
    EXPECT_EQ(2u, alphaChild.runtimeTypeIndex);
    EXPECT_EQ(3u, zeta.runtimeTypeIndex);
    EXPECT_EQ(4u, m_Registry.GetRuntimeTypeCount());

    m_Registry.RegisterType(Desc(&late, &root, "Late", 9));
    EXPECT_EQ(kRuntimeTypeIndexUnset, late.runtimeTypeIndex);
    // Late names Object as its base, but without a runtime index the range test cannot see that.
    EXPECT_FALSE(m_Registry.IsDerivedFromClassID(9, 0));
    // Index 4 would have been the next one and stays empty.
    EXPECT_EQ(nullptr, m_Registry.GetTypeByRuntimeTypeIndex(4));

    // The argument is the persistent identifier, which for AlphaChild happens to equal its runtime
    // index. The mark is set on the class's own record.
    m_Registry.MarkType(2);
    EXPECT_TRUE(alphaChild.isMarked);
}
} // namespace
