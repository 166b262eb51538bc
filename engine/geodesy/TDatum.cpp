/*
 * Loads a table of datums from a system file and an optional user file, finds them by name or
 * code, and shifts points between two of them. Lee_Fichero reads a record, derives its ellipsoid
 * constants with Calcula and then appends it, so its place in the table becomes its datum number.
 * Negative numbers go through Resuelve, which reads the current datum from Config and may reset
 * it. The table must be loaded before a shift between two different datums can succeed.
 */
#include "geodesy/TDatum.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "base/TStringNomFitx.h"
#include "base/TFicheroOLM.h"
#include "base/TConfig.h"
#include "geodesy/TPuntoCoord.h"

TListaDatums* Lista_Datums = nullptr;

namespace {

constexpr char kErrorSqrt[] = "Error de sqrt en TDatum::Calcula()";
constexpr double kGradARad = 0.017453292519943295;
constexpr double kRadAGrad = 57.29577951308232;
// Beyond this latitude the shift leaves a point as it is.
constexpr double kLatitudPolar = 89.9999;

// An unsigned little-endian value of n bytes (n <= 8); false when the bytes did not all arrive.
bool Lee_LE(TFicheroOLM& f, uint64_t& v, int n)
{
    uint8_t b[8];
    if (!f.LeeBytes(b, n)) return false;
    // Bytes are put together by shifts, so the result does not depend on the host's byte order: 02
    // 01 gives 258. v keeps its old value when the read fails.
    v = 0;
    for (int i = 0; i < n; ++i) v |= uint64_t(b[i]) << (8 * i);
    return true;
}

bool Lee_Int(TFicheroOLM& f, int32_t& v)
{
    uint64_t u;
    if (!Lee_LE(f, u, 4)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(u));
    return true;
}

bool Lee_Double(TFicheroOLM& f, double& v)
{
    uint64_t u;
    if (!Lee_LE(f, u, 8)) return false;
    std::memcpy(&v, &u, sizeof v);
    return true;
}

// A string of the datum file: a 16-bit length L, then L characters and one terminating byte.
bool Lee_Texto(TFicheroOLM& f, DString& s)
{
    uint64_t n;
    if (!Lee_LE(f, n, 2)) return false;
    // The terminating byte is read along with the text; left behind, it would shift the fields
    // that follow. A text of 6 characters thus takes 2 + 6 + 1 = 9 bytes.
    std::vector<char> buf(n + 1);
    if (!f.LeeBytes(buf.data(), static_cast<int32_t>(n + 1))) return false;
    s.strncpy(buf.data(), static_cast<int>(n));
    return true;
}

}  // namespace

// ---- TDatum

TDatum::TDatum()
    : aliases(2, 2), codigo(-1), inv_f(0), a(0), dx(0), dy(0), dz(0), b(0), e2p(0), e(0), n(0), e2(0), c(0), tm{}
{
}

bool TDatum::Lee(TFicheroOLM& f, DString&, int version)
{
    if (!Lee_Texto(f, nombre) || !Lee_Int(f, codigo) || !Lee_Double(f, inv_f) || !Lee_Double(f, a) ||
        !Lee_Double(f, dx) || !Lee_Double(f, dy) || !Lee_Double(f, dz) || !Lee_Texto(f, alias))
        return false;
    return version < 2 || Lee_Texto(f, nombre2);
}

void TDatum::Calcula()
{
    // A negative flattening has no square root; nor has an ellipsoid that cannot be: a or 1/f
    // not finite, a <= 0, or a flattening of 1 or more.
    if (!std::isfinite(a) || !std::isfinite(inv_f) || a <= 0 || inv_f <= 1) throw kErrorSqrt;
    // 1/f above 1 keeps f between 0 and 1 and the root's argument, 1 - (1 - f)^2, positive. For
    // 298.257223563, f is 0.00335281 and e^2 is 0.00669438.
    const double f = 1 / inv_f;
    e = std::sqrt(2 * f - f * f);
    e2 = e * e;
    e2p = e2 / (1 - e2);
    const double raiz = std::sqrt(1 - e2);
    b = a * raiz;
    c = (a / b) * a;
    n = (1 - raiz) / (1 + raiz);
    // The meridian arc a (A0 phi - A2 sin 2phi + A4 sin 4phi - A6 sin 6phi) and the footpoint
    // latitude mu + (3n/2 - 27n^3/32) sin 2mu + ... of the Transverse Mercator series.
    const double e4 = e2 * e2, e6 = e4 * e2;
    tm.a0 = a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256);
    tm.inv_a0 = 1 / tm.a0;
    tm.inv_a = 1 / a;
    tm.arco[0] = -a * (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024);
    tm.arco[1] = a * (15 * e4 / 256 + 45 * e6 / 1024);
    tm.arco[2] = -a * (35 * e6 / 3072);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    tm.pie[0] = 3 * n / 2 - 27 * n3 / 32;
    tm.pie[1] = 21 * n2 / 16 - 55 * n4 / 32;
    tm.pie[2] = 151 * n3 / 96;
    tm.pie[3] = 1097 * n4 / 512;
    // Busca_Nombre compares the split aliases and not the alias text, so without this step a datum
    // would be found by its two names alone.
    alias.Separa_En_Palabras(";", aliases, -1, false);
}

// ---- TListaDatums

TListaDatums::TListaDatums()
    : fichero_sistema("datumsb.dat"), fichero_usuario("datumsbp.dat"), datums(120, 100, true), num_sistema(0)
{
}

bool TListaDatums::Carga(DString& error)
{
    TStringNomFitx sistema(fichero_sistema.c_str());
    sistema.Set_Path_Exe();
    // Records are appended to the table, which is not emptied here: a second call would add the
    // system datums again under new numbers.
    bool ok = Lee_Fichero(sistema.c_str(), error);
    // Datum 0 is the reference every shift refers to: a system file without it is no table.
    if (ok && datums.Num() == 0) {
        error = "n error in datumsb.dat";
        ok = false;
    }
    if (!ok) {
        DString interno = error;
        error = "Error reading file DATUMSB.DAT ";
        error << interno;
        return false;
    }
    TStringNomFitx usuario(fichero_usuario.c_str());
    usuario.Set_Path_Exe();
    // Counted between the two files: with 120 system datums, numbers 0 to 119 are the system's and
    // the user's begin at 120.
    num_sistema = datums.Num();
    if (usuario.Verifica_Existencia_Archivo()) Lee_Fichero(usuario.c_str(), error);
    return true;
}

bool TListaDatums::Lee_Fichero(const char* fichero, DString& error)
{
    const TStringNomFitx nombre(fichero);
    TFicheroOLM f;
    if (!f.Abre(nombre, kFichLee | kFichBinario | kFichCache)) {
        error = "Error opening ";
        error << nombre.nom_fitx_ext();
        return false;
    }
    int32_t version = 0;
    if (!Lee_Int(f, version) || version > kVersionDatums) {
        error = "Version error in datumsb.dat";
        return false;
    }
    int32_t num = 0;
    if (!Lee_Int(f, num) || num < 0 || num > kMaxDatumsFichero) {
        error = "n error in datumsb.dat";
        return false;
    }
    for (int32_t i = 0; i < num; ++i) {
        TDatum* d = Verifica_Ptr(new (std::nothrow) TDatum());
        bool ok = d->Lee(f, error, version);
        if (!ok) {
            error = "Error reading datum ";
            error << static_cast<int>(i) << " in " << nombre.nom_fitx_ext();
        } else {
            // Calcula reports a bad ellipsoid by throwing its text. Caught here, it becomes an
            // ordinary failure and the record is still deleted below.
            try {
                d->Calcula();
            } catch (const char* mensaje) {
                error = mensaje;
                ok = false;
            }
        }
        if (!ok) {
            delete d;
            return false;
        }
        datums.Inserta_En(d);
    }
    return true;
}

int TListaDatums::Resuelve(int datum) const
{
    // A non-negative number is returned without a look at the table, so whoever indexes with it
    // must know that it exists.
    if (datum >= 0) return datum;
    if (Config == nullptr) return 0;
    const int actual = Config->Coordenadas.Datum;
    if (datums.Existe(actual)) return actual;
    // Before the table is loaded there is nothing to judge the setting by: it is kept.
    if (datums.Num() > 0) Config->Coordenadas.Datum = 0;
    return 0;
}

TDatum* TListaDatums::GetDatum(int index) const { return &datums[Resuelve(index)]; }

void TListaDatums::GetNombre(DString& out, int index) const { out = GetDatum(index)->nombre; }

DString TListaDatums::NombreActual() const { return GetDatum(-1)->nombre; }

TDatum* TListaDatums::DatumActual() const { return GetDatum(-1); }

int TListaDatums::Busca_Nombre(const char* name) const
{
    if (name == nullptr || name[0] == '\0') return -1;
    DString buscado(name);
    buscado.Saca_Espacios_AntesDespues();
    buscado.Sustituye('_', ' ');
    if (buscado == "Europeo 1979") buscado = "European 1979";
    if (buscado == "WGS84" || buscado == "WGS-84" || buscado == "World Geodetic System 1984") buscado = "WGS 84";
    if (std::strncmp(buscado.c_str(), "Auto Shift", 10) == 0) return Resuelve(-1);
    const int num = datums.Num();
    for (int i = 0; i < num; ++i) {
        if (!datums.Existe(i)) continue;
        const TDatum& d = datums[i];
        if (d.nombre.Strcmpi(buscado.c_str()) == 0) return i;
        for (int k = 0; k < d.aliases.Num(); ++k)
            if (d.aliases.Existe(k) && d.aliases[k].Strcmpi(buscado.c_str()) == 0) return i;
    }
    // Second names are tried after all names and aliases have failed, so an alias of datum 9 wins
    // over an equal second name of datum 3. Within one pass the lowest number wins, hence a system
    // datum before a user's.
    for (int i = 0; i < num; ++i)
        if (datums.Existe(i) && datums[i].nombre2.Strcmpi(buscado.c_str()) == 0) return i;
    return -1;
}

int TListaDatums::Busca_Codigo(int code) const
{
    const int num = datums.Num();
    for (int i = 0; i < num; ++i)
        if (datums.Existe(i) && datums[i].codigo == code) return i;
    return -1;
}

void TListaDatums::Graba_Linea_Datum(TFicheroOLM& f) const
{
    DString linea("G  ");
    linea << NombreActual() << "\r\n";
    f.PonTokenBin(linea.c_str(), linea.strlen());
}

// ---- Free functions

int Resuelve_Datum(int datum)
{
    if (Lista_Datums != nullptr) return Lista_Datums->Resuelve(datum);
    return datum < 0 ? 0 : datum;
}

bool Transforma_Grados_Datum(TPuntoGrados& point, int from, int to, DString& error)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        error = "Transforma_Grados_Datum: non-finite coordinates";
        return false;
    }
    from = Resuelve_Datum(from);
    to = Resuelve_Datum(to);
    // Compared after resolving, so -1 and the current datum's own number count as equal; this
    // succeeds even with no table loaded. Near the poles cos_fi, a divisor of dlambda, goes to 0.
    if (from == to || std::fabs(point.y) > kLatitudPolar) return true;
    if (Lista_Datums == nullptr || !Lista_Datums->datums.Existe(from) || !Lista_Datums->datums.Existe(to)) {
        error = "Transforma_Grados_Datum: no such datum";
        return false;
    }
    const TDatum& origen = Lista_Datums->datums[from];
    const TDatum& destino = Lista_Datums->datums[to];

    const double fi = point.y * kGradARad;
    const double lambda = point.x * kGradARad;
    const double a = origen.a;
    const double f = 1 / origen.inv_f;
    const double e2 = 2 * f - f * f;
    const double da = destino.a - a;
    const double df = 1 / destino.inv_f - f;
    // A record's shift leads to datum 0, so the source's is added and the destination's taken
    // away: from a datum with dx -87 to one with dx 0, dX is -87, and +87 the other way.
    const double dX = origen.dx - destino.dx;
    const double dY = origen.dy - destino.dy;
    const double dZ = origen.dz - destino.dz;

    const double sen_fi = std::sin(fi), cos_fi = std::cos(fi);
    const double sen_l = std::sin(lambda), cos_l = std::cos(lambda);
    const double w2 = 1 - e2 * sen_fi * sen_fi;
    if (w2 < 0) {
        error = "Transforma_Grados_Datum: error en carro_inf, Transforma_Grados_Datum";
        return false;
    }
    // rn is the radius of curvature in the prime vertical and rm in the meridian; they turn metres
    // into radians. At the equator rn is a and rm is a (1 - e2).
    const double rn = a / std::sqrt(w2);
    const double rm = a * (1 - e2) / std::pow(w2, 1.5);
    const double dfi = ((rm / (1 - f) + rn * (1 - f)) * df * cos_fi * sen_fi - dX * sen_fi * cos_l -
                        dY * sen_fi * sen_l + dZ * cos_fi + rn * cos_fi * sen_fi * e2 * da / a) /
                       rm;
    // The eastward shift over the radius of the parallel: on longitude 0 at the equator, a dY of
    // 98 m over 6,378,137 m is 1.54e-5 rad, about 0.00088 degrees.
    const double dlambda = (dY * cos_l - dX * sen_l) / (rn * cos_fi);
    point.y = (fi + dfi) * kRadAGrad;
    point.x = (lambda + dlambda) * kRadAGrad;
    return true;
}
