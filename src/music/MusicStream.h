// A song's Ogg Vorbis or MP3 music decoded a little at a time into the
// mixer's format, so that it can play while the rest is decoded; decoding it
// to its end gives exactly what decodeMusicFile gives. Decoded for play, it
// goes into a ring of a few seconds that the mixer plays from, so that a
// song's memory does not grow with its length.
#pragma once

#include "PracticeRate.h"
#include "platform/SampleFeed.h"

#include <SDL/SDL_mixer.h>
#include <cstdint>
#include <memory>
#include <string>

// How far ahead of the playing position a song's decode is before its music
// starts, and how far it is brought again when it falls behind.
constexpr uint32_t MusicLeadMs = 2000;

class MusicStream {
public:
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // The file at path (MP3 when it ends in ".mp3", Ogg Vorbis otherwise)
    // before its first sample, its header's console lines written; none when
    // the file is missing or holds no such stream, or the mixer is closed.
    // With ringMs above 0 the frames go into a ring of that many ms of
    // output, to be played through feed() as they come (keep gives nothing).
    // At a practice rate other than the normal one the output is the music
    // resampled that much faster (longer or shorter in frames, its pitch
    // following); the 20-minute limit stays one of the music's own time.
    static std::unique_ptr<MusicStream> open(const std::string& path, uint32_t ringMs = 0,
                                             PracticeRate rate = PracticeRate());

    // Decodes on until at least frames more output frames are there, or the
    // stream has ended, or (a ring) every frame of the ring is still to be
    // played; a damaged stream ends where it can be read no more.
    void decode(uint64_t frames);
    // Decodes to the end (a ring: as far as it holds).
    void decodeAll();
    bool finished() const { return state != State::Decoding; }
    // Output frames decoded so far (a ring's included), and those the file's header announces
    // (0 when it announces none): only a hint, the stream decides.
    uint64_t frames() const;
    uint64_t announcedFrames() const { return announced; }
    // Whether decoding met damage: a gap in the stream, or an end before
    // the file's own end mark or announced length (a cut file).
    bool damaged() const { return damage; }
    // Whether decoding stopped at the longest music taken (MaxMusicSeconds).
    bool atLimit() const;
    int outputRate() const { return outRate; }
    // Output frames in ms milliseconds.
    uint64_t framesIn(uint32_t ms) const { return static_cast<uint64_t>(ms) * static_cast<uint64_t>(outRate) / 1000; }
    const std::string& path() const { return filePath; }

    // The decoded frames as the mixer plays them; complete once finished.
    SampleFeed& feed();
    // Once finished: hands the samples to chunk as decodeMusicFile does
    // (false, chunk left empty, with its console line, when decoding stopped
    // at the limit or for memory or found no sample). A feed goes on
    // playing them either way.
    bool keep(Mix_Chunk& chunk);

private:
    struct Source;
    enum class State { Decoding, Whole, Stopped };
    MusicStream(const std::string& path, int outRate, int outChannels, uint32_t ringMs, PracticeRate rate,
                std::unique_ptr<Source> opened);
    void step();
    void stepOgg();
    // One block of decoded frames through the picker into the samples;
    // a ring that has no room for all of them keeps the rest for later.
    void pickBlock(const int16_t* block, size_t frames);

    std::string filePath;
    int outRate;
    PracticeRate rate;
    std::unique_ptr<Source> source;  // the open file and its decoder
    State state = State::Decoding;
    uint64_t announced = 0;
    bool damage = false;
    bool shared = false;  // the feed has been handed out
    SampleFeed sampleFeed;
};
