// Leaks of libraries that the tests cannot mend, left out of LeakSanitizer's report: fontconfig
// loses a few bytes once while it parses its configuration files; libdbus, which SDL's video
// opens for the desktop's services, keeps a buffer.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }

// The suppressed leaks are not listed after every run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
