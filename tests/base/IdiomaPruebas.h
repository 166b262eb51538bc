// Helpers of the language-table tests: language files written from UTF-8 text, a table of a few
// sections, the full set of sections of the engine's tables, and the recorded boxes and log.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/DString.h"
#include "base/TIdiomaDef.h"
#include "platform/MountFixture.h"
#include "platform/codepage/Utf8.h"
#include "platform/ui/MessageBoxFake.h"
#include "platform/ui/UiHooks.h"

namespace idioma_pruebas {

// The UTF-16 little-endian bytes of UTF-8 text, after the mark FF FE unless mark is false.
inline std::string Utf16(const std::string& utf8, bool mark = true)
{
    const std::u16string wide = plat::Utf8ToUtf16(utf8);
    std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char16_t u : wide) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

// Lines joined with CR LF.
inline std::string Lineas(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// A whole file as bytes.
inline std::string Lee_Fichero(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The shell command's output and exit status.
struct Salida {
    std::string texto;
    int estado;
};
inline Salida Ejecuta(const std::string& command)
{
    Salida s{std::string(), -1};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return s;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) s.texto.append(buf, n);
    const int status = pclose(pipe);
    s.estado = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return s;
}

// The generator of idioma.def and the reference script, as commands.
inline std::string Generador() { return "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tools/gen_idioma_def.py "; }
inline std::string Referencia() { return "/usr/bin/python3 " ORVEX_SOURCE_DIR "/tests/base/idioma_reference.py "; }

// The titles of the engine's 24 sections, A to X.
inline const std::vector<std::string>& Titulos_GPS()
{
    static const std::vector<std::string> titulos = {
        "Idiomas", "Windows", "Printer", "Macros", "DivazAZA", "Competicion", "Opciones", "Menu",
        "Vuelos", "Rutas", "Mapas", "Balizas", "Comunicaciones", "Relieves", "Race", "OLC",
        "TrackServer", "MovingMap", "Graphs", "OrvexPocketComm", "Layers", "3D", "Fotos", "Video"};
    return titulos;
}

// The 17 keys of "Windows".
inline const std::vector<std::string>& Claves_Windows()
{
    static const std::vector<std::string> claves = {
        "&Aceptar", "&Cancelar", "&Nuevo", "&Modificar", "&Cerrar", "&Copiar", "&Eliminar", "&Si", "&No",
        "&Siguiente", "&Atras", "&Terminar", "&Parar", "&Explorar", "&Agregar", "&Quitar", "SelectUnselect"};
    return claves;
}

// The body of "Windows": 17 entries with key lines, texts "W<i>en" and "W<i>es".
inline std::string Cuerpo_Windows()
{
    std::string s = "numero=17\r\n";
    for (size_t i = 0; i < Claves_Windows().size(); ++i)
        s += Claves_Windows()[i] + "=\r\n\"W" + std::to_string(i) + "en\"\r\n\"W" + std::to_string(i) +
             "es\"\r\nFINIDIOMA\r\n";
    return s;
}

// A language file of the engine's 24 sections: for each letter the body given (what follows the
// title), else the Windows entries for B and "numero=0" elsewhere; the languages after the title
// of A unless its body is given.
inline std::string Texto_GPS(const std::map<char, std::string>& cuerpos)
{
    std::string s;
    for (size_t k = 0; k < Titulos_GPS().size(); ++k) {
        const char letra = static_cast<char>('A' + k);
        s += "[" + Titulos_GPS()[k] + "]\r\n";
        const auto it = cuerpos.find(letra);
        if (it != cuerpos.end()) s += it->second;
        else if (letra == 'A') s += "\"English|eng|1252|1\"\r\n\"Español|esp|1252|1\"\r\nFINIDIOMA\r\n";
        else if (letra == 'B') s += Cuerpo_Windows();
        else s += "numero=0\r\n";
    }
    return s;
}

// The base of the language-table tests: the program folder on a temporary folder, the boxes
// and the log recorded.
class IdiomaFixture : public MountFixture {
protected:
    void SetUp() override
    {
        MountFixture::SetUp();
        plat::HeadlessUi().Clear();
        TIdiomaDef::Rearma_Aviso_Linea();
        TIdiomaDef::Set_hWnd(nullptr);
        CodePage_Defecto = 0;
    }
    void TearDown() override
    {
        CodePage_Defecto = 0;
        MountFixture::TearDown();
    }

    // Writes the bytes to a file of the program folder.
    void Escribe(const std::string& name, const std::string& bytes) { Write("data/" + name, bytes); }
    // Writes UTF-8 text as the UTF-16 language file idioma.def of the program folder.
    void Escribe_Idioma(const std::string& utf8) { Escribe("idioma.def", Utf16(utf8)); }
    // The bytes of a file of the program folder.
    std::string Lee(const std::string& name) const { return Lee_Fichero(Host("data/" + name)); }
    // True when the program folder holds the file.
    bool Existe(const std::string& name) const { return std::ifstream(Host("data/" + name)).good(); }

    // The texts of the boxes shown, in UTF-8.
    static std::vector<std::string> Cajas()
    {
        std::vector<std::string> textos;
        for (const plat::RecordedBox& b : plat::HeadlessUi().Boxes()) textos.push_back(plat::Utf16ToUtf8(b.text));
        return textos;
    }
};

}  // namespace idioma_pruebas
