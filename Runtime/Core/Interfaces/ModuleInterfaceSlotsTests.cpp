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
