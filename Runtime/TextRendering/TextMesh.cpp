/*
 * Turns a UTF-8 string and its text settings into a mesh that the component owns and shows it
 * through the MeshRenderer of the same game object. Loading, each setter that changes a value and
 * RebuildAll all end in ApplyToMesh, which fetches generated geometry, scales and places it, and
 * copies it into the component's mesh. That mesh is created on first use and remembered by both
 * pointer and instance ID, so one that was destroyed elsewhere is noticed and replaced. The
 * renderer refers to it by ID and has to be told whenever it is replaced.
 */
#include "Runtime/TextRendering/TextMesh.h"

#include <cstring>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/TextLayout.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"

namespace TextRendering
{
namespace
{
constexpr int kTextMeshVersion = 3;
constexpr int32_t kTextMeshOwnMeshAwakeMode = 4;
constexpr uint32_t kTextMeshOwnMeshHideFlags = 61;

// Null when the component is on no game object or the object has no MeshRenderer; callers have to
// check.
MeshRenderer* TextMeshRendererOf(const TextMesh& textMesh)
{
    GameObject* gameObject = textMesh.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<MeshRenderer*>(gameObject->QueryComponentByType(&TypeOf::MeshRenderer))
                                 : nullptr;
}

// Connects the renderer without generating any text. The cast relies on InitializeClass
// registering the callback for the TextMesh type.
void TextMeshOnDidAddComponent(Object* receiver, int, const MessageData&)
{
    static_cast<TextMesh*>(receiver)->SetupMeshRenderer();
}
} // namespace

TextMesh::TextMesh(MemLabelIdentifier label) : Component(label), m_Text(label) {}

// The owned mesh is not released here but in CleanupBeforeDestroy.
TextMesh::~TextMesh() = default;

const TypeRecord* TextMesh::GetType() const
{
    return &TypeOf::TextMesh;
}

// Text, font, font size, style, colour and the rich text switch keep their values.
void TextMesh::Reset()
{
    Component::Reset();
    m_OffsetZ = 0.0f;
    m_Alignment = 0;
    m_Anchor = 0;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

// Serves reading and writing alike, so the order of the calls is the order of the stored fields.
// Each Align follows data that can end off a boundary, the string and the bool.
template <class TransferFunction> void TextMesh::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(kTextMeshVersion);
    // The text travels through a temporary string, which is copied back when reading and dropped
    // when writing.
    EngineString text(m_Text.CStr(), m_Text.Size());
    transfer.TransferString(text, "m_Text");
    transfer.Align();
    if constexpr (kIsReadingTransfer<TransferFunction>)
        m_Text.Assign(text.data(), text.size());
    transfer.Transfer(m_OffsetZ, "m_OffsetZ");
    transfer.Transfer(m_CharacterSize, "m_CharacterSize");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_Anchor, "m_Anchor");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Color, "m_Color");
}

VANTO_IMPLEMENT_TRANSFERS(TextMesh);

// On an inactive object nothing is built. The renderer is connected first, then its mesh is
// filled.
void TextMesh::AwakeFromLoad(int32_t awakeMode)
{
    Component::AwakeFromLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        SetupMeshRenderer();
        ApplyToMesh();
    }
}

void TextMesh::CleanupBeforeDestroy()
{
    // The pointer may outlive the mesh, so it is compared with what the registry holds under the
    // ID before it is used. Clearing both fields makes a second call skip the destruction.
    if (m_Mesh != nullptr && FindObjectInRegistry(m_MeshInstanceID) == m_Mesh)
        DestroyAndFreeObject(m_Mesh);
    m_Mesh = nullptr;
    m_MeshInstanceID = 0;
    Component::CleanupBeforeDestroy();
}

Mesh* TextMesh::GetMesh()
{
    // If the registry no longer returns the same object, a new mesh with a new ID takes its place,
    // and a renderer that holds the old ID must be updated.
    if (m_Mesh != nullptr && FindObjectInRegistry(m_MeshInstanceID) == m_Mesh)
        return m_Mesh;
    m_Mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject)));
    m_Mesh->Reset();
    m_Mesh->AwakeFromLoad(kTextMeshOwnMeshAwakeMode);
    m_Mesh->SetHideFlags(kTextMeshOwnMeshHideFlags);
    m_MeshInstanceID = m_Mesh->GetInstanceID();
    return m_Mesh;
}

// Falls back to the built-in font when the reference resolves to nothing. The result can still be
// null.
Font* TextMesh::GetFont() const
{
    if (Font* font = ResolveFont(m_Font))
        return font;
    return GetBuiltinFont();
}

void TextMesh::SetupMeshRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    MeshRenderer* renderer = TextMeshRendererOf(*this);
    if (renderer == nullptr)
        return;
    renderer->SetSharedMeshID(GetMesh()->GetInstanceID());
    // A material that resolves is left alone; the font's material goes in only where slot 0 exists
    // and is empty.
    if (renderer->GetMaterialCount() > 0 && ResolvePPtr(renderer->GetMaterial(0)) == nullptr)
    {
        if (const Font* font = GetFont())
            renderer->SetMaterial(font->GetDefaultMaterial().GetInstanceID(), 0);
    }
}

void TextMesh::ApplyToMesh()
{
    Mesh* mesh = GetMesh();
    Font* font = GetFont();
    // Without a font or a generated mesh, the component's mesh keeps its previous contents.
    if (font == nullptr)
        return;
    const TextMeshSettings settings{.anchor = m_Anchor,
                                    .alignment = m_Alignment,
                                    .richText = m_RichText,
                                    .pixelRounding = false,
                                    .color = m_Color,
                                    .fontSize = m_FontSize,
                                    .tabSize = m_TabSize,
                                    .lineSpacing = m_LineSpacing,
                                    .fontStyle = m_FontStyle};
    TextMeshGenerator* entry = TextMeshGenerator::GetForUTF8(m_Text.CStr(), m_Text.Size(), &font->GetImpl(), settings);
    if (entry == nullptr || entry->GetMesh() == nullptr)
        return;

    const float w = entry->GetExtents().width;
    const float h = entry->GetExtents().height;
    Vector2f origin = GetGUITextOrigin(*entry, Rectf(0.0f, 0.0f, -w, 2.0f * h));
    // A right-aligned layout spans x from -w to 0 and a centred one from -w / 2 to w / 2. Adding w
    // or half of it moves the left edge back to where left alignment has it: by 20 or 10 for a
    // width of 20.
    if (m_Alignment == kTextAlignCenter)
        origin.x += w * 0.5f;
    else if (m_Alignment == kTextAlignRight)
        origin.x += w;
    const float s = m_CharacterSize * font->GetImpl().m_PixelScale;
    Matrix4x4f matrix;
    // The origin is in layout units and is scaled here, while m_OffsetZ goes in as it is. The
    // negative y scale turns the layout's downward y upwards.
    matrix.SetTranslate(Vector3f(origin.x * s, origin.y * s, m_OffsetZ));
    matrix.Scale(Vector3f(s, -s, s));
    const Mesh& generated = *entry->GetMesh();
    // The generated mesh is only read; scale and offset go into the component's own copy, and its
    // bounds are the generated ones under the same matrix.
    mesh->CopyTransformedFrom(generated, matrix);
    AABB bounds;
    TransformAABB(generated.GetBounds(), matrix, bounds);
    mesh->SetBounds(bounds);
    // GetMesh may have made a new mesh above, so the renderer gets the ID again.
    if (MeshRenderer* renderer = TextMeshRendererOf(*this))
        renderer->SetSharedMeshID(mesh->GetInstanceID());
}

void TextMesh::SetText(const char* text, size_t length)
{
    // The length is in bytes and is compared first, so memcmp stays within both buffers.
    if (m_Text.Size() == length && std::memcmp(m_Text.CStr(), text, length) == 0)
        return;
    m_Text.Assign(text, length);
    ApplyToMesh();
}

void TextMesh::SetFont(int32_t fontInstanceID)
{
    if (m_Font.GetInstanceID() == fontInstanceID)
        return;
    m_Font = PPtr<Font>(fontInstanceID);
    ApplyToMesh();
}

void TextMesh::SetFontSize(int32_t size)
{
    if (m_FontSize == size)
        return;
    m_FontSize = size;
    ApplyToMesh();
}

void TextMesh::SetAnchor(int32_t anchor)
{
    // Narrowed before the comparison, so that it is made with the value that would be stored:
    // 65537 becomes 1 and changes nothing if the anchor is already 1.
    const auto stored = static_cast<int16_t>(anchor);
    if (m_Anchor == stored)
        return;
    m_Anchor = stored;
    ApplyToMesh();
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    if (m_Color == color)
        return;
    m_Color = color;
    ApplyToMesh();
}

// Skips the comparisons the setters make, so texts whose own settings have not changed are rebuilt
// too.
void TextMesh::RebuildAll()
{
    dynamic_array<Object*> textMeshes(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::TextMesh, textMeshes, false);
    for (Object* object : textMeshes)
        static_cast<TextMesh*>(object)->ApplyToMesh();
}

void TextMesh::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::TextMesh, kOnDidAddComponent, &TextMeshOnDidAddComponent,
                                                nullptr);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(TextMesh, TextMesh, &TextMesh::InitializeClass, nullptr);
} // namespace TextRendering
