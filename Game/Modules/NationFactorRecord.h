#pragma once

// What a nation module keeps about one other nation: four factors with their total clamped to [0, 1],
// a flag and a share in [0, 1]. The module sets the nation and its index and stores the index itself;
// the record's binary form holds the six values only. Main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class Nation;
class StateHash;

class NationFactorRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationFactorRecord)
public:
    static NationFactorRecord* New(Nation* nation, int32_t nationIndex);

    // factorA + factorB + factorC + factorD within [0, 1]; the flag and the share do not enter it.
    float GetTotal() const;
    // Warns, naming the nation's definition, when the nation has no capital view.
    void CheckCapital() const;

    // factorA, factorB, factorC, flag, share, factorD: 4-byte floats and a one-byte flag.
    void Write(BinaryWriter& writer) const;
    // The same six values; nothing changes when the bytes end early or a float is not finite (the
    // reader fails), and the share takes its setter's clamp.
    void Read(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;

    int32_t GetNationIndex() const { return nationIndex; }
    void SetNationIndex(int32_t value) { nationIndex = value; }
    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }
    float GetFactorA() const { return factorA; }
    void SetFactorA(float value) { factorA = value; }
    float GetFactorB() const { return factorB; }
    void SetFactorB(float value) { factorB = value; }
    float GetFactorC() const { return factorC; }
    void SetFactorC(float value) { factorC = value; }
    bool GetFlag() const { return flag; }
    void SetFlag(bool value) { flag = value; }
    float GetFactorD() const { return factorD; }
    void SetFactorD(float value) { factorD = value; }
    float GetShare() const { return share; }
    // Within [0, 1]; not a number counts 0.
    void SetShare(float value);

private:
    int32_t nationIndex = -1;
    Nation* nation = nullptr;
    float factorA = 0.0f;
    float factorB = 0.0f;
    float factorC = 0.0f;
    bool flag = false;
    float factorD = 0.0f;
    float share = 0.0f;
};
} // namespace Game
