// The title screen built by the menu builder and driven through its frames: the first-run language
// window, the save buttons, the content packs' background, the buttons by input and Quit by platform.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PlatformRemover.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "Game/UI/Title/DismissibleNoticeWindow.h"
#include "Game/UI/Title/LanguageRow.h"
#include "Game/UI/Title/LanguageWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MainMenuScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Game/UI/Title/MenuPlatform.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Title/TitleTheme.h"
#include "Game/UI/Tutorials/TutorialOptionToggle.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Runtime/Platform/PlatformIdentity.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Scenes/SceneManager.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/Settings/SystemInfo.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Graphics/RawImage.h"
#include "UILibrary/Graphics/Text.h"

namespace mainmenuscreentests
{
class TitleTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(1024, 768);
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, 1024, 768);
        ASSERT_TRUE(m_Folder.Create("titlesaves"));
        m_Session = Session();
        m_Session->SetSaveGames(Game::SaveGameManager::New(m_Folder.GetPath(), "autosave"));
        // A player who has chosen a language before, unless a test says otherwise.
        VantoEngine::PlayerPrefs::SetInt(FirstRunKey(), 0);
    }

    void TearDown() override
    {
        m_Title.Destroy();
        m_Driver.reset();
        VantoEngine::PlayerPrefs::DeleteKey(FirstRunKey());
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kNoticeDismissedPreference));
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kLanguagePreference));
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
        ScreenTest::TearDown();
    }

    static scriptrt::String* FirstRunKey() { return scriptrt::StringNew(Game::Keys::kFirstRunPreference); }

    // The title built, woken as the menu scene wakes, and through its start.
    Game::MainMenuScreen* OpenTitle()
    {
        m_Title.Destroy();
        m_Title = Game::Authoring::MenuBuilder::BuildTitle();
        m_Title.Activate();
        m_Driver->Frames(2);
        return m_Title.screen;
    }

    // The windows the title's column opens, by the button that opens each.
    struct ColumnWindow
    {
        const char* button;
        Game::GameWindowBase* window;
    };
    static std::vector<ColumnWindow> ColumnWindows(Game::MainMenuScreen* title)
    {
        return {{"Options", Game::PanelManager::GetInstance()->GetOptionsWindow()}, {"Notice", title->extraWindow}};
    }

    // The scene's text table over languages of these names (no tables: the rows need only the names).
    void Languages(std::initializer_list<const char*> names)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Text Table")));
        holder->SetActive(false);
        auto* table = holder->AddComponent<Game::TextTable>();
        table->SetLanguages(scriptrt::NewArray<Game::LanguageEntry*>(names.size()));
        size_t i = 0;
        for (const char* name : names)
        {
            auto* entry = holder->AddComponent<Game::LanguageEntry>();
            entry->displayName = scriptrt::StringNew(name);
            (*table->GetLanguages())[i++] = entry;
        }
        holder->SetActive(true);
    }

    static bool Shown(VantoEngine::Component* component) { return component->get_gameObject()->get_activeSelf(); }

    // A save file whose header the slot scan reads.
    void WriteSave(const char* name)
    {
        Game::BinaryWriter writer;
        Game::SaveHeaderValues values;
        values.scenarioId = "sample";
        values.nationName = "Aster";
        Game::SaveGameFile::WriteHeader(writer, values);
        std::string error;
        ASSERT_TRUE(Game::SaveGameManager::WriteFileAtomically(
            m_Folder.GetPath() + "/" + name + Game::SaveGameManager::kExtension, writer.Bytes(), error))
            << error;
    }

    TemporaryFolder m_Folder;
    Game::GameSession* m_Session = nullptr;
    Game::Authoring::MenuObjects m_Title;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};

TEST_F(TitleTest, TheFirstLaunchOpensTheLanguageWindowOnceAndHidesTheMainPanelUntilAChoice)
{
    VantoEngine::PlayerPrefs::DeleteKey(FirstRunKey());
    Languages({"English", "Deutsch"});
    VantoEngine::Sprite* flag = Game::Authoring::HudBuilder::FlatSprite();
    (*Game::TextTable::GetInstance()->GetLanguages())[1]->flagImage = flag;
    Game::MainMenuScreen* title = OpenTitle();
    EXPECT_TRUE(VantoEngine::PlayerPrefs::HasKey(FirstRunKey()));
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(FirstRunKey()));
    ASSERT_NE(nullptr, title->languageWindow);
    EXPECT_TRUE(title->languageWindow->IsShown());
    // The made window keeps its rect stretched over the menu, so its panel sits where it was laid out.
    VantoEngine::RectTransform* windowRect = Game::Authoring::RectOf(title->languageWindow->get_gameObject());
    EXPECT_EQ(1.0f, windowRect->get_anchorMax().x);
    EXPECT_EQ(1.0f, windowRect->get_anchorMax().y);
    EXPECT_EQ(0.0f, windowRect->get_sizeDelta().x);
    EXPECT_EQ(0.0f, windowRect->get_sizeDelta().y);
    EXPECT_FALSE(title->mainPanel->get_activeSelf());
    EXPECT_FALSE(title->introObject->get_activeSelf());
    // One row per language of the table, in its order; a tap on a row chooses that language.
    ASSERT_NE(nullptr, title->languageWindow->rows);
    ASSERT_EQ(2, title->languageWindow->rows->Count());
    Game::LanguageRow* second = (*title->languageWindow->rows)[1];
    EXPECT_EQ("Deutsch", scriptrt::StringToUTF8(second->nameLabel->get_text()));
    EXPECT_EQ("Deutsch", scriptrt::StringToUTF8(second->get_gameObject()->get_name())) << "named for scripts";
    ASSERT_NE(nullptr, second->iconImage);
    EXPECT_EQ(flag, second->iconImage->get_sprite()) << "the row shows the language's flag";
    EXPECT_TRUE(second->iconImage->get_enabled());
    EXPECT_FALSE((*title->languageWindow->rows)[0]->iconImage->get_enabled()) << "no flag, no blank square";
    EXPECT_EQ(1, second->index);
    EXPECT_FALSE(title->languageWindow->rowPrototype->get_gameObject()->get_activeSelf());
    m_Driver->Tap(second->get_gameObject());
    EXPECT_EQ(1, VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(Game::Keys::kLanguagePreference)));
    EXPECT_EQ(1, Game::TextTable::GetInstance()->GetChosenLanguage());
    EXPECT_TRUE(title->mainPanel->get_activeSelf()) << "the chosen language shows the main buttons";
    EXPECT_FALSE(title->languageWindow->IsShown());

    title = OpenTitle();
    EXPECT_FALSE(title->languageWindow->IsShown()) << "the next launch";
    EXPECT_TRUE(title->mainPanel->get_activeSelf());
    EXPECT_TRUE(title->introObject->get_activeSelf());
    VantoEngine::Texture2D* flagTexture = flag->get_texture();
    VantoEngine::Object::DestroyImmediate(flag);
    VantoEngine::Object::DestroyImmediate(flagTexture);
}

// The language window hides on the first click of a double click; the second lands where the Options
// button now stands and presses nothing.
// The leaderboards are the phone's service: the title's button leaves the scene on a desktop player, and
// the stand-in, which answers as the phone, keeps it.
TEST_F(TitleTest, TheLeaderboardsButtonIsRemovedOnTheDesktopPlayersAndKeptOnThePhone)
{
    Game::MainMenuScreen* title = OpenTitle();
    ASSERT_TRUE(VantoEngine::IsAlive(title->touchOnlyButtonA)) << "kept where the title runs";
    auto* remover = title->touchOnlyButtonA->GetComponent<Game::PlatformRemover>();
    ASSERT_NE(nullptr, remover);
    std::vector<int32_t> listed;
    for (int32_t i = 0; i < remover->platforms->Count(); ++i)
        listed.push_back((*remover->platforms)[i]);
    EXPECT_EQ((std::vector<int32_t>{2, 1, 13}), listed);
    EXPECT_FALSE(remover->RemoveOn(Game::MainMenuScreen::kNoQuitPlatform)) << "the phone keeps it";
    EXPECT_TRUE(VantoEngine::IsAlive(title->touchOnlyButtonA));
    EXPECT_TRUE(remover->RemoveOn(Game::MenuPlatform::kDesktopPlayers[2]));
    EXPECT_FALSE(VantoEngine::IsAlive(title->touchOnlyButtonA));
}

TEST_F(TitleTest, ADoubleClickOnALanguageChoosesItAndOpensNothingUnderIt)
{
    VantoEngine::PlayerPrefs::DeleteKey(FirstRunKey());
    Languages({"English", "Deutsch"});
    Game::MainMenuScreen* title = OpenTitle();
    VantoEngine::GameObject* english = (*title->languageWindow->rows)[0]->get_gameObject();
    m_Driver->DoubleTapAt(Game::Testing::ScreenDriver::ScreenCentre(english));
    EXPECT_FALSE(title->languageWindow->IsShown());
    EXPECT_EQ(0, Game::TextTable::GetInstance()->GetChosenLanguage());
    EXPECT_FALSE(Game::PanelManager::GetInstance()->GetOptionsWindow()->IsShown());
    EXPECT_FALSE(title->extraWindow->IsShown());
}

// Escape closes the window on top of the title, as it does in play, and the title's buttons take taps again.
TEST_F(TitleTest, EscapeClosesTheWindowOpenedFromTheColumn)
{
    Game::MainMenuScreen* title = OpenTitle();
    VantoEngine::Transform* column = title->mainPanel->get_transform();
    for (const ColumnWindow& opened : ColumnWindows(title))
    {
        m_Driver->Tap(column->Find(scriptrt::StringNew(opened.button))->get_gameObject());
        ASSERT_TRUE(opened.window->IsShown()) << opened.button;
        m_Driver->Key(SDLK_ESCAPE);
        EXPECT_FALSE(opened.window->IsShown()) << opened.button;
    }
    m_Driver->Tap(column->Find(scriptrt::StringNew("Options"))->get_gameObject());
    EXPECT_TRUE(Game::PanelManager::GetInstance()->GetOptionsWindow()->IsShown()) << "opens again after Escape";
}

// The first launch's language window wants a choice: Escape leaves it up and the column hidden.
TEST_F(TitleTest, EscapeLeavesTheFirstLaunchLanguageWindowUp)
{
    VantoEngine::PlayerPrefs::DeleteKey(FirstRunKey());
    Languages({"English", "Deutsch"});
    Game::MainMenuScreen* title = OpenTitle();
    ASSERT_TRUE(title->languageWindow->IsShown());
    m_Driver->Key(SDLK_ESCAPE);
    EXPECT_TRUE(title->languageWindow->IsShown());
    EXPECT_FALSE(title->mainPanel->get_activeSelf());
}

// Before a game there is no tutorial manager: the title's options toggle shows and stores the preference,
// and the manager of the game that follows wakes with the choice made there.
TEST_F(TitleTest, TheOptionsToggleOnTheTitleSwitchesTutorialsForTheGameThatFollows)
{
    VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(Game::Keys::kTutorialsEnabledKey));
    Game::MainMenuScreen* title = OpenTitle();
    ASSERT_EQ(nullptr, m_Session->GetTutorialManager());
    m_Driver->Tap(title->mainPanel->get_transform()->Find(scriptrt::StringNew("Options"))->get_gameObject());
    auto* options = static_cast<Game::OptionsWindow*>(Game::PanelManager::GetInstance()->GetOptionsWindow());
    ASSERT_TRUE(options->IsShown());
    WidgetKit::KitToggle* toggle = options->tutorialOption->toggle;
    EXPECT_TRUE(toggle->get_value()) << "no choice yet: on";

    m_Driver->Tap(toggle->get_gameObject());
    EXPECT_FALSE(toggle->get_value());
    EXPECT_FALSE(Game::TutorialManager::IsEnabledInPreferences());
    options->Close();
    options->Show();
    m_Driver->Frames(2);
    EXPECT_FALSE(toggle->get_value()) << "reopened, the stored choice";

    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Tutorials")));
    auto* manager = holder->AddComponent<Game::TutorialManager>();
    EXPECT_FALSE(manager->IsEnabled()) << "the game's manager wakes with the title's choice";
    m_Driver->Tap(toggle->get_gameObject());
    EXPECT_TRUE(Game::TutorialManager::IsEnabledInPreferences());
}

// After the first launch the options window still changes the language: its list shows the table's
// languages with the one in use, and a tap on another entry of the opened list chooses it.
TEST_F(TitleTest, TheOptionsLanguageChoiceChangesTheLanguageAfterTheFirstLaunch)
{
    Languages({"English", "Deutsch", "Suomi"});
    Game::TextTable::GetInstance()->SetLanguage(2);
    Game::MainMenuScreen* title = OpenTitle();
    ASSERT_FALSE(title->languageWindow->IsShown());
    m_Driver->Tap(title->mainPanel->get_transform()->Find(scriptrt::StringNew("Options"))->get_gameObject());
    auto* options = static_cast<Game::OptionsWindow*>(Game::PanelManager::GetInstance()->GetOptionsWindow());
    ASSERT_TRUE(options->IsShown());
    VantoEngine::UI::Dropdown* choice = options->languageChoice;
    ASSERT_NE(nullptr, choice);
    ASSERT_EQ(3, choice->get_options()->Count());
    EXPECT_EQ("Suomi", scriptrt::StringToUTF8(choice->get_captionText()->get_text())) << "the language in use";
    EXPECT_EQ(2, Game::TextTable::GetInstance()->GetChosenLanguage()) << "opening chooses nothing";

    m_Driver->Tap(choice->get_gameObject());
    ASSERT_TRUE(VantoEngine::IsAlive(choice->m_Dropdown)) << "the list opens";
    ASSERT_EQ(3, choice->m_Items->Count());
    m_Driver->Tap((*choice->m_Items)[1]->get_gameObject());
    EXPECT_EQ(1, Game::TextTable::GetInstance()->GetChosenLanguage());
    EXPECT_EQ(1, VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(Game::Keys::kLanguagePreference)));
    EXPECT_EQ("Deutsch", scriptrt::StringToUTF8(choice->get_captionText()->get_text()));
}

TEST_F(TitleTest, APreferenceOfOneOpensTheLanguageWindowAgainAndResetsIt)
{
    VantoEngine::PlayerPrefs::SetInt(FirstRunKey(), 1);
    Game::MainMenuScreen* title = OpenTitle();
    EXPECT_TRUE(title->languageWindow->IsShown());
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(FirstRunKey()));
}

TEST_F(TitleTest, ContinueAndLoadShowOnlyWhenASaveExists)
{
    Game::MainMenuScreen* title = OpenTitle();
    EXPECT_FALSE(Shown(title->continueButton));
    EXPECT_FALSE(Shown(title->loadButton));
    WriteSave("first");
    title->saveManager->ScanSlots();
    title->UpdateSaveButtons();
    EXPECT_TRUE(Shown(title->continueButton));
    EXPECT_TRUE(Shown(title->loadButton));

    title = OpenTitle();
    EXPECT_TRUE(Shown(title->continueButton)) << "the save-manager wait scans the folder";
}

TEST_F(TitleTest, TheBackgroundIsTheLastPackWithAPicture)
{
    VantoEngine::Texture2D* first = VantoEngine::Texture2D::New(2, 2);
    VantoEngine::Texture2D* second = VantoEngine::Texture2D::New(2, 2);
    struct Case
    {
        std::vector<VantoEngine::Texture*> pictures;
        VantoEngine::Texture* expected;
    };
    for (const Case& c : {Case{{first, nullptr}, first}, Case{{nullptr, second}, second}, Case{{first, second}, second},
                          Case{{nullptr, nullptr}, nullptr}, Case{{}, nullptr}})
    {
        // Destroyed at the end of each case, so not kept for the fixture: a kept pointer to a destroyed object
        // is no longer a managed root and may be collected before the fixture tests it.
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Packs"));
        holder->SetActive(false);
        auto* packs = holder->AddComponent<Game::ContentPackManager>();
        packs->packs = scriptrt::List<Game::InstalledPack*>::New();
        for (VantoEngine::Texture* picture : c.pictures)
            packs->packs->Add(Game::InstalledPack::New("pack", picture));
        holder->SetActive(true);
        Game::MainMenuScreen* title = OpenTitle();
        EXPECT_EQ(c.expected, title->background->get_texture()) << c.pictures.size();
        VantoEngine::Object::DestroyImmediate(holder);
    }
    m_Title.Destroy();
    m_Title = {};
    VantoEngine::Object::DestroyImmediate(first);
    VantoEngine::Object::DestroyImmediate(second);
}

TEST_F(TitleTest, ALoadedPackWithAPictureBecomesTheBackgroundAndAFailedLoadIsLogged)
{
    VantoEngine::Texture2D* picture = VantoEngine::Texture2D::New(2, 2);
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Packs")));
    auto* packs = holder->AddComponent<Game::ContentPackManager>();
    Game::MainMenuScreen* title = OpenTitle();
    packs->packs->Add(Game::InstalledPack::New("late", picture));
    {
        LogCapture log;
        packs->ReportLoaded(0, 0);
        EXPECT_EQ(1u, log.CountOf("MainMenuScreen: the content pack did not load (status 0)"));
    }
    EXPECT_EQ(nullptr, title->background->get_texture());
    packs->ReportLoaded(1, 0);
    EXPECT_EQ(picture, title->background->get_texture());
    m_Title.Destroy();
    m_Title = {};
    packs->ReportLoaded(1, 0); // the destroyed screen left the event
    VantoEngine::Object::DestroyImmediate(picture);
}

// The shell's desktop mark for the rest of a test, given back after it.
class ScopedDesktopStandIn
{
public:
    explicit ScopedDesktopStandIn(bool desktop) : m_Previous(IsDesktopStandIn()) { SetDesktopStandIn(desktop); }
    ~ScopedDesktopStandIn() { SetDesktopStandIn(m_Previous); }
    ScopedDesktopStandIn(const ScopedDesktopStandIn&) = delete;
    ScopedDesktopStandIn& operator=(const ScopedDesktopStandIn&) = delete;

private:
    bool m_Previous;
};

TEST_F(TitleTest, TheButtonsFollowTheInputAndQuitFollowsThePlatformAndTheDevice)
{
    // This player answers as the phone (code 8, a handheld: device type 1). On the desktop the shell
    // marks (device 3 to the title) the quit button shows with either input; on the phone itself it goes
    // with touch input and Quit does nothing; a desktop build (code 7) quits.
    struct Case
    {
        int32_t platform;
        int32_t device;
        bool touch;
        bool showsQuit;
        bool quits;
    };
    for (const Case& c : {Case{8, 1, true, false, false}, Case{11, 1, true, false, true}, Case{7, 3, false, true, true},
                          Case{8, 3, true, true, true}, Case{8, 1, false, true, false}})
    {
        EXPECT_EQ(c.showsQuit, Game::MainMenuScreen::ShowsQuit(c.touch, c.device)) << c.platform << "/" << c.device;
        EXPECT_EQ(c.quits, Game::MainMenuScreen::QuitsOn(c.platform, c.device)) << c.platform << "/" << c.device;
    }
    EXPECT_EQ(1, VantoEngine::SystemInfo::get_deviceType()) << "the device the player reports";
    EXPECT_TRUE(VantoEngine::SystemInfo::get_isDesktopStandIn()) << "Linux is a desktop";
    for (const bool desktop : {true, false})
    {
        ScopedDesktopStandIn mark(desktop);
        for (const bool touch : {true, false})
        {
            m_Session->SetMouseInput(!touch);
            Game::MainMenuScreen* title = OpenTitle();
            EXPECT_EQ(desktop || !touch, Shown(title->quitButton)) << "desktop " << desktop << ", touch " << touch;
            EXPECT_EQ(touch, title->touchOnlyButtonA->get_activeSelf()) << touch;
            EXPECT_EQ(touch, title->touchOnlyButtonB->get_activeSelf()) << touch;
        }
    }
}

// The title's Quit, tapped as a person taps it, ends the player on the desktop; on the phone (the mouse
// showing the button) the tap does nothing.
TEST_F(TitleTest, TappingTheTitlesQuitEndsThePlayerOnTheDesktopOnly)
{
    for (const bool desktop : {true, false})
    {
        ScopedDesktopStandIn mark(desktop);
        m_Session->SetMouseInput(true);
        Game::MainMenuScreen* title = OpenTitle();
        ASSERT_TRUE(Shown(title->quitButton)) << desktop;
        m_Input->SetQuitRequested(false);
        m_Driver->Tap(title->quitButton->get_gameObject());
        m_Driver->Frames(2);
        EXPECT_EQ(desktop, m_Input->GetQuitRequested()) << "desktop " << desktop;
        m_Input->SetQuitRequested(false);
    }
}

// A load from the title that the game scene refused comes back to the title, which tells why in the
// same notice a refused load in a game shows, once.
TEST_F(TitleTest, ALoadRefusedOnTheWayFromTheTitleShowsItsReasonOnTheTitleOnce)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Flow")));
    holder->SetActive(false);
    auto* flow = holder->AddComponent<Game::SceneFlow>();
    // The menu is the active scene already, so that no scene load starts.
    flow->menuScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    holder->SetActive(true);
    const std::string why = "the save \"old\" is refused: it is damaged";
    flow->GoToMenuAfterRefusedLoad(why);
    OpenTitle();
    Game::PopupWindow* popup = Game::PanelManager::GetInstance()->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 10, "the notice"));
    EXPECT_EQ(why, scriptrt::StringToUTF8(popup->textLabel->get_text()));
    EXPECT_EQ("", flow->TakeLoadRefusal()) << "told once";
}

// Back from a game the game menu's cover is up as the title starts: the fade the scene flow starts once
// the menu has loaded runs out over the title, whose buttons take taps meanwhile; a cover nothing fades is
// taken off at once.
TEST_F(TitleTest, BackFromAGameTheFlowsFadeRunsOutOverTheTitleAndAStandingCoverGoesAtOnce)
{
    for (const bool fading : {true, false})
    {
        // The loading screen outlives the title; the title's own copy gives way to it.
        Game::LoadingScreen* loading = Game::LoadingScreen::GetInstance();
        if (loading == nullptr)
            loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
        loading->Show();
        if (fading)
        {
            ASSERT_NE(nullptr, Game::SceneFlow::Screens.fadeLoading) << "the flow fades the loading screen";
            Game::SceneFlow::Screens.fadeLoading(0.5f);
        }
        m_Title = Game::Authoring::MenuBuilder::BuildTitle();
        m_Title.Activate();
        m_Driver->Frames(2);
        ASSERT_EQ(loading, Game::LoadingScreen::GetInstance());
        EXPECT_EQ(fading, loading->IsShown()) << (fading ? "the fade goes on over the title" : "nothing fades it");
        if (fading)
        {
            EXPECT_LT(loading->GetAlpha(), 1.0f);
            m_Driver->Tap(
                m_Title.screen->mainPanel->get_transform()->Find(scriptrt::StringNew("Options"))->get_gameObject());
            EXPECT_TRUE(loading->IsShown());
            EXPECT_TRUE(Game::PanelManager::GetInstance()->GetOptionsWindow()->IsShown()) << "a tap through the fade";
            EXPECT_TRUE(m_Driver->RunUntil([&] { return !loading->IsShown(); }, 30, "the end of the fade"));
        }
        // The title's teardown takes the loading screen with it.
        m_Title.Destroy();
        m_Title = {};
    }
}

// At the very first start the scene flow's start shows the loading screen before the title has made its
// copy: the flow's own, made under it as it wakes, covers the world and fades out over the title in the
// flow's menu seconds, the title's copy giving way and its buttons taking taps through the fade.
TEST_F(TitleTest, AtTheFirstStartTheFlowsOwnLoadingScreenFadesOutOverTheTitle)
{
    ASSERT_EQ(nullptr, Game::LoadingScreen::GetInstance());
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Scene Flow")));
    holder->SetActive(false);
    auto* flow = holder->AddComponent<Game::SceneFlow>();
    // The menu is the active scene already, so that no scene load starts.
    flow->menuScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    Keep(Game::Authoring::MenuBuilder::BuildFlowLoadingScreen(*flow));
    m_Title = Game::Authoring::MenuBuilder::BuildTitle();
    // The menu scene wakes: the flow and the title together, the flow's start in the first frame.
    holder->SetActive(true);
    m_Title.Activate();
    m_Driver->Frame();
    Game::LoadingScreen* loading = Game::LoadingScreen::GetInstance();
    ASSERT_NE(nullptr, loading) << "the flow's start has a loading screen to show";
    EXPECT_EQ(holder->get_transform(), loading->get_transform()->get_parent()) << "kept with the flow";
    EXPECT_TRUE(loading->IsShown());
    EXPECT_TRUE(loading->IsFading());
    m_Driver->Frame();
    EXPECT_EQ(loading, Game::LoadingScreen::GetInstance()) << "the title's copy gives way";
    EXPECT_EQ(holder->get_transform(), loading->get_transform()->get_parent());
    m_Driver->Tap(m_Title.screen->mainPanel->get_transform()->Find(scriptrt::StringNew("Options"))->get_gameObject());
    EXPECT_TRUE(Game::PanelManager::GetInstance()->GetOptionsWindow()->IsShown()) << "a tap through the fade";
    EXPECT_TRUE(loading->IsShown());
    const int expected = static_cast<int>(flow->menuFadeSeconds / kFrameSeconds);
    int frames = 4;
    while (loading->IsShown() && frames < 2 * expected)
    {
        const float before = loading->GetAlpha();
        m_Driver->Frame();
        ++frames;
        if (loading->IsShown())
        {
            ASSERT_LT(loading->GetAlpha(), before) << "falls every frame";
        }
    }
    EXPECT_FALSE(loading->IsShown());
    EXPECT_NEAR(expected, frames, 2) << "over the flow's menu seconds";
}

// The title's extra window is the notice: once dismissed it stays hidden, in this run and the next.
TEST_F(TitleTest, ADismissedNoticeStaysHiddenWhenAskedToShow)
{
    Game::MainMenuScreen* title = OpenTitle();
    auto* notice = static_cast<Game::DismissibleNoticeWindow*>(title->extraWindow);
    ASSERT_NE(nullptr, notice);
    title->OpenExtraWindow();
    m_Driver->Frames(1); // its turn in the window queue
    EXPECT_TRUE(notice->IsShown());
    notice->Dismiss();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_TRUE(Game::DismissibleNoticeWindow::IsDismissed());
    notice->ShowUnlessDismissed();
    EXPECT_FALSE(notice->IsShown());

    notice = static_cast<Game::DismissibleNoticeWindow*>(OpenTitle()->extraWindow);
    notice->ShowUnlessDismissed();
    EXPECT_FALSE(notice->IsShown()) << "the dismissal survives a restart";
}

// The notice's own Quit, tapped: the same way out as the title's, on every device.
TEST_F(TitleTest, TappingTheNoticesQuitEndsThePlayer)
{
    for (const bool desktop : {true, false})
    {
        ScopedDesktopStandIn mark(desktop);
        Game::MainMenuScreen* title = OpenTitle();
        auto* notice = static_cast<Game::DismissibleNoticeWindow*>(title->extraWindow);
        ASSERT_NE(nullptr, notice);
        title->OpenExtraWindow();
        m_Driver->Frames(1); // its turn in the window queue
        ASSERT_TRUE(notice->IsShown());
        m_Input->SetQuitRequested(false);
        VantoEngine::Transform* quit = notice->get_transform()->Find(scriptrt::StringNew("Root/Panel/Quit"));
        ASSERT_NE(nullptr, quit);
        m_Driver->Tap(quit->get_gameObject());
        m_Driver->Frames(2);
        EXPECT_TRUE(m_Input->GetQuitRequested()) << "desktop " << desktop;
        m_Input->SetQuitRequested(false);
    }
}

// The title woken before the session's sound settings: its column still clicks once they are ready, the
// hook-up having run after a frame.
TEST_F(TitleTest, TheTitleWokenBeforeTheSoundSettingsClicksOnceTheyAreReady)
{
    soundtestsupport::ForgetVolumes();
    Game::MainMenuScreen* title = OpenTitle();
    soundtestsupport::SoundRig sounds;
    m_Session->SetFloatSettings(sounds.Wake());
    m_Driver->Tap(title->mainPanel->get_transform()->Find(scriptrt::StringNew("Credits"))->get_gameObject());
    EXPECT_EQ(1, sounds.Plays(soundtestsupport::kClick));
    m_Session->SetFloatSettings(nullptr);
    soundtestsupport::ForgetVolumes();
}

// At other window shapes than the 1024x768 reference the title's name and button column stay one group in
// the screen's middle, and a tap on a button lands on it.
struct Shape
{
    int32_t width;
    int32_t height;
};

class TitleWindowShapeTest : public TitleTest, public testing::WithParamInterface<Shape>
{
protected:
    void SetUp() override
    {
        TitleTest::SetUp();
        m_Screen.SetScreenSize(GetParam().width, GetParam().height);
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input,
                                                                 GetParam().width, GetParam().height);
    }
};

TEST_P(TitleWindowShapeTest, TheNameAndTheButtonsStayInTheMiddleAndTakeTaps)
{
    Game::MainMenuScreen* title = OpenTitle();
    const float middleX = static_cast<float>(GetParam().width) / 2.0f;
    const float middleY = static_cast<float>(GetParam().height) / 2.0f;
    const float scale = std::min(static_cast<float>(GetParam().width) / Game::Authoring::Theme::kReferenceWidth,
                                 static_cast<float>(GetParam().height) / Game::Authoring::Theme::kReferenceHeight);
    const VantoEngine::Rect column = Game::Testing::ScreenDriver::ScreenRect(title->mainPanel);
    EXPECT_NEAR(middleX, column.get_x() + column.get_width() / 2.0f, 1.0f);
    const VantoEngine::Rect reference =
        Game::Authoring::Theme::TitleColumnRect(Game::Authoring::Theme::kTitleButtonCount);
    EXPECT_NEAR(middleY + (reference.get_y() - Game::Authoring::Theme::kReferenceHeight / 2.0f) * scale, column.get_y(),
                1.0f)
        << "as far from the middle as on the reference screen";
    VantoEngine::Transform* name = title->get_transform()->Find(scriptrt::StringNew("Title"));
    ASSERT_NE(nullptr, name);
    const VantoEngine::Rect nameRect = Game::Testing::ScreenDriver::ScreenRect(name->get_gameObject());
    EXPECT_NEAR(0.0f, nameRect.get_x(), 1.0f) << "across the whole screen";
    EXPECT_NEAR(static_cast<float>(GetParam().width), nameRect.get_xMax(), 1.0f);
    EXPECT_GT(nameRect.get_y(), column.get_yMax()) << "above the buttons";

    m_Driver->Tap(title->mainPanel->get_transform()->Find(scriptrt::StringNew("Options"))->get_gameObject());
    EXPECT_TRUE(Game::PanelManager::GetInstance()->GetOptionsWindow()->IsShown());
}

// A window opened from the column hides every button of it: a button showing past the window's edge
// would still take the tap meant for the window.
TEST_P(TitleWindowShapeTest, AWindowOpenedFromTheColumnCoversEveryButtonOfIt)
{
    Game::MainMenuScreen* title = OpenTitle();
    VantoEngine::Transform* column = title->mainPanel->get_transform();
    for (const ColumnWindow& opened : ColumnWindows(title))
    {
        m_Driver->Tap(column->Find(scriptrt::StringNew(opened.button))->get_gameObject());
        ASSERT_TRUE(opened.window->IsShown()) << opened.button;
        VantoEngine::Transform* panel = opened.window->GetRoot()->get_transform()->Find(scriptrt::StringNew("Panel"));
        ASSERT_NE(nullptr, panel) << opened.button;
        const VantoEngine::Rect cover = Game::Testing::ScreenDriver::ScreenRect(panel->get_gameObject());
        for (int32_t i = 0; i < column->get_childCount(); ++i)
        {
            VantoEngine::GameObject* button = column->GetChild(i)->get_gameObject();
            if (!button->get_activeSelf())
                continue;
            const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(button);
            EXPECT_TRUE(rect.get_x() >= cover.get_x() && rect.get_xMax() <= cover.get_xMax() &&
                        rect.get_y() >= cover.get_y() && rect.get_yMax() <= cover.get_yMax())
                << opened.button << "'s window leaves " << scriptrt::StringToUTF8(button->get_name()) << " showing";
        }
        // The top edge of the column's first shown button lies under the window, and a tap there stays there.
        const VantoEngine::Rect top = Game::Testing::ScreenDriver::ScreenRect(title->mainPanel);
        m_Driver->TapAt({top.get_x() + top.get_width() / 2.0f, top.get_yMax() - 2.0f});
        EXPECT_TRUE(title->get_gameObject()->get_activeSelf()) << "no new game under " << opened.button;
        opened.window->Hide();
        m_Driver->Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TitleWindowShapeTest,
                         testing::Values(Shape{1024, 768}, Shape{1920, 1080}, Shape{768, 1024}, Shape{1280, 720},
                                         Shape{800, 600}),
                         [](const testing::TestParamInfo<Shape>& info)
                         { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });
} // namespace mainmenuscreentests
