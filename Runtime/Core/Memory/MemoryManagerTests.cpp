#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/SanitizerBuild.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// Made during static initialisation, before the engine's set-up: the bootstrap heap serves it. The
// first run of the test below frees it; later runs in the same process free a block placed in the
// bootstrap heap directly, which takes the same way back.
void* s_BlockFromBeforeSetUp = AllocateWithLabel(48, 16, kMemDefault, kAllocateOptionNone, "", __LINE__);

struct MemoryManagerRoutingCase
{
    MemLabelIdentifier label;
    const char* allocatorName;
    // The system heap reports its usable size, which may exceed the request.
    bool sizeMayBeRoundedUp = false;
};

class MemoryManagerRouting : public testing::TestWithParam<MemoryManagerRoutingCase>
{
};

TEST_P(MemoryManagerRouting, LabelIsServedByItsAllocator)
{
    const MemoryManagerRoutingCase& routing = GetParam();
    MemoryManager& manager = GetMemoryManager();
    ASSERT_TRUE(manager.IsActive());
    EXPECT_STREQ(manager.GetAllocator(routing.label)->GetName(), routing.allocatorName);

    void* p = AllocateWithLabel(100, 16, routing.label, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(p, nullptr);
    BaseAllocator* owner = manager.GetAllocatorContainingPtr(p);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), routing.allocatorName);
    if (routing.sizeMayBeRoundedUp)
        EXPECT_GE(owner->GetPtrSize(p), 100u);
    else
        EXPECT_EQ(owner->GetPtrSize(p), 100u);
    FreeWithLabel(p, routing.label);
}

INSTANTIATE_TEST_SUITE_P(StandardSet, MemoryManagerRouting,
                         testing::Values(MemoryManagerRoutingCase{kMemTempAlloc, "ALLOC_TEMP_THREAD"},
                                         MemoryManagerRoutingCase{kMemTempJobAlloc, "ALLOC_TEMP_JOB"},
                                         MemoryManagerRoutingCase{kMemTempOverflow, "ALLOC_DEFAULT"},
                                         MemoryManagerRoutingCase{kMemNewDelete, "IOS new_delete", true},
                                         MemoryManagerRoutingCase{kMemDefault, "ALLOC_DEFAULT"},
                                         MemoryManagerRoutingCase{kMemString, "ALLOC_DEFAULT"},
                                         MemoryManagerRoutingCase{kMemDynamicGeometry, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{kMemVertexData, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{kMemImmediateGeometry, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{kMemGeometry, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{kMemBatchedGeometry, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{kMemTexture, "ALLOC_GFX"},
                                         MemoryManagerRoutingCase{18, "ALLOC_DEFAULT"},
                                         MemoryManagerRoutingCase{kMemBaseObject, "ALLOC_GAMEOBJECT"},
                                         MemoryManagerRoutingCase{kMemProfiler, "ALLOC_PROFILER"},
                                         MemoryManagerRoutingCase{kMemMemoryProfiler, "ALLOC_PROFILER"},
                                         MemoryManagerRoutingCase{kMemMemoryProfilerString, "ALLOC_PROFILER"},
                                         MemoryManagerRoutingCase{127, "ALLOC_DEFAULT"}));

TEST(MemoryManager, RegisteredAllocatorsAreInCreationOrder)
{
    MemoryManager& manager = GetMemoryManager();
    std::vector<std::string> names;
    for (int i = 0; i < manager.GetRegisteredAllocatorCount(); ++i)
        names.emplace_back(manager.GetRegisteredAllocator(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"ALLOC_DEFAULT", "ALLOC_TEMP_JOB", "IOS new_delete", "ALLOC_GAMEOBJECT",
                                               "ALLOC_GFX", "ALLOC_PROFILER", "ALLOC_TEMP_THREAD"}));
    EXPECT_STREQ(manager.GetBootstrapAllocator()->GetName(), "ALLOC_FALLBACK");
}

TEST(MemoryManager, AlignmentIsRaisedToSixteenAndLargerAlignmentKept)
{
    for (size_t align : {1u, 2u, 4u, 8u, 16u, 32u, 64u, 128u, 4096u})
    {
        void* p = AllocateWithLabel(24, align, kMemDefault, kAllocateOptionNone, "", __LINE__);
        ASSERT_NE(p, nullptr);
        size_t expected = align < 16 ? 16 : align;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % expected, 0u) << "alignment " << align;
        FreeWithLabel(p, kMemDefault);
    }
}

TEST(MemoryManager, SizeZeroGivesDistinctLiveBlocks)
{
    void* a = AllocateWithLabel(0, 16, kMemDefault, kAllocateOptionNone, "", __LINE__);
    void* b = AllocateWithLabel(0, 16, kMemDefault, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(a)->GetPtrSize(a), 1u);
    FreeWithLabel(a, kMemDefault);
    FreeWithLabel(b, kMemDefault);
}

TEST(MemoryManager, OperatorNewOfZeroBytesAsksForFour)
{
    char* p = new char[0];
    ASSERT_NE(p, nullptr);
    BaseAllocator* owner = GetMemoryManager().GetAllocatorContainingPtr(p);
    ASSERT_NE(owner, nullptr);
    EXPECT_STREQ(owner->GetName(), "IOS new_delete");
    // The system heap answers with its usable size, at least what was asked.
    EXPECT_GE(owner->GetPtrSize(p), 4u);
    delete[] p;
}

// A refused operator new and a refused labelled object creation each report once, naming their label
// and their caller, and give null.
struct RefusedNewCase
{
    const char* name;
    void* (*allocate)(size_t size);
    const char* expectedTail;
};

const RefusedNewCase kRefusedNewCases[] = {
    {"operator new (nothrow)", [](size_t size) { return ::operator new(size, std::nothrow); },
     "MemoryLabel: NewDelete\nAllocation happend at: Line:0 in Overloaded New\n"},
    {"NewWithLabel", [](size_t size) { return NewWithLabel(size, kMemBaseObject, 16, "Here", 77); },
     "MemoryLabel: BaseObject\nAllocation happend at: Line:77 in Here\n"},
};

// Empty when the request gave null with exactly that one report, otherwise what went wrong.
std::string RefusedNewFault(const RefusedNewCase& test, size_t size)
{
    LogCapture capture;
    if (test.allocate(size) != nullptr)
        return std::string(test.name) + ": served";
    const auto messages = capture.Messages();
    if (messages.size() != 1)
        return std::string(test.name) + ": " + std::to_string(messages.size()) + " reports";
    if (messages[0].text.find(test.expectedTail) == std::string::npos)
        return std::string(test.name) + ": " + messages[0].text;
    return {};
}

// Too large for any allocator: the manager refuses it.
TEST(MemoryManager, RefusedNewReportsItsLabelAndCaller)
{
    for (const RefusedNewCase& test : kRefusedNewCases)
        EXPECT_EQ(RefusedNewFault(test, size_t(1) << 50), "");
}

TEST(MemoryManager, OverAlignedOperatorNewKeepsTheAlignment)
{
    struct alignas(128) Wide
    {
        char bytes[128];
    };
    Wide* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 128, 0u);
    delete wide;
}

struct OverflowCase
{
    bool isAllocate;
    int options;
    int expectedLine;
    int expectedMode;
};

class MemoryManagerOverflow : public testing::TestWithParam<OverflowCase>
{
};

TEST_P(MemoryManagerOverflow, RefusesWithMessageLineAndMode)
{
    const OverflowCase& overflow = GetParam();
    size_t size = SIZE_MAX - 65536; // within 65,536 plus the alignment of the top of the address space
    void* existing = AllocateWithLabel(32, 16, kMemDefault, kAllocateOptionNone, "", __LINE__);
    std::memset(existing, 0x5A, 32);

    LogCapture capture;
    void* p = overflow.isAllocate
                  ? AllocateWithLabel(size, 16, kMemDefault, overflow.options, "", __LINE__)
                  : ReallocateWithLabel(existing, size, 16, kMemDefault, overflow.options, "", __LINE__);
    EXPECT_EQ(p, nullptr);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Overflow in memory allocator.");
    EXPECT_EQ(messages[0].line, overflow.expectedLine);
    EXPECT_EQ(messages[0].mode, overflow.expectedMode);

    // A refused reallocation leaves the old block intact.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(existing)[i], 0x5A);
    FreeWithLabel(existing, kMemDefault);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryManagerOverflow,
                         testing::Values(OverflowCase{true, kAllocateOptionNone, 1081, 1},
                                         OverflowCase{true, kAllocateOptionReturnNullIfOutOfMemory, 1085, 0x200},
                                         OverflowCase{false, kAllocateOptionNone, 1166, 1},
                                         OverflowCase{false, kAllocateOptionReturnNullIfOutOfMemory, 1170, 0x200}));

TEST(MemoryManager, OutOfMemoryReportListsEveryAllocator)
{
    size_t huge = size_t(1) << 50;
    LogCapture capture;
    int line = __LINE__ + 1;
    void* p = AllocateWithLabel(huge, 16, kMemDefault, kAllocateOptionNone, "", line);
    EXPECT_EQ(p, nullptr);
    auto messages = capture.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].line, 996);
    EXPECT_EQ(messages[0].mode, 0x8011);
    std::string expectedHead =
        "Could not allocate memory: System out of memory!\nTrying to allocate: " + std::to_string(huge) +
        "B with 16 alignment. MemoryLabel: Default\n" + "Allocation happend at: Line:" + std::to_string(line) +
        " in \nMemory overview\n\n";
    EXPECT_EQ(messages[0].text.substr(0, expectedHead.size()), expectedHead);
    size_t previous = 0;
    for (const char* name : {"[ ALLOC_DEFAULT ] used: ", "[ ALLOC_TEMP_JOB ] used: ", "[ IOS new_delete ] used: ",
                             "[ ALLOC_GAMEOBJECT ] used: ", "[ ALLOC_GFX ] used: ", "[ ALLOC_PROFILER ] used: ",
                             "[ ALLOC_TEMP_THREAD ] used: "})
    {
        size_t at = messages[0].text.find(name);
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, previous);
        previous = at;
    }
}

TEST(MemoryManager, CallerHandlingNullGetsNoOutOfMemoryReport)
{
    LogCapture capture;
    void* p = AllocateWithLabel(size_t(1) << 50, 16, kMemDefault, kAllocateOptionReturnNullIfOutOfMemory, "", 1);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(capture.Count(), 0u);
}

// Caps the address space at what the process uses now plus 256 MB, so that a 512 MB request cannot be
// served. False when the cap could not be set.
bool CapAddressSpaceNearCurrentUse()
{
    unsigned long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        if (std::fscanf(statm, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    const rlimit limit{bytes, bytes};
    return pages != 0 && setrlimit(RLIMIT_AS, &limit) == 0;
}

// Runs in a child process: with the address space capped, asks for a 512 MB job temporary and exits
// with the number of out-of-memory reports (100 and up: the set-up failed).
[[noreturn]] void ExitWithJobTemporaryRefusalReports()
{
    LogCapture capture;
    if (!CapAddressSpaceNearCurrentUse())
        std::_Exit(100);
    if (AllocateWithLabel(size_t{512} << 20, 16, kMemTempJobAlloc, kAllocateOptionNone, "", 1) != nullptr)
        std::_Exit(101);
    int reports = 0;
    for (const LogCapture::Message& message : capture.Messages())
        reports += message.text.starts_with("Could not allocate memory: System out of memory!") ? 1 : 0;
    std::_Exit(reports);
}

// Runs in a child process: with the address space capped, a 512 MB operator new and labelled object
// creation are refused by their label's allocator. Exits 0 when each reported once as the manager
// would; otherwise says what went wrong.
[[noreturn]] void ExitWithRefusedNewFaults()
{
    if (!CapAddressSpaceNearCurrentUse())
        std::_Exit(100);
    int faults = 0;
    for (const RefusedNewCase& test : kRefusedNewCases)
    {
        const std::string fault = RefusedNewFault(test, size_t{512} << 20);
        if (!fault.empty())
        {
            std::fprintf(stderr, "%s\n", fault.c_str());
            ++faults;
        }
    }
    std::_Exit(faults);
}

// A job temporary too large for a block goes to label 3; when that fails too, label 3's refusal
// and label 2's are each reported once, and no label is asked twice.
TEST(MemoryManagerDeathTest, RefusedJobTemporaryIsReportedOnceForEachLabel)
{
    if (kVantoSanitizedHeap)
        GTEST_SKIP() << "the sanitizers reserve their shadow memory beyond any address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithJobTemporaryRefusalReports(), testing::ExitedWithCode(2), "");
}

// A request the label's allocator refuses, small enough to be served at the call site: the report
// still names the label and the caller.
TEST(MemoryManagerDeathTest, RefusedNewAtTheCallSiteReportsItsLabelAndCaller)
{
    if (kVantoSanitizedHeap)
        GTEST_SKIP() << "the sanitizers reserve their shadow memory beyond any address-space limit";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithRefusedNewFaults(), testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, BlockFromBeforeSetUpIsFreedInTheBootstrapHeap)
{
    BaseAllocator* bootstrap = GetMemoryManager().GetBootstrapAllocator();
    void* block = std::exchange(s_BlockFromBeforeSetUp, nullptr);
    if (block == nullptr)
        block = bootstrap->Allocate(48, 16);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(GetMemoryManager().GetAllocatorContainingPtr(block), bootstrap);
    uint32_t before = bootstrap->GetNumberOfAllocations();
    FreeWithLabel(block, kMemDefault);
    EXPECT_EQ(bootstrap->GetNumberOfAllocations(), before - 1);
}

TEST(MemoryManager, SystemHeapBlockIsHandedToTheSystemOnceActive)
{
    void* systemBlock = std::malloc(64);
    ASSERT_EQ(GetMemoryManager().GetAllocatorContainingPtr(systemBlock), nullptr);
    FreeWithLabel(systemBlock, kMemDefault); // a leak or a double free would show under the sanitizers
}

TEST(MemoryManager, BlockFreedUnderAnotherAllocatorsLabelGoesBackToItsOwner)
{
    BaseAllocator* gameObjects = GetMemoryManager().GetAllocator(kMemBaseObject);
    ASSERT_NE(gameObjects, GetMemoryManager().GetAllocator(kMemDefault));
    const uint32_t before = gameObjects->GetNumberOfAllocations();
    void* p = AllocateWithLabel(100, 16, kMemBaseObject, kAllocateOptionNone, "", __LINE__);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(gameObjects->GetNumberOfAllocations(), before + 1);

    FreeWithLabel(p, kMemDefault);
    EXPECT_EQ(gameObjects->GetNumberOfAllocations(), before);
    EXPECT_FALSE(gameObjects->Contains(p));
}

TEST(MemoryManager, ReallocateKeepsContentsAndMovesBetweenAllocators)
{
    auto* p = static_cast<unsigned char*>(AllocateWithLabel(64, 16, kMemDefault, kAllocateOptionNone, "", 1));
    for (int i = 0; i < 64; ++i)
        p[i] = static_cast<unsigned char>(i);

    p = static_cast<unsigned char*>(ReallocateWithLabel(p, 4096, 16, kMemDefault, kAllocateOptionNone, "", 1));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(p[i], i);

    // Reallocated under another allocator's label: the block moves and keeps its bytes.
    p = static_cast<unsigned char*>(ReallocateWithLabel(p, 32, 16, kMemBaseObject, kAllocateOptionNone, "", 1));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(p)->GetName(), "ALLOC_GAMEOBJECT");
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(p[i], i);

    EXPECT_EQ(ReallocateWithLabel(p, 0, 16, kMemBaseObject, kAllocateOptionNone, "", 1), nullptr);
}

TEST(MemoryManager, ReallocateOfNullAllocates)
{
    void* p = ReallocateWithLabel(nullptr, 40, 16, kMemDefault, kAllocateOptionNone, "", 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(GetMemoryManager().GetAllocatorContainingPtr(p)->GetPtrSize(p), 40u);
    FreeWithLabel(p, kMemDefault);
}

TEST(MemoryManager, ReallocateOfABlockNoAllocatorOwnsIsRefused)
{
    void* systemBlock = std::malloc(16);
    LogCapture capture;
    EXPECT_EQ(ReallocateWithLabel(systemBlock, 64, 16, kMemDefault, kAllocateOptionNone, "", 1), nullptr);
    EXPECT_TRUE(capture.Contains("Reallocating a block that no allocator owns."));
    std::free(systemBlock);
}

TEST(MemoryManager, NewAndDeleteWithLabel)
{
    struct Tracked
    {
        explicit Tracked(int* counter) : counter(counter) { ++*counter; }
        ~Tracked() { --*counter; }
        int* counter;
    };
    int live = 0;
    Tracked* tracked = VANTO_NEW(Tracked, kMemBaseObject)(&live);
    EXPECT_EQ(live, 1);
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(tracked)->GetName(), "ALLOC_GAMEOBJECT");
    VantoDelete(tracked, kMemBaseObject);
    EXPECT_EQ(live, 0);
}

TEST(MemoryManager, LabelNames)
{
    EXPECT_STREQ(GetMemLabelName(kMemTempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemLabelName(kMemString), "String");
    EXPECT_STREQ(GetMemLabelName(kMemFont), "Font");
    EXPECT_STREQ(GetMemLabelName(kMemPhysics), "Physics");
    EXPECT_STREQ(GetMemLabelName(127), "AssetReference");
    EXPECT_STREQ(GetMemLabelName(128), "Custom");
}
} // namespace

// The allocator set is chosen once, from the process's command line, before any test runs; so each case
// starts this test program again with the option, running only the check below, which reports the mode the
// child's manager installed.
namespace
{
constexpr const char* kExpectedModeVariable = "VANTO_EXPECTED_DEBUG_ALLOCATOR_MODE";
}

TEST(MemoryManagerDebugAllocatorChild, InstalledModeIsTheExpectedOne)
{
    const char* expected = std::getenv(kExpectedModeVariable);
    if (expected == nullptr)
        GTEST_SKIP() << "run by MemoryManager.DebugAllocatorModeComesFromTheCommandLine";
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemDefault);
    ASSERT_STREQ("ALLOC_DEBUG", allocator->GetName());
    EXPECT_EQ(std::atoi(expected), static_cast<DebugAllocator*>(allocator)->GetProtectionMode());
    // Every label but the per-thread temporary one is served by it.
    EXPECT_EQ(allocator, GetMemoryManager().GetAllocator(kMemString));
    void* block = VANTO_MALLOC(kMemDefault, 100);
    ASSERT_NE(nullptr, block);
    EXPECT_TRUE(allocator->Contains(block));
    VANTO_FREE(kMemDefault, block);
}

TEST(MemoryManager, DebugAllocatorModeComesFromTheCommandLine)
{
    struct Case
    {
        std::vector<std::string> options;
        int mode;
    };
    const Case cases[] = {
        {{"-debugallocator", "0"}, 0},
        {{"-debugallocator", "1"}, 1},
        // The option's name is not case-sensitive; without a value the guard is inaccessible.
        {{"-DebugAllocator"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.options.size() > 1 ? c.options[1] : c.options[0]);
        std::string filter = "--gtest_filter=MemoryManagerDebugAllocatorChild.*";
        std::vector<std::string> arguments = {"/proc/self/exe", filter};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::string variable = std::string(kExpectedModeVariable) + "=" + std::to_string(c.mode);
        // The child's own test folders go under this process's temporary folder, not a fixed /tmp.
        std::string temporary = "TMPDIR=" + TemporaryDirectory();
        std::vector<char*> environment = {variable.data(), temporary.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's report stays out of this test's output.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        ASSERT_EQ(0, spawned);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(0, WEXITSTATUS(status));
    }
}
