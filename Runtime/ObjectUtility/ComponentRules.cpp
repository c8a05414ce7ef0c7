/*
 * Turns short tables of rules about component classes into lookups by persistent class ID. On the
 * first request the rules for required and conflicting classes are spread from each listed class
 * over its derived classes, one row of target IDs per class. Later requests only look a row up,
 * and a class without one gets a shared empty array. Which classes may occur several times on one
 * object is answered from a plain list that takes no part in the spreading.
 */
#include "Runtime/ObjectUtility/ComponentRules.h"

#include <map>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Init/RuntimeStatic.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
// Unused slots are null.
struct Rule
{
    // Read up to the first null, so entries must be packed to the front. The audio filter rule
    // uses all six slots and needs no null at the end.
    const TypeRecord* classes[6];
    const TypeRecord* targets[3];
};

// The order of targets is kept in the rows: for a TextMesh, the Transform comes before the
// MeshRenderer.
const Rule kRequirements[] = {
    {{&TypeOf::Renderer}, {&TypeOf::Transform}},
    {{&TypeOf::MeshFilter}, {&TypeOf::Transform}},
    {{&TypeOf::ParticleSystem}, {&TypeOf::Transform}},
    {{&TypeOf::ParticleSystemRenderer}, {&TypeOf::Transform}},
    {{&TypeOf::Camera}, {&TypeOf::Transform}},
    {{&TypeOf::Light}, {&TypeOf::Transform}},
    {{&TypeOf::SpriteRenderer}, {&TypeOf::Transform}},
    {{&TypeOf::Rigidbody}, {&TypeOf::Transform}},
    {{&TypeOf::Rigidbody2D}, {&TypeOf::Transform}},
    {{&TypeOf::Collider2D}, {&TypeOf::Transform}},
    {{&TypeOf::GUIElement}, {&TypeOf::Transform}},
    {{&TypeOf::AudioSource}, {&TypeOf::Transform}},
    {{&TypeOf::AudioListener}, {&TypeOf::Transform}},
    {{&TypeOf::AudioLowPassFilter, &TypeOf::AudioEchoFilter, &TypeOf::AudioDistortionFilter, &TypeOf::AudioReverbFilter,
      &TypeOf::AudioHighPassFilter, &TypeOf::AudioChorusFilter},
     {&TypeOf::AudioBehaviour}},
    {{&TypeOf::TextMesh}, {&TypeOf::Transform, &TypeOf::MeshRenderer}},
    {{&TypeOf::Collider}, {&TypeOf::Transform}},
    {{&TypeOf::Joint}, {&TypeOf::Rigidbody}},
    {{&TypeOf::FlareLayer}, {&TypeOf::Camera}},
    {{&TypeOf::GUILayer}, {&TypeOf::Camera}},
    {{&TypeOf::Canvas}, {&TypeOf::RectTransform}},
};

// Each conflict is written from both sides, because a lookup reads only the row of the one class
// asked about. MeshFilter lists TextMesh, and TextMesh lists MeshFilter. A new conflict needs its
// mirror entry too.
const Rule kConflicts[] = {
    {{&TypeOf::MeshFilter}, {&TypeOf::TextMesh, &TypeOf::SpriteRenderer}},
    {{&TypeOf::TextMesh}, {&TypeOf::MeshFilter}},
    {{&TypeOf::MeshRenderer}, {&TypeOf::SpriteRenderer}},
    {{&TypeOf::SpriteRenderer}, {&TypeOf::MeshFilter, &TypeOf::MeshRenderer}},
    {{&TypeOf::Rigidbody, &TypeOf::Collider, &TypeOf::Joint}, {&TypeOf::Rigidbody2D, &TypeOf::Collider2D}},
    {{&TypeOf::Rigidbody2D, &TypeOf::Collider2D}, {&TypeOf::Rigidbody, &TypeOf::Collider, &TypeOf::Joint}},
};

// Matched by exact class: classes derived from an entry do not inherit the permission.
const TypeRecord* const kMultipleAllowed[] = {
    &TypeOf::AudioSource,   &TypeOf::Skybox,         &TypeOf::NovaBehaviour,   &TypeOf::NetworkView,
    &TypeOf::BoxCollider,   &TypeOf::SphereCollider, &TypeOf::CapsuleCollider, &TypeOf::MeshCollider,
    &TypeOf::BoxCollider2D, &TypeOf::SpringJoint,
};

using RuleRows = std::map<int32_t, dynamic_array<int32_t>, std::less<int32_t>,
                          stl_allocator<std::pair<const int32_t, dynamic_array<int32_t>>, kMemBaseObject>>;

struct ComponentRuleTable
{
    RuleRows requirements;
    RuleRows conflicts;
    // Set once the rows are built; they do not change after that, so references to rows stay
    // valid.
    bool filled = false;
};

RuntimeStatic<ComponentRuleTable> s_Rules("Player", "ComponentRules", kRuntimeStaticCreateAtInit, 0, kMemBaseObject);

void FillRows(RuleRows& rows, const Rule* rules, size_t count)
{
    dynamic_array<const TypeRecord*> derived(kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        for (const TypeRecord* type : rules[i].classes)
        {
            if (type == nullptr)
                break;
            derived.clear();
            FindAllDerivedClasses(type, derived, false);
            for (const TypeRecord* each : derived)
            {
                // Keeps an existing row, so a class reached by several rules collects the targets
                // of all of them in table order.
                auto row = rows.try_emplace(each->persistentTypeID, dynamic_array<int32_t>(kMemBaseObject)).first;
                for (const TypeRecord* target : rules[i].targets)
                {
                    // Only the target's own ID is stored. Targets are not spread over derived
                    // classes, so a caller checking a conflict has to test for derivation itself.
                    if (target != nullptr)
                        row->second.push_back(target->persistentTypeID);
                }
            }
        }
    }
}

ComponentRuleTable& GetRules()
{
    ComponentRuleTable& table = *s_Rules.Get();
    if (!table.filled)
    {
        table.filled = true;
        FillRows(table.requirements, kRequirements, std::size(kRequirements));
        FillRows(table.conflicts, kConflicts, std::size(kConflicts));
    }
    return table;
}

const dynamic_array<int32_t>& Row(const RuleRows& rows, int32_t persistentTypeID)
{
    // One empty array shared by all classes without rules, so a reference can be returned in
    // either case and no row is added by asking.
    static const dynamic_array<int32_t> s_None(kMemBaseObject);
    auto found = rows.find(persistentTypeID);
    return found != rows.end() ? found->second : s_None;
}
} // namespace

const dynamic_array<int32_t>& GetRequiredClasses(int32_t persistentTypeID)
{
    return Row(GetRules().requirements, persistentTypeID);
}

const dynamic_array<int32_t>& GetConflictingClasses(int32_t persistentTypeID)
{
    return Row(GetRules().conflicts, persistentTypeID);
}

bool IsMultipleComponentAllowed(int32_t persistentTypeID)
{
    for (const TypeRecord* type : kMultipleAllowed)
    {
        if (type->persistentTypeID == persistentTypeID)
            return true;
    }
    return false;
}
