// The new nations' customisation window: queued definitions come up one after the other, each with its
// own name, flag and colours, and the window closes after the last; an empty queue only logs.

#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Nation/NationCustomisationTestSupport.h"
#include "Game/UI/Nation/StoredNationEditWindow.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"

namespace newnationcustomisationtests
{
using namespace nationcustomisationtestsupport;

class NewNationCustomisationTest : public NationCustomisationTest
{
protected:
    // The cast is unchecked: it relies on the panel registry holding a StoredNationEditWindow in
    // this slot.
    Game::StoredNationEditWindow* Window() const
    {
        return static_cast<Game::StoredNationEditWindow*>(m_Hud.panels->GetStoredNationEditWindow());
    }

    // Builds a definition with a generated flag whose colours are three neighbouring palette
    // entries. Starting at 0, 3 and 6, the three nations of the first test use entries 0-2, 3-5
    // and 6-8, so a flag left over from the previous nation would be noticed.
    static Game::NationDefinition* Made(const char* name, int32_t templateIndex, int32_t colour)
    {
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->displayName = scriptrt::StringNew(name);
        definition->hasGeneratedFlag = true;
        definition->flagTemplateIndex = templateIndex;
        definition->flagColour1 = PaletteColour(colour);
        definition->flagColour2 = PaletteColour(colour + 1);
        definition->flagColour3 = PaletteColour(colour + 2);
        definition->SetFlagTexture(MakeTemplate(templateIndex), true);
        return definition;
    }

    // The path is relative to the window's panel. One frame runs after the tap, so the checks that
    // follow see its result.
    void TapIn(const char* path)
    {
        m_Driver->Tap(("MainCanvas(Clone)/StoredNationEditWindow/Root/Panel/" + std::string(path)).c_str());
        m_Driver->Frames(1);
    }
};

TEST_F(NewNationCustomisationTest, ThreeQueuedNationsComeUpInTurnAndTheLastLeavesTheWindowClosed)
{
    StartWorldWithHud();
    auto* queued = scriptrt::List<Game::NationDefinition*>::New();
    queued->Add(Made("First", 0, 0));
    queued->Add(Made("Second", 1, 3));
    queued->Add(Made("Third", 2, 6));
    Window()->ShowDefinitions(queued);
    m_Driver->Frames(1);
    for (int32_t i = 0; i < 3; ++i)
    {
        // Indexing by turn works because the window leaves the caller's list unchanged, which the
        // count at the end confirms.
        Game::NationDefinition* shown = (*queued)[i];
        ASSERT_TRUE(Window()->IsShown()) << "nation " << i;
        EXPECT_EQ(shown, Window()->GetCurrent());
        EXPECT_EQ(Utf8(shown->displayName), Utf8(Window()->nameInput->get_text()));
        EXPECT_EQ(shown->flagTexture, Window()->GetShownFlag()) << "its stored flag until a change";
        EXPECT_EQ(shown->flagTemplateIndex, Window()->GetTemplateIndex());
        EXPECT_EQ(shown->flagColour2, Window()->GetSelector(1).GetColour());
        // The middle nation leaves through Apply and the others through Close, so both buttons are
        // shown to bring up the next definition.
        if (i == 1)
        {
            Window()->nameInput->set_text(scriptrt::StringNew("Renamed"));
            TapIn("Apply");
            // By now the window has moved on to the third nation; the pointer taken at the start
            // of the turn still reaches the second, where the new name must have landed.
            EXPECT_EQ("Renamed", Utf8(shown->displayName)) << "apply works on the current one";
        }
        else
            TapIn("Close");
    }
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(nullptr, Window()->GetCurrent());
    EXPECT_EQ(3, queued->Count()) << "the caller's list is left alone";
    EXPECT_NE(static_cast<Game::GameWindowBase*>(Window()), m_Hud.panels->GetNationEditWindow())
        << "the customisation slot stays the own window's";
}

TEST_F(NewNationCustomisationTest, OpeningWithAnEmptyQueueOnlyLogsOnce)
{
    StartWorldWithHud();
    // Capturing starts once the world is up, so only messages from the opening itself are counted.
    LogCapture log;
    Window()->ShowDefinitions(scriptrt::List<Game::NationDefinition*>::New());
    m_Driver->Frames(1);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(1u, log.CountOf(Game::StoredNationEditWindow::kEmptyQueueMessage));
    // An empty queue must not leave a current definition behind either.
    EXPECT_EQ(nullptr, Window()->GetCurrent());
}
} // namespace newnationcustomisationtests
