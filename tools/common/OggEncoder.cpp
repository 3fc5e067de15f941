/*
 * Encodes interleaved 16-bit samples to one logical Ogg Vorbis stream. Data passes through three
 * stages: the analysis state takes float samples and yields blocks, the bitrate stage turns blocks
 * into packets, and the Ogg stream gathers packets into pages for the file. The three header
 * packets go in before the audio. Write errors are kept in ok, so the clean-up at the end runs
 * after a failure too.
 */
#include "OggEncoder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vorbis/vorbisenc.h>

namespace {

// Without flush it takes out pages that have filled up and leaves the rest in the stream; with
// flush a part-filled page is forced out as well. False means a short write.
bool writePages(ogg_stream_state& stream, FILE* file, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        if (fwrite(page.header, 1, page.header_len, file) != static_cast<size_t>(page.header_len) ||
            fwrite(page.body, 1, page.body_len, file) != static_cast<size_t>(page.body_len)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool writeOgg(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
              float quality, const std::vector<std::string>& comments, int serial) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& text : comments) vorbis_comment_add(&comment, text.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushed so that the first audio packet starts on a fresh page, as Vorbis requires.
    bool ok = writePages(stream, file, true);

    const size_t frames = samples.size() / channels;
    const size_t block_frames = 1024;
    for (size_t start = 0; start <= frames && ok; start += block_frames) {
        const size_t count = start < frames ? std::min(block_frames, frames - start) : 0;
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Splits the interleaved frames into one array a channel and scales to floats:
                    // -32768 becomes -1, 16384 becomes 0.5.
                    buffer[c][i] = samples[(start + i) * channels + c] / 32768.0f;
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        }
        // One write may complete no block or several, so both loops run until nothing is left.
        // Once ok is false, packets are still drained but no more pages are written.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && writePages(stream, file, false);
            }
        }
        if (count == 0) break;
    }
    ok = ok && writePages(stream, file, true);
    // The info goes last, because the analysis state points to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return fclose(file) == 0 && ok;
}
