/*
 * Exercises a LOD group component against the global manager's cull records, the back links held
 * by its renderers and its serialized form. The fixture builds game objects from component names,
 * remembers their instance ids and destroys whatever is left after each test. One test takes a
 * single group through set-up, change, disable, enable and destruction, checking record and links
 * at each stage. The other writes a group to bytes, reads them into a second group and wakes it,
 * which moves the renderers over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/LODGroup.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace
{
class LODGroupComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureGameObjectClassesInitialized(); }
    void TearDown() override
    {
        // Ids are kept instead of pointers because a test may destroy an object itself; an id that
        // no longer resolves is skipped.
        for (int32_t id : m_Objects)
            if (auto* object = static_cast<GameObject*>(FindObjectInRegistry(id)))
                DestroyGameObjectHierarchy(*object);
    }

    GameObject& Make(const char* name, std::initializer_list<const char*> components)
    {
        GameObject& object = CreateGameObject(name, components);
        m_Objects.push_back(object.GetInstanceID());
        return object;
    }
    static LODGroup& GroupOf(GameObject& object)
    {
        // The result is dereferenced unchecked, so the object must have been made with a LODGroup.
        return *static_cast<LODGroup*>(object.QueryComponentByType(&TypeOf::LODGroup));
    }
    static Renderer& RendererOf(GameObject& object)
    {
        // Objects here carry a MeshRenderer, so this query relies on the base type matching a
        // derived component.
        return *static_cast<Renderer*>(object.QueryComponentByType(&TypeOf::Renderer));
    }
    // Each inner list of renderer ids becomes one level, finest first. Heights halve from 0.5, so
    // three lists give 0.5, 0.25 and 0.125.
    static std::vector<LOD> Levels(std::initializer_list<std::vector<int32_t>> renderers)
    {
        std::vector<LOD> lods;
        float height = 0.5f;
        for (const std::vector<int32_t>& ids : renderers)
        {
            LOD lod;
            lod.screenRelativeHeight = height;
            height *= 0.5f;
            for (int32_t id : ids)
                lod.renderers.push_back(id);
            lods.push_back(std::move(lod));
        }
        return lods;
    }

    std::vector<int32_t> m_Objects;
};

TEST_F(LODGroupComponentTest, AnActiveGroupHasARecordInTheGlobalManagerWhileEnabled)
{
    GameObject& near = Make("Near", {"Transform", "MeshRenderer"});
    GameObject& far = Make("Far", {"Transform", "MeshRenderer"});
    GameObject& object = Make("Group", {"Transform", "LODGroup"});
    Transform& transform = *object.QueryTransform();
    transform.SetPosition(Vector3f(10, 0, 0));
    transform.SetLocalScale(Vector3f(1, 3, -2));
    LODGroup& group = GroupOf(object);
    group.SetLocalReferencePoint(Vector3f(0, 1, 0));
    group.SetSize(2.0f);
    group.SetLODs(Levels({{RendererOf(near).GetInstanceID()}, {RendererOf(far).GetInstanceID()}}));

    const uint32_t index = group.GetCullIndex();
    ASSERT_NE(0u, index) << "record 0 is the manager's placeholder";
    const LODGroupCullRecord& record = GetLODGroupManager().GetRecord(index);
    EXPECT_EQ(&group, record.group);
    // Scale, then translation: (0, 1, 0) becomes (0, 3, 0), and adding (10, 0, 0) gives (10, 3,
    // 0).
    EXPECT_EQ(Vector3f(10, 3, 0), record.position) << "the reference point through the transform";
    // The largest axis is 3, so the size is 2 * 3 = 6.
    EXPECT_EQ(6.0f, record.size) << "the size by the largest scale axis";
    EXPECT_EQ(2u, record.levelCount);
    EXPECT_EQ(&group, RendererOf(far).GetLODGroup());
    // The mask has one bit per level that lists the renderer: far is only in level 1, so 1 << 1 =
    // 2.
    EXPECT_EQ(std::make_pair(2u, index), group.GetRendererLODMask(RendererOf(far)));

    // A change of the levels or the size refreshes the same record.
    group.SetSize(1.0f);
    group.SetLODs(Levels({{RendererOf(near).GetInstanceID()}}));
    EXPECT_EQ(index, group.GetCullIndex());
    EXPECT_EQ(3.0f, GetLODGroupManager().GetRecord(index).size);
    EXPECT_EQ(1u, GetLODGroupManager().GetRecord(index).levelCount);
    EXPECT_EQ(nullptr, RendererOf(far).GetLODGroup()) << "no longer listed";

    group.SetEnabled(false);
    EXPECT_EQ(0u, group.GetCullIndex());
    // The index saved earlier is needed here, since the group itself now reports 0.
    EXPECT_EQ(nullptr, GetLODGroupManager().GetRecord(index).group) << "the record is released";
    // Disabling gives up the record but not the level list: near keeps bit 0, paired with index 0.
    EXPECT_EQ(std::make_pair(1u, 0u), group.GetRendererLODMask(RendererOf(near)));
    group.SetEnabled(true);
    // Only a non-zero index is required; the group need not get its former record back.
    EXPECT_NE(0u, group.GetCullIndex());
    EXPECT_EQ(&group, GetLODGroupManager().GetRecord(group.GetCullIndex()).group);

    // Destroying the group's object leaves no record pointing at it.
    const uint32_t last = group.GetCullIndex();
    // The index is read before this call because the group dies with its object.
    DestroyGameObjectHierarchy(object);
    EXPECT_EQ(nullptr, GetLODGroupManager().GetRecord(last).group);
    // near outlives the group, so its back link must be cleared or it would dangle.
    EXPECT_EQ(nullptr, RendererOf(near).GetLODGroup());
}

TEST_F(LODGroupComponentTest, TheStoredFormReadsBackAndRelinksItsRenderersAtAwake)
{
    GameObject& near = Make("Near", {"Transform", "MeshRenderer"});
    GameObject& far = Make("Far", {"Transform", "MeshRenderer"});
    LODGroup& source = GroupOf(Make("Source", {"Transform", "LODGroup"}));
    source.SetLocalReferencePoint(Vector3f(1, 2, 3));
    source.SetSize(4.5f);
    source.SetFadeMode(kLODFadeCrossFade);
    source.SetAnimateCrossFading(true);
    std::vector<LOD> lods = Levels(
        {{RendererOf(near).GetInstanceID(), RendererOf(far).GetInstanceID()}, {RendererOf(far).GetInstanceID()}});
    lods[1].fadeTransitionWidth = 0.25f;
    source.SetLODs(std::move(lods));
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(source);

    LODGroup& copy = GroupOf(Make("Copy", {"Transform", "LODGroup"}));
    ReadObjectBytes(copy, bytes);
    // Reading fills in the copy's stored values but leaves the renderers' links with the source.
    EXPECT_EQ(&source, RendererOf(far).GetLODGroup()) << "linked only at the awake";
    copy.AwakeFromLoad(0);
    EXPECT_EQ(Vector3f(1, 2, 3), copy.GetLocalReferencePoint());
    EXPECT_EQ(4.5f, copy.GetSize());
    EXPECT_EQ(kLODFadeCrossFade, copy.GetFadeMode());
    EXPECT_TRUE(copy.GetAnimateCrossFading());
    ASSERT_EQ(2, copy.GetLODCount());
    EXPECT_EQ(0.25f, copy.GetLOD(1).fadeTransitionWidth);
    // This height comes from Levels, whose second level gets 0.5 * 0.5; the equal fade width was
    // set separately.
    EXPECT_EQ(0.25f, copy.GetLOD(1).screenRelativeHeight);
    EXPECT_EQ(2u, copy.GetLOD(0).renderers.size());
    // A renderer belongs to one group: the last to list it.
    EXPECT_EQ(&copy, RendererOf(far).GetLODGroup());
    // far is listed in both levels, so its mask is 1 | 2 = 3.
    EXPECT_EQ(std::make_pair(3u, copy.GetCullIndex()), copy.GetRendererLODMask(RendererOf(far)));
    // The copy lists both renderers, so its awake leaves the source with none.
    EXPECT_EQ(0, source.GetRendererCount());
    EXPECT_EQ(4.5f, GetLODGroupManager().GetRecord(copy.GetCullIndex()).size) << "the record follows the read";

    // Levels beyond the eighth are dropped.
    std::vector<LOD> many(12);
    source.SetLODs(std::move(many));
    EXPECT_EQ(LODGroup::kMaxLODLevels, source.GetLODCount());
}
} // namespace
