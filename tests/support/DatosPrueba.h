// The real files and receiver captures of other programs beside the repository
// (ORVEX_TESTDATA_DIR, ../shared/testdata): a test that reads them skips, naming the folder, when
// they are absent, so that a clone of the repository alone passes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// Skips the running test when the folder sub of the shared test data is absent.
#define SALTA_SIN_DATOS_PRUEBA(sub)                                                                    \
    do {                                                                                               \
        if (!std::filesystem::is_directory(ORVEX_TESTDATA_DIR "/" sub))                               \
            GTEST_SKIP() << "the shared test data folder " ORVEX_TESTDATA_DIR "/" sub " is absent";   \
    } while (0)
