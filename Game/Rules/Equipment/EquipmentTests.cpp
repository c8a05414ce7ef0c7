// The item database over the scene's groups (packed ids, names, the rebuild after a group goes) and
// equipment on a game object: prefabs shown and tinted at the attachment points of a slot, replaced,
// kept when the same, and the warnings of slot 0 and of an item without definition.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Equipment/AttachmentPoint.h"
#include "Game/Rules/Equipment/Equipment.h"
#include "Game/Rules/Equipment/ItemDatabase.h"
#include "Game/Rules/Equipment/ItemDefinition.h"
#include "Game/Rules/Equipment/ItemInstance.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Testing/LogCapture.h"

namespace equipmenttests
{
using Game::AttachmentPoint;
using Game::Equipment;
using Game::ItemDatabase;
using Game::ItemDefinition;
using Game::ItemGroup;
using Game::ItemInstance;

// Builds item groups, prefabs and equipped objects for the tests. Points are remembered in the
// order they were asked for, so Shown(0) is the copy at the first one, and materials are
// remembered so that TearDown can destroy them.
class EquipmentTest : public gametestsupport::GameEngineTest
{
protected:
    void TearDown() override
    {
        // The materials go before the base fixture's teardown. A test may already have lost one,
        // hence the IsAlive check.
        for (VantoEngine::Material* material : m_Materials)
            if (VantoEngine::IsAlive(material))
                VantoEngine::Object::DestroyImmediate(material);
        m_Materials.clear();
        GameEngineTest::TearDown();
    }

    // An active group of the scene with one definition per id (named "<group>.<id>", slot 1 unless given).
    ItemGroup* MakeGroup(int32_t groupId, std::vector<int32_t> ids, int32_t slot = 1)
    {
        NovaBehaviour& native = MakePrefab(ItemGroup::StaticClass(), "Items");
        auto* group = static_cast<ItemGroup*>(native.GetInstance());
        group->groupId = groupId;
        for (int32_t id : ids)
            group->items->Add(Definition(id, (std::to_string(groupId) + "." + std::to_string(id)).c_str(), slot));
        return group;
    }

    // The definition belongs to no group until the caller adds it to one; before that the item
    // database cannot find it.
    static ItemDefinition* Definition(int32_t id, const char* name, int32_t slot,
                                      VantoEngine::GameObject* prefab = nullptr)
    {
        ItemDefinition* definition = ItemDefinition::New();
        definition->id = id;
        definition->name = scriptrt::StringNew(name);
        definition->slot = slot;
        definition->prefab = prefab;
        return definition;
    }

    // A game object that stands for an item's prefab.
    VantoEngine::GameObject* MakeItemPrefab(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        Track(*static_cast<::GameObject*>(made->GetNativePtr()));
        return made;
    }

    // The prefab drawn with one white material, so that a copy's tint shows in its own material.
    VantoEngine::GameObject* MakeDrawnPrefab(const char* name)
    {
        VantoEngine::GameObject* made = MakeItemPrefab(name);
        EngineString error;
        EXPECT_NE(nullptr, AddComponentInternal(*static_cast<::GameObject*>(made->GetNativePtr()), 23, &error))
            << error.c_str();
        auto* material =
            static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
        // White differs from the tint the test uses, so a copy that was never tinted would be
        // noticed.
        material->set_color(VantoEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        m_Materials.push_back(material);
        // Set as the shared material, so the prefab itself holds it and a copy made from the
        // prefab starts out with it.
        made->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(material);
        return made;
    }

    // An equipped object with one attachment point per slot given (as children, each active unless
    // its slot is negative: then an inactive point of the slot's absolute value).
    Equipment* MakeEquipped(std::vector<int32_t> pointSlots)
    {
        NovaBehaviour& native = MakePrefab(Equipment::StaticClass(), "Knight");
        auto* equipment = static_cast<Equipment*>(native.GetInstance());
        for (int32_t slot : pointSlots)
        {
            // The point is made inactive and activated only after its slot and parent are set. One
            // left inactive serves to show that Equipment does not collect it.
            NovaBehaviour& pointNative = MakePrefab(AttachmentPoint::StaticClass(), "Point", false);
            auto* point = static_cast<AttachmentPoint*>(pointNative.GetInstance());
            point->slot = slot < 0 ? -slot : slot;
            point->get_transform()->SetParent(equipment->get_transform());
            if (slot > 0)
                pointNative.GetGameObject().Activate();
            // Inactive points are recorded as well, so the positions match pointSlots: for {1, 2,
            // -1}, Shown(2) is the inactive point of slot 1.
            m_Points.push_back(point);
        }
        // The points move with the object.
        equipment->get_transform()->set_position(VantoEngine::Vector3{5.0f, 0.0f, 0.0f});
        return equipment;
    }

    // Reads the point's own pointer, so it is null when nothing is shown and may refer to a
    // destroyed copy after a test destroys one.
    VantoEngine::GameObject* Shown(size_t point) const { return m_Points[point]->currentInstance; }

    // For a material that a test obtains from a shown copy and that would otherwise not be in the
    // list TearDown goes through.
    void KeepMaterial(VantoEngine::Material* material) { m_Materials.push_back(material); }

private:
    std::vector<VantoEngine::Material*> m_Materials;
    std::vector<AttachmentPoint*> m_Points;
};

TEST_F(EquipmentTest, PackedIdsFindTheirGroupsDefinition)
{
    // Group 1 has an id 5 too, so a lookup that ignored the group half of the packed id could
    // return the wrong definition.
    MakeGroup(1, {5});
    ItemGroup* three = MakeGroup(3, {4, 5});
    struct Case
    {
        int32_t packedId;
        const char* name; // null: none
    };
    // The misses fail for different reasons: 196614 is 3 × 65536 + 6, a known group without that
    // id, while 131077 is 2 × 65536 + 5, an id that exists in other groups but not in group 2,
    // which was never made.
    const Case cases[] = {
        {196613, "3.5"},   // 3 × 65536 + 5
        {196612, "3.4"},   //
        {65541, "1.5"},    // group 1
        {196614, nullptr}, // no definition 6 in group 3
        {131077, nullptr}, // no group 2
        {-1, nullptr},     // group -1
    };
    for (const Case& entry : cases)
    {
        const ItemDefinition* found = ItemDatabase::FindItem(entry.packedId);
        // A missing definition and a null expected name both become "(none)", so hits and misses
        // go through one comparison.
        EXPECT_EQ(entry.name != nullptr ? entry.name : "(none)",
                  found != nullptr ? gametestsupport::Utf8(found->name) : "(none)")
            << entry.packedId;
    }
    ItemDefinition* five = three->FindItem(5);
    EXPECT_EQ(196613, ItemDatabase::GetPackedId(five));
    // This definition has the same id, name and slot as the one in group 3, so the -1 shows that
    // equal fields are not enough: the group must list this very object.
    EXPECT_EQ(-1, ItemDatabase::GetPackedId(Definition(5, "3.5", 1))) << "a definition no group lists";
    EXPECT_EQ(five, ItemDatabase::FindItemByName(scriptrt::StringNew("3.5")));
    EXPECT_EQ(nullptr, ItemDatabase::FindItemByName(scriptrt::StringNew("3.9")));
    // The instance was given nothing but the number and finds its definition through the database.
    EXPECT_EQ(five, ItemInstance::New(196613)->GetDefinition());
}

TEST_F(EquipmentTest, TheDatabaseFollowsGroupsSwitchedOffAndOn)
{
    ItemGroup* group = MakeGroup(3, {5});
    // The successful lookup comes first, so the one after the switch shows that an answer already
    // given does not outlive the group's deactivation.
    ASSERT_NE(nullptr, ItemDatabase::FindItem(196613));
    group->get_gameObject()->SetActive(false);
    EXPECT_EQ(nullptr, ItemDatabase::FindGroup(3)) << "an inactive group is not collected";
    group->get_gameObject()->SetActive(true);
    EXPECT_EQ(group, ItemDatabase::FindGroup(3));
}

TEST_F(EquipmentTest, AnInstanceWithoutDefinitionHasNoStatsNameOrSlot)
{
    Equipment* equipment = MakeEquipped({1});
    // No group exists in this test, so the packed id leads nowhere.
    ItemInstance* lost = ItemInstance::New(196613);
    EXPECT_EQ(nullptr, lost->GetDefinition());
    EXPECT_TRUE(lost->GetStats().empty());
    EXPECT_EQ(nullptr, lost->GetDisplayName());
    LogCapture log;
    // A refused instance is handed back to the caller, in the same way as a replaced one would be,
    // so it is not lost.
    EXPECT_EQ(lost, equipment->Equip(lost));
    EXPECT_TRUE(log.Contains("Equipment: no item definition for the packed id 196613"));
    EXPECT_FALSE(equipment->Contains(lost));
    // Without a definition there is no slot to clear, so Unequip returns its argument and touches
    // nothing.
    EXPECT_EQ(lost, equipment->Unequip(lost));
    EXPECT_EQ(nullptr, equipment->Equip(nullptr));
}

TEST_F(EquipmentTest, EquippingShowsTheTintedPrefabAtThePointsOfItsSlot)
{
    VantoEngine::GameObject* helmetPrefab = MakeDrawnPrefab("Helmet");
    // The group starts empty because MakeGroup cannot give a definition a prefab or a colour; the
    // finished definition is added below.
    ItemGroup* group = MakeGroup(2, {});
    ItemDefinition* helmet = Definition(1, "Helmet", 1, helmetPrefab);
    helmet->colour = VantoEngine::Color{0.5f, 0.25f, 1.0f, 1.0f};
    group->items->Add(helmet);
    // Point 0 is the one that should show the helmet; point 1 has another slot, and point 2 has
    // the right slot but is inactive.
    Equipment* equipment = MakeEquipped({1, 2, -1});
    // Pack(2, 1) gives 2 × 65536 + 1 = 131073.
    ItemInstance* worn = ItemInstance::New(ItemDatabase::Pack(2, 1));

    EXPECT_EQ(nullptr, equipment->Equip(worn)) << "the slot was empty";
    EXPECT_EQ(worn, equipment->GetItemInSlot(1));
    EXPECT_TRUE(equipment->Contains(worn));
    EXPECT_TRUE(equipment->HasItemForSlot(1));
    EXPECT_FALSE(equipment->HasItemForSlot(2));
    VantoEngine::GameObject* shown = Shown(0);
    ASSERT_TRUE(VantoEngine::IsAlive(shown));
    EXPECT_NE(helmetPrefab, shown);
    VantoEngine::Transform* placed = shown->get_transform();
    EXPECT_EQ(equipment->get_transform(), placed->get_parent()->get_parent()) << "under the point, on the object";
    // The local offset is zero, so the world position is that of the object, which MakeEquipped
    // moved to x = 5.
    EXPECT_FLOAT_EQ(5.0f, placed->get_position().x);
    VantoEngine::Material* tint = shown->GetComponent<VantoEngine::Renderer>()->get_material();
    // The material read from the copy's renderer belongs to that copy and not to the prefab, so it
    // has to be registered for TearDown separately.
    KeepMaterial(tint);
    const VantoEngine::Color colour = tint->get_color();
    EXPECT_FLOAT_EQ(0.5f, colour.r);
    EXPECT_FLOAT_EQ(0.25f, colour.g);
    EXPECT_FLOAT_EQ(1.0f, colour.b);
    EXPECT_EQ(nullptr, Shown(1)) << "a point of another slot";
    EXPECT_EQ(nullptr, Shown(2)) << "an inactive point of the slot is not collected";

    // The slot's previous instance is returned, which here is the one being taken off.
    EXPECT_EQ(worn, equipment->Unequip(worn));
    EXPECT_EQ(nullptr, equipment->GetItemInSlot(1));
    // The point forgets its copy at once, so this holds without waiting for the end of the frame.
    EXPECT_EQ(nullptr, Shown(0));
}

TEST_F(EquipmentTest, ASecondItemReplacesTheFirstAndTheSamePrefabKeepsItsCopy)
{
    ItemGroup* group = MakeGroup(2, {});
    VantoEngine::GameObject* capPrefab = MakeItemPrefab("Cap");
    group->items->Add(Definition(1, "Cap", 1, capPrefab));
    group->items->Add(Definition(2, "Crown", 1, MakeItemPrefab("Crown")));
    // Definition 3 is a different item with the very same prefab object as definition 1; that
    // shared pointer is what lets the point keep its copy later.
    group->items->Add(Definition(3, "Cap again", 1, capPrefab));
    Equipment* equipment = MakeEquipped({1});
    ItemInstance* cap = ItemInstance::New(ItemDatabase::Pack(2, 1));
    ItemInstance* crown = ItemInstance::New(ItemDatabase::Pack(2, 2));
    ItemInstance* capAgain = ItemInstance::New(ItemDatabase::Pack(2, 3));

    equipment->Equip(cap);
    VantoEngine::GameObject* capShown = Shown(0);
    EXPECT_EQ(cap, equipment->Equip(crown)) << "the previous instance";
    EXPECT_EQ(crown, equipment->GetItemInSlot(1));
    EXPECT_FALSE(equipment->Contains(cap));
    ASSERT_TRUE(VantoEngine::IsAlive(Shown(0)));
    // The copy's name ends in "(Clone)", which shows that the crown's prefab was instantiated and
    // not shown itself.
    EXPECT_EQ("Crown(Clone)", gametestsupport::Utf8(Shown(0)->get_name()));
    Frame(); // the replaced copy goes at the end of the frame
    EXPECT_FALSE(VantoEngine::IsAlive(capShown));

    // The cap's first copy is gone by now, so this makes a new one, which the next swap should
    // keep.
    equipment->Equip(cap);
    VantoEngine::GameObject* kept = Shown(0);
    // The slot changes hands, from cap to capAgain, although the shown copy does not change.
    EXPECT_EQ(cap, equipment->Equip(capAgain));
    EXPECT_EQ(kept, Shown(0)) << "the same prefab keeps the copy it made";
    // Destruction waits for the end of the frame, so a copy wrongly marked for it would still look
    // alive without this step.
    Frame();
    EXPECT_TRUE(VantoEngine::IsAlive(kept));
}

TEST_F(EquipmentTest, SlotZeroAndAForeignSlotChangeNothing)
{
    ItemGroup* group = MakeGroup(2, {});
    group->items->Add(Definition(1, "Ring", 3, MakeItemPrefab("Ring")));
    Equipment* equipment = MakeEquipped({3});
    ItemInstance* ring = ItemInstance::New(ItemDatabase::Pack(2, 1));
    {
        LogCapture log;
        EXPECT_EQ(ring, equipment->SetSlot(0, ring));
        EXPECT_TRUE(log.Contains("Equipment: slot 0 holds nothing, so \"Common Ring\" is not equipped"));
    }
    // The definition names slot 3, so SetSlot returns before it stores or shows anything.
    EXPECT_EQ(ring, equipment->SetSlot(2, ring)) << "a ring is not worn in slot 2";
    EXPECT_EQ(nullptr, equipment->GetItemInSlot(2));
    EXPECT_EQ(nullptr, equipment->GetItemInSlot(0));
    EXPECT_EQ(nullptr, Shown(0));
    {
        LogCapture log;
        equipment->ClearSlot(0);
        EXPECT_EQ(0u, log.Count()) << "clearing slot 0 warns of nothing";
    }
    // The same ring in its own slot is accepted; null is the previous content of an empty slot,
    // not a refusal.
    EXPECT_EQ(nullptr, equipment->SetSlot(3, ring));
    EXPECT_EQ(ring, equipment->GetItemInSlot(3));
    // Asked again now that the slot array exists: slot 0 must still give null and not read the
    // element before the first.
    EXPECT_EQ(nullptr, equipment->GetItemInSlot(0));
    equipment->ClearSlot(3);
    EXPECT_FALSE(equipment->HasItemForSlot(3));
}

// A slot past the eight (a caller's or a definition's) is the runtime's index error, raised before
// the slots or the shown copies change.
TEST_F(EquipmentTest, ASlotOutsideTheEightRaisesTheIndexErrorAndChangesNothing)
{
    ItemGroup* group = MakeGroup(2, {});
    group->items->Add(Definition(1, "Cap", 1, MakeItemPrefab("Cap")));
    group->items->Add(Definition(2, "Tail", 9, MakeItemPrefab("Tail")));
    // The second point carries slot 9 on purpose. If SetSlot reached the points before raising the
    // error, the tail would appear there and the check on Shown(1) would fail.
    Equipment* equipment = MakeEquipped({1, 9});
    ItemInstance* cap = ItemInstance::New(ItemDatabase::Pack(2, 1));
    ItemInstance* tail = ItemInstance::New(ItemDatabase::Pack(2, 2));
    equipment->Equip(cap);
    VantoEngine::GameObject* capShown = Shown(0);
    struct Case
    {
        const char* what;
        std::function<void()> action;
        const char* raised;
    };
    // The error reports the array index, slot - 1: slot 9 gives 8 and slot -1 gives -2. The last
    // case expects no error, because the cap's definition names slot 1 and the mismatch is
    // answered before the index is checked.
    const Case cases[] = {
        {"a definition of slot 9", [&] { equipment->Equip(tail); },
         "IndexOutOfRangeException: Index 8 is outside a list of 8 items."},
        {"clearing slot 9", [&] { equipment->ClearSlot(9); },
         "IndexOutOfRangeException: Index 8 is outside a list of 8 items."},
        {"clearing slot -1", [&] { equipment->ClearSlot(-1); },
         "IndexOutOfRangeException: Index -2 is outside a list of 8 items."},
        {"the cap into slot 9 is another slot's item", [&] { EXPECT_EQ(cap, equipment->SetSlot(9, cap)); }, ""},
    };
    for (const Case& entry : cases)
    {
        EXPECT_EQ(entry.raised, gametestsupport::RaisedBy(entry.action)) << entry.what;
        // The state is compared after every case, so a change made before the error was raised
        // would be pinned to the case that caused it.
        EXPECT_EQ(cap, equipment->GetItemInSlot(1)) << entry.what;
        EXPECT_EQ(capShown, Shown(0)) << entry.what;
        EXPECT_EQ(nullptr, Shown(1)) << entry.what;
        EXPECT_FALSE(equipment->Contains(tail)) << entry.what;
    }
}

// What equipment shows or reads may go while it is worn: a shown copy destroyed by someone else, an
// attachment point destroyed, the item group destroyed with its definitions.
TEST_F(EquipmentTest, ShownCopiesPointsAndGroupsDestroyedWhileWornLeaveTheSlotsWorking)
{
    ItemGroup* group = MakeGroup(2, {});
    group->items->Add(Definition(1, "Cap", 1, MakeItemPrefab("Cap")));
    group->items->Add(Definition(2, "Crown", 1, MakeItemPrefab("Crown")));
    // Two points share slot 1, so one of them can be destroyed while the other goes on showing the
    // item.
    Equipment* equipment = MakeEquipped({1, 1});
    ItemInstance* cap = ItemInstance::New(ItemDatabase::Pack(2, 1));
    ItemInstance* crown = ItemInstance::New(ItemDatabase::Pack(2, 2));

    equipment->Equip(cap);
    // The point still holds the pointer to this destroyed copy; the IsAlive test in SetPrefab
    // keeps it from being destroyed a second time.
    VantoEngine::Object::DestroyImmediate(Shown(0));
    EXPECT_EQ(cap, equipment->Equip(crown)) << "a copy destroyed under the slot";
    ASSERT_TRUE(VantoEngine::IsAlive(Shown(0)));
    EXPECT_EQ("Crown(Clone)", gametestsupport::Utf8(Shown(0)->get_name()));

    // The parent of the second copy is its attachment point. Destroying the point leaves a dead
    // entry in the array that Equipment has already cached, and SetSlot has to step over it.
    VantoEngine::Object::DestroyImmediate(Shown(1)->get_transform()->get_parent()->get_gameObject());
    EXPECT_EQ(crown, equipment->Equip(cap)) << "a point destroyed after it was collected";
    // From here on just Shown(0) is read, since the second point no longer exists.
    EXPECT_EQ("Cap(Clone)", gametestsupport::Utf8(Shown(0)->get_name()));

    VantoEngine::Object::DestroyImmediate(group->get_gameObject());
    EXPECT_EQ(nullptr, ItemDatabase::FindItem(ItemDatabase::Pack(2, 1))) << "the group is gone";
    // The cap looked up its definition while the group was alive and still has it, so its slot and
    // name remain readable.
    EXPECT_TRUE(equipment->HasItemForSlot(1)) << "the worn instance keeps its definition";
    EXPECT_EQ("Common Cap", gametestsupport::Utf8(cap->GetDisplayName()));
    EXPECT_EQ(cap, equipment->Unequip(cap));
    EXPECT_EQ(nullptr, Shown(0));
    LogCapture log;
    // A new instance has to look its definition up now and finds none, unlike the cap; the id in
    // the warning is 2 × 65536 + 2 = 131074.
    ItemInstance* later = ItemInstance::New(ItemDatabase::Pack(2, 2));
    EXPECT_EQ(later, equipment->Equip(later));
    EXPECT_TRUE(log.Contains("Equipment: no item definition for the packed id 131074"));
    EXPECT_EQ(nullptr, equipment->GetItemInSlot(1));
}

} // namespace equipmenttests
