#pragma once

#include <memory>
#include <string>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Shims/OS/GLContext.h"

// Where the camera-frame benchmarks start: Mesa's software device made the current one, the game-object and
// camera classes with the message callbacks of those `initializeClasses` adds, a square screen of `size` pixels,
// the global pass context, the built-in textures and one authored shader. Not ready when the device does not
// start or the shader does not bake.
struct CameraFrameBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    std::unique_ptr<BuiltinTextures> builtins;
    Shader* shader = nullptr;

    CameraFrameBench(int size, const char* shaderFile, void (*initializeClasses)())
    {
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Camera::InitializeClass();
        initializeClasses();
        handler.ResolveCallbacks();
        screen.SetScreenSize(size, size);
        SetScreenManager(&screen);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins = std::make_unique<BuiltinTextures>();
        builtins->Create();
        std::string error;
        shader = LoadAuthoredShader(shaderFile, error);
        if (shader != nullptr && !shader->IsSupported())
            shader = nullptr;
    }

    bool Ready() const { return shader != nullptr; }
};
