// Runs an installed reference tool (PROJ, GeographicLib) on input lines and answers its output
// lines; the input goes through a temporary file.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"

// True when the shell finds the program.
inline bool ToolExists(const char* program)
{
    const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The output lines of `command` fed with `input`.
inline std::vector<std::string> RunTool(const std::string& command, const std::string& input)
{
    char name[] = "/tmp/orvex-tool-XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(name) << input;
    const std::string output = RunCommand(command + " < " + name);
    std::remove(name);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
