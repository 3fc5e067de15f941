// A song's Ogg Vorbis or MP3 music decoded a little at a time into the
// mixer's format, so that it can play while the rest is decoded; decoding it
// to its end gives exactly what decodeMusicFile gives.
#pragma once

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
    static std::unique_ptr<MusicStream> open(const std::string& path);

    // Decodes on until at least frames more output frames are there, or the
    // stream has ended; a damaged stream ends where it can be read no more.
    void decode(uint64_t frames);
    // Decodes to the end.
    void decodeAll();
    bool finished() const { return state != State::Decoding; }
    // Output frames decoded so far, and those the file's header announces
    // (0 when it announces none): only a hint, the stream decides.
    uint64_t frames() const;
    uint64_t announcedFrames() const { return announced; }
    // Whether decoding met damage: a gap in the stream, or an end before
    // the file's own end mark or announced length (a cut file).
    bool damaged() const { return damage; }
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
    MusicStream(const std::string& path, int outRate, int outChannels, std::unique_ptr<Source> opened);
    void step();

    std::string filePath;
    int outRate;
    std::unique_ptr<Source> source;  // the open file and its decoder
    State state = State::Decoding;
    uint64_t announced = 0;
    bool damage = false;
    bool shared = false;  // the feed has been handed out
    SampleFeed sampleFeed;
};
