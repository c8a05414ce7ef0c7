/*
 * Forwards the main texture to the raw image on the same object, looking the image up on first use
 * and again once the kept one is no longer alive.
 */
#include "Packages/WidgetKit/KitTexture.h"

#include "Packages/WidgetKit/KitAssembly.h"
#include "UILibrary/Graphics/RawImage.h"

namespace WidgetKit
{
VantoEngine::UI::RawImage* KitTexture::GetImage()
{
    if (!VantoEngine::IsAlive(m_Image))
        m_Image = GetComponent<VantoEngine::UI::RawImage>();
    return m_Image;
}

VantoEngine::Texture* KitTexture::get_mainTexture()
{
    VantoEngine::UI::RawImage* image = GetImage();
    return VantoEngine::IsAlive(image) ? image->get_texture() : nullptr;
}

void KitTexture::set_mainTexture(VantoEngine::Texture* value)
{
    VantoEngine::UI::RawImage* image = GetImage();
    // Without a live image the value is dropped, not kept for an image added later.
    if (VantoEngine::IsAlive(image) && image->get_texture() != value)
        image->set_texture(value);
}

SCRIPTRT_CLASS(KitTexture, kKitAssembly, kKitNamespace, "KitTexture", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&KitTexture::get_mainTexture>("get_mainTexture");
    c.AddMethod<&KitTexture::set_mainTexture>("set_mainTexture");
}
} // namespace WidgetKit
