// Splits the text of an SM or SSC step file into its "#NAME:value;" tags,
// in file order, with comments taken out and values trimmed.
#pragma once

#include <string>
#include <string_view>

struct SimfileTag {
    std::string name;   // upper-cased, trimmed
    std::string value;  // trimmed; "//" comments removed, line ends kept
};

class SimfileTags {
public:
    // text is not owned and must outlive the tags; a leading byte order mark is skipped.
    explicit SimfileTags(std::string_view text);

    // The next tag; false when no "#" is left. A value ends at its ";", or,
    // when a file forgot it, where a line starting with "#" begins.
    bool next(SimfileTag& tag);

private:
    // Moves position past a "//" comment, to its line end.
    void skipComment();

    std::string_view text;
    size_t position = 0;
};

// text without the white space at either end (line ends included).
std::string_view trimmed(std::string_view text);
