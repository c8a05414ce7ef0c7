// The text sink hands texts, floats and integers to its kit label as decimal text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TextSink.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace textsinktests
{
using screentestsupport::Utf8;

class TextSinkTest : public screentestsupport::ScreenTest
{
};

// One sink is driven through all three setters in turn, so each check also shows that the new
// value replaced the previous text.
TEST_F(TextSinkTest, TextsFloatsAndIntegersReachTheLabelAsDecimalText)
{
    VantoEngine::GameObject* holder = Game::Authoring::RectObject("Sink", ScreenCanvas()->get_transform());
    ASSERT_NE(nullptr, holder->AddComponent<VantoEngine::UI::Text>());
    auto* sink = holder->AddComponent<Game::TextSink>();
    sink->label = holder->AddComponent<WidgetKit::KitLabel>();
    const struct
    {
        float value;
        // The shortest form that reads back is expected: 0.1f gives "0.1", not "0.100000001", and
        // 1e-7f takes the exponent form because "1e-07" is shorter than "0.0000001".
        const char* text;
    } floats[] = {{0.1f, "0.1"}, {2.0f, "2"}, {-1.5f, "-1.5"}, {1e-7f, "1e-07"}};
    for (const auto& c : floats)
    {
        sink->SetFloat(c.value);
        EXPECT_EQ(c.text, Utf8(sink->label->get_text())) << c.value;
    }
    // The minimum, -2147483648, is the edge case: its magnitude does not fit in an int32_t.
    for (const int32_t value : {0, -42, std::numeric_limits<int32_t>::min()})
    {
        sink->SetInt(value);
        EXPECT_EQ(std::to_string(value), Utf8(sink->label->get_text()));
    }
    sink->SetText(scriptrt::StringNew("Ready"));
    EXPECT_EQ("Ready", Utf8(sink->label->get_text()));
    // Null must empty the label, which still holds "Ready" from the step before.
    sink->SetText(nullptr);
    EXPECT_EQ("", Utf8(sink->label->get_text()));
}
} // namespace textsinktests
