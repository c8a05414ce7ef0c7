#pragma once

#include <cstdint>

#include "Runtime/Objects/Component.h"

class SpeedTreeWindAsset;

// Marks a tree's renderer game object and names the wind asset that animates it.
class Tree final : public Vanto::Component
{
public:
    explicit Tree(MemLabelIdentifier label);

    static const char* GetClassStringStatic() { return "Tree"; }
    ~Tree() override;

    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;

    // The instance identifier of the wind asset, 0 for none.
    int32_t GetWindAsset() const { return m_SpeedTreeWindAsset; }
    void SetWindAsset(int32_t windAsset) { m_SpeedTreeWindAsset = windAsset; }
    SpeedTreeWindAsset* ResolveWindAsset() const;

private:
    int32_t m_SpeedTreeWindAsset = 0;
};
