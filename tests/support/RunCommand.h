// Runs a shell command built from a test's own constants and answers what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The command's standard output; a failure to start it or a non-zero exit fails the test.
inline std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) return out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}
