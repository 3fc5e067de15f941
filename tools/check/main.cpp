// steplane-check [--json] [SONGS_FOLDER]: for people who assemble song
// packs. Lists every song folder of every mix under SONGS_FOLDER (default
// "./songs") as the game sees it: what is playable, why a song is left out,
// and what the game reads differently from what a step file may mean.
// Pointed at one pack (a folder of song folders) it checks it as one mix.
// Exit status 0 when every song is playable, 1 when some are left out.
#include "ReportPrinter.h"
#include "SongChecker.h"
#include "platform/Platform.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// Music is decoded as the game's mixer would take it, without opening a
// sound device.
class CheckDevices : public SdlDevices {
public:
    bool querySpec(int* frequency, int* channels) override {
        *frequency = AudioFrequency;
        *channels = AudioChannels;
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::string songsFolder = "./songs";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--json") {
            json = true;
        } else if (argument == "--help" || argument == "-h" || (argument.size() > 1 && argument[0] == '-')) {
            fprintf(stderr, "usage: steplane-check [--json] [SONGS_FOLDER | PACK_FOLDER]   (default ./songs)\n");
            return 2;
        } else {
            songsFolder = argument;
        }
    }
    while (songsFolder.size() > 1 && songsFolder.back() == '/') songsFolder.pop_back();
    // The game's own console lines (listings, decoder lines) would bury the
    // report: they go to /dev/null, the report to the real standard output.
    fflush(stdout);
    FILE* out = fdopen(dup(STDOUT_FILENO), "w");
    if (!out || !freopen("/dev/null", "w", stdout)) {
        fprintf(stderr, "steplane-check: cannot write its report\n");
        return 2;
    }
    CheckDevices machine;
    setDevices(&machine);
    const PackReport report = checkSongsFolder(songsFolder);
    setDevices(nullptr);
    if (json) {
        printJson(report, out);
    } else {
        // The terminal's encoding, as the locale names it.
        setlocale(LC_CTYPE, "");
        const char* codeset = nl_langinfo(CODESET);
        printText(report, out, codeset && (strcmp(codeset, "UTF-8") == 0 || strcmp(codeset, "utf8") == 0));
    }
    const bool written = fflush(out) == 0 && !ferror(out);
    fclose(out);
    if (!written) return 2;
    return report.readable && report.playableCount() == report.songCount() ? 0 : 1;
}
