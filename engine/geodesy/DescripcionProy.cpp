#include "geodesy/DescripcionProy.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TUnidades.h"
#include "base/Vector.h"
#include "base/TFicheroOLM.h"
#include "geodesy/TDatum.h"
#include "geodesy/TProyeccionUTM.h"

namespace {

// The user's error texts.
constexpr char kProyeccionNoEncontrada[] = "Projection not found";
constexpr char kIMPNoAceptada[] = "Error reading IMP file, projection not accepted: ";
constexpr char kErrorIMP[] = "Error reading IMP file: ";
constexpr char kErrorMAP[] = "Error reading MAP file.";
constexpr char kMAPNoCompatible[] = "Error reading MAP file: projection not compatible with Velantis: ";
constexpr char kECWNoAceptada[] = "Error reading ECW, projection not accepted: ";
constexpr char kDEMNoAceptada[] = "Error reading DEM, projection not accepted: ";
constexpr char kPRJSinDatos[] = "Data not found in PRJ file.";

// Decimals of the numbers of a description.
constexpr int kDecimalesDescripcion = 8;
// The separators of a description's words, and the mark before its transformation.
constexpr char kSeparadorDescripcion[] = ",";
constexpr char kMarcaTransformacion = '|';
// Words of a description's transformation: unit, second unit, scale, offset x, offset y.
constexpr int kPalabrasTransformacion = 5;

// The zones of UTM.
constexpr int kPrimeraZona = 1;
constexpr int kUltimaZona = 60;
// How far a PRJ file's Yshift may lie from the southern UTM false northing, metres.
constexpr double kToleranciaFalsoNorte = 1;
// A band letter of the southern hemisphere.
constexpr char kBandaSur = 'G';

// How a row of the name table compares a name.
enum TComparaNombre : uint8_t {
    kIgual,     // the whole name, exactly
    kPrefijo,   // the name up to its first ")" (when that is not its first character), exactly
    kComienzo,  // the name's beginning; a UTM zone number of 1 to 60 follows
};

// A row of the names other programs give projections.
struct TNombreProy {
    TComparaNombre compara;
    const char* texto;
    int32_t tipo;  // the projection made: a new object of this type identifier
    bool norte;    // kComienzo rows: the hemisphere of the zone
};

// Tried in order after the projection list; the first row that matches wins.
constexpr TNombreProy kNombres[] = {
    {kIgual, "(UTM) Universal Transverse Mercator", kProyUTM, true},
    {kIgual, "Universal Transverse Mercator", kProyUTM, true},
    {kIgual, "UTM", kProyUTM, true},
    {kIgual, "UTM Grid", kProyUTM, true},
    {kPrefijo, "(UTM)", kProyUTM, true},
    {kComienzo, "NUTM", kProyUTM, true},
    {kComienzo, "MGA", kProyUTM, false},
    {kComienzo, "SUTM", kProyUTM, false},
    {kIgual, "Latitude/Longitude", kProyLatLon, true},
    {kIgual, "geographic", kProyLatLon, true},
    {kIgual, "GEOGRAPHIC", kProyLatLon, true},
    {kIgual, "GEODETIC", kProyLatLon, true},
    {kIgual, "Mercator", kProyMercator, true},
    {kIgual, "MERCATOR", kProyMercator, true},
    {kIgual, "Transverse Mercator", kProyTransversalMercator, true},
    {kIgual, "TRANSVERSE MERCATOR", kProyTransversalMercator, true},
    {kIgual, "Lambert Conformal Conic", kProyLambert_2SP, true},
    {kIgual, "LAMBERT CONFORMAL CONIC", kProyLambert_2SP, true},
    {kIgual, "(IG) Irish Grid", kProyTM_Irish, true},
    {kIgual, "Irish Grid", kProyTM_Irish, true},
    {kPrefijo, "(IG)", kProyTM_Irish, true},
    {kIgual, "(BNG) British National Grid", kProyTM_BNG, true},
    {kIgual, "BGN (British National Grid)", kProyTM_BNG, true},
    {kPrefijo, "(BNG)", kProyTM_BNG, true},
    {kIgual, "TMOSGB", kProyTM_BNG, true},
    {kIgual, "(SUI) Swiss Grid", kProySuiza, true},
    {kIgual, "Swiss Grid", kProySuiza, true},
    {kPrefijo, "(SUI)", kProySuiza, true},
    {kIgual, "Polyconic (American)", kProyPolyconic, true},
    {kIgual, "Polyconic", kProyPolyconic, true},
    {kPrefijo, "(I)", kProyLambert_I, true},
    {kPrefijo, "(II)", kProyLambert_II, true},
    {kIgual, "LM2FRANC", kProyLambert_II, true},
    {kIgual, "LM1FRE2D", kProyLambert_II, true},
    {kIgual, "LM1FRA2D", kProyLambert_II, true},
    {kPrefijo, "(III)", kProyLambert_III, true},
    {kPrefijo, "(IV)", kProyLambert_IV, true},
};

// True when row f matches name; zona gets the zone of a kComienzo row.
bool Coincide(const TNombreProy& f, const char* name, int& zona)
{
    const size_t n = std::strlen(f.texto);
    switch (f.compara) {
    case kIgual:
        return std::strcmp(name, f.texto) == 0;
    case kPrefijo: {
        const char* cierre = std::strchr(name, ')');
        const size_t corte = cierre != nullptr && cierre != name ? size_t(cierre - name) + 1 : std::strlen(name);
        return corte == n && std::strncmp(name, f.texto, n) == 0;
    }
    case kComienzo:
        if (std::strncmp(name, f.texto, n) != 0) return false;
        zona = CDString(name + n).atoi();
        return zona >= kPrimeraZona && zona <= kUltimaZona;
    }
    return false;
}

// True when text holds nothing but blanks, tabs and line ends.
bool Es_Blanco(const char* text)
{
    return text[std::strspn(text, " \t\r\n")] == '\0';
}

// True when word is a whole number as the engine's readers take it: blanks, an optional sign,
// digits (for a real also a point with more digits; at least one digit in all), blanks.
bool Es_Numero(const char* word, bool entero)
{
    const char* p = word + std::strspn(word, " ");
    if (*p == '-' || *p == '+') ++p;
    const size_t enteras = std::strspn(p, "0123456789");
    p += enteras;
    size_t fraccion = 0;
    if (!entero && *p == '.') {
        ++p;
        fraccion = std::strspn(p, "0123456789");
        p += fraccion;
    }
    return enteras + fraccion > 0 && p[std::strspn(p, " ")] == '\0';
}

// The real value of word into v; false when it is not a whole number or not finite.
bool Lee_Real(const DString& word, double& v)
{
    if (!Es_Numero(word.c_str(), false)) return false;
    v = word.atof(false);
    return std::isfinite(v);
}

// True for the distance units, which measure a projection's x and y.
bool Es_Unidad_Distancia(TEnumUnidades u) { return u >= UNI_METRO && u <= UNI_BRAZA; }

// The language text of a registered line ("_???_" without tables).
const char* Texto_Idioma(const TLineaIdioma& linea)
{
    return Idioma_GPS != nullptr ? Idioma_GPS->Texto(linea) : kLineaInexistente;
}

}  // namespace

void TProyeccion::Graba_Parametros(DString& out) const
{
    if (Vacia()) return;
    DString linea;
    linea.SetPrecision_Floats(kDecimalesDescripcion);
    linea << static_cast<int>(proyeccion->tipo) << kSeparadorDescripcion << proyeccion->Nombre()
          << kSeparadorDescripcion;
    proyeccion->Parametros_a_Texto(linea);
    if (ajuste.activo) {
        linea << kMarcaTransformacion << Unidades->Nombre_Unidad(static_cast<TEnumUnidades>(ajuste.unidad), false)
              << kSeparadorDescripcion << Unidades->Nombre_Unidad(static_cast<TEnumUnidades>(ajuste.unidad2), false)
              << kSeparadorDescripcion << ajuste.escala << kSeparadorDescripcion << ajuste.offset.x
              << kSeparadorDescripcion << ajuste.offset.y;
    }
    out << linea;
}

bool TProyeccion::Set_Por_Nombre(const DString& name)
{
    Libera();
    // A blank name is a part of every alias list that holds a blank.
    if (Es_Blanco(name.c_str())) return false;
    if (Lista_Proyecciones != nullptr) {
        if (const TProyeccionVirtual* p = Lista_Proyecciones->Busca_Nombre(name)) {
            proyeccion = p->Clona();
            return true;
        }
    }
    for (const TNombreProy& f : kNombres) {
        int zona = 0;
        if (!Coincide(f, name.c_str(), zona)) continue;
        if (f.compara == kComienzo) {
            proyeccion = new TProyeccionUTM(zona, f.norte);
            return true;
        }
        return Set_Tipo(f.tipo);
    }
    return false;
}

bool TProyeccion::Lee_IMP(const DString& text, DString& err)
{
    // A description states the whole transformation: one without it is the identity.
    ajuste = TAjusteProy();
    indice = 0;
    DString descripcion;
    DString transformacion;
    if (!text.Separa_en_Dos_Por(descripcion, transformacion, kMarcaTransformacion)) descripcion = text;
    if (descripcion.IsEmpty()) {
        err = kProyeccionNoEncontrada;
        return false;
    }

    Vector<DString> palabras;
    descripcion.Separa_En_Palabras(kSeparadorDescripcion, palabras, -1, false);
    const bool con_tipo = Disdigit(descripcion[0]);
    if (con_tipo && palabras.Num() < 2) {
        if (Set_Tipo(descripcion.atoi())) return true;
        err = kIMPNoAceptada;
        err << descripcion;
        return false;
    }
    if (con_tipo) palabras.Delete_At(0);

    const DString nombre(palabras[0]);
    if (!Set_Por_Nombre(nombre)) {
        err = kIMPNoAceptada;
        err << nombre;
        return false;
    }
    // The name is word 0, so the parameters start at word 1.
    bool r = proyeccion->Texto_a_Parametros(palabras);
    if (r && !transformacion.IsEmpty()) {
        // Empty words keep their places.
        Vector<DString> t;
        transformacion.Separa_En_Palabras(kSeparadorDescripcion, t, -1, true);
        if (t.Num() >= kPalabrasTransformacion) {
            const TEnumUnidades unidad = Unidades->Busca_Unidad(t[0].c_str());
            const TEnumUnidades unidad2 = Unidades->Busca_Unidad(t[1].c_str());
            double escala = 0;
            double x = 0;
            double y = 0;
            r = Es_Unidad_Distancia(unidad) && Es_Unidad_Distancia(unidad2) && Lee_Real(t[2], escala) && escala > 0 &&
                Lee_Real(t[3], x) && Lee_Real(t[4], y);
            if (r) {
                ajuste.unidad = unidad;
                ajuste.unidad2 = unidad2;
                ajuste.escala = escala;
                ajuste.offset.x = x;
                ajuste.offset.y = y;
            }
        }
    }
    if (!r) {
        err = kErrorIMP;
        err << nombre;
    }
    ajuste.Calcula_Activo();
    return r;
}

bool TProyeccion::Lee_MAP(const DString& projection_line, const DString& setup_line, DString& err)
{
    Vector<DString> palabras;
    projection_line.Separa_En_Palabras(kSeparadorDescripcion, palabras, -1, false);
    if (palabras.Num() < 2) {
        err = kErrorMAP;
        return false;
    }
    if (!Set_Por_Nombre(palabras[1])) {
        err = kMAPNoCompatible;
        err << palabras[1];
        return false;
    }
    // Empty words keep their places: each class reads the positions it needs.
    Vector<DString> setup;
    setup_line.Separa_En_Palabras(kSeparadorDescripcion, setup, -1, true);
    ajuste = TAjusteProy();
    if (proyeccion->Lee_Parametros_MAP(setup)) return true;
    err = kErrorMAP;
    return false;
}

bool TProyeccion::Lee_Proyeccion_ECW(const DString& name, DString& err)
{
    if (Set_Por_Nombre(name)) {
        err = "";
        return true;
    }
    err = kECWNoAceptada;
    err << name;
    return false;
}

bool TProyeccion::Lee_Proyeccion_DEM(const DString& name, DString& err)
{
    if (Set_Por_Nombre(name)) return true;
    err = kDEMNoAceptada;
    err << name;
    return false;
}

bool TProyeccion::Lee_PRJ(const TStringNomFitx& file, DString& err, int& datum)
{
    TFicheroOLM f;
    if (!f.Abre(file, kFichLee | kFichTexto)) {
        err = Formatea_Idioma(Texto_Idioma(kIdiNoSeAbreFichero), {file.c_str()});
        return false;
    }
    DString linea;
    f.get_linea(linea);
    // The well-known-text form ("PROJCS[...") is left to the caller.
    if (linea.strchr('[') > 0) return false;
    f.Posicionate(0);

    // The file states the whole transformation: shifts it does not give are 0.
    ajuste = TAjusteProy();
    indice = 0;
    bool con_proyeccion = false;
    bool con_datum = false;
    // get_linea skips empty lines, so an empty line is the end of the text; the last line is
    // examined whether or not a line end follows it.
    for (f.get_linea(linea); !linea.IsEmpty(); f.get_linea(linea)) {
        Vector<DString> palabras;
        linea.Separa_En_Palabras("\t", palabras, 2, false);
        if (palabras.Num() < 2) linea.Separa_En_Palabras(" ", palabras, 2, false);
        if (palabras.Num() >= 2) {
            DString clave(palabras[0]);
            clave.Saca_Espacios_AntesDespues();
            DString valor(palabras[1]);
            valor.Saca_Espacios_AntesDespues();
            if (clave == "Projection") {
                // A full description is accepted too; its success leaves err as it was.
                const DString antes(err);
                if (!Lee_Proyeccion_DEM(valor, err)) {
                    if (valor.strchr(',') < 0 || !Lee_IMP(valor, err)) return false;
                    err = antes;
                }
                con_proyeccion = true;
            } else if (clave == "Datum") {
                const int d = Lista_Datums != nullptr ? Lista_Datums->Busca_Nombre(valor.c_str()) : -1;
                if (d < 0) {
                    err = Texto_Idioma(kIdiDatumNoEncontrado);
                    err << ' ' << valor;
                    return false;
                }
                datum = d;
                con_datum = true;
            } else if (clave == "Zone") {
                // Before any projection the zone has nothing to go to. A negative zone is that
                // zone, north.
                if (!Vacia()) {
                    int64_t zona = Es_Numero(valor.c_str(), true) ? valor.atoi() : 0;
                    if (zona < 0) zona = -zona;
                    if (zona < kPrimeraZona || zona > kUltimaZona) {
                        err = kPRJSinDatos;
                        return false;
                    }
                    Set_Zona(TZonaUTM(static_cast<int>(zona), 0));
                }
            } else if (clave == "Xshift" || clave == "Yshift") {
                double v = 0;
                if (!Lee_Real(valor, v)) {
                    err = kPRJSinDatos;
                    return false;
                }
                (clave == "Xshift" ? ajuste.offset.x : ajuste.offset.y) = v;
            }
        }
        if (f.eof()) break;
    }
    if (!con_proyeccion || !con_datum) {
        err = kPRJSinDatos;
        return false;
    }
    // A UTM grid shifted by the southern false northing is the southern hemisphere.
    if (Get_Tipo() == kProyUTM && std::fabs(std::fabs(ajuste.offset.y) - kFalsoNorteSur) <= kToleranciaFalsoNorte) {
        TZonaUTM zona;
        Get_Zona(zona);
        Set_Zona(TZonaUTM(zona.huso, kBandaSur));
        ajuste.offset.y = 0;
    }
    ajuste.Calcula_Activo();
    return true;
}

void Avisa_Nombres_Capturados(const TListaProyecciones& lista)
{
    for (int k = 0; k < lista.Num(); ++k) {
        const int i = lista.First_Index() + k;
        if (!lista.Existe(i) || lista[i].tipo < kProyPrimerFichero) continue;
        const TProyeccionVirtual* usuario = &lista[i];
        for (const TNombreProy& f : kNombres) {
            if (lista.Busca_Nombre(DString(f.texto)) != usuario) continue;
            DString linea(kAvisoNombreProyUsuario);
            linea << usuario->Nombre() << " (" << f.texto << ")\r\n";
            RegistraComun(linea.c_str(), false);
            break;
        }
    }
}
