#include "SimfileTags.h"

#include <cctype>
#include <cstring>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The first of position's characters that is one of the given ones, or the
// text's size. A plain loop: the library's find_first_of asks memchr about
// every character, and these scans cross the whole file.
template <char A, char B, char C = A>
size_t findAny(std::string_view text, size_t position) {
    const char* data = text.data();
    const size_t size = text.size();
    while (position < size) {
        const char c = data[position];
        if (c == A || c == B || c == C) return position;
        ++position;
    }
    return size;
}

}  // namespace

std::string_view trimmed(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

SimfileTags::SimfileTags(std::string_view text) : text(text) {
    if (this->text.substr(0, 3) == "\xEF\xBB\xBF") position = 3;
}

void SimfileTags::skipComment() {
    const size_t end = text.find('\n', position);
    position = end == std::string_view::npos ? text.size() : end;
}

bool SimfileTags::next(SimfileTag& tag) {
    // Outside values only a "#" matters; comments may hide one.
    for (;;) {
        const size_t found = findAny<'#', '/'>(text, position);
        if (found == text.size()) {
            position = text.size();
            return false;
        }
        position = found;
        if (text[found] == '#') break;
        if (found + 1 < text.size() && text[found + 1] == '/') {
            skipComment();
        } else {
            ++position;
        }
    }
    ++position;
    const size_t stop = findAny<':', ';', '\n'>(text, position);
    tag.name.assign(trimmed(text.substr(position, stop - position)));
    for (char& c : tag.name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    tag.value.clear();
    position = stop;
    if (stop == text.size() || text[stop] != ':') {
        // "#NAME;" or a name alone on its line: a tag without a value.
        if (stop < text.size() && text[stop] == ';') ++position;
        return true;
    }
    ++position;
    // The usual value holds neither a comment nor a "#" before its ";":
    // then it is that stretch, found with memchr and copied once.
    const void* semicolon = std::memchr(text.data() + position, ';', text.size() - position);
    if (semicolon) {
        const size_t end = static_cast<size_t>(static_cast<const char*>(semicolon) - text.data());
        const char* from = text.data() + position;
        if (!std::memchr(from, '/', end - position) && !std::memchr(from, '#', end - position)) {
            tag.value.assign(trimmed(text.substr(position, end - position)));
            position = end + 1;
            return true;
        }
    }
    // Otherwise it is gathered in runs between comments.
    size_t run = position;
    while (position < text.size()) {
        const size_t end = findAny<';', '/', '\n'>(text, position);
        position = end;
        if (end == text.size()) break;
        const char c = text[end];
        if (c == ';') {
            tag.value.append(text.substr(run, end - run));
            run = ++position;
            break;
        }
        if (c == '/') {
            if (end + 1 < text.size() && text[end + 1] == '/') {
                tag.value.append(text.substr(run, end - run));
                skipComment();
                run = position;
            } else {
                ++position;
            }
            continue;
        }
        // A line end: the value goes on unless the next line starts a tag.
        ++position;
        size_t look = position;
        while (look < text.size() && (text[look] == ' ' || text[look] == '\t')) ++look;
        if (look < text.size() && text[look] == '#') {
            tag.value.append(text.substr(run, position - run));
            position = run = look;
            break;
        }
    }
    if (run < position) tag.value.append(text.substr(run, position - run));
    const std::string_view kept = trimmed(tag.value);
    if (kept.size() != tag.value.size()) tag.value = std::string(kept);
    return true;
}
