// steplane-decode MUSIC.ogg|MUSIC.mp3 OUT.raw: decodes a song's music as the game
// does and writes the decoded samples (signed 16-bit, mono, 22050 Hz).
#include "platform/Platform.h"
#include "music/MusicDecoder.h"
#include "charts/SongInfo.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: steplane-decode MUSIC.ogg|MUSIC.mp3 OUT.raw\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) < 0 ||
        Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames) < 0) {
        // No sound device here: the dummy driver decodes just as well.
        SDL_Quit();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_AUDIO) < 0 ||
            Mix_OpenAudio(AudioFrequency, AUDIO_S16LSB, AudioChannels, AudioBufferFrames) < 0) {
            fprintf(stderr, "steplane-decode: cannot open the mixer: %s\n", SDL_GetError());
            return 1;
        }
    }
    int status = 1;
    {
        SongInfo song;
        song.musicPath = argv[1];
        if (decodeMusic(song)) {
            FILE* out = fopen(argv[2], "wb");
            if (out && fwrite(song.music.abuf, 1, song.music.alen, out) == song.music.alen) status = 0;
            if (out && fclose(out) != 0) status = 1;
            if (!out) fprintf(stderr, "steplane-decode: cannot write %s\n", argv[2]);
        }
    }
    fflush(stdout);
    Mix_CloseAudio();
    SDL_Quit();
    return status;
}
