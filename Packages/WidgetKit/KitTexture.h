#pragma once

// A kit texture widget: the raw UI image of its object, whose texture is its main texture.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class Texture;
namespace UI
{
class RawImage;
} // namespace UI
} // namespace VantoEngine

namespace WidgetKit
{
class KitTexture : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitTexture)
public:
    VantoEngine::Texture* get_mainTexture();
    // An equal texture leaves the image untouched.
    void set_mainTexture(VantoEngine::Texture* value);
    VantoEngine::UI::RawImage* GetImage();

private:
    VantoEngine::UI::RawImage* m_Image = nullptr;
};
} // namespace WidgetKit
