/*
 * Turns the receiver's sentences into a list of satellites and paints that list. Lee_Satelites
 * empties the list and hands the text to Lee_Sirf or Lee_NMEA; both cut sentences into fields with
 * TCampos, convert them with Entero and Numero and append through Anyade. Pinta divides its
 * rectangle into three areas and gives each to its own painter. The painters read the list, the
 * flags and the PDOP as the last reading left them, and the sky painter also loads its background
 * picture when it first needs it.
 */
#include "core/TMapaSatelites.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "graphics/IDC.h"
#include "platform/gdi/GdiTypes.h"

namespace {

constexpr char kMarcaSirf[] = "$OLMSIRFGSV";
constexpr char kMarcaGSV[] = "$GPGSV";
constexpr char kMarcaGSA[] = "$GPGSA";
// The sky picture, in the symbols folder beside the program.
constexpr char kFicheroFondo[] = "symbols\\internal\\satelites.bmp";

const TColorIG kBlanco(255, 255, 255);
const TColorIG kNegro(0, 0, 0);
const TColorIG kVioleta(199, 158, 243);
const TColorIG kAzulOscuro(0, 0, 160);
const TColorIG kVerde(0, 200, 0);

// The fields of one sentence: [inicio, fin) split at ",", empty fields kept.
class TCampos {
public:
    TCampos(const char* inicio, const char* fin) : actual(inicio), fin(fin) {}
    // The next field into [a, b); false past the last one.
    bool Siguiente(const char*& a, const char*& b)
    {
        if (acabado) return false;
        a = actual;
        const void* coma = std::memchr(actual, ',', static_cast<size_t>(fin - actual));
        b = coma ? static_cast<const char*>(coma) : fin;
        if (coma) actual = b + 1;
        else acabado = true;
        return true;
    }

private:
    const char* actual;
    const char* fin;
    // Needed besides actual, because a text that ends in a comma still has an empty field to give:
    // "7," yields "7", then an empty field, then false.
    bool acabado = false;
};

// A field copied and closed, so a number read from it never runs into the next field.
struct TCampo {
    TCampo(const char* a, const char* b)
    {
        // A field longer than 39 characters is cut, which leaves room for the closing zero.
        const size_t n = std::min<size_t>(static_cast<size_t>(b - a), sizeof texto - 1);
        std::memcpy(texto, a, n);
        texto[n] = 0;
    }
    char texto[40];
};

// The integer a field begins with (digits up to a "*" checksum and the like); 0 when empty,
// limited to the 32-bit range.
int32_t Entero(const char* a, const char* b)
{
    if (a == b) return 0;
    const TCampo c(a, b);
    // Read in 64 bits, so that a value too large for 32 bits reaches the two limits below instead
    // of wrapping.
    const long long v = std::strtoll(c.texto, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The number a field begins with; 0 when empty or not finite.
double Numero(const char* a, const char* b)
{
    if (a == b) return 0;
    const TCampo c(a, b);
    const double v = std::strtod(c.texto, nullptr);
    // strtod also accepts words such as "nan" and "inf", which would otherwise spread into the
    // drawing arithmetic.
    return std::isfinite(v) ? v : 0;
}

// The end of the sentence that starts at p: the first CR or LF, and with otro_dolar the next "$"
// after its own, else the end of the text.
const char* Fin_Sentencia(const char* p, bool otro_dolar)
{
    // Starting one past p keeps the sentence's own "$" from ending it, and makes the result lie
    // beyond p, so the search loop in Lee_NMEA moves forward. p must not point at the closing
    // zero.
    const char* q = p + 1;
    while (*q && *q != '\r' && *q != '\n' && !(otro_dolar && *q == '$')) ++q;
    return q;
}

// The label of a satellite: two digits, a leading "0" below 10.
void Etiqueta(int32_t prn, char (&texto)[16])
{
    if (prn >= 0 && prn < 10) std::snprintf(texto, sizeof texto, "0%d", int(prn));
    else std::snprintf(texto, sizeof texto, "%d", int(prn));
}

// Draws text with its top-left corner at (x, y) on one line, never held back by the labels of the
// map.
void Texto_En(IDC& dc, int x, int y, const char* texto)
{
    // Measured in dc's current font, so the caller selects the font first.
    const TSizeIG t = dc.GetTextExtent(texto);
    TRectIG r(x, y, x + t.cx, y + t.cy);
    dc.DrawTextW(texto, -1, r, int(plat::DT_SINGLELINE));
}

void Rellena_Blanco(IDC& dc, const TRectIG& rect)
{
    // The pen is white as well, so the rectangle shows no border.
    dc.SetPen(kBlanco, 1, 0);
    dc.SetBrush(kBlanco);
    dc.SetBkColor(kBlanco);
    dc.Rectangle(rect);
}

}  // namespace

TMapaSatelites::TMapaSatelites() : satelites(12, 12, true) {}

TMapaSatelites::~TMapaSatelites()
{
    satelites.Vacia(true);
    fondo.Deletea();
}

void TMapaSatelites::Anyade(int32_t prn, double elevacion, double azimut, double intensidad, bool usado)
{
    // An empty group, or one of no satellite, is no satellite.
    if (prn <= 0) return;
    auto* s = new TInfoSatelite();
    s->PRN = prn;
    s->elevacion = elevacion;
    s->azimut = azimut;
    s->intensidad = intensidad;
    s->usado = usado ? 1 : 0;
    satelites.Inserta_En(s);
}

void TMapaSatelites::Lee_Satelites(const DString& texto, bool fix_, bool hay_datos_, float dilucion)
{
    // A starting value on the NMEA path, where a complete GSA sentence replaces it; the
    // "$OLMSIRFGSV" path keeps it.
    fix = fix_ ? 1 : 0;
    hay_datos = hay_datos_ ? 1 : 0;
    satelites.Vacia(true);
    const char* t = texto.c_str();
    const char* sirf = std::strstr(t, kMarcaSirf);
    if (sirf) Lee_Sirf(t, static_cast<int>(sirf - t), dilucion);
    else Lee_NMEA(t);
}

void TMapaSatelites::Lee_Sirf(const char* texto, int inicio, float dilucion)
{
    const char* p = texto + inicio;
    const char* fin = Fin_Sentencia(p, false);
    // Starts at 1 because n commas separate n + 1 words.
    int palabras = 1;
    for (const char* q = p; q < fin; ++q)
        if (*q == ',') ++palabras;
    if (palabras >= 3) {
        TCampos campos(p, fin);
        const char *a = nullptr, *b = nullptr;
        // The first two words are passed over; the third stays in a and b and gives the number of
        // satellites.
        campos.Siguiente(a, b);
        campos.Siguiente(a, b);
        campos.Siguiente(a, b);
        const int32_t n = Entero(a, b);
        // The announced count is limited to the whole groups of five present: 12 words hold (12 -
        // 3) / 5 = 1 group even if the count says 2. An empty or negative count reads none.
        const int32_t leidos = std::min<int32_t>(n, (palabras - 3) / 5);
        for (int32_t j = 0; j < leidos; ++j) {
            const char* c[5][2] = {};
            for (auto& campo : c) campos.Siguiente(campo[0], campo[1]);
            // A group is number, elevation, azimuth, strength and used flag. The strength is taken
            // as it comes, not doubled as in Lee_NMEA.
            Anyade(Entero(c[0][0], c[0][1]), Numero(c[1][0], c[1][1]), Numero(c[2][0], c[2][1]),
                   Numero(c[3][0], c[3][1]), Entero(c[4][0], c[4][1]) != 0);
        }
    }
    // Set even when the line was too short to hold satellites.
    PDOP = dilucion;
    HDOP = dilucion;
}

void TMapaSatelites::Lee_NMEA(const char* texto)
{
    for (const char* p = std::strstr(texto, kMarcaGSV); p; p = std::strstr(p, kMarcaGSV)) {
        // A "$" also ends the sentence, so sentences that follow each other without a line break
        // are still separated.
        const char* fin = Fin_Sentencia(p, true);
        TCampos campos(p, fin);
        const char* c[4][2] = {};
        const char *a = nullptr, *b = nullptr;
        int palabra = 0;
        while (campos.Siguiente(a, b)) {
            // Words 0 to 3 are the sentence's header, and groups of four follow: word 9 gives k =
            // 1, the elevation of the second satellite. A group is added at its fourth word, so an
            // incomplete last group adds nothing.
            if (palabra >= 4) {
                const int k = (palabra - 4) % 4;
                c[k][0] = a;
                c[k][1] = b;
                if (k == 3) {
                    // The signal-to-noise ratio in dB, doubled, gives the bar.
                    const double snr = Numero(c[3][0], c[3][1]);
                    // A ratio of 30 gives 60, and 50 or more gives the full 100. GSV does not say
                    // which satellites are used, so they enter as unused until the GSA sentence
                    // marks them.
                    Anyade(Entero(c[0][0], c[0][1]), Numero(c[1][0], c[1][1]), Numero(c[2][0], c[2][1]),
                           std::min(2 * snr, 100.0), false);
                }
            }
            ++palabra;
        }
        p = fin;
    }
    // Read after the GSV loop because it marks satellites already in the list; a number not found
    // there is ignored.
    const char* gsa = std::strstr(texto, kMarcaGSA);
    if (!gsa) return;
    const char* fin = Fin_Sentencia(gsa, true);
    const char* c[18][2] = {};
    int palabras = 0;
    {
        TCampos campos(gsa, fin);
        const char *a = nullptr, *b = nullptr;
        while (palabras < 18 && campos.Siguiente(a, b)) {
            c[palabras][0] = a;
            c[palabras][1] = b;
            ++palabras;
        }
    }
    // A shorter sentence changes nothing: the caller's fix flag stands and no satellite is marked
    // as used.
    if (palabras < 18) return;
    const int32_t modo = Entero(c[2][0], c[2][1]);
    fix = modo > 1 ? 1 : 0;
    fix_3d = modo == 3 ? 1 : 0;
    PDOP = Numero(c[15][0], c[15][1]);
    HDOP = Numero(c[16][0], c[16][1]);
    // The last word can carry the checksum; "1.8*33" is read as 1.8.
    VDOP = Numero(c[17][0], c[17][1]);
    for (int w = 3; w <= 14; ++w) {
        // Words 3 to 14 are twelve places for used satellites, and places not needed come empty.
        if (c[w][0] == c[w][1]) continue;
        const int32_t prn = Entero(c[w][0], c[w][1]);
        for (int i = 0; i < satelites.Num(); ++i)
            if (satelites[i].PRN == prn) satelites[i].usado = 1;
    }
}

TPointIG TMapaSatelites::Posicion_Cielo(int cx, int cy, int r, double elevacion, double azimut)
{
    // Non-finite input is replaced because converting it to an integer pixel would be undefined;
    // such an elevation falls on the horizon.
    const double e = std::isfinite(elevacion) ? std::min(90.0, std::max(0.0, elevacion)) : 0.0;
    const double az = std::isfinite(azimut) ? azimut : 0.0;
    // Turns a compass bearing, clockwise from north, into an angle counted anticlockwise from
    // east. With centre (100, 100), r 90, elevation 30 and azimuth 90, the angle is 0 and the
    // distance 60, giving (160, 100). The zenith falls on the centre and the horizon on the
    // circle; the sine is subtracted because y grows downwards.
    const double angulo = M_PI / 2 - az * M_PI / 180;
    const double radio = (90 - e) * r / 90;
    return TPointIG(static_cast<int>(cx + std::cos(angulo) * radio), static_cast<int>(cy - std::sin(angulo) * radio));
}

void TMapaSatelites::Pinta(IDC& dc, TRectIG& rect, bool)
{
    const int x = rect.left, y = rect.top, w = rect.Width(), h = rect.Height();
    TRectIG cielo, valores, barras;
    // A square counts as portrait. An area of 200 by 300 gives the sky the top 150 pixels, the
    // text 30 and the bars the last 120; in landscape the text and bars share the left half.
    if (w <= h) {
        cielo = TRectIG(x, y, x + w, y + h / 2);
        valores = TRectIG(x, y + h / 2, x + w, y + h / 2 + 30);
        barras = TRectIG(x, y + h / 2 + 30, x + w, y + h);
    } else {
        valores = TRectIG(x, y, x + w / 2 - 1, y + 30);
        barras = TRectIG(x, y + 30, x + w / 2 - 1, y + h);
        cielo = TRectIG(x + w / 2 - 1, y, x + w, y + h);
    }
    dc.SetBrush(kBlanco);
    dc.SetPen(kBlanco, 1, 0);
    Pintar_Visor_Valores(dc, valores);
    Pinta_Barras_Intensidad(dc, barras);
    Pinta_Cielo_Satelites(dc, cielo);
}

void TMapaSatelites::Pintar_Visor_Valores(IDC& dc, TRectIG& rect)
{
    Rellena_Blanco(dc, rect);
    DString texto;
    // Decided first, so without data the fix flag does not matter.
    if (!hay_datos) {
        texto = Texto_Idioma_GPS(kIdiSatelitesSinDatos);
    } else if (!fix) {
        texto = Texto_Idioma_GPS(kIdiSatelitesSinFix);
    } else {
        texto = Texto_Idioma_GPS(kIdiSatelitesFix);
        texto << (fix_3d ? " 3D" : " 2D");
    }
    texto << "\r\nPDOP=" << PDOP;
    dc.SetTextColor(kNegro);
    dc.SetBkMode(plat::TRANSPARENT);
    TRectIG r = rect;
    dc.DrawTextW(texto.c_str(), -1, r, int(plat::DT_WORDBREAK));
}

void TMapaSatelites::Pinta_Barras_Intensidad(IDC& dc, TRectIG& rect)
{
    Rellena_Blanco(dc, rect);
    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 1.0);
    dc.SetTextColor(kNegro);
    dc.SetBkMode(plat::TRANSPARENT);
    // Two rows of six boxes, with 12 pixels of each row kept for the label. In an area of 300 by
    // 100 a cell is 50 by 50, and satellite 7 stands in the second column of the second row.
    const int ancho = rect.Width() / 6;
    const int fila = rect.Height() / 2;
    const int alto = fila - 12;
    for (int i = 0; i < 12; ++i) {
        const int left = rect.left + (i % 6) * ancho, top = rect.top + (i / 6) * fila;
        const TRectIG caja(left + 2, top + 2, left + ancho - 2, top + alto - 2);
        dc.SetPen(kBlanco, 1, 0);
        dc.SetBrush(kVioleta);
        dc.Rectangle(caja);
        // The loop goes on past the end of the list, so all twelve violet boxes are drawn.
        if (i >= satelites.Num()) continue;
        const TInfoSatelite& s = satelites[i];
        char etiqueta[16];
        Etiqueta(s.PRN, etiqueta);
        Texto_En(dc, caja.left + 2, caja.bottom, etiqueta);
        // Strengths from the "$OLMSIRFGSV" line arrive unlimited; without this a value above 100
        // would rise out of its box.
        const double intensidad = std::isfinite(s.intensidad) ? std::min(100.0, std::max(0.0, s.intensidad)) : 0.0;
        const int barra = static_cast<int>(std::floor(caja.Height() * intensidad * 0.01));
        if (barra <= 0) continue;
        dc.SetPen(kAzulOscuro, 1, 0);
        dc.SetBrush(s.usado ? kVerde : kAzulOscuro);
        dc.Rectangle(TRectIG(caja.left + 1, caja.bottom - barra, caja.right - 1, caja.bottom));
    }
}

void TMapaSatelites::Pinta_Cielo_Satelites(IDC& dc, TRectIG& rect)
{
    Rellena_Blanco(dc, rect);
    TRectIG r = rect;
    r.Inflate(-5, -5);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The inset and these 7 pixels leave room for the compass letters, which stand outside the
    // circle. In a very small area R can reach 0 or less, and the picture is then left out.
    const int R = std::min(r.Width(), r.Height()) / 2 - 7;
    // The failure flag spares a file access at each repaint when the picture cannot be read.
    if (fondo.Width() == 0 && !fondo_fallido) {
        TStringNomFitx nombre(kFicheroFondo);
        nombre.Set_Path_Exe();
        DString error;
        if (!fondo.ReadFile_BMP(nombre.c_str(), error, nullptr)) fondo_fallido = 1;
    }
    if (fondo.Width() != 0 && R > 0)
        dc.StretchDIBits(TRectIG(cx - R, cy - R, cx + R, cy + R), TRectIG(0, 0, fondo.Width(), fondo.AHeight()), fondo,
                         int(plat::SRCCOPY));
    dc.SetPen(kNegro, 1, plat::PS_DASH);
    // Half the radius is elevation 45, since (90 - 45) / 90 = 1/2; the full circle is the horizon.
    dc.Circle(TPointIG(cx, cy), R / 2.0);
    dc.Circle(TPointIG(cx, cy), R);
    dc.Line(cx - R, cy, cx + R, cy);
    dc.Line(cx, cy - R, cx, cy + R);

    dc.SetFont("Arial", 12, 0, 0, 0, 0, false, false, 1.0);
    dc.SetTextColor(kNegro);
    dc.SetBkColor(kBlanco);
    dc.SetBkMode(plat::TRANSPARENT);
    const TSizeIG n = dc.GetTextExtent("N"), s = dc.GetTextExtent("S"), w = dc.GetTextExtent("W"),
                  e = dc.GetTextExtent("E");
    Texto_En(dc, cx - n.cx / 2, cy - R - n.cy, "N");
    Texto_En(dc, cx - s.cx / 2 + 2, cy + R, "S");
    Texto_En(dc, cx - R - 3 - w.cx, cy - w.cy / 2, "W");
    Texto_En(dc, cx + R + 1, cy - e.cy / 2, "E");

    dc.SetFont("Arial", 11, 0, 0, 0, 0, false, false, 1.0);
    // Runs over the whole list, unlike the bars, which stop at twelve.
    for (int i = 0; i < satelites.Num(); ++i) {
        const TInfoSatelite& sat = satelites[i];
        const TPointIG p = Posicion_Cielo(cx, cy, R, sat.elevacion, sat.azimut);
        char etiqueta[16];
        Etiqueta(sat.PRN, etiqueta);
        const TSizeIG t = dc.GetTextExtent(etiqueta);
        // A satellite with signal gets white text on a solid dark blue ground, one without gets
        // plain black text. Both branches set colour and mode because dc keeps those of the
        // previous label.
        if (sat.intensidad > 0) {
            dc.SetTextColor(kBlanco);
            dc.SetBkColor(kAzulOscuro);
            dc.SetBkMode(plat::OPAQUE);
        } else {
            dc.SetTextColor(kNegro);
            dc.SetBkMode(plat::TRANSPARENT);
        }
        Texto_En(dc, p.x - t.cx / 2 + 3, p.y - t.cy / 2 + 3, etiqueta);
    }
}
