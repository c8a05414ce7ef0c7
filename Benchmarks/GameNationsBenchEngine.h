#pragma once

// The bound engine with "Game.dll" open, and the game's script classes on game objects of their own.

#include <vector>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Game/Model/Nations/Nation.h"
#include "Runtime/Scripting/NovaBehaviour.h"

struct GameBoundEngine : ScriptingApiBoundEngine
{
    GameBoundEngine()
    {
        ScriptingImage* images[] = {scriptrt::OpenAssembly("VantoEngine.dll"), scriptrt::OpenAssembly("Game.dll")};
        SetLoadedScriptingImages(images, 2);
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    ~GameBoundEngine()
    {
        for (GameObject* holder : made)
            DestroyGameObjectHierarchy(*holder);
    }

    // A game object holding one behaviour of the script class, not yet active; destroyed with the engine.
    NovaBehaviour& AddScripted(const char* name, ScriptingClass* scriptClass)
    {
        GameObject& holder = CreateGameObjectWithHideFlags(name, false, 0, {"Transform"});
        made.push_back(&holder);
        EngineString error;
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(holder, 114, &error));
        behaviour->SetScriptClass(scriptClass);
        return *behaviour;
    }
    // As above, woken: its script instance, or null when it made none.
    template <typename T> T* AddAwakeScripted(const char* name)
    {
        NovaBehaviour& behaviour = AddScripted(name, T::StaticClass());
        behaviour.GetGameObject().Activate();
        return static_cast<T*>(behaviour.GetInstance());
    }

    std::vector<GameObject*> made;
};

// Live nations, each awake with its modules. A behaviour that made no nation is left out of `nations`:
// benchmarks check the count.
struct GameNationsBenchEngine : GameBoundEngine
{
    explicit GameNationsBenchEngine(int count)
    {
        for (int i = 0; i < count; ++i)
            if (auto* nation = AddAwakeScripted<Game::Nation>("Nation"))
                nations.push_back(nation);
    }

    std::vector<Game::Nation*> nations;
};
