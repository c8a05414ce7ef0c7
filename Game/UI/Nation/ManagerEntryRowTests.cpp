// The manager entry row: which value boxes show, the count, the flag object, the sub-row pool that is
// reused and grown, a description that cannot be filled (shown as it stands, logged once naming the entry,
// never another entry's text), and a click that selects the entry in the session's manager and refreshes the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Rules/Entries/EntryManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/ManagerEntryRow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace managerentryrowtests
{
using Game::ManagerEntry;
using Game::ManagerEntryRow;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Gives the session an entry manager of its own, because a click looks for the manager there and
// not on the row or window.
class ManagerEntryRowTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be up before the session and canvas are taken from it.
        ScreenTest::SetUp();
        m_Session = Session();
        m_Canvas = ScreenCanvas();
        GameObject* managerObject = Keep(GameObject::New(scriptrt::StringNew("Entries")));
        m_Manager = managerObject->AddComponent<Game::EntryManager>();
        m_Session->SetEntryManager(m_Manager);
    }

    // Builds a row with the scene references its code requires, as a scene would deliver it, and
    // returns it active and without an entry.
    ManagerEntryRow* Row()
    {
        GameObject* holder = Game::Authoring::RectObject("Row", m_Canvas->get_transform());
        // Off until the references are set, so nothing that runs on activation meets a half-wired
        // row.
        holder->SetActive(false);
        auto* row = holder->AddComponent<ManagerEntryRow>();
        VantoEngine::Transform* parent = holder->get_transform();
        row->nameLabel = Game::Authoring::Label("Name", parent, {0, 0, 80, 20}, "");
        row->descriptionLabel = Game::Authoring::Label("Description", parent, {0, 20, 80, 20}, "");
        // Pointers to the members let one loop fill both sets. Each label becomes a child of the
        // box with the same index, so switching a box off hides its number too.
        VantoEngine::UI::Text** labels[] = {&row->valueLabel1, &row->valueLabel2, &row->valueLabel3, &row->valueLabel4};
        GameObject** boxes[] = {&row->valueBox1, &row->valueBox2, &row->valueBox3, &row->valueBox4};
        for (int i = 0; i < 4; ++i)
        {
            *boxes[i] = Game::Authoring::RectObject("Box", parent);
            *labels[i] = Game::Authoring::Label("Value", (*boxes[i])->get_transform(), {0, 0, 40, 20}, "");
        }
        row->countLabel = Game::Authoring::Label("Count", parent, {0, 40, 40, 20}, "");
        row->flagObject = Game::Authoring::RectObject("Flag", parent);
        GameObject* subPrefab = Keep(Game::Authoring::RectObject("SubRow", nullptr));
        // Copies of an inactive prefab start inactive, so the sub-rows counted as active below
        // were switched on by the row.
        subPrefab->SetActive(false);
        auto* sub = subPrefab->AddComponent<Game::ManagerSubRow>();
        // The sub-row's value label stays null, which SetItem allows.
        sub->textLabel = Game::Authoring::Label("Text", subPrefab->get_transform(), {0, 0, 80, 20}, "");
        row->subRowPrefab = sub;
        row->subRowParent = Game::Authoring::RectObject("SubRows", parent)->get_transform();
        // Activated last, when the whole row is wired.
        holder->SetActive(true);
        return row;
    }

    // Makes an entry with a description without placeholders, which needs no arguments and cannot
    // fail, so only tests that set their own format deal with filling. Sub-item i has the text
    // "part i" and the value i.
    static ManagerEntry* Entry(const char* name, int32_t subItems = 0)
    {
        ManagerEntry* entry = ManagerEntry::New(name);
        entry->descriptionFormat = scriptrt::StringNew("plain");
        for (int32_t i = 0; i < subItems; ++i)
            entry->subItems->Add(Game::ManagerSubItem::New((std::string("part ") + std::to_string(i)).c_str(), i));
        return entry;
    }

    static std::vector<bool> Boxes(const ManagerEntryRow* row)
    {
        // In box order 1 to 4, matching the order of the expected lists.
        return {row->valueBox1->get_activeSelf(), row->valueBox2->get_activeSelf(), row->valueBox3->get_activeSelf(),
                row->valueBox4->get_activeSelf()};
    }

    // Counts the sub-rows switched on themselves, whatever the state of their parents; the pool
    // size alone would include the hidden ones.
    static int32_t ActiveSubRows(const ManagerEntryRow* row)
    {
        int32_t active = 0;
        for (int32_t i = 0; i < row->GetSubRows()->Count(); ++i)
            active += (*row->GetSubRows())[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return active;
    }

    Game::GameSession* m_Session = nullptr;
    Game::EntryManager* m_Manager = nullptr;
    GameObject* m_Canvas = nullptr;
};

TEST_F(ManagerEntryRowTest, OnlyTheBoxesOfValuesThatAreNotZeroShowWithTheCountAndTheFlagObjectFollowsTheFlag)
{
    // Each case names four values and the boxes they should open. The second one holds -2, which
    // counts as a value to show, and the third opens all four.
    struct Case
    {
        int32_t first, second, fourth, fifth;
        std::vector<bool> boxes;
    };
    // Box 1 shows the second value, boxes 2 and 3 the fourth and fifth, box 4 the first.
    const Case cases[] = {{0, 5, 0, 0, {true, false, false, false}},
                          {7, 0, 0, -2, {false, false, true, true}},
                          {1, 2, 3, 4, {true, true, true, true}}};
    // One row serves all the cases, so box 1, opened by the first case, has to close again in the
    // second.
    ManagerEntryRow* row = Row();
    for (const Case& c : cases)
    {
        ManagerEntry* entry = Entry("Entry");
        entry->first = c.first;
        entry->second = c.second;
        entry->fourth = c.fourth;
        entry->fifth = c.fifth;
        entry->count = 2;
        row->SetEntry(entry, nullptr);
        EXPECT_EQ(c.boxes, Boxes(row)) << c.first << " " << c.second << " " << c.fourth << " " << c.fifth;
        EXPECT_EQ("2", Utf8(row->countLabel->get_text()));
    }
    // Still the last case, 1, 2, 3, 4: label 1 holds the second value and label 4 the first, which
    // proves the crossed order by number and not just by visibility.
    EXPECT_EQ("2", Utf8(row->valueLabel1->get_text()));
    EXPECT_EQ("1", Utf8(row->valueLabel4->get_text()));
    // The object marks entries whose flag is not set, so it is on here and goes off for the
    // flagged one.
    EXPECT_TRUE(row->flagObject->get_activeSelf());
    ManagerEntry* flagged = Entry("Flagged");
    flagged->flag = true;
    row->SetEntry(flagged, nullptr);
    EXPECT_FALSE(row->flagObject->get_activeSelf());
}

// One row shows 5, then 3, then 7 sub-items, which covers creating, hiding and growing.
TEST_F(ManagerEntryRowTest, SubRowsAreReusedAndTheirPoolGrowsOnlyWhenMoreAreNeeded)
{
    ManagerEntryRow* row = Row();
    row->SetEntry(Entry("Five", 5), nullptr);
    ASSERT_EQ(5, row->GetSubRows()->Count());
    // Remembered to prove that the shorter entry reuses the same object; an equal count alone
    // could also come from rows made anew.
    Game::ManagerSubRow* first = (*row->GetSubRows())[0];

    row->SetEntry(Entry("Three", 3), nullptr);
    // Two sub-rows are only switched off, so the pool still holds 5.
    EXPECT_EQ(5, row->GetSubRows()->Count());
    EXPECT_EQ(3, ActiveSubRows(row));
    EXPECT_EQ(first, (*row->GetSubRows())[0]);

    row->SetEntry(Entry("Seven", 7), nullptr);
    // The five old ones are used again and two are added.
    EXPECT_EQ(7, row->GetSubRows()->Count());
    EXPECT_EQ(7, ActiveSubRows(row));
    // Index 6 is the last of the new sub-rows, so its text shows that the added ones are filled as
    // well.
    EXPECT_EQ("part 6", Utf8((*row->GetSubRows())[6]->textLabel->get_text()));
}

TEST_F(ManagerEntryRowTest, ADescriptionThatCannotBeFilledShowsAsItStandsAndIsLoggedOnceNamingTheEntry)
{
    ManagerEntryRow* row = Row();
    ManagerEntry* good = Entry("Good");
    good->descriptionFormat = scriptrt::StringNew("{0} gained");
    good->arguments->Add(scriptrt::StringNew("Aland"));
    // A well-filled description is shown first, so that a stale text would be there to see if the
    // broken entry left the label alone.
    row->SetEntry(good, nullptr);
    ASSERT_EQ("Aland gained", Utf8(row->descriptionLabel->get_text()));

    LogCapture log;
    ManagerEntry* broken = Entry("Broken");
    // Two placeholders and no arguments: the format cannot be filled.
    broken->descriptionFormat = scriptrt::StringNew("{0} and {1}");
    broken->count = 3;
    row->SetEntry(broken, nullptr);
    // The second showing of the same entry fails again but must not add a second line.
    row->SetEntry(broken, nullptr);

    EXPECT_EQ("{0} and {1}", Utf8(row->descriptionLabel->get_text()))
        << "shown as it stands, not the last entry's description";
    // The name is written before the description and the count after it, so the count is the proof
    // that a failure does not stop the rest.
    EXPECT_EQ("Broken", Utf8(row->nameLabel->get_text()));
    EXPECT_EQ("3", Utf8(row->countLabel->get_text())) << "the row goes on";
    // Only messages with the quoted name are counted, so unrelated log output does not disturb the
    // result.
    size_t lines = 0;
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find("\"Broken\"") != std::string::npos)
            ++lines;
    EXPECT_EQ(1u, lines);
}

TEST_F(ManagerEntryRowTest, AClickSelectsTheEntryInTheSessionsManagerAndRefreshesTheWindowsRows)
{
    ManagerEntryRow* row = Row();
    ManagerEntry* entry = Entry("Chosen");
    m_Manager->entries->Add(entry);
    // The window stays inactive: the row calls its refresh directly, which does not depend on the
    // window being shown.
    GameObject* windowObject = Keep(Game::Authoring::RectObject("ManagerList", nullptr));
    windowObject->SetActive(false);
    auto* window = windowObject->AddComponent<Game::ManagerListWindow>();
    window->rows = scriptrt::List<ManagerEntryRow*>::New();
    window->rows->Add(row);
    // The row has to know the window, or the click would select without refreshing.
    row->SetEntry(entry, window);

    entry->count = 9; // changed by the selection's consequences; the refresh shows it
    // The row copied the count before it was changed, so a 9 on the label can come only from the
    // refresh that the click sets off.
    row->OnClick();

    EXPECT_EQ(entry, m_Manager->GetSelected());
    EXPECT_EQ("9", Utf8(row->countLabel->get_text()));
}
} // namespace managerentryrowtests
