/*
 * Keeps the table of type records, found by persistent id or by name, and numbers them so that an
 * inheritance test is a single range comparison. Types are registered first; InitializeAllTypes
 * then builds the inheritance tree, numbers each type ahead of its descendants and fills the range
 * tables. Derivation queries depend on that pass and find only unset ranges before it. Ids without
 * a registered type can be given placeholder records, created on demand under a lock, while the
 * other tables are used without one. Create has to run before GetTypeRegistry is called.
 */
#include "Runtime/Objects/TypeRegistry.h"

#include <cstring>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/StringUtility.h"

namespace
{
TypeRegistry* s_TypeRegistry = nullptr;

constexpr const char* kUnregisteredClassName = "[UNREGISTERED]";
// With a count of 0, no index falls inside this range, so nothing counts as derived from a type
// that has it.
constexpr RuntimeTypeRange kUnsetRange = {kRuntimeTypeIndexUnset, 0};

// One tree node in first-child, next-sibling form. Links are positions in the node array, with -1
// as the end, so they stay valid when the array grows and moves.
struct TypeNode
{
    TypeRecord* record;
    int32_t firstChild;
    int32_t nextSibling;
};

// Turns the base pointers of the records into child links. A base is always added before the types
// derived from it, and the numbering loop in InitializeAllTypes relies on that order.
class TypeTreeBuilder
{
public:
    explicit TypeTreeBuilder(dynamic_array<TypeNode>& nodes) : m_Nodes(nodes) {}

    // The node index stays in the record's runtimeTypeIndex while the tree is built.
    uint32_t Add(TypeRecord* record)
    {
        // A record must arrive with its index unset; any other value is taken to be its node index
        // from an earlier call.
        if (record->runtimeTypeIndex != kRuntimeTypeIndexUnset)
            return record->runtimeTypeIndex;

        // The recursion brings in a base that has not been added yet, even an excluded one. The
        // cast is needed because the base's index field is written too.
        TypeRecord* base = const_cast<TypeRecord*>(record->base);
        const int32_t baseNode = base != nullptr ? static_cast<int32_t>(Add(base)) : -1;

        // The index is taken after the recursion, since adding the base appends nodes of its own.
        const uint32_t index = static_cast<uint32_t>(m_Nodes.size());
        record->runtimeTypeIndex = index;
        m_Nodes.push_back(TypeNode{record, -1, -1});
        if (baseNode >= 0)
            LinkChild(baseNode, static_cast<int32_t>(index));
        return index;
    }

private:
    // Children stay in ascending strcmp order of their names.
    void LinkChild(int32_t parent, int32_t child)
    {
        const char* name = m_Nodes[child].record->className;
        // The pointer walks over the links themselves, so inserting at the head needs no special
        // case. Putting B between A and C stops at A's link: B then points to C, and A to B. No
        // node may be appended meanwhile, as that could move the array under the pointer.
        int32_t* link = &m_Nodes[parent].firstChild;
        while (*link != -1 && std::strcmp(m_Nodes[*link].record->className, name) < 0)
            link = &m_Nodes[*link].nextSibling;
        m_Nodes[child].nextSibling = *link;
        *link = child;
    }

    dynamic_array<TypeNode>& m_Nodes;
};

// Numbers a type and then its subtrees, so that descendants follow it without gaps. The count
// includes the type itself: a type at 5 with two leaf children takes 5 to 7, stores a count of 3
// and returns 8 as the next free index.
uint32_t NumberSubtree(const dynamic_array<TypeNode>& nodes, int32_t node, uint32_t nextIndex)
{
    TypeRecord* record = nodes[node].record;
    const uint32_t first = nextIndex++;
    record->runtimeTypeIndex = first;
    for (int32_t child = nodes[node].firstChild; child != -1; child = nodes[child].nextSibling)
    {
        // Skipping an excluded child skips everything below it; its descendants that are not
        // excluded are numbered later as starting points of their own.
        if (!nodes[child].record->isExcluded)
            nextIndex = NumberSubtree(nodes, child, nextIndex);
    }
    record->descendantCount = nextIndex - first;
    return nextIndex;
}
} // namespace

TypeRegistry::TypeRegistry(MemLabelIdentifier label)
    : m_Label(label), m_FastRanges(label), m_FastPseudoRanges(label), m_NameTable(kMemPermanent),
      m_IDTable(kMemPermanent), m_PlaceholderTable(kMemPermanent)
{
    // An empty key cannot stand for a real entry, so the lookups turn away the undefined id and
    // null names before searching.
    m_NameTable.SetEmptyKey(nullptr);
    m_IDTable.SetEmptyKey(kUndefinedPersistentTypeID);
    m_PlaceholderTable.SetEmptyKey(kUndefinedPersistentTypeID);
}

TypeRegistry::~TypeRegistry()
{
    // Only placeholders are allocated by the registry. Registered records live in storage supplied
    // through desc.type and are not freed here.
    for (auto& entry : m_PlaceholderTable)
        VANTO_FREE(m_Label, entry.second);
}

void TypeRegistry::Create()
{
    VANTO_ASSERT(s_TypeRegistry == nullptr);
    // The object is constructed in labelled memory, so Destroy has to release it under the same
    // label.
    void* memory = NewWithLabel(sizeof(TypeRegistry), kMemBaseObject, 16, "", __LINE__);
    s_TypeRegistry = new (memory) TypeRegistry(kMemBaseObject);
}

void TypeRegistry::Destroy()
{
    VantoDelete(s_TypeRegistry, kMemBaseObject);
    s_TypeRegistry = nullptr;
}

TypeRegistry& GetTypeRegistry()
{
    VANTO_ASSERT(s_TypeRegistry != nullptr);
    return *s_TypeRegistry;
}

bool HasTypeRegistry()
{
    return s_TypeRegistry != nullptr;
}

// Copies desc.init into desc.type and keeps pointers to that record, so its storage must outlive
// the registry's use of it.
void TypeRegistry::RegisterType(const TypeRegistrationDesc& desc)
{
    const TypeRecord& init = desc.init;
    auto existing = m_IDTable.Find(init.persistentTypeID);
    // If control returns from the report, registration carries on and the newer record takes over
    // the id.
    if (existing != m_IDTable.end())
    {
        const EngineString message =
            Format("ClassID %d (%s) conflicts with that of another class (%s). Please resolve the conflict.",
                   init.persistentTypeID, init.className, existing->second->className);
        ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeOutOfMemory, 0, 0, 0);
    }

    TypeRecord* type = desc.type;
    *type = init;
    if (existing != m_IDTable.end())
        existing->second = type;
    else
        m_IDTable.Insert(init.persistentTypeID, type);

    if (init.persistentTypeID > m_LargestPersistentTypeID)
        m_LargestPersistentTypeID = init.persistentTypeID;

    if (desc.initializeClass != nullptr || desc.postInitializeClass != nullptr || desc.cleanupClass != nullptr)
    {
        // Callbacks are stored at the position of the type's id, so a type that has them needs an
        // id that is not negative. This also makes them run in ascending id order.
        const size_t slot = static_cast<size_t>(init.persistentTypeID);
        if (m_Callbacks.size() < slot + 1)
            m_Callbacks.resize(slot + 1);
        m_Callbacks[slot] = ClassCallbacks{desc.initializeClass, desc.postInitializeClass, desc.cleanupClass};
    }

    // An excluded type can still be found by id, but not by name.
    if (!init.isExcluded)
    {
        auto named = m_NameTable.Find(init.className);
        if (named != m_NameTable.end())
            named->second = type;
        else
            m_NameTable.Insert(init.className, type);
    }
}

void TypeRegistry::RegisterPseudoType(int32_t persistentTypeID, TypeRecord& type, const char* name,
                                      const char* nameSpace)
{
    TypeRegistrationDesc desc = {};
    // The record has no base, so the type becomes the start of its own range; the callbacks stay
    // null from the empty desc.
    desc.init = TypeRecord{nullptr, nullptr, name, nameSpace, persistentTypeID, 0, kRuntimeTypeIndexUnset, 0, false,
                           false,   false,   0,    false};
    desc.type = &type;
    RegisterType(desc);
}

// Has to run after registration, since a type added later gets no index or range from this pass.
// Records must come in with their runtime index unset.
void TypeRegistry::InitializeAllTypes()
{
    dynamic_array<TypeNode> nodes(kMemTempAlloc);
    nodes.reserve(m_IDTable.Size());
    TypeTreeBuilder builder(nodes);

    // The table's iteration order is arbitrary. Adding type 0 first puts it, if it has no base, at
    // the front of the numbering.
    auto object = m_IDTable.Find(0);
    if (object != m_IDTable.end() && !object->second->isExcluded)
        builder.Add(object->second);
    for (auto& entry : m_IDTable)
    {
        if (!entry.second->isExcluded)
            builder.Add(entry.second);
    }

    // The same field held node positions until now. It is cleared so that unset can mean not yet
    // numbered in the loop below.
    for (auto& entry : m_IDTable)
        entry.second->runtimeTypeIndex = kRuntimeTypeIndexUnset;
    // Nodes may include bases that were reached only through a base pointer and are not in the id
    // table, so they are cleared separately.
    for (const TypeNode& node : nodes)
        node.record->runtimeTypeIndex = kRuntimeTypeIndexUnset;

    uint32_t count = 0;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const TypeRecord* record = nodes[i].record;
        // A node still unset here is a root or a type below an excluded base. Bases come first in
        // the array, so a subtree is always entered at its top.
        if (!record->isExcluded && record->runtimeTypeIndex == kRuntimeTypeIndexUnset)
            count = NumberSubtree(nodes, static_cast<int32_t>(i), count);
    }
    // The count is checked before it is used to fill m_RuntimeTypes.
    VANTO_ASSERT(count <= kMaxRuntimeTypeCount);

    m_RuntimeTypeCount = count;
    for (const TypeNode& node : nodes)
    {
        if (node.record->runtimeTypeIndex != kRuntimeTypeIndexUnset)
            m_RuntimeTypes[node.record->runtimeTypeIndex] = node.record;
    }

    // The new elements hold no defined values, so each is set explicitly; ids without a type keep
    // the unset range.
    m_FastRanges.resize_uninitialized(kFastPersistentTypeIDCount);
    m_FastPseudoRanges.resize_uninitialized(kPseudoPersistentTypeCount);
    for (RuntimeTypeRange& range : m_FastRanges)
        range = kUnsetRange;
    for (RuntimeTypeRange& range : m_FastPseudoRanges)
        range = kUnsetRange;
    for (auto& entry : m_IDTable)
    {
        const TypeRecord* record = entry.second;
        if (record->isExcluded)
            continue;
        const int32_t id = record->persistentTypeID;
        // Copying the ranges into plain arrays lets a derivation test avoid the hash table. A type
        // whose id lies outside both windows is left out and reports an unset range.
        const RuntimeTypeRange range = {record->runtimeTypeIndex, record->descendantCount};
        if (id >= 0 && id < kFastPersistentTypeIDCount)
            m_FastRanges[id] = range;
        else if (id >= kFirstPseudoPersistentTypeID && id < kFirstPseudoPersistentTypeID + kPseudoPersistentTypeCount)
            m_FastPseudoRanges[id - kFirstPseudoPersistentTypeID] = range;
    }
}

const TypeRecord* TypeRegistry::FindTypeByPersistentID(int32_t persistentTypeID) const
{
    if (persistentTypeID == kUndefinedPersistentTypeID)
        return nullptr;
    auto found = m_IDTable.Find(persistentTypeID);
    return found != m_IDTable.end() ? found->second : nullptr;
}

const TypeRecord* TypeRegistry::GetUnregisteredType(int32_t persistentTypeID)
{
    VANTO_ASSERT(persistentTypeID != kUndefinedPersistentTypeID);
    {
        ReadWriteLock::AutoReadLock lock(m_PlaceholderLock);
        auto found = m_PlaceholderTable.Find(persistentTypeID);
        if (found != m_PlaceholderTable.end())
            return found->second;
    }

    // Allocation happens outside the lock, so two threads may both get here for the same id.
    TypeRecord* created = static_cast<TypeRecord*>(VANTO_MALLOC(m_Label, sizeof(TypeRecord)));
    *created = TypeRecord{nullptr,
                          nullptr,
                          kUnregisteredClassName,
                          "",
                          persistentTypeID,
                          -1,
                          kRuntimeTypeIndexUnset,
                          0,
                          false,
                          false,
                          false,
                          0,
                          false};

    ReadWriteLock::AutoWriteLock lock(m_PlaceholderLock);
    auto inserted = m_PlaceholderTable.Insert(persistentTypeID, created);
    // Another thread was faster: this copy is dropped and the stored one returned, so all callers
    // share one record per id. It stays valid until the registry is destroyed.
    if (!inserted.second)
        VANTO_FREE(m_Label, created);
    return inserted.first->second;
}

// Returns null only for the undefined id; an unknown one yields a placeholder that still carries
// the id.
const TypeRecord* TypeRegistry::FindOrCreateTypeForFile(int32_t persistentTypeID)
{
    if (persistentTypeID == kUndefinedPersistentTypeID)
        return nullptr;
    const TypeRecord* type = FindTypeByPersistentID(persistentTypeID);
    return type != nullptr ? type : GetUnregisteredType(persistentTypeID);
}

const TypeRecord* TypeRegistry::FindTypeByName(const char* name, bool caseInsensitive) const
{
    if (name == nullptr)
        return nullptr;
    if (!caseInsensitive)
    {
        auto found = m_NameTable.Find(name);
        return found != m_NameTable.end() ? found->second : nullptr;
    }
    // The table is keyed by exact name, so ignoring case takes a scan of all entries. If names
    // differ only in case, the table's order decides which is returned.
    for (const auto& entry : m_NameTable)
    {
        if (StrICmp(entry.first, name) == 0)
            return entry.second;
    }
    return nullptr;
}

// Descendants are contiguous, so the result is a slice of m_RuntimeTypes that starts with the type
// itself: index 5 and count 3 give 5, 6 and 7. Results are appended to what the array already
// holds. A placeholder has a count of 0 and adds nothing.
void TypeRegistry::FindAllDerivedClasses(const TypeRecord* type, dynamic_array<const TypeRecord*>& result,
                                         bool onlyNonAbstract) const
{
    result.reserve(result.size() + type->descendantCount);
    const uint32_t first = type->runtimeTypeIndex;
    for (uint32_t i = 0; i < type->descendantCount; ++i)
    {
        const TypeRecord* derived = m_RuntimeTypes[first + i];
        if (!onlyNonAbstract || !derived->isAbstract)
            result.push_back(derived);
    }
}

void TypeRegistry::FindAllDerivedClassIDs(int32_t persistentTypeID, dynamic_array<int32_t>& result,
                                          bool onlyNonAbstract) const
{
    const TypeRecord* type = FindTypeByPersistentID(persistentTypeID);
    // An unknown id leaves the result as it was.
    if (type == nullptr)
        return;
    result.reserve(result.size() + type->descendantCount);
    const uint32_t first = type->runtimeTypeIndex;
    for (uint32_t i = 0; i < type->descendantCount; ++i)
    {
        const TypeRecord* derived = m_RuntimeTypes[first + i];
        if (!onlyNonAbstract || !derived->isAbstract)
            result.push_back(derived->persistentTypeID);
    }
}

RuntimeTypeRange TypeRegistry::GetRuntimeTypeRange(int32_t persistentTypeID) const
{
    // Both arrays are empty until InitializeAllTypes has run, so the size checks also cover early
    // calls.
    if (persistentTypeID >= 0 && static_cast<size_t>(persistentTypeID) < m_FastRanges.size())
        return m_FastRanges[persistentTypeID];
    const int32_t pseudo = persistentTypeID - kFirstPseudoPersistentTypeID;
    if (persistentTypeID >= kFirstPseudoPersistentTypeID && static_cast<size_t>(pseudo) < m_FastPseudoRanges.size())
        return m_FastPseudoRanges[pseudo];
    return kUnsetRange;
}

bool TypeRegistry::IsDerivedFromClassID(int32_t derivedTypeID, int32_t baseTypeID) const
{
    const RuntimeTypeRange derived = GetRuntimeTypeRange(derivedTypeID);
    const RuntimeTypeRange base = GetRuntimeTypeRange(baseTypeID);
    // One unsigned comparison tests both ends of the range. For a base at 5 with count 3, index 6
    // gives 1 and passes, while index 3 wraps to a huge number and fails. A numbered type counts
    // as derived from itself.
    return derived.runtimeTypeIndex - base.runtimeTypeIndex < base.descendantCount;
}

const TypeRecord* TypeRegistry::GetTypeByRuntimeTypeIndex(uint32_t runtimeTypeIndex) const
{
    return runtimeTypeIndex < m_RuntimeTypeCount ? m_RuntimeTypes[runtimeTypeIndex] : nullptr;
}

// Runs in ascending order of persistent id, not of inheritance, so a callback cannot count on its
// base type having been initialized before it.
void TypeRegistry::CallInitializeClass() const
{
    for (const ClassCallbacks& callbacks : m_Callbacks)
    {
        if (callbacks.initialize != nullptr)
            callbacks.initialize();
    }
}

void TypeRegistry::CallPostInitializeClass() const
{
    for (const ClassCallbacks& callbacks : m_Callbacks)
    {
        if (callbacks.postInitialize != nullptr)
            callbacks.postInitialize();
    }
}

void TypeRegistry::CallCleanupClass() const
{
    for (const ClassCallbacks& callbacks : m_Callbacks)
    {
        if (callbacks.cleanup != nullptr)
            callbacks.cleanup();
    }
}

void TypeRegistry::MarkType(int32_t persistentTypeID)
{
    auto found = m_IDTable.Find(persistentTypeID);
    // The id must belong to a registered type, because the entry is used directly; placeholders
    // are not searched.
    VANTO_ASSERT(found != m_IDTable.end());
    found->second->isMarked = true;
}

bool IsDerivedFromClassID(int32_t derivedTypeID, int32_t baseTypeID)
{
    return GetTypeRegistry().IsDerivedFromClassID(derivedTypeID, baseTypeID);
}

void FindAllDerivedClasses(const TypeRecord* type, dynamic_array<const TypeRecord*>& result, bool onlyNonAbstract)
{
    GetTypeRegistry().FindAllDerivedClasses(type, result, onlyNonAbstract);
}
