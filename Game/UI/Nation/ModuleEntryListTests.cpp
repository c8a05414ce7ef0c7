// The module entry list over a nation's modules: entry and effect key filters, the list modes, the
// kind-19 rules with the focused nation, the text filter, the precision test, the grid's column count,
// the pool that only grows, and a refresh on every province tap of the map camera.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleEffect.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/ModuleEntryItem.h"
#include "Game/UI/Nation/ModuleEntryList.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace moduleentrylisttests
{
// A module whose effect list the test fills.
class EffectListModule final : public Game::NationModule
{
    SCRIPTRT_MANAGED_CLASS(EffectListModule)
public:
    scriptrt::List<Game::NationModuleEffect*>* effects = nullptr;
    // Lets a test see how often a list refresh reached the module.
    int32_t refreshes = 0;

    scriptrt::List<Game::NationModuleEffect*>* GetEffects() override { return effects; }
    // Leaves out the base class's refresh, so entries and effects stay exactly as the test filled
    // them.
    void Refresh() override { ++refreshes; }
};

SCRIPTRT_CLASS(EffectListModule, "Game.dll", "GameTests", "EffectListModule", Game::NationModule)
{
    c.AddField("effects", &EffectListModule::effects);
}

using Game::ModuleEntryList;
using Game::NationModuleEffect;
using VantoEngine::GameObject;

// Only the key has to be given. The default value 1 with no decimals is not negligible, so an
// effect passes the precision test unless a case sets other numbers.
struct EffectSpec
{
    const char* key;
    const char* identifier = "Plain";
    const char* text = "effect";
    float value = 1.0f;
    int32_t decimals = 0;
    int32_t format = 0;
    bool hidden = false;
};

// Fixture with a session whose player nation is m_Own. A test registers modules on a nation,
// builds a list for their kinds, refreshes it and compares the texts of the active items.
class ModuleEntryListTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Session = Session();
        m_Own = Nation("Own");
        m_Session->SetPlayerNation(m_Own);
        m_Canvas = ScreenCanvas();
    }
    void TearDown() override
    {
        // CameraFocusing may have put a camera of this test into the session; it is taken out
        // before the base class tears down.
        m_Session->SetMapCamera(nullptr);
        ScreenTest::TearDown();
    }

    // Registers a module of the given kind on the owner. Each key becomes an entry with the value
    // text "1" and no display name set, so the key "A" is expected to show as "A 1". Modules for
    // one nation use different kinds here, because the list looks a module up by its kind.
    EffectListModule* Module(Game::Nation* owner, int32_t kind, const std::vector<const char*>& entryKeys,
                             const std::vector<EffectSpec>& effects)
    {
        auto* module = static_cast<EffectListModule*>(scriptrt::ObjectNew(EffectListModule::StaticClass()));
        module->kind = kind;
        module->owner = owner;
        module->stats = scriptrt::List<Game::ModuleStat*>::New();
        for (const char* key : entryKeys)
        {
            // The count before the addition is the entry's index: 0, 1, 2 and so on.
            Game::ModuleStat* stat = Game::ModuleStat::New(module->stats->Count(), module);
            stat->nameKey = scriptrt::StringNew(key);
            stat->valueText = scriptrt::StringNew("1");
            module->stats->Add(stat);
        }
        module->effects = scriptrt::List<NationModuleEffect*>::New();
        for (const EffectSpec& spec : effects)
        {
            NationModuleEffect* effect =
                NationModuleEffect::New(scriptrt::StringNew(spec.key), scriptrt::StringNew(spec.identifier));
            effect->text = scriptrt::StringNew(spec.text);
            effect->value = spec.value;
            effect->decimals = spec.decimals;
            effect->format = spec.format;
            effect->hidden = spec.hidden;
            // The bloc rule of kind 19 reads this nation; a test that needs a foreign one
            // overwrites it afterwards.
            effect->nation = owner;
            module->effects->Add(effect);
        }
        owner->RegisterModule(module);
        return module;
    }

    ModuleEntryList* List(std::vector<int32_t> kinds, int32_t mode = 0)
    {
        GameObject* prefab = Keep(Game::Authoring::RectObject("ItemPrefab", nullptr));
        // The prefab is inactive, so a copy of it becomes visible only when the list activates it.
        prefab->SetActive(false);
        auto* item = prefab->AddComponent<Game::ModuleEntryItem>();
        item->label = Game::Authoring::Label("Text", prefab->get_transform(), {0, 0, 80, 20}, "");
        GameObject* gridObject = Game::Authoring::RectObject("Grid", m_Canvas->get_transform());
        auto* grid = gridObject->AddComponent<VantoEngine::UI::GridLayoutGroup>();
        GameObject* holder = Game::Authoring::RectObject("List", m_Canvas->get_transform());
        auto* list = holder->AddComponent<ModuleEntryList>();
        // Relies on Construct having run when the component was added, as it creates moduleKinds.
        for (const int32_t kind : kinds)
            list->moduleKinds->Add(kind);
        list->listMode = mode;
        list->itemGrid = grid;
        list->itemPrefab = item;
        list->nonEmptyObject = Game::Authoring::RectObject("NonEmpty", m_Canvas->get_transform());
        return list;
    }

    // The label texts of the list's active items, in pool order.
    static std::vector<std::string> Shown(ModuleEntryList* list)
    {
        std::vector<std::string> texts;
        // Walks the whole pool, so items left active by mistake after an earlier refresh would
        // turn up as extra texts.
        for (int32_t i = 0; i < list->itemPool->Count(); ++i)
            if (Game::ModuleEntryItem* item = (*list->itemPool)[i]; item->get_gameObject()->get_activeSelf())
                texts.push_back(scriptrt::StringToUTF8(item->label->get_text()));
        return texts;
    }

    // A map camera whose selected province the nation owns.
    Game::MapCameraController* CameraFocusing(Game::Nation* nation)
    {
        // The focus is reached through a chain: the camera's selected view, its province and that
        // province's owner. All of it has to be in place before a list refreshes.
        GameObject* viewObject = Keep(GameObject::New(scriptrt::StringNew("View")));
        viewObject->SetActive(false);
        auto* view = viewObject->AddComponent<Game::ProvinceView>();
        view->SetProvince(Game::Province::New());
        view->GetProvince()->SetOwner(nation);
        GameObject* cameraObject = Keep(GameObject::New(scriptrt::StringNew("Camera")));
        // Kept inactive, so the camera serves as plain data holder without running its start-up
        // callbacks.
        cameraObject->SetActive(false);
        auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
        camera->selectedView = view;
        // From here on GetLiveMapCamera can find the camera; a second call replaces the first
        // camera in the session.
        m_Session->SetMapCamera(camera);
        return camera;
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Own = nullptr;
    GameObject* m_Canvas = nullptr;
};

TEST_F(ModuleEntryListTest, KeyFiltersIncludeOrExcludeEntriesAndEffectsAndAnEmptyFilterLetsAllThrough)
{
    struct Case
    {
        std::vector<const char*> keys;
        bool include;
        std::vector<std::string> shown;
    };
    // A key passes when being listed equals the include flag. With the filter {"A"} and include
    // false, "A" gives true against false and is dropped, while "B" and "C" give false against
    // false and stay. An empty filter ignores the flag, hence the first two cases agree.
    const std::vector<Case> cases = {{{}, true, {"A 1", "B 1", "C 1"}},
                                     {{}, false, {"A 1", "B 1", "C 1"}},
                                     {{"A"}, true, {"A 1"}},
                                     {{"A"}, false, {"B 1", "C 1"}}};
    // Registered once and read by four separate lists, so no case sees another's pool.
    Module(m_Own, 3, {"A", "B", "C"}, {});
    for (const Case& c : cases)
    {
        ModuleEntryList* list = List({3});
        for (const char* key : c.keys)
            list->entryKeys->Add(scriptrt::StringNew(key));
        list->entryKeysInclude = c.include;
        list->Refresh();
        EXPECT_EQ(c.shown, Shown(list)) << c.keys.size() << " keys, include " << c.include;
    }

    // A module of its own kind checks the same filter rule on effects, which have a separate key
    // list and flag.
    Module(m_Own, 4, {}, {{"X", "Plain", "x"}, {"Y", "Plain", "y"}});
    ModuleEntryList* effects = List({4});
    effects->effectKeys->Add(scriptrt::StringNew("Y"));
    effects->effectKeysInclude = true;
    effects->Refresh();
    EXPECT_EQ((std::vector<std::string>{"y"}), Shown(effects));
}

TEST_F(ModuleEntryListTest, TheListModeChoosesEffectsEntriesOrBothAndTheModuleIsRefreshedFirst)
{
    EffectListModule* module = Module(m_Own, 3, {"A"}, {{"X", "Plain", "x"}});
    // Mode 0 shows both, with the entries ahead of the effects.
    const std::pair<int32_t, std::vector<std::string>> cases[] = {
        {ModuleEntryList::kListEffectsOnly, {"x"}}, {ModuleEntryList::kListEntriesOnly, {"A 1"}}, {0, {"A 1", "x"}}};
    for (const auto& [mode, shown] : cases)
    {
        ModuleEntryList* list = List({3}, mode);
        // The three lists share one module, so its counter runs on and only the increase by one is
        // meaningful. A kind other than 19 is visited once per refresh.
        const int32_t before = module->refreshes;
        list->Refresh();
        EXPECT_EQ(shown, Shown(list)) << "mode " << mode;
        EXPECT_EQ(before + 1, module->refreshes);
    }
}

TEST_F(ModuleEntryListTest, AnEffectThatWouldBeWrittenAsZeroIsHidden)
{
    struct Case
    {
        int32_t decimals;
        int32_t format;
        float value;
        bool shown;
    };
    // The value is judged as it would be written. As a percentage without decimals, 0.004 is 0.4 %
    // and rounds to 0, while 0.006 is 0.6 % and rounds to 1. With two decimals the same values
    // give 0.00 and 0.01. The case of -0.6, which rounds to -1, shows that negative values count
    // by their size.
    const Case cases[] = {{0, NationModuleEffect::kPercentFormat, 0.004f, false},
                          {0, NationModuleEffect::kPercentFormat, 0.006f, true},
                          {2, 0, 0.004f, false},
                          {2, 0, 0.006f, true},
                          {0, 0, -0.6f, true},
                          {0, 0, 0.4f, false}};
    // Each case gets a fresh kind, 3 to 8, because the modules of earlier cases stay registered on
    // the nation.
    int32_t kind = 3;
    for (const Case& c : cases)
    {
        Module(m_Own, kind, {}, {{"X", "Plain", "x", c.value, c.decimals, c.format}});
        // The increment takes effect after this list got the kind its module was registered under.
        ModuleEntryList* list = List({kind++});
        list->Refresh();
        EXPECT_EQ(c.shown ? 1 : 0, list->GetShownCount()) << c.value << " with " << c.decimals << " decimals";
        EXPECT_EQ(c.shown ? 1u : 0u, Shown(list).size());
    }
}

TEST_F(ModuleEntryListTest, KindNineteenListsTheFocusedNationsEffectsTooWithItsHiddenAndBlocRules)
{
    Game::Nation* focused = Nation("Focused");
    Game::Nation* stranger = Nation("Stranger");
    Game::Bloc* bloc = Game::Bloc::New();
    // The own and the focused nation share a bloc, so the own module's bloc effect passes; only
    // the stranger starts outside it.
    m_Own->SetBloc(bloc);
    focused->SetBloc(bloc);
    CameraFocusing(focused);
    const char* hideable = Game::Keys::kEntryListHideableEffects[0];
    const char* blocOnly = Game::Keys::kEntryListBlocEffects[1];
    // The first two effects differ in the hidden flag and text alone: the hidden one is skipped,
    // the open one stays, although both carry a hideable identifier.
    Module(m_Own, ModuleEntryList::kStandingKind, {"Standing"},
           {{"K", hideable, "hidden", 1.0f, 0, 0, true},
            {"K", hideable, "open", 1.0f, 0, 0, false},
            {"K", blocOnly, "same bloc"}});
    // Its entry "Foreign" must not appear in any of the lists below, since the pass for the
    // focused nation leaves entries out.
    EffectListModule* foreign =
        Module(focused, ModuleEntryList::kStandingKind, {"Foreign"}, {{"K", blocOnly, "theirs"}});
    (*foreign->effects)[0]->nation = stranger; // of another bloc than the focused nation's

    ModuleEntryList* list = List({ModuleEntryList::kStandingKind});
    list->Refresh();
    EXPECT_EQ((std::vector<std::string>{"Standing 1", "open", "same bloc"}), Shown(list))
        << "the focused nation adds no entries, and its effect of another bloc is skipped";

    // Nothing but the stranger's bloc changes, so the extra line comes from the bloc comparison
    // being made anew in each refresh. The skipped effect had taken no item; now it takes the
    // fourth.
    stranger->SetBloc(bloc);
    list->Refresh();
    EXPECT_EQ((std::vector<std::string>{"Standing 1", "open", "same bloc", "theirs"}), Shown(list));

    // In this mode the pass for the focused nation adds nothing at all: no effects because of the
    // mode, no entries because of the pass.
    ModuleEntryList* entriesOnly = List({ModuleEntryList::kStandingKind}, ModuleEntryList::kListEntriesOnly);
    entriesOnly->Refresh();
    EXPECT_EQ((std::vector<std::string>{"Standing 1"}), Shown(entriesOnly)) << "the displayed nation's entries only";
}

TEST_F(ModuleEntryListTest, ATextFilterKeepsMatchingEffectsAndTheUnfilteredIdentifiers)
{
    // "war" equals the filter and "peace" does not; "sum" differs too but passes by its
    // identifier. All three share one key, so the key filter plays no part.
    Module(m_Own, 3, {},
           {{"X", "Plain", "war"}, {"X", "Plain", "peace"}, {"X", Game::Keys::kEntryListUnfilteredEffects[0], "sum"}});
    ModuleEntryList* list = List({3});
    list->SetTextFilter(scriptrt::StringNew("war"));
    list->Refresh();
    EXPECT_EQ((std::vector<std::string>{"war", "sum"}), Shown(list));
}

TEST_F(ModuleEntryListTest, TheGridColumnsAreTheShownCountPlusExtraCappedByTheMaximum)
{
    // Fifteen entries with the same key get fifteen items, as the list does not merge duplicates.
    std::vector<const char*> keys(15, "E");
    Module(m_Own, 3, keys, {});
    Module(m_Own, 4, {}, {});
    struct Case
    {
        int32_t kind;
        int32_t extra;
        int32_t columns;
        bool nonEmpty;
    };
    // 15 entries give min(15 + 0, 6) = 6. The empty module gives min(0 + 0, 6) = 0, which the grid
    // reports as 1, and with three extra columns min(0 + 3, 6) = 3. Extra columns do not make the
    // list non-empty, as that depends on the shown count alone.
    for (const Case& c : {Case{3, 0, 6, true}, Case{4, 0, 1, false}, Case{4, 3, 3, false}})
    {
        ModuleEntryList* list = List({c.kind});
        list->SetExtraColumns(c.extra);
        list->Refresh();
        EXPECT_EQ(c.columns, list->itemGrid->get_constraintCount()) << "kind " << c.kind << ", extra " << c.extra;
        EXPECT_EQ(c.nonEmpty, list->nonEmptyObject->get_activeSelf());
    }
}

TEST_F(ModuleEntryListTest, ThePoolOnlyGrowsAndItsSurplusItemsAreDeactivatedKeepingTheirTooltips)
{
    EffectListModule* module = Module(m_Own, 3, {"A", "B", "C"}, {});
    ModuleEntryList* list = List({3});
    list->Refresh();
    // An assertion that stops the test, because the lines below index into the pool.
    ASSERT_EQ(3, list->itemPool->Count());
    EXPECT_EQ(list->itemGrid->get_transform(), (*list->itemPool)[0]->get_transform()->get_parent());
    // Removed from the back, so that the second index is still valid after the first removal.
    module->stats->RemoveAt(2);
    module->stats->RemoveAt(1);
    list->Refresh();
    EXPECT_EQ(3, list->itemPool->Count()) << "never shrinks";
    EXPECT_EQ((std::vector<std::string>{"A 1"}), Shown(list));
    // After the second refresh one item is used, so positions 1 and 2 are surplus; the last one
    // shows that the sweep runs to the end of the pool.
    EXPECT_TRUE((*list->itemPool)[2]->GetKeepTooltipOnDisable());
}

TEST_F(ModuleEntryListTest, ANationWithoutTheListedModuleShowsNoneOfThePreviousNationsItems)
{
    Module(m_Own, 3, {"A", "B"}, {});
    ModuleEntryList* list = List({3});
    // With this off the list can follow the nation the camera focuses. There is no camera yet, and
    // the first refresh is expected to show the own nation's items.
    list->usePlayerNation = false;
    list->Refresh();
    ASSERT_EQ((std::vector<std::string>{"A 1", "B 1"}), Shown(list));
    // This nation has no module of kind 3, so AddModule returns early and the old items disappear
    // only through the sweep at the end of Refresh.
    CameraFocusing(Nation("Moduleless"));
    list->Refresh();
    EXPECT_TRUE(Shown(list).empty());
    EXPECT_FALSE(list->nonEmptyObject->get_activeSelf());
}

TEST_F(ModuleEntryListTest, EveryProvinceTapOfTheMapCameraRefreshesTheListWhileItExists)
{
    // The camera must be in the session before Start, which subscribes to the camera it finds at
    // that moment.
    Game::MapCameraController* camera = CameraFocusing(m_Own);
    EffectListModule* module = Module(m_Own, 3, {"A"}, {});
    ModuleEntryList* list = List({3});
    list->Start();
    // The list was not refreshed by hand, so both the shown text and the single module refresh
    // come from this tap.
    camera->ProvinceClicked.Raise(camera->GetSelectedView());
    EXPECT_EQ((std::vector<std::string>{"A 1"}), Shown(list));
    EXPECT_EQ(1, module->refreshes);

    // Destroys at once instead of at the end of the frame, so OnDestroy has unsubscribed the list
    // before the next tap is raised.
    VantoEngine::Object::DestroyImmediate(list->get_gameObject());
    camera->ProvinceClicked.Raise(camera->GetSelectedView());
    EXPECT_EQ(1, module->refreshes) << "a destroyed list no longer listens";
    EXPECT_FALSE(camera->ProvinceClicked.HasListeners());
}
} // namespace moduleentrylisttests
