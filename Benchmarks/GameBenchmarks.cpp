// The game's own costs. Building a nation's modules from the scene's templates (every kind a nation
// or its holders keep, 1..27) for 500 nations, beside the same work done the way a plain C++ program
// would: polymorphic objects from the general heap with std::string texts and an array per nation.
// Text tables: looking display texts up by key over 10,000 keys (hits and misses) and parsing a
// 10,000-line table, beside a std::unordered_map of strings.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Data/Text/TextTableParser.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"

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

// ---- Text tables ------------------------------------------------------------------------------------------
constexpr int kGameBenchTextKeys = 10000;

std::string GameBenchTextKey(const char* prefix, int index)
{
    return prefix + std::to_string(100000 + index);
}

// A table of 10,000 lines, "ui.label.1xxxxx<TAB>Display text number i".
std::u16string GameBenchTableText()
{
    std::string text;
    for (int i = 0; i < kGameBenchTextKeys; ++i)
        text += GameBenchTextKey("ui.label.", i) + "\tDisplay text number " + std::to_string(i) + "\n";
    return std::u16string(Game::TextView(scriptrt::StringNewLen(text.data(), text.size())));
}

struct GameBenchTexts
{
    GameBenchTexts()
    {
        scriptrt::Initialize();
        scriptrt::OpenAssembly("VantoEngine.dll");
        scriptrt::OpenAssembly("Game.dll");
        table = static_cast<Game::TextTable*>(scriptrt::ObjectNew(Game::TextTable::StaticClass()));
        table->texts = Game::TextDictionary::New();
        Game::TextTableParser::ParseText(table->texts, GameBenchTableText(), u"Bench", 1, 0);
        hits = scriptrt::NewArray<scriptrt::String*>(kGameBenchTextKeys);
        misses = scriptrt::NewArray<scriptrt::String*>(kGameBenchTextKeys);
        for (int i = 0; i < kGameBenchTextKeys; ++i)
        {
            (*hits)[static_cast<size_t>(i)] = scriptrt::StringNew(GameBenchTextKey("ui.label.", i).c_str());
            (*misses)[static_cast<size_t>(i)] = scriptrt::StringNew(GameBenchTextKey("ui.missing.", i).c_str());
        }
        // A miss logs a line; the benchmark measures the lookup, not the log.
        static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger())->set_logEnabled(false);
    }
    ~GameBenchTexts() { static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger())->set_logEnabled(true); }

    Game::TextTable* table = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* hits = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* misses = nullptr;
};

void GameBenchTextGet(benchmark::State& state, bool hit)
{
    GameBenchTexts texts;
    scriptrt::TypedArray<scriptrt::String*>& keys = hit ? *texts.hits : *texts.misses;
    if (texts.table->texts->Count() != kGameBenchTextKeys)
    {
        state.SkipWithError("the table did not parse whole");
        return;
    }
    for (auto _ : state)
    {
        for (size_t i = 0; i < keys.Length(); ++i)
            benchmark::DoNotOptimize(texts.table->Get(keys[i]));
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchTextKeys);
}
void BM_GameTextTableGetHit(benchmark::State& state)
{
    GameBenchTextGet(state, true);
}
BENCHMARK(BM_GameTextTableGetHit)->Unit(benchmark::kMicrosecond);
void BM_GameTextTableGetMiss(benchmark::State& state)
{
    GameBenchTextGet(state, false);
}
BENCHMARK(BM_GameTextTableGetMiss)->Unit(benchmark::kMicrosecond);

void GameBenchPlainGet(benchmark::State& state, bool hit)
{
    std::unordered_map<std::u16string, std::u16string> texts;
    std::vector<std::u16string> keys;
    for (int i = 0; i < kGameBenchTextKeys; ++i)
    {
        const std::string key = GameBenchTextKey("ui.label.", i);
        const std::string text = "Display text number " + std::to_string(i);
        texts.emplace(std::u16string(key.begin(), key.end()), std::u16string(text.begin(), text.end()));
        const std::string asked = hit ? key : GameBenchTextKey("ui.missing.", i);
        keys.emplace_back(asked.begin(), asked.end());
    }
    for (auto _ : state)
    {
        for (const std::u16string& key : keys)
        {
            const auto found = texts.find(key);
            benchmark::DoNotOptimize(found == texts.end() ? &key : &found->second);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchTextKeys);
}
void BM_GamePlainMapGetHit(benchmark::State& state)
{
    GameBenchPlainGet(state, true);
}
BENCHMARK(BM_GamePlainMapGetHit)->Unit(benchmark::kMicrosecond);
void BM_GamePlainMapGetMiss(benchmark::State& state)
{
    GameBenchPlainGet(state, false);
}
BENCHMARK(BM_GamePlainMapGetMiss)->Unit(benchmark::kMicrosecond);

void BM_GameTextTableParse(benchmark::State& state)
{
    GameBenchTexts texts;
    const std::u16string table = GameBenchTableText();
    for (auto _ : state)
    {
        Game::TextDictionary* target = Game::TextDictionary::New();
        Game::TextTableParser::ParseText(target, table, u"Bench", 1, 0);
        benchmark::DoNotOptimize(target);
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchTextKeys);
}
BENCHMARK(BM_GameTextTableParse)->Unit(benchmark::kMillisecond);

// The same lines split at tabs and line feeds into a map of strings, first key kept.
void BM_GamePlainTableParse(benchmark::State& state)
{
    const std::u16string table = GameBenchTableText();
    for (auto _ : state)
    {
        std::unordered_map<std::u16string, std::u16string> target;
        std::u16string_view rest(table);
        while (!rest.empty())
        {
            const size_t feed = std::min(rest.find(u'\n'), rest.size());
            const std::u16string_view line = rest.substr(0, feed);
            rest.remove_prefix(std::min(feed + 1, rest.size()));
            const size_t tab = line.find(u'\t');
            if (tab == std::u16string_view::npos || tab == 0)
                continue;
            const std::u16string_view value = line.substr(tab + 1);
            target.emplace(std::u16string(line.substr(0, tab)), std::u16string(value.substr(0, value.find(u'\t'))));
        }
        benchmark::DoNotOptimize(target.size());
    }
    state.SetItemsProcessed(state.iterations() * kGameBenchTextKeys);
}
BENCHMARK(BM_GamePlainTableParse)->Unit(benchmark::kMillisecond);
} // namespace
