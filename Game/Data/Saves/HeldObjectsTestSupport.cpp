#include "Game/Data/Saves/HeldObjectsTestSupport.h"

#include <dlfcn.h>
#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace heldobjectstestsupport
{
namespace
{
// Finalisers that make garbage with finalisers of its own could chain; a handful of collections covers
// any chain this game makes.
constexpr int kMaxCollections = 8;
// The collector's kinds of blocks (its own numbering): pointer-free blocks are never scanned, and
// uncollectable ones are roots.
constexpr int kPointerFreeKind = 0;
constexpr int kUncollectableKind = 2;

struct Block
{
    uintptr_t start = 0;
    size_t size = 0;
    int kind = 0;
};

// Gathered under the collector's lock into plain memory, which the collector does not scan: the walk keeps
// nothing alive.
struct MarkedBlocks
{
    std::vector<Block> blocks;
};

void CollectMarkedBlock(void* block, size_t bytes, void* marked)
{
    size_t size = 0;
    const int kind = GC_get_kind_and_size(block, &size);
    static_cast<MarkedBlocks*>(marked)->blocks.push_back({reinterpret_cast<uintptr_t>(block), bytes, kind});
}

void* EnumerateMarkedBlocks(void* marked)
{
    GC_enumerate_reachable_objects_inner(&CollectMarkedBlock, marked);
    return nullptr;
}

struct Segment
{
    uintptr_t start = 0;
    uintptr_t end = 0;
};

std::vector<Segment> g_Segments; // filled during one collection, on the collecting thread

int RecordStaticSegment(const char*, void* start, size_t size)
{
    const auto begin = reinterpret_cast<uintptr_t>(start);
    g_Segments.push_back({begin, begin + size});
    return 1; // registered as usual
}

// Full collections until one leaves no finaliser to run (a collection marks what unreachable objects
// awaiting their finalisers reach), the last one recording the static data segments it scanned.
std::vector<Segment> CollectFully()
{
    scriptrt::CollectFull();
    for (int pass = 0; pass < kMaxCollections; ++pass)
    {
        GC_gcollect();
        if (scriptrt::RunPendingFinalizers() == 0)
            break;
    }
    g_Segments.clear();
    GC_register_has_static_roots_callback(&RecordStaticSegment);
    GC_gcollect();
    GC_register_has_static_roots_callback(nullptr);
    return std::move(g_Segments);
}

bool InCollectorsOwnData(const Segment& segment)
{
    Dl_info collector{};
    Dl_info owner{};
    return dladdr(reinterpret_cast<const void*>(&GC_gcollect), &collector) != 0 &&
           dladdr(reinterpret_cast<const void*>(segment.start), &owner) != 0 && owner.dli_fbase == collector.dli_fbase;
}

std::unordered_set<const scriptrt::Class*> AllClasses()
{
    std::unordered_set<const scriptrt::Class*> classes;
    scriptrt::Registry& registry = scriptrt::GetRegistry();
    std::lock_guard<std::recursive_mutex> lock(registry.mutex);
    std::vector<const scriptrt::Class*> pending;
    for (const scriptrt::Image* image : registry.images)
        pending.insert(pending.end(), image->classes.begin(), image->classes.end());
    while (!pending.empty())
    {
        const scriptrt::Class* klass = pending.back();
        pending.pop_back();
        if (klass == nullptr || !classes.insert(klass).second)
            continue;
        pending.insert(pending.end(), klass->constructed.begin(), klass->constructed.end());
        pending.insert(pending.end(), klass->arrayClasses.begin(), klass->arrayClasses.end());
        pending.insert(pending.end(), klass->nestedTypes.begin(), klass->nestedTypes.end());
    }
    return classes;
}

// A managed object's header is its vtable word and then its class word.
const scriptrt::Class* ClassWord(const Block& block)
{
    const scriptrt::Class* klass = nullptr;
    if (block.size >= 2 * sizeof(void*))
        std::memcpy(&klass, reinterpret_cast<const uint8_t*>(block.start) + sizeof(void*), sizeof(klass));
    return klass;
}

std::string DescribeRoot(uintptr_t word)
{
    Dl_info info{};
    char line[512];
    if (dladdr(reinterpret_cast<const void*>(word), &info) == 0 || info.dli_fname == nullptr)
    {
        std::snprintf(line, sizeof line, "static data at %#lx", static_cast<unsigned long>(word));
        return line;
    }
    const char* module = std::strrchr(info.dli_fname, '/');
    std::snprintf(line, sizeof line, "static data of %s+%#lx%s%s", module != nullptr ? module + 1 : info.dli_fname,
                  static_cast<unsigned long>(word - reinterpret_cast<uintptr_t>(info.dli_fbase)),
                  info.dli_sname != nullptr ? " in " : "", info.dli_sname != nullptr ? info.dli_sname : "");
    return line;
}

class Walk
{
public:
    explicit Walk(std::vector<Block> blocks) : m_Blocks(std::move(blocks))
    {
        std::sort(m_Blocks.begin(), m_Blocks.end(), [](const Block& a, const Block& b) { return a.start < b.start; });
        m_Parent.assign(m_Blocks.size(), kUnreached);
        m_InteriorPointers = GC_get_all_interior_pointers() != 0;
    }

    void FromSegment(const Segment& segment)
    {
        for (uintptr_t at = (segment.start + sizeof(void*) - 1) & ~(sizeof(void*) - 1);
             at + sizeof(void*) <= segment.end; at += sizeof(void*))
            Reach(Load(at), kFromStaticData, at);
    }

    void FromUncollectableBlocks()
    {
        for (size_t index = 0; index < m_Blocks.size(); ++index)
            if (m_Blocks[index].kind == kUncollectableKind && m_Parent[index] == kUnreached)
            {
                m_Parent[index] = kUncollectableRoot;
                m_Pending.push_back(index);
            }
    }

    void Finish()
    {
        while (!m_Pending.empty())
        {
            const size_t index = m_Pending.back();
            m_Pending.pop_back();
            const Block& block = m_Blocks[index];
            if (block.kind == kPointerFreeKind)
                continue;
            for (uintptr_t at = block.start; at + sizeof(void*) <= block.start + block.size; at += sizeof(void*))
                Reach(Load(at), static_cast<ptrdiff_t>(index), 0);
        }
    }

    std::vector<HeldObject> HeldOf(const scriptrt::Class* klass) const
    {
        const std::unordered_set<const scriptrt::Class*> classes = AllClasses();
        // Storage whose second word happens to be the class is no instance: an instance's block has the size
        // the collector gives an allocation of the class's instance size.
        const size_t instanceBlockSize = GC_size(GC_MALLOC_ATOMIC(klass->instanceSize));
        std::vector<HeldObject> held;
        for (size_t index = 0; index < m_Blocks.size(); ++index)
            if (m_Parent[index] != kUnreached && ClassWord(m_Blocks[index]) == klass &&
                m_Blocks[index].size == instanceBlockSize)
                held.push_back({m_Blocks[index].start, Chain(index, classes)});
        return held;
    }

private:
    static constexpr ptrdiff_t kUnreached = -3;
    static constexpr ptrdiff_t kUncollectableRoot = -2;
    static constexpr ptrdiff_t kFromStaticData = -1;

    // Any word of a segment or a block, as the collector reads it: the address sanitizer's guards between
    // globals are read too.
    using AnyWord [[gnu::may_alias]] = uintptr_t;
    [[gnu::no_sanitize_address]] static uintptr_t Load(uintptr_t at) { return *reinterpret_cast<const AnyWord*>(at); }

    // The marked block a word points into (at its start only, when the collector takes no interior pointers).
    ptrdiff_t BlockOf(uintptr_t word) const
    {
        auto after = std::upper_bound(m_Blocks.begin(), m_Blocks.end(), word,
                                      [](uintptr_t value, const Block& block) { return value < block.start; });
        if (after == m_Blocks.begin())
            return -1;
        const Block& block = *(after - 1);
        const bool inside = m_InteriorPointers ? word < block.start + block.size : word == block.start;
        return inside ? (after - 1) - m_Blocks.begin() : -1;
    }

    void Reach(uintptr_t word, ptrdiff_t parent, uintptr_t rootWord)
    {
        const ptrdiff_t index = BlockOf(word);
        if (index < 0 || m_Parent[index] != kUnreached)
            return;
        m_Parent[index] = parent;
        if (parent == kFromStaticData)
            m_RootWords.push_back({static_cast<size_t>(index), rootWord});
        m_Pending.push_back(static_cast<size_t>(index));
    }

    std::string Chain(size_t index, const std::unordered_set<const scriptrt::Class*>& classes) const
    {
        std::vector<std::string> lines;
        for (ptrdiff_t at = static_cast<ptrdiff_t>(index); at >= 0; at = m_Parent[at])
        {
            const Block& block = m_Blocks[at];
            const scriptrt::Class* klass = ClassWord(block);
            std::string line = classes.count(klass) != 0 ? klass->nameSpace + "." + klass->name : "a native block";
            line += " (" + std::to_string(block.size) + " bytes)";
            if (m_Parent[at] == kUncollectableRoot)
                line = "an uncollectable block: " + line;
            lines.push_back(line);
            if (m_Parent[at] == kFromStaticData)
                for (const auto& [held, word] : m_RootWords)
                    if (held == static_cast<size_t>(at))
                        lines.push_back(DescribeRoot(word));
            if (m_Parent[at] < 0)
                break;
        }
        std::string chain;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            chain += (chain.empty() ? "" : "\n  -> ") + *line;
        return chain;
    }

    std::vector<Block> m_Blocks;
    std::vector<ptrdiff_t> m_Parent;
    std::vector<size_t> m_Pending;
    std::vector<std::pair<size_t, uintptr_t>> m_RootWords;
    bool m_InteriorPointers = true;
};
} // namespace

std::vector<HeldObject> HeldObjectsOf(const scriptrt::Class* klass)
{
    const std::vector<Segment> segments = CollectFully();
    MarkedBlocks marked;
    marked.blocks.reserve(1 << 16);
    GC_call_with_alloc_lock(&EnumerateMarkedBlocks, &marked);
    Walk walk(std::move(marked.blocks));
    for (const Segment& segment : segments)
        if (!InCollectorsOwnData(segment))
            walk.FromSegment(segment);
    walk.FromUncollectableBlocks();
    walk.Finish();
    return walk.HeldOf(klass);
}
} // namespace heldobjectstestsupport
