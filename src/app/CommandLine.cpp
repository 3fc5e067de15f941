/*
 * Matches main's arguments against a list of options and hands each one to the callback stored
 * with it. An option with an empty valueName is a flag and runs set; the others pass their text to
 * read, which may refuse it. parse() stops at the first --help or failure, so options before that
 * point have already taken effect.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {
const char* const HelpOption = "--help";
const char* const HelpText = "show this help and exit";
}  // namespace

CommandLine::CommandLine(std::string programName) : program(std::move(programName)) {}

void CommandLine::addFlag(const std::string& name, const std::string& help, FlagSetter set) {
    options.push_back({name, "", help, std::move(set), nullptr});
}

void CommandLine::addValue(const std::string& name, const std::string& valueName,
                           const std::string& help, ValueReader read) {
    options.push_back({name, valueName, help, nullptr, std::move(read)});
}

const CommandLine::Option* CommandLine::find(const std::string& name) const {
    for (const Option& option : options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

CommandLine::Outcome CommandLine::fail(const std::string& message) {
    failure = program + ": " + message;
    return Outcome::Error;
}

CommandLine::Outcome CommandLine::parse(int argc, const char* const* argv) {
    failure.clear();
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == HelpOption) return Outcome::Help;
        std::string value;
        bool valueGiven = false;
        const size_t equals = argument.find('=');
        // Split at the first '=' only: "--scale=3" gives "--scale" and "3", and "--scale=" gives
        // an empty value that still counts as given.
        if (argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = argument.substr(equals + 1);
            argument.resize(equals);
            valueGiven = true;
        }
        const Option* option = find(argument);
        if (!option) return fail("unknown option '" + argument + "'");
        if (option->valueName.empty()) {
            if (valueGiven) return fail(argument + " takes no value");
            option->set();
            continue;
        }
        if (!valueGiven) {
            if (i + 1 >= argc) return fail(argument + " needs a value (" + option->valueName + ")");
            // The next argument is taken whatever it looks like, so a negative number as in
            // "--offset -20" works.
            value = argv[++i];
        }
        std::string reason;
        if (!option->read(value, reason)) return fail(argument + " " + reason + ", not '" + value + "'");
    }
    return Outcome::Run;
}

std::string CommandLine::help() const {
    struct Line {
        std::string left;
        std::string help;
    };
    std::vector<Line> lines;
    for (const Option& option : options) {
        lines.push_back({option.valueName.empty() ? option.name : option.name + " " + option.valueName,
                         option.help});
    }
    lines.push_back({HelpOption, HelpText});
    size_t width = 0;
    for (const Line& line : lines) width = std::max(width, line.left.size());
    std::string text = "usage: " + program + " [options]\n";
    for (const Line& line : lines) {
        // Pads to the widest entry plus two: beside "--handheld-view" (15 characters), "--scale N"
        // (9) gets 8 spaces.
        text += "  " + line.left + std::string(width - line.left.size() + 2, ' ') + line.help + "\n";
    }
    return text;
}

CommandLine::ValueReader wholeNumberBetween(long low, long high, int* target) {
    return [low, high, target](const std::string& value, std::string& error) {
        char* end = nullptr;
        // strtol sets errno only on overflow, so an old ERANGE must go first.
        errno = 0;
        const long number = std::strtol(value.c_str(), &end, 10);
        // An empty value needs its own test, since strtol then leaves end on the closing zero and
        // returns 0. "3x" fails because end stops at the x. The range is checked while the number
        // is still a long, before the cast.
        if (value.empty() || *end != '\0' || errno == ERANGE || number < low || number > high) {
            error = "takes a whole number from " + std::to_string(low) + " to " + std::to_string(high);
            return false;
        }
        *target = static_cast<int>(number);
        return true;
    };
}
