// The nation choice over a new game of the sample (or of a generated world) prepared as the player
// prepares it, with the HUD built in process: the grid, the warnings, the start of play through the
// driver, and the game that results against the one the headless player starts.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/BriefingEntry.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/DrawOrder.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Nation/NationEditWindow.h"
#include "Game/UI/Nation/TipOverlay.h"
#include "Game/UI/NationChoice/BriefingToggle.h"
#include "Game/UI/NationChoice/NationBriefingPanel.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/NationChoice/NationEntry.h"
#include "Game/UI/NationChoice/ObjectiveSetItem.h"
#include "Game/UI/NationChoice/ObjectiveSetPanel.h"
#include "Game/UI/NationChoice/RankStars.h"
#include "Game/UI/NationChoice/ScenarioEntry.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/SaveLoad/GameMenuWindow.h"
#include "Game/UI/SaveLoad/SaveLoadWindow.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Testing/ScopedEnvironment.h"
#include "Testing/TemporaryFolder.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/Layout/GridLayoutGroup.h"

namespace nationchoicewindowtests
{
constexpr int32_t kSeed = 5;

class NationChoiceTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr double kFrameSeconds = 0.02;
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;

    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Screen.SetScreenSize(kWidth, kHeight);
        m_Driver =
            std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kWidth, kHeight);
        // The tutorial prompt has been shown: no popup stands over the choice unless a test asks for it.
        VantoEngine::PlayerPrefs::SetInt(TutorialKey(), 0);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        if (Game::LoadingScreen* loading = Game::LoadingScreen::GetInstance())
            VantoEngine::Object::DestroyImmediate(loading->get_gameObject());
        m_Scene.reset();
        m_Driver.reset();
        VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
        ScreenTest::TearDown();
    }

    static scriptrt::String* TutorialKey() { return scriptrt::StringNew(Game::Keys::kTutorialPromptPreference); }

    // The description's scene live, its session started and its new game prepared, as the game scene's
    // load prepares it; the generator seeded first.
    std::string Prepare(const std::string& description)
    {
        VantoEngine::Random::InitState(kSeed);
        BundleWriter writer;
        writer.SetDescriptionFolder(livegametestsupport::SampleFolder());
        std::string error;
        m_Scene.emplace();
        if (!writer.ParseDescription(description, error) || !writer.BuildLiveScene(*m_Scene, error))
            return "the description: " + error;
        m_Scene->Activate();
        for (int i = 0; i < livegametestsupport::LiveGame::kStartFrames && !StartedUp(); ++i)
            Frame(kFrameSeconds);
        if (!StartedUp())
            return "the session did not start";
        m_Session = Game::GameSession::GetCurrent();
        Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
        scriptrt::String* scenario = flow->pendingScenario;
        flow->pendingScenario = nullptr;
        m_Session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, scenario);
        return m_Session->GetGameState() == Game::GameSession::kStatePreparing ? "" : "no new game was prepared";
    }

    // The HUD over the prepared game, through the frames in which the nation choice builds.
    Game::NationChoiceWindow* OpenChoice(bool withLoadingScreen = true)
    {
        m_Hud = Game::Authoring::HudBuilder::Build();
        // The loading screen comes with the title scene; the game scene finds it.
        if (withLoadingScreen)
        {
            Game::LoadingScreen* loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
            Keep(loading->get_gameObject())->SetActive(true);
            // As the title's New game leaves it over the scene's load.
            loading->Show();
        }
        m_Hud.Activate();
        Game::NationChoiceWindow* window = nullptr;
        m_Driver->RunUntil(
            [&]
            {
                window = m_Hud.panels->GetNationChoiceWindow() != nullptr
                             ? static_cast<Game::NationChoiceWindow*>(m_Hud.panels->GetNationChoiceWindow())
                             : nullptr;
                return window != nullptr && window->IsShown() && window->GetNationEntryCount() > 0;
            },
            10, "the nation choice builds");
        if (withLoadingScreen)
        {
            EXPECT_FALSE(Game::LoadingScreen::GetInstance()->IsShown()) << "the choice is not left covered";
        }
        return window;
    }

    static bool StartedUp()
    {
        const Game::GameSession* session = Game::GameSession::GetCurrent();
        return session != nullptr && session->IsStartUpComplete();
    }

    VantoEngine::GameObject* Button(Game::NationChoiceWindow* window, const char* name)
    {
        return window->get_transform()
            ->Find(scriptrt::StringNew((std::string("Root/Panel/") + name).c_str()))
            ->get_gameObject();
    }

    Game::Testing::ScreenDriver& Driver() { return *m_Driver; }

    std::optional<LiveScene> m_Scene;
    Game::GameSession* m_Session = nullptr;
    Game::Authoring::HudObjects m_Hud;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};

// The game windows (the game menu, its options) come with the choice's Play; a game loaded from the title
// has no Play, and F1 must still bring up the menu.
TEST_F(NationChoiceTest, TheWindowStartedInPlayHidesBuildsNothingAndLeavesTheGameMenuToF1)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    m_Session->StartPlay(false);
    m_Hud = Game::Authoring::HudBuilder::Build();
    // A loaded game: the title's Continue covered the scene's load.
    Game::LoadingScreen* loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr);
    Keep(loading->get_gameObject())->SetActive(true);
    loading->Show();
    m_Hud.Activate();
    Driver().Frames(3);
    auto* window = static_cast<Game::NationChoiceWindow*>(m_Hud.panels->GetNationChoiceWindow());
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(window->get_gameObject()->get_activeSelf());
    EXPECT_EQ(0, window->GetNationEntryCount());
    EXPECT_FALSE(loading->IsShown()) << "the loaded game is not left covered";
    Driver().Key(SDLK_F1);
    Game::GameWindowBase* menu = m_Hud.panels->GetGameMenuWindow();
    ASSERT_TRUE(VantoEngine::IsAlive(menu)) << "the loaded game has its game menu";
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(1u, m_Hud.panels->GetMainCanvas()->GetComponentsInChildren<Game::GameMenuWindow>(true)->Length())
        << "one game menu, one F1";
    Driver().Key(SDLK_F1);
    EXPECT_FALSE(menu->IsShown()) << "F1 again puts it away";
}

TEST_F(NationChoiceTest, FourNationsTakeTheNarrowGridAndFiveTheWide)
{
    for (const int32_t nations : {4, 5})
    {
        std::string error;
        const std::string description = livegametestsupport::GeneratedDescription(nations, 3, 7, error);
        ASSERT_EQ("", error);
        ASSERT_EQ("", Prepare(description));
        Game::NationChoiceWindow* window = OpenChoice();
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(nations, window->GetNationEntryCount());
        VantoEngine::UI::GridLayoutGroup* grid = window->nationGrid;
        const bool wide = nations >= 5;
        EXPECT_EQ(wide ? window->widePadding : window->narrowPadding, grid->get_padding()) << nations;
        EXPECT_EQ(wide ? 4.0f : 29.0f, grid->get_spacing().x) << nations;
        EXPECT_EQ(0.0f, grid->get_spacing().y);
        m_Hud.Destroy();
        m_Hud = {};
        m_Scene.reset();
    }
}

// However many nations a scenario offers, from two to many, the list shows its rows inside its column,
// clear of the ratings below it, and a tap on the last nation's row (scrolled to with the wheel
// when the list is longer than its panel) focuses that nation and marks its row alone.
TEST_F(NationChoiceTest, OneNationOrManyEachRowShownLiesInTheListAndTheLastCanBeChosen)
{
    for (const int32_t nations : {2, 12, 30})
    {
        std::string error;
        const std::string description = livegametestsupport::GeneratedDescription(nations, 3, 7, error);
        ASSERT_EQ("", error) << nations;
        ASSERT_EQ("", Prepare(description)) << nations;
        Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
        ASSERT_NE(nullptr, window) << nations;
        Driver().Frames(2);
        ASSERT_EQ(nations, window->GetNationEntryCount());
        const VantoEngine::Rect list = Game::Testing::ScreenDriver::ScreenRect(Button(window, "ListPanel"));
        const VantoEngine::Rect stars = Game::Testing::ScreenDriver::ScreenRect(window->firstRating->get_gameObject());
        // The column's own area in the list, above the ratings.
        const VantoEngine::Rect column = Game::Testing::ScreenDriver::ScreenRect(Button(window, "Nations"));
        ASSERT_GT(column.get_y(), stars.get_yMax());
        const auto shownRow = [&](int32_t i)
        { return Game::Testing::ScreenDriver::ScreenRect(window->GetNationEntry(i)->get_gameObject()); };
        const auto inList = [&](const VantoEngine::Rect& row)
        {
            return row.get_x() >= list.get_x() - 0.5f && row.get_xMax() <= list.get_xMax() + 0.5f &&
                   row.get_y() >= column.get_y() - 0.5f && row.get_yMax() <= column.get_yMax() + 0.5f;
        };
        Game::NationEntry* last = window->GetNationEntry(nations - 1);
        const VantoEngine::Vector2 listCentre{list.get_center().x, list.get_center().y};
        for (int i = 0; i < 40 && !inList(shownRow(nations - 1)); ++i)
        {
            Driver().HoverAt(listCentre);
            Driver().Wheel(-1.0f);
            Driver().Frame();
        }
        ASSERT_TRUE(inList(shownRow(nations - 1))) << nations << ": the last row cannot be brought into the list";
        Driver().Tap(last->get_gameObject());
        EXPECT_TRUE(Driver().RunUntil([&] { return last->IsMarkedChosen(); }, 300, "the last row is marked"))
            << nations;
        for (int32_t i = 0; i + 1 < nations; ++i)
            EXPECT_FALSE(window->GetNationEntry(i)->IsMarkedChosen()) << nations << ": row " << i;
        m_Hud.Destroy();
        m_Hud = {};
        m_Scene.reset();
    }
}

// A drag that scrolls a long list is no choice: the row it began on is not chosen, the first stays marked.
TEST_F(NationChoiceTest, ADragScrollingALongListChoosesNoRow)
{
    std::string error;
    const std::string description = livegametestsupport::GeneratedDescription(30, 3, 7, error);
    ASSERT_EQ("", error);
    ASSERT_EQ("", Prepare(description));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    Driver().Frames(30);
    ASSERT_TRUE(window->GetNationEntry(0)->IsMarkedChosen());
    Game::NationEntry* from = window->GetNationEntry(3);
    const VantoEngine::Vector2 start = Game::Testing::ScreenDriver::ScreenCentre(from->get_gameObject());
    const float before = Game::Testing::ScreenDriver::ScreenRect(from->get_gameObject()).get_y();
    Driver().PressAt(start);
    Driver().Frame();
    for (int step = 1; step <= 10; ++step)
    {
        Driver().MoveTo({start.x, start.y + 15.0f * static_cast<float>(step)});
        Driver().Frame();
    }
    Driver().ReleaseAt({start.x, start.y + 150.0f});
    Driver().Frames(60);
    EXPECT_GT(Game::Testing::ScreenDriver::ScreenRect(from->get_gameObject()).get_y(), before + 50.0f)
        << "the drag scrolled the list";
    EXPECT_FALSE(from->IsMarkedChosen()) << "the drag chose the row it began on";
    EXPECT_TRUE(window->GetNationEntry(0)->IsMarkedChosen());
}

// The screen resized under the open choice: its list, rows and buttons take the new shape together, every
// row in the column and the list clear of Play and Back, and a tap on a row still reaches it.
TEST_F(NationChoiceTest, AResizeUnderTheOpenChoiceKeepsItsRowsInTheListAndTappable)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    Driver().Frames(2);
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}, std::pair{1024, 768}})
    {
        m_Screen.SetScreenSize(width, height);
        // The window's events in the new size's points.
        m_Driver =
            std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, width, height);
        Game::Testing::ScreenDriver::ScaleCanvases();
        Driver().Frames(3);
        const std::string at = std::to_string(width) + "x" + std::to_string(height);
        const VantoEngine::Rect column = Game::Testing::ScreenDriver::ScreenRect(Button(window, "Nations"));
        const VantoEngine::Rect list = Game::Testing::ScreenDriver::ScreenRect(Button(window, "ListPanel"));
        EXPECT_LE(list.get_yMax(), static_cast<float>(height) + 0.5f) << at;
        for (int32_t i = 0; i < window->GetNationEntryCount(); ++i)
        {
            const VantoEngine::Rect row =
                Game::Testing::ScreenDriver::ScreenRect(window->GetNationEntry(i)->get_gameObject());
            EXPECT_TRUE(row.get_x() >= column.get_x() - 0.5f && row.get_xMax() <= column.get_xMax() + 0.5f &&
                        row.get_y() >= column.get_y() - 0.5f && row.get_yMax() <= column.get_yMax() + 0.5f)
                << at << ": row " << i << " outside its column";
        }
        for (const char* button : {"Play", "Back"})
            EXPECT_FALSE(list.Overlaps(Game::Testing::ScreenDriver::ScreenRect(Button(window, button))))
                << at << ": the list reaches " << button;
        Game::NationEntry* second = window->GetNationEntry(1);
        Driver().Tap(second->get_gameObject());
        EXPECT_TRUE(Driver().RunUntil([&] { return second->IsMarkedChosen(); }, 300, "the tapped row is marked")) << at;
        Game::NationEntry* first = window->GetNationEntry(0);
        Driver().Tap(first->get_gameObject());
        EXPECT_TRUE(Driver().RunUntil([&] { return first->IsMarkedChosen(); }, 300, "the first row is marked")) << at;
    }
}

TEST_F(NationChoiceTest, TheWarningsFollowTheStarAverageAndTheBlocLeadership)
{
    struct Case
    {
        int32_t first;
        int32_t second;
        bool follower;
        bool weak;
        bool bloc;
        const char* text;
    };
    for (const Case& c : {Case{1, 2, false, true, false, "weak"}, Case{2, 2, false, false, false, ""},
                          Case{3, 1, false, false, false, ""}, Case{3, 3, true, false, true, "bloc"},
                          Case{1, 1, true, true, true, "weak\n\nbloc"}})
    {
        const Game::NationChoiceWindow::StartWarnings warnings =
            Game::NationChoiceWindow::FindWarnings(c.first, c.second, 2.0f, c.follower);
        EXPECT_EQ(c.weak, warnings.weak) << c.first << "+" << c.second;
        EXPECT_EQ(c.bloc, warnings.bloc) << c.first << "+" << c.second;
        if (warnings.Any())
        {
            EXPECT_EQ(c.text, scriptrt::StringToUTF8(Game::NationChoiceWindow::WarningText(
                                  warnings, scriptrt::StringNew("weak"), scriptrt::StringNew("bloc"))));
        }
    }
}

TEST_F(NationChoiceTest, EachNationShowsTheFlagItsDataPaintedUntinted)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    std::set<const VantoEngine::Object*> flags;
    for (int32_t i = 0; i < window->GetNationEntryCount(); ++i)
    {
        Game::NationEntry* entry = window->GetNationEntry(i);
        const Game::Nation* nation = m_Session->GetWorldRegistry()->FindNationByName(entry->GetNationName());
        ASSERT_NE(nullptr, nation);
        const VantoEngine::Object* painted = nation->GetDefinition()->flagSprite;
        ASSERT_NE(nullptr, painted) << "the sample's nations have painted flags";
        EXPECT_EQ(painted, entry->flag->get_sprite());
        EXPECT_EQ(VantoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), entry->flag->get_color());
        flags.insert(painted);
    }
    EXPECT_EQ(static_cast<size_t>(window->GetNationEntryCount()), flags.size()) << "one flag a nation";
}

TEST_F(NationChoiceTest, PlayWithoutAFocusSelectsTheFirstNationAndWaitsForASecondPlay)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    window->focusedNation = nullptr;
    window->Play();
    Driver().Frames(5);
    EXPECT_EQ(Game::GameSession::kStatePreparing, m_Session->GetGameState()) << "the first Play only focuses";
    EXPECT_EQ(m_Session->GetWorldRegistry()->FindNationByName(window->GetNationEntry(0)->GetNationName()),
              window->focusedNation);
    window->Play();
    // The first nation may be weak: its warning's accept starts the game.
    Driver().Frame();
    if (Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow(); popup->IsShown())
        popup->ChooseFirst();
    EXPECT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the second Play starts the game"));
}

// Before play the choice is the whole screen: no control of the HUD shows past it or takes a tap, and each of
// the focused nation's star rows has its caption above it.
// On a small and a large screen every nation row lies inside the list's panel, which hides the map's
// labels beneath it, the rows apart from each other, and neither the panel nor a row reaches the Play or
// the Back button.
TEST_F(NationChoiceTest, TheRowsStayInsideTheirPanelApartAndClearOfTheButtonsAtEachScreenSize)
{
    struct Size
    {
        int32_t width, height;
    };
    for (const Size size : {Size{800, 600}, Size{1920, 1080}})
    {
        m_Screen.SetScreenSize(size.width, size.height);
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, size.width,
                                                                 size.height);
        ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
        Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
        ASSERT_NE(nullptr, window);
        Driver().Frames(2);
        const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
        const auto rectOf = [&](const char* part)
        { return Game::Testing::ScreenDriver::ScreenRect(Button(window, part)); };
        const VantoEngine::Rect list = rectOf("ListPanel");
        ASSERT_GE(window->GetNationEntryCount(), 8) << at;
        std::vector<VantoEngine::Rect> rows;
        for (int32_t i = 0; i < window->GetNationEntryCount(); ++i)
        {
            const VantoEngine::Rect row =
                Game::Testing::ScreenDriver::ScreenRect(window->GetNationEntry(i)->get_gameObject());
            EXPECT_TRUE(row.get_x() >= list.get_x() && row.get_xMax() <= list.get_xMax() &&
                        row.get_y() >= list.get_y() && row.get_yMax() <= list.get_yMax())
                << at << ": row " << i << " outside the list's panel";
            for (size_t j = 0; j < rows.size(); ++j)
                EXPECT_LE(std::min(row.get_yMax(), rows[j].get_yMax()) - std::max(row.get_y(), rows[j].get_y()), 0.5f)
                    << at << ": rows " << j << " and " << i << " overlap";
            rows.push_back(row);
        }
        for (const char* button : {"Play", "Back"})
            EXPECT_FALSE(list.Overlaps(rectOf(button))) << at << ": the list reaches " << button;
        m_Hud.Destroy();
        m_Hud = {};
        m_Scene.reset();
    }
}

// The window animation slider, a HUD control of the windows' canvas, lies under the choice (whose bottom
// strip covers it beside Play) and under the backdrop of the start warning that Play raises, however the
// two move among the canvas's children.
TEST_F(NationChoiceTest, TheSpeedSliderStaysUnderTheChoiceAndUnderTheBackdropOfItsStartWarning)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    Driver().Frames(2);
    VantoEngine::Transform* slider = m_Hud.panels->GetMainCanvas()->get_transform()->Find(
        scriptrt::StringNew((std::string(Game::DrawOrder::kUnderWindowsName) + "/TweenSpeed").c_str()));
    ASSERT_NE(nullptr, slider);
    VantoEngine::Transform* play = Button(window, "Play")->get_transform();
    VantoEngine::Transform* strip = window->get_transform()->Find(scriptrt::StringNew("Root/Panel/BottomStrip"));
    ASSERT_NE(nullptr, strip);
    EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(slider, strip)) << "the choice's strip covers the slider";
    EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(slider, play));
    // The second nation follows a bloc: Play warns first, over the backdrop.
    Driver().Tap(play->get_gameObject());
    Game::ModalBackdrop* backdrop = m_Hud.panels->GetModalBackdrop();
    ASSERT_TRUE(Driver().RunUntil([&] { return backdrop->IsShown(); }, 10, "the start warning's backdrop"));
    EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(slider, backdrop->get_transform())) << "the backdrop dims the slider";
    EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(slider, window->get_transform()));
    // Under the backdrop it takes no tap nor drag either: its value stays.
    auto* control = slider->GetComponent<VantoEngine::UI::Slider>();
    ASSERT_NE(nullptr, control);
    const float before = control->get_value();
    const VantoEngine::Rect area = Game::Testing::ScreenDriver::ScreenRect(slider->get_gameObject());
    const VantoEngine::Vector2 left{area.get_xMin() + 2.0f, area.get_center().y};
    Driver().TapAt(left);
    Driver().PressAt(left);
    Driver().Frame();
    Driver().MoveTo({area.get_center().x, area.get_center().y});
    Driver().Frame();
    Driver().ReleaseAt({area.get_center().x, area.get_center().y});
    Driver().Frames(2);
    EXPECT_EQ(before, control->get_value()) << "the slider moved under the backdrop";
    EXPECT_TRUE(backdrop->IsShown());
}

TEST_F(NationChoiceTest, TheChoiceCoversTheHudAndCaptionsItsTwoRatings)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    Driver().Frames(2);
    VantoEngine::Transform* panel = window->get_transform()->Find(scriptrt::StringNew("Root/Panel"));
    ASSERT_NE(nullptr, panel);
    const VantoEngine::Rect cover = Game::Testing::ScreenDriver::ScreenRect(panel->get_gameObject());
    for (const char* path : {"HudCanvas/TimeBar/Pause", "HudCanvas/TimeBar/Normal", "HudCanvas/TimeBar/Fast",
                             "HudCanvas/MapModes", "HudCanvas/WarEffort"})
    {
        VantoEngine::GameObject* control = Game::Testing::ScreenDriver::Find(path);
        ASSERT_NE(nullptr, control) << path;
        const VantoEngine::Rect rect = Game::Testing::ScreenDriver::ScreenRect(control);
        EXPECT_TRUE(rect.get_x() >= cover.get_x() && rect.get_xMax() <= cover.get_xMax() &&
                    rect.get_y() >= cover.get_y() && rect.get_yMax() <= cover.get_yMax())
            << path << " shows past the choice";
    }
    const int32_t speed = m_Session->GetClock()->GetSpeedIndex();
    Driver().Tap(Game::Testing::ScreenDriver::Find("HudCanvas/TimeBar/Fast"));
    EXPECT_EQ(speed, m_Session->GetClock()->GetSpeedIndex()) << "the fast button under the choice takes no tap";

    for (Game::RankStars* row :
         {static_cast<Game::RankStars*>(window->firstRating), static_cast<Game::RankStars*>(window->secondRating)})
    {
        const std::string name = scriptrt::StringToUTF8(row->get_gameObject()->get_name());
        VantoEngine::Transform* found = panel->Find(scriptrt::StringNew((name + "Caption").c_str()));
        ASSERT_NE(nullptr, found) << name << " has no caption";
        VantoEngine::GameObject* captionObject = found->get_gameObject();
        auto* caption = captionObject->GetComponent<VantoEngine::UI::Text>();
        ASSERT_NE(nullptr, caption) << name;
        EXPECT_TRUE(captionObject->get_activeInHierarchy()) << name;
        EXPECT_FALSE(scriptrt::StringToUTF8(caption->get_text()).empty()) << name;
        const VantoEngine::Rect stars = Game::Testing::ScreenDriver::ScreenRect(row->get_gameObject());
        const VantoEngine::Rect above = Game::Testing::ScreenDriver::ScreenRect(captionObject);
        EXPECT_NEAR(stars.get_x(), above.get_x(), 1.0f) << name << "'s caption starts where its stars do";
        EXPECT_GE(above.get_y(), stars.get_yMax()) << name << "'s caption stands above its stars";
        EXPECT_LT(above.get_y() - stars.get_yMax(), 8.0f) << name << "'s caption stands right above its stars";
    }
}

TEST_F(NationChoiceTest, SwitchingToTheCurrentScenarioShowsNoLoadingScreen)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    const int32_t shown = Game::LoadingScreen::GetInstance()->GetShowCount();
    window->SwitchScenario(m_Session->GetCurrentScenario());
    Driver().Frames(5);
    EXPECT_EQ(shown, Game::LoadingScreen::GetInstance()->GetShowCount());
    EXPECT_EQ(8, window->GetNationEntryCount()) << "the list stays as it was";
}

// A scenario listed but not to be chosen, the chosen one as the game starts on it: its entry takes the
// availability filter's accent over the green, and a tap on it neither shows the loading screen nor
// switches anything.
TEST_F(NationChoiceTest, AnUnselectableChosenScenarioTakesTheFiltersAccentAndItsTapChangesNothing)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::AvailabilityFilter* filter = Game::AvailabilityFilter::New();
    filter->firstColour = {0.2f, 0.2f, 0.2f, 1.0f};
    filter->secondColour = {0.5f, 0.25f, 1.0f, 0.8f};
    m_Session->availabilityFilter = filter;
    Game::ScenarioDefinition* current = m_Session->GetCurrentScenario();
    ASSERT_NE(nullptr, current);
    current->unselectable = true;
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    Game::ScenarioEntry* entry = nullptr;
    for (int32_t i = 0; i < window->scenarioEntries->Count(); ++i)
        if ((*window->scenarioEntries)[i]->GetScenario() == current)
            entry = (*window->scenarioEntries)[i];
    ASSERT_NE(nullptr, entry);
    const VantoEngine::Color green = Game::NationChoiceWindow::kSelectedTint;
    const VantoEngine::Color tint = entry->tint->get_color();
    EXPECT_FLOAT_EQ(green.r * 0.5f, tint.r);
    EXPECT_FLOAT_EQ(green.g * 0.25f, tint.g);
    EXPECT_FLOAT_EQ(green.b * 1.0f, tint.b);
    EXPECT_FLOAT_EQ(green.a * 0.8f, tint.a);
    entry->SetSelected(false);
    EXPECT_EQ(filter->firstColour, entry->tint->get_color()) << "not chosen: the locked colour";
    entry->SetSelected(true);

    const int32_t shown = Game::LoadingScreen::GetInstance()->GetShowCount();
    Driver().Frame();
    Driver().Tap(entry->get_gameObject());
    Driver().Frames(5);
    EXPECT_EQ(shown, Game::LoadingScreen::GetInstance()->GetShowCount());
    EXPECT_EQ(current, m_Session->GetCurrentScenario());
    // Another scenario that is listed only: the screen refuses the switch before its loading screen.
    VantoEngine::GameObject* otherHolder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Listed")));
    otherHolder->SetActive(false);
    auto* listed = otherHolder->AddComponent<Game::ScenarioDefinition>();
    listed->unselectable = true;
    window->SwitchScenario(listed);
    Driver().Frames(5);
    EXPECT_EQ(shown, Game::LoadingScreen::GetInstance()->GetShowCount());
    EXPECT_EQ(current, m_Session->GetCurrentScenario());
    m_Session->availabilityFilter = nullptr;
}

TEST_F(NationChoiceTest, TheTutorialPromptShowsOnlyWhileItsPreferenceAllows)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
    livegametestsupport::MarkFirstScenarioAsTutorial();
    ASSERT_NE(nullptr, OpenChoice());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    EXPECT_FALSE(popup->IsShown()) << "the prompt waits half a second of game time";
    EXPECT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 60, "the tutorial prompt"));
    EXPECT_TRUE(popup->IsChoiceShown());
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(TutorialKey())) << "the first showing stores 0";
    popup->ChooseSecond();
}

// After its first showing has stored 0, the preference set to 1 brings the prompt back over the choice,
// and that showing leaves the 1 in place.
TEST_F(NationChoiceTest, TheTutorialPromptComesBackWhenItsPreferenceIsSetToOne)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    livegametestsupport::MarkFirstScenarioAsTutorial();
    VantoEngine::PlayerPrefs::SetInt(TutorialKey(), 1);
    ASSERT_NE(nullptr, OpenChoice());
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    EXPECT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 60, "the tutorial prompt"));
    EXPECT_TRUE(popup->IsChoiceShown());
    EXPECT_EQ(1, VantoEngine::PlayerPrefs::GetInt(TutorialKey())) << "a showing asked for keeps its preference";
    popup->ChooseSecond();
}

// The sample has no tutorial scenario: a prompt whose accept could start nothing is not shown, and its one
// showing is kept.
TEST_F(NationChoiceTest, WithoutATutorialScenarioThePromptIsNotShownAndItsShowingIsKept)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
    ASSERT_NE(nullptr, OpenChoice());
    Driver().Frames(60);
    EXPECT_FALSE(m_Hud.panels->GetPopupWindow()->IsShown());
    EXPECT_FALSE(VantoEngine::PlayerPrefs::HasKey(TutorialKey()));
}

// The prompt over the choice is modal: the backdrop comes up between them, dimming the choice, and a
// tap on the choice's Play behind it asks nothing; answered, the backdrop goes and the clock runs again.
TEST_F(NationChoiceTest, TheTutorialPromptDimsTheChoiceBehindItAndTakesItsTaps)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
    livegametestsupport::MarkFirstScenarioAsTutorial();
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    const bool ranBefore = !m_Session->GetClock()->IsPaused();
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 60, "the tutorial prompt"));
    Game::ModalBackdrop* backdrop = m_Hud.panels->GetModalBackdrop();
    ASSERT_TRUE(backdrop->IsShown());
    const int32_t under = window->get_transform()->GetSiblingIndex();
    const int32_t dim = backdrop->get_transform()->GetSiblingIndex();
    EXPECT_LT(under, dim) << "drawn over the choice";
    EXPECT_LT(dim, popup->get_transform()->GetSiblingIndex()) << "and under the prompt";

    Driver().Tap(Button(window, "Play"));
    Driver().Frames(3);
    Game::WindowQueue* queue = m_Hud.panels->GetWindowQueue();
    EXPECT_EQ(0, queue->WaitingMessageCount()) << "the tap behind the prompt reached nothing";
    EXPECT_NE(Game::GameSession::kStatePlaying, m_Session->GetGameState());

    popup->ChooseSecond();
    Driver().Frame();
    EXPECT_FALSE(backdrop->IsShown());
    EXPECT_EQ(ranBefore, !m_Session->GetClock()->IsPaused());
}

TEST_F(NationChoiceTest, TheTutorialPromptOnceShownAsksNothingMore)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    ASSERT_NE(nullptr, OpenChoice());
    Driver().Frames(60);
    EXPECT_FALSE(m_Hud.panels->GetPopupWindow()->IsShown());
}

// The game scene entered as the sample enters it, without the title's loading screen: the second nation
// picked by a tap, the warning answered, Play; the game then is the one the headless player starts with
// that nation.
TEST_F(NationChoiceTest, TappingTheSecondNationAndPlayStartsTheGameTheHeadlessStartWithThatNationStarts)
{
    constexpr int32_t kDays = 20;
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    ASSERT_GE(window->GetNationEntryCount(), 2);
    scriptrt::String* second = window->GetNationEntry(1)->GetNationName();
    Game::Nation* chosen = m_Session->GetWorldRegistry()->FindNationByName(second);
    ASSERT_NE(nullptr, chosen);
    ASSERT_TRUE(Game::NationChoiceWindow::IsBlocFollower(chosen)) << "the sample's second nation follows a bloc";
    Driver().Tap(window->GetNationEntry(1)->get_gameObject());
    Driver().Frame();
    Driver().Tap(Button(window, "Play"));
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 10, "the start warning"))
        << "the second nation follows a bloc";
    Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("First"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    EXPECT_EQ(chosen, m_Session->GetPlayerNation());
    EXPECT_EQ(nullptr, chosen->GetBloc()) << "a member that does not lead its bloc leaves it before play";
    EXPECT_FALSE(window->IsShown());
    EXPECT_NE(nullptr, m_Hud.panels->GetGameMenuWindow()) << "the game windows come with play";
    EXPECT_EQ(0, m_Session->GetClock()->GetDay());
    const uint64_t startHash = Game::DayDriver::ComputeStateHash(*m_Session);
    // The screens' hooks answer the model as a player would; the days compared are played without them
    // on both sides, so that what is compared is the game the choice started.
    m_Hud.Destroy();
    m_Hud = {};
    // The screens drew from the generator on their way to play: both sides play their days from one state.
    VantoEngine::Random::InitState(kSeed);
    Game::DayDriver days(*m_Session->GetClock());
    for (int32_t day = 0; day < kDays; ++day)
        days.AdvanceDay();
    EXPECT_EQ(kDays, m_Session->GetClock()->GetDay());
    const uint64_t played = Game::DayDriver::ComputeStateHash(*m_Session);

    // The headless start of the same scenario and seed, with the same nation.
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::Nation* same = m_Session->GetWorldRegistry()->FindNationByName(second);
    m_Session->StartPlayAs(same);
    EXPECT_EQ(nullptr, same->GetBloc()) << "the headless start takes the member out of its bloc as well";
    EXPECT_EQ(startHash, Game::DayDriver::ComputeStateHash(*m_Session)) << "at the start";
    VantoEngine::Random::InitState(kSeed);
    Game::DayDriver headless(*m_Session->GetClock());
    for (int32_t day = 0; day < kDays; ++day)
        headless.AdvanceDay();
    EXPECT_EQ(played, Game::DayDriver::ComputeStateHash(*m_Session));
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// A second Play (a double click, or the warning's accept after a Play without one) while the start's
// frames run starts nothing more: the game is the one a single start makes.
TEST_F(NationChoiceTest, TwoStartsInOneFrameStartOneGame)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    scriptrt::String* first = window->GetNationEntry(0)->GetNationName();
    window->chosenNation = m_Session->GetWorldRegistry()->FindNationByName(first);
    window->StartGame();
    window->StartGame();
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    Driver().Frames(5);
    m_Hud.Destroy();
    m_Hud = {};
    const uint64_t started = Game::DayDriver::ComputeStateHash(*m_Session);

    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::Nation* same = m_Session->GetWorldRegistry()->FindNationByName(first);
    m_Session->StartPlayAs(same);
    EXPECT_EQ(started, Game::DayDriver::ComputeStateHash(*m_Session));
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// The start with a chosen nation takes only a plain member out of its bloc: the leader keeps its bloc
// and its members.
TEST_F(NationChoiceTest, AStartWithTheLeaderOfABlocKeepsTheBlocWhole)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::Nation* member = nullptr;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (Game::NationChoiceWindow::IsBlocFollower(nation))
            member = nation;
    ASSERT_NE(nullptr, member) << "the sample has a bloc with a member that does not lead it";
    Game::Bloc* bloc = member->GetBloc();
    Game::Nation* leader = bloc->GetLeader();
    m_Session->StartPlayAs(leader);
    ASSERT_EQ(Game::GameSession::kStatePlaying, m_Session->GetGameState());
    EXPECT_EQ(leader, m_Session->GetPlayerNation());
    EXPECT_EQ(bloc, leader->GetBloc());
    EXPECT_EQ(bloc, member->GetBloc()) << "the member stays with its leader";
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// Play tapped again while its start warning is up or still waits asks nothing more: one warning, one
// answer, one start, and no second warning left behind for the game.
TEST_F(NationChoiceTest, PlayTappedAgainWhileItsWarningIsUpQueuesNoSecondWarning)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    ASSERT_GE(window->GetNationEntryCount(), 2);
    Driver().Tap(window->GetNationEntry(1)->get_gameObject());
    Driver().Frame();
    Game::WindowQueue* queue = m_Hud.panels->GetWindowQueue();
    // The second tap in the same frame finds the warning waiting, the third finds it shown.
    window->Play();
    window->Play();
    EXPECT_EQ(1, queue->WaitingMessageCount() + (queue->HasCurrentMessage() ? 1 : 0));
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 10, "the start warning"));
    Driver().Tap(Button(window, "Play"));
    Driver().Frame();
    EXPECT_EQ(0, queue->WaitingMessageCount()) << "no second warning waits";
    Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("First"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    Driver().Frames(5);
    EXPECT_FALSE(popup->IsShown()) << "no second warning follows the answered one";
    EXPECT_TRUE(queue->IsIdle());
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// The scripted playthrough's steps from the nation choice on, through the driver: the start warning
// answered, days at each speed key, a save from the game menu's save window, the save loaded in place
// from the game menu, and days after it; the model is read at each stage.
TEST_F(NationChoiceTest, ThePlaythroughFromTheChoiceSavesAndLoadsThroughTheGameMenu)
{
    // A save folder of its own: a repeated run would find its slot and ask before overwriting it.
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("playthrough"));
    ScopedEnvironment saveFolder(Game::SaveGameManager::kSaveFolderVariable);
    saveFolder.Set((folder.GetPath() + "/saves").c_str());
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    Game::Nation* chosen = m_Session->GetWorldRegistry()->FindNationByName(window->GetNationEntry(1)->GetNationName());
    Driver().Tap(window->GetNationEntry(1)->get_gameObject());
    Driver().Frame();
    Driver().Tap(Button(window, "Play"));
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 10, "the start warning"));
    Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("First"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !popup->IsShown(); }, 10, "the answered warning hides"));
    EXPECT_EQ(chosen, m_Session->GetPlayerNation());

    Game::GameClock* clock = m_Session->GetClock();
    struct Speed
    {
        int key;
        int32_t index;
        const char* what;
    };
    for (const Speed& speed : {Speed{SDLK_3, 2, "fast"}, Speed{SDLK_2, 1, "normal"}})
    {
        SCOPED_TRACE(speed.what);
        Driver().Key(speed.key);
        EXPECT_EQ(speed.index, clock->GetSpeedIndex());
        const int32_t from = clock->GetDay();
        EXPECT_TRUE(Driver().RunUntil([&] { return clock->GetDay() >= from + 2; }, 600, "two days"));
    }
    Driver().Key(SDLK_1);
    EXPECT_EQ(0, clock->GetSpeedIndex());
    const int32_t paused = clock->GetDay();
    Driver().Frames(60);
    EXPECT_EQ(paused, clock->GetDay()) << "no day passes while paused";
    Driver().Key(SDLK_2);

    // The game menu's Save opens the save window; its Save writes the proposed name's slot.
    const auto tapIn = [&](VantoEngine::Component* owner, const char* path)
    { Driver().Tap(owner->get_transform()->Find(scriptrt::StringNew(path))->get_gameObject()); };
    Game::GameWindowBase* menu = m_Hud.panels->GetGameMenuWindow();
    // An event the days brought waits for the player's answer, and the menu does not open over it: the
    // player answers it first, as one does.
    const auto answerAnyEvent = [&]
    {
        Game::ScenarioEventPopup* event = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
        if (!event->IsOpenOrOpening())
            return;
        ASSERT_TRUE(
            Driver().RunUntil([&] { return event->GetState() == Game::TweenedWindow::kOpen; }, 60, "the event opens"));
        Driver().Frame();
        Driver().Tap((*event->optionItems)[0]->get_gameObject());
        ASSERT_TRUE(Driver().RunUntil([&] { return event->GetState() == Game::TweenedWindow::kHidden; }, 60,
                                      "the event answered"));
    };
    answerAnyEvent();
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Driver().RunUntil([&] { return menu->IsShown(); }, 10, "the game menu"));
    tapIn(menu, "Root/Panel/Save");
    Game::SaveLoadWindow* saves = Game::SaveLoadWindow::GetInstance();
    ASSERT_TRUE(Driver().RunUntil([&] { return saves->IsShown(); }, 10, "the save window"));
    const int32_t savedDay = clock->GetDay();
    tapIn(saves, "Root/Panel/SaveRow/Save");
    ASSERT_TRUE(Driver().RunUntil([&] { return !saves->IsShown(); }, 20, "the save"));
    m_Session->GetSaveGames()->ScanSlots();
    ASSERT_FALSE(m_Session->GetSaveGames()->GetSlots().empty()) << "a slot is saved";

    // Days later the slot is loaded in place from the game menu: the game is back on its saved day.
    if (menu->IsShown())
        menu->Hide();
    ASSERT_TRUE(Driver().RunUntil([&] { return clock->GetDay() >= savedDay + 2; }, 600, "days after the save"));
    answerAnyEvent();
    Driver().Key(SDLK_F1);
    ASSERT_TRUE(Driver().RunUntil([&] { return menu->IsShown(); }, 10, "the game menu again"));
    tapIn(menu, "Root/Panel/Load");
    ASSERT_TRUE(Driver().RunUntil([&] { return saves->IsShown() && saves->GetItems()->Count() > 0; }, 10,
                                  "the load window with its slot"));
    tapIn((*saves->GetItems())[0], "Action");
    ASSERT_TRUE(Driver().RunUntil([&] { return clock->GetDay() == savedDay; }, 10, "the saved day"));
    EXPECT_EQ(Game::GameSession::kStatePlaying, m_Session->GetGameState());
    // The loaded game's own copy of the chosen nation's definition.
    EXPECT_EQ(scriptrt::StringToUTF8(chosen->GetDefinition()->key),
              scriptrt::StringToUTF8(m_Session->GetPlayerNation()->GetDefinition()->key))
        << "the saved player's nation";
    if (menu->IsShown())
        menu->Hide();
    EXPECT_TRUE(Driver().RunUntil([&] { return clock->GetDay() >= savedDay + 2; }, 600, "days after the load"));
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// The start warning is modal each time it comes: the backdrop lies between the choice and the warning and
// the clock stops; declined, the backdrop goes and the clock is as it was (stopped or running); accepted
// the second time, play starts with nothing left dimmed or waiting.
TEST_F(NationChoiceTest, EachStartWarningDimsTheChoiceAndADeclineGivesTheClockBackAsItWas)
{
    for (const bool pausedBefore : {false, true})
        for (const bool accept : {false, true})
        {
            SCOPED_TRACE(std::string(pausedBefore ? "paused" : "running") + (accept ? " First" : " Second"));
            ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
            Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
            ASSERT_NE(nullptr, window);
            Game::GameClock* clock = m_Session->GetClock();
            if (pausedBefore)
                clock->Pause();
            else
                clock->Resume();
            Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
            Game::ModalBackdrop* backdrop = m_Hud.panels->GetModalBackdrop();
            for (int round = 0; round < 2; ++round)
            {
                Driver().Tap(window->GetNationEntry(1)->get_gameObject());
                Driver().Frame();
                Driver().Tap(Button(window, "Play"));
                ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 10, "the start warning"));
                EXPECT_TRUE(backdrop->IsShown());
                EXPECT_LT(window->get_transform()->GetSiblingIndex(), backdrop->get_transform()->GetSiblingIndex());
                EXPECT_LT(backdrop->get_transform()->GetSiblingIndex(), popup->get_transform()->GetSiblingIndex());
                EXPECT_TRUE(clock->IsPaused());
                if (accept && round == 1)
                    break;
                Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("Second"))->get_gameObject());
                Driver().Frames(10);
                EXPECT_FALSE(popup->IsShown());
                EXPECT_FALSE(backdrop->IsShown());
                EXPECT_EQ(pausedBefore, clock->IsPaused());
            }
            if (accept)
            {
                Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("First"))->get_gameObject());
                ASSERT_TRUE(Driver().RunUntil(
                    [&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10, "play"));
                Driver().Frames(10);
                EXPECT_FALSE(backdrop->IsShown());
                EXPECT_TRUE(m_Hud.panels->GetWindowQueue()->IsIdle());
            }
            m_Hud.Destroy();
            m_Hud = {};
        }
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// The map's focus moving to another nation takes the prompt down as a full hide: the queue gets its
// message back, so the backdrop goes with it and the clock is as it was; nothing is left dimmed.
TEST_F(NationChoiceTest, AFocusMovedUnderTheTutorialPromptTakesItDownWithItsBackdrop)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
    livegametestsupport::MarkFirstScenarioAsTutorial();
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    VantoEngine::GameObject* cameraObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera")));
    cameraObject->SetActive(false);
    auto* camera = cameraObject->AddComponent<Game::MapCameraController>();
    m_Session->SetMapCamera(camera);
    const bool pausedBefore = m_Session->GetClock()->IsPaused();
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(Driver().RunUntil([&] { return popup->IsShown(); }, 60, "the tutorial prompt"));
    ASSERT_TRUE(m_Hud.panels->GetModalBackdrop()->IsShown());

    Game::Nation* other = m_Session->GetWorldRegistry()->FindNationByName(window->GetNationEntry(1)->GetNationName());
    ASSERT_FALSE(other->GetProvinces().empty());
    VantoEngine::GameObject* viewObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("View")));
    viewObject->SetActive(false);
    auto* view = viewObject->AddComponent<Game::ProvinceView>();
    view->province = other->GetProvinces()[0];
    camera->selectedView = view;
    // The window's own frame step reads the camera's focus.
    Driver().Frame();
    ASSERT_EQ(other, window->focusedNation);
    Driver().Frames(2);
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(m_Hud.panels->GetModalBackdrop()->IsShown());
    EXPECT_EQ(pausedBefore, m_Session->GetClock()->IsPaused());
    EXPECT_TRUE(m_Hud.panels->GetWindowQueue()->IsIdle());
    m_Session->SetMapCamera(nullptr);
}

// A row bound without a nation keeps its name and flag, and a tap on it moves the focus nowhere; bound to its
// nation again, its tap chooses it (once: the click does not listen twice).
TEST_F(NationChoiceTest, ARowWithoutANationKeepsItsTextsAndIgnoresTaps)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    ASSERT_GE(window->GetNationEntryCount(), 2);
    Driver().Frames(2);
    Game::NationEntry* first = window->GetNationEntry(0);
    Game::NationEntry* row = window->GetNationEntry(1);
    ASSERT_TRUE(first->IsMarkedChosen());
    scriptrt::String* name = row->GetNationName();
    Game::NationDefinition* definition = row->GetDefinition();
    const std::string label = scriptrt::StringToUTF8(row->nameLabel->get_text());
    row->Bind(window, nullptr, nullptr, m_Session->GetCurrentScenario());
    EXPECT_EQ(label, scriptrt::StringToUTF8(row->nameLabel->get_text()));
    Driver().Tap(row->get_gameObject());
    Driver().Frames(3);
    EXPECT_TRUE(first->IsMarkedChosen()) << "the tap chose nothing";
    row->Bind(window, name, definition, m_Session->GetCurrentScenario());
    Driver().Tap(row->get_gameObject());
    EXPECT_TRUE(Driver().RunUntil([&] { return row->IsMarkedChosen(); }, 60, "the row bound again is chosen"));
    EXPECT_FALSE(first->IsMarkedChosen());
}

// The briefing panel beside the choice, over the sample, whose first nation has two briefings and its own
// title and text, and whose second has none.
class NationBriefingTest : public NationChoiceTest
{
protected:
    void SetUp() override
    {
        NationChoiceTest::SetUp();
        ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
        m_Window = OpenChoice(/*withLoadingScreen*/ false);
        ASSERT_NE(nullptr, m_Window);
        m_Panel = m_Window->briefingPanel;
        ASSERT_TRUE(VantoEngine::IsAlive(m_Panel)) << "the choice carries a briefing panel";
        // The engine test's frame runs the updates of the behaviours listed only.
        m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(m_Panel->GetNativePtr()));
        m_Aster = RowOf("aster");
        ASSERT_NE(nullptr, m_Aster);
        // The test world has no map: a camera, and for each nation a view of a province of its own, to focus.
        VantoEngine::GameObject* cameraObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera")));
        cameraObject->SetActive(false);
        m_Session->SetMapCamera(cameraObject->AddComponent<Game::MapCameraController>());
        for (int32_t i = 0; i < m_Window->GetNationEntryCount(); ++i)
        {
            Game::Nation* nation = m_Window->GetNationEntry(i)->GetDefinition()->nation;
            VantoEngine::GameObject* viewObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("View")));
            viewObject->SetActive(false);
            auto* view = viewObject->AddComponent<Game::ProvinceView>();
            view->SetProvince(Game::Province::New());
            view->GetProvince()->SetOwner(nation);
            nation->SetCapitalView(view);
        }
    }

    void TearDown() override
    {
        Game::NationBriefingPanel::s_RefreshRequested = false;
        m_Updated.clear();
        if (VantoEngine::IsAlive(m_Session))
            m_Session->SetMapCamera(nullptr);
        NationChoiceTest::TearDown();
    }

    Game::NationEntry* RowOf(const char* key) const
    {
        for (int32_t i = 0; i < m_Window->GetNationEntryCount(); ++i)
            if (Game::NationEntry* row = m_Window->GetNationEntry(i);
                row->GetDefinition() != nullptr && scriptrt::StringToUTF8(row->GetDefinition()->key) == key)
                return row;
        return nullptr;
    }

    static std::string Shown(VantoEngine::UI::Text* text) { return scriptrt::StringToUTF8(text->get_text()); }
    std::string Title() const { return Shown(m_Panel->titleText); }
    std::string Body() const { return Shown(m_Panel->bodyText); }
    static std::string Chosen(const Game::NationEntry* row)
    {
        return scriptrt::StringToUTF8(row->GetDefinition()->selectedBriefingKey);
    }
    // The toggles switched on among those shown, and the one that is, if one is.
    Game::BriefingToggle* OnToggle(int32_t* count = nullptr) const
    {
        Game::BriefingToggle* on = nullptr;
        int32_t n = 0;
        for (int32_t i = 0; i < m_Panel->toggles->Count(); ++i)
            if (Game::BriefingToggle* toggle = (*m_Panel->toggles)[i]; toggle->IsShown() && toggle->IsOn())
            {
                on = on != nullptr ? on : toggle;
                ++n;
            }
        if (count != nullptr)
            *count = n;
        return on;
    }
    // A tap on the row, then the frames in which the panel rebuilds for its nation and the first briefing
    // is chosen.
    void Focus(Game::NationEntry* row)
    {
        Driver().Tap(row->get_gameObject());
        Game::Nation* nation = row->GetDefinition()->nation;
        ASSERT_TRUE(
            Driver().RunUntil([&] { return m_Panel->shownNation == nation; }, 60, "the panel follows the focus"));
        Driver().Frames(2);
    }
    void Rebuild()
    {
        Game::NationBriefingPanel::s_RefreshRequested = true;
        Driver().Frames(2);
    }

    Game::NationChoiceWindow* m_Window = nullptr;
    Game::NationBriefingPanel* m_Panel = nullptr;
    Game::NationEntry* m_Aster = nullptr;
};

TEST_F(NationBriefingTest, TheChosenNationsFirstBriefingIsShownAndATapOnEachToggleShowsItsOwn)
{
    Focus(m_Aster);
    ASSERT_EQ("aster.crown", Chosen(m_Aster)) << "the first briefing is chosen";
    EXPECT_TRUE(m_Panel->contentObject->get_activeSelf());
    EXPECT_EQ(2, m_Panel->GetShownToggleCount());
    EXPECT_EQ("Crown", Title());
    EXPECT_EQ("The court wants the lost eastern provinces back before the crown's jubilee.", Body());
    EXPECT_TRUE(m_Panel->scenarioToggle->IsShown()) << "a nation with visible briefings offers the scenario's own";
    EXPECT_FALSE(m_Panel->scenarioToggle->IsOn()) << "the group keeps one toggle on";

    Driver().Tap((*m_Panel->toggles)[1]->get_gameObject());
    Driver().Frames(1);
    EXPECT_EQ("aster.highlands", Chosen(m_Aster));
    EXPECT_EQ("Highlands", Title());
    EXPECT_EQ((*m_Panel->toggles)[1], OnToggle());

    // The scenario's own toggle: no briefing chosen, the nation's own title and text.
    Driver().Tap(m_Panel->scenarioToggle->get_gameObject());
    Driver().Frames(1);
    EXPECT_EQ("", Chosen(m_Aster));
    EXPECT_EQ(nullptr, m_Panel->selectedEntry);
    EXPECT_EQ("The Aster Kingdom", Title());
    EXPECT_EQ("An old crown over the western highlands, short of money and rich in soldiers.", Body());
}

TEST_F(NationBriefingTest, ANationWithoutBriefingsShowsNoTogglesAndKeepsItsChoiceEmpty)
{
    Game::NationEntry* other = nullptr;
    for (int32_t i = 0; i < m_Window->GetNationEntryCount() && other == nullptr; ++i)
        if (Game::NationEntry* row = m_Window->GetNationEntry(i);
            row != m_Aster && row->GetDefinition()->briefingEntries->Count() == 0)
            other = row;
    ASSERT_NE(nullptr, other) << "the sample has a nation without briefings";
    Focus(m_Aster);
    ASSERT_EQ("aster.crown", Chosen(m_Aster)) << "the first briefing is chosen";
    Focus(other);
    EXPECT_EQ(0, m_Panel->GetShownToggleCount()) << "the first nation's toggles are pooled away";
    EXPECT_FALSE(m_Panel->scenarioToggle->IsShown());
    EXPECT_EQ("", Chosen(other));
    EXPECT_EQ(nullptr, OnToggle());
}

// The panel's rebuild over the first nation's briefings as a test sets them: which toggles a scenario variant
// offers, what a list of hidden entries leaves, and the scenario's mode flag choosing the first toggle.
TEST_F(NationBriefingTest, TheRebuildOffersTheVariantsEntriesAndFollowsTheHiddenAndModeFlags)
{
    Focus(m_Aster);
    ASSERT_EQ("aster.crown", Chosen(m_Aster)) << "the first briefing is chosen";
    Game::NationDefinition* definition = m_Aster->GetDefinition();
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    for (const char* key : {"first", "second"})
    {
        auto* variant = static_cast<Game::ScenarioVariant*>(scriptrt::ObjectNew(Game::ScenarioVariant::StaticClass()));
        variant->nameKey = scriptrt::StringNew(key);
        scenario->variants->Add(variant);
    }
    scenario->selectedVariant = 1;
    ASSERT_NE(nullptr, scenario->GetSelectedVariant());
    const std::string variantKey = scriptrt::StringToUTF8(scenario->GetSelectedVariant()->nameKey);
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, bool>> entries; // scenario key, hidden
        bool modeFlag;
        int32_t toggles;
        bool scenarioToggleShown;
        const char* chosen; // the key the definition holds after the rebuild
    };
    const std::string other = variantKey == "first" ? "second" : "first";
    const std::vector<Case> cases = {
        {"an empty key is offered in any variant, another variant's is not",
         {{"", false}, {variantKey.c_str(), false}, {other.c_str(), false}},
         false,
         2,
         true,
         ""},
        {"every entry hidden: no scenario toggle, nothing on", {{"", true}, {"", true}}, false, 2, false, ""},
        {"the mode flag switches on the first toggle",
         {{variantKey.c_str(), false}, {"", false}},
         true,
         2,
         false,
         "b0"},
        {"the mode flag with every entry hidden chooses nothing", {{"", true}}, true, 1, false, ""},
    };
    for (const Case& c : cases)
    {
        definition->briefingEntries->Clear();
        // A null entry is passed over.
        definition->briefingEntries->Add(nullptr);
        for (size_t i = 0; i < c.entries.size(); ++i)
        {
            Game::BriefingEntry* entry =
                Game::BriefingEntry::New(("b" + std::to_string(i)).c_str(), "briefing.aster.crown.title",
                                         "briefing.aster.crown.text", c.entries[i].first);
            entry->hidden = c.entries[i].second;
            definition->briefingEntries->Add(entry);
        }
        scenario->flagA = c.modeFlag;
        definition->selectedBriefingKey = scriptrt::StringNew("stale");
        Rebuild();
        EXPECT_EQ(c.toggles, m_Panel->GetShownToggleCount()) << c.name;
        EXPECT_EQ(c.scenarioToggleShown, m_Panel->scenarioToggle->IsShown()) << c.name;
        EXPECT_EQ(c.chosen, Chosen(m_Aster)) << c.name << ": the rebuild clears the stale choice first";
        int32_t on = 0;
        Game::BriefingToggle* first = OnToggle(&on);
        EXPECT_EQ(std::string(c.chosen).empty() ? 0 : 1, on) << c.name;
        if (!std::string(c.chosen).empty())
        {
            EXPECT_EQ((*m_Panel->toggles)[0], first) << c.name;
            EXPECT_EQ("Crown", Title()) << c.name;
        }
        else
        {
            EXPECT_EQ("The Aster Kingdom", Title()) << c.name << ": the nation's own title";
        }
        EXPECT_FALSE(Game::NationBriefingPanel::s_RefreshRequested) << c.name;
    }
}

// The briefing's text scrolls in its viewport; its bar is a mouse's, so on a touch screen (as the
// stand-in is) it is gone once the choice shows, and the text stays where it was.
TEST_F(NationBriefingTest, OnATouchScreenTheBriefingsScrollbarIsGoneAndItsTextStays)
{
    ASSERT_TRUE(m_Session->UsesTouchInput());
    m_Driver->Frames(3);
    EXPECT_FALSE(VantoEngine::IsAlive(m_Panel->scrollbar));
    VantoEngine::Transform* viewport = m_Panel->bodyText->get_transform()->get_parent()->get_parent();
    ASSERT_NE(nullptr, viewport->GetComponent<VantoEngine::UI::ScrollRect>()) << "the text sits in a scroll view";
    EXPECT_TRUE(m_Panel->bodyText->get_gameObject()->get_activeSelf());
    m_Panel->Refresh();
    EXPECT_TRUE(m_Panel->bodyText->get_gameObject()->get_activeSelf()) << "a refresh without its bar";
}

TEST_F(NationBriefingTest, RefocusingTheSameNationRebuildsOnlyWhenARefreshIsRequested)
{
    Focus(m_Aster);
    ASSERT_EQ("aster.crown", Chosen(m_Aster)) << "the first briefing is chosen";
    ASSERT_EQ(2, m_Panel->GetShownToggleCount());
    m_Aster->GetDefinition()->briefingEntries->Add(
        Game::BriefingEntry::New("aster.more", "briefing.aster.crown.title", "briefing.aster.crown.text", ""));
    Driver().Tap(m_Aster->get_gameObject());
    Driver().Frames(3);
    EXPECT_EQ(2, m_Panel->GetShownToggleCount()) << "the same nation again builds nothing";
    Rebuild();
    EXPECT_EQ(3, m_Panel->GetShownToggleCount());
    EXPECT_EQ(3, m_Panel->toggles->Count()) << "the pool grows by the one toggle missing";
}
// The objective-set choice beside the briefing: the sample's first nation plays its one goal set, the
// others have none and are offered the scenario's default entry.
class ObjectiveSetChoiceTest : public NationBriefingTest
{
protected:
    void SetUp() override
    {
        NationBriefingTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Sets = m_Window->GetComponentInChildren<Game::ObjectiveSetPanel>(true);
        ASSERT_TRUE(VantoEngine::IsAlive(m_Sets)) << "the choice carries an objective-set panel";
        m_Updated.push_back(static_cast<decltype(m_Updated)::value_type>(m_Sets->GetNativePtr()));
    }

    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_Session))
            m_Session->availabilityFilter = nullptr;
        NationBriefingTest::TearDown();
    }

    // A second set for the first nation, titled with a text the tables hold.
    Game::ScenarioGoals* AddSecondSet()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Second Goals")));
        holder->SetActive(false);
        auto* set = holder->AddComponent<Game::ScenarioGoals>();
        set->key = scriptrt::StringNew("goals.second");
        set->titleKey = scriptrt::StringNew("goals.aster.won.title");
        set->descriptionKey = scriptrt::StringNew("goals.aster.won.text");
        m_Aster->GetDefinition()->goalSets->Add(set);
        return set;
    }

    static std::string Played(const Game::NationEntry* row)
    {
        return scriptrt::StringToUTF8(row->GetDefinition()->goalSetKey);
    }
    std::string SetTitle() const { return Shown(m_Sets->titleText); }
    std::string SetDescription() const { return Shown(m_Sets->descriptionText); }
    static VantoEngine::Color Face(const Game::ObjectiveSetItem* item)
    {
        return item->toggle->get_targetImage()->get_color();
    }
    static VantoEngine::Color Check(const Game::ObjectiveSetItem* item) { return item->toggle->m_Graphic->get_color(); }

    Game::ObjectiveSetPanel* m_Sets = nullptr;
};

TEST_F(ObjectiveSetChoiceTest, TheNationsPlayedSetIsOnAndANationWithoutSetsIsOfferedTheDefaultEntry)
{
    Focus(m_Aster);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Sets->shownNation == m_Aster->GetDefinition()->nation; }, 10,
                                  "the set panel follows the focus"));
    EXPECT_TRUE(m_Sets->contentObject->get_activeSelf());
    ASSERT_EQ(1, m_Sets->GetShownItemCount());
    Game::ObjectiveSetItem* item = m_Sets->GetShownItem(0);
    EXPECT_TRUE(item->toggle->get_isOn()) << "the set the definition names is on";
    EXPECT_EQ("goals.aster", Played(m_Aster)) << "showing the choice changes nothing the start of play reads";
    EXPECT_EQ("The Aster Ambitions", SetTitle());
    EXPECT_EQ("Lead Aster to the goals its crown has set, one at a time, before their deadlines.", SetDescription());
    EXPECT_FALSE(item->IsLocked()) << "the session has no filter on";

    Game::NationEntry* other = nullptr;
    for (int32_t i = 0; i < m_Window->GetNationEntryCount() && other == nullptr; ++i)
        if (Game::NationEntry* row = m_Window->GetNationEntry(i); row->GetDefinition()->goalSets->Count() == 0)
            other = row;
    ASSERT_NE(nullptr, other) << "the sample has a nation without goal sets";
    Focus(other);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Sets->shownNation == other->GetDefinition()->nation; }, 10,
                                  "the set panel follows the focus"));
    ASSERT_EQ(1, m_Sets->GetShownItemCount()) << "the first nation's item is pooled, not left shown";
    item = m_Sets->GetShownItem(0);
    EXPECT_EQ(nullptr, item->GetObjectiveSet());
    EXPECT_EQ("Free play", SetTitle());
    EXPECT_EQ("", SetDescription());
    EXPECT_EQ("", Played(other));
    EXPECT_EQ("goals.aster", Played(m_Aster)) << "the first nation keeps its choice";
}

TEST_F(ObjectiveSetChoiceTest, ATappedSetBecomesTheOneTheStartOfPlayInstantiates)
{
    Game::ScenarioGoals* second = AddSecondSet();
    Focus(m_Aster);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Sets->GetShownItemCount() == 2; }, 10, "both sets are offered"));
    Game::ObjectiveSetItem* secondItem = m_Sets->GetShownItem(1);
    EXPECT_FALSE(secondItem->toggle->get_isOn());
    Driver().Tap(secondItem->get_gameObject());
    Driver().Frames(1);
    EXPECT_EQ("goals.second", Played(m_Aster));
    EXPECT_EQ(second, m_Aster->GetDefinition()->GetCurrentGoalSet());
    EXPECT_EQ("The Aster Ambitions Fulfilled", SetTitle());
    EXPECT_FALSE(m_Sets->GetShownItem(0)->toggle->get_isOn()) << "one set is on at a time";

    Driver().Tap(m_Sets->GetShownItem(0)->get_gameObject());
    Driver().Frames(1);
    EXPECT_EQ("goals.aster", Played(m_Aster));
}

// The lock follows the filter outside a no-help scenario only, and changes the colours alone.
TEST_F(ObjectiveSetChoiceTest, TheLockedLookFollowsTheFilterOutsideANoHelpScenarioAndTheSetStaysChoosable)
{
    Game::ScenarioGoals* second = AddSecondSet();
    Focus(m_Aster);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Sets->GetShownItemCount() == 2; }, 10, "both sets are offered"));
    Game::AvailabilityFilter* filter = Game::AvailabilityFilter::New();
    filter->firstColour = {0.2f, 0.2f, 0.2f, 1.0f};
    filter->secondColour = {0.5f, 0.25f, 1.0f, 0.8f};
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    filter->scenarios->Add(scenario);
    filter->nationNames->Add(m_Aster->GetDefinition()->key);
    filter->objectiveSets->Add(second);
    m_Session->availabilityFilter = filter;
    struct Case
    {
        const char* what;
        bool enabled;
        bool noHelp;
        bool firstLocked;
    };
    const Case cases[] = {
        {"disabled: every set open", false, false, false},
        {"enabled: the unlisted set locked, the listed open", true, false, true},
        {"a no-help scenario locks nothing", true, true, false},
    };
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.what);
        filter->enabled = each.enabled;
        scenario->tutorial = each.noHelp;
        m_Sets->Refresh();
        Game::ObjectiveSetItem* first = m_Sets->GetShownItem(0);
        Game::ObjectiveSetItem* listed = m_Sets->GetShownItem(1);
        EXPECT_EQ(each.firstLocked, first->IsLocked());
        EXPECT_FALSE(listed->IsLocked());
        EXPECT_EQ(each.firstLocked ? filter->firstColour : Game::ObjectiveSetItem::kOpenFace, Face(first));
        EXPECT_EQ(each.firstLocked ? filter->secondColour : Game::ObjectiveSetItem::kOpenCheck, Check(first));
        EXPECT_EQ(Game::ObjectiveSetItem::kOpenFace, Face(listed));
        EXPECT_EQ(Game::ObjectiveSetItem::kOpenCheck, Check(listed));
    }
    scenario->tutorial = false;
    filter->enabled = true;
    m_Sets->Refresh();
    Driver().Tap(m_Sets->GetShownItem(1)->get_gameObject());
    Driver().Frames(1);
    Driver().Tap(m_Sets->GetShownItem(0)->get_gameObject());
    Driver().Frames(1);
    EXPECT_EQ("goals.aster", Played(m_Aster)) << "a locked set is still chosen by its tap";
}

TEST_F(ObjectiveSetChoiceTest, TheDefaultEntryIsLockedWhileTheFilterIsOnOutsideANoHelpScenario)
{
    Game::NationEntry* other = nullptr;
    for (int32_t i = 0; i < m_Window->GetNationEntryCount() && other == nullptr; ++i)
        if (Game::NationEntry* row = m_Window->GetNationEntry(i); row->GetDefinition()->goalSets->Count() == 0)
            other = row;
    ASSERT_NE(nullptr, other);
    Focus(other);
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Sets->shownNation == other->GetDefinition()->nation; }, 10,
                                  "the set panel follows the focus"));
    Game::AvailabilityFilter* filter = Game::AvailabilityFilter::New();
    m_Session->availabilityFilter = filter;
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    for (const auto& [enabled, noHelp, locked] :
         {std::tuple{false, false, false}, std::tuple{true, false, true}, std::tuple{true, true, false}})
    {
        SCOPED_TRACE(std::to_string(enabled) + " " + std::to_string(noHelp));
        filter->enabled = enabled;
        scenario->tutorial = noHelp;
        m_Sets->Refresh();
        EXPECT_EQ(locked, m_Sets->GetShownItem(0)->IsLocked());
    }
    scenario->tutorial = false;
}
// Each nation keeps its own choice while the focus moves between them, and a set key naming none of the
// nation's sets shows every toggle off and starts play with no set, without a fault.
TEST_F(ObjectiveSetChoiceTest, EachNationKeepsItsOwnChoiceAcrossRefocusingAndAnUnknownKeyLeavesAllOff)
{
    Game::ScenarioGoals* second = AddSecondSet();
    Game::NationEntry* other = nullptr;
    for (int32_t i = 0; i < m_Window->GetNationEntryCount() && other == nullptr; ++i)
        if (Game::NationEntry* row = m_Window->GetNationEntry(i); row->GetDefinition()->goalSets->Count() == 0)
            other = row;
    ASSERT_NE(nullptr, other);
    const auto showSets = [&](Game::NationEntry* row)
    {
        Focus(row);
        return Driver().RunUntil([&] { return m_Sets->shownNation == row->GetDefinition()->nation; }, 10,
                                 "the set panel follows the focus");
    };
    const auto onCount = [&]
    {
        int32_t on = 0;
        for (int32_t i = 0; i < m_Sets->GetShownItemCount(); ++i)
            on += m_Sets->GetShownItem(i)->toggle->get_isOn() ? 1 : 0;
        return on;
    };
    ASSERT_TRUE(showSets(m_Aster));
    Driver().Tap(m_Sets->GetShownItem(1)->get_gameObject());
    Driver().Frames(1);
    ASSERT_EQ("goals.second", Played(m_Aster));
    ASSERT_TRUE(showSets(other));
    EXPECT_EQ(1, m_Sets->GetShownItemCount());
    EXPECT_EQ(nullptr, m_Sets->GetShownItem(0)->GetObjectiveSet()) << "the other nation's own entry";
    EXPECT_EQ("", Played(other));
    EXPECT_EQ("goals.second", Played(m_Aster)) << "refocusing leaves the first nation's choice";
    ASSERT_TRUE(showSets(m_Aster));
    ASSERT_EQ(2, m_Sets->GetShownItemCount());
    EXPECT_TRUE(m_Sets->GetShownItem(1)->toggle->get_isOn());
    EXPECT_EQ(1, onCount());
    EXPECT_EQ(second, m_Aster->GetDefinition()->GetCurrentGoalSet());

    ASSERT_TRUE(showSets(other));
    m_Aster->GetDefinition()->goalSetKey = scriptrt::StringNew("goals.nowhere");
    ASSERT_TRUE(showSets(m_Aster));
    EXPECT_EQ(2, m_Sets->GetShownItemCount());
    EXPECT_EQ(0, onCount());
    EXPECT_EQ("", SetTitle());
    EXPECT_EQ("", Played(m_Aster));
    EXPECT_EQ(nullptr, m_Aster->GetDefinition()->GetCurrentGoalSet());
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// F1 while the nation choice is up: the game's windows come with Play, so no menu comes over the choice, and
// the choice still takes its taps; after Play the menu comes over the map as it did without the key.
TEST_F(NationChoiceTest, TheMenuKeyOverTheChoiceOpensNothingAndTheChoiceStillStartsPlay)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    Driver().Key(SDLK_F1);
    Driver().Frames(2);
    Game::GameWindowBase* early = m_Hud.panels->GetGameMenuWindow();
    EXPECT_TRUE(!VantoEngine::IsAlive(early) || !early->IsShown()) << "no menu over the choice";
    ASSERT_TRUE(window->IsShown());
    Driver().Tap(window->GetNationEntry(0)->get_gameObject());
    Driver().Frame();
    Driver().Tap(Button(window, "Play"));
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    Driver().RunUntil([&] { return popup->IsShown() || m_Session->GetGameState() == Game::GameSession::kStatePlaying; },
                      10, "the start or its warning");
    if (popup->IsShown())
        Driver().Tap(popup->optionGrid->get_transform()->Find(scriptrt::StringNew("First"))->get_gameObject());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    Driver().Frames(2);
    Driver().Key(SDLK_F1);
    Game::GameWindowBase* menu = m_Hud.panels->GetGameMenuWindow();
    ASSERT_TRUE(VantoEngine::IsAlive(menu));
    ASSERT_TRUE(Driver().RunUntil([&] { return menu->IsShown(); }, 20, "the menu after play"));
    EXPECT_TRUE(Game::DrawOrder::IsDrawnUnder(window->get_transform(), menu->get_transform()))
        << "menus over the choice";
    EXPECT_EQ(1u, m_Hud.panels->GetMainCanvas()->GetComponentsInChildren<Game::GameMenuWindow>(true)->Length());
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
using screentestsupport::Utf8;

// The start of play covers the choice with the run's tip overlay on the loading screen: a tip of the text
// table's with the title while the start's frames run, the fade started once play has begun, and the
// start is the headless start's to the bit.
TEST_F(NationChoiceTest, TheStartOfPlayShowsATipOfTheTableAndStartsItsFadeWithoutMovingTheGamesDraws)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice();
    ASSERT_NE(nullptr, window);
    Game::TipOverlay* tips = Game::TipOverlay::GetInstance();
    ASSERT_NE(nullptr, tips) << "the loading screen brings the run's tip overlay";
    tips->SetTimer(0.0f);
    scriptrt::String* first = window->GetNationEntry(0)->GetNationName();
    window->chosenNation = m_Session->GetWorldRegistry()->FindNationByName(first);
    window->StartGame();
    Driver().Frame();
    std::set<std::string> texts;
    for (const char* key : {"tips.pause", "tips.bloc", "tips.stages"})
        texts.insert(Utf8(Game::TextTable::LookUp(key)));
    EXPECT_EQ(1u, texts.count(Utf8(tips->tipLabel->get_text()))) << Utf8(tips->tipLabel->get_text());
    EXPECT_EQ(Utf8(Game::TextTable::LookUp("tips.title")), Utf8(tips->titleLabel->get_text()));
    EXPECT_FLOAT_EQ(1.0f, tips->groupA->get_alpha());
    EXPECT_FLOAT_EQ(1.0f, tips->groupB->get_alpha());
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    EXPECT_GT(tips->timer, 0.0f) << "the fade starts with play";
    const uint64_t started = Game::DayDriver::ComputeStateHash(*m_Session);
    m_Hud.Destroy();
    m_Hud = {};

    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    m_Session->StartPlayAs(m_Session->GetWorldRegistry()->FindNationByName(first));
    EXPECT_EQ(started, Game::DayDriver::ComputeStateHash(*m_Session));
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// The set-up flow: on the choice, the customise button opens the customisation window in set-up mode over
// the focused-or-player nation, whose flag steps reach the own flag; an applied template and its colour
// choices land on that nation's definition; once play has begun the window serves the player's nation.
TEST_F(NationChoiceTest, TheChoicesCustomiseButtonOpensTheWindowInSetUpModeOnTheFocusedNationUntilPlayBegins)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    ASSERT_GE(window->GetNationEntryCount(), 2);
    Game::Nation* focused = m_Session->GetWorldRegistry()->FindNationByName(window->GetNationEntry(1)->GetNationName());
    ASSERT_NE(nullptr, focused);
    Driver().Tap(window->GetNationEntry(1)->get_gameObject());
    Driver().Frames(2);
    Driver().Tap(Button(window, "Customise"));
    Driver().Frames(2);
    auto* edit = VantoEngine::TryCast<Game::NationEditWindow>(m_Hud.panels->GetNationEditWindow());
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(edit->IsShown());
    EXPECT_TRUE(edit->setupMode);
    // The sample's world has no province views for the camera to focus: the shown nation is the
    // focused-or-player one, which the window reads without the player flag.
    EXPECT_FALSE(edit->usePlayerNation);
    focused = Game::GameSession::GetSelectedNationStatic()->GetFocusedOrPlayerNation();
    ASSERT_NE(nullptr, focused);
    EXPECT_EQ(focused->GetDefinition(), edit->GetDefinition());
    const int32_t count = edit->GetTemplateCount();
    ASSERT_GT(count, 0) << "the sample has flag templates";
    if (!focused->GetDefinition()->hasGeneratedFlag)
    {
        EXPECT_EQ(count, edit->GetTemplateIndex()) << "set-up mode opens on the own flag";
    }

    const std::string panel = "MainCanvas(Clone)/NationEditWindow/Root/Panel/";
    const auto tap = [&](const char* path)
    {
        Driver().Tap((panel + path).c_str());
        Driver().Frame();
    };
    tap("Reset"); // the own flag
    ASSERT_EQ(count, edit->GetTemplateIndex());
    tap("NextTemplate");
    ASSERT_EQ(0, edit->GetTemplateIndex());
    tap("PreviousTemplate");
    EXPECT_EQ(count, edit->GetTemplateIndex()) << "without the player flag, yet the own flag is a step";
    tap("NextTemplate");
    tap("ColourB/Next");
    ASSERT_EQ(0, edit->GetTemplateIndex());
    const int32_t chosen = edit->GetSelector(1).index;
    Driver().Tap((panel + "Apply").c_str());
    Driver().Frames(2);
    EXPECT_FALSE(edit->IsShown());
    EXPECT_TRUE(focused->GetDefinition()->hasGeneratedFlag);
    EXPECT_EQ(0, focused->GetDefinition()->flagTemplateIndex);
    EXPECT_EQ(chosen, focused->GetDefinition()->flagColourChoice2) << "set-up mode keeps the colour choices";

    window->chosenNation = focused;
    window->StartGame();
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    EXPECT_FALSE(edit->setupMode);
    EXPECT_TRUE(edit->usePlayerNation);
}
} // namespace nationchoicewindowtests

namespace nationchoicewindowtests
{
// Play begun from the choice with the customisation window still open over another nation than the
// chosen one: the window closes with the choice, so that no apply lands the other nation's name and
// flag on the player's.
TEST_F(NationChoiceTest, StartingPlayWithTheCustomisationWindowOpenClosesItAndLeavesThePlayersNationAlone)
{
    ASSERT_EQ("", Prepare(livegametestsupport::SampleDescription()));
    Game::NationChoiceWindow* window = OpenChoice(/*withLoadingScreen*/ false);
    ASSERT_NE(nullptr, window);
    ASSERT_GE(window->GetNationEntryCount(), 2);
    Driver().Tap(Button(window, "Customise"));
    Driver().Frames(2);
    auto* edit = VantoEngine::TryCast<Game::NationEditWindow>(m_Hud.panels->GetNationEditWindow());
    ASSERT_NE(nullptr, edit);
    ASSERT_TRUE(edit->IsShown());
    Game::NationDefinition* shown = edit->GetDefinition();
    ASSERT_NE(nullptr, shown);
    Game::Nation* chosen = nullptr;
    for (int32_t i = 0; i < window->GetNationEntryCount() && chosen == nullptr; ++i)
        if (Game::Nation* nation =
                m_Session->GetWorldRegistry()->FindNationByName(window->GetNationEntry(i)->GetNationName());
            nation != nullptr && nation->GetDefinition() != shown)
            chosen = nation;
    ASSERT_NE(nullptr, chosen);
    const std::string name = Utf8(chosen->GetDefinition()->displayName);
    const int32_t templateIndex = chosen->GetDefinition()->flagTemplateIndex;
    const bool generated = chosen->GetDefinition()->hasGeneratedFlag;

    window->chosenNation = chosen;
    window->StartGame();
    ASSERT_TRUE(Driver().RunUntil([&] { return m_Session->GetGameState() == Game::GameSession::kStatePlaying; }, 10,
                                  "the start of play"));
    Driver().Frames(2);
    EXPECT_FALSE(edit->IsShown()) << "the set-up window closes with the choice";
    // Even a late tap on its Apply changes nothing of the player's nation.
    Driver().Tap("MainCanvas(Clone)/NationEditWindow/Root/Panel/Apply");
    Driver().Frames(2);
    EXPECT_EQ(name, Utf8(chosen->GetDefinition()->displayName));
    EXPECT_EQ(templateIndex, chosen->GetDefinition()->flagTemplateIndex);
    EXPECT_EQ(generated, chosen->GetDefinition()->hasGeneratedFlag);
}
} // namespace nationchoicewindowtests
