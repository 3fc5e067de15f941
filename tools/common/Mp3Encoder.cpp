/*
 * Encodes interleaved 16-bit samples to a constant-bit-rate MP3 in one pass. The settings and the
 * title tag have to be in place before lame_init_params, and the output file is created after that
 * succeeds. The encoded samples are written first, then the frames LAME still held back, then the
 * info frame is updated. Errors from encoding and writing gather in ok, so the file is closed
 * either way.
 */
#include "Mp3Encoder.h"

#include <algorithm>
#include <cstdio>
#include <lame/lame.h>
#include <memory>

bool writeMp3(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
              const Mp3Options& options) {
    if (channels < 1 || channels > 2) return false;
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), lame_close);
    if (!lame) return false;
    lame_set_num_channels(lame.get(), channels);
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), options.kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), options.infoFrame ? 1 : 0);
    if (!options.title.empty()) {
        id3tag_init(lame.get());
        id3tag_add_v2(lame.get());
        id3tag_v2_only(lame.get());
        id3tag_set_title(lame.get(), options.title.c_str());
    }
    if (lame_init_params(lame.get()) < 0) return false;

    // Opened for reading too, because lame_mp3_tags_fid has to look past an ID3v2 tag to find the
    // info frame.
    FILE* file = fopen(path.c_str(), "wb+");
    if (!file) return false;
    // An MPEG audio decoder's synthesis filter lags its input by 529 samples.
    constexpr int DecoderDelay = 529;
    // Counts values, not frames: with an encoder delay of 576 and two channels it is (576 + 529) *
    // 2 = 2210, which keeps left and right in place. A clip shorter than this leaves an empty
    // input.
    const size_t skip =
        options.alignToDecoder
            ? static_cast<size_t>(lame_get_encoder_delay(lame.get()) + DecoderDelay) * channels
            : 0;
    std::vector<int16_t> input(samples.begin() + static_cast<long>(std::min(skip, samples.size())),
                               samples.end());
    const int frames = static_cast<int>(input.size() / channels);
    // LAME's worst case is 1.25 bytes a frame plus 7200; the flush reuses the buffer and needs the
    // 7200 even for empty input.
    std::vector<unsigned char> out(static_cast<size_t>(frames) * 5 / 4 + 7200);
    int n = channels == 1 ? lame_encode_buffer(lame.get(), input.data(), input.data(), frames, out.data(),
                                               static_cast<int>(out.size()))
                          : lame_encode_buffer_interleaved(lame.get(), input.data(), frames, out.data(),
                                                           static_cast<int>(out.size()));
    bool ok = n >= 0 && fwrite(out.data(), 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
    n = lame_encode_flush(lame.get(), out.data(), static_cast<int>(out.size()));
    ok = ok && n >= 0 && fwrite(out.data(), 1, static_cast<size_t>(n), file) == static_cast<size_t>(n);
    // Rewrites the leading frame with the stream's length, once it is known.
    if (ok && options.infoFrame) lame_mp3_tags_fid(lame.get(), file);
    return fclose(file) == 0 && ok;
}
