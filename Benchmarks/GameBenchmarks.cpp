// The game's own costs, each beside the same work done the way a plain C++ program would (objects
// from the general heap, std::string texts and keys, std::unordered_map lookups, virtual calls):
// - building a nation's modules from the scene's templates (every kind a nation or its holders keep,
//   1..27) for 500 nations;
// - text tables: looking display texts up by key over 10,000 keys (hits and misses) and parsing a
//   10,000-line table;
// - building the world index over a generated world of 10,000 provinces and making its provinces,
//   each bound to its map view;
// - one tick of a time group with 10,000 members;
// - the territory and geography of 500 nations of 20 provinces: provinces from the map, neighbours and
//   border provinces, distances between every pair of capitals and the claims bound again;
// - one day of N nations' stock (N = 50 and 500): each nation orders, its day delivers and walks its
//   standing orders, and a small loss walks its records;
// - whole sessions of the sample and of generated worlds: their start and their days with every manager;
// - one day of N computer nations' controllers (N = 50, 250 and 500).

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/GeneratedDefinitions.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Data/Text/TextTableParser.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/BattleExchange.h"
#include "Game/Diplomacy/Wars/BattleType.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/LevelUpBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/RateBehaviour.h"
#include "Game/Rules/Computer/ReserveSpendingBehaviour.h"
#include "Game/Rules/Computer/WarActionPlanner.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Ranking/RankingRewardSet.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/Math/Random.h"

namespace
{
// The stock benchmark takes its nations from the same engine and asks for up to 500 of them, so a
// smaller number here would make its larger run skip itself.
constexpr int kGameBenchNations = 500;
// Every kind but 0 (prototypes only) and 28 (one shared instance).
constexpr int32_t kGameBenchFirstKind = 1;
// Both ends are included, so a nation gets 27 modules and one pass over the 500 nations makes
// 13,500.
constexpr int32_t kGameBenchLastKind = 27;

// 500 live nations and a template of every module kind.
struct GameBenchEngine : GameNationsBenchEngine
{
    GameBenchEngine() : GameNationsBenchEngine(kGameBenchNations)
    {
        templates =
            static_cast<Game::NationModuleTemplates*>(scriptrt::ObjectNew(Game::NationModuleTemplates::StaticClass()));
        templates->Awake();
        // The templates differ in their kind alone: the name, one decimal, the minimum flag and a
        // single field entry are the same for all of them. The benchmark later asks for modules by
        // these kind numbers, so both loops have to keep the same bounds.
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

    // A managed object held by a raw pointer in a plain struct. The benchmarks keep the engine in
    // a local variable, on the stack, where the collector finds the reference; an engine placed on
    // the general heap would need some other root for it.
    Game::NationModuleTemplates* templates = nullptr;
};

void BM_GameNationModulesFromTemplates(benchmark::State& state)
{
    GameBenchEngine engine;
    if (engine.nations.size() != kGameBenchNations)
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
    // Rate with invert turns nations per second into seconds per nation, which the library prints
    // with a unit prefix. Ten iterations make 5,000 nations; if they take 50 ms, the counter shows
    // 10u, that is 10 microseconds.
    state.counters["us_per_nation"] = benchmark::Counter(static_cast<double>(state.iterations() * kGameBenchNations),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameNationModulesFromTemplates)->Unit(benchmark::kMillisecond);

// ---- The reference: the same shape in plain C++ ----------------------------------------------------------
struct PlainModule
{
    // The modules are owned through pointers to this base while the objects are PlainIntModule, so
    // destroying them through the base needs the virtual destructor.
    virtual ~PlainModule() = default;
    int32_t kind = 0;
    std::string displayName;
    std::string nameKey;
    std::string valueText;
    std::string auxiliaryText;
    int32_t decimals = 0;
    bool hasMinimum = false;
    float minimum = 0.0f;
    // Copying this vector into a new module shares the strings and raises their counts; no text is
    // copied for it, unlike displayName, which is copied whole.
    std::vector<std::shared_ptr<std::string>> fieldInfos;
};
struct PlainIntModule : PlainModule
{
    int32_t value = 0;
};

struct PlainNation
{
    // Indexed by module kind, so slot 0 stays empty: the filling loop starts at kind 1.
    std::array<std::unique_ptr<PlainModule>, Game::kModuleKindCount> modules;
};

void BM_GamePlainModulesFromTemplates(benchmark::State& state)
{
    // Holds a template at each kind's index, so templates[kind] needs no search. The kind member
    // itself is left at 0 here, and the new module takes its kind from the loop.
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
        // Built inside the timed loop, so freeing the nations and their modules at the end of an
        // iteration is part of the measured cost.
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

// The added 100000 gives the numbers one length: indices 0 to 9999 become 100000 to 109999. Keys
// with the same prefix are therefore equally long, and their first characters agree, so telling
// two of them apart takes the last digits.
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
    // Goes through a managed string to turn the bytes into UTF-16 and copies the result out, so
    // the returned text does not depend on the collector.
    return std::u16string(Game::TextView(scriptrt::StringNewLen(text.data(), text.size())));
}

struct GameBenchTexts
{
    GameBenchTexts()
    {
        // The runtime is initialised and both assemblies are opened before the first managed
        // object is made. The table gets its dictionary by hand, and the parser fills that
        // dictionary directly.
        scriptrt::Initialize();
        scriptrt::OpenAssembly("VantoEngine.dll");
        scriptrt::OpenAssembly("Game.dll");
        table = static_cast<Game::TextTable*>(scriptrt::ObjectNew(Game::TextTable::StaticClass()));
        table->texts = Game::TextDictionary::New();
        Game::TextTableParser::ParseText(table->texts, GameBenchTableText(), u"Bench", 1, 0);
        // The keys are made ahead as managed strings, so the timed lookups build none. The missing
        // ones carry a prefix that no line of the table has, which makes each of them a miss.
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
    // The logger is shared by the whole process, so what the constructor switched off has to come
    // back on for the benchmarks that follow.
    ~GameBenchTexts() { static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger())->set_logEnabled(true); }

    Game::TextTable* table = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* hits = nullptr;
    scriptrt::TypedArray<scriptrt::String*>* misses = nullptr;
};

void GameBenchTextGet(benchmark::State& state, bool hit)
{
    GameBenchTexts texts;
    scriptrt::TypedArray<scriptrt::String*>& keys = hit ? *texts.hits : *texts.misses;
    // A dropped line would leave fewer than 10,000 entries, and the hit run would then time some
    // misses as well.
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
        // A hit run asks for the very keys just stored and a miss run for as many others. Both
        // lists are made before the timed loop, as the managed keys are for the game's table.
        const std::string asked = hit ? key : GameBenchTextKey("ui.missing.", i);
        keys.emplace_back(asked.begin(), asked.end());
    }
    for (auto _ : state)
    {
        for (const std::u16string& key : keys)
        {
            const auto found = texts.find(key);
            // Both outcomes yield a pointer, to the found text or to the key itself when there is
            // none, so no text is copied and the compiler still has to finish the lookup.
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
        // A fresh dictionary for each pass: parsing into the last one again would meet its own
        // keys and measure something other than filling an empty table.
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
            // find returns npos when no line feed is left; the minimum turns that into the end of
            // the text, so a last line without a feed is still read.
            const size_t feed = std::min(rest.find(u'\n'), rest.size());
            const std::u16string_view line = rest.substr(0, feed);
            // Steps over the feed as well, held to what is left, since removing more than the
            // view's length is undefined. After a last line without a feed the view is empty and
            // the loop ends.
            rest.remove_prefix(std::min(feed + 1, rest.size()));
            const size_t tab = line.find(u'\t');
            // A line without a tab, or with nothing before it, has no key and is passed over. An
            // accepted line ends its value at the next tab, so a, tab, b, tab, c stores b under a;
            // without a second tab, find gives npos and the value runs to the end of the line.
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
// ---- The world index and its provinces ------------------------------------------------------------------
// 500 nations of 20 provinces: 10,000 province definitions and views.
constexpr int32_t kGameBenchWorldNations = 500;
constexpr int32_t kGameBenchWorldProvincesEach = 20;

Game::WorldDescription GameBenchWorld()
{
    Game::WorldDescription world;
    // The first argument is the seed. Being fixed, it gives each caller the same world, so the
    // game's figure and the plain one describe the same map.
    const bool made = Game::WorldGenerator::Generate(7, kGameBenchWorldNations, kGameBenchWorldProvincesEach, world);
    (void)made; // valid arguments
    return world;
}

// The generated world's definitions and a live province view per province, registered with the map
// controller of a first world index.
struct GameWorldBenchEngine : GameBoundEngine
{
    GameWorldBenchEngine() : GameWorldBenchEngine(GameBenchWorld()) {}
    // The description is taken by value and moved into world, so the body, and the engines derived
    // from this one, have to read it from the member and not from the emptied parameter.
    explicit GameWorldBenchEngine(Game::WorldDescription description) : world(std::move(description))
    {
        database = static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
        database->Awake();
        Game::FillGeneratedDefinitions(world, *database);
        // The database is awake and filled before the index is made from it, and the index exists
        // before the first view, because a view looks for the index's controller when it wakes.
        index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        for (size_t i = 0; i < world.provinces.size(); ++i)
        {
            NovaBehaviour& behaviour = AddScripted("Province", Game::ProvinceView::StaticClass());
            auto* view = static_cast<Game::ProvinceView*>(behaviour.GetInstance());
            // A view without an instance is skipped and leaves the controller with fewer views
            // than the world has provinces. The index and territory benchmarks compare the two
            // counts before they time anything.
            if (view == nullptr)
                continue;
            const int32_t province = static_cast<int32_t>(i);
            // Key and centre are set while the view still sleeps, because the wake that registers
            // it comes with Activate. A view registered without its key could not be matched to
            // its province.
            view->key = scriptrt::StringNew(Game::GeneratedProvinceKey(province).c_str());
            view->boundsCentre = Game::GeneratedProvinceCentre(world, province);
            behaviour.GetGameObject().Activate(); // wakes: registers with the index's controller
        }
    }
    Game::WorldDescription world;
    Game::DefinitionDatabase* database = nullptr;
    Game::WorldIndex* index = nullptr;
};

void BM_GameWorldIndexAndProvinces(benchmark::State& state)
{
    GameWorldBenchEngine engine;
    if (engine.index->GetMapModeController()->GetViews().size() != engine.world.provinces.size())
    {
        state.SkipWithError("a province view made no script instance");
        return;
    }
    // A copy taken before the loop, so Rebuild is not handed a reference into the index that it is
    // rebuilding.
    const Game::WorldSources sources = engine.index->GetSources();
    for (auto _ : state)
    {
        engine.index->Rebuild(sources);
        // The definitions are the database's: a new scenario's provinces start without one.
        for (const auto& entry : engine.index->GetProvinceDefinitions())
            entry.second->province = nullptr;
        engine.index->CreateProvinces(1);
        benchmark::DoNotOptimize(engine.index);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(engine.world.provinces.size()));
}
BENCHMARK(BM_GameWorldIndexAndProvinces)->Unit(benchmark::kMillisecond);

// ---- The reference: the same lookups and provinces in plain C++ -----------------------------------------
struct PlainRecord
{
    std::string key;
    std::string nameKey;
    std::string displayName;
};
struct PlainCulture : PlainRecord
{
    std::string civilisationKey;
    const PlainRecord* civilisation = nullptr;
};
// The keys are the input and stay as they are; the pointers below them are worked out again in
// each timed pass by looking those keys up, which is the work being compared.
struct PlainProvinceInfo : PlainRecord
{
    std::string cultureKey;
    std::string regionKey;
    std::vector<std::pair<std::string, float>> shares;
    int32_t basePopulation = 0;
    int32_t baseEconomy = 0;
    int32_t thirdBaseValue = 0;
    const PlainCulture* culture = nullptr;
    const PlainRecord* civilisation = nullptr;
    const PlainRecord* majorityGroup = nullptr;
    std::vector<const PlainRecord*> shareGroups;
    // Set to null and then to the new object in each pass, since the provinces of the pass before
    // are freed in between.
    struct PlainProvince* province = nullptr;
};
struct PlainView
{
    std::string key;
    struct PlainProvince* province = nullptr;
};
struct PlainProvince
{
    const PlainProvinceInfo* info = nullptr;
    PlainView* view = nullptr;
    const PlainRecord* region = nullptr;
    float secondValue = 10.0f;
    float economicValue = 10.0f;
    int32_t level = 10;
};

// Holds pointers into the record vectors. Those vectors are filled completely before the first
// index is built; adding a record later could move the others and leave the pointers dangling.
template <class T> using PlainIndex = std::unordered_map<std::string, T*>;

// An unknown key gives null and not an error, so a record may refer to something that the world
// does not have; the callers test before they follow the pointer.
template <class T> const T* PlainFind(const PlainIndex<T>& index, const std::string& key)
{
    const auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

// Empties the index and fills it anew, with room reserved so that it does not rehash while it
// grows. The display name falls back to the name key, and of two records with one key the first
// stays in place.
template <class T> void PlainFill(std::vector<T>& records, PlainIndex<T>& index)
{
    index.clear();
    index.reserve(records.size());
    for (T& record : records)
    {
        record.displayName = record.nameKey;
        index.emplace(record.key, &record);
    }
}

void BM_GamePlainWorldIndexAndProvinces(benchmark::State& state)
{
    const Game::WorldDescription world = GameBenchWorld();
    std::vector<PlainRecord> civilisations, regions, groups;
    std::vector<PlainCulture> cultures;
    std::vector<PlainProvinceInfo> infos;
    std::vector<PlainView> views;
    for (int32_t i = 0; i < world.civilisationCount; ++i)
        civilisations.push_back({"v" + std::to_string(i), "def.v" + std::to_string(i), ""});
    for (int32_t i = 0; i < world.cultureCount; ++i)
    {
        PlainCulture culture;
        culture.key = "c" + std::to_string(i);
        culture.nameKey = "def." + culture.key;
        // Cultures are dealt out to the civilisations in turn: with 3 civilisations, culture 4
        // belongs to v1.
        culture.civilisationKey = "v" + std::to_string(i % world.civilisationCount);
        cultures.push_back(culture);
        // There is one group for each culture and it carries the same number, so the share that a
        // province gets from its culture number below finds its group.
        groups.push_back({"g" + std::to_string(i), "def.g" + std::to_string(i), ""});
    }
    for (int32_t row = 0; row < world.height; ++row)
        regions.push_back({"r" + std::to_string(row), "def.r" + std::to_string(row), ""});
    for (size_t i = 0; i < world.provinces.size(); ++i)
    {
        const Game::GeneratedProvince& cell = world.provinces[i];
        PlainProvinceInfo info;
        info.key = Game::GeneratedProvinceKey(static_cast<int32_t>(i));
        info.nameKey = "def." + info.key;
        info.cultureKey = "c" + std::to_string(cell.culture);
        info.regionKey = "r" + std::to_string(cell.y);
        // A single share of weight 1 for each province. The pass below relies on the list not
        // being empty when it takes the first share as the majority.
        info.shares.emplace_back("g" + std::to_string(cell.culture), 1.0f);
        info.basePopulation = cell.baseValue * 10;
        info.baseEconomy = cell.baseValue * 10;
        info.thirdBaseValue = 5;
        infos.push_back(info);
        views.push_back({info.key, nullptr});
    }
    PlainIndex<PlainRecord> civilisationIndex, regionIndex, groupIndex;
    PlainIndex<PlainCulture> cultureIndex;
    PlainIndex<PlainProvinceInfo> provinceIndex;
    std::vector<std::unique_ptr<PlainProvince>> provinces;
    for (auto _ : state)
    {
        // The order follows the references: civilisations are indexed before the cultures look
        // theirs up, and cultures before the provinces ask for a culture and, through it, a
        // civilisation. Turned round, the first pass would search empty indexes and leave null
        // pointers behind.
        PlainFill(regions, regionIndex);
        PlainFill(groups, groupIndex);
        PlainFill(civilisations, civilisationIndex);
        for (PlainCulture& culture : cultures)
            culture.civilisation = PlainFind(civilisationIndex, culture.civilisationKey);
        PlainFill(cultures, cultureIndex);
        for (PlainProvinceInfo& info : infos)
        {
            info.culture = PlainFind(cultureIndex, info.cultureKey);
            info.civilisation = info.culture != nullptr ? info.culture->civilisation : nullptr;
            // front() needs at least one share; the set-up gives every province exactly one.
            info.majorityGroup = PlainFind(groupIndex, info.shares.front().first);
            info.shareGroups.clear();
            for (const auto& share : info.shares)
                info.shareGroups.push_back(PlainFind(groupIndex, share.first));
            info.province = nullptr;
        }
        PlainFill(infos, provinceIndex);

        // Frees the provinces of the pass before. The pointers to them in the infos were cleared
        // just above, and those in the views are replaced in the loop below. The map of views by
        // key is built anew each time, inside the timing.
        provinces.clear();
        std::unordered_map<std::string, PlainView*> firstViews;
        firstViews.reserve(views.size());
        for (PlainView& view : views)
            firstViews.emplace(view.key, &view);
        for (PlainProvinceInfo& info : infos)
        {
            auto province = std::make_unique<PlainProvince>();
            province->info = &info;
            province->secondValue = static_cast<float>(info.basePopulation);
            province->economicValue = static_cast<float>(info.baseEconomy);
            province->level = info.thirdBaseValue;
            province->region = PlainFind(regionIndex, info.regionKey);
            info.province = province.get();
            // Ties the province to the first view with its key, in both directions. Without such a
            // view the province keeps a null view and is still added to the list.
            const auto found = firstViews.find(info.key);
            if (found != firstViews.end())
            {
                found->second->province = province.get();
                province->view = found->second;
            }
            provinces.push_back(std::move(province));
        }
        benchmark::DoNotOptimize(provinces.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(world.provinces.size()));
}
BENCHMARK(BM_GamePlainWorldIndexAndProvinces)->Unit(benchmark::kMillisecond);
// ---- One tick of a time group ------------------------------------------------------------------------------
constexpr int kGameBenchGroupMembers = 10000;

// About the smallest member a group can hold: its tick is one increment, so the figure is close to
// the price of the group's walk and its calls.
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
    // The clock is static to the time groups, so it is taken out again after the loop; otherwise
    // the next benchmark would find a clock that belongs to this one.
    Game::TimeGroup::SetClock(clock);
    // The members are referenced from the group alone. The group itself is held by a local
    // variable, which keeps them all alive for the collector.
    for (int i = 0; i < kGameBenchGroupMembers; ++i)
        group->Add(static_cast<GameBenchTimedMember*>(scriptrt::ObjectNew(GameBenchTimedMember::StaticClass())));
    for (auto _ : state)
        group->Tick();
    Game::TimeGroup::SetClock(nullptr);
    state.SetItemsProcessed(state.iterations() * kGameBenchGroupMembers);
    // Dividing the count by 1e9 makes the inverted rate come out in nanoseconds: 1,000,000 members
    // in 2 ms give 0.001 / 0.002 s = 0.5, and the inverse, 2, is the nanoseconds for one member.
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
        // The test comes before the decrement, so the walk goes from 9999 down to 0 and ends
        // without the unsigned index being used after it wraps.
        for (size_t i = members.size(); i-- > 0;)
        {
            if (members[i] != nullptr)
                members[i]->Tick();
        }
        // Makes the compiler treat memory as read and changed here, so the increments of one pass
        // cannot be merged with those of the next.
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
    // Sized once before addresses are taken and left alone afterwards, as the pointers in members
    // refer into it.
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

// ---- Nation territory and geography ---------------------------------------------------------------------
// The world of the index benchmark with its neighbours, a registry over the generated nations' definitions
// and a live nation for each (awake: its modules exist).
struct GameNationWorldBenchEngine : GameWorldBenchEngine
{
    GameNationWorldBenchEngine() : GameNationWorldBenchEngine(GameBenchWorld()) {}
    explicit GameNationWorldBenchEngine(Game::WorldDescription description)
        : GameWorldBenchEngine(std::move(description))
    {
        // One logger serves the process. It is silenced only for the set-up below and switched on
        // again at the end of this constructor, so later messages are seen.
        auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
        logger->set_logEnabled(false); // the generated definitions have no module entries: one line each
        // Views stand in the order in which they were registered, province by province, so
        // views[i] is province i as long as none was skipped. The second bound keeps the loop
        // inside a list that came out shorter.
        const auto& views = index->GetMapModeController()->GetViews();
        for (size_t i = 0; i < world.provinces.size() && i < views.size(); ++i)
        {
            for (int32_t neighbour : world.provinces[i].neighbours)
                views[i]->AddNeighbour(views[static_cast<size_t>(neighbour)]);
        }
        registry = Game::WorldRegistry::New();
        scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
        registry->RegisterDefinitions(definitions, index);
        // A definition whose nation makes no script instance adds nothing to the registry. The
        // benchmarks notice it because the registry then holds fewer nations than the world
        // describes, and they skip themselves.
        for (int32_t i = 0; i < definitions->Count(); ++i)
        {
            if (auto* nation = AddAwakeScripted<Game::Nation>("Nation"))
                registry->AddNation(nation, (*definitions)[i]);
        }
        logger->set_logEnabled(true);
    }

    Game::WorldRegistry* registry = nullptr;
};

void BM_GameNationTerritoryAndGeography(benchmark::State& state)
{
    GameNationWorldBenchEngine engine;
    if (engine.registry->GetNations().size() != engine.world.nations.size() ||
        engine.index->GetMapModeController()->GetViews().size() != engine.world.provinces.size())
    {
        state.SkipWithError("a nation or province view made no script instance");
        return;
    }
    for (auto _ : state)
    {
        // Three full passes, not one pass doing all three for each nation: neighbours are found
        // through the owners of adjacent provinces, so every nation has to hold its provinces
        // first, and distances and claims come when the territory is settled.
        for (Game::Nation* nation : engine.registry->GetNations())
            nation->RebuildProvincesFromMap();
        for (Game::Nation* nation : engine.registry->GetNations())
            nation->RebuildNeighbours();
        for (Game::Nation* nation : engine.registry->GetNations())
            nation->RefreshGeography();
        benchmark::DoNotOptimize(engine.registry);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(engine.world.nations.size()));
}
BENCHMARK(BM_GameNationTerritoryAndGeography)->Unit(benchmark::kMillisecond);

// ---- The reference: the same territory and geography in plain C++ --------------------------------------
struct PlainTerritoryProvince
{
    std::string key;
    int owner = -1;
    float economic = 0.0f;
    float second = 0.0f;
    int third = 0;
};

struct PlainTerritoryView
{
    std::string key;
    float x = 0.0f;
    float z = 0.0f;
    std::vector<int> neighbours;
    // The province now standing on this view, borrowed from the list of the nation that owns it;
    // null until a nation makes one there.
    PlainTerritoryProvince* province = nullptr;
};

struct PlainTerritoryNation
{
    std::string key;
    std::string capitalKey;
    std::vector<std::string> homes;
    std::vector<std::string> claims;
    std::vector<int> views;
    std::vector<std::unique_ptr<PlainTerritoryProvince>> provinces;
    // A view index, or -1 while the nation's capital has not been found among its own views. A
    // nation at -1 works out no distances and is left out of the others' distances too.
    int capital = -1;
    int economic = 0;
    int second = 0;
    int third = 0;
    float ratio = 0.0f;
    std::vector<int> neighbours;
    // Keyed by the index of the neighbouring nation: the provinces of that nation which touch this
    // one, each listed once.
    std::unordered_map<int, std::vector<PlainTerritoryProvince*>> borders;
    std::unordered_map<int, float> distances;
    // The provinces that stand behind the claim keys, looked up again in each pass because the
    // provinces themselves are made anew. The pointers are borrowed from the owning nations.
    std::vector<PlainTerritoryProvince*> claimed;
};

void BM_GamePlainNationTerritoryAndGeography(benchmark::State& state)
{
    const Game::WorldDescription world = GameBenchWorld();
    std::vector<PlainTerritoryView> views(world.provinces.size());
    std::unordered_map<std::string, int> viewByKey;
    std::unordered_map<std::string, PlainTerritoryProvince*> provinceByKey;
    for (size_t i = 0; i < world.provinces.size(); ++i)
    {
        const int32_t province = static_cast<int32_t>(i);
        views[i].key = Game::GeneratedProvinceKey(province);
        const VantoEngine::Vector3 centre = Game::GeneratedProvinceCentre(world, province);
        views[i].x = centre.x;
        views[i].z = centre.z;
        // Neighbours are kept as indices into this same vector; views are laid out in province
        // order, so the world's province numbers can be used directly.
        views[i].neighbours.assign(world.provinces[i].neighbours.begin(), world.provinces[i].neighbours.end());
        viewByKey[views[i].key] = province;
    }
    std::vector<PlainTerritoryNation> nations(world.nations.size());
    std::unordered_map<std::string, int> nationByHomeProvince;
    for (size_t n = 0; n < world.nations.size(); ++n)
    {
        nations[n].key = "n" + std::to_string(n);
        nations[n].capitalKey = Game::GeneratedProvinceKey(world.nations[n].capital);
        for (int32_t province : world.nations[n].provinces)
        {
            nations[n].homes.push_back(Game::GeneratedProvinceKey(province));
            // emplace keeps the first nation that names a province as its home, so a province on
            // two lists would still have one owner, and the later nation would pass it over in the
            // loop below.
            nationByHomeProvince.emplace(nations[n].homes.back(), static_cast<int>(n));
        }
        for (int32_t province : world.nations[n].claims)
            nations[n].claims.push_back(Game::GeneratedProvinceKey(province));
    }
    // The west edge is the mirror of the east edge, so x runs from -east to east and the map is
    // centred on 0. The distance step below uses both.
    const float east = Game::GeneratedEastEdgeX(world);
    const float west = -east;
    for (auto _ : state)
    {
        // The pointers in this map lead to the provinces of the pass before, which the loop below
        // frees, so the map is emptied first.
        provinceByKey.clear();
        for (size_t n = 0; n < nations.size(); ++n)
        {
            PlainTerritoryNation& nation = nations[n];
            nation.views.clear();
            nation.provinces.clear();
            nation.economic = nation.second = nation.third = 0;
            for (const std::string& home : nation.homes)
            {
                const auto view = viewByKey.find(home);
                const auto owner = nationByHomeProvince.find(home);
                // The province goes to this nation only if the map has a view with its key and the
                // owner table names this nation. The linear search that follows drops repeated
                // entries.
                if (view == viewByKey.end() || owner == nationByHomeProvince.end() ||
                    owner->second != static_cast<int>(n))
                    continue;
                if (std::find(nation.views.begin(), nation.views.end(), view->second) == nation.views.end())
                    nation.views.push_back(view->second);
            }
            // Puts the provinces in map order, whatever order the home list had; they are created
            // in this order below.
            std::sort(nation.views.begin(), nation.views.end());
            for (int v : nation.views)
            {
                // The capital counts only if it is among the nation's own views.
                if (views[static_cast<size_t>(v)].key == nation.capitalKey)
                    nation.capital = v;
            }
            for (int v : nation.views)
            {
                auto province = std::make_unique<PlainTerritoryProvince>();
                province->key = views[static_cast<size_t>(v)].key;
                province->owner = static_cast<int>(n);
                province->economic = 10.0f;
                province->second = 10.0f;
                province->third = 10;
                views[static_cast<size_t>(v)].province = province.get();
                provinceByKey[province->key] = province.get();
                // A province adds 10 to each of the three totals, so a nation of 20 ends at 200,
                // 200 and 200, and its ratio is 1.
                nation.economic += static_cast<int>(province->economic);
                nation.second += static_cast<int>(province->second);
                nation.third += province->third;
                nation.provinces.push_back(std::move(province));
            }
            // A nation without provinces has a second total of 0; its ratio is set to 0 and the
            // division is left out.
            nation.ratio = nation.second == 0 ? 0.0f : static_cast<float>(nation.economic) / nation.second;
        }
        for (size_t n = 0; n < nations.size(); ++n)
        {
            PlainTerritoryNation& nation = nations[n];
            nation.neighbours.clear();
            nation.borders.clear();
            for (int v : nation.views)
            {
                const std::vector<int>& adjacent = views[static_cast<size_t>(v)].neighbours;
                // Walks the adjacent views backwards, which decides the order in which neighbours
                // and border provinces are listed.
                for (auto entry = adjacent.rbegin(); entry != adjacent.rend(); ++entry)
                {
                    PlainTerritoryProvince* province = views[static_cast<size_t>(*entry)].province;
                    // Skips views without a province and borders inside the nation. The owners can
                    // be trusted to be this pass's, because the loop above has already gone over
                    // the whole world.
                    if (province == nullptr || province->owner == static_cast<int>(n))
                        continue;
                    std::vector<PlainTerritoryProvince*>& border = nation.borders[province->owner];
                    if (std::find(border.begin(), border.end(), province) == border.end())
                        border.push_back(province);
                    if (std::find(nation.neighbours.begin(), nation.neighbours.end(), province->owner) ==
                        nation.neighbours.end())
                        nation.neighbours.push_back(province->owner);
                }
            }
        }
        for (size_t n = 0; n < nations.size(); ++n)
        {
            PlainTerritoryNation& nation = nations[n];
            nation.distances.clear();
            if (nation.capital < 0)
                continue;
            const PlainTerritoryView& from = views[static_cast<size_t>(nation.capital)];
            for (size_t m = 0; m < nations.size(); ++m)
            {
                if (nations[m].capital < 0)
                    continue;
                const PlainTerritoryView& to = views[static_cast<size_t>(nations[m].capital)];
                // The map joins at its east and west edges, so the x distance is the shorter of
                // the direct way and the way over the edge. With edges at 100 and -100, points at
                // 90 and -80 are 170 apart directly and 10 + 20 = 30 across the edge.
                const float high = std::max(from.x, to.x);
                const float low = std::min(from.x, to.x);
                const float dx = std::min(high - low, std::fabs(high - east) + std::fabs(low - west));
                const float dz = from.z - to.z;
                // The nation itself is among the targets, at distance 0, since the inner loop does
                // not leave it out.
                nation.distances.emplace(static_cast<int>(m), std::sqrt(dz * dz + dx * dx));
            }
            nation.claimed.clear();
            for (const std::string& claim : nation.claims)
            {
                // A claim on a province that no nation made in this pass finds nothing and is left
                // out without an error.
                const auto found = provinceByKey.find(claim);
                if (found != provinceByKey.end())
                    nation.claimed.push_back(found->second);
            }
        }
        benchmark::DoNotOptimize(nations.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nations.size()));
}
BENCHMARK(BM_GamePlainNationTerritoryAndGeography)->Unit(benchmark::kMillisecond);

// ---- Days of play and the start of a new game ---------------------------------------------------------------
// Generated worlds of N nations with P provinces each (seed 7). A day is what the day driver runs for the
// nations: the clock's date step, the registry's tick (group 0) and every nation's day (group 3); one run
// plays ten years. The start is the registry's new-game work over a fresh world: the index, the map's
// views, the nations awake with their modules, their set-up, borders, geography, first state-set day and
// the provinces no nation holds.
constexpr int32_t kGameBenchTenYears = 3650;

Game::WorldDescription GameBenchWorldOf(int64_t nations, int64_t provincesEach)
{
    Game::WorldDescription world;
    const bool made =
        Game::WorldGenerator::Generate(7, static_cast<int32_t>(nations), static_cast<int32_t>(provincesEach), world);
    (void)made; // valid arguments
    return world;
}

// The set-up passes of a new game on the engine's nations, with the clock record's day groups.
void GameBenchSetUpNewGame(GameNationWorldBenchEngine& engine, Game::TimeGroup& nationsGroup)
{
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false); // a province without a view is reported once each
    // Set-up is finished for every nation before borders and fronts are refreshed over the whole
    // registry, and geography and the first state update follow after that. Each step reads what
    // the one before left on all nations, so the loops cannot be folded into one.
    for (Game::Nation* nation : engine.registry->GetNations())
    {
        nation->FinishSetUp(true);
        nationsGroup.Add(nation);
    }
    engine.registry->RefreshBordersAndFronts();
    for (Game::Nation* nation : engine.registry->GetNations())
    {
        nation->RefreshGeography();
        nation->GetStateSet()->DailyUpdate();
    }
    engine.index->CreateProvinces(1);
    logger->set_logEnabled(true);
}

struct GameBenchClock
{
    // Publishes the clock as the one the time groups use, for as long as this object lives. Two
    // such objects at a time would share that one slot, and the first to go would clear it for the
    // other.
    GameBenchClock()
    {
        clock = static_cast<Game::GameClock*>(scriptrt::ObjectNew(Game::GameClock::StaticClass()));
        nations = static_cast<Game::TimeGroup*>(scriptrt::ObjectNew(Game::TimeGroup::StaticClass()));
        nations->id = Game::Nation::TimeGroupId;
        nations->daily = true;
        Game::TimeGroup::SetClock(clock);
    }
    ~GameBenchClock() { Game::TimeGroup::SetClock(nullptr); }

    Game::GameClock* clock = nullptr;
    Game::TimeGroup* nations = nullptr;
};

void BM_GameNationDays(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(state.range(0), state.range(1)));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    GameBenchSetUpNewGame(engine, *days.nations);
    for (auto _ : state)
    {
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            // The date moves first, so the registry and then the nations work on the new day. The
            // nations are not ticked by the registry's step; they hang in their own group.
            days.clock->AdvanceDay();
            engine.registry->Tick();
            days.nations->Tick();
        }
    }
    // Compares the clock with the days asked for, 3,650 for the single iteration that is
    // registered. A day lost on the way marks the run as failed.
    if (days.clock->GetDay() != kGameBenchTenYears * static_cast<int32_t>(state.iterations()))
        state.SkipWithError("the clock did not count every day");
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
}
// Ten worlds, five nation counts by two province counts, from 50 provinces up to 10,000. With more
// than one iteration the second would time years 11 to 20 of the same world and not the first ten
// again.
BENCHMARK(BM_GameNationDays)
    ->ArgsProduct({{10, 50, 100, 250, 500}, {5, 20}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same days with every nation running several orders: two action orders toward its neighbours in
// the list (prepare 3, active 12, cool down 6, one effect each) kept going, and a chain of six items
// (prepare 4, one effect and an upkeep each) started in turn, the completed chain revoked whole once
// it is done. Beside the plain days above, the ratio is what the items cost.
Game::NationActionDefinition* GameBenchItemEffect()
{
    // Adds 1 to the Value of the kind-7 module. It is tracked as reversible, so the 1 can be taken
    // out again when the order ends or the item is revoked, and the value does not climb for ten
    // years.
    Game::NationActionDefinition* effect = Game::NationActionDefinition::New();
    effect->kind = 7;
    effect->operation = Game::kModifierAdd;
    effect->amount = 1.0f;
    effect->tracking = Game::NationActionDefinition::kTrackingReversed;
    effect->key = scriptrt::StringNew("Value");
    return effect;
}

void BM_GameNationDaysWithItems(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(state.range(0), state.range(1)));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    auto* items = static_cast<Game::ItemRegistry*>(scriptrt::ObjectNew(Game::ItemRegistry::StaticClass()));
    items->Awake();
    Game::ScenarioItemData* data = Game::ScenarioItemData::New();
    Game::ItemCategory* category = Game::ItemCategory::New();
    Game::ItemNode* parent = nullptr;
    // The first node becomes a root and each later one the child of the node before, so the six
    // form a single chain. The day loop starts an item only when its predecessor is done, which
    // makes them run one after another.
    for (int32_t i = 0; i < 6; ++i)
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = scriptrt::StringNew(("item" + std::to_string(i)).c_str());
        node->duration = 4;
        node->afterDays = 2;
        node->resourceUpkeep = 1;
        node->actions->Add(GameBenchItemEffect());
        (parent == nullptr ? category->rootNodes : parent->children)->Add(node);
        parent = node;
    }
    data->categories->Add(category);
    // The day loop keeps at most two action orders and one item running for a nation, and three
    // slots are enough for that.
    data->slotCount = 3;
    data->BuildTrees(*items);
    Game::ItemRegistryEntry* actions[2] = {};
    for (int32_t i = 0; i < 2; ++i)
    {
        actions[i] = Game::ItemRegistryEntry::New();
        actions[i]->kind = 40 + i;
        actions[i]->name = scriptrt::StringNew(("action" + std::to_string(i)).c_str());
        actions[i]->duration = 3;
        actions[i]->effectDays = 12;
        actions[i]->afterDays = 6;
        actions[i]->effects->Add(GameBenchItemEffect());
        items->actionEntries->Add(actions[i]);
    }
    // Runs after the item trees and the two action entries are in the registry, and before the
    // nations' set-up and their item modules, which work with what is registered.
    items->Initialize();
    // Process-wide state, published before the new game's set-up and emptied after the loop. Left
    // in place, it would hand the next benchmark a registry and items that belong to this one.
    Game::SetSessionlessModuleWorld({nullptr, nullptr, engine.registry, nullptr, items});
    GameBenchSetUpNewGame(engine, *days.nations);
    const Game::GameList<Game::Nation*>& nations = engine.registry->GetNations();
    std::vector<Game::NationItemModule*> modules;
    // Collected once so that the day loop reaches a module by its nation's position; modules[n]
    // belongs to nations[n], and both lists have to keep this order.
    for (Game::Nation* nation : nations)
        modules.push_back(Game::NationItemModule::Of(
            Game::NationModuleRegistry::CreateModule(Game::NationItemModule::kKind, nation, 0)));
    int64_t started = 0;
    for (auto _ : state)
    {
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            days.clock->AdvanceDay();
            engine.registry->Tick();
            days.nations->Tick();
            for (size_t n = 0; n < modules.size(); ++n)
            {
                Game::NationItemModule* module = modules[n];
                for (int32_t i = 0; i < 2; ++i)
                {
                    // The two targets are the next nations in the list, wrapping at its end: with
                    // 50 nations, nation 49 aims at 0 and 1. An order is started again once the
                    // module lists none of that kind on that target.
                    Game::Nation* target = nations[(n + 1 + static_cast<size_t>(i)) % nations.size()];
                    if (!module->HasOrderByKindAndTarget(actions[i]->GetKind(), target) &&
                        module->StartOrder(actions[i], target, nullptr, false, -1) != nullptr)
                        ++started;
                }
                // Looks for item orders apart from the two actions, so a running action does not
                // hold up the chain while a running item does.
                const bool itemRunning =
                    std::any_of(module->orders.begin(), module->orders.end(),
                                [](const Game::ItemOrder* order) { return order->entry->IsItemLike(); });
                if (module->GetFreeSlots() <= 0 || itemRunning)
                    continue;
                // Stays true only if every entry is completed. The first entry that can start is
                // started and ends the search; an entry that is neither startable nor completed
                // also clears the flag. With items 0 to 2 completed, item 3 is started and the
                // loop stops there.
                bool chainDone = true;
                for (Game::NationItemEntry* item : module->entries)
                    if (item->IsNotStarted() && item->IsPredecessorDone())
                    {
                        module->StartEntry(item);
                        ++started;
                        chainDone = false;
                        break;
                    }
                    else if (!item->IsCompleted())
                        chainDone = false;
                // The empty list is excluded because it would leave chainDone true and front()
                // needs an entry. Revoking from the first entry takes back the chain, and on a
                // later day its first item can start again.
                if (chainDone && !module->entries.empty())
                    module->RevokeChain(module->entries.front()->GetIdentifier());
            }
        }
    }
    Game::SetSessionlessModuleWorld({});
    if (days.clock->GetDay() != kGameBenchTenYears * static_cast<int32_t>(state.iterations()))
        state.SkipWithError("the clock did not count every day");
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
    // Counts actions and items together, started over the whole run. A figure near zero would show
    // that the days were no busier than the plain ones.
    state.counters["orders"] = static_cast<double>(started);
}
BENCHMARK(BM_GameNationDaysWithItems)
    ->ArgsProduct({{50}, {5}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_GameNewGameStart(benchmark::State& state)
{
    // The world is generated once, outside the loop. An iteration copies it into its engine, and
    // that copy is inside the timing.
    const Game::WorldDescription world = GameBenchWorldOf(state.range(0), state.range(1));
    for (auto _ : state)
    {
        // On the stack, where the collector sees the engine's managed references.
        std::optional<GameNationWorldBenchEngine> engine;
        GameBenchClock days;
        engine.emplace(world);
        GameBenchSetUpNewGame(*engine, *days.nations);
        benchmark::DoNotOptimize(engine->registry);
        // Tearing the engine down is kept out of the figure. The reset stands here and is not left
        // to the end of the scope, because there it would run after the timer had been started
        // again.
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameNewGameStart)
    ->ArgsProduct({{10, 50, 100, 250, 500}, {5, 20}})
    ->ArgNames({"N", "P"})
    ->Unit(benchmark::kMillisecond);

// ---- Relations between nations ------------------------------------------------------------------------
// N nations of one province each with their relations component built (N × (N - 1) / 2 pair records).
struct GameRelationsBench
{
    explicit GameRelationsBench(int64_t nations) : engine(GameBenchWorldOf(nations, 1))
    {
        relations = engine.AddAwakeScripted<Game::NationRelations>("Relations");
        if (relations == nullptr)
            return;
        relations->BindWorld(engine.registry, nullptr);
        // Both readings follow a collection, so garbage from the set-up is not counted. Heap size
        // less free bytes is what is in use, and its growth over Rebuild is the size of the pair
        // table. With 500 nations that table has 124,750 pairs.
        GC_gcollect();
        const size_t before = GC_get_heap_size() - GC_get_free_bytes();
        relations->Rebuild();
        GC_gcollect();
        tableBytes = static_cast<double>(GC_get_heap_size() - GC_get_free_bytes() - before);
    }

    // The constructor returns early when the relations made no instance and leaves tableBytes at
    // 0. The benchmarks ask here first and return on false, before they use the pointer.
    bool Ready(benchmark::State& state) const
    {
        if (relations != nullptr && engine.registry->GetNations().size() == engine.world.nations.size())
            return true;
        state.SkipWithError("a nation or the relations made no script instance");
        return false;
    }

    GameNationWorldBenchEngine engine;
    Game::NationRelations* relations = nullptr;
    double tableBytes = 0.0;
};

// Every factor rule on every pair, as at set-up and load.
void BM_GameRelationsFullPass(benchmark::State& state)
{
    GameRelationsBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
        bench.relations->ProcessPairs(true);
    const int64_t pairs = bench.relations->GetPairs().Count();
    state.SetItemsProcessed(state.iterations() * pairs);
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["table_bytes"] = bench.tableBytes;
    // The growth measured in the constructor spread over the pairs. It depends on the collector's
    // own rounding of block sizes, so it can lie above the plain size of a record.
    state.counters["bytes_per_pair"] = bench.tableBytes / static_cast<double>(pairs);
}
BENCHMARK(BM_GameRelationsFullPass)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// ---- Bloc scoring --------------------------------------------------------------------------------------
// N nations of one province each after a new game's set-up, one leadership founded per eight nations:
// the monthly full recompute (every nation scored against every leadership, breakdowns and shares, the
// totals paid out), beside the same scores a plain C++ program would compute over arrays (distances and
// relations read once into vectors, scores and sums into vectors).
struct GameBlocScoringBench
{
    explicit GameBlocScoringBench(int64_t nations) : engine(GameBenchWorldOf(nations, 1))
    {
        relations = engine.AddAwakeScripted<Game::NationRelations>("Relations");
        scoring = engine.AddAwakeScripted<Game::BlocScoring>("Scoring");
        if (relations == nullptr || scoring == nullptr)
            return;
        relations->BindWorld(engine.registry, nullptr);
        // The world is published before the nations' set-up and the founding of the leaderships.
        // The relations are made part of it here but filled only after the set-up, by Rebuild.
        Game::SetSessionlessModuleWorld({nullptr, nullptr, engine.registry, nullptr, nullptr, relations});
        GameBenchSetUpNewGame(engine, *days.nations);
        relations->Rebuild();
        const Game::GameList<Game::Nation*>& all = engine.registry->GetNations();
        // Every eighth nation from the first: 50 nations give leaders 0, 8 and so on up to 48,
        // that is 7, and 500 give 63. The null test passes over a nation without a leadership
        // object.
        for (size_t i = 0; i < all.size(); i += 8)
            if (Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(all[i]))
                leadership->BeginLeading(true);
    }
    // The published world points to this object's registry and relations, so it is withdrawn when
    // they go.
    ~GameBlocScoringBench() { Game::SetSessionlessModuleWorld({}); }

    bool Ready(benchmark::State& state) const
    {
        // An empty list of leaderships also counts as a failed set-up: there would be nothing to
        // score, and the item count would be 0. The first test guards the second, as scoring may
        // be null.
        if (scoring != nullptr && !scoring->GetLeaderships().empty() &&
            engine.registry->GetNations().size() == engine.world.nations.size())
            return true;
        state.SkipWithError("a nation, the relations or the scoring made no script instance");
        return false;
    }

    GameNationWorldBenchEngine engine;
    GameBenchClock days;
    Game::NationRelations* relations = nullptr;
    Game::BlocScoring* scoring = nullptr;
};

void BM_GameBlocScoringRecompute(benchmark::State& state)
{
    GameBlocScoringBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
        bench.scoring->Recompute();
    state.counters["leaderships"] = static_cast<double>(bench.scoring->GetLeaderships().size());
    // One item is a nation scored against a leadership: 500 nations and 63 leaderships make 31,500
    // for a pass.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.engine.registry->GetNations().size() *
                                                                      bench.scoring->GetLeaderships().size()));
}
BENCHMARK(BM_GameBlocScoringRecompute)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

void BM_GamePlainBlocScoringRecompute(benchmark::State& state)
{
    GameBlocScoringBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    const Game::GameList<Game::Nation*>& all = bench.engine.registry->GetNations();
    const Game::GameList<Game::BlocLeadership*>& leaders = bench.scoring->GetLeaderships();
    const size_t n = all.size();
    const size_t l = leaders.size();
    // Flat tables with a row for each nation and a column for each leadership: nation j and
    // leadership k meet at j * l + k. What the timed loop needs from the model, apart from the
    // curves and points, is read here once.
    std::vector<float> distance(n * l);
    std::vector<float> relation(n * l);
    std::vector<uint8_t> sameCivilisation(n * l);
    std::vector<uint8_t> isOwner(n * l);
    std::vector<uint8_t> leads(n);
    std::vector<int32_t> economy(n);
    for (size_t j = 0; j < n; ++j)
    {
        leads[j] = Game::BlocLeadership::OfNation(all[j])->IsActive() ? 1 : 0;
        economy[j] = Game::Nation::GetEconomicValue(all[j]->GetStateSet()->GetEconomyModule());
        for (size_t k = 0; k < l; ++k)
        {
            Game::Nation* owner = leaders[k]->GetNation();
            distance[j * l + k] = owner->GetDistanceTo(all[j]);
            relation[j * l + k] = bench.relations->GetRelation(owner, all[j]);
            // Civilisations are compared by identity, so two nations that both have none count as
            // the same.
            sameCivilisation[j * l + k] = owner->GetPrimaryCivilisation() == all[j]->GetPrimaryCivilisation();
            isOwner[j * l + k] = owner == all[j];
        }
    }
    std::vector<float> scores(n * l);
    std::vector<float> sums(n);
    const Game::BlocScoring& settings = *bench.scoring;
    for (auto _ : state)
    {
        int64_t world = 0;
        // Both loops run from the back, with the test before the decrement so that the unsigned
        // indices stop at 0. The row offset j * l is the same for the whole inner loop, so scores
        // are written in one stretch of memory.
        for (size_t j = n; j-- > 0;)
        {
            world += economy[j];
            float sum = 0.0f;
            for (size_t k = l; k-- > 0;)
            {
                const size_t at = j * l + k;
                // The owner of a leadership gets its own points and the shared-civilisation points
                // in any case. Another nation gets the latter only if the civilisations match, and
                // the leadership points only if it has an active leadership of its own.
                float raw = isOwner[at] ? settings.selfPoints + settings.sameCivilisationPoints
                                        : (sameCivilisation[at] ? settings.sameCivilisationPoints : 0.0f) +
                                              (leads[j] ? settings.ownLeadershipPoints : 0.0f);
                // The owner is scored at distance 0 to itself. These two curves are still the
                // game's own, so the plain figure includes the price of evaluating them.
                raw += Game::CurveValueOrZero(settings.distanceCurve, isOwner[at] ? 0.0f : distance[at]) +
                       Game::CurveValueOrZero(settings.relationCurve, relation[at]);
                // A negative raw score counts as 0, so a leadership that a nation dislikes cannot
                // pull down the nation's sum over the others.
                scores[at] = std::max(0.0f, raw * settings.scoreMultiplier);
                sum += scores[at];
            }
            sums[j] = sum;
        }
        benchmark::DoNotOptimize(world);
        benchmark::DoNotOptimize(scores.data());
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n * l));
}
BENCHMARK(BM_GamePlainBlocScoringRecompute)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// Every nation's ties toward every other nation recomputed (the monthly step of all nations), on a
// generated world of N nations with their capitals, every fourth nation at war with the next and blocs
// of eight; beside the same parts computed by a plain C++ program over std::vector (economies, capital
// positions, bloc ids and a war matrix read out of the world once).
struct GameTiesBench
{
    explicit GameTiesBench(int64_t nations) : engine(GameBenchWorldOf(nations, 1))
    {
        blocs = engine.AddAwakeScripted<Game::BlocManager>("Blocs");
        wars = engine.AddAwakeScripted<Game::WarManager>("Wars");
        if (blocs == nullptr || wars == nullptr)
            return;
        // Registry, blocs and wars are published first, because the set-up, the blocs and the wars
        // made below work with them. The ties are set up last, when the blocs and wars they depend
        // on exist.
        Game::SessionlessModuleWorld world;
        world.registry = engine.registry;
        world.blocs = blocs;
        world.wars = wars;
        Game::SetSessionlessModuleWorld(world);
        GameBenchSetUpNewGame(engine, *days.nations);
        const Game::GameList<Game::Nation*>& all = engine.registry->GetNations();
        // A bloc gets a leader and at least one member, hence the i + 1: with 50 nations the last
        // bloc starts at 48 and has two nations. In a world of 49, nation 48 would stay without a
        // bloc.
        for (size_t i = 0; i + 1 < all.size(); i += 8)
        {
            Game::Bloc* bloc = Game::Bloc::New(blocs);
            bloc->AssignLeader(all[i]);
            for (size_t j = i + 1; j < std::min(all.size(), i + 8); ++j)
                bloc->AddMember(all[j], true);
        }
        // The wars are 0 against 1, 4 against 5 and so on. Both sides of such a war are in the
        // same bloc of eight, so the plain count below gives their ties a bloc part but neither a
        // peace nor a distance part.
        for (size_t i = 0; i + 1 < all.size(); i += 4)
            wars->StartWar(all[i], all[i + 1], false, false);
        for (Game::Nation* nation : all)
            nation->GetStateSet()->GetTiesModule()->SetUpTies(engine.registry, wars, settings);
    }
    ~GameTiesBench() { Game::SetSessionlessModuleWorld({}); }

    bool Ready(benchmark::State& state) const
    {
        if (wars != nullptr && engine.registry->GetNations().size() == engine.world.nations.size())
            return true;
        state.SkipWithError("a nation, the blocs or the wars made no script instance");
        return false;
    }

    GameNationWorldBenchEngine engine;
    GameBenchClock days;
    Game::BlocManager* blocs = nullptr;
    Game::WarManager* wars = nullptr;
    Game::NationTieSettings settings;
};

void BM_GameTiesRecompute(benchmark::State& state)
{
    GameTiesBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    const Game::GameList<Game::Nation*>& all = bench.engine.registry->GetNations();
    for (auto _ : state)
        for (Game::Nation* nation : all)
            nation->GetStateSet()->GetTiesModule()->RecomputeTies(bench.engine.registry, bench.wars, bench.settings);
    // A nation has no tie with itself, so a pass is N x (N - 1) ties: 249,500 for 500 nations.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(all.size() * (all.size() - 1)));
}
BENCHMARK(BM_GameTiesRecompute)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

void BM_GamePlainTiesRecompute(benchmark::State& state)
{
    GameTiesBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    const Game::GameList<Game::Nation*>& all = bench.engine.registry->GetNations();
    const size_t n = all.size();
    struct PlainNation
    {
        double economy = 0.0;
        bool hasCapital = false;
        float x = 0.0f, y = 0.0f, z = 0.0f;
        // Used as an identity and not followed; null means no bloc.
        const void* bloc = nullptr;
    };
    struct PlainTie
    {
        float share = 0.0f, peace = 0.0f, bloc = 0.0f, distance = 0.0f;
    };
    std::vector<PlainNation> nations(n);
    // A full matrix with a row for each nation, filled before timing, so the loop reads one byte
    // where the game asks the war manager. It holds chars because a vector of bool would pack them
    // into bits.
    std::vector<char> atWar(n * n, 0);
    for (size_t i = 0; i < n; ++i)
    {
        PlainNation& plain = nations[i];
        plain.economy = Game::Nation::GetEconomicValue(all[i]->GetStateSet()->GetEconomyModule());
        // A nation without a capital view keeps its economy and the defaults for the rest, and
        // hasCapital at false rules it out of the distance part.
        if (const Game::ProvinceView* capital = all[i]->GetCapitalView())
        {
            const VantoEngine::Vector3 at = capital->GetAnchorPosition();
            plain = {plain.economy, true, at.x, at.y, at.z, all[i]->GetBloc()};
        }
        for (size_t j = 0; j < n; ++j)
            atWar[i * n + j] = bench.wars->FindWar(all[i], all[j]) != nullptr;
    }
    std::vector<std::vector<PlainTie>> ties(n, std::vector<PlainTie>(n));
    const Game::NationTieSettings& s = bench.settings;
    for (auto _ : state)
    {
        for (size_t owner = 0; owner < n; ++owner)
        {
            double world = 0.0;
            // The owner's economy is left out of the world it is compared with. With economies of
            // 100, 200 and 100 the first nation's ties weigh 200 / 300 = 0.67 and 100 / 300 =
            // 0.33, so the shares of one owner add up to 1.
            for (size_t j = 0; j < n; ++j)
                if (j != owner)
                    world += nations[j].economy;
            for (size_t j = 0; j < n; ++j)
            {
                if (j == owner)
                    continue;
                PlainTie& tie = ties[owner][j];
                // If no other nation has an economy, the share is 0 and nothing is divided.
                // Otherwise it is held to 0..1.
                tie.share =
                    world != 0.0 ? std::clamp(static_cast<float>(nations[j].economy / world), 0.0f, 1.0f) : 0.0f;
                // Needs a bloc on the owner's side before the two are compared, since two nations
                // without one have equal null pointers and would otherwise pass as partners.
                tie.bloc = nations[owner].bloc != nullptr && nations[owner].bloc == nations[j].bloc
                               ? tie.share * s.blocFactor
                               : 0.0f;
                tie.peace = 0.0f;
                tie.distance = 0.0f;
                // Peace and distance were set to 0 just above because the table is reused between
                // passes; a pair at war keeps those zeros and skips the rest.
                if (atWar[owner * n + j])
                    continue;
                tie.peace = tie.share * s.peaceFactor;
                if (!nations[owner].hasCapital || !nations[j].hasCapital)
                    continue;
                const float dx = nations[owner].x - nations[j].x;
                const float dy = nations[owner].y - nations[j].y;
                const float dz = nations[owner].z - nations[j].z;
                const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
                if (d > s.nearDistance)
                    tie.distance = d > s.farDistance ? s.distanceFactor
                                                     : (d - s.nearDistance) / (s.farDistance - s.nearDistance) *
                                                           tie.share * s.distanceFactor;
            }
        }
        benchmark::DoNotOptimize(ties.data());
        // The ties are plain memory that this function does not read again, so without the barrier
        // the compiler could drop the stores of all passes but the last.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n * (n - 1)));
}
BENCHMARK(BM_GamePlainTiesRecompute)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// The alert monitor's check once its producers are made (what each of its ticks in play runs), over the ties world of N
// nations with the first nation the player's (at war with the second, in a bloc of eight): the general, war, item and
// module producers' checks.
void BM_GameAlertMonitorTick(benchmark::State& state)
{
    GameTiesBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    auto* notifications = bench.engine.AddAwakeScripted<Game::NotificationManager>("Notifications");
    Game::Nation* player = bench.engine.registry->GetNations().front();
    if (notifications == nullptr || notifications->GetSettings() == nullptr)
    {
        state.SkipWithError("the notification manager or its alert monitor made no script instance");
        return;
    }
    // Replaces the world that the ties set-up published, now with a player and the notifications
    // in it. The ties bench still withdraws it when it is destroyed, so the early returns below
    // need no clean-up of their own.
    Game::SessionlessModuleWorld world;
    world.registry = bench.engine.registry;
    world.player = player;
    world.blocs = bench.blocs;
    world.wars = bench.wars;
    world.notifications = notifications;
    Game::SetSessionlessModuleWorld(world);
    player->SetIsPlayer(true);
    // Makes the producers that the timed loop checks, for the nation just marked as the player. On
    // failure there would be nothing to check, and the benchmark stops here.
    if (!notifications->SetUpSources(Game::GameSession::kStatePlaying, player, bench.engine.registry))
    {
        state.SkipWithError("the producers were not made");
        return;
    }
    Game::AlertMonitor* monitor = notifications->GetSettings();
    for (auto _ : state)
        monitor->CheckProducers();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GameAlertMonitorTick)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);

// One clock tick of the batch (batch size 1: about one row).
void BM_GameRelationsBatchTick(benchmark::State& state)
{
    // Consecutive passes do not repeat the same work: a tick takes the batch on from where the
    // last one ended, so the figure is a mean over the rows it went through.
    GameRelationsBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
        bench.relations->Tick();
}
BENCHMARK(BM_GameRelationsBatchTick)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

// Every pair's relation looked up by its two indices: the table a user would otherwise pick is the
// plain case below.
void BM_GameRelationsLookUpEveryPair(benchmark::State& state)
{
    GameRelationsBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        float sum = 0.0f;
        // b starts above a, so a pair is looked up once and no nation is paired with itself: 500
        // nations make 500 x 499 / 2 = 124,750 lookups.
        for (int32_t a = 0; a < count; ++a)
        {
            for (int32_t b = a + 1; b < count; ++b)
                sum += bench.relations->GetRelationByIndex(a, b);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count * (count - 1) / 2);
}
BENCHMARK(BM_GameRelationsLookUpEveryPair)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// The reference: std::unordered_map by the same 64-bit key, the twenty factors inline, the same total.
struct PlainRelationPair
{
    // The factors lie inside the map's node, so summing them follows no further pointer once the
    // pair is found.
    float factors[Game::kRelationFactorCount] = {};
};

void BM_GamePlainRelationsLookUpEveryPair(benchmark::State& state)
{
    const auto count = static_cast<int32_t>(state.range(0));
    std::unordered_map<uint64_t, PlainRelationPair> pairs;
    // Fills the map before timing with the same two loops that later read it. The factors stay at
    // 0, which does not make the sum cheaper, because the loop adds them all the same.
    for (int32_t a = 0; a < count; ++a)
    {
        for (int32_t b = a + 1; b < count; ++b)
            pairs.emplace(Game::MakeRelationPairKey(a, b), PlainRelationPair{});
    }
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t a = 0; a < count; ++a)
        {
            for (int32_t b = a + 1; b < count; ++b)
            {
                // Followed without a test, because the map holds every key that these two loops
                // can ask for.
                const auto found = pairs.find(Game::MakeRelationPairKey(a, b));
                // A relation starts at 50, takes its factors on top and is held to 0..100. With
                // the zero factors stored above, each pair gives 50.
                float total = 50.0f;
                for (float factor : found->second.factors)
                    total += factor;
                sum += std::clamp(total, 0.0f, 100.0f);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count * (count - 1) / 2);
}
BENCHMARK(BM_GamePlainRelationsLookUpEveryPair)
    ->Arg(50)
    ->Arg(250)
    ->Arg(500)
    ->ArgName("N")
    ->Unit(benchmark::kMillisecond);

// ---- Bloc proposals ----------------------------------------------------------------------------------
// A day of the computer nations' bloc behaviour asking, for every neighbour, whether a proposal may be
// made: N nations of five provinces with their borders, relations and main states, and a bloc of four
// every eight nations. The plain case does the same tests over plain structs and the map of the
// relations case above.
constexpr int32_t kGameBenchBlocEvery = 8;
constexpr int32_t kGameBenchBlocSize = 4;

struct GameProposalBench
{
    // The new game's set-up comes first, because the loops below walk the neighbours it finds. A
    // missing relations or bloc object ends the constructor before it is used, and Ready() reports
    // it.
    explicit GameProposalBench(int64_t nations) : engine(GameBenchWorldOf(nations, 5))
    {
        GameBenchSetUpNewGame(engine, *days.nations);
        relations = engine.AddAwakeScripted<Game::NationRelations>("Relations");
        blocs = engine.AddAwakeScripted<Game::BlocManager>("Blocs");
        if (relations == nullptr || blocs == nullptr)
            return;
        // The relations are bound and built before the bloc manager is given them, and both before
        // a relation is changed or a bloc is founded.
        relations->BindWorld(engine.registry, nullptr);
        relations->Rebuild();
        blocs->BindWorld(engine.registry, relations);
        blocs->ownStrengthWeight = 0.5f;
        blocs->memberStrengthWeight = 0.25f;
        blocs->defaultRequiredRelation = 40.0f;
        const Game::GameList<Game::Nation*>& all = engine.registry->GetNations();
        // Values vary with the index: nation 12 gets an offset of 10 + 5 = 15 and a value of 5 + 1
        // = 6. The relation step is (i * 37) % 50, which is 11 for nation 3, and the index test
        // below moves a pair from its lower side only.
        for (size_t i = 0; i < all.size(); ++i)
        {
            if (Game::MainStateModule* state =
                    all[i]->GetModuleHost() != nullptr ? all[i]->GetModuleHost()->GetMainState() : nullptr)
            {
                state->capacityOffset = static_cast<int32_t>(10 + i % 7);
                state->SetValue(static_cast<int32_t>(5 + i % 11));
            }
            // Relations spread over 0..100: some pairs pass the threshold, some do not.
            for (Game::Nation* neighbour : all[i]->GetNeighbours())
                if (neighbour->GetIndex() > all[i]->GetIndex())
                    relations->AddAccumulated(all[i], neighbour, static_cast<float>((i * 37) % 50));
        }
        // Four nations in a row form a bloc at 0, 8, 16 and so on, and the bound keeps each bloc
        // full: with 50 nations the last one starts at 40, because 48 + 4 is past the end. The
        // nations between stay without a bloc, so the test meets both cases.
        for (size_t first = 0; first + kGameBenchBlocSize <= all.size(); first += kGameBenchBlocEvery)
        {
            Game::Bloc* bloc = Game::Bloc::New(blocs);
            bloc->AssignLeader(all[first]);
            for (int32_t k = 1; k < kGameBenchBlocSize; ++k)
                bloc->AddMember(all[first + static_cast<size_t>(k)], true);
        }
    }

    bool Ready(benchmark::State& state) const
    {
        if (relations != nullptr && blocs != nullptr &&
            engine.registry->GetNations().size() == engine.world.nations.size())
            return true;
        state.SkipWithError("a nation, the relations or the bloc manager made no script instance");
        return false;
    }

    GameNationWorldBenchEngine engine;
    GameBenchClock days;
    Game::NationRelations* relations = nullptr;
    Game::BlocManager* blocs = nullptr;
};

void BM_GameBlocProposalDay(benchmark::State& state)
{
    GameProposalBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    int64_t asked = 0;
    for (auto _ : state)
    {
        int32_t acceptable = 0;
        // Reset for each day, so after the loop it holds the tests of one day; the item count
        // multiplies it by the iterations.
        asked = 0;
        for (Game::Nation* nation : bench.engine.registry->GetNations())
        {
            // Only computer nations ask. The target may still be any neighbour, the player's
            // nation included.
            if (nation->IsPlayer())
                continue;
            for (Game::Nation* neighbour : nation->GetNeighbours())
            {
                acceptable += bench.blocs->IsProposalAcceptable(nation, neighbour) ? 1 : 0;
                ++asked;
            }
        }
        benchmark::DoNotOptimize(acceptable);
    }
    state.SetItemsProcessed(state.iterations() * asked);
    state.counters["tests_per_day"] = static_cast<double>(asked);
}
BENCHMARK(BM_GameBlocProposalDay)->Arg(50)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);

// The same tests over plain records: per nation its strength, capacity, ready day and bloc, per bloc its
// members and threshold, the relations by their 64-bit pair key with the twenty factors inline.
struct PlainProposalNation
{
    int32_t strength = 0;
    int32_t capacity = 0;
    // The first day on which the nation may propose again; the test compares it with the clock's
    // day, and the day itself already counts.
    int32_t readyDay = 0;
    // An index into the vector of blocs, with -1 for a nation without one, so 0 is a real bloc and
    // has to be tested with >= 0.
    int32_t bloc = -1;
    std::vector<int32_t> neighbours;
};

struct PlainProposalBloc
{
    // Nation indices, the asking nation among them; the strength test leaves it out when it goes
    // over its fellow members.
    std::vector<int32_t> members;
    float requiredRelation = 0.0f;
};

void BM_GamePlainProposalDay(benchmark::State& state)
{
    GameProposalBench bench(state.range(0));
    if (!bench.Ready(state))
        return;
    const Game::GameList<Game::Nation*>& all = bench.engine.registry->GetNations();
    std::vector<PlainProposalNation> nations(all.size());
    std::vector<PlainProposalBloc> blocs;
    std::unordered_map<uint64_t, PlainRelationPair> pairs;
    for (size_t i = 0; i < all.size(); ++i)
    {
        // A nation without a main state takes part with strength and capacity 0.
        Game::MainStateModule* main =
            all[i]->GetModuleHost() != nullptr ? all[i]->GetModuleHost()->GetMainState() : nullptr;
        nations[i].strength = main != nullptr ? main->GetValue() : 0;
        nations[i].capacity = main != nullptr ? main->GetCapacity() : 0;
        nations[i].readyDay = all[i]->GetBlocReadyDay();
        for (Game::Nation* neighbour : all[i]->GetNeighbours())
        {
            nations[i].neighbours.push_back(neighbour->GetIndex());
            PlainRelationPair pair;
            // The relation is stored as its distance from 50 in one factor while the others stay
            // 0, so the timed sum gives the same number back: 62 is kept as 12 and read as 50 +
            // 12. The loop still has all the factors to add.
            pair.factors[0] = bench.relations->GetRelation(all[i], neighbour) - 50.0f;
            // Stored from the asking nation's side. The timed loop asks with the same two numbers
            // in the same order, so its lookup cannot come back empty.
            pairs.emplace(Game::MakeRelationPairKey(all[i]->GetIndex(), neighbour->GetIndex()), pair);
        }
    }
    for (const Game::Bloc* bloc : bench.blocs->GetBlocs())
    {
        PlainProposalBloc plain;
        plain.requiredRelation = bloc->GetRequiredRelation();
        for (const Game::Nation* member : bloc->GetMembers())
        {
            plain.members.push_back(member->GetIndex());
            // blocs.size() is the index this bloc will get when it is pushed a few lines down;
            // pushing it earlier would shift the number by one.
            nations[static_cast<size_t>(member->GetIndex())].bloc = static_cast<int32_t>(blocs.size());
        }
        blocs.push_back(plain);
    }
    // The three settings are read out once, as constants of the loop. Nothing in the loop changes
    // them or the day.
    const float own = bench.blocs->ownStrengthWeight;
    const float member = bench.blocs->memberStrengthWeight;
    const float fallback = bench.blocs->defaultRequiredRelation;
    const int32_t today = bench.days.clock->GetDay();
    int64_t asked = 0;
    for (auto _ : state)
    {
        int32_t acceptable = 0;
        asked = 0;
        for (size_t i = 0; i < nations.size(); ++i)
        {
            const PlainProposalNation& from = nations[i];
            for (int32_t target : from.neighbours)
            {
                ++asked;
                const PlainProposalNation& to = nations[static_cast<size_t>(target)];
                // The pair comes from this nation's own neighbour list, and the set-up stored an
                // entry for each name on it, so the result is used without a test for the end.
                const auto found = pairs.find(Game::MakeRelationPairKey(static_cast<int32_t>(i), target));
                float total = 50.0f;
                for (float factor : found->second.factors)
                    total += factor;
                const float relation = std::clamp(total, 0.0f, 100.0f);
                // The threshold comes from the target's bloc if it has one, else from the asking
                // nation's bloc, else it is the default of 40.
                float threshold = fallback;
                if (to.bloc >= 0)
                    threshold = blocs[static_cast<size_t>(to.bloc)].requiredRelation;
                else if (from.bloc >= 0)
                    threshold = blocs[static_cast<size_t>(from.bloc)].requiredRelation;
                // Half the target's capacity plus a quarter of each fellow member's, every term
                // rounded by itself with halves to even. A target of 40 asks for 20, and three
                // fellow members at 30 add 8 each (7.5 rounded), so the nation needs a strength of
                // 44.
                int64_t need = std::lrint(own * static_cast<float>(to.capacity));
                if (from.bloc >= 0)
                    for (int32_t m : blocs[static_cast<size_t>(from.bloc)].members)
                        if (m != static_cast<int32_t>(i))
                            need += std::lrint(member * static_cast<float>(nations[static_cast<size_t>(m)].capacity));
                // All three must hold: the nation's waiting time is over, the relation reaches the
                // threshold, and its strength covers the need. Equality passes in each of them.
                acceptable += today >= from.readyDay && relation >= threshold && from.strength >= need ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(acceptable);
    }
    state.SetItemsProcessed(state.iterations() * asked);
    state.counters["tests_per_day"] = static_cast<double>(asked);
}
BENCHMARK(BM_GamePlainProposalDay)->Arg(50)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);
// ---- A day of the nations' stock ---------------------------------------------------------------------
// Three unit types: "line" is ready the day it is ordered, "depot" never within the run (its orders
// stand), "reserve" is owned only. Each nation owns 50 of each and has 10 standing orders; each day
// it orders one "line" unit, its day delivers it and walks the standing orders, and a loss of 1 %
// takes one unit of every record (ceiling).
constexpr int32_t kStockBenchStanding = 10;
// With 50 owned and a loss of 1 %, the exact loss is half a unit; rounding it up is what makes
// every record lose one.
constexpr int32_t kStockBenchOwned = 50;
constexpr float kStockBenchLoss = 0.01f;

struct StockBenchWorld
{
    // Fills a host for the first count nations. If the engine has fewer, hosts stays shorter than
    // count and the benchmark skips itself.
    explicit StockBenchWorld(const std::vector<Game::Nation*>& nations, size_t count)
    {
        database = static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
        database->unitTypes = scriptrt::List<Game::UnitType*>::New();
        for (const auto& [key, days] : {std::pair{"line", 0}, std::pair{"depot", 1000000}, std::pair{"reserve", 0}})
        {
            auto* type = static_cast<Game::UnitType*>(scriptrt::ObjectNew(Game::UnitType::StaticClass()));
            type->key = scriptrt::StringNew(key);
            type->basePrice = 1;
            type->primaryCost = 1;
            type->budgetRequirement = 1;
            type->baseBuildDays = days;
            type->upkeep = 0.25f;
            database->unitTypes->Add(type);
        }
        // A process-wide setting, raised before stock is added so that the capacity does not cut
        // deliveries short. The destructor puts a default-made value back for the benchmarks that
        // follow.
        Game::StockRules::Current().baseCapacity = 1000000;
        for (size_t i = 0; i < count && i < nations.size(); ++i)
        {
            Game::Nation* nation = nations[i];
            Game::NationModuleHost* host = Game::NationModuleHost::New(nation, database, nullptr);
            host->GetMainState()->baseCount = 1000000;
            // Treasury, primary module and, below, the budget are filled far beyond what the run
            // can use up: an order that could not be paid for would be refused, and the day would
            // then do less work.
            Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())
                ->SetValue(Game::IntValueModule::kMaximumValue);
            Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(Game::IntValueModule::kMaximumValue);
            // The budget's total is its fixed amount and income, not its stored value.
            Game::BudgetModule::Of(nation->GetStateSet()->GetBudget())->fixedAmount = 1000000000;
            for (int32_t t = 0; t < database->unitTypes->Count(); ++t)
                host->AddStock((*database->unitTypes)[t], kStockBenchOwned, true);
            // Type 1 is the depot, so these orders do not fall due and each day has to walk past
            // them.
            for (int32_t k = 0; k < kStockBenchStanding; ++k)
                host->PlaceOrder((*database->unitTypes)[1], 1);
            hosts.push_back(host);
        }
    }
    // Assigning a new object resets whatever the constructor changed in the shared rules, without
    // naming the fields again.
    ~StockBenchWorld() { Game::StockRules::Current() = Game::StockRules(); }

    Game::DefinitionDatabase* database = nullptr;
    // Storage the collector scans: the hosts are referenced from here only.
    Game::GameList<Game::NationModuleHost*> hosts;
};

void BM_GameStockDay(benchmark::State& state)
{
    GameBenchEngine engine;
    const auto count = static_cast<size_t>(state.range(0));
    StockBenchWorld world(engine.nations, count);
    // The size is tested first, which makes front() valid in the second test. Ten orders on the
    // first host show that the orders were accepted and not refused for want of money.
    if (world.hosts.size() != count || world.hosts.front()->GetOrders().size() != kStockBenchStanding)
    {
        state.SkipWithError("a nation made no stock");
        return;
    }
    Game::UnitType* line = (*world.database->unitTypes)[0];
    for (auto _ : state)
    {
        // Order, day and loss run in that sequence: the unit ordered today arrives in today's
        // ProcessDay and is there when the loss is taken.
        for (Game::NationModuleHost* host : world.hosts)
        {
            benchmark::DoNotOptimize(host->PlaceOrder(line, 1));
            host->ProcessDay();
            host->ApplyLosses(kStockBenchLoss);
        }
    }
    state.counters["days_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameStockDay)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// ---- The reference: the same day in plain C++ ----------------------------------------------------------
struct PlainStockType
{
    std::string key;
    int32_t price = 1;
    int32_t points = 1;
    int32_t budget = 1;
    int32_t days = 0;
    float upkeep = 0.25f;
};

struct PlainStockRecord
{
    const PlainStockType* type = nullptr;
    int32_t total = 0;
    int32_t assigned = 0;
};

struct PlainStockOrder
{
    const PlainStockType* type = nullptr;
    int32_t count = 0;
    int32_t readyDay = 0;
};

struct PlainStock
{
    // The map gives no order of its own, so this list fixes the order in which the losses walk the
    // records. The two have to be filled together: a key missing here would not lose anything.
    std::vector<std::string> order; // the records' keys in list order
    std::unordered_map<std::string, PlainStockRecord> records;
    std::vector<std::unique_ptr<PlainStockOrder>> orders;
    int32_t value = 0;
    int32_t capacity = 1000000;
    float upkeep = 0.0f;
    int64_t cash = 1000000000;
    int64_t points = 1000000000;
    // The budget bound by units owned and units on order. Order adds to it, a delivery passes the
    // amount from the order to the stock, and a loss gives it back.
    int64_t committed = 0;

    void Add(const PlainStockType& type, int32_t n)
    {
        // Takes in as many units as the free capacity allows: with a capacity of 100, a value of
        // 95 and 10 arriving, 5 are added. The totals move by that number and not by n. A stock
        // already over its capacity gets 0, not a negative count.
        const int32_t added = std::min(n, std::max(0, capacity - value));
        PlainStockRecord& record = records[type.key];
        committed += static_cast<int64_t>(added) * type.budget;
        record.total += added;
        record.assigned += added;
        upkeep += type.upkeep * static_cast<float>(added);
        value += added;
    }
    bool Order(const PlainStockType& type, int32_t n, int32_t today)
    {
        // Refuses an order for a type without a record, or one that cash or points cannot cover,
        // before anything is changed. The products are made in 64 bits, so a large count does not
        // overflow the comparison.
        if (records.find(type.key) == records.end() || cash < static_cast<int64_t>(type.price) * n ||
            points < static_cast<int64_t>(type.points) * n)
            return false;
        orders.push_back(std::make_unique<PlainStockOrder>(PlainStockOrder{&type, n, today + type.days}));
        cash -= static_cast<int64_t>(type.price) * n;
        points -= static_cast<int64_t>(type.points) * n;
        committed += static_cast<int64_t>(type.budget) * n;
        return true;
    }
    void Day(int32_t today)
    {
        // The predicate does the delivery itself, which works because erase_if calls it once for
        // each order and Add leaves the list of orders alone. Add books the budget of the units
        // taken in and the order's own share is then released, so a full delivery leaves committed
        // as it was.
        std::erase_if(orders,
                      [&](const std::unique_ptr<PlainStockOrder>& order)
                      {
                          // An order whose day has not come is kept; one due today already counts
                          // as ready, which is why a build time of 0 delivers on the day of the
                          // order.
                          if (today < order->readyDay)
                              return false;
                          Add(*order->type, order->count);
                          committed -= static_cast<int64_t>(order->count) * order->type->budget;
                          return true;
                      });
    }
    void Lose(float fraction)
    {
        // Goes by the key list and finds each record by name again, as the plain counterpart of a
        // lookup by key. The keys are all in the map, so the index operator inserts nothing.
        for (const std::string& key : order)
        {
            PlainStockRecord& record = records[key];
            // Rounded up, so a small record still loses a unit: 51 x 0.01 gives 1. The line units
            // go from 50 to 51 with the day's order and back to 50 here. The clamp leaves an
            // emptied record at 0.
            const int32_t lost = std::clamp(
                static_cast<int32_t>(std::ceil(static_cast<float>(record.total) * fraction)), 0, record.total);
            upkeep -= record.type->upkeep * static_cast<float>(lost);
            value -= lost;
            committed -= static_cast<int64_t>(lost) * record.type->budget;
            record.total -= lost;
        }
    }
};

void BM_GamePlainStockDay(benchmark::State& state)
{
    const std::vector<PlainStockType> types = {
        {"line", 1, 1, 1, 0, 0.25f}, {"depot", 1, 1, 1, 1000000, 0.25f}, {"reserve", 1, 1, 1, 0, 0.25f}};
    std::vector<std::unique_ptr<PlainStock>> stocks;
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        auto stock = std::make_unique<PlainStock>();
        for (const PlainStockType& type : types)
        {
            stock->order.push_back(type.key);
            // The type is set here because Add leaves it alone, while Lose later reads upkeep and
            // budget through it. It points into types, which outlives the stocks.
            stock->records[type.key].type = &type;
            stock->Add(type, kStockBenchOwned);
        }
        // Ordered on day 0 with a build time of 1,000,000 days. This comes after the records
        // exist, since an order for an unknown type is refused.
        for (int32_t k = 0; k < kStockBenchStanding; ++k)
            stock->Order(types[1], 1, 0);
        stocks.push_back(std::move(stock));
    }
    for (auto _ : state)
    {
        for (const std::unique_ptr<PlainStock>& stock : stocks)
        {
            // The day number stays 0 for the whole run, so a line order is ready at once and the
            // depot orders stay where they are.
            benchmark::DoNotOptimize(stock->Order(types[0], 1, 0));
            stock->Day(0);
            stock->Lose(kStockBenchLoss);
        }
    }
    state.counters["days_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlainStockDay)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);
} // namespace

// ---- Saved games ---------------------------------------------------------------------------------------------
// Generated worlds of N nations (P = 5, seed 7) after ten simulated years: the registry's record (every
// nation's snapshot, the hand-overs, the counters), written, and read back whole into a fresh record, as
// a save and a load do. The reference is a plain copy of the same bytes into a std::vector: the floor of
// any writer of that much data.
struct GameSaveBenchWorld
{
    // The ten years are played in the constructor, so the benchmarks that use this world pay for
    // them before their timing starts, once for each size.
    explicit GameSaveBenchWorld(int64_t nations, int32_t provinces = 5) : engine(GameBenchWorldOf(nations, provinces))
    {
        GameBenchSetUpNewGame(engine, *days.nations);
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            days.clock->AdvanceDay();
            engine.registry->Tick();
            days.nations->Tick();
        }
    }

    // Declared before the clock and therefore built first and destroyed last: the clock is
    // withdrawn from the time groups while the nations still exist.
    GameNationWorldBenchEngine engine;
    GameBenchClock days;
};

void BM_GameSaveWorldRecord(benchmark::State& state)
{
    GameSaveBenchWorld world(state.range(0));
    size_t bytes = 0;
    for (auto _ : state)
    {
        // A new writer in each pass, so building up its bytes from nothing is part of the cost.
        // The size is taken from the last pass for the counters; the world does not change in
        // between.
        Game::BinaryWriter writer;
        world.engine.registry->WriteSave(writer, 0, scriptrt::StringNew("bench"));
        bytes = writer.Bytes().size();
        benchmark::DoNotOptimize(writer.Bytes().data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
BENCHMARK(BM_GameSaveWorldRecord)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

void BM_GameLoadWorldRecord(benchmark::State& state)
{
    GameSaveBenchWorld world(state.range(0));
    Game::BinaryWriter writer;
    world.engine.registry->WriteSave(writer, 0, scriptrt::StringNew("bench"));
    // A copy that lives longer than the loop, independent of the writer. Each pass reads it from
    // the start with a new reader.
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    for (auto _ : state)
    {
        Game::BinaryReader reader(bytes);
        Game::WorldSaveRecord* record = Game::WorldRegistry::ReadSave(reader, world.engine.index);
        // The reader carries its failure along and does not throw, so one test after the whole
        // read is enough to catch a record that broke off anywhere.
        if (reader.Failed())
            state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(record);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_GameLoadWorldRecord)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

void BM_GamePlainCopyWorldRecord(benchmark::State& state)
{
    GameSaveBenchWorld world(state.range(0));
    Game::BinaryWriter writer;
    world.engine.registry->WriteSave(writer, 0, scriptrt::StringNew("bench"));
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    for (auto _ : state)
    {
        // Making the vector includes getting its memory and freeing it at the end of the pass,
        // which a writer of the same data has to do as well.
        std::vector<uint8_t> copy(bytes.begin(), bytes.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
}
BENCHMARK(BM_GamePlainCopyWorldRecord)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

// The whole saved game of the same worlds with their relations built (N × (N - 1) / 2 pair records):
// the header and the sixteen records written and put on disk as a slot's save does (a temporary file,
// synced and renamed over the slot), and the file parsed whole and applied back over the live owners as
// a load does. The references write the same bytes with a plain write and sync, and read them back with
// a plain read: the floors of saving and of loading that much data.
// The whole file in one read, as the save-game manager reads a slot.
std::vector<uint8_t> GameBenchReadFile(const std::string& path)
{
    // Opened at its end, so tellg gives the size. A file that cannot be opened yields an empty
    // vector, and the read of 0 bytes then has nothing to do; callers see it by the size or by a
    // failed parse.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::vector<uint8_t> bytes(file ? static_cast<size_t>(file.tellg()) : 0);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

struct GameSessionSaveBench
{
    // Builds everything a slot's save needs around the played world: relations, ties, owners, a
    // header and a folder of its own. Nothing here is timed.
    GameSessionSaveBench(int64_t nations, int32_t provinces) : world(nations, provinces)
    {
        relations = world.engine.AddAwakeScripted<Game::NationRelations>("Relations");
        if (relations != nullptr)
        {
            relations->BindWorld(world.engine.registry, nullptr);
            relations->Rebuild();
            // As events and items leave them: each nation's relations with its ten next nations moved.
            const Game::GameList<Game::Nation*>& all = world.engine.registry->GetNations();
            // The modulo wraps at the end of the list, and step < size keeps a nation from meeting
            // itself. In a world of 8 the steps stop at 7, so a pair is reached from both sides:
            // by nation 0 with step 1 and by nation 1 with step 7.
            for (size_t i = 0; i < all.size(); ++i)
                for (size_t step = 1; step <= 10 && step < all.size(); ++step)
                    relations->AddAccumulated(all[i], all[(i + step) % all.size()], 0.5f);
        }
        // Every nation's ties toward every other, as a new game's set-up makes them: one saved record for
        // each ordered pair of nations.
        Game::SetSessionlessModuleWorld({nullptr, nullptr, world.engine.registry, nullptr, nullptr, relations});
        world.engine.registry->SetUpTies();
        // The owners are the live objects that a save reads from and a load writes back into. They
        // are borrowed from the world above, which has to outlive them.
        owners.clock = world.days.clock;
        owners.registry = world.engine.registry;
        owners.playerNationIndex = 0;
        owners.scenarioId = scriptrt::StringNew("bench");
        owners.relations = relations;
        header.scenarioId = "bench";
        header.scenarioNameKey = "scenario.bench";
        header.nationName = "n0";
        header.gameDateText = "1 January 1910";
        header.savedAt = {2017, 12, 31, 23, 59, 58};
        // The text is derived from the time just set, so the two cannot disagree in the header.
        // The fixed time also keeps the bytes the same from run to run.
        header.savedAtText = Game::SaveGameFile::FormatSavedAt(header.savedAt);
        // mkdtemp replaces the six X in the string itself, so it needs the writable buffer. If no
        // directory can be made, folder stays empty and Ready() reports it.
        std::string pattern = std::filesystem::temp_directory_path().string() + "/vanto-bench-saves-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~GameSessionSaveBench()
    {
        Game::SetSessionlessModuleWorld({});
        // Failures of the removal land in this error_code and are dropped, because an exception
        // must not leave a destructor. An empty folder name means that none was made, and then
        // nothing is removed.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    bool Ready(benchmark::State& state) const
    {
        if (relations != nullptr && !folder.empty() &&
            world.engine.registry->GetNations().size() == world.engine.world.nations.size())
            return true;
        state.SkipWithError("a nation or the relations made no script instance, or no folder");
        return false;
    }

    // Saves the live owners as they are now. It gives the loads their input, and, called again
    // after them, the bytes to compare with.
    std::vector<uint8_t> Bytes() const
    {
        Game::BinaryWriter writer;
        Game::SaveGameFile::WriteFile(writer, header, owners);
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }

    GameSaveBenchWorld world;
    Game::NationRelations* relations = nullptr;
    Game::SaveOwners owners;
    Game::SaveHeaderValues header;
    std::string folder;
};

void BM_GameSaveSession(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), static_cast<int32_t>(state.range(1)));
    if (!bench.Ready(state))
        return;
    // Each pass writes the same slot, so from the second on a file is already there to be
    // replaced. The folder goes with the bench object.
    const std::string path = bench.folder + "/slot.sav";
    size_t bytes = 0;
    for (auto _ : state)
    {
        Game::BinaryWriter writer;
        Game::SaveGameFile::WriteFile(writer, bench.header, bench.owners);
        std::string error;
        if (!Game::SaveGameManager::WriteFileAtomically(path, writer.Bytes(), error))
            state.SkipWithError(error.c_str());
        bytes = writer.Bytes().size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
}
// N nations of P provinces: the sample's size, a large world and the largest the game offers.
void GameSessionSaveBenchSizes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"N", "P"});
    // Gives 5 provinces to the worlds of 50 and 500 nations and 10 to those of 8, 200 and 1,000.
    for (int64_t nations : {8, 50, 200, 500, 1000})
        bench->Args({nations, nations == 50 || nations == 500 ? 5 : 10});
}
BENCHMARK(BM_GameSaveSession)->Apply(GameSessionSaveBenchSizes)->Unit(benchmark::kMillisecond);

void BM_GameLoadSession(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), static_cast<int32_t>(state.range(1)));
    if (!bench.Ready(state))
        return;
    // The bytes are taken before any load and kept as the yardstick for the check after the loop.
    const std::vector<uint8_t> saved = bench.Bytes();
    const std::string path = bench.folder + "/slot.sav";
    std::string error;
    if (!Game::SaveGameManager::WriteFileAtomically(path, saved, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false); // provinces without views are reported on each load
    for (auto _ : state)
    {
        const std::vector<uint8_t> bytes = GameBenchReadFile(path);
        const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(bytes, bench.world.engine.index, nullptr);
        // A file that does not parse has null contents and ends the loop before ApplyBody, so the
        // live owners are written only from a save that was read whole.
        if (parsed.contents == nullptr)
        {
            state.SkipWithError(parsed.error.c_str());
            break;
        }
        Game::SaveGameFile::ApplyBody(bench.owners, *parsed.contents);
    }
    logger->set_logEnabled(true);
    // The owners were written over in each pass. Saving them once more and comparing shows that a
    // load neither loses nor adds anything; it is done after the timing and costs the figure
    // nothing.
    if (bench.Bytes() != saved)
        state.SkipWithError("the loaded game does not save back to the same bytes");
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    state.SetBytesProcessed(static_cast<int64_t>(saved.size()) * state.iterations());
}
BENCHMARK(BM_GameLoadSession)->Apply(GameSessionSaveBenchSizes)->Unit(benchmark::kMillisecond);

// Resident memory of the process, in bytes.
double GameBenchResidentBytes()
{
    // The first two numbers of statm are the total and the resident size in pages, and the second
    // times the page size gives bytes. At 4,096 bytes a page, 25,600 pages are 104,857,600 bytes.
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// One save of the sample's size loaded 1,000 times in a row: what a load keeps shows as resident memory
// that grows with the count (the counters: after the first load and after the last, and their difference
// per load).
void BM_GameLoadSessionRepeatedly(benchmark::State& state)
{
    GameSessionSaveBench bench(8, 10);
    if (!bench.Ready(state))
        return;
    // The bytes are loaded from memory here and not from a file, so growth in resident memory
    // comes from parsing and applying alone.
    const std::vector<uint8_t> saved = bench.Bytes();
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false);
    const int64_t loads = state.range(0);
    double first = 0.0;
    double last = 0.0;
    for (auto _ : state)
    {
        for (int64_t load = 0; load < loads; ++load)
        {
            const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(saved, bench.world.engine.index, nullptr);
            if (parsed.contents == nullptr)
            {
                state.SkipWithError(parsed.error.c_str());
                break;
            }
            Game::SaveGameFile::ApplyBody(bench.owners, *parsed.contents);
            // Taken after the first load and not before it, so that what the first load sets up
            // once is not counted as kept by the later ones.
            if (load == 0 && first == 0.0)
                first = GameBenchResidentBytes();
        }
        last = GameBenchResidentBytes();
    }
    logger->set_logEnabled(true);
    state.counters["rss_first_load"] = first;
    state.counters["rss_last_load"] = last;
    // The growth spread over the loads: 4 MB more after 1,000 loads would show as about 4,000
    // bytes a load. A load that keeps nothing should bring this close to 0.
    state.counters["kept_per_load"] = (last - first) / static_cast<double>(loads * state.iterations());
    state.SetItemsProcessed(loads * state.iterations());
}
BENCHMARK(BM_GameLoadSessionRepeatedly)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The checksum a save carries over the whole file, against zlib's CRC-32 of the same bytes (the same
// polynomial): what sealing a save and checking it at a load cost beside the file itself.
void BM_GameSaveChecksum(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), 5);
    if (!bench.Ready(state))
        return;
    const std::vector<uint8_t> saved = bench.Bytes();
    // The two functions must agree on these bytes before their times can be compared; the
    // benchmark below times the zlib call on a save made in the same way.
    if (CRC32(saved.data(), saved.size()) !=
        static_cast<uint32_t>(::crc32(0, saved.data(), static_cast<uInt>(saved.size()))))
    {
        state.SkipWithError("the checksum differs from zlib's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32(saved.data(), saved.size()));
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    state.SetBytesProcessed(static_cast<int64_t>(saved.size()) * state.iterations());
}
BENCHMARK(BM_GameSaveChecksum)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

void BM_GamePlainZlibChecksum(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), 5);
    if (!bench.Ready(state))
        return;
    const std::vector<uint8_t> saved = bench.Bytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32(0, saved.data(), static_cast<uInt>(saved.size())));
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    state.SetBytesProcessed(static_cast<int64_t>(saved.size()) * state.iterations());
}
BENCHMARK(BM_GamePlainZlibChecksum)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

void BM_GamePlainWriteSessionFile(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), 5);
    if (!bench.Ready(state))
        return;
    const std::vector<uint8_t> saved = bench.Bytes();
    const std::string path = bench.folder + "/plain.sav";
    for (auto _ : state)
    {
        // The copy is timed along with the writing, as the game's side also builds its bytes in
        // memory before they go to the file.
        std::vector<uint8_t> copy(saved.begin(), saved.end());
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // Each step runs only if the one before succeeded. fflush hands the C library's buffer to
        // the system and fsync waits for the device, so the figure includes the sync that the
        // slot's save does.
        const bool written = file != nullptr && std::fwrite(copy.data(), 1, copy.size(), file) == copy.size() &&
                             std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
        // Closed after a failed write as well, so a failure does not leave the file open for the
        // next pass.
        if (file != nullptr)
            std::fclose(file);
        if (!written)
            state.SkipWithError("the plain file was not written");
    }
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    state.SetBytesProcessed(static_cast<int64_t>(saved.size()) * state.iterations());
}
BENCHMARK(BM_GamePlainWriteSessionFile)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

void BM_GamePlainReadSessionFile(benchmark::State& state)
{
    GameSessionSaveBench bench(state.range(0), 5);
    if (!bench.Ready(state))
        return;
    const std::vector<uint8_t> saved = bench.Bytes();
    const std::string path = bench.folder + "/plain.sav";
    std::string error;
    if (!Game::SaveGameManager::WriteFileAtomically(path, saved, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
    {
        const std::vector<uint8_t> bytes = GameBenchReadFile(path);
        // Comparing the sizes catches a file that could not be opened or was cut short, which the
        // read itself does not report.
        if (bytes.size() != saved.size())
            state.SkipWithError("the plain file was not read whole");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    state.SetBytesProcessed(static_cast<int64_t>(saved.size()) * state.iterations());
}
BENCHMARK(BM_GamePlainReadSessionFile)->Arg(50)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// ---- Wars ----------------------------------------------------------------------------------------------
// Ten years of days of N nations with W running wars (pairs of nations, each front fighting from its
// second day), against the same days at peace (W = 0): what the fronts' daily step adds.
void BM_GameWarDays(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(state.range(0), 5));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    GameBenchSetUpNewGame(engine, *days.nations);
    // A group apart from the nations', with the id that the war manager uses for its fronts. The
    // loop ticks it by hand, as no day driver runs here.
    auto* fronts = static_cast<Game::TimeGroup*>(scriptrt::ObjectNew(Game::TimeGroup::StaticClass()));
    fronts->id = Game::WarManager::kTimeGroupId;
    fronts->daily = true;
    auto* wars = static_cast<Game::WarManager*>(scriptrt::ObjectNew(Game::WarManager::StaticClass()));
    wars->BindWorld(engine.registry, nullptr, days.clock);
    const Game::GameList<Game::Nation*>& nations = engine.registry->GetNations();
    // War i joins nations 2i and 2i + 1, so ten wars take nations 0 to 19 and no nation fights
    // twice. With W = 0 the loop does not run and the group of fronts stays empty.
    for (int64_t i = 0; i < state.range(1) && static_cast<size_t>(2 * i + 1) < nations.size(); ++i)
    {
        Game::War* war =
            wars->StartWar(nations[static_cast<size_t>(2 * i)], nations[static_cast<size_t>(2 * i + 1)], false, true);
        if (war == nullptr)
            continue;
        Game::WarFront* front = war->CreateLink(0);
        front->SetTransferDelay(1); // the generated map's views need not be connected to their capitals
        front->Start();
        fronts->Add(front);
    }
    // Compares with the number of wars asked for, so a world too small for them, or a war that did
    // not start, ends the benchmark before timing.
    if (static_cast<int64_t>(wars->GetWars().size()) != state.range(1))
    {
        state.SkipWithError("a war was not started");
        return;
    }
    for (auto _ : state)
    {
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            days.clock->AdvanceDay();
            engine.registry->Tick();
            days.nations->Tick();
            // The fronts tick last, after the nations have had the same day.
            fronts->Tick();
        }
    }
    // A front that had stopped fighting on the way would have made the later days cheaper, so the
    // state is looked at once more after the run, and the number of an unexpected state goes into
    // the message.
    for (const Game::War* war : wars->GetWars())
        if (war->GetLink() == nullptr || war->GetLink()->GetState() != Game::FrontState::Fighting)
            state.SkipWithError(
                war->GetLink() == nullptr
                    ? "a war has no front"
                    : ("a front is in state " + std::to_string(static_cast<int>(war->GetLink()->GetState()))).c_str());
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameWarDays)
    ->ArgsProduct({{50}, {0, 10}})
    ->ArgNames({"N", "W"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- War actions ---------------------------------------------------------------------------------------------
// 500 nations in 250 fighting wars, each with three war actions and a seven-token condition list of its
// category: one day of every nation's planner (conditions evaluated, each action's cost, weight and draw),
// the weights 0 so that no action starts and every day does the same work. Beside it the same day written
// as plain C++ (structs, a std::vector stack, std::function curves, the standard generator).
constexpr int kWarActionBenchNations = 500;

// ( balance >= -100 and kind-5 value >= -1 ( in the defender's bloc or days since the last action > 3 ) )
Game::ConditionList* WarActionBenchConditions()
{
    using Game::ConditionToken;
    // The arguments are kind, comparison, value, expected answer and connector, in the order that
    // PlainWarToken's constructor takes them too. Comparison 3 is >= and 2 is >. A connector joins
    // a token to the one before it, with 0 for AND and 1 for OR.
    Game::ConditionList* list = Game::ConditionList::New(0);
    list->tokens->Add(ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kWarBalance, 3, -100.0f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kKind5Value, 3, -1.0f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kInDefenderBloc, 0, 0.0f, true, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kDaysSinceLastAction, 2, 3.0f, false, 1));
    list->tokens->Add(ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, 0));
    return list;
}

void BM_GameWarActionPlanningDay(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(kWarActionBenchNations, 5));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    GameBenchSetUpNewGame(engine, *days.nations);
    auto* fronts = static_cast<Game::TimeGroup*>(scriptrt::ObjectNew(Game::TimeGroup::StaticClass()));
    fronts->id = Game::WarManager::kTimeGroupId;
    fronts->daily = true;
    auto* wars = static_cast<Game::WarManager*>(scriptrt::ObjectNew(Game::WarManager::StaticClass()));
    wars->BindWorld(engine.registry, nullptr, days.clock);
    const Game::GameList<Game::Nation*>& nations = engine.registry->GetNations();
    // Pairs 0 and 1, 2 and 3 and so on, so each of the 500 nations is given one war; the check
    // further down reads that war as GetWars()[0].
    for (size_t i = 0; i + 1 < nations.size(); i += 2)
    {
        if (Game::War* war = wars->StartWar(nations[i], nations[i + 1], false, true))
        {
            Game::WarFront* front = war->CreateLink(0);
            front->SetTransferDelay(1);
            front->Start();
            fronts->Add(front);
        }
    }
    // Three days take the fronts from their opening into fighting. The nations are not ticked, so
    // their values stay as the set-up left them, and the plain version plans on day 3 as well.
    for (int32_t day = 0; day < 3; ++day)
    {
        days.clock->AdvanceDay();
        fronts->Tick();
    }
    // Every nation's category is its stage record's: category 0 at every stage.
    auto* stages = engine.AddAwakeScripted<Game::NationStageTable>("Stages");
    if (stages == nullptr)
    {
        state.SkipWithError("the stage table made no script instance");
        return;
    }
    stages->stages = scriptrt::List<Game::NationStage*>::New();
    for (int32_t i = 0; i < 3; ++i)
        stages->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
    Game::SetSessionlessModuleWorld({stages, nullptr, engine.registry});
    Game::ArmySettings* settings = Game::ArmySettings::New();
    settings->conditionLists->Add(WarActionBenchConditions());
    settings->warActions->Add(Game::UnitLossAction::New());
    settings->warActions->Add(Game::EconomicLossAction::New());
    settings->warActions->Add(Game::ItemEffectAction::New());
    for (Game::WarAction* action : {(*settings->warActions)[0], (*settings->warActions)[1], (*settings->warActions)[2]})
    {
        // A flat curve of 0 gives each action the weight 0 at every amount between 0 and 1,000.
        // The cost curve rises from 0 at a module value of 0 to 1 at 100, which the plain version
        // writes as x / 100.
        action->weightByAmount0 = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1000.0f, 0.0f);
        action->costByModuleValue = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f);
    }
    std::vector<Game::WarActionPlanner*> planners;
    for (Game::Nation* nation : nations)
    {
        // The nations share one settings object, so the curves and condition list set above hold
        // for all of them. The army is made active and given 1,000 units before the check below
        // asks whether it can start an action.
        auto* army = Game::ArmyModule::Of(nation->GetKind24Module());
        army->settings = settings;
        army->SetActive(true);
        army->SetUnitCount(1000);
        auto* controller = engine.AddAwakeScripted<Game::NationController>("Controller");
        auto* planner = engine.AddAwakeScripted<Game::WarActionPlanner>("Planner");
        if (controller == nullptr || planner == nullptr)
        {
            state.SkipWithError("a rule made no script instance");
            // The published world has to be withdrawn on this early way out too, since the stage
            // table and registry in it belong to this run.
            Game::SetSessionlessModuleWorld({});
            return;
        }
        controller->SetNation(nation);
        planner->intervalDays = -1;       // every day
        planner->threshold0 = 1000000000; // declaring the war raised the attackers' kind-4 value
        planner->Init(controller);
        planners.push_back(planner);
        // Tested for each nation before timing: a planner whose nation has no war, no war state or
        // no leave to act could stop early and make the day look cheap. The category must be 0
        // because the settings hold a list for that one only.
        if (nation->GetWars().empty() || army->GetWarState(nation->GetWars()[0]) == nullptr ||
            !army->CanStartAction() || Game::WarActionState::CategoryOf(nation) != 0)
        {
            state.SkipWithError("a nation has no fighting war or cannot start an action");
            Game::SetSessionlessModuleWorld({});
            return;
        }
    }
    // Seeded after the set-up, so draws made there do not shift the sequence that the planners
    // get.
    VantoEngine::Random::InitState(7);
    for (auto _ : state)
    {
        for (Game::WarActionPlanner* planner : planners)
            planner->OnDay();
    }
    // Days are alike only if nothing starts. A pending action or a war that ended would mean that
    // later days did other work than the first.
    for (Game::Nation* nation : nations)
        if (Game::ArmyModule::Of(nation->GetKind24Module())->GetPendingAction() != nullptr || !nation->IsAtWar())
            state.SkipWithError("a nation started an action or is not at war");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planners.size()));
    Game::SetSessionlessModuleWorld({});
}
BENCHMARK(BM_GameWarActionPlanningDay)->Unit(benchmark::kMicrosecond);

// ---- The reference: the same day in plain C++ ------------------------------------------------------------
struct PlainWarToken
{
    PlainWarToken(int k, int o, float v, bool e, int c) : kind(k), op(o), value(v), expected(e), connector(c) {}

    int kind;
    int op;
    float value;
    bool expected;
    int connector;
    bool result = false;
    // Pointers to tokens of the same list, gathered anew whenever an opening bracket is met. The
    // token vector must therefore keep its size and place during an evaluation.
    std::vector<PlainWarToken*> children;
};

struct PlainWarNation
{
    int points = 1000;
    int warmonger = 0;
    // -1 stands for no action so far; the test for days since the last action is then false
    // whatever its comparison.
    int lastAction = -1;
    float kind5 = 0.0f;
    int balance = 0;
    bool inDefenderBloc = false;
    int strength = 20;
    int kind3 = 100;
    int provinces = 5;
    std::vector<PlainWarToken> tokens;
};

struct PlainWarAction
{
    int baseCost = 5;
    float amountFactor = 0.05f;
    float provinceFactor = 0.0f;
    std::function<float(float)> costByModuleValue;
    std::function<float(float)> weightByAmount;
    // Chooses where the amount comes from: the strength at the front if true, else the kind-3
    // value and the provinces.
    bool fromFront = true;
};

// Codes 0 to 5 are ==, !=, >, >=, < and <=. An unknown code compares as false, so a condition with
// a wrong code does not hold.
bool PlainWarCompare(float x, int op, float y)
{
    switch (op)
    {
    case 0:
        return x == y;
    case 1:
        return x != y;
    case 2:
        return x > y;
    case 3:
        return x >= y;
    case 4:
        return x < y;
    case 5:
        return x <= y;
    default:
        return false;
    }
}

// Walks the tokens once with a stack of open brackets. An opening bracket is filed under its
// parent before its own result is known; that is enough, because a parent is worked out at its
// closing bracket, after the inner ones have closed. Tokens outside a bracket are ignored, and a
// list without a closed bracket is false.
bool PlainWarEvaluate(PlainWarNation& nation, int today)
{
    std::vector<PlainWarToken*> stack;
    PlainWarToken* last = nullptr;
    for (PlainWarToken& token : nation.tokens)
    {
        // The children left from the last evaluation are dropped here, so a list can be evaluated
        // day after day without growing.
        if (token.kind == 0)
        {
            token.children.clear();
            if (!stack.empty())
                stack.back()->children.push_back(&token);
            stack.push_back(&token);
        }
        else if (stack.empty())
            continue;
        else if (token.kind == 1)
        {
            PlainWarToken& bracket = *stack.back();
            bool result = true;
            for (size_t i = 0; i < bracket.children.size(); ++i)
            {
                const bool left = i == 0 || bracket.children[i - 1]->result;
                const bool right = bracket.children[i]->result;
                result = bracket.children[i]->connector == 0 ? left && right : left || right;
            }
            bracket.result = result;
            // In a list whose brackets match, the outermost one closes last, so its result is what
            // remains here for the return.
            last = &bracket;
            stack.pop_back();
        }
        else
        {
            switch (token.kind)
            {
            // Comparison 0 asks for equality with the expected answer and any other code for the
            // opposite, so this kind needs no number to compare with.
            case 2:
                token.result =
                    token.op == 0 ? token.expected == nation.inDefenderBloc : token.expected != nation.inDefenderBloc;
                break;
            case 3:
                token.result = nation.lastAction >= 0 &&
                               PlainWarCompare(static_cast<float>(today - nation.lastAction), token.op, token.value);
                break;
            case 4:
                token.result = PlainWarCompare(nation.kind5, token.op, token.value);
                break;
            default:
                token.result = PlainWarCompare(static_cast<float>(nation.balance), token.op, token.value);
            }
            stack.back()->children.push_back(&token);
        }
    }
    return last != nullptr && last->result;
}

void BM_GamePlainWarActionPlanningDay(benchmark::State& state)
{
    std::vector<PlainWarNation> nations(kWarActionBenchNations);
    for (size_t i = 0; i < nations.size(); ++i)
    {
        // Odd nations are the second side of their pair, as in the game's set-up. Half of the
        // nations therefore meet the bloc condition and go through the step for the extra cost.
        nations[i].inDefenderBloc = i % 2 == 1;
        nations[i].tokens = {{0, 0, 0.0f, false, 0}, {5, 3, -100.0f, false, 0}, {4, 3, -1.0f, false, 0},
                             {0, 0, 0.0f, false, 0}, {2, 0, 0.0f, true, 0},     {3, 2, 3.0f, false, 1},
                             {1, 0, 0.0f, false, 0}, {1, 0, 0.0f, false, 0}};
    }
    std::vector<PlainWarAction> actions(3);
    for (PlainWarAction& action : actions)
    {
        action.costByModuleValue = [](float x) { return x / 100.0f; };
        action.weightByAmount = [](float) { return 0.0f; };
    }
    // The second action takes its amount from the kind-3 value. With the defaults the front gives
    // 20 x 0.05 = 1 and kind 3 gives 100 x 0.05 = 5, plus 0 for the provinces.
    actions[1].fromFront = false;
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> draw(0.0f, 1.0f);
    int started = 0;
    for (auto _ : state)
    {
        for (PlainWarNation& nation : nations)
        {
            // The cheap test stands first, so a nation at 10 or more skips the conditions
            // altogether; here the value is 0 and the list is evaluated for every nation.
            if (nation.warmonger >= 10 || !PlainWarEvaluate(nation, 3))
                continue;
            for (const PlainWarAction& action : actions)
            {
                // The base cost is 5, and a nation in the defender's bloc pays floor(5 x value /
                // 100) more. The value is 0 here, so the cost stays 5, well below the 1,000
                // points, and no action is passed over for its price.
                int cost = action.baseCost;
                if (nation.inDefenderBloc)
                    cost += static_cast<int>(std::floor(action.baseCost * action.costByModuleValue(nation.kind5)));
                if (nation.points < cost)
                    continue;
                const double amount = action.fromFront ? std::nearbyint(nation.strength * action.amountFactor)
                                                       : std::nearbyint(nation.kind3 * action.amountFactor) +
                                                             std::nearbyint(nation.provinces * action.provinceFactor);
                // The amount is raised to at least 1 and held to the largest 32-bit integer before
                // the curve is asked.
                const float weight = action.weightByAmount(static_cast<float>(std::clamp(amount, 1.0, 2147483647.0)));
                // The draw is made for each affordable action although the weight is 0, as it
                // belongs to the day's work. The first half of the test below is needed because a
                // draw can be exactly 0, which would let a weight of 0 pass the second.
                const float roll = draw(generator);
                if (weight > 0.0f && weight >= roll)
                {
                    ++started;
                    break;
                }
            }
        }
    }
    if (started != 0)
        state.SkipWithError("an action started");
    state.SetItemsProcessed(state.iterations() * kWarActionBenchNations);
}
BENCHMARK(BM_GamePlainWarActionPlanningDay)->Unit(benchmark::kMicrosecond);

// One day of battle exchanges on ten fronts, each side with 50 stacks of its own unit type, every type
// listing target preferences for ten others: BattleExchange::Exchange against the same day written as a
// plain loop over the same stacks (each defender's preference looked up once per attacker, the same
// order, draws and kills). Before timing, both sides run the same day from the same seed and must give
// the same progress and losses.
float GameBenchPlainSide(std::vector<Game::BattleStack>& attackers, std::vector<Game::BattleStack>& defenders,
                         int32_t sideFlag, const Game::OperationContest& contest, const Game::WarManager& manager)
{
    // Reaches the unit type through the stack's assignment and force entry, which must both be
    // there; stacks hold no type of their own.
    const auto typeOf = [](const Game::BattleStack& stack) { return stack.assignment->entry->type; };
    float sum = 0.0f;
    int32_t pickCounter = 0;
    // The counts hold for one side's turn only, so they start from 0 here. Left standing, they
    // would close defenders that were chosen the day before.
    for (Game::BattleStack& defender : defenders)
        defender.timesTargeted = 0;
    std::vector<std::pair<Game::BattleStack*, const Game::UnitModifier*>> order;
    for (const Game::BattleStack& attacker : attackers)
    {
        Game::UnitType* type = typeOf(attacker);
        // An attacker with nothing committed is passed over before a draw is made. All draws come
        // from one shared sequence, so skipping it at a later point would shift the ones that
        // follow and break the match with the built exchange.
        if (attacker.assignment->committed <= 0)
            continue;
        // The vector is emptied and filled again for each attacker and so keeps its memory. It
        // pairs a defender with the attacker's preference for its type, null if the type is not
        // listed, and saves a second lookup.
        order.clear();
        for (Game::BattleStack& defender : defenders)
            order.emplace_back(&defender, Game::UnitType::FindEntry(type->targetPreferences, typeOf(defender)->key));
        // Unlisted defenders first, then by percent, highest first.
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y)
                         {
                             // The sort is stable, so defenders with equal percent, and unlisted
                             // ones among themselves, keep the order of the stacks. That order
                             // decides who is tried first and thereby which draws are made.
                             if (x.second == nullptr || y.second == nullptr)
                                 return x.second == nullptr && y.second != nullptr;
                             return x.second->value > y.second->value;
                         });
        const int64_t rounds = static_cast<int64_t>(order.size());
        Game::BattleStack* target = nullptr;
        // Ends after as many tries as there are defenders, so an attacker that faces nothing but
        // exhausted stacks goes without a target and does not loop for ever.
        for (int64_t tries = 0; target == nullptr && tries < rounds; ++tries)
        {
            for (const auto& [defender, entry] : order)
            {
                // A listed defender is passed over when its percent is below the draw; an unlisted
                // one needs no draw. Moving this below the next test would use up other numbers of
                // the sequence.
                if (entry != nullptr && entry->value < VantoEngine::Random::Range(0, 101))
                    continue;
                // Spreads the targets: a defender already chosen t times opens again when the pick
                // counter reaches t times the number of defenders. With 50 defenders, one chosen
                // once has to wait until the counter stands at 50.
                if (defender->assignment->committed > 0 &&
                    static_cast<int64_t>(defender->timesTargeted) * rounds <= pickCounter)
                {
                    ++defender->timesTargeted;
                    target = defender;
                    break;
                }
            }
            // Counts tries and not hits, and goes on over all attackers of the side, so defenders
            // open up again as the turn proceeds.
            ++pickCounter;
        }
        const Game::Nation* nation = attacker.assignment->entry->GetController();
        const Game::NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
        // Without a target or a module host the attacker makes no kill draw and adds nothing to
        // the sum.
        if (target == nullptr || host == nullptr)
            continue;
        const Game::StockRecord* item = host->FindItem(type);
        // The bonus adds up the type's modifier against the target, or the manager's default, then
        // the stock record's bonuses if there is a record, then the contest's. It is kept in 64
        // bits while it is summed.
        int64_t bonus = type->GetModifierAgainst(typeOf(*target), manager.defaultModifier);
        if (item != nullptr)
            bonus += static_cast<int64_t>(item->battleBonus) + item->GetBonusAgainst(typeOf(*target));
        bonus += contest.GetUnitBonus(type, sideFlag);
        // A negative total counts as 0; the attacker then neither kills nor adds to the sum.
        const float b = static_cast<float>(std::max<int64_t>(bonus, 0));
        const float reach = contest.battleType->chanceFactor * b;
        // The draw stands first in the condition, so it is made even when the reach is 0 and the
        // sequence stays in step. The second half rules out that a draw of exactly 0 kills with a
        // reach of 0.
        if (VantoEngine::Random::Range(0.0f, manager.killScale) <= reach && reach > 0.0f)
            target->assignment->TakeLosses(1);
        sum += b * static_cast<float>(attacker.assignment->committed);
    }
    return sum;
}

float GameBenchPlainDay(Game::BattleExchange& exchange, const Game::WarManager& manager)
{
    const Game::OperationContest& contest = *exchange.GetEngagement();
    // The first side's kills are already taken off when the second side counts its committed
    // units, so the two calls cannot be swapped. Progress moves by the difference of the sums: 300
    // against 200 adds 100 times the multiplier.
    const float a = GameBenchPlainSide(exchange.GetOwnUnits(), exchange.GetEnemyUnits(), 1, contest, manager);
    const float b = GameBenchPlainSide(exchange.GetEnemyUnits(), exchange.GetOwnUnits(), 0, contest, manager);
    exchange.AddProgress((a - b) * contest.battleType->progressMultiplier);
    return exchange.totalProgress;
}

// The committed counts of every stack of the exchanges, and their progress.
std::vector<double> GameBenchExchangeState(const std::vector<Game::BattleExchange*>& exchanges)
{
    // For each exchange the list holds its progress, the own stacks and then the enemy stacks;
    // GameBenchRestoreExchanges reads the numbers back in the same order. A double holds the float
    // and the 32-bit counts exactly, so comparing two lists is an exact test.
    std::vector<double> values;
    for (Game::BattleExchange* exchange : exchanges)
    {
        values.push_back(exchange->totalProgress);
        for (auto* stacks : {&exchange->GetOwnUnits(), &exchange->GetEnemyUnits()})
            for (const Game::BattleStack& stack : *stacks)
                values.push_back(stack.assignment->committed);
    }
    return values;
}

void GameBenchRestoreExchanges(const std::vector<Game::BattleExchange*>& exchanges, const std::vector<double>& values)
{
    size_t at = 0;
    for (Game::BattleExchange* exchange : exchanges)
    {
        // One index runs through the whole list, so the exchanges and their stacks must be the
        // same ones, in the same number, as when the state was taken.
        exchange->totalProgress = static_cast<float>(values[at++]);
        for (auto* stacks : {&exchange->GetOwnUnits(), &exchange->GetEnemyUnits()})
            for (Game::BattleStack& stack : *stacks)
                stack.assignment->committed = static_cast<int32_t>(values[at++]);
    }
}

void BM_GameBattleExchangeDay(benchmark::State& state)
{
    constexpr int32_t kFronts = 10;
    constexpr int32_t kStacks = 50;
    // 16,777,216 units: stacks that lose one unit at a time are far from empty after a long run,
    // and the count is still one that a float holds exactly.
    constexpr int32_t kUnits = 1 << 24;
    const bool plain = state.range(0) == 0;
    GameNationWorldBenchEngine engine(GameBenchWorldOf(2 * kFronts, 3));
    GameBenchClock days;
    GameBenchSetUpNewGame(engine, *days.nations);
    auto* wars = static_cast<Game::WarManager*>(scriptrt::ObjectNew(Game::WarManager::StaticClass()));
    wars->BindWorld(engine.registry, nullptr, days.clock);
    auto* types = scriptrt::List<Game::UnitType*>::New();
    for (int32_t i = 0; i < 2 * kStacks; ++i)
    {
        auto* type = static_cast<Game::UnitType*>(scriptrt::ObjectNew(Game::UnitType::StaticClass()));
        type->key = scriptrt::StringNew(("unit" + std::to_string(i)).c_str());
        type->modifiers = scriptrt::List<Game::UnitModifier*>::New();
        type->targetPreferences = scriptrt::List<Game::UnitModifier*>::New();
        // Type i lists the types i + 7j for j = 1 to 10, wrapping at 100, with 10j percent. Side 0
        // holds types 0 to 49 and side 1 the rest, so of the ten entries of unit0, from unit7 to
        // unit70, three name enemies: unit56, unit63 and unit70 at 80, 90 and 100 percent.
        for (int32_t j = 1; j <= 10; ++j)
        {
            const std::string other = "unit" + std::to_string((i + 7 * j) % (2 * kStacks));
            type->modifiers->Add(Game::UnitModifier::New(other.c_str(), j % 3));
            type->targetPreferences->Add(Game::UnitModifier::New(other.c_str(), 10 * j));
        }
        types->Add(type);
    }
    wars->BindUnitTypes(types);
    Game::BattleType* battle = Game::BattleType::New("bench");
    const Game::GameList<Game::Nation*>& nations = engine.registry->GetNations();
    std::vector<Game::BattleExchange*> exchanges;
    for (int32_t i = 0; i < kFronts && static_cast<size_t>(2 * i + 1) < nations.size(); ++i)
    {
        Game::War* war =
            wars->StartWar(nations[static_cast<size_t>(2 * i)], nations[static_cast<size_t>(2 * i + 1)], false, true);
        if (war == nullptr)
            continue;
        Game::WarFront* front = war->CreateLink(0);
        Game::WarOperation* operation = Game::WarOperation::NewEmpty();
        operation->SetFront(front);
        Game::OperationContest* contest = Game::OperationContest::New(operation, wars);
        contest->battleType = battle;
        for (int32_t side = 0; side < 2; ++side)
        {
            Game::FrontSide* owner = side == 0 ? front->GetFirstSide() : front->GetSecondSide();
            std::vector<Game::BattleStack>& stacks =
                side == 0 ? contest->exchange->GetOwnUnits() : contest->exchange->GetEnemyUnits();
            for (int32_t k = 0; k < kStacks; ++k)
            {
                Game::ForceEntry* entry = owner->GetForces()->FindEntry((*types)[side * kStacks + k]);
                // The entry has to own the units before they can be committed; the assignment then
                // commits the whole count to this operation.
                entry->count = kUnits;
                Game::OperationAssignment* assignment = entry->FindAssignment(operation, true);
                assignment->Commit(kUnits);
                stacks.push_back(Game::BattleStack{assignment, 0});
            }
        }
        exchanges.push_back(contest->exchange);
    }
    if (static_cast<int32_t>(exchanges.size()) != kFronts)
    {
        state.SkipWithError("a front was not made");
        return;
    }
    // Same seed, same day: the plain loop must reach the built exchange's progress and losses.
    const std::vector<double> before = GameBenchExchangeState(exchanges);
    VantoEngine::Random::InitState(17);
    for (Game::BattleExchange* exchange : exchanges)
        exchange->Exchange();
    const std::vector<double> built = GameBenchExchangeState(exchanges);
    // Puts counts and progress back, and the next line the seed: the plain day has to begin
    // exactly where the built one began, or equal rules would still give unequal results.
    GameBenchRestoreExchanges(exchanges, before);
    VantoEngine::Random::InitState(17);
    for (Game::BattleExchange* exchange : exchanges)
        GameBenchPlainDay(*exchange, *wars);
    // Two days on which nothing happened would also compare equal, so a day that left the state as
    // it was is refused too.
    if (GameBenchExchangeState(exchanges) != built || built == before)
    {
        state.SkipWithError("the plain day differs from the exchange");
        return;
    }
    // The timed run starts from the untouched counts as well, with the seed set once more,
    // whichever of the two versions is timed.
    GameBenchRestoreExchanges(exchanges, before);
    VantoEngine::Random::InitState(17);
    float total = 0.0f;
    for (auto _ : state)
    {
        // The choice between the two is made inside the loop for both, so its small cost is the
        // same on either side.
        for (Game::BattleExchange* exchange : exchanges)
            total = plain ? GameBenchPlainDay(*exchange, *wars) : exchange->Exchange();
        benchmark::DoNotOptimize(total);
    }
    state.counters["stacks_per_side"] = kStacks;
}
BENCHMARK(BM_GameBattleExchangeDay)->Arg(0)->Arg(1)->ArgName("built")->Unit(benchmark::kMicrosecond);

// ---- Whole sessions ------------------------------------------------------------------------------------------
// The sample world, and generated worlds of N nations with P provinces each (seed 7) in the sample's scene with
// every manager the sample has (relations, blocs, wars, rebellions, events, council, ranking, goals, separatism,
// notifications), played in the engine as the headless player plays a bundle (the description's scene made live
// without its drawing components). The start is the whole road to the first day: the scene's objects made and
// woken, the session's start-up with its checks, the new game's nations, relations and blocs, the start of play.
// A day is the day driver's: the clock's day with every daily group (the session's managers, the nations, the
// relations' batches), the interval groups' ticks and the coroutines due; one run plays ten years. There is no
// outside implementation of a session to run beside them: the figures are the days per second and the start's
// time against the world's size. The engine's log is off while they run.
// The engine and the description of one benchmark's world; false (the benchmark skipped with the
// reason) when either is missing.
struct GameSessionBench
{
    // The sample has its size from its own description, so the nation and province counts are used
    // for generated worlds only.
    GameSessionBench(bool sample, int64_t nations, int64_t provinces)
    {
        description = sample ? livegametestsupport::SampleDescription()
                             : livegametestsupport::GeneratedDescription(static_cast<int32_t>(nations),
                                                                         static_cast<int32_t>(provinces), 7, error);
        // The first error is kept: a world that could not be described is not hidden by a missing
        // folder. The engine is a member, so it is already built when this body runs.
        if (error.empty() && !engine.ready)
            error = "no folder for the engine";
    }

    bool Ready(benchmark::State& state) const
    {
        if (!error.empty())
            state.SkipWithError(error.c_str());
        return error.empty();
    }

    // A new game of the world up to its first day; false (the benchmark skipped) when none starts.
    bool Start(livegametestsupport::LiveGame& game, benchmark::State& state)
    {
        // Start hands back the text of its failure, empty if the game has begun, and Ready() turns
        // that text into the reason for skipping.
        error = game.Start(description, livegametestsupport::SampleFolder(), 7, [this] { engine.Frame(); });
        return Ready(state);
    }

    std::string description;
    std::string error;
    GameSessionBenchEngine engine;
};

// A tier change of the player's nation is a line of the engine's log.
struct GameSessionBenchQuiet
{
    // The logger belongs to the process, so the guard switches it on again when the benchmark's
    // scope ends, on an early return too.
    GameSessionBenchQuiet() { Logger().set_logEnabled(false); }
    ~GameSessionBenchQuiet() { Logger().set_logEnabled(true); }
    static VantoEngine::Logger& Logger()
    {
        return *static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    }
};

void BM_GameSessionStart(benchmark::State& state, bool sample)
{
    GameSessionBench bench(sample, state.range(0), state.range(1));
    if (!bench.Ready(state))
        return;
    GameSessionBenchQuiet quiet;
    for (auto _ : state)
    {
        // Each pass starts a new game from the same description, and stopping it is not timed. The
        // timer is started again before the return for a failed start, so pause and resume stay
        // paired.
        livegametestsupport::LiveGame game;
        const bool started = bench.Start(game, state);
        state.PauseTiming();
        game.Stop();
        state.ResumeTiming();
        if (!started)
            return;
    }
}
BENCHMARK_CAPTURE(BM_GameSessionStart, sample, true)->Args({8, 5})->ArgNames({"N", "P"})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameSessionStart, generated, false)
    ->ArgsProduct({{10, 50, 100, 250, 500}, {5, 20}})
    ->ArgNames({"N", "P"})
    ->Unit(benchmark::kMillisecond);

void BM_GameSessionDays(benchmark::State& state, bool sample)
{
    GameSessionBench bench(sample, state.range(0), state.range(1));
    GameSessionBenchQuiet quiet;
    // Declared after the engine and the quiet guard and so destroyed before them: the game goes
    // while its engine is still there and the log is still off.
    livegametestsupport::LiveGame game;
    // Start is reached only if the bench is ready, and whichever of the two fails has already
    // given its reason.
    if (!bench.Ready(state) || !bench.Start(game, state))
        return;
    for (auto _ : state)
        game.PlayDays(kGameBenchTenYears);
    if (game.GetSession()->GetClock()->GetDay() != kGameBenchTenYears * static_cast<int32_t>(state.iterations()))
        state.SkipWithError("the clock did not count every day");
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_GameSessionDays, sample, true)
    ->Args({8, 5})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameSessionDays, generated, false)
    ->ArgsProduct({{10, 50, 100, 250, 500}, {5, 20}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The map's daily repaint of a started generated world on a day nothing changed: the clock's step, which
// its memo of the paint's inputs lets look at the owners only, beside the repaint a screen asks for, which
// walks every view to find each one as its last paint left it. Both paint nothing.
void RunMapDailyRepaint(benchmark::State& state, bool daily)
{
    GameSessionBench bench(false, state.range(0), state.range(1));
    GameSessionBenchQuiet quiet;
    livegametestsupport::LiveGame game;
    if (!bench.Ready(state) || !bench.Start(game, state))
        return;
    game.PlayDays(30);
    Game::MapModeController* map = game.GetSession()->GetWorldIndex()->GetMapModeController();
    // The comparison holds for the political mode only, the one in which the daily step looks at
    // owners; in another mode the run would time something else.
    if (map == nullptr || map->GetMode() != Game::MapModeController::Political)
    {
        state.SkipWithError("no map in the political mode");
        return;
    }
    // A day of no ranking sort.
    constexpr int32_t kDay = 1;
    // The first step is not timed: it leaves the memo filled, so the loop below times days on
    // which nothing changed.
    map->OnTimeStep(kDay);
    for (auto _ : state)
    {
        if (daily)
            map->OnTimeStep(kDay);
        else
            map->Refresh();
    }
    state.counters["views"] = static_cast<double>(map->GetViews().size());
}

void BM_MapDailyRepaint(benchmark::State& state)
{
    RunMapDailyRepaint(state, true);
}
BENCHMARK(BM_MapDailyRepaint)->Args({50, 20})->Args({500, 20})->ArgNames({"N", "P"})->Unit(benchmark::kMicrosecond);

void BM_MapFullRepaintReference(benchmark::State& state)
{
    RunMapDailyRepaint(state, false);
}
BENCHMARK(BM_MapFullRepaintReference)
    ->Args({50, 20})
    ->Args({500, 20})
    ->ArgNames({"N", "P"})
    ->Unit(benchmark::kMicrosecond);

// The same session days with unhappy provinces over a low rebellion threshold: on each nation's check day
// its provinces draw until one rises; the risings, their wars, fronts and settlements are what the ratio
// to the plain days above measures.
void BM_GameSessionDaysWithRebellions(benchmark::State& state)
{
    GameSessionBench bench(false, state.range(0), state.range(1));
    GameSessionBenchQuiet quiet;
    livegametestsupport::LiveGame game;
    if (!bench.Ready(state) || !bench.Start(game, state))
        return;
    // Both managers come from the scenario and may be missing; the loop below uses them unchecked,
    // so they are tested once here.
    Game::RebellionManager* rebellions = game.GetSession()->GetRebellions();
    Game::WarManager* manager = game.GetSession()->GetWarManager();
    if (rebellions == nullptr || manager == nullptr)
    {
        state.SkipWithError("the generated scenario has no rebellion or war manager");
        return;
    }
    // Nothing in the game makes provinces unhappy yet: every province is at 0.5, past the threshold of
    // 0.1, and rises on a check day one time in twenty (0.5 x the factor 0.1).
    rebellions->unhappinessThreshold = 0.1f;
    rebellions->unhappinessFactor = 0.1f;
    // Done after the start, when the nations hold their provinces. A province that changes hands
    // later keeps the value that was set on it.
    for (Game::Nation* nation : game.GetSession()->GetWorldRegistry()->GetNations())
        for (Game::Province* province : nation->GetProvinces())
            province->SetUnhappiness(0.5f);
    // A war that lasts many days is counted once, as a set holds an element once. The list is read
    // after each day, and that reading is part of the timed work.
    std::set<const Game::War*> rebelWars;
    for (auto _ : state)
    {
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            game.PlayDays(1);
            for (const Game::War* war : manager->GetWars())
                if (war->IsRebellionWar())
                    rebelWars.insert(war);
        }
    }
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
    state.counters["rebel_wars"] = static_cast<double>(rebelWars.size());
}
BENCHMARK(BM_GameSessionDaysWithRebellions)
    ->Args({50, 5})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same session days of the computer nations' wars: every controller's war planner declares on its
// schedule and the peace, conduct and victory rules end the wars, against the same days with every
// planner switched off (no computer war is declared: the peaceful figure). Between the two, the
// planners decide on their schedule with a chance factor of 0, so that they score every candidate
// but declare nothing: the planner's own cost, without the wars it starts. The counter `wars` is the
// number of wars declared in the run.
enum class GameBenchPlanner
{
    Declaring,
    DecidingOnly,
    Off
};

void BM_GameSessionDaysComputerWars(benchmark::State& state, GameBenchPlanner planners)
{
    GameSessionBench bench(false, state.range(0), state.range(1));
    GameSessionBenchQuiet quiet;
    livegametestsupport::LiveGame game;
    if (!bench.Ready(state) || !bench.Start(game, state))
        return;
    // Nations without a controller, and controllers without this planner, are left as they are.
    // The setting is changed after the start, so the three variants begin with the same world.
    for (Game::Nation* nation : game.GetSession()->GetWorldRegistry()->GetNations())
        if (Game::NationController* controller = nation->GetController())
            if (auto* planner = dynamic_cast<Game::WarDeclarationPlanner*>(
                    controller->FindBehaviour(Game::WarDeclarationPlanner::kKind)))
            {
                planner->enabled = planners != GameBenchPlanner::Off;
                if (planners == GameBenchPlanner::DecidingOnly)
                    planner->chanceFactor = 0.0f;
            }
    Game::WarManager* manager = game.GetSession()->GetWarManager();
    // Gathers the wars day by day, because the manager's list shows the wars of the moment and not
    // those of the whole run.
    std::set<const Game::War*> declared;
    for (auto _ : state)
    {
        for (int32_t day = 0; day < kGameBenchTenYears; ++day)
        {
            game.PlayDays(1);
            for (const Game::War* war : manager->GetWars())
                declared.insert(war);
        }
    }
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchTenYears, benchmark::Counter::kIsRate);
    state.counters["wars"] = static_cast<double>(declared.size());
}
BENCHMARK_CAPTURE(BM_GameSessionDaysComputerWars, planner, GameBenchPlanner::Declaring)
    ->ArgsProduct({{50, 250}, {5}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameSessionDaysComputerWars, deciding, GameBenchPlanner::DecidingOnly)
    ->ArgsProduct({{50, 250}, {5}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameSessionDaysComputerWars, peaceful, GameBenchPlanner::Off)
    ->ArgsProduct({{50, 250}, {5}})
    ->ArgNames({"N", "P"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- Nations released from provinces ----------------------------------------------------------------------
// A generated world of N nations of 5 provinces (seed 7, the sessions' world above) played for ten days; then
// 100 non-capital provinces, the first of each nation in index order, released in one day as the player's
// release makes them (the owner the creator, charged for each, friendly, no claim kept). The timed work is
// the 100 releases. The counters, in ms: the day after them against the same day of the same game played
// without them (a second game from the same seed), and the mean of the ten days after that in both games
// (what lasts, and less noisy than one day). No outside implementation exists to set beside it.
constexpr int32_t kGameBenchReleases = 100;
constexpr int32_t kGameBenchReleaseWarmUpDays = 10;
constexpr int32_t kGameBenchReleaseLaterDays = 10;

double GameBenchDayMs(livegametestsupport::LiveGame& game)
{
    // steady_clock only moves forward, so a change of the system's time during the day cannot
    // falsify the difference.
    const auto start = std::chrono::steady_clock::now();
    game.PlayDays(1);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The first day's time, then the mean of the later days.
std::pair<double, double> GameBenchReleaseDays(livegametestsupport::LiveGame& game)
{
    const double first = GameBenchDayMs(game);
    double later = 0.0;
    for (int32_t day = 0; day < kGameBenchReleaseLaterDays; ++day)
        later += GameBenchDayMs(game);
    return {first, later / kGameBenchReleaseLaterDays};
}

std::vector<Game::Province*> GameBenchReleasable(Game::WorldRegistry& registry)
{
    std::vector<Game::Province*> chosen;
    for (Game::Nation* nation : registry.GetNations())
    {
        // Takes the first province that is not the capital and goes on to the next nation, so no
        // nation gives two. A nation holding its capital alone gives none; if fewer than 100 are
        // found, the benchmark is marked as failed after the loop.
        for (Game::Province* province : nation->GetProvinces())
        {
            if (!province->IsCapital())
            {
                chosen.push_back(province);
                break;
            }
        }
        if (static_cast<int32_t>(chosen.size()) == kGameBenchReleases)
            break;
    }
    return chosen;
}

void BM_GameReleaseDay(benchmark::State& state)
{
    GameSessionBench bench(false, state.range(0), 5);
    GameSessionBenchQuiet quiet;
    std::pair<double, double> without;
    {
        // The control game has a scope of its own and is gone before the second one starts. Both
        // play in the same engine, one after the other and from the same seed, so their days can
        // be compared one by one.
        livegametestsupport::LiveGame control;
        if (!bench.Ready(state) || !bench.Start(control, state))
            return;
        control.PlayDays(kGameBenchReleaseWarmUpDays);
        without = GameBenchReleaseDays(control);
    }
    livegametestsupport::LiveGame game;
    if (!bench.Start(game, state))
        return;
    game.PlayDays(kGameBenchReleaseWarmUpDays);
    Game::WorldRegistry* registry = game.GetSession()->GetWorldRegistry();
    // Chosen before timing and kept in a list of their own, as each release takes a province away
    // from the nation that was walked to find it.
    const std::vector<Game::Province*> chosen = GameBenchReleasable(*registry);
    const size_t nations = registry->GetNations().size();
    for (auto _ : state)
    {
        for (Game::Province* province : chosen)
        {
            Game::Nation* owner = province->GetOwner();
            benchmark::DoNotOptimize(
                registry->CreateNationFromProvince(province, owner, owner, nullptr, true, true, false, false));
        }
    }
    // Looks for 100 more nations than before. A release that was refused would leave the count
    // short, and the figure would be for fewer releases than it claims.
    if (static_cast<int32_t>(chosen.size()) != kGameBenchReleases ||
        registry->GetNations().size() != nations + static_cast<size_t>(kGameBenchReleases))
    {
        state.SkipWithError("not every release made a nation");
        return;
    }
    // The same days of the calendar as in the control game: both warmed up for ten days first, so
    // the difference between the pairs is what the releases cost.
    const std::pair<double, double> with = GameBenchReleaseDays(game);
    state.counters["next_day_ms"] = with.first;
    state.counters["day_without_ms"] = without.first;
    state.counters["later_days_ms"] = with.second;
    state.counters["later_days_without_ms"] = without.second;
}
BENCHMARK(BM_GameReleaseDay)->Arg(250)->ArgName("N")->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Province score -------------------------------------------------------------------------------------
// Every province of a generated world of 250 nations of 5 provinces scored for every nation (312,500
// scores), by the war manager's rules over the live model, against the same ten terms computed in a flat
// loop over arrays taken from that model once. Both sums must agree.
struct GameScorePlainWorld
{
    struct Province
    {
        int32_t owner = -1;
        float economic = 0.0f;
        float second = 0.0f;
        int32_t culture = -1;
        int32_t civilisation = -1;
        bool capital = false;
        // The neighbours of all provinces lie in one array, and a province owns the stretch from
        // here on, neighbourCount long. If the first province has 3 neighbours and the second 4,
        // the third starts at 7.
        int32_t firstNeighbour = 0; // into neighbourOwners
        int32_t neighbourCount = 0;
    };
    struct Nation
    {
        int32_t provinceCount = 0;
        float economy = 0.0f;
        float secondTotal = 0.0f;
    };
    std::vector<Province> provinces;
    std::vector<int32_t> neighbourOwners; // -1: a neighbour without a province or owner
    std::vector<Nation> nations;
    // This and the two tables below hold 0 or 1 with a row for each nation: nation n and culture c
    // meet at n * cultureCount + c.
    std::vector<uint8_t> listsCulture;      // nation x culture
    std::vector<uint8_t> listsCivilisation; // nation x civilisation
    std::vector<uint8_t> claims;            // nation x province
    int32_t cultureCount = 0;
    int32_t civilisationCount = 0;

    explicit GameScorePlainWorld(const Game::WorldRegistry& registry, const Game::MapModeController& map)
    {
        std::unordered_map<const void*, int32_t> cultureIds;
        std::unordered_map<const void*, int32_t> civilisationIds;
        std::unordered_map<const Game::Nation*, int32_t> nationIds;
        std::unordered_map<std::string, int32_t> provinceIds;
        // Gives a record the next free number if it is new and its old one otherwise: emplace
        // changes nothing when the key is there, and the size is read before the insertion. The
        // first record gets 0, and null gives -1.
        const auto idOf = [](std::unordered_map<const void*, int32_t>& ids, const void* record)
        { return record == nullptr ? -1 : ids.emplace(record, static_cast<int32_t>(ids.size())).first->second; };
        // Nation ids follow the registry's order, and the loop that fills the nations vector goes
        // in that order too, so an id is also the position in the vector.
        for (const Game::Nation* nation : registry.GetNations())
            nationIds.emplace(nation, static_cast<int32_t>(nationIds.size()));
        const auto& views = map.GetViews();
        for (size_t i = 0; i < views.size(); ++i)
            provinceIds.emplace(scriptrt::StringToUTF8(views[i]->GetKey()), static_cast<int32_t>(i));
        for (Game::ProvinceView* view : views)
        {
            const Game::Province* live = view->GetProvince();
            Province plain;
            // A view without a province, or whose province has no owner, keeps the owner -1 and
            // later scores 0 for every nation.
            if (live != nullptr && live->GetOwner() != nullptr)
            {
                plain.owner = nationIds.at(live->GetOwner());
                plain.economic = live->GetEconomicValue();
                plain.second = live->GetSecondValue();
                plain.culture = idOf(cultureIds, live->GetInfo()->GetCulture());
                plain.civilisation = idOf(civilisationIds, live->GetInfo()->GetCivilisation());
                plain.capital = live->GetOwner()->GetCapitalView() == view;
            }
            plain.firstNeighbour = static_cast<int32_t>(neighbourOwners.size());
            scriptrt::List<Game::ProvinceView*>* neighbours = view->GetNeighbours();
            for (int32_t k = 0; k < neighbours->Count(); ++k)
            {
                const Game::Province* next = (*neighbours)[k]->GetProvince();
                neighbourOwners.push_back(
                    next != nullptr && next->GetOwner() != nullptr ? nationIds.at(next->GetOwner()) : -1);
            }
            plain.neighbourCount = neighbours->Count();
            provinces.push_back(plain);
        }
        // Runs before the counts are taken: a nation may list a culture that no province has, and
        // the tables below need a column for it.
        for (const Game::Nation* nation : registry.GetNations())
            for (const Game::NamedDefinition* trait : nation->GetDefinition()->traits)
            {
                idOf(cultureIds, trait);
                idOf(civilisationIds, trait->GetCivilisation());
            }
        cultureCount = static_cast<int32_t>(cultureIds.size());
        civilisationCount = static_cast<int32_t>(civilisationIds.size());
        const size_t count = registry.GetNations().size();
        listsCulture.assign(count * static_cast<size_t>(cultureCount), 0);
        listsCivilisation.assign(count * static_cast<size_t>(civilisationCount), 0);
        claims.assign(count * provinces.size(), 0);
        for (const Game::Nation* nation : registry.GetNations())
        {
            const size_t n = static_cast<size_t>(nationIds.at(nation));
            Nation plain;
            plain.provinceCount = static_cast<int32_t>(nation->GetProvinces().size());
            plain.economy =
                static_cast<float>(Game::Nation::GetEconomicValue(nation->GetStateSet()->GetEconomyModule()));
            plain.secondTotal = static_cast<float>(Game::Nation::GetEconomicValue(nation->GetKind3Module()));
            nations.push_back(plain);
            for (const Game::NamedDefinition* trait : nation->GetDefinition()->traits)
            {
                listsCulture[n * static_cast<size_t>(cultureCount) + static_cast<size_t>(cultureIds.at(trait))] = 1;
                if (trait->GetCivilisation() != nullptr)
                    listsCivilisation[n * static_cast<size_t>(civilisationCount) +
                                      static_cast<size_t>(civilisationIds.at(trait->GetCivilisation()))] = 1;
            }
            Game::NationDefinition::KeyList* keys = nation->GetDefinition()->claimKeys;
            // A claimed key without a view on the map is passed over, as there is no column for
            // it.
            for (int32_t k = 0; k < keys->Count(); ++k)
                if (auto found = provinceIds.find(scriptrt::StringToUTF8((*keys)[k]->key)); found != provinceIds.end())
                    claims[n * provinces.size() + static_cast<size_t>(found->second)] = 1;
        }
    }

    // Cuts off the fraction, for each ratio by itself: a nation of 6 provinces gets 1 / 6 x 20 =
    // 3.33 and so 3 for the count. A total of 0 gives 0 and no division, and a result that is not
    // finite counts as 0.
    static int32_t Ratio(float part, float whole, int32_t weight)
    {
        if (whole == 0.0f)
            return 0;
        const float term = part / whole * static_cast<float>(weight);
        return std::isfinite(term) ? static_cast<int32_t>(term) : 0;
    }

    // The rules' defaults: 100, 20, 20, 20, 10, 5, 5, 5, 70, 5.
    int32_t Score(size_t p, size_t n) const
    {
        const Province& province = provinces[p];
        if (province.owner < 0)
            return 0;
        const Nation& owner = nations[static_cast<size_t>(province.owner)];
        // A province of a nation with five equal ones gets 4 + 4 + 4 = 12. For a nation that
        // shares neither culture nor civilisation and has no claim, 5 + 10 + 5 bring it to 32. If
        // it is its owner's capital, 70 more make 102, which the last line cuts to 100.
        int64_t sum = Ratio(1.0f, static_cast<float>(owner.provinceCount), 20) +
                      Ratio(province.economic, owner.economy, 20) + Ratio(province.second, owner.secondTotal, 20);
        // The id is tested first because -1, no culture, would otherwise point outside the
        // nation's row. The same holds for the civilisation below. A province without either
        // counts as foreign to every nation.
        const bool culture =
            province.culture >= 0 &&
            listsCulture[n * static_cast<size_t>(cultureCount) + static_cast<size_t>(province.culture)];
        const bool civilisation =
            province.civilisation >= 0 &&
            listsCivilisation[n * static_cast<size_t>(civilisationCount) + static_cast<size_t>(province.civilisation)];
        const bool claimed = claims[n * provinces.size() + p] != 0;
        sum += (culture ? 0 : 5) + (claimed ? 5 : 10) + (civilisation ? 0 : 5) + (province.capital ? 70 : 0);
        // Enclosed means that all neighbours have the same owner as the province. A neighbour
        // without an owner, stored as -1, breaks it, the walk stops at the first that does, and a
        // province without neighbours counts as enclosed.
        bool enclosed = true;
        for (int32_t k = 0; k < province.neighbourCount && enclosed; ++k)
            enclosed = neighbourOwners[static_cast<size_t>(province.firstNeighbour + k)] == province.owner;
        sum += enclosed ? 5 : 0;
        return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(100, sum)));
    }
};

struct GameScoreBench
{
    // The provinces are read from the map's views after the nations have rebuilt their holdings,
    // so the list is in view order, the order in which the plain world numbers its provinces.
    GameScoreBench() : engine(GameBenchWorldOf(250, 5))
    {
        for (Game::Nation* nation : engine.registry->GetNations())
            nation->RebuildProvincesFromMap();
        rules = Game::ProvinceScoreRules::New();
        for (Game::ProvinceView* view : engine.index->GetMapModeController()->GetViews())
            provinces.push_back(view->GetProvince());
    }
    // The numbers are those given to the world generator, 250 and 250 x 5. A null province must
    // not reach the scoring, so the loops below need no test of their own.
    bool Complete() const
    {
        return engine.registry->GetNations().size() == 250 && provinces.size() == 1250 &&
               std::none_of(provinces.begin(), provinces.end(), [](const Game::Province* p) { return p == nullptr; });
    }
    int64_t ScoreAll() const
    {
        int64_t total = 0;
        for (const Game::Nation* nation : engine.registry->GetNations())
            for (const Game::Province* province : provinces)
                total += rules->ComputeScore(province, nation);
        return total;
    }

    GameNationWorldBenchEngine engine;
    Game::ProvinceScoreRules* rules = nullptr;
    std::vector<Game::Province*> provinces;
};

void BM_GameProvinceScoreEveryPair(benchmark::State& state)
{
    GameScoreBench bench;
    if (!bench.Complete())
    {
        state.SkipWithError("a nation or province is missing");
        return;
    }
    int64_t total = 0;
    for (auto _ : state)
    {
        total = bench.ScoreAll();
        benchmark::DoNotOptimize(total);
    }
    state.counters["score_sum"] = static_cast<double>(total);
    state.SetItemsProcessed(state.iterations() * 250 * 1250);
}
BENCHMARK(BM_GameProvinceScoreEveryPair)->Unit(benchmark::kMillisecond);

void BM_GamePlainProvinceScoreEveryPair(benchmark::State& state)
{
    GameScoreBench bench;
    if (!bench.Complete())
    {
        state.SkipWithError("a nation or province is missing");
        return;
    }
    // Built once before timing, so the flat loop does not pay for reading the model.
    const GameScorePlainWorld plain(*bench.engine.registry, *bench.engine.index->GetMapModeController());
    int64_t total = 0;
    for (auto _ : state)
    {
        total = 0;
        for (size_t n = 0; n < plain.nations.size(); ++n)
            for (size_t p = 0; p < plain.provinces.size(); ++p)
                total += plain.Score(p, n);
        benchmark::DoNotOptimize(total);
    }
    // Scores the same world by the game's rules after the timing. Equal sums are the sign that
    // both loops do the same arithmetic, which the comparison of their times rests on.
    if (total != bench.ScoreAll())
        state.SkipWithError("the plain scores differ from the rules'");
    state.counters["score_sum"] = static_cast<double>(total);
    state.SetItemsProcessed(state.iterations() * 250 * 1250);
}
BENCHMARK(BM_GamePlainProvinceScoreEveryPair)->Unit(benchmark::kMillisecond);

// ---- A peace's cession of ten provinces -----------------------------------------------------------------
// A generated world of 250 nations of 12 provinces each, set up as a new game. The winner (nation 0) claims
// ten provinces of the loser (nation 1), none its capital; one run cedes the ten through the cession term
// (each found among the loser's bloc members, tested, handed over and noted as lost), the plain side
// hands the same ten over with the same tests written inline. Between runs the ten go back untimed.
struct GamePeaceBench
{
    GamePeaceBench() : engine(GameBenchWorldOf(250, 12))
    {
        GameBenchSetUpNewGame(engine, *clock.nations);
        // Returns with an empty cession list and null pointers; Ready() notices it by the length
        // of the list.
        if (engine.registry->GetNations().size() < 2)
            return;
        winner = engine.registry->GetNations()[0];
        loser = engine.registry->GetNations()[1];
        // The loser has 12 provinces, 11 besides its capital, and the first ten of those are
        // taken. Each key is added to the winner's claims, because a province that the winner's
        // definition does not contain is not ceded.
        for (Game::Province* province : loser->GetProvinces())
        {
            if (province->IsCapital() || cession.size() == 10)
                continue;
            cession.push_back(province);
            winner->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(province->GetInfo()->key));
        }
        term = Game::PeaceTerm::New(Game::PeaceTerm::kCession, 0);
    }

    bool Ready(benchmark::State& state) const
    {
        if (cession.size() == 10)
            return true;
        state.SkipWithError("the loser holds fewer than ten provinces besides its capital");
        return false;
    }

    // The ten back to the loser, untimed; false when one did not change hands.
    bool GiveBack(benchmark::State& state)
    {
        state.PauseTiming();
        bool ceded = true;
        for (Game::Province* province : cession)
        {
            // The flag stays false once a province was not with the winner, but every province is
            // still sent back, so the next pass has its ten again.
            ceded = ceded && province->GetOwner() == winner;
            // TakeProvince is called on the nation that holds the province and is given the new
            // owner first, here and in the plain benchmark.
            winner->TakeProvince(loser, province, true, false, false, false);
        }
        state.ResumeTiming();
        return ceded;
    }

    GameBenchClock clock;
    GameNationWorldBenchEngine engine;
    Game::Nation* winner = nullptr;
    Game::Nation* loser = nullptr;
    Game::GameList<Game::Province*> cession;
    Game::PeaceTerm* term = nullptr;
};

void BM_GamePeaceCedeTenProvinces(benchmark::State& state)
{
    GamePeaceBench bench;
    if (!bench.Ready(state))
        return;
    const Game::GameList<Game::Province*> none;
    bool ceded = true;
    for (auto _ : state)
    {
        bench.term->Apply(Game::PeaceTerm::kCession, bench.winner, bench.loser, bench.cession, none);
        // GiveBack stands on the left so that it runs in every pass; the other way round, one
        // failed pass would keep the provinces from going back in the later ones.
        ceded = bench.GiveBack(state) && ceded;
    }
    if (!ceded)
        state.SkipWithError("a province was not ceded");
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_GamePeaceCedeTenProvinces)->Unit(benchmark::kMillisecond);

void BM_GamePlainCedeTenProvinces(benchmark::State& state)
{
    GamePeaceBench bench;
    if (!bench.Ready(state))
        return;
    bool ceded = true;
    for (auto _ : state)
    {
        for (Game::Province* province : bench.cession)
        {
            const Game::ProvinceInfo* info = province->GetInfo();
            // The province must still be the loser's, the loser must be able to cede it and the
            // winner must claim it. One that fails is left where it is, which GiveBack then
            // notices.
            if (province->GetOwner() != bench.loser || !bench.loser->CanCedeProvince(info->key) ||
                !bench.winner->GetDefinition()->Contains(info->key))
                continue;
            // The province goes over first, and then the loser's definition gets a claim on what
            // it lost.
            bench.loser->TakeProvince(bench.winner, province, true, false, true, true);
            bench.loser->GetDefinition()->AddClaim(province, bench.winner);
        }
        ceded = bench.GiveBack(state) && ceded;
    }
    if (!ceded)
        state.SkipWithError("a province was not ceded");
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_GamePlainCedeTenProvinces)->Unit(benchmark::kMillisecond);

// The war planner's daily read of every bloc's strength and effective strength at N = 250 (blocs of
// eight nations), beside the same two sums over plain vectors of the members' values and capacities.
struct GameBlocSumsBench
{
    explicit GameBlocSumsBench(int64_t nations) : engine(GameBenchWorldOf(nations, 5))
    {
        GameBenchSetUpNewGame(engine, *days.nations);
        const Game::GameList<Game::Nation*>& all = engine.registry->GetNations();
        // 250 nations make 31 blocs of eight and a last one of two, nations 248 and 249; the bound
        // in the inner loop keeps that last one inside the list.
        for (size_t first = 0; first < all.size(); first += 8)
        {
            Game::Bloc* bloc = Game::Bloc::New();
            bloc->AssignLeader(all[first]);
            for (size_t i = first + 1; i < std::min(first + 8, all.size()); ++i)
                bloc->AddMember(all[i], true);
            blocs.push_back(bloc);
            // The reference is good until the next emplace_back, which comes with the next bloc;
            // it is not used beyond this one.
            std::vector<PlainStrength>& members = plain.emplace_back();
            for (Game::Nation* member : bloc->GetMembers())
            {
                Game::MainStateModule* state = member->GetModuleHost()->GetMainState();
                // Copied once after the set-up, so the plain loop reads two integers for a member,
                // lying side by side, and follows no pointers from nation to host to module.
                members.push_back({state->GetValue(), state->GetCapacity()});
            }
        }
    }

    struct PlainStrength
    {
        int32_t value, capacity;
    };
    GameBenchClock days;
    GameNationWorldBenchEngine engine;
    Game::GameList<Game::Bloc*> blocs;
    std::vector<std::vector<PlainStrength>> plain;
};

void BM_GameBlocStrengthSums(benchmark::State& state)
{
    GameBlocSumsBench bench(state.range(0));
    int64_t total = 0;
    for (auto _ : state)
    {
        for (const Game::Bloc* bloc : bench.blocs)
            total += static_cast<int64_t>(bloc->GetStrength()) + bloc->GetEffectiveStrength();
        benchmark::DoNotOptimize(total);
    }
    state.counters["blocs"] = static_cast<double>(bench.blocs.size());
}
BENCHMARK(BM_GameBlocStrengthSums)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);

void BM_GamePlainBlocStrengthSums(benchmark::State& state)
{
    GameBlocSumsBench bench(state.range(0));
    int64_t total = 0;
    for (auto _ : state)
    {
        for (const std::vector<GameBlocSumsBench::PlainStrength>& members : bench.plain)
        {
            // The two sums are kept apart for each bloc and joined at its end, as the game also
            // answers two questions for a bloc.
            int64_t strength = 0;
            int64_t effective = 0;
            for (const GameBlocSumsBench::PlainStrength& member : members)
            {
                strength += member.value;
                effective += member.capacity;
            }
            total += strength + effective;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["blocs"] = static_cast<double>(bench.plain.size());
}
BENCHMARK(BM_GamePlainBlocStrengthSums)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);
// ---- Computer nations' controllers ----------------------------------------------------------------------
// N nations of 5 provinces, each with a controller carrying the five rules of the sample's template (bloc
// behaviour, item planner over three candidates, reserve spending, level-up, rate), every interval 1 so
// that each day does every rule's work: one day of every controller, reported per nation. Beside it the
// same steps in plain C++ (a heap object per rule behind a virtual call, std::string keys looked up in a
// std::unordered_map, the standard generator for the periods).
void BM_GameControllerDay(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(state.range(0), 5));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    GameBenchSetUpNewGame(engine, *days.nations);
    // These five are templates: they are set up once here, and CreateFor makes each controller
    // rules of its own from them. A change to a template after that loop would not be the place to
    // alter a nation's rule.
    auto* bloc = engine.AddAwakeScripted<Game::ComputerBlocBehaviour>("Bloc Template");
    auto* planner = engine.AddAwakeScripted<Game::ItemPlanner>("Planner Template");
    auto* reserve = engine.AddAwakeScripted<Game::ReserveSpendingBehaviour>("Reserve Template");
    auto* levelUp = engine.AddAwakeScripted<Game::LevelUpBehaviour>("Level Template");
    auto* rate = engine.AddAwakeScripted<Game::RateBehaviour>("Rate Template");
    if (bloc == nullptr || planner == nullptr || reserve == nullptr || levelUp == nullptr || rate == nullptr)
    {
        state.SkipWithError("a rule made no script instance");
        return;
    }
    bloc->inviteDays = 1;
    bloc->inviteDaysRandom = 0;
    bloc->leaveCheckDays = 1;
    bloc->leaveCheckDaysRandom = 0;
    planner->interval = 1;
    for (const char* key : {"roads", "harbours", "census"})
        planner->candidates1->Add(Game::ItemPlannerCandidate::New(scriptrt::StringNew(key)));
    reserve->intervalDays = 1;
    levelUp->intervalDays = 1;
    rate->period = 1;
    std::vector<Game::NationController*> controllers;
    for (Game::Nation* nation : engine.registry->GetNations())
    {
        auto* controller = engine.AddAwakeScripted<Game::NationController>("Controller");
        if (controller == nullptr)
        {
            state.SkipWithError("a controller made no script instance");
            return;
        }
        // The nation is set before rules are made for the controller, and Register follows when
        // all five are in its list.
        controller->SetNation(nation);
        // The element type is written out because the five pointers have five different types,
        // from which the loop could not deduce one. Their order here is the order in the
        // controller's list.
        for (const Game::NationRule* source :
             std::initializer_list<const Game::NationRule*>{bloc, planner, reserve, levelUp, rate})
            controller->GetFirstRules().push_back(source->CreateFor(controller));
        controller->Register();
        controllers.push_back(controller);
    }
    VantoEngine::Random::InitState(7);
    // The clock is moved once, to day 1, and stays there, so the loop repeats the controllers'
    // work for the same day.
    days.clock->AdvanceDay();
    for (auto _ : state)
        for (Game::NationController* controller : controllers)
            controller->Tick();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(controllers.size()));
}
BENCHMARK(BM_GameControllerDay)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

struct PlainControllerNation
{
    int income = 120;
    int expenses = 100;
    int cash = 500;
    int debt = 50;
    int economy = 1000;
    int level = 0;
    float rateLow = 0.0f;
    float rateHigh = 1.0f;
    float rate = 0.0f;
    int day = 1;
    std::unordered_map<std::string, int> items; // item key -> status
};

struct PlainControllerRule
{
    // The rules are owned through pointers to this base, so their destruction goes through it and
    // needs the virtual destructor; the planner and level rules have containers to free.
    virtual ~PlainControllerRule() = default;
    virtual void Execute(PlainControllerNation& nation) = 0;
};

struct PlainBlocRule final : PlainControllerRule
{
    // One generator for the bloc rules of all nations, owned by the benchmark; it has to be set
    // before the first Execute.
    std::mt19937* draws = nullptr;
    int invitePeriod = 1;
    int leavePeriod = 1;
    void Execute(PlainControllerNation& nation) override
    {
        // A draw from 0..0 gives 0, so the period stays 1 and the check falls due every day; the
        // draw itself is still paid for, as in the invitation check below.
        if (nation.day % leavePeriod == 0)
            leavePeriod = 1 + std::uniform_int_distribution<int>(0, 0)(*draws);
        if (nation.day % invitePeriod == 0)
        {
            invitePeriod = 1 + std::uniform_int_distribution<int>(0, 0)(*draws);
            const float ratio = nation.expenses > 0 ? static_cast<float>(nation.income) / nation.expenses : 0.0f;
            benchmark::DoNotOptimize(ratio);
        }
    }
};

struct PlainPlannerRule final : PlainControllerRule
{
    std::vector<std::string> candidates{"roads", "harbours", "census"};
    std::vector<std::string> taken;
    void Execute(PlainControllerNation& nation) override
    {
        const int net = nation.income - nation.expenses;
        // A nation without income gets a ratio of 0, which avoids the division and fails the test
        // on the next line.
        const float ratio = nation.income > 0 ? static_cast<float>(net) / nation.income : 0.0f;
        if (net <= 2 || ratio < 0.2f)
            return;
        for (const std::string& key : candidates)
        {
            if (std::find(taken.begin(), taken.end(), key) != taken.end())
                continue;
            if (nation.items.find(key) == nation.items.end())
                continue;
            return;
        }
    }
};

struct PlainReserveRule final : PlainControllerRule
{
    void Execute(PlainControllerNation& nation) override
    {
        if (nation.debt <= 0)
            return;
        // A tenth of the economy is held back: with 500 cash and an economy of 1,000, 400 lie
        // above the reserve. The cap of a fifth allows 200 and the debt is 50, so the smallest of
        // the three, 50, is the amount.
        const int reserve = static_cast<int>(std::floor(0.1 * nation.economy));
        const int above = nation.cash > reserve ? nation.cash - reserve : 0;
        const int amount = std::min({above, static_cast<int>(std::floor(0.2 * nation.economy)), nation.debt});
        benchmark::DoNotOptimize(amount);
    }
};

struct PlainLevelRule final : PlainControllerRule
{
    std::unordered_map<int, int> costs{{0, 100}, {1, 200}, {2, 400}};
    void Execute(PlainControllerNation& nation) override
    {
        // At level 0 the cost is 100 and the cash of 500 covers it. A level without an entry, 3
        // and up, is not affordable; the end test has to come before the price is read.
        const auto entry = costs.find(nation.level);
        const bool affordable = entry != costs.end() && nation.cash >= entry->second;
        benchmark::DoNotOptimize(affordable);
    }
};

struct PlainRateRule final : PlainControllerRule
{
    void Execute(PlainControllerNation& nation) override
    {
        // Halfway between the two limits, 0.5 with the defaults. The rule stores the same value
        // again each day.
        nation.rate = nation.rateLow + (nation.rateHigh - nation.rateLow) * 0.5f;
    }
};

void BM_GamePlainControllerDay(benchmark::State& state)
{
    std::mt19937 draws(7);
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<PlainControllerNation> nations(count);
    // Five heap objects for each nation, in the order in which the game's side lists its rules:
    // bloc, planner, reserve, level and rate.
    std::vector<std::vector<std::unique_ptr<PlainControllerRule>>> rules(count);
    for (size_t i = 0; i < count; ++i)
    {
        auto blocRule = std::make_unique<PlainBlocRule>();
        blocRule->draws = &draws;
        rules[i].push_back(std::move(blocRule));
        rules[i].push_back(std::make_unique<PlainPlannerRule>());
        rules[i].push_back(std::make_unique<PlainReserveRule>());
        rules[i].push_back(std::make_unique<PlainLevelRule>());
        rules[i].push_back(std::make_unique<PlainRateRule>());
    }
    for (auto _ : state)
        for (size_t i = 0; i < count; ++i)
            for (const std::unique_ptr<PlainControllerRule>& rule : rules[i])
                rule->Execute(nations[i]);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_GamePlainControllerDay)->Arg(50)->Arg(250)->Arg(500)->ArgName("N")->Unit(benchmark::kMicrosecond);

// ---- Ranking periods, contests and the world meter ----------------------------------------------------------
// A generated world of N nations of 5 provinces (seed 7) at its first day, and a month of the three managers:
// reward sets of one debt action for every ranking position, a period of 10 days (three period changes a
// month, each ending and starting a reward on every nation); one running contest to which every nation
// contributes each day; a meter that changes stage every day (every nation leaves one stage's action and
// takes the other's). Reported as days per second (µs per day is its inverse). Beside it the same month in
// plain C++: nations as structs, a reward as an amount written and its record kept to take it out again, the
// contest entries in a std::unordered_map, the sets drawn with the standard generator.
constexpr int32_t kGameBenchMonth = 30;

// Adds the amount to the Value of the kind-7 module. Tracked as reversible, it can be taken out
// again when a reward period or a meter stage ends, so the months do not pile up.
Game::NationActionDefinition* GameBenchDebtAction(float amount)
{
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = 7;
    action->operation = Game::kModifierAdd;
    action->amount = amount;
    action->tracking = Game::NationActionDefinition::kTrackingReversed;
    action->key = scriptrt::StringNew("Value");
    return action;
}

template <class Manager> Manager* GameBenchManager(const char* name)
{
    return VantoEngine::GameObject::New(scriptrt::StringNew(name))->AddComponent<Manager>();
}

void BM_GameRankingContestMeterMonth(benchmark::State& state)
{
    GameSessionBench bench(false, state.range(0), 5);
    GameSessionBenchQuiet quiet;
    livegametestsupport::LiveGame game;
    if (!bench.Ready(state) || !bench.Start(game, state))
        return;
    Game::GameSession* session = game.GetSession();
    const int32_t nations = static_cast<int32_t>(session->GetWorldRegistry()->GetNations().size());
    auto* ranking = GameBenchManager<Game::RankingManager>("Bench Ranking");
    // Both settings are in days. With a period of 10, a month of 30 days holds the same number of
    // changes wherever it begins.
    ranking->periodDays = 10;
    ranking->announcementInterval = 5;
    for (const char* name : {"gold", "silver"})
    {
        Game::RankingRewardSet* set = Game::RankingRewardSet::New();
        set->name = scriptrt::StringNew(name);
        for (int32_t i = 0; i < nations; ++i)
        {
            Game::RankingReward* reward = Game::RankingReward::New();
            // Position i is paid nations - i: with 500 nations the first gets 500 and the last
            // gets 1, so each position needs a reward object of its own.
            reward->actions->Add(GameBenchDebtAction(static_cast<float>(nations - i)));
            set->rewards->Add(reward);
        }
        ranking->rewardSets->Add(set);
    }
    ranking->Start(false);
    auto* contests = GameBenchManager<Game::ContestRegistry>("Bench Contests");
    Game::Contest* fair = Game::Contest::New();
    fair->id = scriptrt::StringNew("fair");
    // More than a billion days, so the contest does not run out while it is measured and each day
    // meets the same one.
    fair->durationDays = 1 << 30;
    contests->templates->Add(fair);
    Game::Contest* contest = contests->StartContest(fair->id, false);
    auto* meter = GameBenchManager<Game::WorldMeter>("Bench Meter");
    meter->decayIntervalDays = 1;
    // The stages begin at 0 and 0.5, while the value set each day swings between 0.8 and 0.2. The
    // meter therefore crosses the border daily, and the stages' actions are swapped on all
    // nations.
    for (const float threshold : {0.0f, 0.5f})
    {
        Game::WorldMeterStage* stage = Game::WorldMeterStage::New();
        stage->threshold = threshold;
        stage->actions->Add(GameBenchDebtAction(1.0f));
        meter->stages->Add(stage);
    }
    meter->Start();
    // A copy of the list, so the daily loop goes over the nations as they were at the start,
    // whatever happens to the registry's own list.
    const Game::GameList<Game::Nation*> all = session->GetWorldRegistry()->GetNations();
    // Goes on counting over the iterations, so the swing of the meter is not broken where one
    // month ends and the next begins.
    int32_t day = 0;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kGameBenchMonth; ++i, ++day)
        {
            // The three managers are driven by hand, each once a day. The meter gets its new value
            // before its own day, so that the crossing is noticed on that day.
            ranking->OnDay();
            for (Game::Nation* nation : all)
                contest->GetOrCreateEntry(nation)->Contribute();
            contests->OnDay();
            meter->SetValue(day % 2 == 0 ? 0.8f : 0.2f);
            meter->OnDay();
        }
    }
    meter->LeaveClock();
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchMonth, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GameRankingContestMeterMonth)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

struct PlainRankedNation
{
    int debt = 0;
    float economy = 0.0f;
};

// What was added to which nation, kept so that exactly this amount can be taken out again, even if
// ranks have changed in between.
struct PlainAppliedAmount
{
    int nation;
    int amount;
};

void BM_GamePlainRankingContestMeterMonth(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::vector<PlainRankedNation> nations(static_cast<size_t>(count));
    // Nation indices by rank. The order is fixed, so the plain side pays rewards by position
    // without sorting the nations.
    std::vector<int> ranked(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ranked[static_cast<size_t>(i)] = i;
    // Only the length of a set is used; the amount paid comes from the position.
    const std::vector<std::vector<int>> sets(2, std::vector<int>(static_cast<size_t>(count), 1));
    std::vector<int> remaining{1, 0};
    std::vector<int> used;
    std::mt19937 draws(7);
    // Draws without putting back: a drawn set moves to used, and when none remain the two lists
    // are swapped. With sets 0 and 1 both come once in a round, though the one that ends a round
    // can also begin the next.
    const auto draw = [&]
    {
        // The swap has to come first, because size() - 1 of an empty list would wrap to a huge
        // upper bound.
        if (remaining.empty())
            std::swap(remaining, used);
        const auto at = std::uniform_int_distribution<size_t>(0, remaining.size() - 1)(draws);
        const int set = remaining[at];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
        used.push_back(set);
        return set;
    };
    int next = draw();
    int daysToEnd = 10;
    std::vector<PlainAppliedAmount> holders;
    struct PlainEntry
    {
        int contributions = 0;
        int cooldown = 0;
    };
    std::unordered_map<int, PlainEntry> entries;
    int total = 0;
    std::vector<PlainAppliedAmount> stageRecords;
    int stage = 1;
    int day = 0;
    for (auto _ : state)
    {
        for (int32_t i = 0; i < kGameBenchMonth; ++i, ++day)
        {
            // Falls from 10 to 0 on the tenth day, so a month of 30 days has three changes.
            if (--daysToEnd < 1)
            {
                daysToEnd = 10;
                // The old rewards are taken out by their recorded amounts before new ones are
                // written. At the first change the list is still empty and nothing is taken.
                for (const PlainAppliedAmount& held : holders)
                    nations[static_cast<size_t>(held.nation)].debt -= held.amount;
                holders.clear();
                const std::vector<int>& rewards = sets[static_cast<size_t>(next)];
                for (size_t position = 0; position < rewards.size() && position < ranked.size(); ++position)
                {
                    const int amount = count - static_cast<int>(position);
                    nations[static_cast<size_t>(ranked[position])].debt += amount;
                    holders.push_back({ranked[position], amount});
                }
                // The set for the next period is drawn as soon as this one begins, so it is known
                // for the whole ten days.
                next = draw();
            }
            for (int nation = 0; nation < count; ++nation)
            {
                PlainEntry& entry = entries[nation];
                if (entry.cooldown > 0)
                    continue;
                ++entry.contributions;
                ++total;
            }
            for (auto& [nation, entry] : entries)
                entry.cooldown = entry.cooldown < 2 ? 0 : entry.cooldown - 1;
            const int wanted = day % 2 == 0 ? 1 : 0;
            // The meter starts at stage 1, which day 0 also wants, so the first change falls on
            // day 1 and from then on there is one each day.
            if (wanted != stage)
            {
                // Takes the old stage's amounts out by their records and then writes the new ones,
                // so a nation carries one stage's amount at a time. On the first change there are
                // no records yet.
                for (const PlainAppliedAmount& record : stageRecords)
                    nations[static_cast<size_t>(record.nation)].debt -= record.amount;
                stageRecords.clear();
                for (int nation = 0; nation < count; ++nation)
                {
                    nations[static_cast<size_t>(nation)].debt += 1;
                    stageRecords.push_back({nation, 1});
                }
                stage = wanted;
            }
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(nations.data());
    }
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kGameBenchMonth, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GamePlainRankingContestMeterMonth)->Arg(500)->ArgName("N")->Unit(benchmark::kMillisecond);

// ---- Unit planners ---------------------------------------------------------------------------------------
// N nations, ten wars between the first twenty (fronts opened, not yet fighting, so that units join at
// once), three unit types of 200 units each: one day of every nation's front planner (demand, the
// order check over money and points, the fronts sorted, the allocation shared out). No order is ever
// affordable and the fronts hold their share after the first day, so every day does the same work.
// Beside it the same day written as plain C++ (structs and std::vector).
constexpr int32_t kPlannerBenchWars = 10;
constexpr int32_t kPlannerBenchOwned = 200;

void BM_GameUnitPlannerDay(benchmark::State& state)
{
    GameNationWorldBenchEngine engine(GameBenchWorldOf(state.range(0), 5));
    if (engine.registry->GetNations().size() != engine.world.nations.size())
    {
        state.SkipWithError("a nation made no script instance");
        return;
    }
    GameBenchClock days;
    auto* database =
        static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
    database->unitTypes = scriptrt::List<Game::UnitType*>::New();
    for (const char* key : {"line", "armour", "air"})
    {
        auto* type = static_cast<Game::UnitType*>(scriptrt::ObjectNew(Game::UnitType::StaticClass()));
        type->key = scriptrt::StringNew(key);
        // The price and the cost in points are what an order is checked against: 10 in money, of
        // which the nations have none, and 1 in points, of which they have 1,000.
        type->basePrice = 10;
        type->primaryCost = 1;
        database->unitTypes->Add(type);
    }
    auto* wars = static_cast<Game::WarManager*>(scriptrt::ObjectNew(Game::WarManager::StaticClass()));
    wars->BindWorld(engine.registry, nullptr, days.clock);
    wars->BindUnitTypes(database->unitTypes);
    const Game::GameList<Game::Nation*>& nations = engine.registry->GetNations();
    std::vector<Game::FrontPlanner*> planners;
    for (Game::Nation* nation : nations)
    {
        Game::NationModuleHost* host = Game::NationModuleHost::New(nation, database, nullptr);
        // The host is attached to its nation as well as filled; the check after the loop asks the
        // nation for it and not this function's own pointer.
        nation->SetModuleHost(host);
        host->GetMainState()->baseCount = 60;
        // With an empty treasury no unit can be paid for. The 1,000 points below are enough, so
        // money alone stands in the way of an order and the stock stays the same from day to day.
        Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury())->SetValue(0);
        Game::IntValueModule::Of(nation->GetPrimaryModule())->SetValue(1000);
        for (int32_t t = 0; t < database->unitTypes->Count(); ++t)
            host->AddStock((*database->unitTypes)[t], kPlannerBenchOwned, true);
        auto* controller = engine.AddAwakeScripted<Game::NationController>("Controller");
        auto* planner = engine.AddAwakeScripted<Game::FrontPlanner>("Planner");
        if (controller == nullptr || planner == nullptr)
        {
            state.SkipWithError("a rule made no script instance");
            return;
        }
        controller->SetNation(nation);
        planner->weights = scriptrt::List<Game::UnitShare*>::New();
        // The three shares add up to 1. With a capacity of 60 the plain version turns them into
        // 36, 18 and 6 wanted units.
        planner->weights->Add(Game::UnitShare::New(scriptrt::StringNew("line"), 0.6f));
        planner->weights->Add(Game::UnitShare::New(scriptrt::StringNew("armour"), 0.3f));
        planner->weights->Add(Game::UnitShare::New(scriptrt::StringNew("air"), 0.1f));
        planner->Init(controller);
        planners.push_back(planner);
    }
    // Stops at ten wars, which join nations 0 to 19; each of these has one front and the others
    // none. The fronts are created but not started, so they do not begin to fight.
    for (size_t i = 0; i + 1 < nations.size() && wars->GetWars().size() < kPlannerBenchWars; i += 2)
        if (Game::War* war = wars->StartWar(nations[i], nations[i + 1], false, true))
            war->CreateLink(0);
    if (wars->GetWars().size() != kPlannerBenchWars)
    {
        state.SkipWithError("a war was not started");
        return;
    }
    // One untimed day on which the units move to the fronts. The first day does more than the
    // later ones and would raise the mean of a short run.
    for (Game::FrontPlanner* planner : planners)
        planner->Tick();
    for (auto _ : state)
    {
        for (Game::FrontPlanner* planner : planners)
            planner->Tick();
    }
    // Nation 0 stands for the others: it is in the first war, so it must have one calm front, and
    // it must have ordered nothing. Otherwise the days were not the same work.
    if (nations[0]->GetModuleHost()->HasOrders() || planners[0]->GetCalmFronts().size() != 1)
        state.SkipWithError("a nation ordered units or lost its front");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(planners.size()));
    state.counters["us_per_nation"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(planners.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameUnitPlannerDay)->Arg(50)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);

// ---- The reference: the same day in plain C++ ------------------------------------------------------------
struct PlainPlannerFront
{
    int state = 0; // 2 fighting
    int balance = 0;
    // The parentheses ask for three elements of value 0; braces would make a list of the two
    // numbers 3 and 0.
    std::vector<int> count = std::vector<int>(3, 0);
    std::vector<int> reserved = std::vector<int>(3, 0);
};

struct PlainPlannerNation
{
    int capacity = 60;
    int money = 0;
    int points = 1000;
    int economy = 0;
    int second = 0;
    // 200 units of each type, more than the nation wants of any, and without orders the number
    // does not change.
    std::vector<int> stock = std::vector<int>(3, kPlannerBenchOwned);
    std::vector<int> ordered = std::vector<int>(3, 0);
    std::vector<std::string> keys{"line", "armour", "air"};
    std::vector<std::pair<std::string, float>> weights{{"line", 0.6f}, {"armour", 0.3f}, {"air", 0.1f}};
    std::vector<PlainPlannerFront*> wars;
    // The fronts under pressure and the calm ones, kept from day to day like the game's lists; the
    // pointers belong to the benchmark.
    std::vector<PlainPlannerFront*> pressed;
    std::vector<PlainPlannerFront*> calm;
    std::vector<int> allocation = std::vector<int>(3, 0);
};

void PlainPlannerTick(PlainPlannerNation& nation)
{
    // With a capacity of 60 the wanted counts are 36, 18 and 6. As 200 of each are owned, the
    // missing counts are -164, -182 and -194: the entries stay in the list because they differ
    // from 0, and the order loop then finds nothing to buy.
    const int target = std::clamp(nation.capacity, 0, 100);
    struct Demand
    {
        size_t type;
        int missing;
        int wanted;
    };
    std::vector<Demand> demand;
    for (size_t t = 0; t < nation.keys.size(); ++t)
    {
        // The share is found by comparing key strings, once for each type. A type without a share
        // is passed over and neither wanted nor ordered.
        const auto weight = std::find_if(nation.weights.begin(), nation.weights.end(),
                                         [&](const auto& entry) { return entry.first == nation.keys[t]; });
        if (weight == nation.weights.end())
            continue;
        const int wanted = static_cast<int>(std::floor(weight->second * static_cast<float>(target)));
        const int have = nation.ordered[t] + nation.stock[t];
        if (have != wanted)
            demand.push_back({t, wanted - have, wanted});
    }
    for (const Demand& entry : demand)
    {
        // Without points no further order can be made, so the remaining demand is dropped.
        if (nation.points <= 0)
            break;
        const int byPoints = nation.points / 1;
        // Economy and second are 0 here, so the reserve is 0, and without money the spendable sum
        // of 0 buys no unit at a price of 10. A negative reserve counts as 0 and does not eat into
        // the money.
        const int reserve = static_cast<int>(std::nearbyint(0.2 * nation.economy)) - nation.second;
        const int spendable = nation.money + (reserve >= 0 ? reserve : 0);
        // The smallest of what is missing, what the points pay for and what the money pays for. A
        // surplus makes it negative, and the test below then orders nothing.
        const int quantity = std::min({entry.missing, byPoints, spendable / 10});
        if (byPoints > 0 && quantity > 0)
            nation.ordered[entry.type] += quantity;
    }
    for (PlainPlannerFront* front : nation.wars)
    {
        // Pressed means fighting without a positive balance. The front is taken off the other list
        // and added to its own only if it is missing there, so it stands on one list, once,
        // however many days pass.
        const bool pressed = front->state == 2 && front->balance <= 0;
        std::vector<PlainPlannerFront*>& into = pressed ? nation.pressed : nation.calm;
        std::vector<PlainPlannerFront*>& outOf = pressed ? nation.calm : nation.pressed;
        outOf.erase(std::remove(outOf.begin(), outOf.end(), front), outOf.end());
        if (std::find(into.begin(), into.end(), front) == into.end())
            into.push_back(front);
    }
    const int fronts = static_cast<int>(nation.wars.size());
    // Divides rounding up: 200 units over 3 fronts give (200 + 2) / 3 = 67 for each. Without a
    // front nothing is divided, and the old allocation stays.
    if (fronts > 0)
        for (size_t t = 0; t < nation.allocation.size(); ++t)
            nation.allocation[t] = (nation.stock[t] + fronts - 1) / fronts;
    // The pressed fronts are served before the calm ones, each list from its back. The list's
    // address tells the code below which of the two it is in.
    for (std::vector<PlainPlannerFront*>* list : {&nation.pressed, &nation.calm})
        for (size_t i = list->size(); i-- > 0;)
        {
            PlainPlannerFront& front = *(*list)[i];
            const bool isPressed = list == &nation.pressed;
            for (size_t t = 0; t < nation.allocation.size(); ++t)
            {
                // What the front lacks against its allocation, where reserved units count only
                // while it is short. On the first day 200 - 0 moves 200 in; on later days the
                // result is 0 and nothing moves.
                const int n = nation.allocation[t] -
                              (front.count[t] + (nation.allocation[t] - front.count[t] > 0 ? front.reserved[t] : 0));
                // A surplus is withdrawn from a calm front only; a pressed one keeps what it has.
                if (n > 0 || (n < 0 && !isPressed))
                    front.count[t] += n;
            }
        }
}

void BM_GamePlainUnitPlannerDay(benchmark::State& state)
{
    std::vector<PlainPlannerNation> nations(static_cast<size_t>(state.range(0)));
    // Sized before the pointers are taken and not changed afterwards. The first 20 nations get a
    // front each, like the two sides of the ten wars in the game's version.
    std::vector<PlainPlannerFront> fronts(2 * kPlannerBenchWars);
    for (size_t i = 0; i < fronts.size() && i < nations.size(); ++i)
        nations[i].wars.push_back(&fronts[i]);
    // The untimed first day again, which fills the fronts, so the timed days start from the
    // settled state just as the game's do.
    for (PlainPlannerNation& nation : nations)
        PlainPlannerTick(nation);
    for (auto _ : state)
    {
        for (PlainPlannerNation& nation : nations)
            PlainPlannerTick(nation);
        benchmark::DoNotOptimize(nations.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(nations.size()));
    state.counters["us_per_nation"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(nations.size()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GamePlainUnitPlannerDay)->Arg(50)->Arg(250)->ArgName("N")->Unit(benchmark::kMicrosecond);
