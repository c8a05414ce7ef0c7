/*
 * Keeps a sliced panel behind a label: it follows the label's place and rotation and takes its
 * measured size plus a margin. One class measures a renderer, the other a mesh text. Update
 * refreshes for a first number of frames while the label settles, then only when the watched value
 * changes (the renderer's width, or the text). Refresh is also where the panel is moved, so a
 * settled panel stays put until the next one.
 */
#include "Game/UI/Map/LabelBackplate.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Map/BoundsEdgeAnchor.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Game
{
namespace
{
// Puts the panel at the source's place (pushed along its forward direction) and rotation, each only
// when it differs.
void FollowSource(VantoEngine::Transform* source, VantoEngine::Transform* plate, float depthOffset)
{
    const VantoEngine::Vector3 target = source->get_position() + source->get_forward() * depthOffset;
    // Written only on a difference, so an unmoved label leaves the plate's transform untouched.
    if (target != plate->get_position())
        plate->set_position(target);
    const VantoEngine::Quaternion rotation = source->get_rotation();
    if (plate->get_rotation() != rotation)
        plate->set_rotation(rotation);
}

// A measured world size in the plate's own units: a plate under a scaled parent (a marker following
// the camera's zoom) would otherwise take the scale twice.
VantoEngine::Vector3 InPlateUnits(VantoEngine::Vector3 size, VantoEngine::Transform* plate)
{
    const VantoEngine::Vector3 scale = plate->get_lossyScale();
    // A zero scale on an axis leaves the value undivided. Otherwise a width of 6 under a scale of
    // 2 becomes 3, which the scale turns into 6 again on screen.
    auto divide = [](float value, float by) { return by != 0.0f ? value / by : value; };
    return {divide(size.x, scale.x), divide(size.y, scale.y), divide(size.z, scale.z)};
}
} // namespace

void LabelBackplate::Update()
{
    if (VantoEngine::IsAlive(sourceRenderer))
    {
        const float width = sourceRenderer->get_bounds().get_size().x;
        // Compared exactly, so the smallest change of width refreshes. Both conditions are needed:
        // an equal width does not end the settling early.
        if (refreshCount >= kBackplateSettlingRefreshes && width == lastWidth)
            return;
        Refresh();
        lastWidth = width;
    }
    else
    {
        // No source: the fallback size is applied during the settling refreshes and then left.
        if (refreshCount >= kBackplateSettlingRefreshes)
            return;
        Refresh();
    }
    ++refreshCount;
}

void LabelBackplate::Refresh()
{
    // The panel is the one reference this needs; a dead source only means the fallback size.
    SlicedSpritePanel& plate = Checked::Ref(panel, "the backplate's panel");
    VantoEngine::Vector3 size = fallbackSize;
    if (VantoEngine::IsAlive(sourceRenderer))
    {
        FollowSource(sourceRenderer->get_transform(), plate.get_transform(), depthOffset);
        size = InPlateUnits(sourceRenderer->get_bounds().get_size(), plate.get_transform());
        // Replaces the height after the conversion, so fixedHeight is in the plate's own units.
        // The margin is added on top of it below.
        if (fixedHeightOn)
            size.y = fixedHeight;
    }
    plate.SetSize(centre, size + margin);
}

void TextLabelBackplate::Construct()
{
    // Gives the first comparison in Update a string object to work with.
    lastText = scriptrt::StringNew("");
}

void TextLabelBackplate::Update()
{
    if (VantoEngine::IsAlive(text))
    {
        // Compares the content, so a new string object with the same characters does not refresh.
        if (refreshCount < kBackplateSettlingRefreshes || !scriptrt::StringEquals(text->get_text(), lastText))
        {
            Refresh();
            // Remembered after the refresh, so each change of text is measured once when settled.
            lastText = text->get_text();
            ++refreshCount;
        }
    }
    else if (refreshCount < kBackplateSettlingRefreshes)
    {
        Refresh();
        ++refreshCount;
    }
    // For labels that move or change size while their text stays the same; these refreshes are not
    // counted.
    if (alwaysRefresh)
        Refresh();
}

void TextLabelBackplate::Refresh()
{
    SlicedSpritePanel& plate = Checked::Ref(panel, "the backplate's panel");
    VantoEngine::Vector3 size = fallbackSize;
    if (VantoEngine::IsAlive(text))
    {
        FollowSource(text->get_transform(), plate.get_transform(), depthOffset);
        size = InPlateUnits(text->GetTextBounds().get_size(), plate.get_transform());
        if (fixedHeightOn)
            size.y = fixedHeight;
    }
    plate.SetSize(centre, size + margin);
    // Last, once the plate has its new size and place.
    if (VantoEngine::IsAlive(sideElement))
        sideElement->Realign();
}

// Takes the font from the current session; without a session, or with an asset of another type,
// the text keeps its font.
void TextLabelBackplate::ApplySessionFont()
{
    GameSession* session = GameSession::GetCurrent();
    // The session's label font is its mesh texts' font asset.
    auto* labelFont =
        session != nullptr ? VantoEngine::TryCast<Packages::TextMesh::MeshFontAsset>(session->meshFontAsset) : nullptr;
    if (VantoEngine::IsAlive(text) && labelFont != nullptr)
        text->set_font(labelFont);
    // A new font changes the text's bounds but not its characters, which Update would not notice.
    // Zero starts the settling refreshes again.
    refreshCount = 0;
}

SCRIPTRT_CLASS(LabelBackplate, "Game.dll", "Game", "LabelBackplate", VantoEngine::NovaBehaviour)
{
    using Self = LabelBackplate;
    c.AddField("sourceRenderer", &Self::sourceRenderer);
    c.AddField("fallbackSize", &Self::fallbackSize);
    c.AddField("panel", &Self::panel);
    c.AddField("margin", &Self::margin);
    c.AddField("centre", &Self::centre);
    c.AddField("fixedHeightOn", &Self::fixedHeightOn);
    c.AddField("fixedHeight", &Self::fixedHeight);
    c.AddField("depthOffset", &Self::depthOffset);
    c.AddMethod<&Self::Update>("Update");
}

SCRIPTRT_CLASS(TextLabelBackplate, "Game.dll", "Game", "TextLabelBackplate", VantoEngine::NovaBehaviour)
{
    using Self = TextLabelBackplate;
    c.AddField("text", &Self::text);
    c.AddField("fallbackSize", &Self::fallbackSize);
    c.AddField("panel", &Self::panel);
    c.AddField("margin", &Self::margin);
    c.AddField("centre", &Self::centre);
    c.AddField("sideElement", &Self::sideElement);
    c.AddField("fixedHeightOn", &Self::fixedHeightOn);
    c.AddField("fixedHeight", &Self::fixedHeight);
    c.AddField("depthOffset", &Self::depthOffset);
    c.AddField("alwaysRefresh", &Self::alwaysRefresh);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Start>("Start");
    c.AddMethod<&Self::Update>("Update");
}
} // namespace Game
