// The engine library loaded and unloaded by a program that does not link it: the load entry
// builds the globals, the unload entry ends them, and afterwards the library is no longer
// mapped (a unique symbol or a leftover reference would pin it in memory).
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

TEST(EngineUnload, DlcloseUnmapsTheLibrary)
{
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        void* motor = dlopen(ORVEX_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(motor, nullptr) << dlerror();
        // The load entry has run: the settings, the log and the language tables exist before any call.
        void** config = static_cast<void**>(dlsym(motor, "Config"));
        void** registro = static_cast<void**>(dlsym(motor, "Registro_GPS"));
        void** idioma = static_cast<void**>(dlsym(motor, "Idioma_GPS"));
        ASSERT_NE(config, nullptr) << dlerror();
        ASSERT_NE(registro, nullptr) << dlerror();
        ASSERT_NE(idioma, nullptr) << dlerror();
        EXPECT_NE(*config, nullptr);
        EXPECT_NE(*registro, nullptr);
        EXPECT_NE(*idioma, nullptr);
        ASSERT_EQ(dlclose(motor), 0) << dlerror();
        EXPECT_EQ(dlopen(ORVEX_ENGINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the engine stays loaded";
    }
}

}  // namespace
