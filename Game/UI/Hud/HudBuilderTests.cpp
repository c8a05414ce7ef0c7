// The built HUD passes the screen data check, and the check names the object and the field of a
// listener without its method, an empty reference and a slot no window fills.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Game/UI/Authoring/ScreenDataCheck.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/CategoryMenu.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Game/UI/Provinces/ProvinceListPanel.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/War/RequirementPanel.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/Metadata.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace hudbuildertests
{
namespace
{
// Compares a copied hierarchy with its original object by object and field: names, active flags,
// component classes, and every instance field of every component: values by their bytes, texts by
// their characters, references into the hierarchy to the counterpart in the copy, lists element by
// element, any other reference to the same object.
class HierarchyComparison
{
public:
    std::vector<std::string> differences;

    void Map(VantoEngine::GameObject* original, VantoEngine::GameObject* copy)
    {
        m_Pairs.emplace_back(original, copy);
        m_Map[original] = copy;
        scriptrt::TypedArray<VantoEngine::Component*>* a = original->GetComponents<VantoEngine::Component>();
        scriptrt::TypedArray<VantoEngine::Component*>* b = copy->GetComponents<VantoEngine::Component>();
        for (size_t i = 0; i < a->Length() && i < b->Length(); ++i)
            m_Map[(*a)[i]] = (*b)[i];
        VantoEngine::Transform* from = original->get_transform();
        VantoEngine::Transform* to = copy->get_transform();
        for (int32_t i = 0; i < from->get_childCount() && i < to->get_childCount(); ++i)
            Map(from->GetChild(i)->get_gameObject(), to->GetChild(i)->get_gameObject());
    }

    void Compare()
    {
        for (const auto& [original, copy] : m_Pairs)
        {
            const std::string path = scriptrt::StringToUTF8(original->get_name());
            if (scriptrt::StringToUTF8(copy->get_name()).rfind(path, 0) != 0)
                differences.push_back(path + ": name");
            if (original->get_activeSelf() != copy->get_activeSelf())
                differences.push_back(path + ": active flag");
            if (original->get_transform()->get_childCount() != copy->get_transform()->get_childCount())
                differences.push_back(path + ": children");
            scriptrt::TypedArray<VantoEngine::Component*>* a = original->GetComponents<VantoEngine::Component>();
            scriptrt::TypedArray<VantoEngine::Component*>* b = copy->GetComponents<VantoEngine::Component>();
            if (a->Length() != b->Length())
            {
                differences.push_back(path + ": components");
                continue;
            }
            for (size_t i = 0; i < a->Length(); ++i)
                Fields(path, (*a)[i], (*b)[i]);
        }
    }

private:
    void Fields(const std::string& path, scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
    {
        const scriptrt::Class* klass = scriptrt::ObjectGetClass(a);
        if (klass != scriptrt::ObjectGetClass(b))
        {
            differences.push_back(path + ": " + klass->name + ": class");
            return;
        }
        for (; klass != nullptr; klass = klass->parent)
            for (const scriptrt::Field* field : klass->fields)
                if (Serialized(*field))
                    if (!Same(field->type->klass, reinterpret_cast<char*>(a) + field->offset,
                              reinterpret_cast<char*>(b) + field->offset))
                        differences.push_back(path + ": " + klass->name + "." + field->name);
    }

    // What a scene stores of a component: its public fields not marked otherwise, and the private ones
    // marked serialized; state the class keeps for itself is not compared.
    static bool Serialized(const scriptrt::Field& field)
    {
        if ((field.flags & (scriptrt::kFieldStatic | scriptrt::kFieldNotSerialized)) != 0 || field.type == nullptr ||
            field.type->klass == nullptr)
            return false;
        constexpr uint32_t kVisibility = 0x7;
        return (field.flags & kVisibility) == scriptrt::kFieldPublic ||
               scriptrt::FieldHasAttribute(&field, VantoEngine::SerializeField::StaticClass());
    }

    bool Same(const scriptrt::Class* type, const void* a, const void* b)
    {
        if (type->IsValueType())
            return std::memcmp(a, b, type->ValueSize()) == 0;
        return SameReference(*static_cast<scriptrt::ManagedObject* const*>(a),
                             *static_cast<scriptrt::ManagedObject* const*>(b));
    }

    // A scene stores no null text or list: it reads back empty.
    static bool Empty(scriptrt::ManagedObject* value)
    {
        if (value == nullptr)
            return true;
        if (auto* text = dynamic_cast<scriptrt::String*>(value))
            return text->Length() == 0;
        if (auto* list = dynamic_cast<scriptrt::GenericList*>(value))
            return list->Count() == 0;
        return false;
    }

    bool SameReference(scriptrt::ManagedObject* a, scriptrt::ManagedObject* b)
    {
        if (a == nullptr || b == nullptr)
            return Empty(a) && Empty(b);
        if (const auto found = m_Map.find(a); found != m_Map.end())
            return found->second == b;
        if (auto* text = dynamic_cast<scriptrt::String*>(a))
            return dynamic_cast<scriptrt::String*>(b) != nullptr &&
                   scriptrt::StringToUTF8(text) == scriptrt::StringToUTF8(static_cast<scriptrt::String*>(b));
        if (auto* list = dynamic_cast<scriptrt::GenericList*>(a))
        {
            auto* other = dynamic_cast<scriptrt::GenericList*>(b);
            if (other == nullptr || other->Count() != list->Count())
                return false;
            const scriptrt::Class* element = list->ElementClass();
            for (int32_t i = 0; i < list->Count(); ++i)
                if (!Same(element, list->ElementAddress(i), other->ElementAddress(i)))
                    return false;
            return true;
        }
        if (dynamic_cast<VantoEngine::Object*>(a) != nullptr)
            return a == b; // an asset outside the hierarchy
        return true;       // a plain record of the component: copied by its class, compared through its owner's use
    }

    std::vector<std::pair<VantoEngine::GameObject*, VantoEngine::GameObject*>> m_Pairs;
    std::map<scriptrt::ManagedObject*, scriptrt::ManagedObject*> m_Map;
};
} // namespace

using Game::Authoring::HudBuilder;
using Game::Authoring::HudObjects;

class HudBuilderTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Hud = HudBuilder::Build();
    }
    void TearDown() override
    {
        m_Hud.Destroy();
        ScreenTest::TearDown();
    }

    std::vector<std::string> Problems() const
    {
        std::vector<VantoEngine::GameObject*> all = m_Hud.roots;
        all.insert(all.end(), m_Hud.prefabs.begin(), m_Hud.prefabs.end());
        return Game::Authoring::ScreenDataCheck::Check(all);
    }
    static bool Has(const std::vector<std::string>& problems, const std::string& problem)
    {
        return std::find(problems.begin(), problems.end(), problem) != problems.end();
    }

    HudObjects m_Hud;
};

TEST_F(HudBuilderTest, TheBuiltHudPassesTheCheck)
{
    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The game's options window has the language choice, which there waits for the next start (a reload
// would go back to the title and drop the unsaved game), with its note and the autosave row.
TEST_F(HudBuilderTest, TheGamesOptionsWindowStoresTheLanguageForTheNextStart)
{
    auto* catalog = m_Hud.mainCanvasPrefab->GetComponent<Game::WindowCatalog>();
    int found = 0;
    for (int32_t i = 0; i < catalog->secondSetPrefabs->Count(); ++i)
        if (auto* options = (*catalog->secondSetPrefabs)[i]->GetComponent<Game::OptionsWindow>())
        {
            ++found;
            EXPECT_NE(nullptr, options->languageChoice);
            EXPECT_TRUE(options->inGame);
            EXPECT_NE(nullptr, options->restartNote);
            EXPECT_NE(nullptr, options->optionObject);
        }
    EXPECT_EQ(1, found);
}

// Every button named Close shows what it does: a text of its own or a keyed caption (a bare square
// read as nothing in the category, project and guide windows).
TEST_F(HudBuilderTest, EveryCloseButtonOfTheBuiltScreensShowsACaption)
{
    std::vector<VantoEngine::GameObject*> all = m_Hud.roots;
    all.insert(all.end(), m_Hud.prefabs.begin(), m_Hud.prefabs.end());
    int closes = 0;
    for (VantoEngine::GameObject* root : all)
    {
        scriptrt::TypedArray<VantoEngine::UI::Button*>* buttons =
            root->GetComponentsInChildren<VantoEngine::UI::Button>(true);
        for (size_t i = 0; i < buttons->Length(); ++i)
        {
            VantoEngine::GameObject* button = (*buttons)[i]->get_gameObject();
            if (scriptrt::StringToUTF8(button->get_name()) != "Close")
                continue;
            ++closes;
            scriptrt::TypedArray<VantoEngine::UI::Text*>* texts =
                button->GetComponentsInChildren<VantoEngine::UI::Text>(true);
            bool captioned = false;
            for (size_t t = 0; t < texts->Length(); ++t)
            {
                const Game::LocalizedText* keyed = (*texts)[t]->GetComponent<Game::LocalizedText>();
                captioned = captioned || (*texts)[t]->get_text()->Length() > 0 ||
                            (keyed != nullptr && keyed->key != nullptr && keyed->key->Length() > 0);
            }
            std::string path;
            for (VantoEngine::Transform* at = button->get_transform(); at != nullptr; at = at->get_parent())
                path = "/" + scriptrt::StringToUTF8(at->get_gameObject()->get_name()) + path;
            EXPECT_TRUE(captioned) << path << " shows no caption";
        }
    }
    EXPECT_GE(closes, 10) << "the windows' close buttons were found";
}

// The item tree's filter choice: its arrow and the open list's check mark stand out from the light field
// and rows they are drawn on (the factory's white on white showed neither).
TEST_F(HudBuilderTest, TheFilterChoicesArrowAndCheckMarkStandOutFromTheField)
{
    const auto brightness = [](VantoEngine::Color c) { return (c.r + c.g + c.b) / 3.0f; };
    int dropdowns = 0;
    for (VantoEngine::GameObject* root : m_Hud.prefabs)
    {
        scriptrt::TypedArray<VantoEngine::UI::Dropdown*>* found =
            root->GetComponentsInChildren<VantoEngine::UI::Dropdown>(true);
        for (size_t i = 0; i < found->Length(); ++i)
        {
            ++dropdowns;
            VantoEngine::GameObject* dropdown = (*found)[i]->get_gameObject();
            const float field = brightness(dropdown->GetComponent<VantoEngine::UI::Image>()->get_color());
            int marks = 0;
            scriptrt::TypedArray<VantoEngine::UI::Image*>* images =
                dropdown->GetComponentsInChildren<VantoEngine::UI::Image>(true);
            for (size_t m = 0; m < images->Length(); ++m)
            {
                const std::string part = scriptrt::StringToUTF8((*images)[m]->get_gameObject()->get_name());
                if (part != VantoEngine::UI::kFactoryArrowName && part != VantoEngine::UI::kFactoryItemCheckmarkName)
                    continue;
                ++marks;
                EXPECT_GT(field - brightness((*images)[m]->get_color()), 0.5f) << part << " on the field";
            }
            EXPECT_EQ(2, marks) << "the arrow and the list's check mark";
        }
    }
    EXPECT_GE(dropdowns, 1);
}

TEST_F(HudBuilderTest, ACopyOfTheBuiltScreensKeepsEveryObjectAndField)
{
    // One holder, so that references between the roots stay inside what is copied.
    VantoEngine::GameObject* scene = Keep(Game::Authoring::RectObject("Scene", nullptr));
    scene->SetActive(false);
    for (const std::vector<VantoEngine::GameObject*>* list : {&m_Hud.roots, &m_Hud.prefabs})
        for (VantoEngine::GameObject* root : *list)
            root->get_transform()->SetParent(scene->get_transform(), false);
    VantoEngine::GameObject* copy = Keep(VantoEngine::Object::Instantiate<VantoEngine::GameObject>(scene));
    HierarchyComparison comparison;
    comparison.Map(scene, copy);
    comparison.Compare();
    EXPECT_TRUE(comparison.differences.empty()) << testing::PrintToString(comparison.differences);
}

TEST_F(HudBuilderTest, TheCheckNamesTheObjectAndTheFieldOfEachFault)
{
    VantoEngine::UI::Button* fast = m_Hud.timeBar->fastToggle->GetComponent<VantoEngine::UI::Button>();
    Game::Authoring::Bind(fast, m_Hud.timeBar, "OnSpeedButtonD");
    m_Hud.timeBar->normalToggle = nullptr;
    VantoEngine::Object::DestroyImmediate(
        m_Hud.mainCanvasPrefab->get_transform()->Find(scriptrt::StringNew("BlocEditWindow"))->get_gameObject());
    m_Hud.mainCanvasPrefab->GetComponentInChildren<Game::RequirementPanel>(true)->percentRow->text = nullptr;
    // Without its toggle the province list could never be ticked, by the player or by a peace pick.
    m_Hud.categoryMenu->GetComponentInChildren<Game::ProvinceListPanel>(true)->expandToggle = nullptr;

    const std::vector<std::string> problems = Problems();
    EXPECT_TRUE(Has(problems, "HudCanvas/TimeBar/Fast: Button.onClick: no method OnSpeedButtonD on TimeControlBar"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(Has(problems, "HudCanvas/TimeBar: TimeControlBar.normalToggle: empty"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(Has(problems, "UI: PanelManager.BlocEditWindow: no object of the main canvas fills the slot"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(
        Has(problems,
            "MainCanvas/WarWindow/Root/Panel/FirstDeployment/Requirement: RequirementPanel.percentRow.text: empty"))
        << testing::PrintToString(problems);
    EXPECT_TRUE(
        Has(problems,
            "HudCanvas/CategoryMenu/Templates/category.nation.item5/Provinces: ProvinceListPanel.expandToggle: empty"))
        << testing::PrintToString(problems);
    EXPECT_EQ(5u, problems.size()) << testing::PrintToString(problems);
}
} // namespace hudbuildertests
