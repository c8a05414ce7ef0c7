#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/TransferBase.h"

class Object;
struct TypeRecord;

// Receives every object reference a ReferenceRemapper visits; the answer may replace it.
class GenerateIDFunctor
{
public:
    virtual int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) = 0;
    // The object an answer names, for a reference that keeps an address: the registry's, unless the
    // functor knows it already (a clone table holds each clone it answers).
    virtual Object* ObjectOfAnswer(int32_t answer);
    virtual ~GenerateIDFunctor() = default;
};

struct TempRemapEntry
{
    int32_t source;
    int32_t replacement;
};

// Points references at replacements (a clone's references at the other clones). The table is
// sorted by source and borrowed.
class RemapFunctorTempRemapTable : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const dynamic_array<TempRemapEntry>& table) : m_Table(&table) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    const dynamic_array<TempRemapEntry>* m_Table;
};

// The transfer kind that visits every object reference of an object and passes it through a
// functor, replacing it with the answer when writing back. Values that are not references are
// skipped. A field's meta flags apply to everything inside it: each composite field and array
// with non-zero flags pushes them, or-ed with the enclosing ones, for its duration.
class ReferenceRemapper : public TransferBase
{
public:
    ReferenceRemapper(uint32_t flags, bool writeBack);

    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }
    GenerateIDFunctor* GetGenerateIDFunctor() const { return m_Functor; }
    bool IsWriteBack() const { return m_WriteBack; }

    void PushMetaFlag(uint32_t flags);
    void PopMetaFlag();
    uint32_t GetMetaFlags() const { return m_CurrentMetaFlags; }

    template <typename T> void Transfer(T& data, const char* = "", uint32_t metaFlags = 0)
    {
        if constexpr (!kIsStreamScalar<T>)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            data.Transfer(*this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    template <typename T> void TransferBasic(T&, const char* = "", uint32_t = 0) {}
    void Align() {}
    template <typename String> void TransferString(String&, const char* = "", uint32_t = 0) {}
    void TransferTypeless(uint32_t&, const char* = "", uint32_t = 0) {}
    void TransferTypelessData(uint32_t, const void*) {}

    template <typename Container> void TransferSTLStyleArray(Container& data, const char* = "", uint32_t metaFlags = 0)
    {
        using Element = std::remove_cvref_t<decltype(*data.begin())>;
        if constexpr (!kIsStreamScalar<Element>)
        {
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            for (auto& element : data)
                Transfer(element);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }

    // One reference, held as an instance identifier (0 for none).
    void TransferPPtr(int32_t& instanceID, uint32_t metaFlags = 0);
    // The object of a written-back identifier for a field that keeps its address, null when it is not
    // of `type` (as reading such a field).
    Object* ResolveWrittenBack(int32_t instanceID, const TypeRecord* type, const char* fieldName);

private:
    GenerateIDFunctor* m_Functor = nullptr;
    dynamic_array<uint32_t> m_MetaFlags;
    uint32_t m_CurrentMetaFlags = 0;
    bool m_WriteBack;
};
