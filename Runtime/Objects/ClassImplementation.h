#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/TypeRegistry.h"

// What a class whose code exists adds to its static type record: its factory (null for an abstract
// class), its instance size and its class callbacks. Each class registers itself in its own .cpp, so the
// type table never has to include the areas that implement the classes.
struct ClassImplementation
{
    const TypeRecord* type;
    ObjectFactoryFunction factory;
    int32_t size;
    TypeCallbackFunction initializeClass;
    TypeCallbackFunction cleanupClass;
    TypeCallbackFunction postInitializeClass = nullptr;
};

// Called by static registrars before start-up, so it allocates nothing; the type registration applies
// what was recorded. Always true, so that a registrar can be a constant initialised by it.
bool AddClassImplementation(const ClassImplementation& implementation);
// Null when the class has no code of its own.
const ClassImplementation* FindClassImplementation(const TypeRecord* type);

template <class T> Object* ProduceClass(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(T, label)(label);
}

#define VANTO_REGISTER_CLASS_WITH_CALLBACKS(TypeName, Class, initialize, cleanup)                                      \
    [[maybe_unused]] static const bool s_ClassImplementationOf##TypeName =                                             \
        AddClassImplementation({&TypeOf::TypeName, &ProduceClass<Class>, sizeof(Class), initialize, cleanup})
#define VANTO_REGISTER_CLASS_WITH_ALL_CALLBACKS(TypeName, Class, initialize, postInitialize, cleanup)                  \
    [[maybe_unused]] static const bool s_ClassImplementationOf##TypeName = AddClassImplementation(                     \
        {&TypeOf::TypeName, &ProduceClass<Class>, sizeof(Class), initialize, cleanup, postInitialize})
#define VANTO_REGISTER_CLASS(TypeName, Class) VANTO_REGISTER_CLASS_WITH_CALLBACKS(TypeName, Class, nullptr, nullptr)
#define VANTO_REGISTER_ABSTRACT_CLASS(TypeName, Class)                                                                 \
    [[maybe_unused]] static const bool s_ClassImplementationOf##TypeName =                                             \
        AddClassImplementation({&TypeOf::TypeName, nullptr, sizeof(Class), nullptr, nullptr})
