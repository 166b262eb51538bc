#include "geodesy/TProyeccionTransversalMercator.h"

#include <cmath>

#include "geodesy/DatumProyeccion.h"
#include "geodesy/TRectCoord.h"

namespace {

constexpr char kNombreTM[] = "Transversal Mercator";
constexpr char kNombreBNG[] = "BGN (British National Grid)";
constexpr char kNombreIrish[] = "Irish Grid";
constexpr char kDatumBNG[] = "Ord Srvy Grt Britn";
constexpr char kDatumIrish[] = "Ireland 1965";

// Central meridian, latitude of origin, false northing, false easting, scale.
constexpr TParamTM kParamDefecto = {3, 0, 0, 500000, 0.9996};
constexpr TParamTM kParamBNG = {-2, 49, -100000, 400000, 0.9996013};
constexpr TParamTM kParamIrish = {-8, 53.5, 250000, 200000, 1.000035};

// Half the width of the usable band around the central meridian, degrees.
constexpr double kSemiAnchoUsable = 90.5;
// Decimals of the parameter text.
constexpr int kDecimalesTexto = 8;
// Words of a parameter text or MAP line: the name and the five parameters.
constexpr int kPalabrasParametros = 6;

// The grid letters, row 0 the southernmost, column 0 the westernmost.
constexpr int kLadoLetras = 5;
constexpr const char* kLetras[kLadoLetras] = {"VWXYZ", "QRSTU", "LMNOP", "FGHJK", "ABCDE"};
// Squares of the letters: the British first letter, and the 100 km squares.
constexpr double kCuadro500 = 500000;
constexpr double kCuadro100 = 100000;
constexpr double kPorCuadro500 = 2e-6;
constexpr double kPorCuadro100 = 1e-5;
// The British first letter stands at row j + 1, column i + 2 of the 500 km square (i, j); i runs
// to 2 and j to 3.
constexpr int kFilaOrigenBNG = 1;
constexpr int kColumnaOrigenBNG = 2;
constexpr double kMaxColumnaBNG = 2;
constexpr double kMaxFilaBNG = 3;
// The Irish letters are the first four columns of the table.
constexpr int kColumnasIrish = 4;
constexpr double kMaxColumnaIrish = 3;
constexpr double kMaxFilaIrish = 4;
// The text of a point outside the lettered area.
constexpr char kFueraDeRejilla[] = "--";

int Datum_Por_Nombre(const char* name) { return Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(name) : -1; }

// The row and column of letter c in the first `columnas` columns of the table; false when it is
// not there.
bool Busca_Letra(char c, int columnas, int& fila, int& columna)
{
    for (int r = 0; r < kLadoLetras; ++r)
        for (int k = 0; k < columnas; ++k)
            if (kLetras[r][k] == c) {
                fila = r;
                columna = k;
                return true;
            }
    return false;
}

// The 100 km square (i, j) of (e, n), when e and n are not negative, i is at most max_columna and
// j at most max_fila: its letter appended to texto and e and n made relative to it; false,
// nothing changed, otherwise.
bool Cuadro_100(double& e, double& n, double max_columna, double max_fila, DString& texto)
{
    if (!(e >= 0 && n >= 0)) return false;
    const double i = std::trunc(e * kPorCuadro100);
    const double j = std::trunc(n * kPorCuadro100);
    if (!(i <= max_columna && j <= max_fila)) return false;
    texto += kLetras[static_cast<int>(j)][static_cast<int>(i)];
    e -= kCuadro100 * i;
    n -= kCuadro100 * j;
    return true;
}

// Parses the five parameters of a word list in the order given by the indices of their words.
bool Lee_Palabras(const Vector<DString>& words, int w_lon0, int w_lat0, int w_fn, int w_fe, int w_k0,
                  TParamTM& out)
{
    if (words.Num() < kPalabrasParametros) return false;
    const int b = words.First_Index();
    TParamTM p;
    p.lon0 = words[b + w_lon0].atof(false);
    p.lat0 = words[b + w_lat0].atof(false);
    p.falso_norte = words[b + w_fn].atof(false);
    p.falso_este = words[b + w_fe].atof(false);
    p.k0 = words[b + w_k0].atof(false);
    if (!TProyeccionTransversalMercator::Parametros_Validos(p)) return false;
    out = p;
    return true;
}

}  // namespace

// ---- Transverse Mercator

TProyeccionTransversalMercator::TProyeccionTransversalMercator()
    : TProyeccionTransversalMercator(kProyTransversalMercator, kParamDefecto)
{
}

TProyeccionTransversalMercator::TProyeccionTransversalMercator(int32_t id, const TParamTM& p) : param(p)
{
    tipo = id;
    metrico = true;
    Inicializa();
}

TProyeccionVirtual* TProyeccionTransversalMercator::Crea() { return new TProyeccionTransversalMercator; }

void TProyeccionTransversalMercator::Parametros_a_Texto(DString& out) const
{
    out.SetPrecision_Floats(kDecimalesTexto);
    out << param.lon0 << ',' << param.lat0 << ',' << param.falso_norte << ',' << param.falso_este << ','
        << param.k0 << ',';
}

bool TProyeccionTransversalMercator::Texto_a_Parametros(const Vector<DString>& words)
{
    if (!Lee_Palabras(words, 1, 2, 3, 4, 5, param)) return false;
    return Inicializa();
}

bool TProyeccionTransversalMercator::Lee_Parametros_MAP(const Vector<DString>& words)
{
    if (!Lee_Palabras(words, 2, 1, 5, 4, 3, param)) return false;
    return Inicializa();
}

bool TProyeccionTransversalMercator::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr || !Parametros_Validos(param)) return false;
    vector2D xy;
    if (!Grados_a_TM(in, xy, *d, param, &origen)) return false;
    out.x = xy.x;
    out.y = xy.y;
    out.z = in.altitud;
    return true;
}

bool TProyeccionTransversalMercator::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    const TDatum* d = Datum_Proyeccion(datum);
    if (d == nullptr || !Parametros_Validos(param)) return false;
    TPuntoGrados g;
    if (!TM_a_Grados(vector2D(in.x, in.y), g, *d, param, &origen)) return false;
    out.x = g.x;
    out.y = g.y;
    out.altitud = in.z;
    return true;
}

TProyeccionVirtual* TProyeccionTransversalMercator::Clona() const { return new TProyeccionTransversalMercator(*this); }

const char* TProyeccionTransversalMercator::Nombre() const { return kNombreTM; }

const char* TProyeccionTransversalMercator::Nombre_Largo() const { return kNombreTM; }

bool TProyeccionTransversalMercator::Inicializa()
{
    if (!Parametros_Validos(param)) return false;
    if (const TDatum* d = Datum_Proyeccion(datum_preferido)) origen.Calcula(param, *d);
    return true;
}

bool TProyeccionTransversalMercator::Admite_Uso(int) const { return true; }

void TProyeccionTransversalMercator::Recorta_Rect(TRectCoord& r) const
{
    r.Limita_Longitud(param.lon0 - kSemiAnchoUsable, param.lon0 + kSemiAnchoUsable);
}

bool TProyeccionTransversalMercator::Parametros_Validos(const TParamTM& p)
{
    return std::isfinite(p.lon0) && std::isfinite(p.lat0) && std::isfinite(p.falso_norte) &&
           std::isfinite(p.falso_este) && std::isfinite(p.k0) && p.k0 != 0;
}

// ---- Fixed national grids

TProyeccion_TM_Rejilla::TProyeccion_TM_Rejilla(int32_t id, const TParamTM& p, const char* nombre, const char* datum)
    : TProyeccionTransversalMercator(id, p), nombre(nombre)
{
    datum_preferido = Datum_Por_Nombre(datum);
    Inicializa();
}

void TProyeccion_TM_Rejilla::Parametros_a_Texto(DString&) const {}

bool TProyeccion_TM_Rejilla::Texto_a_Parametros(const Vector<DString>&) { return true; }

bool TProyeccion_TM_Rejilla::Lee_Parametros_MAP(const Vector<DString>&) { return true; }

const char* TProyeccion_TM_Rejilla::Nombre() const { return nombre; }

const char* TProyeccion_TM_Rejilla::Nombre_Largo() const { return nombre; }

bool TProyeccion_TM_Rejilla::Usable_Coordenadas() const { return true; }

bool TProyeccion_TM_Rejilla::Tiene_Zona() const { return true; }

// ---- British National Grid

TProyeccion_TM_BNG::TProyeccion_TM_BNG() : TProyeccion_TM_Rejilla(kProyTM_BNG, kParamBNG, kNombreBNG, kDatumBNG) {}

TProyeccionVirtual* TProyeccion_TM_BNG::Crea() { return new TProyeccion_TM_BNG; }

TProyeccionVirtual* TProyeccion_TM_BNG::Clona() const { return new TProyeccion_TM_BNG(*this); }

bool TProyeccion_TM_BNG::Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const
{
    out.x = v.x;
    out.y = v.y;
    out.norte = true;
    out.zona = "";
    double e = v.x;
    double n = v.y;
    const double i = std::trunc(e * kPorCuadro500);
    const double j = std::trunc(n * kPorCuadro500);
    if (!(e >= 0 && n >= 0 && i <= kMaxColumnaBNG && j <= kMaxFilaBNG)) {
        out.zona = kFueraDeRejilla;
        return true;
    }
    out.zona += kLetras[static_cast<int>(j) + kFilaOrigenBNG][static_cast<int>(i) + kColumnaOrigenBNG];
    e -= kCuadro500 * i;
    n -= kCuadro500 * j;
    Cuadro_100(e, n, kLadoLetras - 1, kLadoLetras - 1, out.zona);
    out.x = e;
    out.y = n;
    return true;
}

bool TProyeccion_TM_BNG::Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const
{
    out.x = ref.x;
    out.y = ref.y;
    const char* t = ref.zona.c_str();
    if (t[0] == 0) return true;
    int r = 0, c = 0;
    if (Busca_Letra(t[0], kLadoLetras, r, c)) {
        out.x += kCuadro500 * (c - kColumnaOrigenBNG);
        out.y += kCuadro500 * (r - kFilaOrigenBNG);
    }
    if (t[1] != 0 && Busca_Letra(t[1], kLadoLetras, r, c)) {
        out.x += kCuadro100 * c;
        out.y += kCuadro100 * r;
    }
    return true;
}

// ---- Irish Grid

TProyeccion_TM_Irish::TProyeccion_TM_Irish()
    : TProyeccion_TM_Rejilla(kProyTM_Irish, kParamIrish, kNombreIrish, kDatumIrish)
{
}

TProyeccionVirtual* TProyeccion_TM_Irish::Crea() { return new TProyeccion_TM_Irish; }

TProyeccionVirtual* TProyeccion_TM_Irish::Clona() const { return new TProyeccion_TM_Irish(*this); }

bool TProyeccion_TM_Irish::Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const
{
    out.x = v.x;
    out.y = v.y;
    out.norte = true;
    out.zona = "";
    double e = v.x;
    double n = v.y;
    if (!Cuadro_100(e, n, kMaxColumnaIrish, kMaxFilaIrish, out.zona)) {
        out.zona = kFueraDeRejilla;
        return true;
    }
    out.x = e;
    out.y = n;
    return true;
}

bool TProyeccion_TM_Irish::Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const
{
    out.x = ref.x;
    out.y = ref.y;
    int r = 0, c = 0;
    if (Busca_Letra(ref.zona.c_str()[0], kColumnasIrish, r, c)) {
        out.x += kCuadro100 * c;
        out.y += kCuadro100 * r;
    }
    return true;
}
