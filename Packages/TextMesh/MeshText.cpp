/*
 * Keeps a text's string and font asset and passes them to the drawing form through virtual hooks.
 * A changed string goes straight to ApplyText, while a changed font asset sets rebuildPending,
 * which LateUpdate or GetTextBounds settles through Rebuild and ApplyFont.
 */
#include "Packages/TextMesh/MeshText.h"

#include <cmath>

#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/TextMeshAssembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

namespace Packages::TextMesh
{
void MeshText::Awake()
{
    // Called directly because set_text would compare the field with itself and return, leaving the
    // text from the scene undrawn.
    ApplyText(text);
    rebuildPending = true;
}

void MeshText::LateUpdate()
{
    if (rebuildPending)
        Rebuild();
}

void MeshText::set_text(scriptrt::String* value)
{
    if (scriptrt::StringEquals(text, value))
        return;
    text = value;
    ApplyText(value);
}

void MeshText::set_font(MeshFontAsset* value)
{
    if (fontAsset == value)
        return;
    fontAsset = value;
    rebuildPending = true;
}

VantoEngine::Bounds MeshText::GetTextBounds()
{
    if (rebuildPending)
        Rebuild();
    return MeasureBounds();
}

void MeshText::Rebuild()
{
    rebuildPending = false;
    ++rebuildCount;
    ApplyFont();
}

int32_t MeshText::GetScaledFontSize() const
{
    const float factor = VantoEngine::IsAlive(fontAsset) ? fontAsset->sizeFactor : 1.0f;
    // lround takes halves away from zero: size 10 with factor 1.25 is 12.5 and gives 13.
    return static_cast<int32_t>(std::lround(static_cast<float>(fontSize) * factor));
}

void MeshText::SetFontOnObject(VantoEngine::GameObject* gameObject, VantoEngine::Object* asset)
{
    // Null for an asset of another class, which then replaces the font asset the texts had.
    auto* fontAsset = VantoEngine::TryCast<MeshFontAsset>(asset);
    scriptrt::TypedArray<MeshText*>* texts = gameObject->GetComponents<MeshText>();
    for (size_t i = 0; i < texts->Length(); ++i)
        (*texts)[i]->set_font(fontAsset);
}

SCRIPTRT_CLASS(MeshText, kTextMeshAssembly, kTextMeshNamespace, "MeshText", VantoEngine::NovaBehaviour)
{
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("text", &MeshText::text);
    c.AddField("fontAsset", &MeshText::fontAsset);
    c.AddField("fontSize", &MeshText::fontSize);
    c.AddMethod<&MeshText::Awake>("Awake", kHook);
    c.AddMethod<&MeshText::LateUpdate>("LateUpdate", kHook);
}
} // namespace Packages::TextMesh
