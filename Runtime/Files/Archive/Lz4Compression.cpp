#include "Runtime/Files/Archive/Lz4Compression.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

uint64_t Lz4Compressor::MaxOutputSize(uint64_t size) const
{
    if (size > static_cast<uint64_t>(LZ4_MAX_INPUT_SIZE))
        return 0;
    return size + size / 255 + 16;
}

bool Lz4Compressor::CompressBlock(const void* src, uint64_t srcSize, void* dst, uint64_t& dstSize, uint32_t)
{
    if (srcSize > kMaxBlockSize || dstSize > kMaxBlockSize)
        return false;
    // The default entry point keeps its hash table on the stack.
    int produced = LZ4_compress_default(static_cast<const char*>(src), static_cast<char*>(dst),
                                        static_cast<int>(srcSize), static_cast<int>(dstSize));
    dstSize = produced > 0 ? static_cast<uint64_t>(produced) : 0;
    return produced > 0;
}

bool Lz4Decompressor::DecompressBlock(const void* src, uint64_t& srcSize, void* dst, uint64_t& dstSize)
{
    if (srcSize > Lz4Compressor::kMaxBlockSize || dstSize > Lz4Compressor::kMaxBlockSize)
        return false;
    int produced = LZ4_decompress_safe(static_cast<const char*>(src), static_cast<char*>(dst),
                                       static_cast<int>(srcSize), static_cast<int>(dstSize));
    dstSize = produced > 0 ? static_cast<uint64_t>(produced) : 0;
    return produced > 0;
}

namespace
{
// The format's limits near the end of a block, which safe decoding enforces: the last five bytes
// are literals, and a sequence with a match ends its literals at least twelve bytes before the
// output's end and eight before the input's (its offset, the next token, the last literals).
constexpr size_t kMinMatch = 4;
constexpr size_t kLastLiterals = 5;
constexpr size_t kMatchStartLimit = 12;
constexpr size_t kInputAfterLiterals = 2 + 1 + kLastLiterals;
// A match's length bytes likewise end at least this many bytes before the input's end.
constexpr size_t kInputAfterMatchLength = kLastLiterals - 1;
// Short literal runs and matches are copied in steps of this many bytes where both sides have room.
constexpr size_t kStep = 16;
// Room for the fast path's whole sequence: a token, 14 literals and an offset in the input with the
// end of the block still ahead; 16 literal bytes, 18 match bytes and the last literals in the output.
constexpr size_t kFastInput = 32;
constexpr size_t kFastOutput = 64;

// Reads the stored bytes across their pieces; the decoder works on the current piece directly.
class PieceCursor
{
public:
    PieceCursor(const ByteSpan* pieces, size_t count) : m_Next(pieces), m_Last(pieces + count)
    {
        for (size_t i = 0; i < count; ++i)
            m_Left += pieces[i].size;
        Advance();
    }

    size_t InPiece() const { return static_cast<size_t>(end - ip); }
    size_t PieceSize() const { return static_cast<size_t>(end - m_PieceStart); }
    // Bytes not read yet, in all pieces.
    size_t Left() const { return m_Left - static_cast<size_t>(ip - m_PieceStart); }

    // The piece that Advance moves to, or none.
    const ByteSpan* NextPiece() const
    {
        for (const ByteSpan* piece = m_Next; piece != m_Last; ++piece)
        {
            if (piece->size != 0)
                return piece;
        }
        return nullptr;
    }

    // Leaves the current piece, read or not, for the next piece that holds bytes; false after the last.
    bool Advance()
    {
        m_Left -= static_cast<size_t>(ip - m_PieceStart);
        while (m_Next != m_Last)
        {
            const ByteSpan& piece = *m_Next++;
            if (piece.size == 0)
                continue;
            m_PieceStart = ip = piece.data;
            end = piece.data + piece.size;
            return true;
        }
        m_PieceStart = ip = end;
        return false;
    }

    bool Byte(uint8_t& value)
    {
        if (ip == end && !Advance())
            return false;
        value = *ip++;
        return true;
    }

    // Adds the bytes of a length that continues while they are 255.
    bool AddLength(size_t& length)
    {
        uint8_t value;
        do
        {
            if (!Byte(value))
                return false;
            length += value;
        } while (value == 255);
        return true;
    }

    bool Copy(uint8_t* out, size_t size)
    {
        while (size > 0)
        {
            if (ip == end && !Advance())
                return false;
            const size_t count = std::min(size, InPiece());
            std::memcpy(out, ip, count);
            out += count;
            ip += count;
            size -= count;
        }
        return true;
    }

    const uint8_t* ip = nullptr;
    const uint8_t* end = nullptr;

private:
    const ByteSpan* m_Next;
    const ByteSpan* m_Last;
    const uint8_t* m_PieceStart = nullptr;
    size_t m_Left = 0; // bytes from the current piece's start to the end of the input
};

// Copies a match that may overlap its own output; `room` is what the output holds from `out` on.
[[gnu::always_inline]] inline void CopyMatch(uint8_t* out, const uint8_t* match, size_t length, size_t offset,
                                             size_t room)
{
    uint8_t* const stop = out + length;
    if (offset >= kStep && room >= length + kStep)
    {
        do
        {
            std::memcpy(out, match, kStep);
            out += kStep;
            match += kStep;
        } while (out < stop);
        return;
    }
    if (offset >= 8 && room >= length + 8)
    {
        do
        {
            std::memcpy(out, match, 8);
            out += 8;
            match += 8;
        } while (out < stop);
        return;
    }
    if (room >= length + 8)
    {
        // A distance under 8 repeats a pattern of `offset` bytes: eight bytes of it are stored at a time,
        // advanced by the whole repeats they hold, so that every store starts the pattern afresh.
        static constexpr uint8_t kRepeatsInEight[8] = {0, 8, 8, 6, 8, 5, 6, 7};
        uint8_t pattern[8];
        for (size_t i = 0; i < offset; ++i)
            pattern[i] = match[i];
        for (size_t i = offset; i < 8; ++i)
            pattern[i] = pattern[i - offset];
        const size_t advance = kRepeatsInEight[offset];
        do
        {
            std::memcpy(out, pattern, 8);
            out += advance;
        } while (out < stop);
        return;
    }
    while (out < stop)
        *out++ = *match++;
}
// Why the fast loop stopped.
enum class FastExit
{
    kBounds,       // the next token lies past `ipLimit`, or the output past `outLimit`
    kLongLiterals, // the token is read; its literal run's length goes on in the next bytes
    kMatch,        // the literals are copied and the offset read; the match is not a short one at 8 or more
};

// Decodes whole short sequences while each token lies at or before `ipLimit`, with at least kFastInput
// bytes from it in the input, and the output has kFastOutput bytes of room. The bounds stay in
// registers; the token is kept as 32 bits, since shifting it as a byte would add a step to the chain
// from one token to the next, which sets the pace.
[[gnu::always_inline]] inline FastExit DecodeShortSequences(const uint8_t*& ipRef, const uint8_t* ipLimit,
                                                            uint8_t*& outRef, const uint8_t* outLimit,
                                                            const uint8_t* dst, unsigned& tokenOut, size_t& offsetOut)
{
    const uint8_t* ip = ipRef;
    uint8_t* out = outRef;
    FastExit exit = FastExit::kBounds;
    do
    {
        const unsigned token = *ip++;
        size_t literals = token >> 4;
        if (literals != 15)
            std::memcpy(out, ip, kStep);
        else
        {
            // A run of 15 to 269 literals that ends well before both limits is copied here too.
            literals += *ip;
            if (literals == 15 + 255 || static_cast<ptrdiff_t>(literals) >= ipLimit - ip ||
                static_cast<ptrdiff_t>(literals) > outLimit - out)
            {
                tokenOut = token;
                exit = FastExit::kLongLiterals;
                break;
            }
            ++ip;
            for (size_t copied = 0; copied < literals; copied += kStep)
                std::memcpy(out + copied, ip + copied, kStep);
        }
        ip += literals;
        out += literals;
        const size_t offset = ip[0] | (size_t(ip[1]) << 8);
        ip += 2;
        const size_t matchCode = token & 15;
        if (offset < 8 || offset > static_cast<size_t>(out - dst))
        {
            tokenOut = token;
            offsetOut = offset;
            exit = FastExit::kMatch;
            break;
        }
        const uint8_t* match = out - offset;
        if (matchCode != 15) [[likely]]
        {
            std::memcpy(out, match, 8);
            std::memcpy(out + 8, match + 8, 8);
            std::memcpy(out + 16, match + 16, 2);
            out += matchCode + kMinMatch;
            continue;
        }
        // A match of 19 to 273 bytes that ends well before the output's limit likewise; the offset is 8
        // or more, so each step reads bytes already written.
        const size_t length = 15 + kMinMatch + *ip;
        if (length == 15 + kMinMatch + 255 || static_cast<ptrdiff_t>(length) > outLimit - out)
        {
            tokenOut = token;
            offsetOut = offset;
            exit = FastExit::kMatch;
            break;
        }
        ++ip;
        CopyMatch(out, match, length, offset, static_cast<size_t>(outLimit - out) + kFastOutput);
        out += length;
    } while (ip <= ipLimit && out <= outLimit);
    ipRef = ip;
    outRef = out;
    return exit;
}

} // namespace

int64_t DecodeLz4BlockFromPieces(const ByteSpan* pieces, size_t count, uint8_t* dst, uint64_t capacity)
{
    PieceCursor in(pieces, count);
    uint8_t* out = dst;
    uint8_t* const outEnd = dst + capacity;
    for (;;)
    {
        unsigned token = 0;
        size_t offset = 0;
        FastExit exit = FastExit::kBounds;
        bool fast = false;
        if (static_cast<size_t>(outEnd - out) >= kFastOutput)
        {
            const uint8_t* const outLimit = outEnd - kFastOutput;
            const ByteSpan* next = nullptr;
            if (in.InPiece() >= kFastInput)
            {
                fast = true;
                exit = DecodeShortSequences(in.ip, in.end - kFastInput, out, outLimit, dst, token, offset);
            }
            else if (in.InPiece() > 0 && in.PieceSize() >= kFastInput && (next = in.NextPiece()) != nullptr &&
                     next->size >= kFastInput)
            {
                // The sequences that cross into the next piece are decoded from the last bytes of this
                // piece and the first of the next, put side by side; the loop stops at the first token
                // in the next piece, from where that piece is read in place.
                uint8_t joined[2 * kFastInput];
                std::memcpy(joined, in.end - kFastInput, kFastInput);
                std::memcpy(joined + kFastInput, next->data, kFastInput);
                const uint8_t* ip = joined + kFastInput - in.InPiece();
                fast = true;
                exit = DecodeShortSequences(ip, joined + kFastInput - 1, out, outLimit, dst, token, offset);
                const size_t position = static_cast<size_t>(ip - joined);
                if (position < kFastInput)
                    in.ip = in.end - (kFastInput - position);
                else
                {
                    in.ip = in.end;
                    in.Advance();
                    in.ip += position - kFastInput;
                }
            }
        }
        if (fast && exit == FastExit::kBounds)
            continue;
        if (!fast)
        {
            uint8_t value;
            if (!in.Byte(value))
                return -1;
            token = value;
        }

        if (exit != FastExit::kMatch)
        {
            size_t length = token >> 4;
            if (length == 15 && !in.AddLength(length))
                return -1;
            const size_t room = static_cast<size_t>(outEnd - out);
            if (length > room)
                return -1;
            if (in.InPiece() >= length + kStep && room >= length + kStep)
            {
                for (size_t copied = 0; copied < length; copied += kStep)
                    std::memcpy(out + copied, in.ip + copied, kStep);
                in.ip += length;
            }
            else if (!in.Copy(out, length))
                return -1;
            out += length;

            // The last sequence is its literals alone, up to the end of the input. A block that gives
            // no bytes is refused, as DecompressBlock refuses it.
            const size_t inputLeft = in.Left();
            if (inputLeft == 0)
                return out == dst ? -1 : out - dst;
            if (static_cast<size_t>(outEnd - out) < kMatchStartLimit || inputLeft < kInputAfterLiterals)
                return -1;
            uint8_t low, high;
            if (!in.Byte(low) || !in.Byte(high))
                return -1;
            offset = low | (size_t(high) << 8);
        }

        if (offset == 0 || offset > static_cast<size_t>(out - dst))
            return -1;
        size_t length = token & 15;
        if (length == 15 && (!in.AddLength(length) || in.Left() < kInputAfterMatchLength))
            return -1;
        length += kMinMatch;
        const size_t room = static_cast<size_t>(outEnd - out);
        if (length + kLastLiterals > room)
            return -1;
        CopyMatch(out, out - offset, length, offset, room);
        out += length;
    }
}
