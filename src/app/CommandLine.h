// The program's command-line options: each has a name, an optional value
// and one line of help. Options are added by whoever owns what they set;
// parse() reads main's arguments against them.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CommandLine {
public:
    // Takes an option's value; false, with a short reason in error, when
    // the text is not acceptable ("takes a whole number from 1 to 6").
    using ValueReader = std::function<bool(const std::string& value, std::string& error)>;
    using FlagSetter = std::function<void()>;

    enum class Outcome {
        Run,   // every argument was read: go on
        Help,  // --help was asked for: print help(), exit 0
        Error  // error() says what was wrong: print it and help(), exit 2
    };

    explicit CommandLine(std::string programName);

    // An option without a value, e.g. "--fullscreen".
    void addFlag(const std::string& name, const std::string& help, FlagSetter set);
    // An option followed by a value, as "--scale 3" or "--scale=3";
    // valueName is how the help shows the value ("N").
    void addValue(const std::string& name, const std::string& valueName, const std::string& help,
                  ValueReader read);

    // Reads argv[1] to argv[argc - 1] in order, applying each option as it comes.
    Outcome parse(int argc, const char* const* argv);
    // One line naming the first argument that could not be taken.
    const std::string& error() const { return failure; }
    // Usage line and one line per option, each ending in a line break.
    std::string help() const;

private:
    struct Option {
        std::string name;
        std::string valueName;  // empty for a flag
        std::string help;
        FlagSetter set;
        ValueReader read;
    };
    const Option* find(const std::string& name) const;
    Outcome fail(const std::string& message);

    std::string program;
    std::vector<Option> options;
    std::string failure;
};

// A reader for whole numbers from low to high (negative ones too); stores
// the number in *target.
CommandLine::ValueReader wholeNumberBetween(long low, long high, int* target);
