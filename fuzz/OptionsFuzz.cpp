// Fuzz target: any bytes as the options file. The reader knows only its
// fixed relative path, so the target works in a folder of its own whose
// options file is a link to the in-memory input; the folder goes at exit.
#include "MemoryFile.h"
#include "songs/Options.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class OptionsFolder {
public:
    OptionsFolder() {
        std::string pattern = (fs::temp_directory_path() / "steplane-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        root = pattern;
        fs::create_directories(root / fs::path(OptionsPath).parent_path());
        fs::create_symlink(input.path(), root / OptionsPath);
        if (chdir(root.c_str()) != 0) std::abort();
    }
    ~OptionsFolder() {
        std::error_code ignored;
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(root, ignored);
    }
    MemoryFile input;

private:
    fs::path root;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OptionsFolder folder;
    if (!folder.input.fill(data, size)) return 0;
    readOptions();
    return 0;
}
