// The operation rows' chance bands and pictures over the war tests' world with the HUD built: the band
// table's limits, a holding operation without a chance, and pictures drawn from the image's own
// generator that stop with the clock.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/ChanceBandTable.h"
#include "Game/Diplomacy/Wars/RandomDelaySettings.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/FrontActionWindow.h"
#include "Game/UI/War/OperationPictureImage.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace operationpaneltests
{
using Game::ChanceBandTable;
using Game::FrontActionRow;
using Game::FrontSide;
using Game::OperationPictureImage;
using Game::OperationRequirement;
using Game::WarOperationDefinition;
using screentestsupport::Utf8;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

// Fixture for the operation rows and the picture image. A test that needs a row or a picture calls
// StartFront first, since RowFor reads the front and the built HUD, and Picture reads the
// session's war manager. The sprites made by Operation belong to m_Sprites and live until
// TearDown, so a definition's pictures stay valid through the whole test.
class OperationPanelTest : public warhudtestsupport::WarHudTest
{
protected:
    void TearDown() override
    {
        for (VantoEngine::Sprite* sprite : m_Sprites)
        {
            // The texture is reached through its sprite, so it is fetched before the sprite is
            // destroyed.
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            VantoEngine::Object::DestroyImmediate(texture);
        }
        WarHudTest::TearDown();
    }

    void StartFront()
    {
        MakeWarWorld(3);
        StartHudOnWorld();
        // OperationPictureImage::Start takes its interval range from the session's war manager;
        // without one, NextPicture would return early and no picture would show.
        Game::GameSession::GetCurrent()->SetWarManager(wars);
        wars->battleTypes->Add(StillBattle());
        war = wars->StartWar(N(1), N(0), false, true);
        front = war->CreateLink(0);
        front->Start();
        // Days pass until the front leaves mobilisation. The assertion after the loop makes sure
        // that it left for fighting and not for some other state.
        while (front->GetState() == FrontState::Mobilising)
            NextDay();
        ASSERT_EQ(FrontState::Fighting, front->GetState());
    }

    // Makes an operation that needs infantry, with the given number of pictures. Each picture is a
    // sprite from its own FlatSprite call, so the tests tell pictures apart by pointer.
    WarOperationDefinition* Operation(const char* key, int32_t pictures)
    {
        WarOperationDefinition* made = WarOperationDefinition::New(key, 10);
        made->displayName = scriptrt::StringNew(key);
        made->alwaysAvailable = true;
        made->launcherRequirements->Add(OperationRequirement::New("infantry", 2, 1));
        made->pictures = scriptrt::List<VantoEngine::Object*>::New();
        for (int32_t i = 0; i < pictures; ++i)
        {
            m_Sprites.push_back(Game::Authoring::HudBuilder::FlatSprite());
            made->pictures->Add(m_Sprites.back());
        }
        return made;
    }

    // A row cloned from the built window's template and woken, set to the operation for the player's side.
    FrontActionRow* RowFor(WarOperationDefinition* operation)
    {
        Game::WarWindow* window = dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow());
        auto* row = VantoEngine::Object::Instantiate<FrontActionRow>(window->actionWindow->rowPrefab);
        row->get_gameObject()->SetActive(true);
        row->Set(operation, front->GetFirstSide(), window->actionWindow);
        return row;
    }

    // A woken picture image on an object of its own, started on the session.
    OperationPictureImage* Picture()
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Picture"));
        auto* picture = holder->AddComponent<OperationPictureImage>();
        picture->image = holder->AddComponent<VantoEngine::UI::Image>();
        // Start is called by hand so that the range and the clock are set before a test calls
        // SetDefinition, which draws the first interval at once.
        picture->Start();
        return picture;
    }

    // The default table is built on the first call and shared by the later ones.
    static std::string Band(float chance)
    {
        static ChanceBandTable* const table = ChanceBandTable::NewDefault();
        return Utf8(table->Find(chance)->textKey);
    }

    War* war = nullptr;
    WarFront* front = nullptr;
    std::vector<VantoEngine::Sprite*> m_Sprites;
};

// Pins the edges of the bands: 1/3 already counts as even, 1.0 still counts as high, and values
// just outside 0 to 1 give the unknown key instead of the nearest band.
TEST_F(OperationPanelTest, AChanceFallsInTheFirstBandHoldingItAndTheLastBandTakesItsUpperBound)
{
    struct Case
    {
        float chance;
        const char* key;
    };
    for (const Case& c :
         {Case{0.0f, "war.chance.low"}, Case{0.2f, "war.chance.low"}, Case{1.0f / 3.0f, "war.chance.even"},
          Case{0.999f, "war.chance.high"}, Case{1.0f, "war.chance.high"}, Case{1.0001f, "war.chance.unknown"},
          Case{-0.1f, "war.chance.unknown"}})
        EXPECT_EQ(c.key, Band(c.chance)) << c.chance;
}

// Covers both kinds of row: an ordinary operation shows a percentage and its band, while one that
// holds stacks hides the band and leaves the percentage label alone.
TEST_F(OperationPanelTest, ARowShowsTheBandOfItsChanceAndAHoldingOperationShowsNone)
{
    StartFront();
    FrontSide* player = front->GetFirstSide();
    FrontSide* other = front->GetSecondSide();
    struct Case
    {
        int32_t own;
        int32_t opposing;
        const char* percent;
        const char* band;
    };
    // The percentages fit the player's share of all committed units: 3 of 3 + 3 is 50%, 6 of 6 is
    // 100%, and no units on either side gives 0%.
    for (const Case& c : {Case{0, 0, "0%", "war.chance.low"}, Case{6, 0, "100%", "war.chance.high"},
                          Case{3, 3, "50%", "war.chance.even"}})
    {
        // Both sides are emptied first, or the 6 units of the second case would still be committed
        // in the third.
        player->GetForces()->ReleaseAll();
        other->GetForces()->ReleaseAll();
        player->GetForces()->FindEntry(infantry)->Commit(c.own);
        other->GetForces()->FindEntry(infantry)->Commit(c.opposing);
        FrontActionRow* row = RowFor(Operation("raid", 0));
        row->ShowDetail();
        EXPECT_EQ(c.percent, Utf8(row->chanceLabel->get_text())) << c.own << " against " << c.opposing;
        EXPECT_TRUE(row->chanceBandLabel->get_gameObject()->get_activeSelf());
        EXPECT_EQ(Utf8(Game::TextTable::LookUp(c.band)), Utf8(row->chanceBandLabel->get_text()))
            << c.own << " against " << c.opposing;
    }

    WarOperationDefinition* holding = Operation("hold", 0);
    holding->holdsStacks = true;
    FrontActionRow* row = RowFor(holding);
    // The label gets a text that ShowDetail would not produce, so finding it again proves that the
    // label was not written.
    row->chanceLabel->set_text(scriptrt::StringNew("untouched"));
    row->ShowDetail();
    EXPECT_FALSE(row->chanceBandLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ("untouched", Utf8(row->chanceLabel->get_text())) << "no chance for a holding operation";
}

// Checks the clock's hold on the pictures first, then the independence of the random draws, and
// last the early return for an unchanged definition.
TEST_F(OperationPanelTest, ThePictureChangesOnlyWhileTheClockRunsAndNeverDrawsFromTheGamesGenerator)
{
    StartFront();
    OperationPictureImage* picture = Picture();
    WarOperationDefinition* raid = Operation("raid", 3);
    picture->SetDefinition(raid);
    VantoEngine::Sprite* first = picture->image->get_sprite();
    ASSERT_NE(nullptr, first);

    warClock->Pause();
    m_Driver->Frames(1000);
    EXPECT_EQ(first, picture->image->get_sprite()) << "paused: the picture stays";
    // SetDefinition went through NextPicture, which set elapsed to 0, and a paused Update returns
    // before adding to it, so exact equality holds.
    EXPECT_EQ(0.0f, picture->elapsed);

    // Running: driven frame by frame without days passing, so only the image could draw.
    warClock->SetSpeed(1);
    const VantoEngine::RandomState before = VantoEngine::Random::get_state();
    std::set<VantoEngine::Sprite*> shown{first};
    for (int32_t frame = 0; frame < 1000; ++frame)
    {
        // Does the work of Update by hand: 1000 steps of 0.02 make about 20 seconds, with
        // NextPicture called under the same condition.
        picture->elapsed += 0.02f;
        if (picture->elapsed > picture->interval)
            picture->NextPicture();
        shown.insert(picture->image->get_sprite());
    }
    const VantoEngine::RandomState after = VantoEngine::Random::get_state();
    EXPECT_EQ(3u, shown.size()) << "twenty seconds at four to eight a picture show them all";
    // A draw would have moved the generator's state, so four equal words mean that none was made
    // from it.
    EXPECT_TRUE(before.s0 == after.s0 && before.s1 == after.s1 && before.s2 == after.s2 && before.s3 == after.s3);

    picture->SetDefinition(raid);
    // A repeated definition that was not skipped would reach NextPicture and set elapsed back to
    // 0.
    EXPECT_GT(picture->elapsed, 0.0f) << "the same definition again changes nothing";
}

// Covers the two smallest settings: a list with one picture, where each pick has to return the
// same sprite, and a range that lies wholly below zero.
TEST_F(OperationPanelTest, OnePictureStaysAndAZeroIntervalChangesOnTheNextRunningFrame)
{
    StartFront();
    OperationPictureImage* picture = Picture();
    picture->SetDefinition(Operation("single", 1));
    VantoEngine::Sprite* only = picture->image->get_sprite();
    ASSERT_NE(nullptr, only);
    for (int32_t i = 0; i < 20; ++i)
        picture->NextPicture();
    EXPECT_EQ(only, picture->image->get_sprite());

    // The range is replaced after the first picture, so it takes effect only with the next draw,
    // in the call below.
    picture->intervalRange = Game::RandomDelaySettings::New(-2.0f, -1.0f);
    picture->NextPicture();
    EXPECT_EQ(0.0f, picture->interval) << "never below 0";
    // Any positive frame time is above an interval of 0, so Update calls NextPicture, which resets
    // elapsed.
    m_Driver->Frames(1);
    EXPECT_EQ(0.0f, picture->elapsed) << "changed again on the first running frame";
}

// Scene data may hold any pair: the delay drawn is never negative and never NaN, whatever the order
// or the values of the two bounds.
TEST_F(OperationPanelTest, ThePictureDelayIsNeverNegativeOrNaNWhateverTheSceneHolds)
{
    StartFront();
    OperationPictureImage* picture = Picture();
    picture->SetDefinition(Operation("raid", 4));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row
    {
        float minimum, maximum, low, high;
    };
    // The first two values are the scene's bounds, the last two the limits allowed for the draw.
    // Swapped bounds 3 and 1 still give 1 to 3, and -5 to 2 is cut to 0 to 2. A NaN or infinite
    // bound gives exactly 0.
    for (const Row& row : {Row{3.0f, 1.0f, 1.0f, 3.0f}, Row{-5.0f, 2.0f, 0.0f, 2.0f}, Row{-3.0f, -3.0f, 0.0f, 0.0f},
                           Row{nan, 4.0f, 0.0f, 0.0f}, Row{1.0f, nan, 0.0f, 0.0f}, Row{-inf, inf, 0.0f, 0.0f},
                           Row{-inf, -1.0f, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << row.minimum << " to " << row.maximum);
        picture->intervalRange = Game::RandomDelaySettings::New(row.minimum, row.maximum);
        // The draw is random, so each pair is tried 20 times.
        for (int32_t i = 0; i < 20; ++i)
        {
            picture->NextPicture();
            ASSERT_FALSE(std::isnan(picture->interval));
            EXPECT_GE(picture->interval, row.low);
            EXPECT_LE(picture->interval, row.high);
        }
    }
}

// Two images, made one after the other for one definition, have to show equal sequences, because
// both start from the seed of its key.
TEST_F(OperationPanelTest, TheSameOperationShowsTheSameSequenceOfPictures)
{
    StartFront();
    WarOperationDefinition* raid = Operation("raid", 4);
    std::vector<std::vector<VantoEngine::Sprite*>> runs;
    for (int32_t run = 0; run < 2; ++run)
    {
        // The last pick is stored on the definition, not on the image, so it would carry over from
        // the first run into the second.
        raid->lastPicture = -1;
        OperationPictureImage* picture = Picture();
        picture->SetDefinition(raid);
        runs.emplace_back();
        for (int32_t i = 0; i < 12; ++i)
        {
            // Recorded before advancing, so the first of the 12 entries is the picture that
            // SetDefinition showed.
            runs.back().push_back(picture->image->get_sprite());
            picture->NextPicture();
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}
} // namespace operationpaneltests
