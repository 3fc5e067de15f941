// steplane-fuzz-seeds CORPUS DEMO_SONGS TONE_TOOL: writes the seed inputs of
// every fuzz target into CORPUS/<target>/, all made here or by our other
// tools: the demo mix's step files (from DEMO_SONGS, steplane-demo's
// output), feature samples of the step-file formats, the standard commands
// files, the key-learning tool's maps and one with every kind of binding,
// options and settings files, bitmaps of every depth and encoding of the
// format, PNG and JPEG pictures (plain and progressive), and short tones
// (TONE_TOOL, steplane-tone) as Ogg Vorbis, chained and cut, and as MP3.
#include "keymap/LearnedMaps.h"
#include "framework/StandardMaps.h"
#include "common/JpegWriter.h"
#include "common/PngWriter.h"

#include <SDL/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

bool writeBytes(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void little(Bytes& out, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A Windows BMP: file header, 40-byte info header, masks or palette, pixels
// (rows given bottom-up and already padded, or a run-length stream).
struct Bitmap {
    int32_t width, height;
    uint16_t depth;
    uint32_t compression;  // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    Bytes extra;           // bit-field masks or palette entries
    Bytes pixels;

    Bytes bytes() const {
        Bytes out;
        const uint32_t offset = 14 + 40 + static_cast<uint32_t>(extra.size());
        out.push_back('B');
        out.push_back('M');
        little(out, offset + static_cast<uint32_t>(pixels.size()), 4);
        little(out, 0, 4);
        little(out, offset, 4);
        little(out, 40, 4);
        little(out, static_cast<uint32_t>(width), 4);
        little(out, static_cast<uint32_t>(height), 4);
        little(out, 1, 2);
        little(out, depth, 2);
        little(out, compression, 4);
        little(out, static_cast<uint32_t>(pixels.size()), 4);
        little(out, 2835, 4);
        little(out, 2835, 4);
        little(out, depth <= 8 ? 1u << depth : 0, 4);
        little(out, 0, 4);
        out.insert(out.end(), extra.begin(), extra.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

Bytes palette(int entries) {
    Bytes out;
    for (int i = 0; i < entries; ++i) {
        const uint8_t level = static_cast<uint8_t>(i * 255 / std::max(1, entries - 1));
        out.insert(out.end(), {level, static_cast<uint8_t>(255 - level), static_cast<uint8_t>(i & 1 ? 255 : 0), 0});
    }
    return out;
}

// Rows of width x height pixels at the depth, bottom-up, each padded to 4 bytes.
Bytes rows(int width, int height, int depth) {
    const size_t rowBytes = (static_cast<size_t>(width) * depth + 31) / 32 * 4;
    Bytes out;
    for (int y = 0; y < height; ++y) {
        for (size_t x = 0; x < rowBytes; ++x) out.push_back(static_cast<uint8_t>((x * 37 + y * 11) & 0xff));
    }
    return out;
}

void writeBitmaps(const fs::path& folder) {
    writeBytes(folder / "depth1.bmp", Bitmap{16, 4, 1, 0, palette(2), rows(16, 4, 1)}.bytes());
    writeBytes(folder / "depth4.bmp", Bitmap{8, 4, 4, 0, palette(16), rows(8, 4, 4)}.bytes());
    writeBytes(folder / "depth8.bmp", Bitmap{8, 4, 8, 0, palette(256), rows(8, 4, 8)}.bytes());
    Bytes masks565;
    little(masks565, 0xf800, 4);
    little(masks565, 0x07e0, 4);
    little(masks565, 0x001f, 4);
    writeBytes(folder / "depth16-565.bmp", Bitmap{6, 4, 16, 3, masks565, rows(6, 4, 16)}.bytes());
    writeBytes(folder / "depth16.bmp", Bitmap{6, 4, 16, 0, {}, rows(6, 4, 16)}.bytes());
    writeBytes(folder / "depth24.bmp", Bitmap{5, 4, 24, 0, {}, rows(5, 4, 24)}.bytes());
    writeBytes(folder / "depth24-top-down.bmp", Bitmap{5, -4, 24, 0, {}, rows(5, 4, 24)}.bytes());
    writeBytes(folder / "depth32.bmp", Bitmap{4, 4, 32, 0, {}, rows(4, 4, 32)}.bytes());
    // Run-length streams: runs, an absolute run, a delta, line ends, the end.
    const Bytes rle8 = {4, 1, 0, 4, 2, 3, 4, 5, 0, 0, 2, 7, 0, 2, 1, 1, 2, 9, 0, 0, 4, 6, 0, 1};
    writeBytes(folder / "rle8.bmp", Bitmap{4, 4, 8, 1, palette(256), rle8}.bytes());
    const Bytes rle4 = {8, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 0, 8, 0x78, 0, 0, 6, 0x9a, 0, 1};
    writeBytes(folder / "rle4.bmp", Bitmap{8, 4, 4, 2, palette(16), rle4}.bytes());
}

// A short tone written by steplane-tone, which is kept out of this program:
// its Vorbis encoder and the game's decoder share symbol names.
// A picture of bands and a gradient, width x height, as RGB bytes.
Bytes pictureSamples(int width, int height) {
    Bytes rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgb.push_back(static_cast<uint8_t>(x * 255 / width));
            rgb.push_back(static_cast<uint8_t>((x / 4 + y / 4) % 2 ? 200 : 40));
            rgb.push_back(static_cast<uint8_t>(y * 255 / height));
        }
    }
    return rgb;
}

bool writeJpeg(const fs::path& path, int width, int height, bool progressive) {
    JpegLook look;
    look.quality = 80;
    look.progressive = progressive;
    const std::string bytes = jpegBytes(width, height, pictureSamples(width, height), look);
    return writeBytes(path, Bytes(bytes.begin(), bytes.end()));
}

bool writePictures(const fs::path& folder) {
    return writePng((folder / "bands.png").string(), 24, 8, pictureSamples(24, 8)) &&
           writeJpeg(folder / "bands.jpg", 24, 8, false) && writeJpeg(folder / "progressive.jpg", 24, 16, true);
}

bool tone(const std::string& toneTool, const fs::path& path, int rate, int channels, double seconds,
          int serial = 1) {
    const std::string command = "'" + toneTool + "' '" + path.string() + "' " + std::to_string(rate) + " " +
                                std::to_string(channels) + " " + std::to_string(seconds) + " " +
                                std::to_string(serial);
    return std::system(command.c_str()) == 0;
}

// Ogg Vorbis tones, and two of them chained.
bool writeMusic(const fs::path& folder, const std::string& toneTool) {
    const fs::path mono = folder / "mono-8000.ogg";
    const fs::path stereo = folder / "stereo-11025.ogg";
    if (!tone(toneTool, mono, 8000, 1, 0.5, 1) || !tone(toneTool, stereo, 11025, 2, 0.4, 2) ||
        !tone(toneTool, folder / "mono-22050.ogg", 22050, 1, 0.3, 3)) {
        return false;
    }
    // Two links of different format in one file, and the same with the second
    // link's headers cut off after 1000 bytes.
    const Bytes first = readBytes(mono);
    const Bytes second = readBytes(stereo);
    Bytes chained = first;
    chained.insert(chained.end(), second.begin(), second.end());
    Bytes cut = first;
    cut.insert(cut.end(), second.begin(), second.begin() + std::min<size_t>(1000, second.size()));
    return writeBytes(folder / "chained.ogg", chained) && writeBytes(folder / "chained-cut.ogg", cut);
}

// The same tones as MP3 (steplane-tone writes an ID3 tag and a leading info
// frame), at a rate of each MPEG version.
bool writeMp3Music(const fs::path& folder, const std::string& toneTool) {
    return tone(toneTool, folder / "mono-8000.mp3", 8000, 1, 0.25) &&
           tone(toneTool, folder / "mono-22050.mp3", 22050, 1, 0.3) &&
           tone(toneTool, folder / "stereo-44100.mp3", 44100, 2, 0.2);
}

// The two maps the key-learning tool writes for a controller answered with
// keys for the panels, a hat for the menu directions, an axis side and
// buttons; and for a keyboard alone.
bool writeLearnedMaps(const fs::path& folder) {
    auto key = [](int symbol) { return LearnedInput{InputKind::Key, symbol, 0, 0, 0}; };
    const std::vector<LearnedInput> controller = {
        key(SDLK_a), key(SDLK_s), key(SDLK_w), key(SDLK_d),
        {InputKind::Hat, 0, 0, 0, SDL_HAT_UP}, {InputKind::Hat, 0, 0, 0, SDL_HAT_DOWN},
        {InputKind::Axis, 0, 1, 0, -32767}, {InputKind::Axis, 0, 1, 0, 32767},
        {InputKind::Button, 0, 1, 3, 0}, {InputKind::Button, 0, 1, 9, 0}};
    const std::vector<LearnedInput> keyboard = {
        key(SDLK_LEFT), key(SDLK_DOWN), key(SDLK_UP), key(SDLK_RIGHT), key(SDLK_i),
        key(SDLK_k), key(SDLK_j), key(SDLK_l), key(SDLK_SPACE), key(SDLK_q)};
    for (const auto& [name, inputs] : {std::pair{"controller", controller}, std::pair{"keyboard", keyboard}}) {
        const LearnedMaps maps = learnedMaps(inputs);
        if (!writeCommandsFile((folder / (std::string("learned-") + name + "-commandsgp2x")).string(), maps.game) ||
            !writeCommandsFile((folder / (std::string("learned-") + name + "-commandsmenugp2x")).string(),
                               maps.menu)) {
            return false;
        }
    }
    return true;
}

// A map of every kind of binding: keys, hat directions, both sides of an
// axis, plain buttons, and the volume buttons (which turn the built-in
// volume keys off).
std::vector<CommandRecord> everyKindOfBinding() {
    std::vector<CommandRecord> records;
    const int keys[] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};
    const uint8_t hatMasks[] = {SDL_HAT_LEFT, SDL_HAT_DOWN, SDL_HAT_UP, SDL_HAT_RIGHT};
    const int16_t axisValues[] = {-32767, 32767, -32767, 32767};
    const char* names[] = {"LEFT", "DOWN", "UP", "RIGHT"};
    for (uint16_t panel = 0; panel < 4; ++panel) {
        CommandRecord key;
        key.target = panel + 1;
        key.command = 1;
        key.repeat = 1;
        key.setName(names[panel]);
        key.key = keys[panel];
        CommandRecord hat = key;
        hat.key = 0;
        hat.hatEventType = SDL_JOYHATMOTION;
        hat.hatJoystick = 0;
        hat.hat = 0;
        hat.hatMask = hatMasks[panel];
        CommandRecord axis = key;
        axis.key = 0;
        axis.axisEventType = SDL_JOYAXISMOTION;
        axis.axisJoystick = 0;
        axis.axisIndex = panel / 2;
        axis.axisValue = axisValues[panel];
        axis.axisSign = axis.axisValue > 0 ? 1 : 255;
        CommandRecord button = key;
        button.key = 0;
        button.repeat = panel % 2;
        button.buttonEventType = SDL_JOYBUTTONDOWN;
        button.buttonJoystick = 1;
        button.button = static_cast<uint8_t>(9 + panel);
        records.insert(records.end(), {key, hat, axis, button});
    }
    CommandRecord volume = records.back();
    volume.button = 16;
    records.push_back(volume);
    return records;
}

// Small step files, each showing a few features of the format.
void writeStepFiles(const fs::path& folder) {
    const std::pair<const char*, const char*> files[] = {
        {"taps-and-holds.dwi",
         "#TITLE:Seed;\n#ARTIST:steplane;\n#BPM:120;\n#GAP:500;\n#SAMPLESTART:3.5;\n"
         "#SINGLE:BASIC:3:2046(2468)4!40008!8000;\n#SINGLE:MANIAC:9:\n[1397]{2846}`AB79`'0000'<2 4>\n;\n"},
        {"tempo-changes.dwi",
         "#TITLE:Changes;\n#BPM:150.5;\n#GAP:-120;\n#CHANGEBPM:16=180,32.5=90,64=300;\n"
         "#SINGLE:ANOTHER:5:\n2222 4444 6666 8888\n1111 3333 7777 9999\n;\n#SINGLE:SMANIAC:10:2468;\n"},
        {"other-styles.dwi",
         "#TITLE:Doubles\n#BPM:0;\n#DOUBLE:BASIC:2:2222:8888;\n#COUPLE:MANIAC:4:24:68;\n#SINGLE:WILD:1:2;\n"},
    };
    for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
}

// Small SM and SSC files, each showing a few features of those formats.
void writeSimfiles(const fs::path& folder) {
    const std::pair<const char*, const char*> files[] = {
        {"holds-rolls-mines.sm",
         "\xEF\xBB\xBF#TITLE:Seed;\r\n#SUBTITLE:sub;\r\n#MUSIC:seed.ogg;\r\n#OFFSET:-0.25;\r\n"
         "#BPMS:0=120,8=240;\r\n#STOPS:4=0.5;\r\n#SAMPLESTART:3;\r\n"
         "#NOTES:\r\n     dance-single:\r\n     :\r\n     Easy:\r\n     3:\r\n     0,0,0,0,0:\r\n"
         "2004\r\n0M00\r\n3000\r\n0003 // release\r\n,\r\n1LFK\r\n0000\r\n1100\r\n0000\r\n;\r\n"
         "#NOTES:dance-double::Hard:9::00000000\n;\n#notes:dance-single::Beginner:1::1000\n"},
        {"timing.sm",
         "#TITLE:Timing\n#BPMS:4=150\n#DELAYS:2=0.25;\n#WARPS:6=2;\n#FREEZES:1.333=1;\n"
         "#NOTES:dance-single::Challenge:12::\n1000\n0100\n0010\n,\n0001\n2000\n3000\n0000\n;\n"},
        {"split-timing.ssc",
         "#VERSION:0.83;\n#TITLE:Split;\n#OFFSET:0;\n#BPMS:0=120;\n#STOPS:;\n"
         "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Medium;\n#METER:5;\n#BPMS:0=90,4=180;\n"
         "#FAKES:2=1;\n#NOTES:\n1000\n0100\n0010\n0001\n,\n4000\n3000\n;\n"
         "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Medium;\n#METER:6;\n#NOTES:\n1111\n;\n"},
    };
    for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: steplane-fuzz-seeds CORPUS DEMO_SONGS TONE_TOOL\n");
        return 2;
    }
    const fs::path corpus = argv[1];
    auto folder = [&](const char* target) {
        const fs::path path = corpus / target;
        fs::remove_all(path);
        fs::create_directories(path);
        return path;
    };

    const fs::path steps = folder("DwiReaderFuzz");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(argv[2])) {
        if (entry.path().extension() == ".dwi") fs::copy_file(entry.path(), steps / entry.path().filename());
    }
    writeStepFiles(steps);
    writeSimfiles(folder("SimfileReaderFuzz"));

    const fs::path commands = folder("CommandsFileFuzz");
    if (!writeCommandsFile((commands / "commandsgp2x").string(), gameCommands()) ||
        !writeCommandsFile((commands / "commandsmenugp2x").string(), menuCommands())) {
        return 1;
    }

    const fs::path maps = folder("ButtonMapFuzz");
    if (!writeCommandsFile((maps / "commandsgp2x").string(), gameCommands()) ||
        !writeCommandsFile((maps / "commandsmenugp2x").string(), menuCommands()) ||
        !writeCommandsFile((maps / "every-kind-of-binding").string(), everyKindOfBinding()) ||
        !writeLearnedMaps(maps)) {
        return 1;
    }

    const fs::path options = folder("OptionsFuzz");
    writeBytes(options / "volume-96", {255, 0, 1, 0, 96});
    writeBytes(options / "other-byte-order", {0, 255, 0, 1, 128});
    writeBytes(options / "cut-short", {255, 0, 1, 0});

    const fs::path settings = folder("SettingsFuzz");
    std::ofstream(settings / "offset") << "offset=-40\n";
    std::ofstream(settings / "commented") << "# audio offset in ms\n\n  offset = 25  \r\nvolume=3\n";
    std::ofstream(settings / "garbled") << "offset=12ms\nno equals sign\noffset=5000";

    const fs::path scores = folder("ScoresFuzz");
    std::ofstream(scores / "scores") << "steplane scores 1\nDemo Mix/First\tbasic\t1000000\tAAA\tyes\t3\t3\n"
                                        "Demo Mix/First\tsmaniac\t612345\tE\tno\t7\t0\n";
    std::ofstream(scores / "damaged") << "steplane scores 1\nMix/A\tmaniac\t98x\tAA\tyes\t5\t4\n"
                                         "Mix/A\tmaniac\t5\tD\tno\t5\t4\r\nMix/A\tmaniac\t6\tD\tno\t5\t4\n\tbasic";
    std::ofstream(scores / "newer") << "steplane scores 2\nMix/B\tanother\t0\tD\tno\t1\t1\n";

    writeBitmaps(folder("BitmapFuzz"));
    if (!writePictures(folder("PictureFuzz"))) return 1;
    return writeMusic(folder("MusicDecodeFuzz"), argv[3]) && writeMp3Music(folder("Mp3DecodeFuzz"), argv[3]) ? 0 : 1;
}
