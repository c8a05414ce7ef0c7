#pragma once

// For test fixtures that keep managed objects in plain fields. GoogleTest makes each fixture with `new`
// on the ordinary heap, which the collector does not scan: a collection between two steps of a test frees
// an object only the fixture holds, and the test then reads freed memory (or another object made in its
// place). A fixture deriving from this one is a root of the collector, its derived fields too, from
// construction until StopScanningFixture or its destruction.

#include <gc/gc.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace scriptrt
{
// Where a fixture lives on the ordinary heap.
struct ScannedTestFixtureBlock
{
    char* begin = nullptr;
    size_t size = 0;
};

class ScannedTestFixture
{
public:
    static void* operator new(size_t size)
    {
        void* block = std::malloc(size);
        if (block == nullptr)
            throw std::bad_alloc();
        s_NewFixture = {static_cast<char*>(block), size};
        return block;
    }
    static void operator delete(void* block) { std::free(block); }

protected:
    // The fixture's constructor runs right after its operator new: the block it recorded is this fixture's.
    ScannedTestFixture() : m_Block(std::exchange(s_NewFixture, {}))
    {
        if (m_Block.begin != nullptr)
            GC_add_roots(m_Block.begin, m_Block.begin + m_Block.size);
    }
    ~ScannedTestFixture() { StopScanningFixture(); }
    ScannedTestFixture(const ScannedTestFixture&) = delete;
    ScannedTestFixture& operator=(const ScannedTestFixture&) = delete;

    // From here on what only the fixture holds may be collected (and finalised), as a teardown wants.
    void StopScanningFixture()
    {
        if (m_Block.begin != nullptr)
            GC_remove_roots(m_Block.begin, m_Block.begin + m_Block.size);
        m_Block = {};
    }

private:
    static inline ScannedTestFixtureBlock s_NewFixture;
    ScannedTestFixtureBlock m_Block;
};
} // namespace scriptrt
