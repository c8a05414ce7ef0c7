// The bloc panels' settings: the number panel and the value panel write their numbers in the value
// pattern, and the lists of the settings and holders exist from the start, ready for scene data.
#include <gtest/gtest.h>

#include <string>

#include "Game/UI/Blocs/BlocPanelSettings.h"
#include "Game/UI/Foundation/ListHolder.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace blocpanelsettingstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class BlocPanelSettingsTest : public screentestsupport::ScreenTest
{
protected:
    template <class T> T* Made(const char* name)
    {
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew(name)));
        holder->SetActive(false);
        return holder->AddComponent<T>();
    }
};

TEST_F(BlocPanelSettingsTest, TheNumbersAreWrittenInTheValuePattern)
{
    auto* settings = Made<Game::NumberPanelSettings>("Settings");
    EXPECT_EQ("2", Utf8(settings->ToString())) << "the second scale by default";
    settings->secondScale = 0.5f;
    EXPECT_EQ("0.5", Utf8(settings->ToString()));
    auto* panel = Made<Game::ValuePanel>("Value");
    for (const int32_t value : {0, -7, 1250})
    {
        panel->value = value;
        EXPECT_EQ(std::to_string(value), Utf8(panel->ToString()));
    }
}

TEST_F(BlocPanelSettingsTest, TheListsExistEmptyBeforeAnySceneDataFillsThem)
{
    auto* settings = Made<Game::NumberPanelSettings>("Settings");
    auto* lists = Made<Game::PanelListsHolder>("Lists");
    auto* holder = Made<Game::ListHolder>("Holder");
    for (auto* list : {settings->entries, lists->firstList, lists->secondList, holder->items})
    {
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(0, list->Count());
    }
    ASSERT_NE(nullptr, settings->countFormat);
    EXPECT_EQ("{0}", Utf8(settings->countFormat));
}
} // namespace blocpanelsettingstests
