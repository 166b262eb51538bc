// Projection descriptions. The first byte chooses the reader (its value modulo 6): the engine's
// own description (Lee_IMP), the two lines of an OziExplorer MAP file (Lee_MAP, split at the first
// line end), a key/value PRJ file (Lee_PRJ), a name of an ECW header (Lee_Proyeccion_ECW) or of an
// elevation model (Lee_Proyeccion_DEM), or a user Transverse Mercator file. What was read is
// written as a description, read again, and must write the same description (see
// Escribe_y_Relee).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "base/DString.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TProyeccion_TM_File.h"
#include "geodesy/TProyeccionVirtual.h"

namespace {

// The description part of a text (before the transformation's "|").
std::string Descripcion(const DString& text)
{
    const std::string t = text.c_str();
    return t.substr(0, t.find('|', 1));
}

// The description written of p, when it reads back, must read into one that writes the same
// description (the transformation's units and scale are not read back). A refusal of the
// written text is the reader's own: a projection that only a type number makes, not a name, is
// not known by name, and a parameter the fixed decimals of the description write as 0 may be out
// of its range.
void Escribe_y_Relee(const TProyeccion& p)
{
    DString texto;
    p.Graba_Parametros(texto);
    if (texto.strlen() == 0) return;
    TProyeccion q;
    DString err;
    if (!q.Lee_IMP(texto, err)) return;
    DString otro;
    q.Graba_Parametros(otro);
    if (Descripcion(texto) != Descripcion(otro)) {
        std::fprintf(stderr, "written \"%s\", read back as \"%s\"\n", texto.c_str(), otro.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Inicia(fuzz::kIdioma | fuzz::kProyecciones);
    if (size < 1 || size > 100000) return 0;
    const std::string texto(reinterpret_cast<const char*>(data + 1), size - 1);
    const DString linea(texto.c_str());  // up to a NUL, as a line read from a file
    TProyeccion p;
    DString err;
    int datum = 0;
    bool leido = false;
    switch (data[0] % 6) {
    case 0: leido = p.Lee_IMP(linea, err); break;
    case 1: {
        const size_t fin = texto.find('\n');
        leido = p.Lee_MAP(DString(texto.substr(0, fin).c_str()),
                          DString(fin == std::string::npos ? "" : texto.substr(fin + 1).c_str()), err);
        break;
    }
    case 2: leido = p.Lee_PRJ(fuzz::Escribe("in.prj", data + 1, size - 1), err, datum); break;
    case 3: leido = p.Lee_Proyeccion_ECW(linea, err); break;
    case 4: leido = p.Lee_Proyeccion_DEM(linea, err); break;
    default: {
        fuzz::Crea_Carpeta("projections");
        const TStringNomFitx fichero = fuzz::Escribe("projections\\OrvexTMProy_fuzz.dat", data + 1, size - 1);
        std::unique_ptr<TProyeccionVirtual> tm(TProyeccion_TM_File::Crea_De_Fichero(fichero, 100));
        if (tm) {
            DString parametros;
            tm->Parametros_a_Texto(parametros);
        }
        break;
    }
    }
    if (leido) Escribe_y_Relee(p);
    fuzz::Vacia();
    return 0;
}
