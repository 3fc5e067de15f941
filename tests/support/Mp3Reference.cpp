/*
 * Decodes a whole MP3 in memory with libmad and returns 16-bit samples with the channels
 * interleaved. The ID3v2 tag is skipped by its stated size and the first decoded frame is dropped;
 * a file without that tag gives an empty result.
 */
#include "Mp3Reference.h"

#include "TestFiles.h"

#include <algorithm>
#include <mad.h>

std::vector<int16_t> referenceMp3Samples(const std::string& path, int& channels, long& rate) {
    std::string bytes = readFile(path);
    std::vector<int16_t> samples;
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0) return samples;
    // Each size byte carries 7 bits: 0, 0, 2, 1 means 257, and the 10 header bytes make 267.
    const size_t tag = 10 + ((size_t(bytes[6]) & 0x7f) << 21 | (size_t(bytes[7]) & 0x7f) << 14 |
                             (size_t(bytes[8]) & 0x7f) << 7 | (size_t(bytes[9]) & 0x7f));
    // libmad needs these bytes behind the last frame to decode it.
    bytes.append(MAD_BUFFER_GUARD, '\0');
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
    mad_stream_init(&stream);
    mad_frame_init(&frame);
    mad_synth_init(&synth);
    mad_stream_buffer(&stream, reinterpret_cast<const unsigned char*>(bytes.data()) + tag,
                      bytes.size() - tag);
    int frames = 0;
    while (true) {
        if (mad_frame_decode(&frame, &stream) != 0) {
            if (MAD_RECOVERABLE(stream.error)) continue;
            break;
        }
        mad_synth_frame(&synth, &frame);
        if (frames++ == 0) continue;  // the info frame
        channels = synth.pcm.channels;
        rate = synth.pcm.samplerate;
        for (unsigned i = 0; i < synth.pcm.length; ++i) {
            for (int c = 0; c < channels; ++c) {
                // Adds half an output step, so that the shift rounds instead of cutting.
                mad_fixed_t value = synth.pcm.samples[c][i] + (1L << (MAD_F_FRACBITS - 16));
                value = std::clamp<mad_fixed_t>(value, -MAD_F_ONE, MAD_F_ONE - 1);
                samples.push_back(static_cast<int16_t>(value >> (MAD_F_FRACBITS + 1 - 16)));
            }
        }
    }
    mad_synth_finish(&synth);
    mad_frame_finish(&frame);
    mad_stream_finish(&stream);
    return samples;
}
