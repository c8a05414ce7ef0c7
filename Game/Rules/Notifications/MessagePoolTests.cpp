// The hint pool: sequential lists wrap, random lists draw from the pool's own generator (the game's
// generator untouched), the popup only while playing, and tagged entries found by trimmed keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Rules/Notifications/MessagePool.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace messagepooltests
{
using Game::HintGenerator;
using Game::MessagePool;
using Game::MessagePoolEntry;

// Exercises the hint lists at two levels: single entries drawn with a generator the test supplies,
// and a whole pool started on a prefab whose popups are recorded through a hook. Entries built
// here hold the same strings as keys and as messages, so they can be drawn from without a pool. A
// sequential draw moves the entry's NextIndex, so the order of calls within a test decides what
// each expectation sees.
MessagePoolEntry* MessagePoolTestEntry(const char* name, std::vector<const char*> messages, bool random = false)
{
    MessagePoolEntry* entry = MessagePoolEntry::New();
    entry->Name = scriptrt::StringNew(name);
    entry->IsRandom = random;
    for (const char* message : messages)
    {
        entry->MessageKeys->Add(scriptrt::StringNew(message));
        entry->Messages->Add(scriptrt::StringNew(message));
    }
    return entry;
}

// Sequential draws go on from where the entry stands: five draws over three messages leave
// NextIndex at 2, and a further call would begin with the third message.
std::vector<std::string> MessagePoolDraws(MessagePoolEntry* entry, HintGenerator& generator, int count)
{
    std::vector<std::string> drawn;
    for (int i = 0; i < count; ++i)
        drawn.push_back(scriptrt::StringToUTF8(entry->NextMessage(generator)));
    return drawn;
}

TEST(MessagePoolEntry, ASequentialListWrapsToItsFirstMessage)
{
    HintGenerator generator;
    MessagePoolEntry* entry = MessagePoolTestEntry("tips", {"one", "two", "three"});
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three", "one", "two"}), MessagePoolDraws(entry, generator, 5));
    // The last valid index is 2, so 7 must lead back to "one" instead of reading outside the list.
    entry->NextIndex = 7; // designer data past the end starts again
    EXPECT_EQ("one", scriptrt::StringToUTF8(entry->NextMessage(generator)));
    // An empty list has nothing to wrap to and yields an empty string.
    EXPECT_EQ("", scriptrt::StringToUTF8(MessagePoolTestEntry("none", {})->NextMessage(generator)));
}

// The engine's generator is reached through its natives.
class MessagePoolEntryTest : public gametestsupport::GameEngineTest
{
};

TEST_F(MessagePoolEntryTest, ARandomListRepeatsWithItsSeedAndLeavesTheGamesGeneratorAlone)
{
    MessagePoolEntry* entry = MessagePoolTestEntry("tips", {"a", "b", "c", "d"}, true);
    // A fixed seed gives the game's generator a known state, copied before the draws and compared
    // after them.
    VantoEngine::Random::InitState(11);
    const VantoEngine::Random::State before = VantoEngine::Random::get_state();
    HintGenerator first(42);
    // Both generators share a seed and draw from the same entry, so equal results also show that a
    // random draw depends on nothing the first run left in the entry.
    HintGenerator second(42);
    const std::vector<std::string> drawn = MessagePoolDraws(entry, first, 40);
    EXPECT_EQ(drawn, MessagePoolDraws(entry, second, 40));
    // If draws are even, 40 of them miss a given message with a chance of 0.75^40, about 1 in
    // 100,000; the fixed seed keeps the outcome the same on each run.
    for (const char* message : {"a", "b", "c", "d"})
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), message), drawn.end()) << message;
    const VantoEngine::Random::State after = VantoEngine::Random::get_state();
    EXPECT_EQ(before.s0, after.s0);
    EXPECT_EQ(before.s3, after.s3);
    // Random draws leave the sequential position alone.
    EXPECT_EQ(0, entry->NextIndex);
}

class MessagePoolTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        // The vector is static and outlives each test, so it is emptied before the hook can add to
        // it.
        s_Shown.clear();
        // The lambda captures nothing and so can only reach static storage. A null message is
        // recorded as "(none)", which keeps it apart from an empty text.
        Game::PopupScreens::Hooks.showMessage = [](scriptrt::String* title, scriptrt::String* message)
        {
            s_Shown.push_back(scriptrt::StringToUTF8(title) + "|" +
                              (message != nullptr ? scriptrt::StringToUTF8(message) : "(none)"));
        };
    }

    void TearDown() override
    {
        // The hooks are static too; left in place, this one would go on recording for later tests.
        Game::PopupScreens::Hooks = {};
        DescribedGameTest::TearDown();
    }

    MessagePool* MakePool()
    {
        NovaBehaviour& native = MakePrefab(MessagePool::StaticClass(), "Hints", false);
        auto* pool = static_cast<MessagePool*>(native.GetInstance());
        pool->TitleKey = scriptrt::StringNew("Hint");
        pool->Entries = scriptrt::List<MessagePoolEntry*>::New();
        // The doubled backslash puts a backslash and an n in the key, two characters that the pool
        // has to turn into one line break.
        pool->Entries->Add(MessagePoolTestEntry("war", {"First\\nline", "Second"}));
        pool->Entries->Add(MessagePoolTestEntry("peace", {"Calm"}));
        pool->Entries->Add(MessagePoolTestEntry("war", {"Other"}));
        // With the messages emptied, whatever a test reads from them later was put there by the
        // pool itself, from the keys.
        for (int32_t i = 0; i < pool->Entries->Count(); ++i)
            (*pool->Entries)[i]->Messages->Clear();
        // Title and entries are filled in before activation and Start, so the pool finds its lists
        // complete when it prepares them.
        native.GetGameObject().Activate();
        pool->Start();
        return pool;
    }

    static inline std::vector<std::string> s_Shown;
};

TEST_F(MessagePoolTest, ShowOnlyWhilePlayingAndTheLastMatchingListsMessage)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 3));
    MessagePool* pool = MakePool();
    EXPECT_EQ(pool, MessagePool::GetInstance());
    EXPECT_EQ("First\nline", scriptrt::StringToUTF8((*(*pool->Entries)[0]->Messages)[0]))
        << "the marker is a line break";
    // Each call draws from both "war" lists: the first gives its two messages in turn and is back
    // at 0, the other gives "Other" twice. The later list's message is the one shown.
    pool->Show(scriptrt::StringNew("war"));
    pool->Show(scriptrt::StringNew("war"));
    // A name without a list still opens the popup, with a null message.
    pool->Show(scriptrt::StringNew("nothing"));
    EXPECT_EQ((std::vector<std::string>{"Hint|Other", "Hint|Other", "Hint|(none)"}), s_Shown);
    EXPECT_EQ(0, (*pool->Entries)[0]->NextIndex) << "both war lists advanced, the first wrapped";
    // Emptied so that the last check sees only what is shown after the session has been prepared
    // for scene 0.
    s_Shown.clear();
    m_Session->PrepareForScene(0, nullptr, nullptr);
    pool->Show(scriptrt::StringNew("peace"));
    EXPECT_TRUE(s_Shown.empty());
}

// The pool is made directly, without prefab or Start, so the search has to work on the keys alone.
TEST(MessagePool, TaggedEntriesAreFoundByTheirTrimmedKeysOncePerKey)
{
    auto* pool = static_cast<MessagePool*>(scriptrt::ObjectNew(MessagePool::StaticClass()));
    pool->Entries = scriptrt::List<MessagePoolEntry*>::New();
    pool->Entries->Add(MessagePoolTestEntry("land", {"  infantry\t", "armour"}));
    pool->Entries->Add(MessagePoolTestEntry("sea", {"fleet"}));
    pool->Entries->Add(MessagePoolTestEntry("twice", {"infantry", " infantry "}));
    auto* found = scriptrt::List<scriptrt::String*>::New();
    // The result has one name per matching key, not per entry: "land" matches once despite its
    // spaces and tab, "twice" matches with both its keys, "sea" not at all.
    pool->CollectTaggedEntries(found, scriptrt::StringNew("infantry"));
    std::vector<std::string> names;
    for (int32_t i = 0; i < found->Count(); ++i)
        names.push_back(scriptrt::StringToUTF8((*found)[i]));
    EXPECT_EQ((std::vector<std::string>{"land", "twice", "twice"}), names);
}
} // namespace messagepooltests
