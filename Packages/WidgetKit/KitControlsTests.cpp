// The kit's toggle, slider and scroll bar pass each change of their UI control on to their own
// notification, with themselves as the kit's current sender only while it runs.

#include <gtest/gtest.h>

#include "Packages/WidgetKit/KitControls.h"
#include "Packages/WidgetKit/KitSender.h"
#include "Packages/WidgetKit/KitTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Controls/Toggle.h"

namespace kitcontrolstests
{
// Shared with the listener, which is a free function without a target object; SetUp empties it so
// that no test sees another's entries.
std::vector<scriptrt::ManagedObject*> s_Senders;
void RecordSender()
{
    s_Senders.push_back(WidgetKit::KitSender::GetCurrent());
}

class KitControlsTest : public kittestsupport::KitTest
{
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        s_Senders.clear();
    }

    // Puts the UI control on the object before the kit control, because the kit control looks for
    // it when it wakes and subscribes only then. The listener can be added straight away, since
    // onChange is created by the constructor.
    template <class Control, class Kit> Kit* Make(const char* name)
    {
        VantoEngine::GameObject* holder = MakeRectObject(name);
        AddBehaviour<Control>(holder);
        Kit* kit = AddBehaviour<Kit>(holder);
        kit->onChange->AddListener(VantoEngine::EventAction<>::FromFunction<&RecordSender>());
        return kit;
    }
};

TEST_F(KitControlsTest, EachControlIsTheCurrentSenderOnlyInsideItsNotification)
{
    auto* slider = Make<VantoEngine::UI::Slider, WidgetKit::KitSlider>("Slider");
    auto* bar = Make<VantoEngine::UI::Scrollbar, WidgetKit::KitScrollBar>("Bar");
    auto* toggle = Make<VantoEngine::UI::Toggle, WidgetKit::KitToggle>("Toggle");
    EXPECT_EQ(nullptr, WidgetKit::KitSender::GetCurrent());

    slider->set_value(0.5f);
    EXPECT_EQ(nullptr, WidgetKit::KitSender::GetCurrent()) << "after the slider's notification";
    bar->set_value(0.25f);
    // Set to the opposite of its present value, so this is a change whatever state the toggle
    // starts in.
    toggle->set_value(!toggle->get_value());
    slider->set_value(0.5f); // unchanged: no notification

    // One entry for each real change, in call order. A fourth entry would mean that the repeated
    // 0.5 had notified again.
    const std::vector<scriptrt::ManagedObject*> expected = {slider, bar, toggle};
    EXPECT_EQ(expected, s_Senders);
    EXPECT_FLOAT_EQ(0.5f, slider->get_value());
    EXPECT_FLOAT_EQ(0.25f, bar->get_value());
    EXPECT_EQ(nullptr, WidgetKit::KitSender::GetCurrent());
}
} // namespace kitcontrolstests
