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
    // Moves past the next frame without decoding its sound; false at the
    // end of the stream. samples: what the frame holds per channel (none
    // for a frame of another format, which read skips too).
    bool skip(unsigned& samples);

    // Walking the frames without decoding them. The next frame's header,
    // read if it was not; false at the end of the stream.
    bool nextFrame();
    // Where that frame starts in the file, and the samples per channel it holds.
    uint64_t frameOffset() const;
    unsigned frameSamples() const;
    // Bytes of the frames before it that its sound data begins in (layer
    // III's bit reservoir); 0 for the other layers.
    unsigned reservoirBytes() const;
    // Bytes of its own that the frame holds for sound data (after header,
    // CRC and side information): what later frames may draw on.
    unsigned soundDataBytes() const;
    // Moves past it undecoded.
    void passFrame() { headerPending = false; }
    // A leading Xing/LAME frame (skipped by open and read): where it starts
    // and the samples it stands for to a decoder that plays it as silence;
    // 0 samples when there is none.
    uint64_t infoFrameOffset() const { return infoOffset; }
    unsigned infoFrameSamples() const { return infoSamples; }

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
    uint64_t bufferStart = 0;  // file offset of buffer's first byte
    uint64_t infoOffset = 0;
    unsigned infoSamples = 0;
};
