// The credits window at a fixed frame time: its sections (the game's own from the text table, then each
// installed pack's) made once however often it opens, the start pause before scrolling, holding the
// pointer freezing the scroll, the cross-fade's picture order (steps of two) and the pack pictures
// before the window's own; and the title's credits button opening it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/ContentPacks/ContentPackManager.h"
#include "Game/Data/ContentPacks/CreditsSectionRecord.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Title/CreditsData.h"
#include "Game/UI/Title/CreditsSection.h"
#include "Game/UI/Title/CreditsWindow.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/RawImage.h"

namespace creditswindowtests
{
using Game::CreditsSectionRecord;
using Game::CreditsWindow;
using screentestsupport::Utf8;

class CreditsWindowTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Session(true);
        VantoEngine::GameObject* tableObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        auto* table = tableObject->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        for (const Game::CreditsData::SectionKeys& keys : Game::CreditsData::kSections)
        {
            table->texts->Add(scriptrt::StringNew(keys.title),
                              scriptrt::StringNew((std::string("T:") + keys.title).c_str()));
            table->texts->Add(scriptrt::StringNew(keys.names), scriptrt::StringNew("Ada|Ben"));
        }
        m_PreviousTable = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(table);
    }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTable);
        for (VantoEngine::Object* texture : m_Textures)
            if (VantoEngine::IsAlive(texture))
                VantoEngine::Object::DestroyImmediate(texture);
        m_Textures.clear();
        ScreenTest::TearDown();
    }

    CreditsWindow* Window()
    {
        VantoEngine::GameObject* canvas = ScreenCanvas();
        CreditsWindow* window = Game::Authoring::MenuBuilder::BuildCreditsWindow(canvas->get_transform(), nullptr);
        Frame(); // its start
        return window;
    }

    VantoEngine::Texture* Picture()
    {
        VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(2, 2);
        m_Textures.push_back(texture);
        return texture;
    }

    Game::ContentPackManager* Packs()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Packs")));
        return holder->AddComponent<Game::ContentPackManager>();
    }

    static std::vector<std::string> SectionTitles(const CreditsWindow* window)
    {
        std::vector<std::string> titles;
        for (int32_t i = 0; i < window->sections->Count(); ++i)
            titles.push_back(Utf8((*window->sections)[i]->titleText->get_text()));
        return titles;
    }

    Game::TextTable* m_PreviousTable = nullptr;
    Game::GameList<VantoEngine::Object*> m_Textures;
};

TEST_F(CreditsWindowTest, OpeningMakesTheGamesSectionsThenThePacksOnceOnly)
{
    Game::ContentPackManager* packs = Packs();
    Game::InstalledPack* plain = Game::InstalledPack::New("Plain", nullptr);
    Game::InstalledPack* withCredits = Game::InstalledPack::New("Extra", nullptr);
    withCredits->credits = scriptrt::List<CreditsSectionRecord*>::New();
    CreditsSectionRecord* literal = CreditsSectionRecord::New(CreditsSectionRecord::kLiteralTitle, "Extra pack");
    literal->names->Add(scriptrt::StringNew("Cleo"));
    withCredits->credits->Add(literal);
    // A kind the window does not know makes no section.
    withCredits->credits->Add(CreditsSectionRecord::New(7, "Unknown"));
    packs->packs->Add(plain);
    packs->packs->Add(withCredits);
    EXPECT_EQ(0, packs->GetCreditsSections(0)->Count());
    EXPECT_EQ(2, packs->GetCreditsSections(1)->Count());

    CreditsWindow* window = Window();
    window->Open();
    const std::vector<std::string> expected = {"T:credits.design", "T:credits.programming", "T:credits.art",
                                               "T:credits.thanks", "Extra pack"};
    EXPECT_EQ(expected, SectionTitles(window));
    Game::CreditsSection* last = (*window->sections)[4];
    ASSERT_EQ(1, last->nameLines->Count());
    EXPECT_EQ("Cleo", Utf8((*last->nameLines)[0]->get_text()));
    EXPECT_TRUE((*last->nameLines)[0]->get_gameObject()->get_activeSelf());
    Game::CreditsSection* first = (*window->sections)[0];
    ASSERT_EQ(2, first->nameLines->Count());
    EXPECT_EQ("Ben", Utf8((*first->nameLines)[1]->get_text()));

    window->root->SetActive(false); // closed (the title's registry is not needed for that here)
    window->Open();
    EXPECT_EQ(expected, SectionTitles(window)) << "reopening makes no second set";
}

TEST_F(CreditsWindowTest, ScrollingStartsAfterTheDelayAndThePauseAtTheTop)
{
    CreditsWindow* window = Window();
    window->Open();
    EXPECT_FALSE(window->scrolling);
    window->position = 0.5f;
    for (int frame = 0; frame < 12; ++frame)
        Frame(0.1);
    // The start delay is over: at the top, pausing.
    EXPECT_FALSE(window->scrolling);
    EXPECT_FLOAT_EQ(1.0f, window->position);
    for (int frame = 0; frame < 10; ++frame)
        Frame(0.1);
    EXPECT_TRUE(window->scrolling);
}

TEST_F(CreditsWindowTest, ReopeningDuringTheStartPauseWaitsItsOwnDelayAndPause)
{
    CreditsWindow* window = Window();
    window->Open();
    for (int frame = 0; frame < 15; ++frame) // into the pause at the top
        Frame(0.1);
    window->root->SetActive(false); // closed
    window->Open();
    // The first opening's pause would have ended here; the second opening's has not begun.
    for (int frame = 0; frame < 8; ++frame)
        Frame(0.1);
    EXPECT_FALSE(window->scrolling);
    for (int frame = 0; frame < 14; ++frame)
        Frame(0.1);
    EXPECT_TRUE(window->scrolling);
    EXPECT_FLOAT_EQ(1.0f, window->position);
    // Scrolling from the top now, it is not sent back there by a routine left from the first opening.
    window->UpdateScroll(0.5f);
    for (int frame = 0; frame < 20; ++frame)
        Frame(0.1);
    EXPECT_NEAR(0.95f, window->position, 1e-6f);
}

TEST_F(CreditsWindowTest, HoldingThePointerFreezesThePositionAndReleasingResumesFromIt)
{
    CreditsWindow* window = Window();
    window->Open();
    window->scrolling = true;
    window->position = 1.0f;
    window->UpdateScroll(1.0f);
    EXPECT_NEAR(0.9f, window->position, 1e-6f);
    SetLeftButton(true);
    m_Input->ClearFrameState(); // held on from the frame that pressed it
    window->UpdateScroll(1.0f);
    window->UpdateScroll(1.0f);
    EXPECT_NEAR(0.9f, window->position, 1e-6f);
    SetLeftButton(false);
    window->UpdateScroll(1.0f);
    EXPECT_NEAR(0.8f, window->position, 1e-6f);
    // Past the bottom it jumps back to the top and pauses there.
    window->UpdateScroll(9.0f);
    EXPECT_FLOAT_EQ(1.0f, window->position);
    EXPECT_FALSE(window->scrolling);
}

TEST_F(CreditsWindowTest, FivePicturesGoInAtStepsOfTwoOnTheHiddenLayerInTurn)
{
    CreditsWindow* window = Window();
    std::vector<VantoEngine::Texture*> five;
    for (int i = 0; i < 5; ++i)
    {
        five.push_back(Picture());
        window->ownPictures->Add(five.back());
    }
    window->Open();
    std::vector<int32_t> indices;
    for (int change = 0; change < 6; ++change)
    {
        const bool intoB = window->fadeToA;
        window->UpdateFade(window->holdTime + 1.1f);
        indices.push_back(window->pictureIndex);
        VantoEngine::UI::RawImage* hidden = intoB ? window->pictureB : window->pictureA;
        EXPECT_EQ(five[static_cast<size_t>(window->pictureIndex)], hidden->get_texture()) << change;
    }
    EXPECT_EQ((std::vector<int32_t>{2, 4, 1, 3, 0, 2}), indices);
    // Half way into a fade towards B the two layers share the view.
    window->fadeClock = 0.0f;
    window->fadeToA = false;
    window->UpdateFade(0.25f);
    EXPECT_NEAR(0.75f, window->fadeA->get_alpha(), 1e-6f);
    EXPECT_NEAR(0.25f, window->fadeB->get_alpha(), 1e-6f);
}

TEST_F(CreditsWindowTest, OnePictureShowsOnBothLayersAndNoneChangesNothing)
{
    CreditsWindow* window = Window();
    window->UpdateFade(window->holdTime + 1.1f); // no pictures: nothing to put in
    EXPECT_EQ(0, window->pictureIndex);
    VantoEngine::Texture* only = Picture();
    window->ownPictures->Add(only);
    window->Open();
    for (int change = 0; change < 2; ++change)
        window->UpdateFade(window->holdTime + 1.1f);
    EXPECT_EQ(only, window->pictureA->get_texture());
    EXPECT_EQ(only, window->pictureB->get_texture());
}

TEST_F(CreditsWindowTest, InstalledPacksPicturesComeFirstInInstallOrder)
{
    Game::ContentPackManager* packs = Packs();
    VantoEngine::Texture* first = Picture();
    VantoEngine::Texture* second = Picture();
    VantoEngine::Texture* own = Picture();
    packs->packs->Add(Game::InstalledPack::New("First", first));
    packs->packs->Add(Game::InstalledPack::New("NoPicture", nullptr));
    packs->packs->Add(Game::InstalledPack::New("Second", second));
    EXPECT_EQ(0, packs->GetPictureEntries(1)->Count());
    CreditsWindow* window = Window();
    window->ownPictures->Add(own);
    scriptrt::List<VantoEngine::Texture*>* pictures = window->BuildPictureList();
    ASSERT_EQ(3, pictures->Count());
    EXPECT_EQ(first, (*pictures)[0]);
    EXPECT_EQ(second, (*pictures)[1]);
    EXPECT_EQ(own, (*pictures)[2]);
}
} // namespace creditswindowtests
