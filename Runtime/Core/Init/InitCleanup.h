#pragma once

#include <cstdint>

using InitCleanupFunction = void (*)(void* userData);

struct InitCleanupEntry
{
    int32_t order;  // smaller runs first
    void* userData; // passed to both functions
    InitCleanupFunction init;
    InitCleanupFunction cleanup;
    bool done; // the init function has run
};

// A fixed table of init and cleanup functions. The engine's units register in the one
// process-wide table behind the free functions below, from their static initialisers, so
// the table is constant-initialised and needs no constructor to run first. It has no lock:
// it is used on the main thread before other threads exist or after they have stopped.
class InitCleanupTable
{
public:
    static constexpr int kMaxEntries = 400;

    // The registration beyond kMaxEntries ends the process with exit code -1.
    void Register(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData);
    // Sorts the entries by order, then runs every init that has not run yet. Entries that an
    // init registers run later in the same pass, after the others.
    void RunInit();
    // Runs every cleanup from the last entry to the first, whether or not its init ran.
    void RunCleanup();

    int GetCount() const { return m_Count; }
    const InitCleanupEntry& GetEntry(int index) const { return m_Entries[index]; }

private:
    InitCleanupEntry m_Entries[kMaxEntries] = {};
    int m_Count = 0;
};

// The process-wide table.
void RegisterInitAndCleanupCallbacks(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order,
                                     void* userData);
void RunInitCallbacks();
void RunCleanupCallbacks();

// A unit declares one of these at namespace scope per init and cleanup pair.
struct InitCleanupRegistrar
{
    InitCleanupRegistrar(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData = nullptr)
    {
        RegisterInitAndCleanupCallbacks(init, cleanup, order, userData);
    }
};
