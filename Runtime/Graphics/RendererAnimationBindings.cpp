/*
 * Lets animation curves drive a renderer's material slots, its material property overrides and its
 * receive-shadows flag. Matching packs a curve's path into a 32-bit attribute, binding turns that
 * into the number kept in the curve's customBindIndex, and reads and writes decode the number
 * again, so the bindings hold no state per curve. The target is checked at each read and write:
 * when it is null or no renderer, reads give zero and writes do nothing. Registration makes the
 * three binding objects and keeps them in file-level pointers until they are unregistered.
 */
#include "Runtime/Graphics/RendererAnimationBindings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Core/Interfaces/IAnimation.h"
#include "Runtime/Core/Interfaces/IEnlighten.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
constexpr int32_t kReceiveShadowsBindingKind = 26;
constexpr char kMaterialSlotPrefix[] = "m_Materials.Array.data[";
constexpr char kMaterialPropertyPrefix[] = "material.";
// A lightmap index above this is one of the two markers: the renderer is in no real-time lightmap.
constexpr int kLastRealtimeLightmapIndex = 0xFFFD;

// Owned here from registration to unregistration. The three are set and cleared together, so
// registration tests this one alone to learn whether all exist.
RendererAnimationBinding* s_SlotBinding = nullptr;
RendererMaterialAnimationBinding* s_MaterialBinding = nullptr;
GenericPropertyBinding* s_RendererPropertyBinding = nullptr;

Renderer* AnimatedRenderer(Object* target)
{
    // A curve's target can be any object, so the type test has to come before the static_cast.
    // Derived kinds such as a mesh renderer pass it.
    return target != nullptr && target->IsDerivedFrom(&TypeOf::Renderer) ? static_cast<Renderer*>(target) : nullptr;
}

// The bound slot when the renderer has it.
Renderer* RendererWithSlot(const BoundCurve& curve)
{
    // The slot count is compared at each use and not once at binding, because it can change
    // afterwards: a curve bound to slot 2 does nothing on a renderer with two slots and takes
    // effect once there are three. GetMaterial and SetMaterial index the array without a range
    // test, so this check must come first.
    Renderer* renderer = AnimatedRenderer(curve.targetObject);
    return renderer != nullptr && curve.customBindIndex >= 0 && curve.customBindIndex < renderer->GetMaterialCount()
               ? renderer
               : nullptr;
}

// What the two top bits of a material attribute say.
enum class MaterialPropertyKind
{
    kVector,
    kScalar,
    kNeither,
};

MaterialPropertyKind KindOfMaterialAttribute(uint32_t attribute)
{
    // With bit 31 clear the attribute is a vector whatever bit 30 says, since bit 30 then records
    // the letter set. Bit 31 alone is a float; both bits together are a pattern MatchAttribute
    // does not produce.
    if ((attribute & RendererMaterialAnimationBinding::kScalarBit) == 0)
        return MaterialPropertyKind::kVector;
    return (attribute & RendererMaterialAnimationBinding::kColorLetterBit) == 0 ? MaterialPropertyKind::kScalar
                                                                                : MaterialPropertyKind::kNeither;
}

int ComponentOfMaterialAttribute(uint32_t attribute)
{
    // Bits 28 and 29 hold the component: 0x60000000 shifted right by 28 is 6, and 6 & 3 is 2, the
    // b of a colour, with bit 30 masked away.
    return static_cast<int>((attribute >> RendererMaterialAnimationBinding::kComponentShift) & 3u);
}

// The component a letter names and whether it is a colour letter; -1 for any other letter.
int MaterialComponentLetter(char letter, bool& colorLetter)
{
    static constexpr char kVectorLetters[] = "xyzw";
    static constexpr char kColorLetters[] = "rgba";
    for (int i = 0; i < 4; ++i)
    {
        // The two sets share positions but no letters, so 'z' and 'b' both give 2 and differ in
        // colorLetter alone.
        if (letter == kVectorLetters[i] || letter == kColorLetters[i])
        {
            colorLetter = letter == kColorLetters[i];
            return i;
        }
    }
    return -1;
}

int32_t EmissionColorPropertyID()
{
    // A local static is built at the first call, so the name is resolved once, and not during
    // static initialization.
    static const FastPropertyName kEmissionColor("_EmissionColor");
    return kEmissionColor.index;
}

float ReadReceiveShadows(Object* target, const BoundCurve&)
{
    Renderer* renderer = AnimatedRenderer(target);
    return renderer != nullptr && renderer->GetReceiveShadows() ? 1.0f : 0.0f;
}

void WriteReceiveShadows(Object* target, const BoundCurve&, float value)
{
    // Both comparisons are strict: 0.0005 and exactly 0 write false, -0.002 writes true. A NaN
    // fails both and writes false.
    if (Renderer* renderer = AnimatedRenderer(target))
        renderer->SetReceiveShadows(value > 0.001f || value < -0.001f);
}
} // namespace

// ---- Material slots ----

void RendererAnimationBinding::WriteReference(const BoundCurve& curve, int32_t instanceID) const
{
    if (Renderer* renderer = RendererWithSlot(curve))
        renderer->SetMaterial(instanceID, curve.customBindIndex);
}

int32_t RendererAnimationBinding::ReadReference(const BoundCurve& curve) const
{
    const Renderer* renderer = RendererWithSlot(curve);
    return renderer != nullptr ? renderer->GetMaterial(curve.customBindIndex) : 0;
}

bool RendererAnimationBinding::MatchAttribute(const char* attribute, bool isPPtrCurve, GenericBinding& binding) const
{
    constexpr size_t kPrefixLength = sizeof(kMaterialSlotPrefix) - 1;
    if (!isPPtrCurve || attribute == nullptr || std::strchr(attribute, ']') == nullptr ||
        std::strncmp(attribute, kMaterialSlotPrefix, kPrefixLength) != 0)
        return false;
    // Digits up to the first other character; a slot is never negative, and none lies beyond an int.
    const char* digits = attribute + kPrefixLength;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good slot.
    errno = 0;
    const long slot = std::strtol(digits, &end, 10);
    // No digits, as in "[x]", leaves end at digits. For 99999999999 a 32-bit long reports ERANGE,
    // while a 64-bit long holds the number and the INT32_MAX comparison turns it down.
    if (end == digits || errno == ERANGE || slot < 0 || slot > INT32_MAX)
        return false;
    binding.attribute = static_cast<uint32_t>(slot);
    return true;
}

int32_t RendererAnimationBinding::BindCurve(Object*, const GenericBinding& binding, int32_t& propertyIndex) const
{
    // The slot is not compared with the target's material count here, so a curve may be bound
    // before its slot exists.
    propertyIndex = static_cast<int32_t>(binding.attribute);
    return TypeOf::Material.persistentTypeID;
}

// ---- Material properties ----

bool RendererMaterialAnimationBinding::MatchAttribute(const char* attribute, bool isPPtrCurve,
                                                      GenericBinding& binding) const
{
    constexpr size_t kPrefixLength = sizeof(kMaterialPropertyPrefix) - 1;
    if (isPPtrCurve || attribute == nullptr || std::strncmp(attribute, kMaterialPropertyPrefix, kPrefixLength) != 0)
        return false;
    const char* part = attribute + kPrefixLength;
    const char* dot = std::strchr(part, '.');
    // A path without a dot stays a float; a component suffix replaces this bit entirely.
    uint32_t bits = kScalarBit;
    if (dot != nullptr)
    {
        bool colorLetter = false;
        // Exactly one character may follow the first dot. Testing dot[1] first keeps dot[2] from
        // being read past the terminator when the path ends in the dot.
        const int component = dot[1] != '\0' && dot[2] == '\0' ? MaterialComponentLetter(dot[1], colorLetter) : -1;
        if (component < 0)
            return false;
        bits = (static_cast<uint32_t>(component) << kComponentShift) | (colorLetter ? kColorLetterBit : 0u);
    }
    const std::string name(part, dot != nullptr ? static_cast<size_t>(dot - part) : std::strlen(part));
    if (name.empty())
        return false;
    // Made now, so that binding finds the id by the name's hash.
    if (GetShaderPropertyNameTable().Exists())
        GetPropertyID(name.c_str());
    // The OR relies on the hash leaving the top four bits clear. "material._Color.a" gives the
    // hash of "_Color" with 0x70000000: component 3 and the colour bit.
    binding.attribute = GetPropertyNameHash(name.c_str()) | bits;
    return true;
}

int32_t RendererMaterialAnimationBinding::BindCurve(Object*, const GenericBinding& binding,
                                                    int32_t& propertyIndex) const
{
    int32_t id = FindPropertyIDByNameHash(binding.attribute & kPropertyMask);
    // A built-in value's id does not fit the 28 bits, and no renderer overrides one.
    if (IsBuiltinShaderPropertyId(id))
        id = kShaderPropertyNoName;
    // The top four bits survive and the id replaces the hash: 0x7 above a hash whose id is 42
    // becomes 0x7000002A.
    const uint32_t bound = (binding.attribute & ~kPropertyMask) | (static_cast<uint32_t>(id) & kPropertyMask);
    propertyIndex = static_cast<int32_t>(bound);
    return kAnimatedFloatValueType;
}

float RendererMaterialAnimationBinding::ReadFloat(const BoundCurve& curve) const
{
    const Renderer* renderer = AnimatedRenderer(curve.targetObject);
    // The float marker is the sign bit, so a bound float curve is a negative int. Decoding works
    // on the unsigned value to keep shifts and masks well defined.
    const uint32_t bound = static_cast<uint32_t>(curve.customBindIndex);
    const MaterialPropertyKind kind = KindOfMaterialAttribute(bound);
    if (renderer == nullptr || kind == MaterialPropertyKind::kNeither)
        return 0.0f;
    const bool vector = kind == MaterialPropertyKind::kVector;
    const int component = ComponentOfMaterialAttribute(bound);
    const int32_t id = static_cast<int32_t>(bound & kPropertyMask);
    // The existing overrides are looked at without creating any, so sampling leaves the renderer
    // as it was.
    if (const ShaderPropertySheet* sheet = renderer->GetPropertyBlock())
    {
        const int index =
            sheet->FindPropertyIndex(FastPropertyName::FromIndex(id), vector ? kShaderPropVector : kShaderPropFloat);
        if (index >= 0)
            return vector ? sheet->GetVectorAt(index)[component] : sheet->GetFloatAt(index);
    }
    const auto read = GetRendererMaterialFunctions().readProperty;
    if (read == nullptr)
        return 0.0f;
    // Slots are tried in order and the first material that answers wins, even if later ones hold
    // another value. A float comes back in x.
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        Vector4f value;
        if (read(renderer->GetMaterial(i), id, vector, value))
            return vector ? value[component] : value.x;
    }
    return 0.0f;
}

void RendererMaterialAnimationBinding::WriteFloat(const BoundCurve& curve, float value) const
{
    Renderer* renderer = AnimatedRenderer(curve.targetObject);
    if (renderer == nullptr)
        return;
    const uint32_t bound = static_cast<uint32_t>(curve.customBindIndex);
    const MaterialPropertyKind kind = KindOfMaterialAttribute(bound);
    const int component = ComponentOfMaterialAttribute(bound);
    const FastPropertyName name = FastPropertyName::FromIndex(static_cast<int32_t>(bound & kPropertyMask));
    // Fetched anew for each write, because overrides still referenced elsewhere are replaced by a
    // copy and an earlier reference would then point at the old sheet.
    ShaderPropertySheet& sheet = renderer->GetPropertySheetForWrite();
    if (kind == MaterialPropertyKind::kVector)
        sheet.SetVectorComponent(name, component, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0, value);
    else if (kind == MaterialPropertyKind::kScalar)
        sheet.SetFloat(name, 0, value);
    // Has to follow the change and precede the early returns below, or the stored hash would
    // describe the previous values.
    sheet.ComputeHash();

    // Global illumination follows the emission once per colour, on its blue component.
    if (kind != MaterialPropertyKind::kVector || component != 2 || name.index != EmissionColorPropertyID() ||
        renderer->GetLightmapIndex(1) > kLastRealtimeLightmapIndex)
        return;
    const int index = sheet.FindPropertyIndex(name, kShaderPropVector);
    IEnlighten* illumination = GetIEnlighten();
    if (index < 0 || illumination == nullptr)
        return;
    const Vector4f emission = sheet.GetVectorAt(index);
    const float color[4] = {emission.x, emission.y, emission.z, emission.w};
    illumination->UpdateRendererEmission(*renderer, color);
}

// ---- Registration ----

void RegisterRendererAnimationBindings()
{
    IAnimation* animation = GetIAnimation();
    // Leaving before anything is made when there is no module lets a later call still register; a
    // non-null pointer turns a repeated call into a no-op.
    if (animation == nullptr || s_SlotBinding != nullptr)
        return;
    s_SlotBinding = VANTO_NEW(RendererAnimationBinding, kMemAnimation)();
    s_MaterialBinding = VANTO_NEW(RendererMaterialAnimationBinding, kMemAnimation)();
    s_RendererPropertyBinding = VANTO_NEW(GenericPropertyBinding, kMemAnimation)();
    s_RendererPropertyBinding->RegisterProperty("m_ReceiveShadows", kAnimatedBoolValueType, &ReadReceiveShadows,
                                                &WriteReceiveShadows);
    const int32_t rendererClass = TypeOf::Renderer.persistentTypeID;
    animation->RegisterBinding(rendererClass, RendererAnimationBinding::kBindingKind, s_SlotBinding);
    animation->RegisterBinding(rendererClass, RendererMaterialAnimationBinding::kBindingKind, s_MaterialBinding);
    animation->RegisterBinding(rendererClass, kReceiveShadowsBindingKind, s_RendererPropertyBinding);
}

void UnregisterRendererAnimationBindings()
{
    VantoDelete(s_SlotBinding, kMemAnimation);
    VantoDelete(s_MaterialBinding, kMemAnimation);
    VantoDelete(s_RendererPropertyBinding, kMemAnimation);
    // Without clearing the pointers, the next registration would take the freed objects for live
    // ones and return early.
    s_SlotBinding = nullptr;
    s_MaterialBinding = nullptr;
    s_RendererPropertyBinding = nullptr;
}
