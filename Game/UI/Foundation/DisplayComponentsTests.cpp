// The small display components without screens of their own: the mesh starter asks the object's UV
// projector (and leaves an object without one alone), the sorted lists refresh every entry and pick
// the named ones in the names' order, and the relays reach their targets.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/DesignerSettings.h"
#include "Game/UI/Foundation/ForwardingComponents.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PlainGameWindow.h"
#include "Game/UI/Foundation/ProjectedMeshStarter.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/SortedListsComponent.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/EconomyEntryLabels.h"
#include "Packages/UvProjection/ProjectUVFromCamera.h"
#include "Packages/UvProjection/ProjectionBackup.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace displaycomponentstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// The close callback is a plain function without an object to count in, so the count is static and
// the test that uses it sets it to zero first.
int s_DisplayRelayCloses = 0;
void CountDisplayRelayClose()
{
    ++s_DisplayRelayCloses;
}

// Gives each test a session whose player nation is active, an object for the shown nation, a known
// growth rate and a canvas to put labels on.
class DisplayComponentsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the session, the nation and the canvas are asked
        // for.
        ScreenTest::SetUp();
        m_Session = Session();
        m_Player = Nation("Player");
        m_Player->get_gameObject()->SetActive(true);
        m_Session->SetPlayerNation(m_Player);
        m_Session->selectedNation =
            Keep(GameObject::New(scriptrt::StringNew("Shown")))->AddComponent<Game::ShownNationInfo>();
        // The rate behind each "25%" below: 0.25 shown as a percentage without decimals.
        Game::EconomyModule::Of(m_Player->GetStateSet()->GetEconomyModule())->computedGrowth = 0.25f;
        m_Canvas = ScreenCanvas();
    }

    // A rate label on its own object of the name, showing "unset" until refreshed.
    Game::RatePercentLabel* Entry(const char* name)
    {
        GameObject* holder = Keep(Game::Authoring::RectObject(name, m_Canvas->get_transform()));
        auto* entry = holder->AddComponent<Game::RatePercentLabel>();
        // The starting text differs from any refreshed rate, so a label that was never refreshed
        // fails the comparison.
        entry->label = Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, "unset");
        entry->decimals = 0;
        return entry;
    }

    Game::GameSession* m_Session = nullptr;
    Game::Nation* m_Player = nullptr;
    GameObject* m_Canvas = nullptr;
};

// The projection backup serves as the evidence: it must appear on the object with a projector and
// be missing on the one without.
TEST_F(DisplayComponentsTest, TheMeshStarterAsksTheObjectsProjectorAndLeavesAnObjectWithoutOne)
{
    GameObject* with = Keep(GameObject::New(scriptrt::StringNew("Projected")));
    with->SetActive(false);
    with->AddComponent<Packages::UvProjection::ProjectUVFromCamera>();
    // Start is called by hand on an inactive object, and no frame is run in this test.
    with->AddComponent<Game::ProjectedMeshStarter>()->Start();
    EXPECT_NE(nullptr, with->GetComponent<Packages::UvProjection::ProjectionBackup>())
        << "the projection ran: it keeps a backup of the object's meshes";

    GameObject* without = Keep(GameObject::New(scriptrt::StringNew("Plain")));
    without->SetActive(false);
    without->AddComponent<Game::ProjectedMeshStarter>()->Start();
    EXPECT_EQ(nullptr, without->GetComponent<Packages::UvProjection::ProjectionBackup>());
}

TEST_F(DisplayComponentsTest, TheSortedListsRefreshEveryEntryAndPickTheNamedOnesInTheNamesOrder)
{
    auto* lists = Keep(GameObject::New(scriptrt::StringNew("Lists")))->AddComponent<Game::SortedListsComponent>();
    // Construct comes before the loop because the entries are added to mainList straight away.
    lists->Construct();
    // The names cover three cases: Top occurs twice, Other is not a picked name, and Middle, which
    // is one, is missing.
    const char* names[] = {"Bottom", "Other", "Top", "Top"};
    for (const char* name : names)
        lists->mainList->Add(Entry(name));
    lists->Start();
    // The refresh covers the whole main list, including Other and the second Top, which are not
    // picked.
    for (int32_t i = 0; i < lists->mainList->Count(); ++i)
        EXPECT_EQ("25%", Utf8((*lists->mainList)[i]->label->get_text())) << names[i];
    ASSERT_EQ(2, lists->pickList->Count()) << "no entry is named Middle";
    // The picks follow the order of the names and not of the main list: Top at index 2 comes
    // before Bottom at index 0, and the second Top at index 3 is left out.
    EXPECT_EQ((*lists->mainList)[2], (*lists->pickList)[0]) << "the first Top";
    EXPECT_EQ((*lists->mainList)[0], (*lists->pickList)[1]);
}

TEST_F(DisplayComponentsTest, TheRefreshRelayRefreshesItsTargetAndDoesNothingWithoutOne)
{
    auto* relay = Keep(GameObject::New(scriptrt::StringNew("Relay")))->AddComponent<Game::RefreshForwarder>();
    // No target is set yet, so this call passes by simply returning.
    relay->Forward();
    Game::RatePercentLabel* target = Entry("Target");
    relay->target = target;
    relay->Forward();
    EXPECT_EQ("25%", Utf8(target->label->get_text()));
}

TEST_F(DisplayComponentsTest, TheWindowRelayShowsAPlainWindowWhoseHideRunsTheCallbackOnce)
{
    GameObject* panelsObject = Keep(GameObject::New(scriptrt::StringNew("Panels")));
    auto* panels = panelsObject->AddComponent<Game::PanelManager>();
    panels->windowQueue = panelsObject->AddComponent<Game::WindowQueue>();
    auto* window = Game::Authoring::WindowRoot<Game::PlainGameWindow>("Plain", m_Canvas->get_transform());
    Frame();
    // The window is put away before the relay is tried, so that being shown later is the relay's
    // doing.
    window->HideRoot();
    auto* relay = Keep(GameObject::New(scriptrt::StringNew("Relay")))->AddComponent<Game::ShowWindowForwarder>();
    // Neither a target nor a callback is given here; the call must return without using either.
    relay->Forward(nullptr);
    relay->target = window;
    s_DisplayRelayCloses = 0;
    relay->Forward(static_cast<Game::WindowCloseCallback*>(
        scriptrt::DelegateFromFunction<&CountDisplayRelayClose>(Game::WindowCloseCallback::StaticClass())));
    EXPECT_TRUE(window->IsShown());
    window->Hide();
    // The second Hide meets a window that is already hidden and must not run the callback again,
    // so the count stays at 1.
    window->Hide();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(1, s_DisplayRelayCloses);
}

TEST_F(DisplayComponentsTest, TheDesignerSettingsStartWithAnEmptyCurveAndPutTheirNoteInTheFormat)
{
    Game::DesignerSettings* settings = Game::DesignerSettings::New();
    ASSERT_NE(nullptr, settings->curve);
    // Braces in the note check that only the format's own {0} is filled in and that the inserted
    // text is not read as a placeholder.
    settings->note = scriptrt::StringNew("tuned {braces}");
    EXPECT_EQ("Designer settings: tuned {braces}", Utf8(settings->GetDescription()));
}
} // namespace displaycomponentstests
