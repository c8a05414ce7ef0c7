/*
 * Turns sample vectors into byte vectors held wholly in memory, with no shared state between
 * calls. The PCM helpers give bare sample bytes, which the WAV builder puts behind a header and
 * the container builder passes to WriteSoundBank. The Vorbis encoder takes float samples directly
 * and returns a complete Ogg stream. Channel counts do not reorder anything: multichannel samples
 * must arrive interleaved.
 */
#pragma once

// Sound bytes of known samples for the kit's tests and the fuzz seeds: PCM, RIFF/WAVE, the kit's
// container, and Ogg Vorbis made with libvorbisenc.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/Types.h"

namespace audiokit::testing
{
inline std::vector<uint8_t> FloatBytes(const std::vector<float>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * 4);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

inline std::vector<uint8_t> PCM16Bytes(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t sample : samples)
    {
        // Low byte first whatever the host's order; going through uint16_t keeps the bit pattern
        // of negatives, so -2 (0xFFFE) gives FE FF.
        bytes.push_back(uint8_t(uint16_t(sample) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(sample) >> 8));
    }
    return bytes;
}

// A RIFF/WAVE file of 16-bit samples.
inline std::vector<uint8_t> WavBytes(const std::vector<int16_t>& samples, int channels, int rate)
{
    auto word = [](std::vector<uint8_t>& out, uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    const std::vector<uint8_t> data = PCM16Bytes(samples);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8-byte tag and size: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36. Four samples are 8 bytes, so it reads 44 in a 52-byte file.
    word(out, uint32_t(36 + data.size()), 4);
    for (char c : std::string("WAVEfmt "))
        out.push_back(uint8_t(c));
    word(out, 16, 4);
    word(out, 1, 2);
    word(out, uint32_t(channels), 2);
    word(out, uint32_t(rate), 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    word(out, uint32_t(rate * channels * 2), 4);
    word(out, uint32_t(channels * 2), 2);
    word(out, 16, 2);
    for (char c : std::string("data"))
        out.push_back(uint8_t(c));
    word(out, uint32_t(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A container of one PCM float sub-sound.
inline std::vector<uint8_t> FloatSound(const std::vector<float>& samples, int channels, int rate)
{
    // The length is in frames, so 960 stereo samples count as 480; channels must not be zero.
    return WriteSoundBank({{kFormatPCMFloat, uint32_t(channels), uint32_t(rate),
                            uint32_t(samples.size() / size_t(channels)), FloatBytes(samples)}});
}

inline std::vector<float> Sine(double hertz, int rate, int frames, float amplitude)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    // The phase comes from the index in double precision, so no error builds up. At 1000 Hz and
    // 48000 a period is 48 samples, with the first peak at index 12.
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = float(amplitude * std::sin(2.0 * M_PI * hertz * i / rate));
    return samples;
}

// Mono Ogg Vorbis of the samples, at the encoder's quality setting; empty when the encoder refuses.
inline std::vector<uint8_t> EncodeVorbis(const std::vector<float>& samples, int rate, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0)
    {
        // Only the info exists at this point, so it alone is cleared.
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::vector<uint8_t> out;
    auto append = [&](const ogg_page& page)
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the three header packets out now, so that audio starts on a fresh page, as
    // Ogg Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);
    size_t done = 0;
    bool ended = false;
    while (!ended)
    {
        const size_t count = std::min<size_t>(1024, samples.size() - done);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            std::memcpy(buffer[0], samples.data() + done, count * sizeof(float));
        }
        // A count of zero tells libvorbis that the input has ended, which releases the remaining
        // blocks and marks the last packet. 2500 samples are written as 1024, 1024, 452 and 0.
        vorbis_analysis_wrote(&dsp, int(count));
        done += count;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                {
                    append(page);
                    ended = ended || ogg_page_eos(&page);
                }
            }
        }
        // Without an end-of-stream page the count would stay zero and the loop could spin forever,
        // so flush what is left and stop.
        if (count == 0 && !ended)
        {
            while (ogg_stream_flush(&stream, &page) != 0)
                append(page);
            ended = true;
        }
    }
    // The block and encoder state go before the info, which the encoder state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace audiokit::testing
