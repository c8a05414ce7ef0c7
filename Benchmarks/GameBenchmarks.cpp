// The game's own costs. Building a nation's modules from the scene's templates (every kind a nation
// or its holders keep, 1..27) for 500 nations, beside the same work done the way a plain C++ program
// would: polymorphic objects from the general heap with std::string texts and an array per nation.
// One tick of a time group with 10,000 members, beside a plain loop of virtual calls over the same
// number of heap objects.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Runtime/Scripting/NovaBehaviour.h"

namespace
{
constexpr int kGameBenchNations = 500;
// Every kind but 0 (prototypes only) and 28 (one shared instance).
constexpr int32_t kGameBenchFirstKind = 1;
constexpr int32_t kGameBenchLastKind = 27;

// The bound engine with "Game.dll" open and 500 live nations, each a behaviour on its own game object.
struct GameBenchEngine : ScriptingApiBoundEngine
{
    GameBenchEngine()
    {
        ScriptingImage* images[] = {scriptrt::OpenAssembly("VantoEngine.dll"), scriptrt::OpenAssembly("Game.dll")};
        SetLoadedScriptingImages(images, 2);
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        for (int i = 0; i < kGameBenchNations; ++i)
        {
            GameObject& holder = CreateGameObjectWithHideFlags("Nation", false, 0, {"Transform"});
            made.push_back(&holder);
            EngineString error;
            auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(holder, 114, &error));
            behaviour->SetScriptClass(Game::Nation::StaticClass());
            holder.Activate();
            nations.push_back(static_cast<Game::Nation*>(behaviour->GetInstance()));
        }
        templates =
            static_cast<Game::NationModuleTemplates*>(scriptrt::ObjectNew(Game::NationModuleTemplates::StaticClass()));
        templates->Awake();
        for (int32_t kind = kGameBenchFirstKind; kind <= kGameBenchLastKind; ++kind)
        {
            Game::NationModule* module = Game::NationModule::NewDefault();
            module->kind = kind;
            module->displayName = scriptrt::StringNew("Module");
            module->decimals = 1;
            module->hasMinimum = true;
            module->fieldInfos->Add(Game::ModuleFieldInfo::New(scriptrt::StringNew("rate")));
            templates->templates->Add(module);
        }
    }
    ~GameBenchEngine()
    {
        for (GameObject* holder : made)
            DestroyGameObjectHierarchy(*holder);
    }

    std::vector<GameObject*> made;
    std::vector<Game::Nation*> nations;
    Game::NationModuleTemplates* templates = nullptr;
};

void BM_GameNationModulesFromTemplates(benchmark::State& state)
{
    GameBenchEngine engine;
    if (engine.nations.front() == nullptr)
    {
        state.SkipWithError("a nation behaviour made no script instance");
        return;
    }
    for (auto _ : state)
    {
        for (Game::Nation* nation : engine.nations)
        {
            for (int32_t kind = kGameBenchFirstKind; kind <= kGameBenchLastKind; ++kind)
                benchmark::DoNotOptimize(engine.templates->CreateModuleFromTemplate(kind, nation, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchNations);
    state.counters["us_per_nation"] = benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchNations),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameNationModulesFromTemplates)->Unit(benchmark::kMillisecond);

// ---- The reference: the same shape in plain C++ ----------------------------------------------------------
struct PlainModule
{
    virtual ~PlainModule() = default;
    int32_t kind = 0;
    std::string displayName;
    std::string nameKey;
    std::string valueText;
    std::string auxiliaryText;
    int32_t decimals = 0;
    bool hasMinimum = false;
    float minimum = 0.0f;
    std::vector<std::shared_ptr<std::string>> fieldInfos;
};
struct PlainIntModule : PlainModule
{
    int32_t value = 0;
};

struct PlainNation
{
    std::array<std::unique_ptr<PlainModule>, Game::kModuleKindCount> modules;
};

void BM_GamePlainModulesFromTemplates(benchmark::State& state)
{
    std::vector<PlainModule> templates(Game::kModuleKindCount);
    for (PlainModule& module : templates)
    {
        module.displayName = "Module";
        module.decimals = 1;
        module.hasMinimum = true;
        module.fieldInfos.push_back(std::make_shared<std::string>("rate"));
    }
    for (auto _ : state)
    {
        std::vector<PlainNation> nations(kGameBenchNations);
        for (PlainNation& nation : nations)
        {
            for (int32_t kind = kGameBenchFirstKind; kind <= kGameBenchLastKind; ++kind)
            {
                auto module = std::make_unique<PlainIntModule>();
                const PlainModule& from = templates[kind];
                module->kind = kind;
                module->displayName = from.displayName;
                module->decimals = from.decimals;
                module->hasMinimum = from.hasMinimum;
                module->minimum = from.minimum;
                module->fieldInfos = from.fieldInfos;
                nation.modules[kind] = std::move(module);
            }
        }
        benchmark::DoNotOptimize(nations.data());
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchNations);
    state.counters["us_per_nation"] = benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchNations),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GamePlainModulesFromTemplates)->Unit(benchmark::kMillisecond);

// ---- One tick of a time group ------------------------------------------------------------------------------
constexpr int kGameBenchGroupMembers = 10000;

class GameBenchTimedMember final : public scriptrt::ManagedObject, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(GameBenchTimedMember)
public:
    void Tick() override { ++ticks; }
    int64_t ticks = 0;
};

SCRIPTRT_CLASS(GameBenchTimedMember, "Game.dll", "GameBench", "GameBenchTimedMember", scriptrt::ManagedObject) {}

void BM_GameTimeGroupTick(benchmark::State& state)
{
    GameBenchEngine engine;
    // The group and its clock as records: a tick touches only the clock's busy mark and the members.
    auto* clock = static_cast<Game::GameClock*>(scriptrt::ObjectNew(Game::GameClock::StaticClass()));
    auto* group = static_cast<Game::TimeGroup*>(scriptrt::ObjectNew(Game::TimeGroup::StaticClass()));
    Game::TimeGroup::SetClock(clock);
    for (int i = 0; i < kGameBenchGroupMembers; ++i)
        group->Add(static_cast<GameBenchTimedMember*>(scriptrt::ObjectNew(GameBenchTimedMember::StaticClass())));
    for (auto _ : state)
        group->Tick();
    Game::TimeGroup::SetClock(nullptr);
    state.SetItemsProcessed(state.iterations() * kGameBenchGroupMembers);
    state.counters["ns_per_member"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchGroupMembers) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTimeGroupTick)->Unit(benchmark::kMicrosecond);

struct PlainTimed
{
    virtual ~PlainTimed() = default;
    virtual void Tick() = 0;
};
struct PlainTimedMember final : PlainTimed
{
    void Tick() override { ++ticks; }
    int64_t ticks = 0;
};

// The same walk a plain program would write: backwards over heap objects, skipping empty slots.
void BM_GamePlainVirtualTick(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainTimed>> members;
    for (int i = 0; i < kGameBenchGroupMembers; ++i)
        members.push_back(std::make_unique<PlainTimedMember>());
    for (auto _ : state)
    {
        for (size_t i = members.size(); i-- > 0;)
        {
            if (members[i] != nullptr)
                members[i]->Tick();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchGroupMembers);
    state.counters["ns_per_member"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchGroupMembers) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GamePlainVirtualTick)->Unit(benchmark::kMicrosecond);

// The same walk over objects that lie side by side in one array: the virtual calls alone.
void BM_GamePlainVirtualTickContiguous(benchmark::State& state)
{
    std::vector<PlainTimedMember> objects(kGameBenchGroupMembers);
    std::vector<PlainTimed*> members;
    for (PlainTimedMember& object : objects)
        members.push_back(&object);
    for (auto _ : state)
    {
        for (size_t i = members.size(); i-- > 0;)
        {
            if (members[i] != nullptr)
                members[i]->Tick();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchGroupMembers);
    state.counters["ns_per_member"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchGroupMembers) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GamePlainVirtualTickContiguous)->Unit(benchmark::kMicrosecond);
} // namespace
