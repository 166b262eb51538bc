// The waypoint text files: the own line format (W, w, t, m, a, G, U, z and D lines), the
// OziExplorer waypoint file and the LOC file, as members of TBaliza and TBalizas.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TFontIG.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TItemXML.h"
#include "base/TMonitorProc.h"
#include "base/TPalabrasStr.h"
#include "base/TParserXML.h"
#include "data/Contenedor.h"
#include "data/GarminIcon.h"
#include "data/TBalizas.h"
#include "geodesy/TDatum.h"

namespace {

constexpr const char kErrorWPT[] = "Error in WPT file";
constexpr const char kErrorOzi[] = "Error in OziExplorer waypoint format";
// The date an undated waypoint is written with; read back it means "no date".
constexpr const char kFechaNula[] = "27-MAR-62 00:00:00";
constexpr const char kFechaNulaDia[] = "27-MAR-62";
constexpr const char kFechaNulaHora[] = "00:00:00";
// At or below this altitude a waypoint has none; it is written as kAltitudNula.
constexpr double kSinAltitud = -1000;
// Lies below kSinAltitud, so a waypoint written with it counts as having no altitude when read
// back: -9999 <= -1000.
constexpr double kAltitudNula = -9999;
// OziExplorer's altitude for "none", in feet.
constexpr int kOziSinAltitud = -777;
constexpr int kOziTamanyoMax = 1000;  // points
constexpr double kPie = 0.3048;

// A text made safe for one line of the file: "," for ";" (the line reader ends a line there), a
// blank for CR, LF and tab (they would start a new line or split a word).
DString Texto_Linea(const DString& s)
{
    // Works on a copy and swaps one character for one, so the length stays the same: "A;B", tab,
    // "C" becomes "A,B C".
    DString r(s);
    for (int i = 0; i < r.strlen(); ++i) {
        const char c = r[i];
        if (c == ';') r[i] = ',';
        else if (c == '\r' || c == '\n' || c == '\t') r[i] = ' ';
    }
    return r;
}

// A number of the whole word; false for text that is not one, or not finite.
bool Numero(const char* s, double& out)
{
    while (*s == ' ' || *s == '\t') ++s;
    char* fin = nullptr;
    // strtod stops at the first character it cannot use and what follows is not checked, so
    // "12.5m" gives 12.5. Text without a leading number, infinities and NaN are refused, and out
    // then keeps its value.
    const double v = std::strtod(s, &fin);
    if (fin == s || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int Entero(const char* s)
{
    // Text that does not start with a number gives 0, and decimals are dropped: "12.7" gives 12.
    return static_cast<int>(std::strtol(s, nullptr, 10));
}

// v with 6 decimals, the digits beyond the sixth cut.
void Corta_6(DString& out, double v)
{
    // Works in whole millionths: -0.5 becomes -500000 and prints as "-0.500000". The sign is
    // printed apart because the integer part, 0 here, would lose it. Values too large for the
    // integer, and NaN, are written as zero.
    const double escalado = std::trunc(v * 1e6);
    const long long n = static_cast<long long>(std::fabs(escalado) < 9e17 ? escalado : 0);
    const long long a = n < 0 ? -n : n;
    char s[48];
    std::snprintf(s, sizeof s, "%s%lld.%06lld", n < 0 ? "-" : "", a / 1000000, a % 1000000);
    out << s;
}

// True at the end of what the file holds, pushed-back bytes included.
bool Fin_Lectura(TFicheroOLM& file)
{
    // Bytes pushed back are not yet consumed, so they have to be ruled out before a new byte is
    // read as a test.
    if (file.Hay_Unget()) return false;
    const int c = file.fgetc();
    if (c < 0) return true;
    // A byte read for the test goes back for the next line read. A zero byte is dropped instead,
    // and the answer is still "not at the end".
    if (c != 0) file.Unget(static_cast<char>(c));
    return false;
}

// Passes over the LF of a CR LF whose CR ended the line just read by get_linea.
void Salta_LF(TFicheroOLM& file)
{
    const int c = file.fgetc();
    // Any other byte goes back, because it already belongs to the next line.
    if (c >= 0 && c != '\n') file.Unget(static_cast<char>(c));
}

}  // namespace

// ---- TBaliza ----

void TBaliza::Linea_WPT(DString& text, int mode, int datum, bool extended) const
{
    // The name must stay a single word, since Lee_Linea_WPT splits the line at blanks. "A B" is
    // padded to six characters and written as "A_B___"; an empty name becomes "______", so the
    // columns after it do not shift. The reader turns "_" into blanks and trims them.
    DString nombre = Texto_Linea(nombre_baliza);
    while (nombre.strlen() < 6) nombre << ' ';
    for (int i = 0; i < nombre.strlen(); ++i)
        if (nombre[i] == ' ') nombre[i] = '_';
    TPuntoCoord p = posicion;
    // Only the copy is converted; the waypoint keeps its own datum. A negative datum writes the
    // point as it is stored.
    if (datum >= 0) p.Cambia_Datum(-1, datum);
    DString pos;
    p.Graba_Texto(pos, " ", mode);
    DString fecha_texto;
    // An undated waypoint still gets a date and a time word, because the altitude and the comment
    // are found by their word position.
    if (fecha.is_NULL()) fecha_texto = kFechaNula;
    else fecha.Format_DateTime_MonthName(fecha_texto);
    char altura[64];
    // The altitude comes from the stored point, not from the converted copy.
    std::snprintf(altura, sizeof altura, "%lf", posicion.altitud <= kSinAltitud ? kAltitudNula : double(posicion.altitud));
    text = "";
    text << "W  " << nombre << ' ' << pos << ' ' << fecha_texto << ' ' << altura << ' ' << Texto_Linea(comentario)
         << "\r\n";
    if (!extended) return;

    const TConfig* c = Config;
    // The "w" line is written only when something differs from the configured look or has no
    // configured value, such as a link or a radius. Without a configuration the colours and the
    // transparency cannot be compared and do not cause the line by themselves.
    const bool estilo_propio =
        !simbolo.IsEmpty() || limite_zoom > 0 || pos_texto != 0 ||
        (c && color_fondo != static_cast<uint32_t>(c->Balizas.Color_Fondo.GetValor())) ||
        (c && color_texto != static_cast<uint32_t>(c->Balizas.Color.GetValor())) ||
        (c && (texto_transparente != 0) != static_cast<bool>(c->Balizas.Texto_Transp)) || !link.IsEmpty() ||
        Estilo_Modificado() || radio > 0.0001f;
    if (estilo_propio) {
        char n[64];
        // The order of these fields is the one Lee_Linea_Simbolo reads by position; a change here
        // needs the same change there. Of the style only the low eight bits are written.
        text << "w " << Texto_Linea(simbolo) << ',' << pos_texto << ',';
        std::snprintf(n, sizeof n, "%.1f", double(limite_zoom));
        text << n << ',' << int(color_fondo) << ',' << int(color_texto) << ',' << int(texto_transparente ? 1 : 0)
             << ',' << int(estilo & 0xFF) << ',' << Texto_Linea(link) << ',';
        std::snprintf(n, sizeof n, "%.1f", double(radio));
        text << n << ",\r\n";
    }
    if (fuente) {
        const plat::LOGFONTW& lf = fuente->lf;
        text << "t \"" << Texto_Linea(DString(lf.lfFaceName)) << "\"," << int(lf.lfHeight) << ',' << int(lf.lfItalic)
             << ',' << int(lf.lfUnderline) << ',' << int(lf.lfPitchAndFamily) << ", " << int(lf.lfWeight) << "\r\n";
    }
}

void TBaliza::Graba_WPT(TFicheroOLM& file, int mode, int datum, bool extended) const
{
    DString text;
    Linea_WPT(text, mode, datum, extended);
    file.PonTokenBin(text.c_str(), text.strlen());
    // The container's lines come after those of its waypoint, and only in the extended form.
    if (extended && contenedor) contenedor->Graba_WPT(file);
}

bool TBaliza::Lee_Linea_WPT(const DString& line, int datum, DString& error, int mode)
{
    DString copia(line);
    TPalabrasStr w(copia, " \t", 20, false);
    const int n = w.Num();
    if (n < 7) {
        error = kErrorWPT;
        return false;
    }
    // A line of exactly seven words is read one column to the right: the name is word 2 and the
    // position starts at word 3. Such a line is too short for the date and altitude tests below,
    // so the date stays as it was and the altitude takes its default.
    const int k = n == 7 ? 1 : 0;
    DString nombre(w[k + 1].c_str());
    if (nombre == "VOID") nombre = "";
    for (int i = 0; i < nombre.strlen(); ++i)
        if (nombre[i] == '_') nombre[i] = ' ';
    nombre.Saca_Espacios_AntesDespues();
    // The position is parsed before the name is stored, so a line that fails here leaves the
    // waypoint's name untouched.
    if (!posicion.Set_Palabras(w, k + 2, mode)) return false;
    nombre_baliza = nombre;
    if (n >= k + 7) {
        const char* dia = w[k + 5].c_str();
        const char* hora = w[k + 6].c_str();
        TTempsUTC t;
        // The placeholder date is recognised by its text and becomes a null date. Otherwise both
        // the day and the time must parse; if one fails, the date the waypoint already had stays.
        if (std::strcmp(dia, kFechaNulaDia) == 0 && std::strcmp(hora, kFechaNulaHora) == 0) fecha = TTempsUTC();
        else if (t.Parse_Date_MonthName(dia) && t.Parse_Time(hora)) fecha = t;
    }
    double altura = 0;
    // Without a readable altitude, mode 1 (latitude/longitude) gives 0 and the other modes give
    // the "none" value.
    if (n > k + 7 && Numero(w[k + 7].c_str(), altura)) posicion.altitud = static_cast<float>(altura);
    else posicion.altitud = static_cast<float>(mode == 1 ? 0 : kAltitudNula);
    comentario = "";
    // The comment was split with the rest of the line, so its words are put together again with
    // one blank between them.
    for (int i = k + 8; i < n; ++i) {
        if (i > k + 8) comentario << ' ';
        comentario << w[i].c_str();
    }
    // The conversion runs last, on the complete point, from the file's datum to -1, the datum
    // points are stored in. Linea_WPT makes the opposite change when writing.
    posicion.Cambia_Datum(datum, -1);
    return true;
}

void TBaliza::Lee_Linea_Simbolo(const DString& line)
{
    // Skips the line letter and the character after it. Fields missing at the end of the line
    // leave the matching members as they were, so a short line changes only what it names.
    DString resto(line.strlen() > 2 ? line.c_str() + 2 : "");
    TPalabrasStr f(resto, ",", 20, true);
    const int n = f.Num();
    if (n > 0) {
        simbolo = f[0].c_str();
        simbolo.Saca_EspaciosTabs_AntesDespues();
        // The icon state belonged to the previous symbol name, so it is reset together with the
        // name.
        icono = nullptr;
        sin_icono = 0;
    }
    if (n > 1) pos_texto = Entero(f[1].c_str());
    if (n > 2) limite_zoom = static_cast<float>(Entero(f[2].c_str()));
    // Colours are written as signed integers, so a negative number is valid here: the cast turns
    // -1 back into 0xFFFFFFFF.
    if (n > 3) color_fondo = static_cast<uint32_t>(Entero(f[3].c_str()));
    if (n > 4) color_texto = static_cast<uint32_t>(Entero(f[4].c_str()));
    if (n > 5) texto_transparente = Entero(f[5].c_str()) != 0 ? 1 : 0;
    if (n > 6) {
        // Only the low byte of the style is replaced: 0x1203 with a field of 5 becomes 0x1205. A
        // zero byte asks for the default style instead.
        const uint32_t bits = static_cast<uint32_t>(Entero(f[6].c_str())) & 0xFF;
        if (bits == 0) Estilo_Defecto(estilo);
        else estilo = (estilo & ~uint32_t(0xFF)) | bits;
    }
    if (n > 7) {
        link = f[7].c_str();
        link.Saca_EspaciosTabs_AntesDespues();
    }
    double v = 0;
    if (n > 8 && Numero(f[8].c_str(), v)) radio = static_cast<float>(v);
}

bool TBaliza::Lee_Linea_WPT_Ext(const DString& line, int datum, DString& error, int mode)
{
    DString copia(line);
    TPalabrasStr f(copia, ",", 100, true);
    // The comma form is positional: name in field 1, comment in 2, position from 3, altitude in 6,
    // and the look from 7 on. Seven fields are the minimum; the later ones are optional.
    const int n = f.Num();
    if (n < 7) {
        error = kErrorWPT;
        return false;
    }
    if (!posicion.Set_Palabras(f, 3, mode)) return false;
    nombre_baliza = f[1].c_str();
    if (nombre_baliza == "VOID") nombre_baliza = "";
    comentario = f[2].c_str();
    double v = 0;
    if (n > 6 && Numero(f[6].c_str(), v)) posicion.altitud = static_cast<float>(v);
    posicion.Cambia_Datum(datum, -1);
    if (n > 7) {
        simbolo = f[7].c_str();
        simbolo.Saca_EspaciosTabs_AntesDespues();
        icono = nullptr;
        sin_icono = 0;
    }
    if (n > 8) pos_texto = Entero(f[8].c_str());
    if (n > 9 && Numero(f[9].c_str(), v)) limite_zoom = static_cast<float>(v);
    if (n > 10) color_fondo = static_cast<uint32_t>(Entero(f[10].c_str()));
    if (n > 11) color_texto = static_cast<uint32_t>(Entero(f[11].c_str()));
    if (n > 12) texto_transparente = Entero(f[12].c_str()) != 0 ? 1 : 0;
    // The whole style word is replaced here, whereas the "w" line changes only its low byte.
    if (n > 13) estilo = static_cast<uint32_t>(std::strtoul(f[13].c_str(), nullptr, 10));
    return true;
}

uint32_t TBaliza::Estilo_Ozi(int code)
{
    // A code not listed, including the 0 that unreadable text gives, shows the name alone.
    switch (code) {
    case 4: return kVerNombre | kVerSimbolo;
    case 5: return kVerSimbolo;
    case 6: return kVerComentario | kVerSimbolo;
    default: return kVerNombre;
    }
}

bool TBaliza::Lee_Linea_Ozi(const DString& line, int datum, DString& error)
{
    Vector<DString> f(0, 32);
    line.Separa_En_Palabras(",", f, 1000, true);
    const int n = f.Num();
    for (int i = 0; i < n; ++i) f[i].Saca_EspaciosTabs_AntesDespues();
    double lat = 0, lon = 0;
    // The field count is tested first because the tests after it read fields 2 and 3. Nothing of
    // the waypoint has been changed yet when a line is refused here.
    if (n < 4 || !Numero(f[2].c_str(), lat) || !Numero(f[3].c_str(), lon) || !Grados_En_Rango(lon, lat)) {
        error = kErrorOzi;
        return false;
    }
    nombre_baliza = f[1];
    posicion.latitud = lat;
    posicion.longitud = lon;
    if (n > 5) {
        // The file holds a symbol number, while the waypoint keeps a symbol name, so the number is
        // looked up first.
        simbolo = TGarminIcon::Busca_Nombre_Ozi(Entero(f[5].c_str()));
        icono = nullptr;
        sin_icono = 0;
    }
    if (n > 7 && !f[7].IsEmpty()) estilo = (estilo & ~uint32_t(0xFF)) | Estilo_Ozi(Entero(f[7].c_str()));
    if (n >= 10) {
        if (!f[8].IsEmpty()) color_texto = static_cast<uint32_t>(Entero(f[8].c_str()));
        if (!f[9].IsEmpty()) color_fondo = static_cast<uint32_t>(Entero(f[9].c_str()));
    }
    if (n > 10) comentario = f[10];
    if (n > 11 && !f[11].IsEmpty()) {
        // The label positions are numbered differently here: 0, 1, 2 and 3 become 2, 1, 3 and 4.
        // Any other number keeps the current position.
        switch (Entero(f[11].c_str())) {
        case 0: pos_texto = 2; break;
        case 1: pos_texto = 1; break;
        case 2: pos_texto = 3; break;
        case 3: pos_texto = 4; break;
        default: break;
        }
    }
    if (n > 13) radio = static_cast<float>(Entero(f[13].c_str()));
    double pies = 0;
    // OziExplorer writes -777 feet for "no altitude".
    if (n > 14 && Numero(f[14].c_str(), pies) && pies != kOziSinAltitud) posicion.altitud = static_cast<float>(pies * kPie);
    else posicion.altitud = static_cast<float>(kAltitudNula);
    if (n > 16 && !f[15].IsEmpty() && !f[16].IsEmpty()) {
        // A size beyond any font's is bounded, so that the doubled height stays in range.
        const int tamanyo = std::clamp(Entero(f[15].c_str()), -kOziTamanyoMax, kOziTamanyoMax);
        const int negrita = Entero(f[16].c_str());
        // Size 6 without bold counts as the ordinary look and creates no font for the waypoint.
        if (tamanyo != 6 || negrita != 0) {
            // The waypoint owns its font, so the old one is deleted before it is replaced. The new
            // one starts from the configured font, and only height and weight are changed: size 8
            // gives a height of 16, and any nonzero bold field a weight of 700.
            delete fuente;
            fuente = Config ? new TFontIG(Config->Balizas.Fuente.f2()) : new TFontIG();
            fuente->lf.lfHeight = 2 * tamanyo;
            fuente->lf.lfWeight = negrita ? 700 : 0;
        }
    }
    if (n > 20) {
        // Remembers whether the container was made for this line. If Lee_Campos then reports
        // false, a new container is deleted again, while one that existed before is kept.
        const bool nuevo = contenedor == nullptr;
        if (nuevo) contenedor = new TContenedor(this);
        if (!contenedor->Lee_Campos(f) && nuevo) {
            delete contenedor;
            contenedor = nullptr;
        }
    }
    texto_transparente = 0;
    posicion.Cambia_Datum(datum, -1);
    return true;
}

// ---- TBalizas ----

bool TBalizas::Abre_WPT(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool header_only)
{
    nombre = name;
    TFicheroOLM file;
    if (!file.Abre(name, kFichLee | kFichTexto)) {
        error = Mensaje_Fichero(kIdiNoSeAbreFichero, name.c_str());
        return false;
    }
    return Lee_WPT(file, error, monitor, header_only);
}

bool TBalizas::Lee_WPT(TFicheroOLM& file, DString& error, TMonitorProc* monitor, bool header_only)
{
    // Lines are read whole, as long as the writer made them; the bytes present bound them.
    constexpr int32_t kSinLimite = INT32_MAX;
    DString line;
    file.get_linea(line, kSinLimite);
    // The format is told by the first eleven characters. The line has already been consumed, so it
    // is handed to Lee_Ozi rather than read again; that path uses neither the monitor nor
    // header_only.
    if (std::strncmp(line.c_str(), "OziExplorer", 11) == 0) {
        const bool ok = Lee_Ozi(line, file, error);
        file.Cierra();
        TeGuarde();
        return ok;
    }
    de_ozi = 0;
    balizas.Vacia(true);
    int datum = -1;
    int modo = 0;
    // Collects the style of "w" lines that come before the first waypoint. It is a local object
    // without a parent and never enters the list.
    TBaliza plantilla(nullptr);
    bool plantilla_usada = false;
    TBaliza* ultima = nullptr;
    bool ok = true;
    if (monitor) monitor->Start(static_cast<int>(file.FileSize()));
    int64_t leidos = 0;
    // The first line was read for the format test, so the first pass uses it as it is.
    for (bool primera = true;; primera = false) {
        if (!primera) file.get_linea(line, kSinLimite);
        if (line.IsEmpty()) {
            // An empty line can be a blank line or the end of the data; only the second ends the
            // loop.
            if (Fin_Lectura(file)) break;
            continue;
        }
        switch (line[0]) {
        case 'G': {
            DString d(line.strlen() > 2 ? line.c_str() + 2 : "");
            d.Saca_EspaciosTabs_AntesDespues();
            // The datum holds for the waypoint lines after this one. An unknown name gives -1,
            // which makes the later conversion go from -1 to -1.
            datum = Lista_Datums ? Lista_Datums->Busca_Nombre(d.c_str()) : -1;
            break;
        }
        case 'U': modo = Entero(line.strlen() > 2 ? line.c_str() + 2 : ""); break;
        case 'z': {
            // In a full read this extent is ignored, since it is computed again from the waypoints
            // at the end. With header_only it is all that is wanted, and the read ends here with
            // an empty list if no waypoint came before. A line without four numbers is passed over
            // and reading goes on.
            if (!header_only) break;
            DString resto(line.strlen() > 2 ? line.c_str() + 2 : "");
            DString sin_blancos;
            for (int i = 0; i < resto.strlen(); ++i)
                if (resto[i] != ' ' && resto[i] != '\t') sin_blancos << resto[i];
            Vector<DString> f(0, 4);
            sin_blancos.Separa_En_Palabras(",", f, 10, true);
            double v[4];
            if (f.Num() != 4) break;
            bool numeros = true;
            for (int i = 0; i < 4; ++i) numeros = numeros && Numero(f[i].c_str(), v[i]);
            if (!numeros) break;
            extremos.Set_Grados(v[0], v[1], v[2], v[3]);
            file.Cierra();
            return true;
        }
        case 'm':
        case 'W': {
            auto* b = new TBaliza(this);
            // The template is copied before the line is parsed, so that what the line itself gives
            // takes precedence. An "m" line carries its own look and does not use the template.
            if (line[0] == 'W' && plantilla_usada) b->Copia_Estilo(plantilla);
            const bool leida = line[0] == 'W' ? b->Lee_Linea_WPT(line, datum, error, modo)
                                              : b->Lee_Linea_WPT_Ext(line, datum, error, modo);
            if (leida) {
                Anyade_Baliza(b, -1, false);
                ultima = b;
            } else {
                // A bad line costs its own waypoint only: reading continues, and the final result
                // is false although the good waypoints are in the list.
                delete b;
                ok = false;
            }
            break;
        }
        case 'w':
        case 't':
            if (line[0] == 't') break;  // the font line is accepted and not applied
            // The line describes the waypoint read last; before the first one it goes to the
            // template.
            if (ultima) {
                ultima->Lee_Linea_Simbolo(line);
            } else {
                plantilla.Lee_Linea_Simbolo(line);
                plantilla_usada = true;
            }
            break;
        case 'a':
            // An "a" line belongs to the last waypoint, or to the list itself when none has been
            // read yet.
            if (ultima) ultima->Anyade_Fichero(line.c_str());
            else Anyade_Fichero(line.c_str());
            break;
        default: break;
        }
        if (monitor) {
            if (monitor->HayStop()) {
                file.Cierra();
                return false;
            }
            // Progress is counted in bytes, the unit Start was given. Only a forward move is
            // reported, so the bar never gets a negative step.
            const int64_t pos = file.PosActual64();
            if (pos > leidos) {
                monitor->Incre(static_cast<int>(pos - leidos));
                leidos = pos;
            }
        }
    }
    file.Cierra();
    Recalcula_Extremos();
    TeGuarde();
    return ok;
}

bool TBalizas::Lee_Ozi(const DString& first, TFicheroOLM& file, DString& error)
{
    de_ozi = 1;
    if (first != "OziExplorer Waypoint File Version 1.1" && first != "OziExplorer Waypoint File Version 1.0" &&
        first != "OziExplorer CE Waypoint File Version 1.0") {
        error = "Unknown OziExplorer waypoint format";
        return false;
    }
    DString line;
    // The datum line is read next with get_linea_CR, so a leftover LF must be gone first or it
    // could pass for the start of that line.
    Salta_LF(file);
    file.get_linea_CR(line);
    line.Saca_EspaciosTabs_AntesDespues();
    const int datum = Lista_Datums ? Lista_Datums->Busca_Nombre(line.c_str()) : -1;
    // Here an unknown datum ends the read, unlike in the own format, where it becomes -1.
    if (datum < 0) {
        error = DString(Texto_Idioma_GPS(kIdiDatumNoEncontrado)) + " " + line;
        return false;
    }
    // The third and fourth lines of the header are read and dropped; waypoints start at the fifth.
    file.get_linea_CR(line);
    file.get_linea_CR(line);
    bool ok = true;
    while (!Fin_Lectura(file)) {
        file.get_linea_CR(line);
        if (line.IsEmpty()) continue;
        auto* b = new TBaliza(this);
        // The first bad line ends the read, with the waypoints before it kept. The extent is
        // computed in that case too.
        if (!b->Lee_Linea_Ozi(line, datum, error)) {
            delete b;
            ok = false;
            break;
        }
        Anyade_Baliza(b, -1, false);
    }
    Recalcula_Extremos();
    return ok;
}

bool TBalizas::Lee_LOC(const TStringNomFitx& name, DString& error)
{
    TParserXML parser;
    TItemXML root("loc");
    const bool ok = parser.Lee_Fichero(name, root, error);
    for (int i = 0; ok && i < root.Num_Hijos(); ++i) {
        // A child slot may be empty, so it is tested before it is used; elements with other names
        // are skipped.
        if (!root.Hijo(i) || std::strcmp(Nombre_Sin_Prefijo(root[i].nombre.c_str()), "waypoint") != 0) continue;
        const TItemXML& w = root[i];
        auto* b = new TBaliza(this);
        bool con_lat = false, con_lon = false;
        double lat = 0, lon = 0;
        for (int k = 0; k < w.Num_Hijos(); ++k) {
            if (!w.Hijo(k)) continue;
            const TItemXML& c = w[k];
            const char* n = Nombre_Sin_Prefijo(c.nombre.c_str());
            if (std::strcmp(n, "name") == 0) {
                // With an "id" entry the id becomes the name and the element's text the comment:
                // id "A12" with text "Old mill" gives name "A12" and comment "Old mill". Without
                // one the text is the name.
                bool con_id = false;
                for (int j = 0; j < c.Num_Hijos(); ++j) {
                    if (c.Hijo(j) && c[j].nombre == "id") {
                        b->nombre_baliza = c[j].texto;
                        con_id = true;
                    }
                }
                if (con_id) b->comentario = c.texto;
                else b->nombre_baliza = c.texto;
            } else if (std::strcmp(n, "coord") == 0) {
                for (int j = 0; j < c.Num_Hijos(); ++j) {
                    if (!c.Hijo(j)) continue;
                    if (c[j].nombre == "lat") con_lat = Numero(c[j].texto.c_str(), lat);
                    else if (c[j].nombre == "lon") con_lon = Numero(c[j].texto.c_str(), lon);
                }
            } else if (std::strcmp(n, "link") == 0) {
                b->link = c.texto;
            }
        }
        // A waypoint needs both coordinates, readable and in range. One that lacks them is deleted
        // without making the whole read fail.
        if (con_lat && con_lon && Grados_En_Rango(lon, lat)) {
            b->posicion.latitud = lat;
            b->posicion.longitud = lon;
            b->posicion.Cambia_Datum(0, -1);
            Anyade_Baliza(b, -1, false);
        } else {
            delete b;
        }
    }
    TeGuarde();
    flags |= kFlagNoGuardado;
    nombre = name;
    Recalcula_Extremos();
    return ok;
}

bool TBalizas::Graba_WPT(TFicheroOLM& file, DString&, TMonitorProc* monitor)
{
    // Datum and coordinate mode go before the waypoints because Lee_WPT applies each to the lines
    // that follow it.
    if (Lista_Datums) Lista_Datums->Graba_Linea_Datum(file);
    const int guardar = Config ? Config->Coordenadas.Sistema_Guardar.GetValor() : 1;
    // Only UTM (0) and latitude/longitude (1) have a text form; any other system writes degrees.
    const int modo = guardar == 0 ? 0 : 1;
    DString text;
    // The reader starts in mode 0, so the line is needed only for degrees.
    if (guardar != 0) text << "U  " << modo << "\r\n";
    double lon_min, lat_min, lon_max, lat_max;
    Extremos_WGS84(lon_min, lat_min, lon_max, lat_max);
    text << "z  ";
    // The order is west, south, east, north, as Lee_WPT reads it back for a header-only read.
    Corta_6(text, lon_min);
    text << ',';
    Corta_6(text, lat_min);
    text << ',';
    Corta_6(text, lon_max);
    text << ',';
    Corta_6(text, lat_max);
    text << "\r\n";
    file.PonTokenBin(text.c_str(), text.strlen());
    if (monitor) monitor->Start(balizas.Num());
    for (int i = 0; i < balizas.Num(); ++i) {
        if (!balizas.Existe(i)) continue;
        // A datum of -1 writes the points unconverted. A list that came from GPX gets only its "W"
        // lines, without style or container lines.
        balizas[i].Graba_WPT(file, modo, -1, !leido_gpx);
        if (monitor) {
            // A stop returns false with the text half written; Guarda_WPT then closes the file
            // without replacing the old one.
            if (monitor->HayStop()) return false;
            monitor->Incre(1);
        }
    }
    file.PonTokenBin("\r\n\r\n", 4);
    return true;
}

bool TBalizas::Guarda_WPT(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    // Written through a temporary name: a failed or cut save leaves the old file whole.
    TFicheroOLM file;
    if (!file.Abre(name, kFichEscribe | kFichTexto | kFichTemporal)) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, nombre.c_str());
        return false;
    }
    if (!Graba_WPT(file, error, monitor)) {
        file.Cierra_Sin_Sustituir();
        return false;
    }
    // Closing can still fail, so its result is checked before the list takes the new name and
    // counts as saved.
    if (!file.Cierra()) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, name.c_str());
        return false;
    }
    nombre = name;
    TeGuarde();
    return true;
}
