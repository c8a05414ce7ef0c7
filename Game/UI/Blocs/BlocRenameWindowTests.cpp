// The bloc rename window over the player's bloc, tapped through the real event system: the field's
// rule for names, confirm with and without a name, a name typed on the keyboard into the tapped field,
// reset to the default name without storing it, and OpenIfBloc for a player outside any bloc.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Blocs/BlocEditWindow.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Runtime/TextRendering/TextLayoutTestSupport.h"
#include "ScriptingAPI/Text/Font.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace blocrenamewindowtests
{
using screentestsupport::Utf8;

class BlocRenameWindowTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    void TearDown() override
    {
        BlocScreenTest::TearDown();
        if (m_Font != nullptr)
            DestroyAndFreeObject(m_Font);
    }
    Game::BlocEditWindow* Window() const
    {
        return static_cast<Game::BlocEditWindow*>(m_Hud.panels->GetBlocEditWindow());
    }
    void Open()
    {
        Window()->OpenIfBloc();
        m_Driver->Frames(1);
        ASSERT_TRUE(Window()->IsShown());
    }
    void TapIn(const char* name)
    {
        m_Driver->Tap(("MainCanvas(Clone)/BlocEditWindow/Root/Panel/" + std::string(name)).c_str());
        m_Driver->Frames(1);
    }
    void Type(const std::string& text) { Window()->inputField->set_text(scriptrt::StringNew(text.c_str())); }
    std::string Typed() const { return Utf8(Window()->inputField->get_text()); }
    // A field takes the keyboard only over a font (the headless labels have none): one of fixed metrics.
    void GiveTheFieldAFont()
    {
        m_Font = TextRendering::MakeFixedMetricsFont(kMemTest);
        Window()->inputField->get_textComponent()->set_font(
            static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(m_Font)));
    }
    ::Object* m_Font = nullptr;
};

TEST_F(BlocRenameWindowTest, ConfirmStoresATypedNameAndAnEmptyOneKeepsTheOldName)
{
    StartBlocWorld();
    bloc->SetName(scriptrt::StringNew("Old League"));
    Open();
    EXPECT_EQ("Old League", Typed()) << "the field starts on the stored name";
    Type("");
    TapIn("Confirm");
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ("Old League", Utf8(bloc->GetName()));
    Open();
    Type("New League");
    TapIn("Confirm");
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ("New League", Utf8(bloc->GetName()));
}

// The keys reach the field only through the window's keyboard, which the tap on the field opens: the
// backspaces take the end of the stored name, and a text longer than one text event arrives whole.
TEST_F(BlocRenameWindowTest, ANameTypedIntoTheTappedFieldIsStoredOnConfirm)
{
    StartBlocWorld();
    bloc->SetName(scriptrt::StringNew("Old League"));
    Open();
    GiveTheFieldAFont();
    m_Driver->Type("ignored");
    EXPECT_EQ("Old League", Typed()) << "no field holds the keyboard before the tap";
    m_Driver->Tap(Window()->inputField->get_gameObject());
    m_Driver->Frames(1);
    for (int i = 0; i < 6; ++i)
        m_Driver->Key(SDLK_BACKSPACE);
    EXPECT_EQ("Old ", Typed());
    const std::string typed = "Северо-Западный Союз"; // 38 bytes: two text events
    m_Driver->Type(typed);
    EXPECT_EQ("Old " + typed, Typed());
    TapIn("Confirm");
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_EQ("Old " + typed, Utf8(bloc->GetName()));
}

TEST_F(BlocRenameWindowTest, ResetShowsTheDefaultNameWithoutStoringItUntilConfirm)
{
    StartBlocWorld();
    bloc->SetName(scriptrt::StringNew("Own Name"));
    const std::string generated = Utf8(bloc->GetDisplayName());
    ASSERT_NE("Own Name", generated);
    Open();
    TapIn("Reset");
    EXPECT_EQ(generated, Typed());
    EXPECT_EQ("Own Name", Utf8(bloc->GetName())) << "reset only shows";
    TapIn("Close");
    EXPECT_EQ("Own Name", Utf8(bloc->GetName())) << "closing stores nothing";
    Open();
    TapIn("Reset");
    TapIn("Confirm");
    EXPECT_EQ(generated, Utf8(bloc->GetName()));
}

TEST_F(BlocRenameWindowTest, OpenIfBlocDoesNothingForAPlayerWithoutABloc)
{
    StartBlocWorld(2, false);
    Window()->OpenIfBloc();
    m_Driver->Frames(1);
    EXPECT_FALSE(Window()->IsShown());
    Window()->OnReset();
    EXPECT_EQ("", Typed());
}

TEST_F(BlocRenameWindowTest, TheNameFieldKeepsALetterFirstNoControlsAndAtMostAHundredBytesAndNamesStayText)
{
    StartBlocWorld();
    Open();
    struct Case
    {
        std::string typed;
        std::string kept;
    };
    for (const Case& c :
         {Case{"4", ""}, Case{" ", ""}, Case{"  3 Union", "Union"}, Case{"Союз", "Союз"},
          Case{std::string(300, 'b'), std::string(100, 'b')}, Case{"No\nrth\x7f", "North"},
          Case{"\xCC\x81\xCC\x88", ""}, Case{"1 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
          Case{"A{0} %s", "A{0} %s"}})
    {
        Type(c.typed);
        EXPECT_EQ(c.kept, Typed()) << c.typed;
    }
    TapIn("Confirm");
    EXPECT_EQ("A{0} %s", Utf8(bloc->GetName()));
}
} // namespace blocrenamewindowtests
