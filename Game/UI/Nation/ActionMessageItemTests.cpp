// The action row as the builder makes it: the words the module of the action's kind gives it, the
// developer-only rule of hidden modules, an explicit text in place of the module's words, the nation's
// name after the title, and the bloc-member rule that hides rows naming no member of another's bloc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemWidgetBuilders.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace actionmessageitemtests
{
using Game::ActionMessageItem;
using Game::NationActionDefinition;
using VantoEngine::GameObject;

// Differs from the four kinds with rules of their own (4, 22, 25 and 28), so a row of this kind
// tests only the module's part of Setup.
constexpr int32_t kTaxKind = 7;

using screentestsupport::Utf8;

// Builds rows, actions and a one-module catalog for the tests, and undoes the state that would
// outlive a test: the debug mask, the sessionless world and the sprites.
class ActionMessageItemTest : public screentestsupport::ScreenTest
{
protected:
    void TearDown() override
    {
        // The mask is shared by all tests in the process; left set, it would show hidden modules'
        // rows in the next one.
        Game::DebugOptions::SetMask(0);
        Game::SetSessionlessModuleWorld({});
        for (VantoEngine::Sprite* sprite : m_Sprites)
        {
            // The texture is fetched while the sprite still lives, since afterwards there would be
            // no way to reach it.
            VantoEngine::Texture2D* texture = sprite->get_texture();
            VantoEngine::Object::DestroyImmediate(sprite);
            VantoEngine::Object::DestroyImmediate(texture);
        }
        ScreenTest::TearDown();
    }

    // An awake row; without a flag holder when `withFlag` is false.
    ActionMessageItem* Row(bool withFlag = true)
    {
        // One canvas serves all rows of a test.
        if (m_Canvas == nullptr)
            m_Canvas = ScreenCanvas();
        ActionMessageItem* row =
            Game::Authoring::BuildActionRow("Row", m_Canvas->get_transform(), {0, 0, 200, 16}, nullptr);
        if (!withFlag)
        {
            // With the holder destroyed and both fields cleared, Setup takes the branch that adds
            // the nation's name to the title.
            VantoEngine::Object::DestroyImmediate(row->flagObject);
            row->flagObject = nullptr;
            row->flagImage = nullptr;
        }
        // Setup can only deactivate a row, so it must be active beforehand for activeSelf to tell
        // shown from hidden.
        row->get_gameObject()->SetActive(true);
        return row;
    }

    // `named` goes into targetText, the first text by which ShouldHide looks for a nation; the
    // action's own name is not set here.
    static NationActionDefinition* Action(int32_t kind, const char* key, const char* named = nullptr)
    {
        NationActionDefinition* action = NationActionDefinition::New();
        action->kind = kind;
        action->key = scriptrt::StringNew(key);
        action->amount = 5.0f;
        if (named != nullptr)
            action->targetText = scriptrt::StringNew(named);
        return action;
    }

    // The session's module templates: the tax kind, hidden or not, whose "Tax" field is named "Taxes".
    void TaxTemplate(Game::GameSession* session, bool hidden)
    {
        // The catalog sits below the interface root, and the session is handed only that root,
        // once the module is in place.
        GameObject* root = Keep(Game::Authoring::RectObject("Interface", nullptr));
        GameObject* holder = Game::Authoring::RectObject("Templates", root->get_transform());
        auto* templates = holder->AddComponent<Game::NationModuleTemplates>();
        Game::NationModule* module = Game::NationModule::NewDefault();
        module->kind = kTaxKind;
        // The one thing that differs between the hidden and the ordinary module.
        module->debugOnly = hidden;
        module->displayName = scriptrt::StringNew("Treasury");
        module->fieldInfos = scriptrt::List<Game::ModuleFieldInfo*>::New();
        // The field's name is what an action's key must match: "Tax" is described as "Taxes",
        // while "Unknown" finds nothing.
        Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(scriptrt::StringNew("Tax"));
        info->displayName = scriptrt::StringNew("Taxes");
        module->fieldInfos->Add(info);
        templates->templates->Add(module);
        session->SetInterfaceRoot(root);
    }

    // Each sprite is recorded for TearDown, which destroys it together with its texture.
    VantoEngine::Sprite* Sprite()
    {
        m_Sprites.push_back(Game::Authoring::HudBuilder::FlatSprite());
        return m_Sprites.back();
    }

    GameObject* m_Canvas = nullptr;
    std::vector<VantoEngine::Sprite*> m_Sprites;
};

// Runs the same action under both masks. The row is active only with the option set, yet reports
// its module as hidden either way.
TEST_F(ActionMessageItemTest, AHiddenModulesActionIsShownOnlyWithTheDeveloperOption)
{
    TaxTemplate(Session(), true);
    for (const int32_t mask : {0, Game::DebugOptions::kShowHiddenModules})
    {
        Game::DebugOptions::SetMask(mask);
        ActionMessageItem* row = Row();
        row->Setup(Action(kTaxKind, "Tax"), 0.0f, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(row->IsModuleHidden());
        EXPECT_EQ(mask != 0, row->get_gameObject()->get_activeSelf()) << "mask " << mask;
        // With mask 0 Setup returned before Apply, so there are no texts to look at.
        if (mask == 0)
            continue;
        EXPECT_EQ("Taxes", Utf8(row->titleText->get_text())) << "the module's words";
        EXPECT_FALSE(Utf8(row->detailText->get_text()).empty());
        // A new row starts with `extra` true; false shows that Setup got past the hidden-module
        // return.
        EXPECT_FALSE(row->GetExtra());
    }
}

// A missing description costs the row its words, not its place: it stays active, and the single
// warning carries the module's display name and the action's key.
TEST_F(ActionMessageItemTest, AnActionTheModuleCannotDescribeIsLoggedAndStillShown)
{
    TaxTemplate(Session(), false);
    ActionMessageItem* row = Row(false);
    // Made after the row, so that only messages from Setup are counted.
    LogCapture log;
    row->Setup(Action(kTaxKind, "Unknown"), 0.0f, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(row->get_gameObject()->get_activeSelf());
    ASSERT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.Messages()[0].text.find("Treasury / Unknown")) << log.Messages()[0].text;
}

// The same listed action is set up twice, with and without a text, to show that the text alone
// keeps the row visible.
TEST_F(ActionMessageItemTest, AnExplicitTextReplacesTheWordsWithTheRegistrysDefaultIconEvenForAHiddenBlocAction)
{
    auto* registry = Keep(GameObject::New(scriptrt::StringNew("Items")))->AddComponent<Game::ItemRegistry>();
    registry->defaultIcon = Sprite();
    // The registry reaches Setup through the sessionless world, where ItemRegistry::GetCurrent
    // finds it.
    Game::SessionlessModuleWorld world{};
    world.itemRegistry = registry;
    Game::SetSessionlessModuleWorld(world);
    const char* hidden = Game::Keys::kActionRowHiddenParameters[0];
    // Guards the premise: if the action were not on the hidden list, a visible row would prove
    // nothing.
    ASSERT_TRUE(ActionMessageItem::IsHiddenAction(Action(ActionMessageItem::kBlocActionKind, hidden)));

    ActionMessageItem* row = Row();
    row->Setup(Action(ActionMessageItem::kBlocActionKind, hidden), 0.0f, nullptr, nullptr,
               scriptrt::StringNew("Join the bloc"), nullptr);
    EXPECT_TRUE(row->get_gameObject()->get_activeSelf());
    EXPECT_EQ("Join the bloc", Utf8(row->titleText->get_text()));
    EXPECT_EQ("", Utf8(row->detailText->get_text()));
    EXPECT_EQ(registry->defaultIcon, row->icon->get_sprite());

    ActionMessageItem* plain = Row();
    plain->Setup(Action(ActionMessageItem::kBlocActionKind, hidden), 0.0f, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(plain->get_gameObject()->get_activeSelf()) << "without a text the hidden list hides it";
}

// Both texts hold braces on purpose. If the title or the name were ever used as a format, "{0}" or
// "{1}" would be replaced and the expected text would differ. Kind 3 has no special rule, so
// nothing else touches the title.
TEST_F(ActionMessageItemTest, WithoutAFlagHolderTheNationsNameFollowsTheTitleAsAnArgument)
{
    Session();
    Game::Nation* nation = Nation("Typed");
    nation->SetDefinition(Game::NationDefinition::New());
    nation->GetDefinition()->displayName = scriptrt::StringNew("Land {0} of {1}");
    ActionMessageItem* row = Row(false);
    row->Setup(Action(3, "Any"), 0.0f, nation, nullptr, scriptrt::StringNew("Trade {1}"), nullptr);
    EXPECT_EQ("Trade {1} (Land {0} of {1})", Utf8(row->titleText->get_text())) << "braces in either text stay";

    // With the flag holder present the same nation leaves the title bare.
    ActionMessageItem* flagged = Row(true);
    flagged->Setup(Action(3, "Any"), 0.0f, nation, nullptr, scriptrt::StringNew("Trade"), nullptr);
    EXPECT_EQ("Trade", Utf8(flagged->titleText->get_text())) << "a flag holder shows the nation instead";
    EXPECT_TRUE(flagged->flagObject->get_activeSelf());
}

// Covers each way through the bloc-member rule: the leader equals the bloc's leader, "alone" has
// no bloc, "nobody" finds no nation, and all three are hidden. Only "member" has a bloc led by
// someone else and is shown.
TEST_F(ActionMessageItemTest, ABlocMemberRowIsShownOnlyForAMemberThatDoesNotLead)
{
    Game::WorldRegistry* registry = Game::WorldRegistry::New();
    auto add = [&](const char* key)
    {
        Game::Nation* nation = Nation(key);
        Game::NationDefinition* definition = Game::NationDefinition::New();
        // The definition's key is what the registry is searched by, so it repeats the name used in
        // the cases.
        definition->key = scriptrt::StringNew(key);
        registry->AddNation(nation, definition);
        return nation;
    };
    Game::Nation* leader = add("leader");
    Game::Nation* member = add("member");
    add("alone");
    Game::Bloc* bloc = Game::Bloc::New();
    bloc->SetLeader(leader);
    leader->SetBloc(bloc);
    member->SetBloc(bloc);
    Game::SessionlessModuleWorld world{};
    world.registry = registry;
    // Must come before the first Setup, which looks up the named nation in this world.
    Game::SetSessionlessModuleWorld(world);

    struct Case
    {
        const char* named;
        bool shown;
    };
    for (const Case& c : {Case{"leader", false}, Case{"alone", false}, Case{"nobody", false}, Case{"member", true}})
    {
        // A fresh row for each case: one hidden by an earlier case would stay inactive and spoil
        // the last.
        ActionMessageItem* row = Row();
        row->Setup(Action(ActionMessageItem::kBlocActionKind, Game::Keys::kActionBlocMemberParameter, c.named), 0.0f,
                   nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(c.shown, row->get_gameObject()->get_activeSelf()) << c.named;
    }
}

} // namespace actionmessageitemtests
