// An MP3 file read frame by frame with libmad (fixed point, like Tremor):
// ID3 tags and a leading Xing/LAME frame are skipped, damaged frames are
// skipped, and the samples come out as signed 16-bit interleaved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Mp3Stream {
public:
    ~Mp3Stream();
    // The file opened at its first audio frame; none when it cannot be read
    // or holds no MPEG audio frame.
    static std::unique_ptr<Mp3Stream> open(const std::string& path);

    int channels() const { return channelCount; }  // 1 or 2
    long rate() const { return sampleRate; }       // Hz
    // The encoder named by a leading Xing/LAME frame ("LAME3.100"), or "".
    const std::string& encoder() const { return encoderName; }
    // Samples per channel that a leading Xing/LAME frame says the stream
    // holds; 0 when it says nothing. Only a hint: the frames decide.
    uint64_t declaredSamples() const { return declared; }

    // Replaces pcm with the next frame's samples, interleaved; false at the
    // end of the stream. Frames whose rate or channel count differ from the
    // first frame's (a damaged header) are skipped.
    bool read(std::vector<int16_t>& pcm);

private:
    struct Decoder;
    explicit Mp3Stream(FILE* file);
    bool fill();
    bool nextHeader();
    void skipTags();

    FILE* file;                        // owned
    std::unique_ptr<Decoder> decoder;  // libmad's stream, frame and synth
    std::vector<unsigned char> buffer;
    bool endOfFile = false;
    bool headerPending = false;  // nextHeader found a frame that read has not decoded yet
    int channelCount = 0;
    long sampleRate = 0;
    std::string encoderName;
    uint64_t declared = 0;
};
