#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

#include <gtest/gtest.h>

namespace
{
// The interfaces belong to their modules; a slot never looks behind the pointer, so
// addresses of plain storage stand in for module objects.
template <class Interface> Interface* FakeModule(void* storage)
{
    return reinterpret_cast<Interface*>(storage);
}

TEST(ModuleInterfaceSlots, SlotsWithoutProviderStayNull)
{
    EXPECT_EQ(GetIOcclusionCulling(), nullptr);
    EXPECT_EQ(GetIPhysicsExtension(), nullptr);
}

TEST(ModuleInterfaceSlots, TextRenderingSlotIsEmptyUntilStoredAndClearedByNull)
{
    ASSERT_EQ(GetITextRendering(), nullptr);
    alignas(16) char module[16];
    SetITextRendering(FakeModule<TextRendering::ITextRendering>(module));
    EXPECT_EQ(GetITextRendering(), FakeModule<TextRendering::ITextRendering>(module));
    SetITextRendering(nullptr);
    EXPECT_EQ(GetITextRendering(), nullptr);
}

TEST(ModuleInterfaceSlots, VRDeviceSlotHoldsTheLastStoredDevice)
{
    ASSERT_EQ(GetIVRDevice(), nullptr);
    alignas(16) char first[16];
    alignas(16) char second[16];
    SetIVRDevice(FakeModule<IVRDevice>(first));
    SetIVRDevice(FakeModule<IVRDevice>(second));
    EXPECT_EQ(GetIVRDevice(), FakeModule<IVRDevice>(second));
    SetIVRDevice(nullptr);
    EXPECT_EQ(GetIVRDevice(), nullptr);
}
} // namespace

namespace
{
template <class Interface> struct SlotCase
{
    Interface* (*get)();
    void (*set)(Interface*);
};

template <class Interface> void ExpectSlotStoresAndClears(SlotCase<Interface> slot, void* storage)
{
    ASSERT_EQ(slot.get(), nullptr);
    slot.set(FakeModule<Interface>(storage));
    EXPECT_EQ(slot.get(), FakeModule<Interface>(storage));
    slot.set(nullptr);
    EXPECT_EQ(slot.get(), nullptr);
}

TEST(ModuleInterfaceSlots, ModuleSlotsAreIndependent)
{
    alignas(16) char module[16];
    ExpectSlotStoresAndClears(SlotCase<IAnimation>{&GetIAnimation, &SetIAnimation}, module);
    ExpectSlotStoresAndClears(
        SlotCase<IAnimationStateNetworkProvider>{&GetAnimationStateNetworkProvider, &SetAnimationStateNetworkProvider},
        module);
    ExpectSlotStoresAndClears(SlotCase<IEnlighten>{&GetIEnlighten, &SetIEnlighten}, module);
    ExpectSlotStoresAndClears(SlotCase<IIMGUI>{&GetIIMGUI, &SetIIMGUI}, module);
    ExpectSlotStoresAndClears(SlotCase<IParticleSystem>{&GetIParticleSystem, &SetIParticleSystem}, module);
    ExpectSlotStoresAndClears(SlotCase<IPhysics2D>{&GetIPhysics2D, &SetIPhysics2D}, module);
    ExpectSlotStoresAndClears(
        SlotCase<IProceduralMaterialSystem>{&GetProceduralMaterialSystem, &SetProceduralMaterialSystem}, module);
    ExpectSlotStoresAndClears(SlotCase<IRaycast>{&GetIRaycast, &SetIRaycast}, module);
    ExpectSlotStoresAndClears(SlotCase<ITerrainManager>{&GetITerrainManager, &SetITerrainManager}, module);
    ExpectSlotStoresAndClears(SlotCase<ITerrainPhysics>{&GetITerrainPhysics, &SetITerrainPhysics}, module);

    // Filling one slot leaves the others empty.
    SetIPhysics(FakeModule<IPhysics>(module));
    EXPECT_EQ(GetIPhysics2D(), nullptr);
    EXPECT_EQ(GetIRaycast(), nullptr);
    SetIPhysics(nullptr);
}
} // namespace
