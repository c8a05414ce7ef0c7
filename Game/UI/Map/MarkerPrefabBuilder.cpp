// The map builder's province marker prefab, its plate sprite, the capital column's indicators and the war
// modes' icon strips.

#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeBadge.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Map/CurveEffects.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/LabelIndicators.h"
#include "Game/UI/Map/MapBuilder.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MarkerLift.h"
#include "Game/UI/Map/OfferMarker.h"
#include "Game/UI/Map/OperationIndicator.h"
#include "Game/UI/Map/ProvinceLevelMarker.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Game/UI/Map/WarIndicator.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "Game/UI/Nation/ModuleIconStrip.h"
#include "Packages/TextMesh/MeshText3D.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{
namespace
{
using VantoEngine::Vector3;

constexpr int32_t kMiddleCentreAnchor = 4;
// Nearest sampling keeps the ring crisp: the stretched middle never blends into the border.
constexpr auto kPointFilter = static_cast<VantoEngine::FilterMode>(0);
// The HUD's map-mode strip serves modes 1 to 6; each gets its badge.
constexpr int32_t kBadgeModes = 6;
// The plate sits this far behind the name, seen from the camera.
constexpr float kPlateDepth = 0.01f;

// A part whose lowest edge is `drop` card units below the name, raised for the default pitch so that it
// stays the card's lift above the ground the scenery's depth hides things under (see LiftBelowName); the
// level and war markers are raised again as the camera's pitch changes.
float DefaultLiftBelowName(float drop)
{
    return Game::LiftBelowName(drop, Theme::kMarkerLift, MapCameraController::kDefaultPitch);
}

VantoEngine::GameObject* Part(const char* name, VantoEngine::Transform* parent, Vector3 position)
{
    VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
    made->get_transform()->SetParent(parent, false);
    made->get_transform()->set_localPosition(position);
    return made;
}

VantoEngine::Renderer* Drawn(VantoEngine::GameObject* gameObject, VantoEngine::Material* material)
{
    gameObject->AddComponent<VantoEngine::MeshFilter>();
    auto* renderer = gameObject->AddComponent<VantoEngine::MeshRenderer>();
    if (material != nullptr)
        renderer->set_sharedMaterial(material);
    return renderer;
}

SlicedSpritePanel* Plate(VantoEngine::GameObject* gameObject, VantoEngine::Material* material,
                         VantoEngine::Sprite* sprite)
{
    VantoEngine::Renderer* renderer = Drawn(gameObject, material);
    auto* panel = gameObject->AddComponent<SlicedSpritePanel>();
    panel->sprite = sprite;
    panel->meshFilter = gameObject->GetComponent<VantoEngine::MeshFilter>();
    panel->renderer = renderer;
    panel->leftSize = panel->rightSize = panel->topSize = panel->bottomSize = Theme::kMarkerPlateBorder;
    return panel;
}

// A quad of the sprite on its own object under the parent, `size` label pixels square.
FilledSpriteQuad* Quad(const char* name, VantoEngine::Transform* parent, Vector3 position, float size,
                       VantoEngine::Material* material, VantoEngine::Sprite* sprite)
{
    VantoEngine::GameObject* object = Part(name, parent, position);
    object->get_transform()->set_localScale({size, size, 1.0f});
    auto* quad = object->AddComponent<FilledSpriteQuad>();
    quad->renderer = Drawn(object, material);
    quad->meshFilter = object->GetComponent<VantoEngine::MeshFilter>();
    quad->sprite = sprite;
    return quad;
}

// A prefab root: asleep, so that its copies wake only once placed.
VantoEngine::GameObject* PrefabRoot(const char* name)
{
    VantoEngine::GameObject* root = VantoEngine::GameObject::New(scriptrt::StringNew(name));
    root->SetActive(false);
    return root;
}

WarIndicator* BuildWarIndicatorPrefab(VantoEngine::Material* material, VantoEngine::Sprite* plate)
{
    VantoEngine::GameObject* root = PrefabRoot("WarIndicator");
    auto* indicator = root->AddComponent<WarIndicator>();
    VantoEngine::Transform* transform = root->get_transform();
    indicator->plate = Quad("Plate", transform, {}, Theme::kIndicatorSize, material, plate);
    const float side = (Theme::kIndicatorSize + Theme::kIndicatorFlagSize) * 0.5f;
    indicator->attackerFlag =
        Quad("Attacker", transform, {-side, 0.0f, 0.0f}, Theme::kIndicatorFlagSize, material, nullptr);
    indicator->defenderFlag =
        Quad("Defender", transform, {side, 0.0f, 0.0f}, Theme::kIndicatorFlagSize, material, nullptr);
    return indicator;
}

OperationIndicator* BuildOperationIndicatorPrefab(VantoEngine::Material* material, VantoEngine::Sprite* plate,
                                                  VantoEngine::Sprite* time)
{
    VantoEngine::GameObject* root = PrefabRoot("OperationIndicator");
    auto* indicator = root->AddComponent<OperationIndicator>();
    VantoEngine::Transform* transform = root->get_transform();
    indicator->plate = Quad("Plate", transform, {}, Theme::kIndicatorSize, material, plate);
    indicator->icon =
        Quad("Icon", transform, {0.0f, 0.0f, -kPlateDepth}, Theme::kIndicatorFlagSize * 2.0f, material, nullptr);
    const float below = -(Theme::kIndicatorSize + Theme::kIndicatorFlagSize) * 0.25f;
    indicator->timeLeft =
        Quad("TimeLeft", transform, {0.0f, below, -kPlateDepth}, Theme::kIndicatorFlagSize, material, time);
    return indicator;
}

// A text `size` pixels high under a parent `parentScale` card units a unit (the card's own: 1).
Packages::TextMesh::MeshText3D* Text(VantoEngine::GameObject* gameObject, int32_t size, float parentScale = 1.0f)
{
    gameObject->AddComponent<VantoEngine::MeshRenderer>();
    auto* textMesh = gameObject->AddComponent<VantoEngine::TextMesh>();
    textMesh->set_anchor(kMiddleCentreAnchor);
    textMesh->set_color(Theme::kTextColour);
    const float scale = Theme::kMarkerTextScale / Theme::kTextMeshPixelScale / parentScale;
    gameObject->get_transform()->set_localScale({scale, scale, 1.0f});
    auto* text = gameObject->AddComponent<Packages::TextMesh::MeshText3D>();
    text->fontSize = size;
    return text;
}

ModuleIconCell* BuildModuleIconCellPrefab(VantoEngine::Material* material)
{
    VantoEngine::GameObject* root = PrefabRoot("ModuleIconCell");
    auto* cell = root->AddComponent<ModuleIconCell>();
    VantoEngine::Transform* transform = root->get_transform();
    cell->icon = Quad("Icon", transform, {}, Theme::kStripIconSize, material, nullptr);
    cell->countLabel = Text(Part("Count", transform, {Theme::kStripCountOffset, 0.0f, 0.0f}), Theme::kStripCountSize);
    return cell;
}

// An icon strip under the card, hidden until a war mode shows it.
ModuleIconStrip* Strip(const char* name, VantoEngine::Transform* card, float drop, ModuleIconCell* cellPrefab)
{
    const float lowest = drop + Theme::kStripIconSize * 0.5f;
    VantoEngine::GameObject* object = Part(name, card, {Theme::kStripLeft, -drop, -DefaultLiftBelowName(lowest)});
    auto* strip = object->AddComponent<ModuleIconStrip>();
    strip->cellPrefab = cellPrefab;
    strip->container = object->get_transform();
    strip->spacing = Theme::kStripCellSpacing;
    object->SetActive(false);
    return strip;
}
} // namespace

VantoEngine::Sprite* MapBuilder::PlateSprite()
{
    const int32_t side = Theme::kMarkerPlateTexels;
    const int32_t ring = Theme::kMarkerPlateBorderTexels;
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(side, side);
    scriptrt::TypedArray<VantoEngine::Color>* pixels = scriptrt::NewArray<VantoEngine::Color>(side * side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            const bool border = x < ring || y < ring || x >= side - ring || y >= side - ring;
            (*pixels)[y * side + x] = border ? Theme::kMarkerBorderColour : Theme::kMarkerPlateColour;
        }
    texture->SetPixels(pixels);
    texture->set_filterMode(kPointFilter);
    texture->Apply();
    const auto edge = static_cast<float>(ring);
    const VantoEngine::Rect rect =
        VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
    const VantoEngine::Vector2 pivot{0.5f, 0.5f};
    const VantoEngine::Vector4 border{edge, edge, edge, edge};
    VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
        texture, &rect, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &border);
    sprite->set_name(scriptrt::StringNew("MarkerPlate"));
    return sprite;
}

VantoEngine::Sprite* MapBuilder::SolidSprite(VantoEngine::Color colour, const char* name)
{
    const int32_t side = Theme::kIndicatorTexels;
    VantoEngine::Texture2D* texture = VantoEngine::Texture2D::New(side, side);
    scriptrt::TypedArray<VantoEngine::Color>* pixels = scriptrt::NewArray<VantoEngine::Color>(side * side);
    for (int32_t i = 0; i < side * side; ++i)
        (*pixels)[i] = colour;
    texture->SetPixels(pixels);
    texture->set_filterMode(kPointFilter);
    texture->Apply();
    const VantoEngine::Rect rect =
        VantoEngine::Rect::New(0.0f, 0.0f, static_cast<float>(side), static_cast<float>(side));
    const VantoEngine::Vector2 pivot{0.5f, 0.5f};
    const VantoEngine::Vector4 border{};
    VantoEngine::Sprite* sprite = VantoEngine::Sprite::INTERNAL_CALL_Create(
        texture, &rect, &pivot, 100.0f, 0, VantoEngine::SpriteMeshType::FullRect, &border);
    sprite->set_name(scriptrt::StringNew(name));
    return sprite;
}

VantoEngine::GameObject* MapBuilder::BuildMarkerPrefab(VantoEngine::Material* spriteMaterial, MapObjects& made)
{
    VantoEngine::Sprite* plateSprite = made.plateSprite;
    VantoEngine::GameObject* root = VantoEngine::GameObject::New(scriptrt::StringNew("ProvinceMarker"));
    root->SetActive(false);
    VantoEngine::Transform* card = root->get_transform();
    auto* marker = root->AddComponent<ProvinceMarker>();
    marker->detailThreshold = Theme::kMarkerDetailZoom;

    // The name text carries the plate, and the plate the second text: the visibility switch reaches
    // all three as the first-child chain of the name. The plate undoes the text's pixel scale.
    // The marker's local z runs into the map.
    VantoEngine::GameObject* nameObject = Part("Name", card, {0.0f, 0.0f, -Theme::kMarkerLift});
    marker->nameText = Text(nameObject, Theme::kMarkerNameSize);
    marker->mainObject = marker->nameText;
    // The backplate keeps the plate just behind the name.
    VantoEngine::GameObject* plateObject = Part("Plate", nameObject->get_transform(), {});
    const float unscale = Theme::kTextMeshPixelScale / Theme::kMarkerTextScale;
    plateObject->get_transform()->set_localScale({unscale, unscale, 1.0f});
    SlicedSpritePanel* plate = Plate(plateObject, spriteMaterial, plateSprite);
    // In the plate's units, which are the card's, in front of the plate as the name is.
    const float secondLowest = Theme::kMarkerSecondDrop + Theme::kMarkerSecondSize * Theme::kMarkerTextScale * 0.5f;
    VantoEngine::GameObject* secondObject = Part(
        "Second", plateObject->get_transform(),
        {0.0f, -Theme::kMarkerSecondDrop, -(kPlateDepth + DefaultLiftBelowName(secondLowest) - Theme::kMarkerLift)});
    marker->secondText = Text(secondObject, Theme::kMarkerSecondSize);

    auto* backplate = plateObject->AddComponent<TextLabelBackplate>();
    backplate->text = marker->nameText;
    backplate->panel = plate;
    backplate->margin = {Theme::kMarkerPlateMarginX * 2.0f, Theme::kMarkerPlateMarginY * 2.0f, 0.0f};
    backplate->depthOffset = kPlateDepth;
    marker->textBackplates = scriptrt::List<TextLabelBackplate*>::New();
    marker->textBackplates->Add(backplate);

    VantoEngine::GameObject* imageObject = Part("Owner", card, {0.0f, Theme::kMarkerImageLift, -Theme::kMarkerLift});
    imageObject->get_transform()->set_localScale({Theme::kMarkerImageSize, Theme::kMarkerImageSize, 1.0f});
    auto* image = imageObject->AddComponent<FilledSpriteQuad>();
    image->renderer = Drawn(imageObject, spriteMaterial);
    image->meshFilter = imageObject->GetComponent<VantoEngine::MeshFilter>();
    marker->ownerImage = image;

    VantoEngine::GameObject* detailObject = Part("Detail", card, {0.0f, Theme::kMarkerDetailLift, -Theme::kMarkerLift});
    // Sized by a backplate without source on its first frames shown: a mesh made in the prefab would
    // outlive it, the prefab's behaviours never waking to destroy it.
    auto* detailPlate = detailObject->AddComponent<LabelBackplate>();
    detailPlate->panel = Plate(detailObject, spriteMaterial, plateSprite);
    detailPlate->fallbackSize = {Theme::kMarkerDetailSize, Theme::kMarkerDetailSize, 0.0f};
    detailObject->SetActive(false);
    marker->detailObject = detailObject;

    VantoEngine::Transform* badgeHolder = Part("Badges", card, {})->get_transform();
    marker->configuredBadges = scriptrt::List<MapModeBadge*>::New();
    for (int32_t mode = 1; mode <= kBadgeModes; ++mode)
    {
        const std::string name = "Badge " + std::to_string(mode);
        VantoEngine::GameObject* badgeObject = Part(name.c_str(), badgeHolder, {});
        badgeObject->SetActive(false);
        auto* badge = badgeObject->AddComponent<MapModeBadge>();
        badge->mode = mode;
        marker->configuredBadges->Add(badge);
    }
    // The owner's name shows only while a nation name is shown.
    marker->nameRoot = secondObject;

    // The capital's column above the card, laid out in label pixels: the offer's anchor and marker, then
    // the indicators (their object, at the column's foot, carries them and is shown in the war modes).
    VantoEngine::Sprite* warSprite = SolidSprite(Theme::kWarIndicatorColour, "WarIndicator");
    VantoEngine::Sprite* operationSprite = SolidSprite(Theme::kOperationIndicatorColour, "OperationIndicator");
    VantoEngine::Sprite* timeSprite = SolidSprite(Theme::kOperationTimeColour, "OperationTime");
    VantoEngine::Sprite* offerSprite = SolidSprite(Theme::kOfferMarkerColour, "OfferMarker");
    made.sprites.insert(made.sprites.end(), {warSprite, operationSprite, timeSprite, offerSprite});
    VantoEngine::Transform* column =
        Part("Column", card, {0.0f, Theme::kIndicatorColumnLift, -Theme::kMarkerLift})->get_transform();
    column->set_localScale({Theme::kIndicatorColumnScale, Theme::kIndicatorColumnScale, 1.0f});
    marker->offerAnchor = Part("OfferAnchor", column, {})->get_transform();
    FilledSpriteQuad* offerPlate = Quad("Offer", column, {}, Theme::kIndicatorSize, spriteMaterial, offerSprite);
    VantoEngine::GameObject* offerObject = offerPlate->get_gameObject();
    offerObject->set_layer(MapNames::kInteractiveLayer);
    offerObject->set_tag(scriptrt::StringNew(MapNames::kPointerTargetTag));
    offerObject->AddComponent<VantoEngine::BoxCollider>()->set_size({1.0f, 1.0f, 0.1f});
    marker->offerMarker = offerObject->AddComponent<OfferMarker>();
    marker->offerMarker->plate = offerPlate;
    // Each showing draws the eye: the marker grows to its size, its depth (the collider's) whole at once.
    auto* pop = offerObject->AddComponent<ScaleCurves>();
    pop->curveZ = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
    pop->timeMultipliers = {Theme::kOfferPopSeconds, Theme::kOfferPopSeconds, Theme::kOfferPopSeconds};
    pop->scaleMultipliers = {Theme::kIndicatorSize, Theme::kIndicatorSize, 1.0f};
    offerObject->SetActive(false);
    // The war panel of the war modes, beside the name.
    FilledSpriteQuad* warPanel = Quad("WarPanel", column, {-Theme::kWarPanelOffset, -Theme::kWarPanelDrop, 0.0f},
                                      Theme::kIndicatorSize, spriteMaterial, warSprite);
    warPanel->get_gameObject()->SetActive(false);
    marker->warIndicator = warPanel->get_gameObject();
    marker->warPanel = warPanel;
    // Its counters, in the panel's units: a panel side is this many card units.
    const float panelScale = Theme::kIndicatorColumnScale * Theme::kIndicatorSize;
    VantoEngine::Transform* panelTransform = warPanel->get_transform();
    marker->firstCountText = Text(Part("AtHand", panelTransform, {-Theme::kWarCountOffset, 0.0f, 0.0f}),
                                  Theme::kMarkerSecondSize, panelScale);
    marker->secondCountText = Text(Part("AtFronts", panelTransform, {Theme::kWarCountOffset, 0.0f, 0.0f}),
                                   Theme::kMarkerSecondSize, panelScale);
    VantoEngine::GameObject* indicatorObject = Part("Indicators", column, {});
    indicatorObject->SetActive(false);
    marker->indicators = indicatorObject->AddComponent<LabelIndicators>();
    marker->indicators->container = indicatorObject->get_transform();
    WarIndicator* war = BuildWarIndicatorPrefab(spriteMaterial, warSprite);
    OperationIndicator* operation = BuildOperationIndicatorPrefab(spriteMaterial, operationSprite, timeSprite);
    marker->indicators->warIndicatorPrefab = war;
    marker->indicators->operationIndicatorPrefab = operation;
    made.prefabs.push_back(war->get_gameObject());
    made.prefabs.push_back(operation->get_gameObject());

    ModuleIconCell* cell = BuildModuleIconCellPrefab(spriteMaterial);
    made.prefabs.push_back(cell->get_gameObject());
    marker->firstStrip = Strip("AtHandStrip", card, Theme::kStripFirstDrop, cell);
    marker->secondStrip = Strip("AtFrontsStrip", card, Theme::kStripSecondDrop, cell);

    // The war marker of the nation whose capital this is, while its army is active (WarMarkerLayer).
    VantoEngine::Sprite* warMarkerSprite = SolidSprite(Theme::kWarMarkerColour, "WarMarker");
    constexpr float kWarMarkerDrop = Theme::kLevelMarkerDrop + Theme::kLabelWarMarkerSize * 0.5f;
    made.sprites.push_back(warMarkerSprite);
    FilledSpriteQuad* warMark =
        Quad("WarMarker", card,
             {-Theme::kLabelWarMarkerOffset, -Theme::kLevelMarkerDrop, -DefaultLiftBelowName(kWarMarkerDrop)},
             Theme::kLabelWarMarkerSize, spriteMaterial, warMarkerSprite);
    marker->warMarker = warMark;
    marker->warMarkerDrop = kWarMarkerDrop;
    marker->warMarkerBaseLift = Theme::kMarkerLift;
    warMark->get_gameObject()->SetActive(false);

    // The province's level marker below the card, tappable, hidden until bound to a level record.
    VantoEngine::Sprite* levelSprite = SolidSprite(Theme::kLevelMarkerSpriteColour, "LevelMarker");
    made.sprites.push_back(levelSprite);
    const float levelLift = DefaultLiftBelowName(Theme::kLevelMarkerDrop + Theme::kLevelMarkerSize * 0.5f);
    FilledSpriteQuad* levelPlate = Quad("Level", card, {0.0f, -Theme::kLevelMarkerDrop, -levelLift},
                                        Theme::kLevelMarkerSize, spriteMaterial, levelSprite);
    VantoEngine::GameObject* levelObject = levelPlate->get_gameObject();
    levelObject->set_layer(MapNames::kInteractiveLayer);
    levelObject->set_tag(scriptrt::StringNew(MapNames::kPointerTargetTag));
    levelObject->AddComponent<VantoEngine::BoxCollider>()->set_size({1.0f, 1.0f, 0.1f});
    marker->levelMarker = levelObject->AddComponent<ProvinceLevelMarker>();
    marker->levelMarker->markerObject = levelObject;
    marker->levelMarker->colourTarget = levelPlate;
    // Raised again for the camera's own pitch as the card tilts.
    marker->levelMarker->drop = Theme::kLevelMarkerDrop + Theme::kLevelMarkerSize * 0.5f;
    marker->levelMarker->baseLift = Theme::kMarkerLift;
    levelObject->SetActive(false);
    return root;
}
} // namespace Game::Authoring
