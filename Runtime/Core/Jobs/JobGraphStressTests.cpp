#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"

// Random graphs of groups of every shape, each job checking on entry that its group's
// dependency has completed; afterwards every job must have run exactly once and every
// combine function once, after all jobs of its group.
namespace
{
enum GroupKind
{
    kSingle,
    kMultiple,
    kForEach,
    kForEachWithCombine,
    kNested, // a job that schedules a for-each of its own and waits on it
    kKindCount,
};

constexpr int kNestedChildren = 8;

struct GroupState;

struct JobContext
{
    GroupState* group;
    int index;
};

struct GroupState
{
    GroupKind kind = kSingle;
    int jobCount = 1;
    int flags = 0;
    GroupState* dependency = nullptr;
    JobFence dependencyFence;
    JobFence fence;
    std::unique_ptr<std::atomic<int>[]> runs;
    std::vector<JobContext> contexts;
    std::atomic<int> finished{0};
    std::atomic<int> combines{0};
    std::atomic<int> nestedRuns{0};
    std::atomic<int> violations{0};

    bool HasCombine() const { return kind == kForEachWithCombine; }
};

void CheckDependency(GroupState* group)
{
    GroupState* dependency = group->dependency;
    if (dependency == nullptr)
        return;
    bool complete = IsFenceDone(group->dependencyFence) && dependency->finished.load() == dependency->jobCount &&
                    dependency->combines.load() == (dependency->HasCombine() ? 1 : 0);
    if (!complete)
        group->violations.fetch_add(1);
}

void RunIndexed(GroupState* group, int index)
{
    CheckDependency(group);
    group->runs[index].fetch_add(1);
    group->finished.fetch_add(1);
}

void RunJob(void* userData)
{
    JobContext* context = static_cast<JobContext*>(userData);
    RunIndexed(context->group, context->index);
}

void RunForEach(void* userData, unsigned index)
{
    RunIndexed(static_cast<GroupState*>(userData), static_cast<int>(index));
}

void Combine(void* userData)
{
    GroupState* group = static_cast<GroupState*>(userData);
    if (group->finished.load() != group->jobCount)
        group->violations.fetch_add(1);
    group->combines.fetch_add(1);
}

void NestedChild(void* userData, unsigned)
{
    static_cast<GroupState*>(userData)->nestedRuns.fetch_add(1);
}

void RunNested(void* userData)
{
    JobContext* context = static_cast<JobContext*>(userData);
    JobFence child;
    ScheduleJobForEach(child, &NestedChild, context->group, kNestedChildren, nullptr,
                       context->index % 2 == 0 ? kJobScheduleQueued : kJobScheduleImmediate);
    SyncFence(child);
    if (context->group->nestedRuns.load() != kNestedChildren)
        context->group->violations.fetch_add(1);
    RunJob(userData);
}

void Schedule(GroupState& group)
{
    const JobFence& dependency = group.dependencyFence;
    switch (group.kind)
    {
    case kSingle:
        ScheduleJobDepends(group.fence, &RunJob, &group.contexts[0], dependency, group.flags);
        break;
    case kNested:
        ScheduleJobDepends(group.fence, &RunNested, &group.contexts[0], dependency, group.flags);
        break;
    case kMultiple:
    {
        std::vector<JobInfo> jobs;
        for (JobContext& context : group.contexts)
            jobs.push_back({&RunJob, &context});
        ScheduleMultipleJobsDepends(group.fence, jobs.data(), group.jobCount, dependency, group.flags);
        break;
    }
    case kForEach:
    case kForEachWithCombine:
        ScheduleJobForEachWithCombine(group.fence, &RunForEach, &group, group.jobCount, dependency,
                                      group.HasCombine() ? &Combine : nullptr, group.flags);
        break;
    case kKindCount:
        break;
    }
}

// Runs `rounds` graphs of `groupsPerRound` groups and checks them; fences of earlier
// rounds serve as (long completed) dependencies and must stay complete.
void RunRandomGraphs(unsigned seed, int rounds, int groupsPerRound)
{
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<GroupState>> all;
    std::vector<JobFence> finishedFences;

    for (int round = 0; round < rounds; ++round)
    {
        size_t firstOfRound = all.size();
        for (int i = 0; i < groupsPerRound; ++i)
        {
            auto group = std::make_unique<GroupState>();
            group->kind = static_cast<GroupKind>(random() % kKindCount);
            bool single = group->kind == kSingle || group->kind == kNested;
            group->jobCount = single ? 1 : 1 + static_cast<int>(random() % 24);
            group->flags = static_cast<int>(random() % 2);
            group->runs = std::make_unique<std::atomic<int>[]>(group->jobCount);
            for (int j = 0; j < group->jobCount; ++j)
                group->contexts.push_back({group.get(), j});

            int choice = static_cast<int>(random() % 4);
            if (choice != 0 && all.size() > firstOfRound)
            {
                size_t candidates = all.size() - firstOfRound;
                GroupState* dependency = all[firstOfRound + random() % candidates].get();
                group->dependency = dependency;
                group->dependencyFence = dependency->fence;
            }
            else if (choice == 0 && !finishedFences.empty())
            {
                group->dependencyFence = finishedFences[random() % finishedFences.size()];
                group->flags |= static_cast<int>(random() % 2) * kJobScheduleNoDependency;
            }
            Schedule(*group);
            all.push_back(std::move(group));
        }

        std::vector<size_t> order(all.size() - firstOfRound);
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = firstOfRound + i;
        std::shuffle(order.begin(), order.end(), random);
        for (size_t index : order)
        {
            JobFence fence = all[index]->fence;
            SyncFence(fence);
            finishedFences.push_back(all[index]->fence);
        }
    }

    for (const std::unique_ptr<GroupState>& group : all)
    {
        ASSERT_TRUE(IsFenceDone(group->fence));
        ASSERT_EQ(group->violations.load(), 0) << "kind " << group->kind;
        ASSERT_EQ(group->finished.load(), group->jobCount);
        for (int j = 0; j < group->jobCount; ++j)
            ASSERT_EQ(group->runs[j].load(), 1);
        ASSERT_EQ(group->combines.load(), group->HasCombine() ? 1 : 0);
        ASSERT_EQ(group->nestedRuns.load(), group->kind == kNested ? kNestedChildren : 0);
    }
    for (const JobFence& fence : finishedFences)
        ASSERT_TRUE(IsFenceDone(fence));
}

class JobGraphStressTest : public testing::TestWithParam<int>
{
protected:
    void SetUp() override { CreateWorkerJobQueue("Test Jobs", "Worker Thread", GetParam()); }
    void TearDown() override { DestroyJobSystem(); }
};

INSTANTIATE_TEST_SUITE_P(Workers, JobGraphStressTest, testing::Values(1, 4));

TEST_P(JobGraphStressTest, EveryJobRunsOnceAfterItsDependency)
{
    RunRandomGraphs(1234u + static_cast<unsigned>(GetParam()), 100, 60);
}

TEST_P(JobGraphStressTest, SchedulersOnSeveralThreadsAtOnce)
{
    std::thread other([] { RunRandomGraphs(99u, 20, 50); });
    RunRandomGraphs(7u, 20, 50);
    other.join();
}
} // namespace
