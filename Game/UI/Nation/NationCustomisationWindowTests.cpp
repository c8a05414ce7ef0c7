// The nation customisation window over the player's nation, opened from the HUD's button and tapped
// through the real event system:
// template steps that reach the own flag and wrap, a colour chosen on the own flag, randomise, the
// recoloured template's pixel classes, the palette's wrap, apply with and without a name, and the names
// the field keeps.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Nation/NationCustomisationTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "UILibrary/Graphics/Image.h"

namespace nationcustomisationwindowtests
{
using namespace nationcustomisationtestsupport;

class NationCustomisationWindowTest : public NationCustomisationTest
{
protected:
    void Open()
    {
        StartWorldWithHud();
        m_Driver->Tap("HudCanvas/CustomiseNation");
        m_Driver->Frames(2);
        ASSERT_TRUE(Window()->IsShown());
    }

    Game::NationEditWindow* Window() const
    {
        return static_cast<Game::NationEditWindow*>(m_Hud.panels->GetNationEditWindow());
    }
    Game::NationDefinition* Player() const { return N(1)->GetDefinition(); }

    void TapIn(const char* path)
    {
        m_Driver->Tap(("MainCanvas(Clone)/NationEditWindow/Root/Panel/" + std::string(path)).c_str());
        m_Driver->Frames(1);
    }

    VantoEngine::Texture2D* Shown() const { return static_cast<VantoEngine::Texture2D*>(Window()->GetShownFlag()); }
    void Type(const char* text) { Window()->nameInput->set_text(scriptrt::StringNew(text)); }
    std::string Typed() const { return Utf8(Window()->nameInput->get_text()); }
};

TEST_F(NationCustomisationWindowTest, TemplateStepsReachTheOwnFlagAfterTheLastAndWrapToTheFirst)
{
    Open();
    Game::NationEditWindow* window = Window();
    ASSERT_EQ(kTemplates, window->GetTemplateCount());
    EXPECT_EQ(kTemplates, window->GetTemplateIndex()) << "a nation without a chosen flag starts on its own";
    EXPECT_EQ(Player()->flagTexture, window->GetShownFlag());
    TapIn("NextTemplate");
    EXPECT_EQ(0, window->GetTemplateIndex());
    EXPECT_NE(Player()->flagTexture, window->GetShownFlag()) << "a template shows recoloured";
    for (int32_t i = 1; i < kTemplates; ++i)
        TapIn("NextTemplate");
    EXPECT_EQ(kTemplates - 1, window->GetTemplateIndex());
    TapIn("NextTemplate");
    EXPECT_EQ(kTemplates, window->GetTemplateIndex()) << "after the last template: the own flag";
    EXPECT_EQ(Player()->flagTexture, window->GetShownFlag());
    TapIn("NextTemplate");
    EXPECT_EQ(0, window->GetTemplateIndex()) << "and then the first again";
    TapIn("PreviousTemplate");
    EXPECT_EQ(kTemplates, window->GetTemplateIndex()) << "back from the first: the own flag";
}

TEST_F(NationCustomisationWindowTest, AColourChosenOnTheOwnFlagSwitchesToTheFirstTemplateWithThatColour)
{
    Open();
    ASSERT_EQ(kTemplates, Window()->GetTemplateIndex());
    TapIn("ColourB/Next");
    EXPECT_EQ(0, Window()->GetTemplateIndex());
    EXPECT_EQ(2, Window()->GetSelector(1).index);
    EXPECT_EQ(PaletteColour(2), Window()->GetSelector(1).GetColour());
    EXPECT_EQ(PaletteColour(2), Shown()->GetPixel(kGreenX, kBandY)) << "the green band takes the second colour";
}

// Every template pixel takes exactly one of the three colours: blue, green and red (within the
// tolerance) the first, second and third; the black outline, like any other, the first.
TEST_F(NationCustomisationWindowTest, EachTemplatePixelClassTakesItsSelectorsColourAndTheOutlineTheFirst)
{
    Open();
    TapIn("ColourA/Next"); // template 0, colours 1, 1, 2
    TapIn("ColourC/Next"); // colours 1, 1, 3
    TapIn("ColourB/Next");
    TapIn("ColourB/Next"); // colours 1, 3, 3
    TapIn("ColourC/Next"); // colours 1, 3, 4
    ASSERT_EQ(0, Window()->GetTemplateIndex());
    VantoEngine::Texture2D* flag = Shown();
    ASSERT_NE(nullptr, flag);
    EXPECT_EQ(PaletteColour(1), flag->GetPixel(kBlueX, kBandY));
    EXPECT_EQ(PaletteColour(3), flag->GetPixel(kGreenX, kBandY));
    EXPECT_EQ(PaletteColour(4), flag->GetPixel(kRedX, kBandY));
    EXPECT_EQ(PaletteColour(1), flag->GetPixel(kOutlineX, kOutlineY)) << "black is no key colour";
    EXPECT_EQ(PaletteColour(1), flag->GetPixel(kNearBlueX, kNearBlueY)) << "off-blue within the tolerance";
}

TEST_F(NationCustomisationWindowTest, PaletteStepsWrapBothWays)
{
    Open();
    TapIn("ColourA/Previous");
    EXPECT_EQ(kPaletteSize - 1, Window()->GetSelector(0).index) << "previous on the first colour: the last";
    TapIn("ColourA/Next");
    EXPECT_EQ(0, Window()->GetSelector(0).index) << "next on the last: the first";
}

TEST_F(NationCustomisationWindowTest, RandomiseNeverLandsOnTheOwnFlag)
{
    Open();
    VantoEngine::Random::InitState(11);
    bool sawEach[kTemplates] = {};
    for (int32_t i = 0; i < 200; ++i)
    {
        Window()->Randomise();
        const int32_t index = Window()->GetTemplateIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, kTemplates) << "draw " << i;
        sawEach[index] = true;
        for (int32_t s = 0; s < 3; ++s)
            EXPECT_EQ(PaletteColour(Window()->GetSelector(s).index), Window()->GetSelector(s).GetColour());
    }
    for (int32_t t = 0; t < kTemplates; ++t)
        EXPECT_TRUE(sawEach[t]) << "template " << t << " is drawn too";
    TapIn("Randomise");
    EXPECT_LT(Window()->GetTemplateIndex(), kTemplates) << "the button's draw too";
}

TEST_F(NationCustomisationWindowTest, ApplyWithAnEmptyNameKeepsTheNameAndStoresTheFlagAndItsColours)
{
    Open();
    const std::string before = Utf8(Player()->displayName);
    TapIn("NextTemplate");
    TapIn("NextTemplate");     // template 1
    TapIn("ColourC/Previous"); // colours 0, 1, 1
    Type("");
    VantoEngine::Texture* shown = Window()->GetShownFlag();
    TapIn("Apply");
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ(before, Utf8(Player()->displayName));
    EXPECT_TRUE(Player()->hasGeneratedFlag);
    EXPECT_EQ(1, Player()->flagTemplateIndex);
    EXPECT_EQ(PaletteColour(0), Player()->flagColour1);
    EXPECT_EQ(PaletteColour(1), Player()->flagColour2);
    EXPECT_EQ(PaletteColour(1), Player()->flagColour3);
    EXPECT_EQ(1, Player()->flagColourChoice3) << "the player's own nation keeps its choices";
    EXPECT_EQ(shown, Player()->flagTexture) << "the shown flag is the nation's now";

    // Open again: the window starts from the stored choice; a recolour no longer paints the nation's flag.
    Window()->Show();
    m_Driver->Frames(1);
    TapIn("ColourA/Next");
    EXPECT_NE(Player()->flagTexture, Window()->GetShownFlag());
    EXPECT_EQ(PaletteColour(0), static_cast<VantoEngine::Texture2D*>(Player()->flagTexture)->GetPixel(kBlueX, kBandY));
}

TEST_F(NationCustomisationWindowTest, ApplyOnTheOwnFlagMarksItAsNotChosenAndANameIsStored)
{
    Open();
    Player()->hasGeneratedFlag = true;
    Player()->flagTemplateIndex = 2;
    VantoEngine::Object* own = Player()->flagTexture;
    TapIn("Reset");
    EXPECT_EQ(kTemplates, Window()->GetTemplateIndex());
    Type("Nova Terra");
    TapIn("Apply");
    EXPECT_FALSE(Player()->hasGeneratedFlag);
    EXPECT_EQ(own, Player()->flagTexture);
    EXPECT_EQ("Nova Terra", Utf8(Player()->displayName));
    EXPECT_TRUE(Player()->customName);
}

std::string Repeat(const char* piece, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}

// What the name field keeps of a typed or pasted text; a name's braces and percent signs are text.
TEST_F(NationCustomisationWindowTest, TheNameFieldKeepsALetterFirstNoControlsAndAtMostAHundredBytes)
{
    Open();
    struct Case
    {
        std::string typed;
        std::string kept;
    };
    const std::string hundred(100, 'a');
    for (const Case& c :
         {Case{"7", ""}, Case{" ", ""}, Case{"  3 Union", "Union"}, Case{"Жёлтая земля", "Жёлтая земля"},
          Case{std::string(300, 'a'), hundred},
          Case{"Ab\tc\x01"
               "d",
               "Abcd"},
          Case{"A{0} %s land", "A{0} %s land"}, Case{"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},
          // Three hundred two-byte letters cut at a character; combining marks alone start no name; a
          // right-to-left name stays as typed.
          Case{Repeat("\xD0\xB6", 300), Repeat("\xD0\xB6", 50)}, Case{"\xCC\x81\xCC\x88\xCC\xA7", ""},
          Case{"\xCC\x81"
               "e\xCC\x81",
               "e\xCC\x81"},
          Case{" 9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"}})
    {
        Type(c.typed.c_str());
        EXPECT_EQ(c.kept, Typed()) << c.typed;
    }
    Type("A{0} %s land");
    TapIn("Apply");
    EXPECT_EQ("A{0} %s land", Utf8(Player()->displayName)) << "never a format";
}
} // namespace nationcustomisationwindowtests

namespace nationcustomisationwindowtests
{
// A flag the world's data generated carries its template and colours but no palette choices (all 0):
// the window shows that flag as the map does, each selector with the flag's own colour (one off the
// palette too) and its index at the nearest palette colour, not three boxes of the first colour.
TEST_F(NationCustomisationWindowTest, AGeneratedFlagWithoutChoicesShowsItsOwnColoursNotThePalettesFirst)
{
    StartWorldWithHud();
    Game::NationDefinition* player = Player();
    player->hasGeneratedFlag = true;
    player->flagTemplateIndex = 1;
    const VantoEngine::Color offPalette{PaletteColour(9).r, PaletteColour(9).g, PaletteColour(9).b - 2.0f / 255.0f,
                                        1.0f};
    player->flagColour1 = PaletteColour(5);
    player->flagColour2 = PaletteColour(7);
    player->flagColour3 = offPalette;
    player->flagColourChoice1 = player->flagColourChoice2 = player->flagColourChoice3 = 0;
    // As the window's start reads the nation it serves.
    Window()->ReadTemplates();
    Window()->Fill();
    m_Driver->Tap("HudCanvas/CustomiseNation");
    m_Driver->Frames(2);
    ASSERT_TRUE(Window()->IsShown());
    ASSERT_EQ(1, Window()->GetTemplateIndex());
    const struct
    {
        int32_t index;
        VantoEngine::Color colour;
        int32_t x;
    } expected[] = {{5, PaletteColour(5), kBlueX}, {7, PaletteColour(7), kGreenX}, {9, offPalette, kRedX}};
    VantoEngine::Texture2D* flag = Shown();
    ASSERT_NE(nullptr, flag);
    for (int32_t s = 0; s < 3; ++s)
    {
        EXPECT_EQ(expected[s].index, Window()->GetSelector(s).index) << s;
        EXPECT_EQ(expected[s].colour, Window()->GetSelector(s).GetColour()) << s;
        const VantoEngine::Color pixel = flag->GetPixel(expected[s].x, kBandY);
        EXPECT_NEAR(expected[s].colour.b, pixel.b, 0.5f / 255.0f) << s;
        EXPECT_NEAR(expected[s].colour.r, pixel.r, 0.5f / 255.0f) << s;
    }
    // A chosen colour still comes from the palette, stepping on from the nearest entry.
    TapIn("ColourC/Next");
    EXPECT_EQ(10, Window()->GetSelector(2).index);
    EXPECT_EQ(PaletteColour(10), Window()->GetSelector(2).GetColour());
}
} // namespace nationcustomisationwindowtests
