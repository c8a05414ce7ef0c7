// The nation option row over the built HUD's session: its effect items made as an option needs them and
// kept (the surplus hidden), the effect's text and the timed note appended to the caption in that order,
// the marker of an effect on the target, and a tap on a row whose entry is not one of its panel's five
// doing nothing.

#include <gtest/gtest.h>

#include <string>

#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Nation/NationOptionPanel.h"
#include "Game/UI/Nation/OptionEntry.h"
#include "Game/UI/Nation/OptionRow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace optionrowtests
{
using screentestsupport::Utf8;

// Holds a row wired by hand: its label, container and prefab are built in SetUp, and each test
// then drives it through SetEntry and reads the items back.
class OptionRowTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        // The row's label, container and prefab all hang under this one kept object.
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Option")));
        row = holder->AddComponent<Game::OptionRow>();
        row->titleLabel = Game::Authoring::Label("Title", holder->get_transform(), {0.0f, 0.0f, 200.0f, 24.0f}, "");
        VantoEngine::GameObject* container = Game::Authoring::RectObject("Items", holder->get_transform());
        row->itemContainer = container->get_transform();
        // The prefab sits beside the container and is not in the row's item list, so ShownItems
        // counts only the copies made from it.
        row->itemPrefab =
            Game::Authoring::BuildActionRow("Item", holder->get_transform(), {0.0f, 0.0f, 200.0f, 24.0f}, nullptr);
    }

    // Kind and key are the same for every effect made here, so the captions of two items differ
    // only by what the row appends. A null text leaves targetText null, which the row treats as
    // nothing to append.
    static Game::NationActionDefinition* Effect(const char* text, int32_t tracking, bool onTarget)
    {
        Game::NationActionDefinition* effect = Game::NationActionDefinition::New();
        effect->kind = 7;
        effect->key = scriptrt::StringNew("Value");
        effect->targetText = text != nullptr ? scriptrt::StringNew(text) : nullptr;
        effect->tracking = tracking;
        effect->actsOnTarget = onTarget;
        return effect;
    }

    // The effects list is always created, so an empty initializer gives an entry with a list of
    // length zero and not one without a list.
    static Game::OptionEntry* Entry(std::initializer_list<Game::NationActionDefinition*> effects, int32_t id = 0)
    {
        Game::OptionEntry* entry = Game::OptionEntry::New(scriptrt::StringNew("option"), id);
        entry->effects = scriptrt::List<Game::NationActionDefinition*>::New();
        for (Game::NationActionDefinition* effect : effects)
            entry->effects->Add(effect);
        return entry;
    }

    // Needs a row that has already shown an entry with at least one effect, since the item list is
    // null until then. It reads each item's own active flag, the one Refresh sets.
    int32_t ShownItems() const
    {
        int32_t shown = 0;
        for (int32_t i = 0; i < row->items->Count(); ++i)
            shown += (*row->items)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return shown;
    }

    std::string Caption(int32_t index) const { return Utf8((*row->items)[index]->titleText->get_text()); }

    Game::OptionRow* row = nullptr;
};

TEST_F(OptionRowTest, AnOptionWithMoreEffectsMakesTheMissingItemsAndOneWithFewerHidesTheSurplus)
{
    row->SetEntry(Entry({Effect(nullptr, 0, false)}));
    ASSERT_EQ(1, row->items->Count());
    // One item exists and three are needed, so Refresh adds two and reuses the first.
    row->SetEntry(Entry({Effect(nullptr, 0, false), Effect(nullptr, 0, false), Effect(nullptr, 0, false)}));
    EXPECT_EQ(3, row->items->Count()) << "exactly the two missing items are made";
    EXPECT_EQ(3, ShownItems());
    // The last item is one of those added later, so this checks that a copy is moved under the
    // container.
    EXPECT_EQ(row->itemContainer, (*row->items)[2]->get_transform()->get_parent());
    row->SetEntry(Entry({Effect(nullptr, 0, false)}));
    EXPECT_EQ(3, row->items->Count()) << "kept for later";
    EXPECT_EQ(1, ShownItems());
    // This entry's effects are left as New makes them, so the count comes from an entry the test
    // gave no effects.
    row->SetEntry(Game::OptionEntry::New(scriptrt::StringNew("none"), 0));
    EXPECT_EQ(0, ShownItems()) << "an option without effects";
    EXPECT_EQ("none", Utf8(row->titleLabel->get_text()));
}

TEST_F(OptionRowTest, TheEffectsTextAndTheTimedNoteFollowTheCaptionTextFirst)
{
    row->SetEntry(Entry({Effect(nullptr, 0, false)}));
    // Taken from an effect with neither text nor tracking, as the base the later captions are
    // compared with.
    const std::string plain = Caption(0);
    row->SetEntry(
        Entry({Effect(nullptr, 0, false), Effect("allies", Game::NationActionDefinition::kTrackingTimed, true),
               Effect("allies", 0, false)}));
    // Item 0 is set up here for the second time, so this also checks that a refresh does not
    // lengthen a caption it has written before.
    EXPECT_EQ(plain, Caption(0)) << "no text and mode 0: the caption as the item's set-up wrote it";
    // Both appends apply: the text goes in first, and the second fill then takes the extended
    // caption as its start.
    EXPECT_EQ(plain + " (allies) (option.note.timed)", Caption(1));
    EXPECT_EQ(plain + " (allies)", Caption(2));
    EXPECT_TRUE((*row->items)[1]->marker->get_activeSelf()) << "an effect on the target";
    EXPECT_FALSE((*row->items)[2]->marker->get_activeSelf());
}

TEST_F(OptionRowTest, ARowWhoseEntryIsNotOneOfItsPanelsFiveDoesNothing)
{
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Panel")));
    auto* panel = holder->AddComponent<Game::NationOptionPanel>();
    auto* options = scriptrt::List<Game::OptionEntry*>::New();
    for (int32_t i = 0; i < Game::NationOptionPanel::kEntryCount; ++i)
        options->Add(Game::OptionEntry::New(scriptrt::StringNew("choice"), i));
    panel->SetOptions(m_Session->GetPlayerNation(), options);
    // The row's tap is only meaningful against an open panel, so the test stops here if it did not
    // open.
    ASSERT_TRUE(panel->IsShown());
    row->SetPanel(panel);
    // This entry has id 0 like the panel's first choice but is a separate object, so an equal id
    // alone must not make it a choice.
    row->SetEntry(Entry({}));
    row->OnClick();
    EXPECT_TRUE(panel->IsShown()) << "a foreign entry is no choice";
}
} // namespace optionrowtests
