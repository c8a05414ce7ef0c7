// The screen-fade object: one game object "ScreenFader" at the middle of the screen, at a depth among
// the GUI elements, with a GUI texture in mid-grey and fully transparent, whose colour the screen-fade
// entries tween. At most one lives at a time; a destroyed one counts as absent.

#include "Game/Tween/TweenDefaults.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/GUIElement.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// ARGB32.
constexpr VantoEngine::TextureFormat kScreenTextureFormat{5};

VantoEngine::GameObject* LiveScreenFadeObject()
{
    return VantoEngine::Object::op_Implicit(TweenEngine::screenFadeObject) ? TweenEngine::screenFadeObject : nullptr;
}
} // namespace

VantoEngine::GameObject* TweenEngine::AddScreenFadeObject(VantoEngine::Texture2D* texture, int32_t depth)
{
    if (LiveScreenFadeObject() != nullptr)
        return nullptr;
    VantoEngine::GameObject* fader = VantoEngine::GameObject::New(scriptrt::StringNew("ScreenFader"));
    screenFadeObject = fader;
    fader->get_transform()->set_position(VantoEngine::Vector3{0.5f, 0.5f, static_cast<float>(depth)});
    auto* guiTexture = fader->AddComponent<VantoEngine::GUITexture>();
    if (!VantoEngine::IsAlive(guiTexture))
        VantoEngine::RaiseNullReference();
    guiTexture->set_texture(texture);
    guiTexture->set_color(VantoEngine::Color{0.5f, 0.5f, 0.5f, 0.0f});
    return fader;
}

VantoEngine::GameObject* TweenEngine::AddScreenFadeObject(VantoEngine::Texture2D* texture)
{
    return AddScreenFadeObject(texture, kTweenDefaults.fadeDepth);
}

// The black texture is made only for an object that is made.
VantoEngine::GameObject* TweenEngine::AddScreenFadeObject()
{
    if (LiveScreenFadeObject() != nullptr)
        return nullptr;
    return AddScreenFadeObject(MakeSolidScreenTexture(VantoEngine::Color::get_black()), kTweenDefaults.fadeDepth);
}

void TweenEngine::SetScreenFadeTexture(VantoEngine::Texture2D* texture)
{
    if (VantoEngine::GameObject* fader = LiveScreenFadeObject())
        if (auto* guiTexture = fader->GetComponent<VantoEngine::GUITexture>(); VantoEngine::IsAlive(guiTexture))
            guiTexture->set_texture(texture);
}

void TweenEngine::SetScreenFadeDepth(int32_t depth)
{
    if (VantoEngine::GameObject* fader = LiveScreenFadeObject())
    {
        VantoEngine::Transform* transform = fader->get_transform();
        const VantoEngine::Vector3 at = transform->get_position();
        transform->set_position(VantoEngine::Vector3{at.x, at.y, static_cast<float>(depth)});
    }
}

void TweenEngine::RemoveScreenFadeObject()
{
    if (VantoEngine::GameObject* fader = LiveScreenFadeObject())
        VantoEngine::Object::Destroy(fader);
}

VantoEngine::Texture2D* TweenEngine::MakeSolidScreenTexture(VantoEngine::Color colour)
{
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(
        VantoEngine::Screen::get_width(), VantoEngine::Screen::get_height(), kScreenTextureFormat, false);
    const auto count =
        static_cast<size_t>(VantoEngine::Screen::get_width()) * static_cast<size_t>(VantoEngine::Screen::get_height());
    scriptrt::TypedArray<VantoEngine::Color>* pixels = scriptrt::NewArray<VantoEngine::Color>(count);
    for (size_t i = 0; i < count; ++i)
        (*pixels)[i] = colour;
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}
} // namespace Game
