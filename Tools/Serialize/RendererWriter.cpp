/*
 * Turns renderer and mesh filter records into stored bytes, appended to the caller's array. Each
 * public function wraps that array in a short-lived RendererStream; those that write a renderer
 * run WriteRendererFields first, and mesh and sprite renderers then add their own fields. Nothing
 * marks a field in the output, so call order and widths are the format.
 */
#include "Tools/Serialize/RendererWriter.h"

#include <cstring>

namespace
{
class RendererStream
{
public:
    RendererStream(bool bigEndian, dynamic_array<uint8_t>& out) : m_BigEndian(bigEndian), m_Out(out) {}

    void Bytes(uint64_t value, int count)
    {
        // Emits the lowest count bytes of value, picking the shift by byte order: 0x1234 with
        // count 2 gives 12 34 big-endian (shifts 8, 0) and 34 12 little-endian (shifts 0, 8).
        for (int i = 0; i < count; ++i)
            m_Out.push_back(static_cast<uint8_t>(value >> (m_BigEndian ? 8 * (count - 1 - i) : 8 * i)));
    }
    void Byte(uint8_t value) { m_Out.push_back(value); }
    void Int16(uint16_t value) { Bytes(value, 2); }
    void Int(int32_t value) { Bytes(static_cast<uint32_t>(value), 4); }
    void Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Bytes(bits, 4);
    }
    void Reference(const SerializedReference& reference)
    {
        Int(reference.fileID);
        Bytes(static_cast<uint64_t>(reference.pathID), 8);
    }
    void Align()
    {
        // The boundary is measured on the whole output array, not on this object, so the array
        // must hold a multiple of 4 bytes when an object begins.
        while (m_Out.size() % 4 != 0)
            m_Out.push_back(0);
    }

private:
    bool m_BigEndian;
    dynamic_array<uint8_t>& m_Out;
};

void WriteRendererFields(RendererStream& stream, const RendererRecord& r)
{
    stream.Reference(r.gameObject);
    stream.Byte(r.enabled ? 1 : 0);
    stream.Byte(r.castShadows);
    stream.Byte(r.receiveShadows);
    stream.Byte(r.motionVectors);
    stream.Byte(r.lightProbeUsage);
    stream.Byte(r.reflectionProbeUsage);
    // Twelve bytes of reference and six single bytes make 18; two zero bytes bring the lightmap
    // indices to 20.
    stream.Align();
    stream.Int16(r.lightmapIndex);
    stream.Int16(r.lightmapIndexDynamic);
    for (float value : r.lightmapTilingOffset)
        stream.Float(value);
    for (float value : r.lightmapTilingOffsetDynamic)
        stream.Float(value);
    stream.Int(static_cast<int32_t>(r.materials.size()));
    for (const SerializedReference& material : r.materials)
        stream.Reference(material);
    stream.Int16(r.staticBatchFirstSubMesh);
    stream.Int16(r.staticBatchSubMeshCount);
    stream.Reference(r.staticBatchRoot);
    stream.Reference(r.probeAnchor);
    stream.Reference(r.lightProbeVolumeOverride);
    stream.Align();
    stream.Int(r.sortingLayerID);
    stream.Int16(static_cast<uint16_t>(r.sortingOrder));
    // The 16-bit sorting order leaves the stream two bytes short of a boundary; this padding lets
    // the fields of the concrete renderer start aligned.
    stream.Align();
}
} // namespace

void WriteMeshFilter(const MeshFilterRecord& filter, bool bigEndian, dynamic_array<uint8_t>& out)
{
    RendererStream stream(bigEndian, out);
    stream.Reference(filter.gameObject);
    stream.Reference(filter.mesh);
}

void WriteMeshRenderer(const MeshRendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out)
{
    RendererStream stream(bigEndian, out);
    WriteRendererFields(stream, renderer.renderer);
    stream.Reference(renderer.additionalVertexStreams);
}

void WriteRendererRecordFields(const RendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out)
{
    RendererStream stream(bigEndian, out);
    WriteRendererFields(stream, renderer);
}

void WriteSpriteRenderer(const SpriteRendererRecord& renderer, bool bigEndian, dynamic_array<uint8_t>& out)
{
    RendererStream stream(bigEndian, out);
    WriteRendererFields(stream, renderer.renderer);
    stream.Reference(renderer.sprite);
    for (float value : renderer.color)
        stream.Float(value);
    stream.Align();
    stream.Byte(renderer.flipX ? 1 : 0);
    stream.Byte(renderer.flipY ? 1 : 0);
    stream.Align();
}
