// The war notice through the built HUD over the war tests' world: the computer declares war on the
// player, the answer to the popup opens the front and the war manager's link queue opens the notice;
// details, presets and the answers are tapped through the screen driver. The deployment panel and the
// unit amount window are driven through their operations on the same built objects.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/AllocationPreset.h"
#include "Game/UI/War/RequirementPanel.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/UnitItem.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "SDL2/SDL_keycode.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace warnoticewindowtests
{
using Game::FrontSide;
using Game::RequirementPanel;
using Game::UnitAmountWindow;
using Game::UnitDeploymentPanel;
using Game::WarNoticeWindow;
using screentestsupport::Utf8;
using wartests::FrontState;
using wartests::War;
using wartests::WarFront;

constexpr const char* kNotice = "MainCanvas(Clone)/WarNoticeWindow/Root/Panel/";

class WarNoticeWindowTest : public warhudtestsupport::WarHudTest
{
protected:
    WarNoticeWindow* Notice() const { return dynamic_cast<WarNoticeWindow*>(m_Hud.panels->GetWarNoticeWindow()); }
    UnitDeploymentPanel* Panel() const { return Notice()->deploymentPanel; }
    UnitAmountWindow* Amount() const { return Panel()->amountWindow; }

    void Tap(const std::string& part) { m_Driver->Tap((std::string(kNotice) + part).c_str()); }

    // The computer declares war on the player; the popup's answer opens the front and the notice.
    WarFront* DeclaredOnPlayer(War*& war)
    {
        war = wars->StartWar(N(0), N(1), false, true);
        Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
        EXPECT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the declaration popup shown"));
        m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
        EXPECT_TRUE(m_Driver->RunUntil([&] { return Notice()->IsShown(); }, 10, "the war notice shown"));
        return war->GetLink();
    }

    // The world with its HUD, and the front of a war the computer declared on the player.
    WarFront* StartWithDeclaredFront()
    {
        StartWorldWithHud();
        War* war = nullptr;
        return DeclaredOnPlayer(war);
    }

    // The player's units committed on the front.
    int32_t PlayerCommitted(WarFront* front) const
    {
        const Game::ForceEntry* entry = front->GetSideOf(N(1))->GetForces()->FindEntry(infantry);
        return entry != nullptr ? entry->count : -1;
    }

    uint64_t WarsHash() const
    {
        Game::StateHash hash;
        wars->AddToStateHash(hash);
        return hash.Value();
    }
};

TEST_F(WarNoticeWindowTest, TheNoticeOfAComputersWarNamesItCyclesPresetsAndAcceptingStartsTheFrontAndRunsTheClock)
{
    StartWorldWithHud();
    Notice()->titleKey = scriptrt::StringNew("War with {0}");
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(front, Notice()->GetLink());
    EXPECT_EQ("War with n0", Utf8(Notice()->titleLabel->get_text())) << "the attacker's definition name, no index";
    EXPECT_FALSE(Notice()->detailsObject->get_activeSelf());

    // Presets none, half and all, then none again: the player's 20 units go in and come back out.
    const std::vector<int32_t> committed = {0, 10, 20, 0};
    for (size_t i = 0; i < committed.size(); ++i)
    {
        EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarNoticePresetKeys[i % 3])),
                  Utf8(Notice()->presetLabel->get_text()))
            << "before application " << i;
        Tap("Preset");
        EXPECT_EQ(committed[i], PlayerCommitted(front)) << "after application " << i;
    }

    ASSERT_TRUE(warClock->IsPaused());
    Tap("Accept");
    EXPECT_FALSE(Notice()->IsShown());
    EXPECT_EQ(nullptr, Notice()->GetLink());
    EXPECT_EQ(FrontState::Mobilising, front->GetState());
    EXPECT_FALSE(warClock->IsPaused()) << "another nation's war always runs on";
}

// A notice made afresh has its default title key and an empty preset cycle: no current preset, and
// stepping or applying the cycle does nothing.
TEST_F(WarNoticeWindowTest, ANewNoticeHasNoCurrentPresetAndItsCycleDoesNothing)
{
    StartWorldWithHud();
    WarNoticeWindow* registered = Notice();
    auto* fresh = VantoEngine::GameObject::New(scriptrt::StringNew("FreshNotice"))->AddComponent<WarNoticeWindow>();
    m_Hud.panels->SetWarNoticeWindow(registered);
    ASSERT_NE(nullptr, fresh->GetPresets());
    EXPECT_EQ(0, fresh->GetPresets()->Count());
    EXPECT_EQ(nullptr, fresh->GetCurrentPreset());
    EXPECT_EQ(nullptr, fresh->GetLink());
    EXPECT_EQ(std::string(Game::Keys::kWarNoticeTitleKey), Utf8(fresh->titleKey));
    EXPECT_FALSE(fresh->resumeOnClose);
    fresh->AdvancePreset();
    fresh->ApplyCurrentPreset();
    EXPECT_EQ(0, fresh->presetIndex);
    EXPECT_EQ(nullptr, fresh->GetCurrentPreset());
}

TEST_F(WarNoticeWindowTest, TheDetailsShowTheFrontsNumbersAndDecliningClosesTheFrontWithTheClockLeftPaused)
{
    StartWorldWithHud();
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    Tap("Details");
    EXPECT_TRUE(Notice()->detailsObject->get_activeSelf());
    EXPECT_TRUE(Notice()->acceptHint->get_activeSelf());
    EXPECT_EQ(std::to_string(front->GetTransferDelay() + front->GetExtraPreparation()),
              Utf8(Notice()->countLabel->get_text()));
    // The attacker's means decide whether the front can start; a blocked answer is grey.
    const bool affordable = front->CanAttackerAfford();
    EXPECT_EQ(affordable, Notice()->acceptButton->get_interactable());
    EXPECT_FLOAT_EQ(affordable ? 1.0f : 0.5f, Notice()->acceptButton->get_targetGraphic()->get_color().r);
    Tap("Decline");
    EXPECT_FALSE(Notice()->IsShown());
    EXPECT_EQ(nullptr, war->GetLink());
    EXPECT_EQ(FrontState::Closed, front->GetState());
    EXPECT_TRUE(warClock->IsPaused());
}

// The notice is the one place the player answers a front: Escape leaves it up, twice as once, so that no
// front waits unanswered and unstarted once the notice is gone; the answer still starts it.
TEST_F(WarNoticeWindowTest, EscapeLeavesTheNoticeOfAnUnansweredFrontUp)
{
    StartWorldWithHud();
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    m_Driver->Key(SDLK_ESCAPE);
    m_Driver->Key(SDLK_ESCAPE);
    m_Driver->Frames(2);
    EXPECT_TRUE(Notice()->IsShown());
    EXPECT_EQ(front, Notice()->GetLink());
    EXPECT_EQ(front, war->GetLink());
    EXPECT_EQ(FrontState::Created, front->GetState());
    Tap("Accept");
    EXPECT_FALSE(Notice()->IsShown());
    EXPECT_EQ(FrontState::Mobilising, front->GetState());
}

TEST_F(WarNoticeWindowTest, AcceptingTheNoticeOfThePlayersOwnWarKeepsTheClockAsThePlayerLeftIt)
{
    StartWorldWithHud();
    for (const bool pausedBefore : {true, false})
    {
        SCOPED_TRACE(pausedBefore ? "paused" : "running");
        if (pausedBefore)
            warClock->Pause();
        else
            warClock->Resume();
        War* war = wars->StartWar(N(1), N(0), false, true);
        ASSERT_NE(nullptr, war);
        WarFront* front = war->CreateLink(0);
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Notice()->IsShown(); }, 10, "the war notice shown"));
        EXPECT_EQ(front, Notice()->GetLink());
        Tap("Accept");
        EXPECT_EQ(pausedBefore, warClock->IsPaused());
        wars->EndWar(war);
    }
}

TEST_F(WarNoticeWindowTest, ARequirementRowHidesForNothingRequiredAndShowsTheSmallerOfWhatIsAvailable)
{
    StartWorldWithHud();
    VantoEngine::UI::Text* label = Notice()->firstRequirementLabel;
    VantoEngine::GameObject* row = label->get_transform()->get_parent()->get_gameObject();
    struct Case
    {
        int32_t required, available;
        bool markShortage;
        bool rowShown;
        const char* text;
        bool red;
    };
    const Case cases[] = {
        {0, 3, false, false, "", false},  {5, 2, true, true, "2/5", true}, {5, 2, false, true, "2/5", false},
        {5, 7, true, true, "5/5", false}, {0, 3, true, false, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.available) + " of " + std::to_string(c.required));
        label->set_text(scriptrt::StringNew(""));
        label->set_color({1.0f, 1.0f, 1.0f, 1.0f});
        WarNoticeWindow::ShowRequirement(label, c.required, c.available, c.markShortage);
        EXPECT_EQ(c.rowShown, row->get_activeSelf());
        if (!c.rowShown)
            continue;
        EXPECT_EQ(c.text, Utf8(label->get_text()));
        EXPECT_EQ(c.red ? WarNoticeWindow::kShortageColour.g : 1.0f, label->get_color().g);
    }
}

TEST_F(WarNoticeWindowTest, TheAmountSliderRoundsHalvesToEvenAndGivesTheChangeFromTheOpeningAmount)
{
    StartWorldWithHud();
    UnitAmountWindow* window = Amount();
    window->Open(infantry, 6, 2, 10, 0, false);
    EXPECT_TRUE(window->IsShown());
    EXPECT_FLOAT_EQ(0.5f, window->slider->get_value());
    EXPECT_EQ(0, window->delta);
    struct Case
    {
        float fraction;
        int32_t current;
    };
    // 0.33 of 8 is 2.64 (3); 0.3125 of 8 is 2.5, which goes to the even 2.
    for (const Case& c : {Case{0.33f, 5}, Case{0.3125f, 4}, Case{1.0f, 10}, Case{0.0f, 2}})
    {
        window->slider->set_value(c.fraction);
        EXPECT_EQ(c.current, window->current) << c.fraction;
        EXPECT_EQ(c.current - 6, window->delta) << c.fraction;
        EXPECT_EQ(std::to_string(c.current) + "/10", Utf8(window->valueText->get_text()));
    }
    window->Hide();
}

TEST_F(WarNoticeWindowTest, ARangeOfOneAmountShowsTheSliderFullAndLockedAndConfirmsNoChange)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    UnitAmountWindow* window = Amount();
    window->SetPanel(Panel());
    const uint64_t before = WarsHash();
    window->Open(infantry, 4, 4, 4, 4, false);
    EXPECT_FLOAT_EQ(1.0f, window->slider->get_value());
    EXPECT_FALSE(window->slider->get_interactable());
    EXPECT_TRUE(window->lockedText->get_gameObject()->get_activeSelf());
    window->SetFraction(0.2f);
    EXPECT_FLOAT_EQ(1.0f, window->slider->get_value());
    window->Confirm();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(0, window->delta);
    EXPECT_EQ(before, WarsHash());
}

// A range that does not hold the opening amount (units on their way above a locked maximum): confirmed
// untouched, the window still changes nothing.
TEST_F(WarNoticeWindowTest, ARangeThatMissesTheOpeningAmountConfirmsNoChangeUntouched)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    UnitAmountWindow* window = Amount();
    window->SetPanel(Panel());
    const uint64_t before = WarsHash();
    window->Open(infantry, 6, 4, 4, 4, false);
    EXPECT_EQ(0, window->delta);
    window->Confirm();
    EXPECT_EQ(before, WarsHash());
    EXPECT_EQ(0, PlayerCommitted(front));
}

// Opened from the panel on the player's side, three steps up the slider and confirmed: three units go
// onto the side and the wars' state moves.
TEST_F(WarNoticeWindowTest, AConfirmedChangeOfThreeCommitsThreeUnitsOnThePlayersSide)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    Game::UnitRange range;
    ASSERT_TRUE(Panel()->GetRange(infantry, range));
    ASSERT_EQ(0, range.minimum);
    ASSERT_EQ(20, range.maximum);
    UnitAmountWindow* window = Amount();
    Panel()->OpenAmountWindow(infantry, nullptr);
    ASSERT_TRUE(window->IsShown());
    window->SetFraction(3.0f / 20.0f);
    EXPECT_EQ(3, window->delta);
    const uint64_t before = WarsHash();
    window->Confirm();
    EXPECT_EQ(3, PlayerCommitted(front));
    EXPECT_NE(before, WarsHash());
}

// A second confirm reaching a window already closed (a double tap, a key after the click) commits nothing
// more: the first confirm closed it.
TEST_F(WarNoticeWindowTest, ASecondConfirmOfAClosedAmountWindowCommitsNothingMore)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    UnitAmountWindow* window = Amount();
    Panel()->OpenAmountWindow(infantry, nullptr);
    ASSERT_TRUE(window->IsShown());
    window->SetFraction(3.0f / 20.0f);
    window->Confirm();
    ASSERT_EQ(3, PlayerCommitted(front));
    const uint64_t after = WarsHash();
    window->Confirm();
    EXPECT_EQ(3, PlayerCommitted(front));
    EXPECT_EQ(after, WarsHash());
}

TEST_F(WarNoticeWindowTest, TheAmountWindowResumesOnlyAClockItPausedItself)
{
    StartWorldWithHud();
    UnitAmountWindow* window = Amount();
    window->Open(infantry, 3, 0, 10, 0, true);
    EXPECT_TRUE(warClock->IsPaused());
    window->Hide();
    EXPECT_FALSE(warClock->IsPaused());

    warClock->Pause();
    window->Open(infantry, 3, 0, 10, 0, true);
    window->Hide();
    EXPECT_TRUE(warClock->IsPaused());
}

// The preset button names the preset its press applies (it stood blank).
TEST_F(WarNoticeWindowTest, TheAmountWindowsPresetButtonNamesItsPresetSkipsTheEmptyShareAndWrapsAround)
{
    StartWorldWithHud();
    UnitAmountWindow* window = Amount();
    window->Open(infantry, 0, 0, 10, 0, false);
    ASSERT_NE(nullptr, window->presets);
    ASSERT_EQ(3, window->presets->Count());
    ASSERT_NE(nullptr, window->presetLabel);
    VantoEngine::GameObject* button = window->presetLabel->get_transform()->get_parent()->get_gameObject();
    m_Driver->Frames(1);
    // The list is none, half, all; the window starts at its second preset.
    struct Step
    {
        size_t preset;
        float fraction;
    };
    for (const Step& step : {Step{1, 0.5f}, Step{2, 1.0f}, Step{1, 0.5f}, Step{2, 1.0f}})
    {
        EXPECT_EQ(Utf8(Game::TextTable::LookUp(Game::Keys::kWarNoticePresetKeys[step.preset])),
                  Utf8(window->presetLabel->get_text()));
        m_Driver->Tap(button);
        EXPECT_FLOAT_EQ(step.fraction, window->slider->get_value());
    }
    window->Hide();
}

TEST_F(WarNoticeWindowTest, CommittingAllPutsEveryTypeAtItsMaximumOnTheSideAndChangesTheWarsState)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    Game::UnitRange range;
    ASSERT_TRUE(Panel()->GetRange(infantry, range));
    EXPECT_EQ(0, range.current);
    EXPECT_EQ(0, range.minimum);
    EXPECT_EQ(20, range.maximum);
    const uint64_t before = WarsHash();
    Tap("Deployment/PlayerOnly/CommitAll");
    EXPECT_EQ(20, PlayerCommitted(front));
    EXPECT_NE(before, WarsHash());
    ASSERT_TRUE(Panel()->GetRange(infantry, range));
    EXPECT_EQ(range.maximum, range.current);

    Panel()->SetReadOnly(true);
    Panel()->ApplyChange(infantry, -5);
    Panel()->CommitAll();
    EXPECT_EQ(15, PlayerCommitted(front)) << "read only ignores the commit, not the side's own operation";
}

// Two types: every unit of the first is held for an operation, so its range is that one amount; the
// tapped commit leaves it as it is and still puts the second at its maximum.
TEST_F(WarNoticeWindowTest, CommittingAllPassesOverATypeLockedAtItsMaximumAndFillsTheNext)
{
    auto* cavalry = worldtestsupport::NewRecord<Game::UnitType>("cavalry");
    MakeWarWorld(2);
    database->unitTypes->Add(cavalry);
    // The player's stock made again over both types.
    N(1)->SetModuleHost(Game::NationModuleHost::New(N(1), database, nullptr));
    N(1)->GetModuleHost()->AddStock(infantry, 20, true);
    N(1)->GetModuleHost()->AddStock(cavalry, 8, true);
    StartHudOnWorld();
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    FrontSide* side = front->GetSideOf(N(1));
    Panel()->ApplyChange(infantry, 20);
    Game::WarOperation* operation = Game::WarOperation::New(Game::WarOperationDefinition::New("raid", 10), front, side);
    side->GetForces()->FindEntry(infantry)->FindAssignment(operation, true)->committed = 20;
    Game::UnitRange range;
    ASSERT_TRUE(Panel()->GetRange(infantry, range));
    ASSERT_EQ(20, range.minimum);
    ASSERT_EQ(20, range.maximum);
    ASSERT_TRUE(Panel()->GetRange(cavalry, range));
    ASSERT_EQ(8, range.maximum);

    Tap("Deployment/PlayerOnly/CommitAll");
    EXPECT_EQ(20, PlayerCommitted(front));
    EXPECT_EQ(20, side->GetForces()->FindEntry(infantry)->GetReserved());
    EXPECT_EQ(8, side->GetForces()->FindEntry(cavalry)->count);
}

TEST_F(WarNoticeWindowTest, AFractionOfTheRangeNeverWithdrawsTheUnitsAnOperationHolds)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    Panel()->CommitAll();
    ASSERT_EQ(20, PlayerCommitted(front));
    // Five of them are held for an operation of the player's side.
    FrontSide* side = front->GetSideOf(N(1));
    Game::WarOperation* operation = Game::WarOperation::New(Game::WarOperationDefinition::New("raid", 10), front, side);
    Game::OperationAssignment* held = side->GetForces()->FindEntry(infantry)->FindAssignment(operation, true);
    held->committed = 5;
    Game::UnitRange range;
    ASSERT_TRUE(Panel()->GetRange(infantry, range));
    EXPECT_EQ(5, range.locked);
    EXPECT_EQ(5, range.minimum);

    Panel()->SetAllToFraction(0.0f);
    EXPECT_EQ(5, PlayerCommitted(front));
    Panel()->SetAllToFraction(-3.0f);
    EXPECT_EQ(5, PlayerCommitted(front)) << "the share is clamped to 0..1";
}

TEST_F(WarNoticeWindowTest, OnlyThePlayersSideIsClickableAndTheOtherSideIsEnabledOnlyWhenBothSidesMayBeEdited)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    Panel()->Refresh();
    Game::UnitItem* own = (*Panel()->items)[0];
    EXPECT_TRUE(own->enabled);
    EXPECT_TRUE(own->clickable);
    EXPECT_TRUE(Panel()->playerOnlyObject->get_activeSelf());

    for (const bool editBoth : {false, true})
    {
        SCOPED_TRACE(editBoth ? "both sides" : "own side");
        wars->editBothSides = editBoth;
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Other"));
        holder->SetActive(false);
        auto* other = holder->AddComponent<UnitDeploymentPanel>();
        other->itemPrototype = Panel()->itemPrototype;
        other->itemParent = holder;
        other->SetShowFirstSide(front->GetFirstSide() != front->GetSideOf(N(1)));
        other->SetLink(front);
        other->Refresh();
        ASSERT_EQ(1, other->items->Count());
        Game::UnitItem* item = (*other->items)[0];
        EXPECT_EQ(editBoth || other->GetShowFirstSide(), item->enabled);
        EXPECT_FALSE(item->clickable) << "the computer leads that side";
        VantoEngine::Object::DestroyImmediate(holder);
    }
}

TEST_F(WarNoticeWindowTest, AUnitsTooltipListsItsSignedModifiersAgainstTheOtherTypesAndNeverBelowZero)
{
    auto* cavalry = worldtestsupport::NewRecord<Game::UnitType>("cavalry");
    MakeWarWorld(2);
    database->unitTypes->Add(cavalry);
    StartHudOnWorld();
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    Panel()->Refresh();
    Game::UnitItem* item = (*Panel()->items)[0];
    ASSERT_EQ(infantry, item->unitType);
    Game::TooltipPanel* tooltip = Game::TooltipPanel::GetInstance();
    ASSERT_NE(nullptr, tooltip);
    struct Case
    {
        int32_t modifier;
        const char* shown;
    };
    for (const Case& c : {Case{3, "+3"}, Case{0, "0"}, Case{-5, "0"}})
    {
        infantry->modifiers = scriptrt::List<Game::UnitModifier*>::New();
        infantry->modifiers->Add(Game::UnitModifier::New("cavalry", c.modifier));
        ASSERT_TRUE(item->FillTooltip());
        const std::vector<std::string> lines = screentestsupport::ShownTooltipLines(tooltip);
        ASSERT_EQ(1u, lines.size()) << c.modifier;
        EXPECT_EQ(Utf8(cavalry->displayName) + ": " + c.shown, lines[0]);
    }
}
// A unit row shows its type's picture, found by the type's icon name when the session starts, and a type
// without a picture shows no box; the modifier lines of the tooltip carry the other type's picture.
TEST_F(WarNoticeWindowTest, AUnitRowAndItsModifierLinesShowTheTypesPictureAndATypeWithoutOneShowsNoBox)
{
    auto* cavalry = worldtestsupport::NewRecord<Game::UnitType>("cavalry");
    cavalry->iconName = scriptrt::StringNew("Cavalry");
    MakeWarWorld(2);
    database->unitTypes->Add(cavalry);
    database->icons = scriptrt::List<VantoEngine::Sprite*>::New();
    VantoEngine::Sprite* picture =
        VantoEngine::Sprite::Create(VantoEngine::Texture2D::New(2, 2), VantoEngine::Rect::New(0.0f, 0.0f, 2.0f, 2.0f),
                                    VantoEngine::Vector2{0.5f, 0.5f});
    picture->set_name(scriptrt::StringNew("Cavalry"));
    database->icons->Add(picture);
    // The world index was built before the type and the picture came: they are matched as its build does.
    database->ResolveIcons();
    infantry->modifiers = scriptrt::List<Game::UnitModifier*>::New();
    infantry->modifiers->Add(Game::UnitModifier::New("cavalry", 2));
    StartHudOnWorld();
    War* war = nullptr;
    ASSERT_NE(nullptr, DeclaredOnPlayer(war));
    Panel()->Refresh();
    Game::UnitItem* plain = nullptr;
    Game::UnitItem* pictured = nullptr;
    for (int32_t i = 0; i < Panel()->items->Count(); ++i)
    {
        Game::UnitItem* item = (*Panel()->items)[i];
        (scriptrt::StringEquals(item->unitType->key, cavalry->key) ? pictured : plain) = item;
    }
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, pictured);
    EXPECT_EQ(picture, pictured->iconImage->get_sprite());
    EXPECT_TRUE(pictured->iconImage->get_enabled());
    EXPECT_FALSE(plain->iconImage->get_enabled()) << "no white box for a type without a picture";

    ASSERT_TRUE(plain->FillTooltip());
    Game::TooltipPanel* tooltip = Game::TooltipPanel::GetInstance();
    Game::TooltipLine* line = tooltip->GetLastLine();
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(picture, line->icon->get_sprite()) << "the line against the cavalry";
    EXPECT_TRUE(line->icon->get_gameObject()->get_activeSelf());
}

// The details through the driver on a front whose first cost is nothing and whose second is 5: the
// first row hides, the second shows what the player holds against it, red while short, never more
// than the need.
TEST_F(WarNoticeWindowTest, TheTappedDetailsHideANothingRequirementAndShowAShortfallInRed)
{
    MakeWarWorld(2);
    wars->cashPerDistanceUnit = 0.0f;
    wars->actionPointsPerDistanceUnit = 1000.0f;
    wars->actionPointCap = 5;
    StartHudOnWorld();
    War* war = nullptr;
    WarFront* front = DeclaredOnPlayer(war);
    ASSERT_NE(nullptr, front);
    ASSERT_EQ(0, front->GetWarCost1());
    ASSERT_EQ(5, front->GetWarCost2());
    VantoEngine::UI::Text* second = Notice()->secondRequirementLabel;
    struct Case
    {
        int32_t held;
        const char* shown;
        bool red;
    };
    for (const Case& c : {Case{2, "2/5", true}, Case{7, "5/5", false}})
    {
        SCOPED_TRACE(c.held);
        Game::IntValueModule::Of(N(1)->GetPrimaryModule())->SetValue(c.held);
        Tap("Details");
        EXPECT_FALSE(
            Notice()->firstRequirementLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(second->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
        EXPECT_EQ(c.shown, Utf8(second->get_text()));
        EXPECT_EQ(c.red ? WarNoticeWindow::kShortageColour : RequirementPanel::kMetColour, second->get_color());
    }
}

class RequirementPanelTest : public WarNoticeWindowTest
{
protected:
    static constexpr const char* kWonKey = "test.action.won";
    static constexpr const char* kLostKey = "test.action.lost";

    void SetUp() override
    {
        WarNoticeWindowTest::SetUp();
        m_Texts = VantoEngine::GameObject::New(scriptrt::StringNew("Texts"));
        m_Texts->SetActive(false);
        auto* table = m_Texts->AddComponent<Game::TextTable>();
        table->texts = Game::TextDictionary::New();
        for (const auto& [key, text] : {std::pair{Game::Keys::kRequirementEconomyKey, "E {0}/{1}"},
                                        std::pair{Game::Keys::kRequirementStateKey, "S {0}/{1}"},
                                        std::pair{Game::Keys::kRequirementCountKey, "Days "},
                                        std::pair{Game::Keys::kRequirementPercentKey, "Chance "},
                                        std::pair{kWonKey, "Won"}, std::pair{kLostKey, "Lost"}})
            table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        table->texts->Add(scriptrt::StringNew(Game::Keys::kWarNoticePreparationFormatKey),
                          scriptrt::StringNew("Prepare {0} days"));
        Game::TextTable::SetInstance(table);
    }

    void TearDown() override
    {
        Game::TextTable::SetInstance(nullptr);
        VantoEngine::Object::DestroyImmediate(m_Texts);
        WarNoticeWindowTest::TearDown();
    }

    RequirementPanel* Requirement() const { return Panel()->requirementPanel; }
    static bool Shown(const Game::RequirementPanelRow* row) { return row->row->get_activeSelf(); }
    static std::string Text(const Game::RequirementPanelRow* row) { return Utf8(row->text->get_text()); }
    static bool Met(const Game::RequirementPanelRow* row)
    {
        return row->text->get_color() == RequirementPanel::kMetColour;
    }

    // The notice of the computer's war on the player, with the player's side shown in the panel.
    FrontSide* PlayerSideShown()
    {
        War* war = nullptr;
        WarFront* front = DeclaredOnPlayer(war);
        if (front == nullptr)
            return nullptr;
        FrontSide* side = front->GetSideOf(N(1));
        EXPECT_EQ(side, Panel()->GetSideRecord());
        return side;
    }

    void Hold(int32_t economic, int32_t state)
    {
        Game::IntValueModule::Of(N(1)->GetPrimaryModule())->SetValue(economic);
        Game::IntValueModule::Of(N(1)->GetStateSet()->GetTreasury())->SetValue(state);
    }

    VantoEngine::GameObject* m_Texts = nullptr;
};

// The details name the front's extra preparation days in the table's format, whatever they were when
// the notice opened.
TEST_F(RequirementPanelTest, TheDetailsNameTheFrontsPreparationDaysInTheTablesFormat)
{
    WarFront* front = StartWithDeclaredFront();
    ASSERT_NE(nullptr, front);
    for (const int32_t days : {0, 3, 12})
    {
        front->SetExtraPreparation(days);
        Tap("Details");
        EXPECT_EQ("Prepare " + std::to_string(days) + " days", Utf8(Notice()->preparationLabel->get_text()));
        EXPECT_EQ(std::to_string(front->GetTransferDelay() + days), Utf8(Notice()->countLabel->get_text()));
    }
}

TEST_F(RequirementPanelTest, ASideWithoutItsActionShowsNoRequirement)
{
    StartWorldWithHud();
    FrontSide* side = PlayerSideShown();
    ASSERT_NE(nullptr, side);
    Notice()->RefreshItems();
    EXPECT_EQ(nullptr, Requirement()->GetRequirement());
    EXPECT_FALSE(Requirement()->get_gameObject()->get_activeSelf());
}

// A ready action: what the player holds against its two costs (10 and 100 per unit of a reward base
// of 3), and its chance; the button only while the first cost is covered.
TEST_F(RequirementPanelTest, AReadyActionShowsBothCostsAndTheChanceAndIsUsableOnceTheFirstIsCovered)
{
    StartWorldWithHud();
    FrontSide* side = PlayerSideShown();
    ASSERT_NE(nullptr, side);
    side->SetActionEnabled(true);
    side->GetAction()->Rescale(10);
    ASSERT_EQ(30, side->GetAction()->GetCost1());
    ASSERT_EQ(300, side->GetAction()->GetCost2());
    struct Case
    {
        int32_t economic, state;
        const char* economyText;
        bool economyMet;
        const char* stateText;
        bool stateMet;
    };
    for (const Case& c :
         {Case{12, 500, "E 12/30", false, "S 300/300", true}, Case{40, -5, "E 30/30", true, "S 0/300", false}})
    {
        SCOPED_TRACE(c.economic);
        Hold(c.economic, c.state);
        Notice()->RefreshItems();
        ASSERT_TRUE(Requirement()->get_gameObject()->get_activeSelf());
        EXPECT_EQ(side->GetAction(), Requirement()->GetRequirement());
        EXPECT_EQ(c.economyMet, Requirement()->GetButton()->get_interactable());
        EXPECT_EQ(c.economyText, Text(Requirement()->economyRow));
        EXPECT_EQ(c.economyMet, Met(Requirement()->economyRow));
        EXPECT_EQ(c.stateText, Text(Requirement()->stateRow));
        EXPECT_EQ(c.stateMet, Met(Requirement()->stateRow));
        EXPECT_TRUE(Shown(Requirement()->percentRow));
        EXPECT_EQ("Chance 50%", Text(Requirement()->percentRow));
        EXPECT_FALSE(Shown(Requirement()->countRow));
    }

    // Costs of nothing hide their rows; a sure chance hides the percent row.
    side->GetAction()->Rescale(0);
    side->GetAction()->chance = 1.0f;
    Notice()->RefreshItems();
    EXPECT_FALSE(Shown(Requirement()->economyRow));
    EXPECT_FALSE(Shown(Requirement()->stateRow));
    EXPECT_FALSE(Shown(Requirement()->percentRow));
    EXPECT_TRUE(Requirement()->GetButton()->get_interactable());
}

// Tapping the panel takes the side's action and shows its outcome as a popup (this session has no world
// index, so the use fails; the model's tests take the roll); while the action cools down the panel
// shows the days left alone, and a read-only panel takes nothing.
TEST_F(RequirementPanelTest, TappingTheRequirementShowsTheOutcomeAndACoolingActionShowsItsDaysLeft)
{
    StartWorldWithHud();
    FrontSide* side = PlayerSideShown();
    ASSERT_NE(nullptr, side);
    side->SetActionEnabled(true);
    Game::SideAction* action = side->GetAction();
    action->Rescale(10);
    action->successTitleKey = scriptrt::StringNew(kWonKey);
    action->successTextKey = scriptrt::StringNew(kWonKey);
    action->failureTitleKey = scriptrt::StringNew(kLostKey);
    action->failureTextKey = scriptrt::StringNew(kLostKey);
    Hold(40, 500);
    Notice()->RefreshItems();
    m_Driver->Frames(1);
    ASSERT_TRUE(Requirement()->GetButton()->get_interactable());

    Tap("Deployment/Requirement");
    Game::PopupWindow* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 5, "the outcome"));
    EXPECT_EQ("Lost", Utf8(popup->titleLabel->get_text()));
    m_Driver->Frames(1);
    m_Driver->Tap("MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First");
    ASSERT_TRUE(m_Driver->RunUntil([&] { return !popup->IsShown(); }, 5, "the outcome answered"));
    // Without a world index the action is not ready: the use fails before any cost or cooldown, and the
    // panel still offers it.
    EXPECT_EQ(40, Game::IntValueModule::Of(N(1)->GetPrimaryModule())->GetValue());
    EXPECT_EQ(500, Game::IntValueModule::Of(N(1)->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(0, action->GetCooldown());
    EXPECT_TRUE(Requirement()->GetButton()->get_interactable());

    action->SetCooldown(12);
    Notice()->RefreshItems();
    EXPECT_TRUE(Shown(Requirement()->countRow));
    EXPECT_EQ("Days 12", Text(Requirement()->countRow));
    EXPECT_TRUE(Met(Requirement()->countRow));
    for (Game::RequirementPanelRow* row :
         {Requirement()->economyRow, Requirement()->stateRow, Requirement()->percentRow})
        EXPECT_FALSE(Shown(row));
    EXPECT_FALSE(Requirement()->GetButton()->get_interactable());

    action->SetCooldown(0);
    Panel()->SetReadOnly(true);
    Panel()->ShowRequirementResult();
    m_Driver->Frames(3);
    EXPECT_FALSE(popup->IsShown()) << "a read-only panel takes nothing";
}
} // namespace warnoticewindowtests
