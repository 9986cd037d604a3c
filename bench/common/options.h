#pragma once

#include <string>

// The few command-line options of the frame programs: "--name value" pairs
// and "--flag" switches.
class Options {
public:
    Options(int argc, char** argv) : _argc(argc), _argv(argv) {}

    bool has(const std::string& flag) const;
    int integer(const std::string& name, int fallback) const;
    std::string text(const std::string& name, const std::string& fallback) const;

private:
    const char* valueOf(const std::string& name) const;

    int _argc;
    char** _argv;
};
