// The widget property setters as their objects start: the size rounded to whole pixels with halves to the
// even one, the alpha on the widget's picture and the object's panel group, the colour on the picture.

#include <gtest/gtest.h>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/WidgetPropertySetters.h"
#include "Packages/WidgetKit/KitWidget.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/CanvasGroup.h"
#include "UILibrary/Graphics/Image.h"

namespace widgetpropertysetterstests
{
using VantoEngine::GameObject;

class WidgetPropertySettersTest : public screentestsupport::ScreenTest
{
protected:
    // An asleep kit widget drawn by an image, 40 x 40.
    GameObject* Widget()
    {
        GameObject* object = Game::Authoring::RectObject("Widget", ScreenCanvas()->get_transform());
        object->SetActive(false);
        Game::Authoring::Place(object, {0.0f, 0.0f, 40.0f, 40.0f});
        object->AddComponent<VantoEngine::UI::Image>()->set_color({0.2f, 0.4f, 0.6f, 1.0f});
        object->AddComponent<WidgetKit::KitWidget>();
        return object;
    }
    void Start(GameObject* object)
    {
        object->SetActive(true);
        Frame();
    }
};

TEST_F(WidgetPropertySettersTest, TheSizeIsRoundedToWholePixelsWithHalvesToTheEvenOne)
{
    const struct
    {
        float asked;
        float set;
    } cases[] = {{10.5f, 10.0f}, {11.5f, 12.0f}, {3.49f, 3.0f}, {7.51f, 8.0f}, {-2.0f, 0.0f}};
    for (const auto& c : cases)
    {
        GameObject* object = Widget();
        auto* setter = object->AddComponent<Game::WidgetSizeSetter>();
        setter->width = c.asked;
        setter->height = c.asked;
        Start(object);
        const VantoEngine::Vector2 size = object->GetComponent<WidgetKit::KitWidget>()->get_size();
        EXPECT_EQ(c.set, size.x) << c.asked;
        EXPECT_EQ(c.set, size.y) << c.asked;
    }
}

TEST_F(WidgetPropertySettersTest, TheAlphaReachesThePictureAndThePanelGroupAndTheColourThePicture)
{
    GameObject* faded = Widget();
    auto* group = faded->AddComponent<VantoEngine::CanvasGroup>();
    faded->AddComponent<Game::WidgetAlphaSetter>()->value = 0.25f;
    Start(faded);
    const VantoEngine::Color picture = faded->GetComponent<VantoEngine::UI::Image>()->get_color();
    EXPECT_FLOAT_EQ(0.25f, picture.a);
    EXPECT_FLOAT_EQ(0.4f, picture.g) << "only the alpha changes";
    EXPECT_FLOAT_EQ(0.25f, group->get_alpha());

    GameObject* tinted = Widget();
    tinted->AddComponent<Game::WidgetColorSetter>()->colour = {1.0f, 0.5f, 0.0f, 0.75f};
    Start(tinted);
    EXPECT_EQ((VantoEngine::Color{1.0f, 0.5f, 0.0f, 0.75f}),
              tinted->GetComponent<VantoEngine::UI::Image>()->get_color());

    // Without a kit widget the object's picture is not a widget's: left alone.
    GameObject* plain = Game::Authoring::RectObject("Plain", ScreenCanvas()->get_transform());
    plain->SetActive(false);
    plain->AddComponent<VantoEngine::UI::Image>()->set_color({0.1f, 0.1f, 0.1f, 1.0f});
    plain->AddComponent<Game::WidgetColorSetter>();
    Start(plain);
    EXPECT_EQ((VantoEngine::Color{0.1f, 0.1f, 0.1f, 1.0f}), plain->GetComponent<VantoEngine::UI::Image>()->get_color());
}
} // namespace widgetpropertysetterstests
