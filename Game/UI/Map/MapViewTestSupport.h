#pragma once

// What the map view's tests share: the screens' fixture with the project's two map tags, a physics
// scene for the camera's casts and its kinematic rig, a world index over provinces "p<row><column>" on
// a grid shaped like the sample's (eight columns of two units, five rows, x from -8 to 8), the map
// built over their views by the map builder, and a screen driver whose frames step the physics and
// then the camera, the map extent and the scenery's view-rectangle feeder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Map/MapBuilder.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/ViewRectMaterialFeeder.h"
#include "Game/UI/ScreenHooks.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptingAPI/Graphics/Camera.h"

namespace mapviewtestsupport
{
class MapViewTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 5;
    static constexpr double kFrameTime = 0.02;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // The axes' keys are named: the player's input class is set up before its settings load.
        m_KeyNamesWereReady = StringToKeyCode("right") != 0;
        InputManager::InitializeClass();
        m_Input->MakeDefaultAxes();
        m_Tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Tags);
        m_PreviousTags = GetManagerByIndex(ManagerContext::kTagManager);
        SetManagerByIndex(ManagerContext::kTagManager, m_Tags);
        m_Tags->RegisterTag(TagManager::kFirstUserTag, Game::MapNames::kProvinceTag);
        m_Tags->RegisterTag(TagManager::kFirstUserTag + 1, Game::MapNames::kPointerTargetTag);
        ::Collider::InitializeClass();
        ::MeshCollider::InitializeClass();
        ::Rigidbody::InitializeClass();
        // Renderer bounds and the camera's matrices follow their transforms, as in the player.
        ::Renderer::InitializeClass();
        ::MeshRenderer::InitializeClass();
        ::Camera::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        PhysicsManager::InitializeClass();
        m_Physics =
            static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, m_Physics);
        m_Physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The provinces' mesh colliders cook their meshes through the physics module.
        m_SavedPhysics = GetIPhysics();
        SetIPhysics(nullptr);
        PhysicsModule::Initialize();
    }

    void TearDown() override
    {
        DestroyMap();
        ScreenTest::TearDown();
        SetManagerByIndex(ManagerContext::kPhysicsManager, nullptr);
        DestroyAndFreeObject(m_Physics);
        PhysicsModule::Cleanup();
        SetIPhysics(m_SavedPhysics);
        PhysicsManager::CleanupClass();
        SetManagerByIndex(ManagerContext::kTagManager, m_PreviousTags);
        DestroyAndFreeObject(m_Tags);
        if (!m_KeyNamesWereReady)
            InputManager::CleanupClass();
    }

    // The driver, the map and the HUD go (a second call does nothing).
    void DestroyMap()
    {
        m_Driver.reset();
        m_Updated.clear();
        m_Map.Destroy();
        m_Hud.Destroy();
        if (VantoEngine::IsAlive(m_MapRoot))
            VantoEngine::Object::DestroyImmediate(m_MapRoot);
    }

    static std::string Key(int row, int column) { return "p" + std::to_string(row) + std::to_string(column); }

    // The session (touch input unless `mouse`), the world over the grid's provinces, their views and
    // the map built over them, woken and started; every province owned by one nation unless `unowned`.
    // With `hud` the HUD too (its event system decides what is over the UI, its panel manager holds the
    // provinces' markers). The driver's window is the screen as it is then; the provinces draw with
    // `material` (none by default), the markers' plates with `m_SpriteMaterial`.
    // What a fixture gives the session before the HUD wakes over the map.
    virtual void BeforeHudBuilt() {}

    void BuildMap(bool mouse = false, bool unowned = false, bool hud = false, VantoEngine::Material* material = nullptr)
    {
        m_Session = Session();
        m_Session->SetGameState(Game::GameSession::kStatePlaying);
        // The small database's cultures, regions and groups; the grid's provinces instead of its own.
        Game::DefinitionDatabase* database = worldtestsupport::NewSmallDatabase();
        database->provinces->Clear();
        m_MapRoot = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Map")));
        m_MapRoot->SetActive(false);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
            {
                const std::string key = Key(row, column);
                auto* info = worldtestsupport::NewRecord<Game::ProvinceInfo>(key.c_str());
                info->cultureKey = scriptrt::StringNew("c1");
                info->extraDefinitionKey = scriptrt::StringNew("r1");
                info->shares = scriptrt::List<Game::ProvinceShare*>::New();
                info->shares->Add(worldtestsupport::NewShare("g1", 1.0f));
                database->provinces->Add(info);
                VantoEngine::GameObject* holder =
                    VantoEngine::GameObject::New(scriptrt::StringNew(("View " + key).c_str()));
                holder->get_transform()->SetParent(m_MapRoot->get_transform(), false);
                auto* view = holder->AddComponent<Game::ProvinceView>();
                view->key = scriptrt::StringNew(key.c_str());
                view->gridColumn = column;
                view->gridRow = row;
                view->boundsCentre = {-7.0f + 2.0f * static_cast<float>(column), 0.0f,
                                      4.0f - 2.0f * static_cast<float>(row)};
                if (m_StandInMarkers)
                    view->marker = holder->AddComponent<Game::ProvinceMarker>();
            }
        m_World = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        m_Map = Game::Authoring::MapBuilder::Build(m_MapRoot->get_transform(), material, m_SpriteMaterial,
                                                   m_SceneryMaterial,
                                                   m_FocusKey != nullptr ? scriptrt::StringNew(m_FocusKey) : nullptr);
        // The views make their markers from it when they start; only under the HUD's panel manager.
        m_Session->provinceMarkerPrefab = m_Map.markerPrefab;
        if (hud)
        {
            BeforeHudBuilt();
            m_Hud = Game::Authoring::HudBuilder::Build();
            m_Hud.Activate();
        }
        m_Map.Activate();
        m_World->CreateProvinces(1);
        m_Owner = Nation("Owner");
        if (!unowned)
            for (Game::ProvinceView* view : m_Map.views)
                view->GetProvince()->SetOwner(m_Owner);
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Map.camera->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Map.extent->GetNativePtr()));
        m_Updated.push_back(static_cast<NovaBehaviour*>(m_Map.viewFeeder->GetNativePtr()));
        m_Driver = std::make_unique<Game::Testing::ScreenDriver>(
            [this]
            {
                m_Physics->FixedUpdate();
                Frame(kFrameTime);
            },
            *m_Input, m_Screen.GetWidth(), m_Screen.GetHeight());
        m_Driver->Frames(2);
        if (mouse)
            m_Map.camera->SetTouchMode(false);
    }

    Game::ProvinceView* View(int row, int column) const
    {
        return m_Map.views[static_cast<size_t>(row * kColumns + column)];
    }
    Game::MapCameraController* Camera() const { return m_Map.camera; }
    // Where the camera shows the point, in screen pixels.
    VantoEngine::Vector2 ScreenPoint(VantoEngine::Vector3 world) const
    {
        const VantoEngine::Vector3 screen = m_Map.camera->GetCamera()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // The camera's target set and the rig placed there, then a frame to let the physics follow.
    void LookAt(VantoEngine::Vector3 point)
    {
        Camera()->SetTarget({point.x, 0.0f, point.z});
        Camera()->SetGliding(false);
        m_Driver->Frames(2);
    }

    // The key of the view the camera opens over (the player's capital), none by default.
    const char* m_FocusKey = nullptr;
    bool m_KeyNamesWereReady = false;
    TagManager* m_Tags = nullptr;
    Object* m_PreviousTags = nullptr;
    PhysicsManager* m_Physics = nullptr;
    IPhysics* m_SavedPhysics = nullptr;
    Game::GameSession* m_Session = nullptr;
    Game::WorldIndex* m_World = nullptr;
    Game::Nation* m_Owner = nullptr;
    VantoEngine::GameObject* m_MapRoot = nullptr;
    VantoEngine::Material* m_SpriteMaterial = nullptr;
    // The ground tiles' material (none: the tiles draw nothing).
    VantoEngine::Material* m_SceneryMaterial = nullptr;
    // Each view carries a marker on its own object, as a world description places them.
    bool m_StandInMarkers = false;
    Game::Authoring::MapObjects m_Map;
    Game::Authoring::HudObjects m_Hud;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
};

// The map view with the screens' hooks installed as the game installs them; the map goes before them.
class HookedMapViewTest : public MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        Game::ScreenHooks::Install();
    }
    void TearDown() override
    {
        DestroyMap();
        Game::ScreenHooks::Clear();
        MapViewTest::TearDown();
    }

    // The map with the HUD; every province the player's, its capital at (2, 3), every label visible.
    void BuildLabelledMap()
    {
        BuildMap(false, false, true);
        m_Owner->SetCapitalView(View(2, 3));
        m_Session->SetPlayerNation(m_Owner);
        ShowAllLabels();
    }

    // Every label visible, as on screen.
    void ShowAllLabels()
    {
        for (Game::ProvinceView* view : m_Map.views)
            if (Game::ProvinceMarker* label = view->GetMarker())
                label->SetVisible(true);
    }

    Game::ProvinceMarker* Label(int row, int column) const { return View(row, column)->GetMarker(); }
};
} // namespace mapviewtestsupport
