#pragma once

// The main of the CLAP test programs: GoogleTest's options, then the plug-in's path.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tzclap
{
inline int runTests (int argc, char** argv, std::string& pluginPath)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <TZ-Orvane_free.clap> [gtest options]\n", argv[0]);
        return 2;
    }
    pluginPath = argv[1];
    return RUN_ALL_TESTS();
}
} // namespace tzclap
