// The menus' small companions: the version label's pack text and its
// loaded event, the link button that opens only https addresses, and the mirrored toggle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/SceneFlow.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Title/ToggleActiveMirror.h"
#include "Game/UI/Title/VersionLabel.h"
#include "Game/UI/Title/WebLinkButton.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

namespace menucompanionstests
{
class MenuCompanionsTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        // The record of opened addresses lives outside the fixture, so it is emptied here to keep
        // one test's links out of the next.
        ClearOpenedURLs();
        ScreenTest::TearDown();
    }

    // Makes a pack manager holding one pack for each name, in the order given. The holder sleeps
    // while the component is added and its list filled, so that the manager wakes with the list
    // already in place.
    Game::ContentPackManager* Packs(std::initializer_list<const char*> names)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Packs")));
        holder->SetActive(false);
        auto* packs = holder->AddComponent<Game::ContentPackManager>();
        packs->packs = scriptrt::List<Game::InstalledPack*>::New();
        for (const char* name : names)
            packs->packs->Add(Game::InstalledPack::New(name, nullptr));
        holder->SetActive(true);
        return packs;
    }

    // Puts the label component on the same object as the text it writes. The tests call Start and
    // OnDestroy themselves, which lets them set up the packs first.
    Game::VersionLabel* Label()
    {
        VantoEngine::GameObject* canvas = ScreenCanvas();
        VantoEngine::UI::Text* text = Game::Authoring::Label("Version", canvas->get_transform(), {0, 0, 200, 20}, "");
        auto* label = text->get_gameObject()->AddComponent<Game::VersionLabel>();
        label->versionText = text;
        return label;
    }

    // The version text alone for an empty name, otherwise the two joined by a dash: "B" gives the
    // version followed by " - B".
    static std::string Expected(const char* pack)
    {
        return scriptrt::StringToUTF8(Game::SceneFlow::GetVersionText()) +
               (*pack != '\0' ? std::string(" - ") + pack : std::string());
    }
};

TEST_F(MenuCompanionsTest, ThePackTextComesFromTheLastNamedPack)
{
    struct Case
    {
        std::vector<const char*> names;
        const char* pack;
    };
    // Unnamed packs are passed over from the end: {"A", ""} shows "A", not an empty suffix. With
    // no packs, or only unnamed ones, the version stands alone.
    for (const Case& c : {Case{{"", "A", "B"}, "B"}, Case{{"A", ""}, "A"}, Case{{}, ""}, Case{{"", ""}, ""}})
    {
        Game::ContentPackManager* packs = Packs({});
        for (const char* name : c.names)
            packs->packs->Add(Game::InstalledPack::New(name, nullptr));
        Game::VersionLabel* label = Label();
        label->Start();
        EXPECT_EQ(Expected(c.pack), scriptrt::StringToUTF8(label->versionText->get_text())) << c.names.size();
        // The label is let go before the manager it works with, and the manager is destroyed at
        // once, so that the next case starts with its own packs only.
        label->OnDestroy();
        VantoEngine::Object::DestroyImmediate(packs->get_gameObject());
    }
}

TEST_F(MenuCompanionsTest, AFailedPackLoadLeavesTheLabelAndLogsOnce)
{
    Game::ContentPackManager* packs = Packs({"A", "B"});
    Game::VersionLabel* label = Label();
    label->Start();
    // Taken after Start, so it already carries the last pack's name, "B"; the comparison below
    // then shows that a failed load changed nothing.
    const std::string before = scriptrt::StringToUTF8(label->versionText->get_text());
    {
        LogCapture log;
        packs->ReportLoaded(0, 0);
        EXPECT_EQ(1u, log.CountOf("VersionLabel: the content pack did not load (status 0)"));
    }
    EXPECT_EQ(before, scriptrt::StringToUTF8(label->versionText->get_text()));
    // A status of 1 is a successful load. The label now shows "A", the pack at index 0, although
    // "B" is last in the list: after a load the text follows the pack reported.
    packs->ReportLoaded(1, 0);
    EXPECT_EQ(Expected("A"), scriptrt::StringToUTF8(label->versionText->get_text()));
    label->OnDestroy();
}

TEST_F(MenuCompanionsTest, TheLinkButtonOpensOnlyHttpsAddresses)
{
    VantoEngine::GameObject* canvas = ScreenCanvas();
    VantoEngine::UI::Button* button =
        Game::Authoring::PushButton("Link", canvas->get_transform(), {0, 0, 40, 40}, {1, 1, 1, 1});
    auto* link = button->get_gameObject()->AddComponent<Game::WebLinkButton>();
    struct Case
    {
        const char* address;
        bool opened;
    };
    // Only the https address opens. Plain http, a file path, a script and an empty address are
    // each refused with one warning that quotes the address.
    for (const Case& c : {Case{"https://nations.vanto.org/", true}, Case{"http://nations.vanto.org/", false},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false}, Case{"", false}})
    {
        ClearOpenedURLs();
        // The component is added once and its address replaced for each case, so the address has
        // to be read at the click, not when the button is wired.
        link->linkAddress = scriptrt::StringNew(c.address);
        LogCapture log;
        // Goes through the button's own click event, so the wiring between button and link is
        // tested too.
        button->get_onClick()->Invoke();
        EXPECT_EQ(c.opened ? std::vector<std::string>{c.address} : std::vector<std::string>{}, GetOpenedURLs())
            << c.address;
        EXPECT_EQ(c.opened ? 0u : 1u,
                  log.CountOf(std::string(Game::Keys::kWebLinkRefusedWarning) + "\"" + c.address + "\""))
            << c.address;
    }
}

TEST_F(MenuCompanionsTest, TheMirroredObjectFollowsTheToggle)
{
    VantoEngine::GameObject* canvas = ScreenCanvas();
    VantoEngine::GameObject* target = Game::Authoring::RectObject("Target", canvas->get_transform());
    VantoEngine::GameObject* toggleObject = Game::Authoring::RectObject("Toggle", canvas->get_transform());
    auto* toggle = toggleObject->AddComponent<VantoEngine::UI::Toggle>();
    auto* mirror = toggleObject->AddComponent<Game::ToggleActiveMirror>();
    mirror->mirrorTarget = target;
    mirror->mirrorToggle = toggle;
    // Ends on false again so that switching off is also tested from a target that was just
    // switched on.
    for (const bool on : {false, true, false})
    {
        toggle->set_isOn(on);
        mirror->Refresh();
        EXPECT_EQ(on, target->get_activeSelf());
    }
}
} // namespace menucompanionstests
