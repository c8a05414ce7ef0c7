// The kind registry and the scene's templates: which class each kind makes, prototypes, lookups,
// copying the first template of a kind, and templates from data with kinds out of range.

#include <gtest/gtest.h>

#include <string>

#include "Game/GameTestSupport.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationmoduleregistrytests
{
using Game::NationModule;
using Game::NationModuleRegistry;
using Game::NationModuleTemplates;

// Supplies a templates behaviour and hand-made template modules to the tests below.
class NationModuleRegistryTest : public gametestsupport::GameEngineTest
{
protected:
    // Tests add to the template list straight away, so the behaviour has to come back with that
    // list already made.
    NationModuleTemplates* MakeTemplates()
    {
        NovaBehaviour& native = MakeBehaviour(NationModuleTemplates::StaticClass(), "Templates");
        return static_cast<NationModuleTemplates*>(native.GetInstance());
    }

    // Sets the kind by hand on a default module instead of going through CreateModule, whose
    // assertion would stop the out-of-range kinds 29 and -1 that one test needs. The name serves
    // as both display name and key.
    static NationModule* Template(int32_t kind, const char* name, int32_t decimals)
    {
        NationModule* module = NationModule::NewDefault();
        module->kind = kind;
        module->displayName = scriptrt::StringNew(name);
        module->nameKey = scriptrt::StringNew(name);
        module->decimals = decimals;
        return module;
    }
};

TEST_F(NationModuleRegistryTest, EveryKindMakesItsFamilyWithTheValueTypeSet)
{
    Game::Nation* nation = MakeNation();
    for (int32_t kind = 0; kind < Game::kModuleKindCount; ++kind)
    {
        // Adds the kind to any failure message, since all kinds share the same expectations.
        SCOPED_TRACE(kind);
        NationModule* module = NationModuleRegistry::CreateModule(kind, nation, 0);
        // An assertion that ends the test, because the next lines dereference the module.
        ASSERT_NE(nullptr, module);
        EXPECT_EQ(kind, module->GetKind());
        EXPECT_EQ(module, nation->GetModuleOfKind(kind));
        // The expected value type follows from the class actually made: int family, float family,
        // or neither.
        const int32_t expected = dynamic_cast<Game::IntValueModule*>(module) != nullptr     ? Game::kModuleValueInt
                                 : dynamic_cast<Game::FloatValueModule*>(module) != nullptr ? Game::kModuleValueFloat
                                                                                            : Game::kModuleValueNone;
        EXPECT_EQ(expected, module->valueType);
    }
    // The loop derives its expectation from the module itself, so it would not notice a kind
    // moving to another family. These fixed kinds pin that: 8 is int, 5 is float, 24 is not int.
    EXPECT_NE(nullptr, dynamic_cast<Game::IntValueModule*>(nation->GetModuleOfKind(8)));
    EXPECT_NE(nullptr, dynamic_cast<Game::FloatValueModule*>(nation->GetModuleOfKind(5)));
    EXPECT_EQ(nullptr, dynamic_cast<Game::IntValueModule*>(nation->GetModuleOfKind(24)));
}

TEST_F(NationModuleRegistryTest, VariantsPickTheValueBasesAndAnyOtherMakesNothing)
{
    Game::Nation* nation = MakeNation();
    // Kind 24's own class is not an int module, so a successful cast shows that the variant chose
    // the class.
    EXPECT_NE(nullptr, dynamic_cast<Game::IntValueModule*>(NationModuleRegistry::CreateModule(24, nation, 1)));
    EXPECT_NE(nullptr, dynamic_cast<Game::FloatValueModule*>(NationModuleRegistry::CreateModule(3, nation, 2)));
    // Kind 0 is nobody's: a nation's wake makes none of it.
    EXPECT_EQ(nullptr, NationModuleRegistry::CreateModule(0, nation, 3));
    EXPECT_EQ(nullptr, nation->GetModuleOfKind(0)) << "variant 3 creates nothing";
}

TEST_F(NationModuleRegistryTest, PrototypesAreSharedOwnerlessAndOnePerKind)
{
    NationModule* prototype = NationModuleRegistry::GetPrototype(7);
    // Asking twice must give the same object, not merely an equal one.
    EXPECT_EQ(prototype, NationModuleRegistry::GetPrototype(7));
    EXPECT_EQ(nullptr, prototype->GetNation());
    EXPECT_EQ(7, prototype->GetKind());
    EXPECT_NE(prototype, NationModuleRegistry::GetPrototype(6)) << "kinds sharing a class keep their own prototype";

    Game::Nation* nation = MakeNation();
    // The program state kind gives its prototype with and without a nation, while kind 18 below
    // needs a nation.
    EXPECT_EQ(NationModuleRegistry::GetPrototype(28), NationModuleRegistry::FindModuleOfKind(nullptr, 28));
    EXPECT_EQ(NationModuleRegistry::GetPrototype(28), NationModuleRegistry::FindModuleOfKind(nation, 28));
    EXPECT_EQ(nullptr, NationModuleRegistry::FindModuleOfKind(nullptr, 18));
    EXPECT_EQ(nullptr, NationModuleRegistry::FindModuleOfKind(nation, 0)) << "nobody's kind";
    // Made explicitly, so the lookup has a known pointer to be compared with, whatever the nation
    // already held under kind 18.
    NationModule* made = NationModuleRegistry::CreateModule(18, nation, 0);
    EXPECT_EQ(made, NationModuleRegistry::FindModuleOfKind(nation, 18)) << "the latest of a kind is found";
    EXPECT_TRUE(NationModuleRegistry::GetEntryTypeOfKind(0).empty());
    EXPECT_EQ(6u, NationModuleRegistry::GetEntryTypeOfKind(17).size()) << "the main state module's stats";
}

TEST_F(NationModuleRegistryTest, TemplatesCopyTheFirstOfAKindAndKindsWithoutOneKeepDefaults)
{
    NationModuleTemplates* templates = MakeTemplates();
    // Two templates of kind 8 that differ in name and decimals, so the result shows which one was
    // copied.
    templates->templates->Add(Template(8, "Economy", 2));
    templates->templates->Add(Template(8, "Second economy", 5));
    Game::Nation* nation = MakeNation();

    NationModule* economy = templates->CreateModuleFromTemplate(8, nation, 0);
    EXPECT_EQ("Economy", scriptrt::StringToUTF8(economy->displayName));
    // 2 comes from the first template; 5 would mean that the later one had won.
    EXPECT_EQ(2, economy->decimals);
    // Kind 8 is created with the int value type, but the template was built from a default module
    // and carries none, so the copy overwrites it.
    EXPECT_EQ(Game::kModuleValueNone, economy->valueType) << "the template's value type is copied too";
    EXPECT_EQ(economy, nation->GetModuleOfKind(8));
    EXPECT_EQ((*templates->GetTemplates())[0], templates->FindTemplate(8));
    EXPECT_EQ(nullptr, templates->FindTemplate(9));

    // Kind 9 has no template, so the null passed to CopyFrom must leave decimals at 0 and the
    // value type at int.
    NationModule* budget = templates->CreateModuleFromTemplate(9, nation, 0);
    ASSERT_NE(nullptr, budget);
    EXPECT_EQ(0, budget->decimals);
    EXPECT_EQ(Game::kModuleValueInt, budget->valueType);
    EXPECT_EQ(budget, nation->GetModuleOfKind(9)) << "no template: class defaults, still registered";
    // A template for kind 8 exists, but variant 3 creates no module, so there is nothing to copy
    // into.
    EXPECT_EQ(nullptr, templates->CreateModuleFromTemplate(8, nation, 3));
}

TEST_F(NationModuleRegistryTest, LocalizingFillsDisplayNamesFromKeys)
{
    NationModuleTemplates* templates = MakeTemplates();
    NationModule* economy = Template(8, "module.economy", 0);
    Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(scriptrt::StringNew("growth"));
    info->nameKey = scriptrt::StringNew("field.growth");
    economy->fieldInfos->Add(info);
    Game::ModuleStat* stat = Game::ModuleStat::New(0, economy);
    stat->nameKey = scriptrt::StringNew("stat.output");
    economy->stats->Add(stat);
    templates->templates->Add(economy);

    // The lookup puts brackets round the key. The template's display name starts out equal to its
    // key, so only the brackets prove that the lookup ran.
    templates->LocalizeTemplates([](scriptrt::String* key)
                                 { return scriptrt::StringNew(("[" + scriptrt::StringToUTF8(key) + "]").c_str()); });
    EXPECT_EQ("[module.economy]", scriptrt::StringToUTF8(economy->displayName));
    EXPECT_EQ("[field.growth]", scriptrt::StringToUTF8(info->displayName));
    EXPECT_EQ("[stat.output]", scriptrt::StringToUTF8(stat->displayName));
}

// Kinds 29 and -1 lie just outside the two ends of the range 0..28, and a null entry stands
// between them.
TEST_F(NationModuleRegistryTest, TemplatesFromDataWithAKindOutOfRangeAreRefusedAtAwake)
{
    // Awake is called by hand further down, once the list has been filled, so that it works on
    // these four entries.
    NovaBehaviour& native = Make(NationModuleTemplates::StaticClass(), false, "Templates");
    auto* templates = static_cast<NationModuleTemplates*>(native.GetInstance());
    templates->templates = scriptrt::List<NationModule*>::New();
    templates->templates->Add(Template(3, "Growth", 0));
    templates->templates->Add(Template(29, "Beyond", 0));
    templates->templates->Add(nullptr);
    templates->templates->Add(Template(-1, "Below", 0));
    // Has to exist before Awake runs in order to catch its messages.
    LogCapture log;
    templates->Awake();
    // Only the kind 3 template is left. The messages below number the refused ones 1, 2 and 3 by
    // their place in the original list, not in the filtered one.
    EXPECT_EQ(1, templates->templates->Count());
    EXPECT_TRUE(log.Contains("NationModuleTemplates \"Templates\": template 1: kind 29 is not a module kind (0..28); "
                             "the template is ignored"));
    EXPECT_TRUE(log.Contains("NationModuleTemplates \"Templates\": template 2: is missing; the template is ignored"));
    EXPECT_TRUE(log.Contains("NationModuleTemplates \"Templates\": template 3: kind -1 is not a module kind (0..28); "
                             "the template is ignored"));
    // No flag images were set, so Awake must have supplied an empty list in place of null.
    EXPECT_EQ(0, templates->GetFlagImages()->Count());
}
} // namespace nationmoduleregistrytests
