/*
 * Saves the set of open files, the view and the camera as a text file of one value per line, and
 * rebuilds the set from one. The format has no keys: a value is known by its place alone, so
 * Guarda and Lee must walk the same sequence of lines. Guarda drops missing files, builds the
 * whole text in memory with TEscritor and then writes it in one go. Lee takes through TLector the
 * blocks that the file's version number calls for, then turns relative names into full paths.
 */
#include "core/TConjuntoFicheros.h"

#include <cerrno>
#include <cstdlib>

#include "base/LineasIdioma.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"

namespace {

// The written form of an empty text.
constexpr const char* kVacio = "VOID";
// The number of lists of files besides the maps.
constexpr int kNumListas = 4;

bool Extension_Conjunto(const TStringNomFitx& fichero)
{
    return fichero.es_extension("CJT") || fichero.es_extension("PRF");
}

bool Es_Direccion(const char* nombre)
{
    const DString n(nombre);
    return n.strncmp("http://", 7) == 0 || n.strncmp("ecwp://", 7) == 0;
}

// The set's text, every line ended by CR LF.
class TEscritor {
public:
    void Linea(const char* texto)
    {
        texto_ << (texto && *texto ? texto : kVacio) << "\r\n";
    }
    void Entero(long v)
    {
        DString t;
        t << v;
        Linea(t.c_str());
    }
    void Real3(double v)
    {
        DString t;
        t.Dsprintf("%.3f", v);
        Linea(t.c_str());
    }
    // Easting, northing and zone in the position's automatic zone; three empty lines when it has
    // no UTM form.
    void Posicion(const TPuntoCoord& p)
    {
        TPuntoUTM u;
        // A position takes three lines in either case; writing fewer for an undefined one would
        // shift everything that Lee reads after it.
        if (!p.Definido() || !p.A_UTM(u, -1)) {
            for (int i = 0; i < 3; ++i) Linea("");
            return;
        }
        DString x, y;
        u.Texto_X(x);
        u.Texto_Y(y);
        Linea(x.c_str());
        Linea(y.c_str());
        Linea(u.zona.Texto().c_str());
    }
    void Esquina(const TPuntoProy& p, bool valido)
    {
        TPuntoCoord c;
        if (!valido || !p.A_Coord(&c, -1)) c = TPuntoCoord();
        Posicion(c);
    }
    template <class T>
    void Lista(const VectorP<T>& lista)
    {
        Entero(lista.Num());
        for (int i = 0; i < lista.Num(); ++i) Linea(lista[i].c_str());
    }
    const DString& Texto() const { return texto_; }

private:
    DString texto_;
};

// The set's lines, read one at a time; past the end every line reads empty.
class TLector {
public:
    explicit TLector(TFicheroOLM& f) : f_(f) {}
    DString Linea()
    {
        DString l;
        f_.get_linea(l);
        return l;
    }
    // A count: its leading decimal integer (0 when there is none).
    int64_t Cuenta()
    {
        const DString l = Linea();
        return std::strtoll(l.c_str(), nullptr, 10);
    }
    // Up to n names, one a line, stopping at the end of the file; empty names are skipped when
    // salta_vacios.
    void Lista(VectorP<TStringNomFitx>& lista, bool salta_vacios)
    {
        for (int64_t i = Cuenta(); i > 0 && !Fin(); --i) {
            const DString l = Linea();
            // A skipped name still uses up one of the n lines: a count of 3 with a blank second
            // line yields two names when salta_vacios is set. An empty line that meets the end of
            // the file is dropped in both modes.
            if (l.IsEmpty() && (salta_vacios || Fin())) continue;
            lista.Inserta_En(new TStringNomFitx(l.c_str()));
        }
    }
    // A position's three lines through the UTM text reader; false when they do not parse.
    bool Posicion(TPuntoUTM& u)
    {
        // All three lines are consumed before any parsing, so a bad position leaves the reader at
        // the start of the next value.
        const DString x = Linea();
        const DString y = Linea();
        const DString zona = Linea();
        DString error;
        return u.Set_Textos_Validados(x, y, zona.c_str(), error);
    }
    bool Fin() { return f_.eof() && !f_.Hay_Unget(); }

private:
    TFicheroOLM& f_;
};

// The version line: a decimal integer, or -1 for a line that is none; empty: no version.
bool Lee_Version(const DString& linea, int64_t& version)
{
    if (linea.IsEmpty()) return false;
    // strtoll reports overflow only through errno and does not clear it, so it is zeroed first.
    // "9" gives 9, while "9b" (text left over), "abc" (no digits) and a number too large all give
    // -1, which Lee refuses.
    errno = 0;
    char* fin = nullptr;
    version = std::strtoll(linea.c_str(), &fin, 10);
    if (errno != 0 || fin == linea.c_str() || *fin != 0) version = -1;
    return true;
}

}  // namespace

TConjuntoFicheros::TConjuntoFicheros()
    : mapas(10, 10, true), tracks(10, 10, true), balizas(10, 10, true), relieves(10, 10, true),
      rutas(10, 10, true), otros(10, 10, true)
{
}

VectorP<TStringNomFitx>* TConjuntoFicheros::Listas_Ficheros(int i)
{
    // i must be 0 to kNumListas - 1; it is not checked. otros is left out, so its names are
    // neither tested for existence nor made absolute.
    VectorP<TStringNomFitx>* listas[kNumListas] = {&tracks, &balizas, &relieves, &rutas};
    return listas[i];
}

void TConjuntoFicheros::Valida()
{
    // Backwards, since removing entry i moves only the entries after it, which have been seen
    // already.
    for (int i = mapas.Num() - 1; i >= 0; --i) {
        const char* nombre = mapas[i].fichero.c_str();
        if (Es_Direccion(nombre)) continue;
        if (!TStringNomFitx(nombre).Verifica_Existencia_Archivo()) mapas.Elimina(i);
    }
    for (int k = 0; k < kNumListas; ++k) {
        VectorP<TStringNomFitx>& lista = *Listas_Ficheros(k);
        for (int i = lista.Num() - 1; i >= 0; --i)
            if (!lista[i].Verifica_Existencia_Archivo()) lista.Elimina(i);
    }
}

void TConjuntoFicheros::Resuelve_Relativos()
{
    const DString carpeta = fichero_conjunto.npath();
    auto resuelve = [&carpeta](DString& nombre) {
        if (nombre.IsEmpty() || TStringNomFitx::Path_Absoluto(nombre.c_str())) return;
        TStringNomFitx junto;
        junto.Set_Path_y_Fitx(carpeta.c_str(), nombre.c_str());
        // Kept as written unless the joined file exists, so a name that cannot be found beside the
        // set is not changed into a wrong path.
        if (junto.Verifica_Existencia_Archivo()) nombre = junto;
    };
    for (int i = 0; i < mapas.Num(); ++i) resuelve(mapas[i].fichero);
    for (int k = 0; k < kNumListas; ++k) {
        VectorP<TStringNomFitx>& lista = *Listas_Ficheros(k);
        for (int i = 0; i < lista.Num(); ++i) resuelve(lista[i]);
    }
}

bool TConjuntoFicheros::Guarda(const TStringNomFitx& fichero, DString& error)
{
    if (!Extension_Conjunto(fichero)) {
        error = "Unknown file format: ";
        error << fichero;
        return false;
    }
    // This changes the set in memory too, and does so even if the write below fails.
    Valida();
    TEscritor w;
    w.Linea("");
    w.Lista(tracks);
    w.Lista(relieves);
    w.Entero(kVersion);
    w.Esquina(rect_vista.p1, rect_vista.valido != 0);
    w.Esquina(rect_vista.p2, rect_vista.valido != 0);
    w.Lista(rutas);
    w.Entero(mapas.Num());
    for (int i = 0; i < mapas.Num(); ++i) w.Linea(mapas[i].fichero.c_str());
    w.Linea(texto1.c_str());
    w.Linea(texto2.c_str());
    w.Lista(balizas);
    w.Linea(texto3.c_str());
    w.Lista(otros);
    w.Linea(texto4.c_str());
    w.Entero(modo_3d);
    if (modo_3d != 0) {
        // camara_b precedes camara_a, here and in Lee. The heights have lines of their own because
        // a position's three lines carry only easting, northing and zone.
        w.Real3(camara_b);
        w.Real3(camara_a);
        w.Posicion(camara1);
        w.Real3(camara1.altitud);
        w.Posicion(camara2);
        w.Real3(camara2.altitud);
    }

    TFicheroOLM f;
    bool ok = f.Abre(fichero, kFichEscribe | kFichTexto);
    if (ok) {
        const DString& texto = w.Texto();
        ok = f.PonTokenBin(texto.c_str(), static_cast<int32_t>(texto.strlen()));
        // Cierra stands first in the expression so that the file is closed even when the write
        // failed; a failed close counts as a failed save.
        ok = f.Cierra() && ok;
    }
    if (!ok) error = Mensaje_Fichero(kIdiNoSeAbreFichero, fichero.c_str());
    return ok;
}

bool TConjuntoFicheros::Lee(const TStringNomFitx& fichero, DString& error)
{
    if (!Extension_Conjunto(fichero)) {
        error = "Unknown file format: ";
        error << fichero;
        return false;
    }
    TFicheroOLM f;
    if (!f.Abre(fichero, kFichLee | kFichTexto)) {
        error = Mensaje_Fichero(kIdiNoSeAbreFichero, fichero.c_str());
        return false;
    }
    fichero_conjunto = fichero;
    TLector r(f);
    const DString antiguo = r.Linea();
    // Everything read is added to the lists, which are not cleared first, so a fresh set is
    // expected.
    if (!antiguo.IsEmpty()) mapas.Inserta_En(new TFitxPerfil(antiguo.c_str()));
    r.Lista(tracks, false);
    r.Lista(relieves, false);
    int64_t version = 0;
    // An empty version line ends the reading here with success: only the first map, the tracks and
    // the relieves are taken.
    if (Lee_Version(r.Linea(), version)) {
        if (version < 0 || version > kVersion) {
            error = Texto_Idioma_GPS(kIdiVersionDesconocida);
            return false;
        }
        TPuntoUTM a, b;
        const bool ok_a = r.Posicion(a);
        const bool ok_b = r.Posicion(b);
        // Both corners or none: one bad corner leaves rect_vista and estado_vista as they were.
        if (ok_a && ok_b) {
            rect_vista.p1.Set_UTM(a);
            rect_vista.p2.Set_UTM(b);
            rect_vista.valido = 1;
            estado_vista = true;
        }
        if (version >= 2) r.Lista(rutas, false);
        if (version >= 3) {
            VectorP<TStringNomFitx> nombres(10, 10, true);
            r.Lista(nombres, true);
            for (int i = 0; i < nombres.Num(); ++i) mapas.Inserta_En(new TFitxPerfil(nombres[i].c_str()));
        }
        if (version >= 4) {
            texto1 = r.Linea();
            texto2 = r.Linea();
        }
        // These versions hold one waypoint file name on a single line, with no count; from 7 on
        // the same place holds a counted list.
        if (version >= 4 && version <= 6) {
            const DString baliza = r.Linea();
            if (!baliza.IsEmpty()) balizas.Inserta_En(new TStringNomFitx(baliza.c_str()));
        }
        if (version >= 7) r.Lista(balizas, true);
        if (version >= 5) texto3 = r.Linea();
        if (version >= 6) r.Lista(otros, true);
        if (version >= 8) texto4 = r.Linea();
        if (version >= 9) {
            modo_3d = static_cast<int32_t>(std::strtol(r.Linea().c_str(), nullptr, 10));
            if (modo_3d != 0) {
                camara_b = static_cast<float>(Datof(r.Linea(), false));
                camara_a = static_cast<float>(Datof(r.Linea(), false));
                TPuntoUTM c1, c2;
                // Positions and heights are read in full before either result is tested, which
                // keeps the order of lines; if one position fails, the camera points stay
                // untouched and the set falls back to the flat view.
                const bool ok1 = r.Posicion(c1);
                const double alt1 = Datof(r.Linea(), false);
                const bool ok2 = r.Posicion(c2);
                const double alt2 = Datof(r.Linea(), false);
                if (ok1 && ok2) {
                    camara1.Set_UTM(c1);
                    camara2.Set_UTM(c2);
                    camara1.altitud = static_cast<float>(alt1);
                    camara2.altitud = static_cast<float>(alt2);
                } else {
                    modo_3d = 0;
                }
            }
        }
    }
    f.Cierra();
    Resuelve_Relativos();
    return true;
}
