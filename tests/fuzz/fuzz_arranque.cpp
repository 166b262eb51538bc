// The main program's arguments: the bytes cut at each NUL into argv[1..], through the run options
// and, when they read, the files through the command line's conversion. What reads keeps its
// limits: a headless run of 0 to 86,400 seconds, a picture's name, and one command line of the
// files without NUL, empty when no file is named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "ui/app/OpcionesArranque.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(0);
    std::vector<std::string> partes(1, "OrvexSkyrel");
    partes.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) partes.emplace_back();
        else partes.back().push_back(char(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& p : partes) argv.push_back(p.c_str());
    TOpcionesArranque o;
    std::string error;
    if (!Lee_Opciones_Arranque(int(argv.size()), argv.data(), o, error)) {
        if (error.empty() || error.size() > 200) __builtin_trap();
        return 0;
    }
    if (o.seconds < 0 || o.seconds > 86400 || o.png.empty()) __builtin_trap();
    if (!o.headless && o.png != "main-page.png") __builtin_trap();
    // One command line without NUL, empty when every file name is.
    const std::u16string linea = Linea_Comandos(o.files);
    if (linea.find(u'\0') != std::u16string::npos) __builtin_trap();
    bool alguno = false;
    for (const std::string& f : o.files) alguno = alguno || !f.empty();
    if (!alguno && !linea.empty()) __builtin_trap();
    return 0;
}
