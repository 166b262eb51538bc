/*
 * Parses the host's arguments in one pass from left to right that stops at the first error, and
 * checks the rule that spans several options once the pass is over. The paths gathered in
 * out.files can then go to Linea_Comandos, which turns them into one UTF-16 line. Because out is
 * filled along the way, it may hold partial results when the parse returns false.
 */
#include "ui/app/OpcionesArranque.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "core/TVisor_VelantisPocket.h"

namespace {

// The longest headless run, in seconds.
constexpr int kSegundosMax = 86400;

// A whole number from 0 to max; false for anything else.
bool Entero(const char* texto, int max, int& out)
{
    // strtol alone would skip leading blanks and accept a sign, so "+5" and " 5" are refused here.
    if (texto == nullptr || *texto < '0' || *texto > '9') return false;
    char* fin = nullptr;
    errno = 0;
    const long v = std::strtol(texto, &fin, 10);
    // Text left after the digits ("5s") fails at *fin, and a number too big for long fails through
    // errno; out is then left as it was.
    if (errno != 0 || *fin != 0 || v < 0 || v > max) return false;
    out = int(v);
    return true;
}

}  // namespace

bool Lee_Opciones_Arranque(int argc, const char* const* argv, TOpcionesArranque& out, std::string& error)
{
    out = TOpcionesArranque();
    bool seconds = false, png = false, solo_ficheros = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        // An empty argument and a lone "-" count as files.
        if (solo_ficheros || a.empty() || a[0] != '-' || a == "-") {
            out.files.push_back(a);
        } else if (a == "--") {
            solo_ficheros = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--replay") {
            out.replay = true;
        } else if (a == "--seconds" || a == "--png") {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // The value is taken whatever it looks like: "--png --replay" names a picture
            // "--replay".
            const char* valor = argv[++i];
            if (a == "--png") {
                if (valor == nullptr || *valor == 0) {
                    error = "--png needs a file name";
                    return false;
                }
                out.png = valor;
                png = true;
            } else {
                if (!Entero(valor, kSegundosMax, out.seconds)) {
                    error = "--seconds takes a whole number of seconds from 0 to " + std::to_string(kSegundosMax);
                    return false;
                }
                seconds = true;
            }
        } else {
            error = "unknown option " + a.substr(0, 64);
            return false;
        }
    }
    // Tested after the loop so that --headless may also follow the options that need it.
    if ((seconds || png) && !out.headless) {
        error = std::string(png ? "--png" : "--seconds") + " needs --headless";
        return false;
    }
    if (out.png.empty()) out.png = "main-page.png";
    return true;
}

std::u16string Linea_Comandos(const std::vector<std::string>& files)
{
    std::u16string linea;
    for (const std::string& f : files) {
        const std::u16string a = TVisor_VelantisPocket::Argumento_Linea_Comandos(f.c_str());
        if (a.empty()) continue;
        if (!linea.empty()) linea += u' ';
        linea += a;
    }
    return linea;
}
