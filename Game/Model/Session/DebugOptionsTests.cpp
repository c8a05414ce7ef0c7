// The content flag and the content pack's application: the flag before and after, the events in their
// order, the scenario variant replaced and removed, the refresh with and without the pack's singleton,
// a bundle without its main object, the content folder, and a second instance giving way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/Data/ContentPacks/ContentManifest.h"
#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Content/ContentEvent.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace debugoptionstests
{
using Game::DebugOptions;
using nationtestsupport::Text;

// Order log for the two callbacks below. They are plain static functions registered with a null
// target, so they have no fixture to write to. The vector outlives each test, which is why SetUp
// empties it.
std::vector<std::string> s_Raised;

// Holds an options instance and a manifest that are deliberately not joined: a test assigns
// options->manifest itself, or lets TakeMainObject do it, so the behaviour without a manifest can
// be checked too.
class DebugOptionsTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        DebugOptions::SetMask(0);
        s_Raised.clear();
        auto& holder = MakeBehaviour(DebugOptions::StaticClass(), "Options");
        options = static_cast<DebugOptions*>(holder.GetInstance());
        options->skipStartup = true;
        manifest = static_cast<Game::ContentManifest*>(
            MakeBehaviour(Game::ContentManifest::StaticClass(), "Manifest").GetInstance());
        // The list order is what the scenario index selects: 0 is VariantA, 1 is VariantB, so -1
        // and 2 are the nearest indices outside. The manifest class on these prefabs only serves
        // to give each one a game object.
        manifest->variantPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
        for (const char* name : {"VariantA", "VariantB"})
            manifest->variantPrefabs->Add(
                static_cast<Game::ContentManifest*>(
                    MakePrefab(Game::ContentManifest::StaticClass(), name, false).GetInstance())
                    ->get_gameObject());
    }

    void TearDown() override
    {
        // The variant instance is a clone of the test's prefab, made outside the test world's objects.
        if (VantoEngine::IsAlive(manifest->currentVariant))
            VantoEngine::Object::DestroyImmediate(manifest->currentVariant);
        // The mask and both callback lists are static and would carry over into the next test. The
        // removals run after every test although one test registers, so Remove has to accept a
        // pair that was never added.
        DebugOptions::SetMask(0);
        DebugOptions::ContentStateChanged.Remove(nullptr, &OnState);
        DebugOptions::ContentApplied.Remove(nullptr, &OnApplied);
        // Preferences are kept apart from the test world, so tearing the world down would not drop
        // this key.
        VantoEngine::PlayerPrefs::DeleteKey(Text(Game::Keys::kProgramsSwitchedOffPreference));
        ModuleWorldTest::TearDown();
    }

    static void OnState(scriptrt::ManagedObject*, int32_t state)
    {
        s_Raised.push_back("state " + std::to_string(state));
    }
    static void OnApplied(scriptrt::ManagedObject*) { s_Raised.push_back("applied"); }

    // Gives "none" for a null or destroyed object instead of reading its name, so a failed
    // expectation prints text.
    static std::string NameOf(VantoEngine::GameObject* object)
    {
        return VantoEngine::IsAlive(object) ? scriptrt::StringToUTF8(object->get_name()) : "none";
    }

    DebugOptions* options = nullptr;
    Game::ContentManifest* manifest = nullptr;
};

TEST_F(DebugOptionsTest, ApplyingSetsTheLowestFlagAndRaisesTheStateThenTheEvent)
{
    DebugOptions::ContentStateChanged.Add(nullptr, &OnState);
    DebugOptions::ContentApplied.Add(nullptr, &OnApplied);
    options->ApplyContent(); // no manifest: nothing
    EXPECT_FALSE(DebugOptions::HasFlag(DebugOptions::kContentApplied));
    EXPECT_TRUE(s_Raised.empty());

    options->manifest = manifest;
    options->ApplyContent();
    EXPECT_TRUE(DebugOptions::HasFlag(1));
    EXPECT_FALSE(DebugOptions::HasFlag(2));
    // Comparing the whole vector checks the order and the count: the call without a manifest added
    // nothing, and the second call raised each event once.
    EXPECT_EQ((std::vector<std::string>{"state 1", "applied"}), s_Raised);
    // Any shared bit is enough: 3 & 2 is 2, which is above 0. Combining is a bitwise or, so 4 | 1
    // gives 5.
    EXPECT_TRUE(DebugOptions::TestFlags(3, 2));
    EXPECT_EQ(5, DebugOptions::CombineFlags(4, 1));
}

TEST_F(DebugOptionsTest, AScenarioChangeReplacesTheVariantAndAnIndexOutsideOnlyRemovesIt)
{
    options->manifest = manifest;
    DebugOptions::SetMask(DebugOptions::kContentApplied);
    options->ApplyScenarioVariant(0);
    // Kept before the next change overwrites currentVariant, so that the old clone can be shown to
    // be gone straight after the call, with no frame in between.
    VantoEngine::GameObject* first = manifest->currentVariant;
    EXPECT_EQ("VariantA(Clone)", NameOf(first));
    options->ApplyScenarioVariant(1);
    EXPECT_FALSE(VantoEngine::IsAlive(first));
    VantoEngine::GameObject* second = manifest->currentVariant;
    EXPECT_EQ("VariantB(Clone)", NameOf(second));
    options->ApplyScenarioVariant(-1);
    EXPECT_FALSE(VantoEngine::IsAlive(second));
    EXPECT_EQ(nullptr, manifest->currentVariant);
    // 2 equals the list's count, the first index past its end. No variant is left at this point,
    // so this also covers a change with nothing to remove.
    options->ApplyScenarioVariant(2);
    EXPECT_EQ(nullptr, manifest->currentVariant);
}

TEST_F(DebugOptionsTest, TheRefreshFillsTheContentListsWithThePackAndClearsThemWithout)
{
    auto* driver = static_cast<Game::ScenarioEventDriver*>(
        MakeBehaviour(Game::ScenarioEventDriver::StaticClass(), "Driver").GetInstance());
    auto* events = static_cast<Game::ScenarioEventManager*>(
        MakeBehaviour(Game::ScenarioEventManager::StaticClass(), "Events").GetInstance());
    // The driver is assigned before Initialize; GameSession's start check likewise refuses an
    // event manager without one.
    events->scenarioDriver = driver;
    events->BindWorld(registry, a);
    events->Initialize();
    Game::ProgramRegistry::BeginScenario(Game::ProgramRegistry::New());
    options->manifest = manifest;
    DebugOptions::SetMask(DebugOptions::kContentApplied);
    // Seeds the list, since otherwise it would be empty whether or not the refresh cleared it.
    events->AddChainEvent(Game::ContentEvent::New());
    options->ApplyScenarioVariant(0); // no pack: the lists are emptied
    EXPECT_TRUE(events->GetDirectChainEvents().empty());

    // Made only now, so that the variant change above ran without a pack singleton.
    auto* pack = static_cast<Game::ContentPack*>(MakeBehaviour(Game::ContentPack::StaticClass(), "Pack").GetInstance());
    Game::NationalProgram* program = Game::NationalProgram::New();
    program->key = Text("program");
    program->contentEvent = Game::ContentEvent::New();
    pack->programs->Add(program);
    DebugOptions::RefreshContentEvents();
    // The repeat shows that a refresh replaces the entries: one program still gives one event, not
    // two.
    DebugOptions::RefreshContentEvents();
    ASSERT_EQ(1u, events->GetDirectChainEvents().size());
    EXPECT_EQ(program->contentEvent, events->GetDirectChainEvents()[0]);

    DebugOptions::SetMask(0); // not applied: the refresh leaves the lists
    // Emptied by hand while the pack and its program still exist: a refresh that ignored the flag
    // would put the event back.
    events->ClearChainEvents();
    DebugOptions::RefreshContentEvents();
    EXPECT_TRUE(events->GetDirectChainEvents().empty());
    Game::ProgramRegistry::BeginScenario(nullptr);
}

TEST_F(DebugOptionsTest, ABundleWithoutItsMainObjectIsReportedOnceAndNothingIsApplied)
{
    const std::string file = "Data/Content/content.bundle";
    // Two ways to have no main object: nothing loaded, and a live object that is a component
    // rather than a game object. The casts give both entries the one type the list needs.
    for (VantoEngine::Object* loaded :
         {static_cast<VantoEngine::Object*>(nullptr), static_cast<VantoEngine::Object*>(manifest)})
    {
        // A fresh capture for each pass, so the count of one message holds per call.
        LogCapture log;
        EXPECT_FALSE(options->TakeMainObject(loaded, file));
        const std::vector<LogCapture::Message> messages = log.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_NE(std::string::npos, messages[0].text.find(file));
        EXPECT_NE(std::string::npos, messages[0].text.find(Game::Keys::kContentMainObjectName));
        EXPECT_EQ(nullptr, options->GetManifest());
    }
    // The manifest is found through the game object that carries it. The last step of this test
    // depends on it, because ApplyContent does nothing without a manifest.
    EXPECT_TRUE(options->TakeMainObject(manifest->get_gameObject(), file));
    EXPECT_EQ(manifest, options->GetManifest());

    LogCapture log;
    options->OnLoadResult(0);
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kContentLoadResultWarning) + "0"));
    EXPECT_FALSE(DebugOptions::HasFlag(DebugOptions::kContentApplied));
    options->OnLoadResult(DebugOptions::kStateApplied);
    EXPECT_TRUE(DebugOptions::HasFlag(DebugOptions::kContentApplied));
}

TEST_F(DebugOptionsTest, AMissingContentFolderIsMadeWhenAskedAndNothingLoadsThatRun)
{
    TemporaryFolder data;
    ASSERT_TRUE(data.Create("content-folder"));
    const std::string folder = data.GetPath() + "/" + Game::Keys::kContentFolderName;
    EXPECT_FALSE(DebugOptions::EnsureFolder(folder, false));
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The answer tells whether the folder was there before the call, so the call that makes it
    // still returns false and only the next one returns true.
    EXPECT_FALSE(DebugOptions::EnsureFolder(folder, true));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(DebugOptions::EnsureFolder(folder, false));

    // A file in the folder's place is left alone: nothing loads, and the folder that could not be made
    // is said.
    const std::string taken = data.GetPath() + "/Taken";
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // check.
    std::ofstream(taken) << "not a folder";
    LogCapture log;
    EXPECT_FALSE(DebugOptions::EnsureFolder(taken, true));
    EXPECT_TRUE(std::filesystem::is_regular_file(taken));
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("\"" + taken + "\" could not be made"));
}

TEST_F(DebugOptionsTest, ASecondInstanceGivesWay)
{
    auto* later = static_cast<DebugOptions*>(MakeBehaviour(DebugOptions::StaticClass(), "Later").GetInstance());
    EXPECT_EQ(options, DebugOptions::GetInstance());
    // The later instance is only compared by address, never read, as it may already have destroyed
    // itself.
    EXPECT_NE(later, DebugOptions::GetInstance());
}
} // namespace debugoptionstests
