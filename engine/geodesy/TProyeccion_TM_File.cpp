#include "geodesy/TProyeccion_TM_File.h"

#include "base/Vector.h"
#include "base/TFicheroOLM.h"
#include "geodesy/TDatum.h"

namespace {

// The values of a grid whose file does not set them: central meridian, latitude of origin, false
// northing, false easting, scale.
constexpr TParamTM kParamFichero = {5.38763, 0, -5316592, 155000, 0.9999079};

// The only version and projection a file may name.
constexpr int kVersionFichero = 1;
constexpr char kProyeccionFichero[] = "Transveral Mercator";
// The characters that end a line, and the one that ends each alias.
constexpr char kFinesLinea[] = "\r\n";
constexpr char kFinAlias = ';';

// What the flagged keys set; a file that sets none of them is refused.
constexpr unsigned kLeidoVersion = 1;
constexpr unsigned kLeidoProyeccion = 2;
constexpr unsigned kLeidoNombre = 4;
constexpr unsigned kLeidoLonOrigen = 8;
constexpr unsigned kLeidoLatOrigen = 16;
constexpr unsigned kLeidoEscala = 32;
constexpr unsigned kLeidoFalsoNorte = 64;
constexpr unsigned kLeidoFalsoEste = 128;

}  // namespace

TProyeccion_TM_File::TProyeccion_TM_File(int32_t id) : TProyeccionTransversalMercator(id, kParamFichero) {}

TProyeccionVirtual* TProyeccion_TM_File::Crea_De_Fichero(const TStringNomFitx& file, int32_t id)
{
    auto* p = new TProyeccion_TM_File(id);
    if (p->Lee(file)) return p;
    delete p;
    return nullptr;
}

bool TProyeccion_TM_File::Lee(const TStringNomFitx& file)
{
    DString texto;
    {
        TFicheroOLM f;
        if (!f.Abre(file, kFichLee | kFichTexto)) return false;
        f.Lee_Todo_Str(texto);
        f.Cierra();
    }
    // Every CR and every LF ends a line; the empty words between them are the skipped blank
    // lines (kept as words so that a file may begin with one).
    Vector<DString> lineas(10, 10);
    texto.Separa_En_Palabras(kFinesLinea, lineas, -1, true);
    unsigned leido = 0;
    for (int k = 0; k < lineas.Num(); ++k) {
        const DString& linea = lineas[lineas.First_Index() + k];
        if (linea.IsEmpty()) continue;
        DString clave, valor;
        if (!linea.Separa_Por_Asignacion(clave, valor)) return false;
        clave.A_Mayusculas(false);
        if (clave == "VERSION") {
            if (valor.atoi() != kVersionFichero) return false;
            leido |= kLeidoVersion;
        } else if (clave == "PROJECTION") {
            if (valor != kProyeccionFichero) return false;
            leido |= kLeidoProyeccion;
        } else if (clave == "NAME") {
            nombre = valor;
            leido |= kLeidoNombre;
        } else if (clave == "LON_ORIGIN") {
            param.lon0 = valor.atof(true);
            leido |= kLeidoLonOrigen;
        } else if (clave == "LAT_ORIGIN") {
            param.lat0 = valor.atof(true);
            leido |= kLeidoLatOrigen;
        } else if (clave == "SCALE_FACTOR") {
            param.k0 = valor.atof(true);
            leido |= kLeidoEscala;
        } else if (clave == "FN") {
            param.falso_norte = valor.atof(true);
            leido |= kLeidoFalsoNorte;
        } else if (clave == "FE") {
            param.falso_este = valor.atof(true);
            leido |= kLeidoFalsoEste;
        } else if (clave == "PREFERED_DATUM") {
            datum_preferido = Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(valor.c_str()) : -1;
        } else if (clave == "OTHER_NAMES") {
            alias << valor << kFinAlias;
        } else {
            return false;
        }
    }
    // A grid of scale 0 or below has no inverse.
    return leido != 0 && param.k0 > 0;
}

void TProyeccion_TM_File::Parametros_a_Texto(DString&) const {}

bool TProyeccion_TM_File::Texto_a_Parametros(const Vector<DString>&) { return true; }

bool TProyeccion_TM_File::Lee_Parametros_MAP(const Vector<DString>&) { return true; }

TProyeccionVirtual* TProyeccion_TM_File::Clona() const
{
    auto* p = new TProyeccion_TM_File(tipo);
    p->nombre = nombre;
    p->param = param;
    p->datum_preferido = datum_preferido;
    return p;
}

const char* TProyeccion_TM_File::Nombre() const { return nombre.c_str(); }

const char* TProyeccion_TM_File::Nombre_Largo() const { return nombre.c_str(); }

bool TProyeccion_TM_File::Usable_Coordenadas() const { return true; }
