// Binding 200 item entry cards on one frame (the item tree window's worst case: every card of a big
// tree bound afresh, then the canvases' rebuild pass), beside the plain loop a screen would otherwise
// write over the same built cards: the name and the two cost figures set straight on their labels,
// then the same rebuild pass. Each iteration binds the cards to the other of two entry sets, so that
// every text changes.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Items/ItemEntryCard.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Items/ItemsTheme.h"
#include "Runtime/Graphics/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace
{
// Measures how fast 200 built cards take new contents. EntryViewBenchScene builds a session, a
// player nation, a canvas, the cards and two lists of entries, where index i in either list
// belongs to card i. Both benchmarks flip between the lists on each iteration and end it with the
// canvases' pass; one goes through Bind, the other writes three labels itself. The scene is made
// after the engine, so it is torn down while the engine still stands.
constexpr int kEntryViewBenchCards = 200;

struct EntryViewBenchScene
{
    EntryViewBenchScene()
    {
        ::RectTransform::InitializeClass();
        // Made returns an inactive object. The session's object stays inactive, while the nation's
        // is switched on once its component is in place.
        session = Made("Session")->AddComponent<Game::GameSession>();
        session->MakeCurrent();
        VantoEngine::GameObject* nationObject = Made("Player");
        player = nationObject->AddComponent<Game::Nation>();
        nationObject->SetActive(true);
        session->SetPlayerNation(player);
        canvas = Game::Authoring::Canvas("Cards");
        objects.push_back(canvas);
        namespace Theme = Game::Authoring::Theme;
        for (int i = 0; i < kEntryViewBenchCards; ++i)
        {
            // Four cards to a row, rows 12 units apart: card 5 sits in column 1 of row 1, and card
            // 199 in column 3 of row 49 at y = 588.
            const float x = static_cast<float>(i % 4) * Theme::kItemCardWidth;
            const float y = static_cast<float>(i / 4) * 12.0f;
            cards.push_back(Game::Authoring::BuildItemEntryCard(
                canvas->get_transform(), {x, y, Theme::kItemCardWidth, Theme::kItemCardHeight}, nullptr));
            for (int set = 0; set < 2; ++set)
            {
                Game::ItemNode* node = Game::ItemNode::New();
                node->key = scriptrt::StringNew(("item" + std::to_string(i) + "_" + std::to_string(set)).c_str());
                node->name = node->key;
                node->id = 2000 + i;
                // The set number shifts both costs, so they differ between the two entries of
                // every card: card 6 gets 16 and 7 in set 0, then 17 and 1 in set 1, where the
                // remainder wraps.
                node->fixedResourceCost = 10 + i + set;
                node->fixedPrimaryCost = 1 + (i + set) % 7;
                node->duration = 5 + set;
                node->level = i % 4;
                Game::NationItemEntry* entry = Game::NationItemEntry::NewTemplate(node);
                entry->nation = player;
                entries[set].push_back(entry);
            }
        }
        // Runs the pass once here, so that the first one over the new cards is not charged to the
        // first iteration.
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    ~EntryViewBenchScene()
    {
        // Cards are unbound before any object is destroyed. This also runs on cards that were
        // never bound, as in the plain benchmark.
        for (Game::ItemEntryView* card : cards)
            card->Unbind();
        // Newest first: the canvas goes, then the nation, then the session. CleanupClass follows
        // once they are gone, mirroring InitializeClass in the constructor.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            VantoEngine::Object::DestroyImmediate(*it);
        ::RectTransform::CleanupClass();
    }
    VantoEngine::GameObject* Made(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        objects.push_back(made);
        return made;
    }

    std::vector<VantoEngine::GameObject*> objects;
    Game::GameSession* session = nullptr;
    Game::Nation* player = nullptr;
    VantoEngine::GameObject* canvas = nullptr;
    std::vector<Game::ItemEntryView*> cards;
    Game::GameList<Game::NationItemEntry*> entries[2];
};

void BM_ItemEntryCardsBoundOnOneFrame(benchmark::State& state)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    EntryViewBenchScene scene;
    int set = 0;
    for (auto _ : state)
    {
        // The first iteration uses set 1, the second set 0, and so on.
        set = 1 - set;
        for (int i = 0; i < kEntryViewBenchCards; ++i)
            scene.cards[i]->Bind(scene.entries[set][i]);
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kEntryViewBenchCards);
    // After the loop, set still names the list bound last, so the first card must hold that list's
    // first entry.
    if (scene.cards[0]->GetEntry() != scene.entries[set][0] || scene.cards[0]->GetDisplayType() != 0)
        state.SkipWithError("the cards are not bound");
}
BENCHMARK(BM_ItemEntryCardsBoundOnOneFrame)->Unit(benchmark::kMicrosecond);

// Reference: the name and the two cost figures written straight on the same cards' labels.
void BM_PlainCardTextsSetOnOneFrame(benchmark::State& state)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    EntryViewBenchScene scene;
    int set = 0;
    for (auto _ : state)
    {
        set = 1 - set;
        for (int i = 0; i < kEntryViewBenchCards; ++i)
        {
            // These cards are never bound: the inner loop times just the three lookups, the number
            // formatting and the label writes.
            Game::ItemEntryView* card = scene.cards[i];
            Game::NationItemEntry* entry = scene.entries[set][i];
            card->nameText->set_text(entry->GetDisplayName());
            card->moneyRow->set_text(Game::ScreenText::Number(entry->GetItemResourceCost(scene.player)));
            card->actionPointRow->set_text(Game::ScreenText::Number(entry->GetItemPrimaryCost(scene.player)));
        }
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    state.SetItemsProcessed(state.iterations() * kEntryViewBenchCards);
}
BENCHMARK(BM_PlainCardTextsSetOnOneFrame)->Unit(benchmark::kMicrosecond);
} // namespace
