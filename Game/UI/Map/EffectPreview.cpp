/*
 * Shows one effect prefab at a time with on-screen buttons to step through the list and a slider
 * for the sun's intensity. A step moves the current index and rebuilds the instance, and each new
 * instance gets a reactivator that keeps restarting its whole hierarchy. Start must run before the
 * first drawing, since it sets the scale used by the layout and reads the sun's intensity that the
 * slider begins from.
 */
#include "Game/UI/Map/EffectPreview.h"

#include <vector>

#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIStyle.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
constexpr const char* kPreviousCaption = "Previous";
constexpr const char* kNextCaption = "Next";
constexpr const char* kSunCaption = "Sun";
constexpr const char* kNameFormat = "Effect: {0} (restarts on its own)";
} // namespace

void EffectPreview::Construct()
{
    labelStyle = VantoEngine::GUIStyle::New();
}

// Never shrinks the controls: anything below 200, including a reported 0, gives 1, while 300 gives
// 1.5.
float EffectPreview::ScaleForDpi(float dpi)
{
    return dpi < 200.0f ? 1.0f : dpi / 200.0f;
}

void EffectPreview::Start()
{
    guiScale = ScaleForDpi(VantoEngine::Screen::get_dpi());
    if (labelStyle == nullptr)
        labelStyle = VantoEngine::GUIStyle::New();
    labelStyle->set_fontSize(static_cast<int32_t>(15.0f * guiScale));
    labelStyle->get_normal()->set_textColor({0.15f, 0.15f, 0.15f, 1.0f});
    ShowCurrent();
    // Without this the first drawing would overwrite the sun's own intensity with the slider's
    // initial value.
    if (VantoEngine::IsAlive(sun))
        sunIntensity = sun->get_intensity();
}

void EffectPreview::ShowCurrent()
{
    // The old instance goes first, so an empty list or a dead prefab leaves nothing on show.
    if (VantoEngine::IsAlive(currentInstance))
        VantoEngine::Object::Destroy(currentInstance);
    currentInstance = nullptr;
    if (prefabs == nullptr || prefabs->Length() == 0)
        return;
    VantoEngine::GameObject* prefab = (*prefabs)[static_cast<size_t>(currentIndex)];
    if (!VantoEngine::IsAlive(prefab))
        return;
    currentInstance = VantoEngine::Object::Instantiate(prefab, get_transform()->get_position(),
                                                       VantoEngine::Quaternion::get_identity());
    // The delay has to be in place before the reactivator's Start, which reads it once to set up
    // the repeating call.
    currentInstance->AddComponent<EffectReactivator>()->delaySeconds = reactivateSeconds;
}

void EffectPreview::ChangeBy(int32_t step)
{
    const int32_t count = prefabs != nullptr ? static_cast<int32_t>(prefabs->Length()) : 0;
    if (count == 0)
        return;
    // Wraps at both ends: with 5 prefabs, 4 plus 1 gives 0 and 0 minus 1 gives 4. A larger step
    // past an end also lands on the opposite end, with no remainder carried. A single prefab is
    // simply built anew.
    currentIndex += step;
    if (currentIndex >= count)
        currentIndex = 0;
    else if (currentIndex < 0)
        currentIndex = count - 1;
    ShowCurrent();
}

void EffectPreview::OnGUI()
{
    const auto scaled = [this](float x, float y, float w, float h) {
        return VantoEngine::Rect{x * guiScale, y * guiScale, w * guiScale, h * guiScale};
    };
    if (VantoEngine::GUI::Button(scaled(10.0f, 15.0f, 135.0f, 37.0f), scriptrt::StringNew(kPreviousCaption)))
        ChangeBy(-1);
    if (VantoEngine::GUI::Button(scaled(160.0f, 15.0f, 135.0f, 37.0f), scriptrt::StringNew(kNextCaption)))
        ChangeBy(1);
    // The slider's result goes back to the sun on every pass, so an intensity set elsewhere does
    // not last while this is drawn.
    sunIntensity =
        VantoEngine::GUI::HorizontalSlider(scaled(10.0f, 70.0f, 285.0f, 15.0f), sunIntensity, 0.0f, kSliderMaximum);
    if (VantoEngine::IsAlive(sun))
        sun->set_intensity(sunIntensity);
    VantoEngine::GUI::Label(scaled(300.0f, 70.0f, 30.0f, 30.0f), scriptrt::StringNew(kSunCaption), labelStyle);
    // Looked up after the buttons, because either may have changed the index in this same pass.
    VantoEngine::GameObject* prefab =
        prefabs != nullptr && prefabs->Length() > 0 ? (*prefabs)[static_cast<size_t>(currentIndex)] : nullptr;
    scriptrt::String* name = VantoEngine::IsAlive(prefab) ? prefab->get_name() : scriptrt::StringNew("");
    VantoEngine::GUI::Label(scaled(400.0f, 15.0f, 100.0f, 20.0f),
                            ScreenText::Fill(std::string_view(kNameFormat), ScreenText::Chars(name)), labelStyle);
}

void EffectReactivator::Start()
{
    // The first restart has no delay; the later ones follow at the configured interval.
    InvokeRepeating(scriptrt::StringNew(kRestart), 0.0f, delaySeconds);
}

void EffectReactivator::Restart()
{
    ++restarts;
    // Collected first: switching an object off and on may change what its hierarchy holds.
    std::vector<VantoEngine::GameObject*> objects;
    // Walks the hierarchy with an explicit stack, beginning at this object, so a parent is listed
    // before its children. Siblings come out last first: a root with children A and B gives root,
    // B, A.
    std::vector<VantoEngine::Transform*> open{get_transform()};
    while (!open.empty())
    {
        VantoEngine::Transform* at = open.back();
        open.pop_back();
        objects.push_back(at->get_gameObject());
        for (int32_t i = 0; i < at->get_childCount(); ++i)
            open.push_back(at->GetChild(i));
    }
    for (VantoEngine::GameObject* object : objects)
    {
        // Each collected object ends up active, even one that was inactive before the restart.
        object->SetActive(false);
        object->SetActive(true);
    }
}

SCRIPTRT_CLASS(EffectPreview, "Game.dll", "Game", "EffectPreview", VantoEngine::NovaBehaviour)
{
    using Self = EffectPreview;
    c.AddField("prefabs", &Self::prefabs);
    c.AddField("reactivateSeconds", &Self::reactivateSeconds);
    c.AddField("sun", &Self::sun);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::OnGUI>("OnGUI");
}

SCRIPTRT_CLASS(EffectReactivator, "Game.dll", "Game", "EffectReactivator", VantoEngine::NovaBehaviour)
{
    using Self = EffectReactivator;
    c.AddField("delaySeconds", &Self::delaySeconds);
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Restart>("Restart");
}
} // namespace Game
