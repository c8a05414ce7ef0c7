/*
 * Turns the key of an animated property into an address or custom binding, and then moves values
 * through that result. CreateBinding hashes the names and picks a custom type; one of the Bind
 * methods then finds the component or script behaviour on the game object and fills a BoundCurve.
 * Native and script fields share BindField, which searches a per-class list sorted by attribute
 * hash. The lists are built at the first bind and kept; script lists are dropped when the
 * scripting domain reloads. The read and write functions need only the filled BoundCurve and
 * switch on its targetType.
 */
#include "Runtime/Animation/AnimationBindingCache.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/Kinetra/MuscleCurveTable.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingNativeTypes.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace
{
using FieldEntry = AnimationBindingCache::FieldEntry;
using FieldList = dynamic_array<FieldEntry>;

// Compared with a component's persistentTypeID before it is cast to NovaBehaviour, so the
// static_cast relies on this value.
constexpr int32_t kScriptClassID = 114;
constexpr uint32_t kUnknownOffset = 0xFFFFFFFFu;
// Generated trees mark offsets into a scripted behaviour's managed object with this bit: not native fields.
constexpr uint32_t kSecondRegionOffset = 0x80000000u;

// The sign is ignored and the threshold itself is excluded: -0.5 counts, 0.0005 does not. NaN
// fails the comparison and reads as off.
bool MagnitudeCounts(float value)
{
    return std::fabs(value) > 0.001f;
}

// BindField does a binary search by attribute, so a list must pass through here after its last
// push_back and before its first lookup.
void SortFields(FieldList& fields)
{
    std::sort(fields.begin(), fields.end(),
              [](const FieldEntry& a, const FieldEntry& b) { return a.attribute < b.attribute; });
}

// Float and bool fields of the object's class, by the CRC-32 of their dotted paths ("m_SizeDelta.y").
FieldList* BuildComponentFields(Object& object)
{
    // The caller owns the list. The cache deletes it under kMemAnimation, so the label here has to
    // stay the same as there.
    FieldList* fields = VANTO_NEW(FieldList, kMemAnimation)(kMemAnimation);
    TypeTree tree(kMemTempAlloc);
    GenerateTypeTree(object, tree, 0);
    const dynamic_array<TypeTreeNode>& nodes = tree.GetNodes();
    // Holds the path of the latest node seen at each depth. The level is a uint8_t, so 256 entries
    // cover every index it can form.
    std::string path[256];
    // Node 0 is the object itself and its name is not part of the path, so the walk starts at its
    // first child.
    for (size_t i = 1; i < nodes.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const uint8_t level = nodes[i].m_Level;
        // A parent comes before its children, so path[level - 1] is the enclosing field:
        // "m_SizeDelta" at level 1 and then "y" at level 2 give "m_SizeDelta.y". The path is
        // stored before the offset check because children of a skipped node still need it as their
        // prefix.
        path[level] = level > 1 ? path[level - 1] + "." + node.GetName() : std::string(node.GetName());
        const uint32_t offset = node.GetByteOffset();
        if (offset == kUnknownOffset || (offset & kSecondRegionOffset) != 0)
            continue;
        const std::string type = node.GetType();
        // Other types get no entry, so a curve on an integer field, for instance, finds nothing in
        // BindField and stays unbound here.
        if (type == "float" || type == "bool")
            fields->push_back(FieldEntry{CRC32(path[level].data(), path[level].size()), offset,
                                         type == "float" ? kBoundFloatField : kBoundBoolField, 0});
    }
    SortFields(*fields);
    return fields;
}

// The instance fields of a script class and its bases whose values are floats or bools.
FieldList* BuildScriptFields(ScriptingClass* klass)
{
    FieldList* fields = VANTO_NEW(FieldList, kMemAnimation)(kMemAnimation);
    dynamic_array<ScriptingField*> declared(kMemTempAlloc);
    // Walks from the class up to its root base, so inherited fields can be animated under their
    // plain names too.
    for (ScriptingClass* c = klass; c != nullptr; c = ScriptingClassGetParent(c))
    {
        declared.clear();
        ScriptingClassGetFields(c, declared);
        for (ScriptingField* field : declared)
        {
            // The offset is later added to the address of the managed instance, where a static
            // field has no storage.
            if ((ScriptingFieldGetFlags(field) & scriptrt::kFieldStatic) != 0)
                continue;
            ScriptingType* type = ScriptingFieldGetType(field);
            const int code = ScriptingTypeGetTypeCode(type);
            const uint32_t attribute = CRC32OfText(ScriptingFieldGetName(field));
            const uint32_t offset = ScriptingFieldGetOffset(field);
            if (code == scriptrt::kTypeR4 || code == scriptrt::kTypeBoolean)
            {
                fields->push_back(
                    FieldEntry{attribute, offset, code == scriptrt::kTypeR4 ? kBoundFloatField : kBoundBoolField, 0});
                continue;
            }
            // A reference to an engine object: what object-reference curves swap.
            if (const TypeRecord* native = GetNativeTypeForScriptClass(ScriptingTypeGetClass(type)))
                fields->push_back(FieldEntry{attribute, offset, kBoundObjectReference, native->persistentTypeID});
        }
    }
    SortFields(*fields);
    return fields;
}

// Enough for native classes only. Script behaviours share one class identifier and are told apart
// by script in FindScriptBehaviour.
Vanto::Component* FindComponentOfClass(GameObject& gameObject, int32_t classID)
{
    const TypeRecord* type = GetTypeRegistry().FindTypeByPersistentID(classID);
    return type != nullptr ? gameObject.QueryComponentByType(type) : nullptr;
}

// The game object's behaviour that runs the script and has its managed object.
NovaBehaviour* FindScriptBehaviour(GameObject& gameObject, int32_t script)
{
    // The first match in component order wins: with two behaviours running the same script, curves
    // bind to the earlier one.
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Vanto::Component& component = gameObject.GetComponentAtIndex(i);
        if (component.GetType()->persistentTypeID != kScriptClassID)
            continue;
        auto& behaviour = static_cast<NovaBehaviour&>(component);
        // The managed instance is required because BindScriptField uses it as the base address of
        // the field.
        if (behaviour.GetScriptInstanceID() == script && behaviour.GetInstance() != nullptr)
            return &behaviour;
    }
    return nullptr;
}
} // namespace

namespace
{
// Script classes go with their domain; their field lists are built again for the classes that follow.
void ForgetScriptFields()
{
    GetAnimationBindingCache().ReleaseScriptFields();
}
} // namespace

AnimationBindingCache::AnimationBindingCache() : m_ActiveAttribute(CRC32OfText("m_IsActive")) {}

AnimationBindingCache::~AnimationBindingCache()
{
    for (FieldList*& fields : m_ClassFields)
        VantoDelete(fields, kMemAnimation);
    ReleaseScriptFields();
}

// A BoundCurve holds a field's address and not a pointer to its list entry, so dropping the lists
// leaves no BoundCurve pointing into them. The next BindScriptField call for a class builds its
// list again.
void AnimationBindingCache::ReleaseScriptFields()
{
    for (ScriptFields& entry : m_ScriptFields)
        VantoDelete(entry.fields, kMemAnimation);
    m_ScriptFields.clear_dealloc();
}

void AnimationBindingCache::SetCustomBinding(int32_t customType, IAnimationBinding* binding)
{
    // Type 0 stands for no custom binding, so the usable types are 1 to 30. Others are ignored
    // without a report.
    if (customType > 0 && customType < kCustomBindingCount)
        m_CustomBindings[customType] = binding;
}

IAnimationBinding* AnimationBindingCache::GetCustomBinding(int32_t customType) const
{
    return customType > 0 && customType < kCustomBindingCount ? m_CustomBindings[customType] : nullptr;
}

void AnimationBindingCache::RegisterBinding(int32_t classID, int32_t customType, IAnimationBinding* binding)
{
    // Checked before the range is stored, since CreateBinding indexes m_CustomBindings with the
    // stored type unchecked.
    if (customType <= 0 || customType >= kCustomBindingCount)
        return;
    m_Ranges.push_back(BindingRange{classID, customType});
    // There is one binding per custom type: registering a second one under the same type also
    // redirects the ranges added earlier with it.
    m_CustomBindings[customType] = binding;
}

GenericBinding AnimationBindingCache::CreateBinding(const char* path, const char* attribute, int32_t classID,
                                                    int32_t script, bool isPPtrCurve) const
{
    GenericBinding key;
    key.path = CRC32OfText(path);
    key.attribute = CRC32OfText(attribute);
    key.script = script;
    key.classID = static_cast<uint16_t>(classID);
    key.isPPtrCurve = isPPtrCurve ? 1 : 0;
    if (classID == kAnimatorClassID && !isPPtrCurve)
    {
        // Muscle curves are looked up by the attribute's hash, and the slot then replaces that
        // hash in the key. This returns before the ranges are tried, so a registered range cannot
        // claim such a curve.
        const int32_t slot = kinetra::FindMuscleCurveSlot(key.attribute);
        if (slot >= 0)
        {
            key.attribute = static_cast<uint32_t>(slot);
            key.customType = kBindMuscleCurve;
            return key;
        }
    }
    if (classID <= 0)
        return key;
    // The first range that matches and accepts the attribute decides, so registration order
    // matters where ranges overlap, such as a base class and one derived from it.
    for (const BindingRange& range : m_Ranges)
    {
        // Script pseudo-classes have no place in the class tree: they match their own range only.
        const bool matches =
            range.classID == classID || (classID < kAnimatedIntValueType && range.classID < kAnimatedIntValueType &&
                                         IsDerivedFromClassID(classID, range.classID));
        // May be null after SetCustomBinding cleared the type; the range is then passed over and
        // the search goes on.
        const IAnimationBinding* binding = m_CustomBindings[range.customType];
        if (matches && binding != nullptr && binding->MatchAttribute(attribute, isPPtrCurve, key))
        {
            key.customType = static_cast<uint8_t>(range.customType);
            return key;
        }
    }
    return key;
}

int32_t AnimationBindingCache::BindField(const FieldList& fields, const GenericBinding& key, Object& target, void* base,
                                         BoundCurve& bound)
{
    // lower_bound gives the first entry not below the wanted hash, which may be a different one:
    // with hashes 10 and 30, a search for 20 lands on 30. Hence the equality check below.
    const FieldEntry* found = std::lower_bound(fields.begin(), fields.end(), key.attribute,
                                               [](const FieldEntry& e, uint32_t a) { return e.attribute < a; });
    // Object-reference curves bind reference fields only, float curves floats and bools only.
    if (found == fields.end() || found->attribute != key.attribute ||
        (key.isPPtrCurve != 0) != (found->type == kBoundObjectReference))
        return -1;
    // `bound` is written only after the checks passed, so a failed bind leaves it as the caller
    // gave it.
    bound.targetObject = &target;
    // The address is computed once and used directly by later reads and writes, so the BoundCurve
    // must not be used after its target is gone.
    bound.targetPtr = static_cast<uint8_t*>(base) + found->offset;
    bound.targetType = found->type;
    if (found->type == kBoundObjectReference)
        return found->referencedClassID;
    return found->type == kBoundFloatField ? kAnimatedFloatValueType : kAnimatedBoolValueType;
}

int32_t AnimationBindingCache::BindCustom(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound) const
{
    const IAnimationBinding* binding = GetCustomBinding(key.customType);
    // Script behaviours are matched by script as well, because the class identifier alone would
    // not tell several of them apart.
    Object* target = key.classID == kScriptClassID ? FindScriptBehaviour(gameObject, key.script)
                                                   : FindComponentOfClass(gameObject, key.classID);
    if (binding == nullptr || target == nullptr)
        return -1;
    int32_t index = 0;
    // The binding decides whether it can serve this target. The index it fills in is kept in the
    // BoundCurve for its later reads and writes.
    const int32_t type = binding->BindCurve(target, key, index);
    if (type == -1)
        return -1;
    bound.targetObject = target;
    bound.customBindIndex = index;
    bound.targetType = kBoundCustom;
    bound.customBinding = binding;
    return type;
}

int32_t AnimationBindingCache::BindScriptField(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound)
{
    NovaBehaviour* behaviour = FindScriptBehaviour(gameObject, key.script);
    ScriptingClass* klass = behaviour != nullptr ? behaviour->GetClass() : nullptr;
    if (klass == nullptr)
        return -1;
    // Lists are keyed by the managed class, so behaviours of the same class share one.
    FieldList* fields = nullptr;
    for (const ScriptFields& entry : m_ScriptFields)
        if (entry.klass == klass)
            fields = entry.fields;
    if (fields == nullptr)
    {
        if (m_ScriptFields.empty())
            RegisterScriptingReloadCallbacks(nullptr, &ForgetScriptFields);
        fields = BuildScriptFields(klass);
        m_ScriptFields.push_back(ScriptFields{klass, fields});
    }
    return BindField(*fields, key, *behaviour, behaviour->GetInstance(), bound);
}

int32_t AnimationBindingCache::BindComponentField(const GenericBinding& key, GameObject& gameObject, BoundCurve& bound)
{
    if (key.classID >= kBuiltinClassCount)
        return -1;
    Vanto::Component* component = FindComponentOfClass(gameObject, key.classID);
    if (component == nullptr)
        return -1;
    // The list is the class's: a derived component found for a base class builds the base's list only when
    // the class is first met through it, so lists go by the component's own class.
    const int32_t classID = component->GetType()->persistentTypeID;
    // The component's own class can differ from the key's, so it is checked separately before it
    // indexes m_ClassFields.
    if (classID < 0 || classID >= kBuiltinClassCount)
        return -1;
    // A reference to the slot, so the assignment below stores the new list in the cache for later
    // binds.
    FieldList*& fields = m_ClassFields[classID];
    if (fields == nullptr)
        fields = BuildComponentFields(*component);
    return BindField(*fields, key, *component, component, bound);
}

float AnimationBindingCache::GetFloatValue(const BoundCurve& bound)
{
    switch (bound.targetType)
    {
    case kBoundFloatField:
        return *static_cast<const float*>(bound.targetPtr);
    case kBoundBoolField:
        return *static_cast<const bool*>(bound.targetPtr) ? 1.0f : 0.0f;
    case kBoundGameObjectActive:
        return static_cast<GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    // Custom bindings end up here, as does any kind without a case of its own. Without a binding
    // the value reads as 0.
    default:
        return bound.customBinding != nullptr ? bound.customBinding->ReadFloat(bound) : 0.0f;
    }
}

int32_t AnimationBindingCache::GetObjectValue(const BoundCurve& bound)
{
    if (bound.targetType == kBoundObjectReference)
    {
        // The field holds a managed wrapper. An empty field, or a wrapper with no native object
        // behind it, reads as identifier 0.
        const ScriptingObject* held = *static_cast<ScriptingObject* const*>(bound.targetPtr);
        const Object* object = held != nullptr ? ScriptingObjectToNativePtr(held) : nullptr;
        return object != nullptr ? object->GetInstanceID() : 0;
    }
    return bound.customBinding != nullptr ? bound.customBinding->ReadReference(bound) : 0;
}

AnimationBindingCache& GetAnimationBindingCache()
{
    static AnimationBindingCache s_Cache;
    return s_Cache;
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.targetType)
    {
    case kBoundFloatField:
    {
        float& field = *static_cast<float*>(bound.targetPtr);
        // Compared before the store, so writing 1.0 over 1.0 reports no change. NaN differs from
        // itself and reports a change each time.
        const bool changed = field != value;
        field = value;
        return changed;
    }
    case kBoundBoolField:
    {
        bool& field = *static_cast<bool*>(bound.targetPtr);
        // A blended value need not be 0 or 1: 0.3 switches the field on, and GetFloatValue then
        // reads it back as 1.
        const bool on = MagnitudeCounts(value);
        const bool changed = field != on;
        field = on;
        return changed;
    }
    case kBoundGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(MagnitudeCounts(value));
        // The result speaks of stored fields only, so switching the game object is reported as
        // unchanged.
        return false;
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->WriteFloat(bound, value);
        return false;
    }
}

bool SetBoundCurveObjectValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.targetType != kBoundObjectReference)
    {
        if (bound.customBinding != nullptr)
            bound.customBinding->WriteReference(bound, instanceID);
        return false;
    }
    Object* object = FindObjectInRegistry(instanceID);
    // An identifier that finds no object stores null, which clears the reference.
    ScriptingObject* wrapper = object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
    ScriptingObject*& field = *static_cast<ScriptingObject**>(bound.targetPtr);
    const bool changed = field != wrapper;
    field = wrapper;
    return changed;
}
