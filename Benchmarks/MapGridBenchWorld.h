#pragma once

// The world under the map benchmarks: the tags and the physics scene, a session in play, and a definition
// database and world index over a grid of provinces centred on the origin, their views waiting under `map`.
// The benchmark builds the map over them its own way, then calls OwnBuiltMap.

#include <memory>
#include <string>
#include <vector>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/MapBuilder.h"
#include "Game/UI/Map/MapNames.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

struct MapGridBenchWorld
{
    static constexpr float kCell = 2.0f;

    MapGridBenchWorld(int columns, int rows)
    {
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(tags);
        SetManagerByIndex(ManagerContext::kTagManager, tags);
        tags->RegisterTag(TagManager::kFirstUserTag, Game::MapNames::kProvinceTag);
        tags->RegisterTag(TagManager::kFirstUserTag + 1, Game::MapNames::kPointerTargetTag);
        ::Collider::InitializeClass();
        ::MeshCollider::InitializeClass();
        ::Rigidbody::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        PhysicsManager::InitializeClass();
        physics = static_cast<PhysicsManager*>(
            Object::Produce(&TypeOf::PhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, physics);
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        // The provinces' mesh colliders cook their meshes through the physics module: without it the
        // casts would meet no province.
        savedPhysics = GetIPhysics();
        SetIPhysics(nullptr);
        PhysicsModule::Initialize();

        session = Made("Session")->AddComponent<Game::GameSession>();
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        auto* database =
            static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
        database->Awake();
        map = Made("Map");
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const std::string key = "p" + std::to_string(row) + "_" + std::to_string(column);
                auto* info = static_cast<Game::ProvinceInfo*>(scriptrt::ObjectNew(Game::ProvinceInfo::StaticClass()));
                info->key = scriptrt::StringNew(key.c_str());
                database->provinces->Add(info);
                VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew(key.c_str()));
                holder->get_transform()->SetParent(map->get_transform(), false);
                auto* view = holder->AddComponent<Game::ProvinceView>();
                view->key = scriptrt::StringNew(key.c_str());
                view->gridColumn = column;
                view->gridRow = row;
                view->boundsCentre = {(static_cast<float>(column) - (columns - 1) * 0.5f) * kCell, 0.0f,
                                      ((rows - 1) * 0.5f - static_cast<float>(row)) * kCell};
            }
        world = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
    }
    ~MapGridBenchWorld()
    {
        built.Destroy();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        SetManagerByIndex(ManagerContext::kPhysicsManager, nullptr);
        DestroyAndFreeObject(physics);
        PhysicsModule::Cleanup();
        SetIPhysics(savedPhysics);
        PhysicsManager::CleanupClass();
        SetManagerByIndex(ManagerContext::kTagManager, nullptr);
        DestroyAndFreeObject(tags);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }
    MapGridBenchWorld(const MapGridBenchWorld&) = delete;
    MapGridBenchWorld& operator=(const MapGridBenchWorld&) = delete;

    // An inactive object the world destroys at its end.
    VantoEngine::GameObject* Made(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        objects.push_back(made);
        return made;
    }

    // The built map goes live and one nation owns every province.
    void OwnBuiltMap()
    {
        built.Activate();
        world->CreateProvinces(1);
        owner = Made("Owner")->AddComponent<Game::Nation>();
        for (Game::ProvinceView* view : built.views)
            view->GetProvince()->SetOwner(owner);
    }

    std::unique_ptr<InputManager> input;
    TagManager* tags = nullptr;
    PhysicsManager* physics = nullptr;
    IPhysics* savedPhysics = nullptr;
    Game::GameSession* session = nullptr;
    Game::WorldIndex* world = nullptr;
    Game::Nation* owner = nullptr;
    VantoEngine::GameObject* map = nullptr;
    Game::Authoring::MapObjects built;
    std::vector<VantoEngine::GameObject*> objects;
};
