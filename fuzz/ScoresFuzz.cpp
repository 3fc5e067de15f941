// Fuzz target: any bytes as the scores file, read; what the book then
// writes must read back whole, to the same text.
#include "ResourceFolder.h"
#include "scores/Scores.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ResourceFolder folder(ScoresPath);
    if (!folder.input.fill(data, size)) return 0;
    ScoreBook book;
    book.read();
    const std::string text = book.text();
    if (!folder.input.fill(reinterpret_cast<const uint8_t*>(text.data()), text.size())) return 0;
    ScoreBook again;
    again.read();
    if (again.skippedLines != 0 || again.text() != text) std::abort();
    return 0;
}
