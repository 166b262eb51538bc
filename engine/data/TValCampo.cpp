/*
 * Turns field values into display text, choice lists and painted cells, choosing the treatment by
 * the field's magnitude. Prepara_String_Campo writes colours and yes/no values directly and sends
 * the rest through the units service for conversion, decimals and unit name. Get_Lista_Campo
 * offers scales or preset colours, and Hay_Lista_Campo answers by building that list and dropping
 * it. PintaPropiedad draws colours and symbols, reading the value itself when none is given and
 * finding pictures through a lookup that is swapped atomically.
 */
#include "data/TValCampo.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <new>

#include "base/LineasIdioma.h"
#include "base/TColoresIG.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "data/TElementoGPS.h"
#include "graphics/DibIGyMask.h"
#include "graphics/IDC.h"
#include "graphics/IDCcoord.h"

namespace {

// The symbol pictures' lookup; set once the icon cache exists, read by painting threads.
std::atomic<TBuscaIconoSimbolo> busca_icono_simbolo{nullptr};

// Magnitudes whose text the element writes itself.
bool Texto_Propio(TEnumTipoMagnitudes m)
{
    // Prepara_String_Campo returns at once for these, leaving the text as the caller set it.
    return m == TM_NADA_10 || m == TM_NADA_18 || m == 26;
}

constexpr TEnumTipoMagnitudes kMagnitudColor = TM_SIN_UNIDAD;
constexpr TEnumTipoMagnitudes kMagnitudSiNo = TM_SIN_UNIDAD_22;
constexpr TEnumTipoMagnitudes kMagnitudSimbolo = TM_NADA_19;
// The fields of the distance ahead: to the next waypoint and to the destination.
constexpr TEnumCampo kDistanciaSiguiente = 300;
constexpr TEnumCampo kDistanciaDestino = 301;
// The HDOP field, always without decimals.
constexpr TEnumCampo kCampoHDOP = 152;

// A language text; the missing-line text without tables.
const char* Texto(const TLineaIdioma& linea)
{
    return Idioma_GPS ? Idioma_GPS->Texto(linea) : kLineaInexistente;
}

// A double as a 64-bit integer, truncated toward zero and kept within the type (NaN gives 0).
int64_t Entero64(double x)
{
    if (!(x == x)) return 0;
    // The bounds lie just inside the 64-bit range, so the cast below cannot overflow; values
    // beyond them jump to the type's limit.
    if (x >= 9.2e18) return INT64_MAX;
    if (x <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(x);
}

// The same within 32 bits.
int32_t Entero32(double x)
{
    const int64_t v = Entero64(x);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// x appended with d decimals, further digits cut.
void Escribe(DString& text, double x, int d)
{
    // The precision is set on a scratch string, so the caller's text keeps its own setting.
    DString numero;
    numero.SetPrecision_Floats(d);
    numero << x;
    text << numero;
}

// The label of scale number n: its metres per pixel, then the scale ratio and how it compares
// with the view, or the current-scale mark.
DString Etiqueta_Escala(int64_t n, bool actual, double metros_pixel_vista)
{
    // The scale number is metres per pixel times 10000: 50000 is labelled as 5 metres per pixel
    // and 1:50000.
    const double mpp = static_cast<double>(n) * 0.0001;
    DString t;
    // Small scales get more decimals: 5 has none, 2 has one and 0.5 has two.
    Escribe(t, mpp, mpp > 4 ? 0 : mpp > 1 ? 1 : 2);
    t << " m/pix   ";
    if (actual) {
        t << Texto(kIdiEscalaActual);
        return t;
    }
    DString ratio;
    ratio.Dsprintf("1:%lld", static_cast<long long>(n));
    t << ratio;
    // Without a view the value is 0, and the comparison is left out.
    if (metros_pixel_vista > 0.00001)
        t << " (" << Texto(metros_pixel_vista > mpp ? kIdiEscalaMasDetalle : kIdiEscalaMenosDetalle) << ")";
    return t;
}

// Appends an entry to an owning list.
void Anyade(VectorP<TValCampo>& list, double number, const char* text)
{
    list.Inserta_En(Verifica_Ptr(new (std::nothrow) TValCampo(number, text, nullptr)));
}

// Empties list and fills it with the scale choices: none, the field's value, the view's scale
// (metres per pixel; 0 when there is no view) and the twelve fixed scales.
void Lista_Escalas(double valor, double metros_pixel_vista, VectorP<TValCampo>& list)
{
    list.Vacia(true);
    Anyade(list, 0, Texto(kIdiSinEscala));
    if (valor > 0.00000001) {
        // Cut to a whole scale number for the label only; the entry itself keeps the exact value.
        const int64_t n = Entero64(valor * 10000);
        Anyade(list, valor, Etiqueta_Escala(n, false, metros_pixel_vista).c_str());
    }
    if (metros_pixel_vista > 0.0000001) {
        const int64_t n = Entero64(metros_pixel_vista * 10000);
        Anyade(list, metros_pixel_vista, Etiqueta_Escala(n, true, metros_pixel_vista).c_str());
    }
    // Four steps of three factors, from 1:5000000 (500 metres per pixel) down to 1:1000 (0.1).
    for (int64_t paso = 1000000; paso >= 1000; paso /= 10) {
        for (int k : {5, 2, 1}) {
            const int64_t n = k * paso;
            Anyade(list, static_cast<double>(n) * 0.0001, Etiqueta_Escala(n, false, metros_pixel_vista).c_str());
        }
    }
}

// The metres per pixel of the view: 1 over its scale when that exceeds 1e-6; 0 without a view.
double Metros_Pixel_Vista(IDCcoord* view)
{
    if (view == nullptr) return 0;
    const double escala = view->Escala();
    // The lower bound also avoids dividing by zero.
    return escala > 0.000001 ? 1 / escala : 0;
}

// Fills r with colour: brush, then rectangle.
void Rellena(IDC& dc, const TRectIG& r, const TColorIG& colour)
{
    dc.SetBrush(colour);
    dc.Rectangle(r);
}

}  // namespace

TBuscaIconoSimbolo Set_Busca_Icono_Simbolo(TBuscaIconoSimbolo lookup)
{
    // Returns the previous lookup, so a caller can put it back.
    return busca_icono_simbolo.exchange(lookup);
}

TValCampo::TValCampo() : imagen(nullptr), objeto(nullptr), tipo(0), numero(0), unidad(UNI_NINGUNA) {}

TValCampo::TValCampo(double number, const char* text, TDibIGyMask* picture)
    : imagen(picture), objeto(nullptr), tipo(0), numero(number), texto(text), unidad(UNI_NINGUNA)
{
}

void TValCampo::SetDouble(double number)
{
    // The text is not touched, so a caller that wants one sets it separately, as the on-road
    // fields of the leg page do.
    numero = number;
    tipo = 1;
}

void TValCampo::SetString(const char* text)
{
    texto = text;
    tipo = 2;
}

int32_t TValCampo::AsInteger() const
{
    return Entero32(numero);
}

// A selection sort by text, in place. It takes quadratic time, and entries with equal text may
// change their relative order.
void TValCampo::OrdenaValCampo(VectorP<TValCampo>& list)
{
    const int n = list.Num();
    for (int i = 0; i < n; ++i) {
        int menor = i;
        for (int j = i + 1; j < n; ++j)
            if (list[j].texto < list[menor].texto) menor = j;
        if (menor != i) list.Intercambia(i, menor);
    }
}

void TElementoGPS::Prepara_String_Campo(TEnumCampo field, TValCampo& value, bool keep_units, bool with_unit)
{
    // Asks the global function, not the element's virtual method of the same name, so an override
    // in a derived element has no effect here.
    const TEnumTipoMagnitudes m = ::Magnitud_Campo(field);
    if (Texto_Propio(m)) return;
    if (m == kMagnitudColor) {
        // The lowest byte is red: 33023 (0x80FF) gives "rgb=255,128,0". Going through 64 bits lets
        // a negative number keep its low 32 bits instead of being clamped.
        const uint32_t c = static_cast<uint32_t>(Entero64(value.numero));
        value.texto = "rgb=";
        value.texto << static_cast<int>(c & 0xFF) << ',' << static_cast<int>((c >> 8) & 0xFF) << ','
                    << static_cast<int>((c >> 16) & 0xFF);
        return;
    }
    if (m == kMagnitudSiNo) {
        value.texto = Texto(value.numero > 0.5 ? kIdiBotonSi : kIdiBotonNo);
        // The words are button captions, and their ampersand does not belong in a value.
        value.texto.Elimina_Umpersand();
        return;
    }
    if (!Unidades || Unidades->IsMagnitudeString(m)) return;
    // A magnitude without a unit in the units service (27) keeps its text, as an unknown one.
    try {
        const char* nombre_unidad = Unidades->Nombre_Unidad_Mag(m);
        const bool adelante = field == kDistanciaSiguiente || field == kDistanciaDestino;
        double x = value.numero;
        // Together with the cut to hundreds further down, this rounds almost to the nearest
        // hundred: 560 becomes 609 and shows 600, while 540 becomes 589 and shows 500. Only the
        // copy x is raised; value.numero is not.
        if (adelante && value.unidad == UNI_METRO && x > 500) x += 49;
        TEnumUnidades unidad = value.unidad;
        if (!keep_units) {
            unidad = Unidad_Por_Defecto_Campo(field);
            if (adelante && unidad == UNI_METRO && x > 1000) unidad = UNI_KM;
            if (unidad == UNI_HORA) {
                // Tested on the number before conversion: 90 selects seconds, 1800 minutes, and
                // 5000 stays in hours.
                if (x < 120) unidad = UNI_SEGUNDO;
                else if (x < 4000) unidad = UNI_MINUTO;
            }
            const TEnumUnidades internacional = Unidades->Unidad_Internacional(m);
            // The number is taken to be in the magnitude's international unit, whatever
            // value.unidad says. Since value.numero is replaced by the converted one, a second
            // call without keep_units would convert it again.
            x = Unidades->Convierte(x, m, internacional, unidad);
            value.numero = Unidades->Convierte(value.numero, m, internacional, unidad);
            value.unidad = unidad;
            nombre_unidad = Unidades->Nombre_Unidad(unidad, false);
        }
        // Built aside and assigned only at the end, so an exception from the units service leaves
        // value.texto as it was.
        DString texto;
        if (m == TM_ESCALA_MAPA && Unidades->Unidad_Por_Defecto(m) == UNI_ESCALA) texto = "1:";
        int decimales = Unidades->Decimales_Display(m);
        const int cifras = Unidades->Cifras_Display(m);
        if (m == TM_VELOCIDAD && x > 10) decimales = 0;
        if ((m == TM_DISTANCIA || m == TM_DISTANCIA_CORTA) && x > 1) {
            const double entera = std::floor(x);
            // Counts the digits before the point to show about four figures: 5.5 has one and gets
            // three decimals, 12.3 gets two, 1234 none. Metres are then held to one. Since x is
            // above 1 here, the logarithm never sees zero.
            const int n = entera <= 0.01 ? 1 : static_cast<int>(std::log10(entera)) + 1;
            decimales = 4 - n < 0 ? 0 : 4 - n > 3 ? 3 : 4 - n;
            if (unidad == UNI_METRO && decimales > 1) decimales = 1;
        }
        if (adelante) {
            // Overrides the decimals chosen above for distances ahead. In metres 347 becomes 340
            // and 609 becomes 600; in other units one decimal is shown below the threshold.
            decimales = 0;
            const double umbral = Config && Config->TiempoReal.OffRoadOnRoadMode.GetValor() != 0 ? 5 : 1000;
            if (unidad == UNI_METRO) {
                if (x > 500) x = std::floor(x / 100) * 100;
                else if (x > 99) x = std::floor(x / 10) * 10;
            } else if (x < umbral) {
                decimales = 1;
            }
        }
        if (field == kCampoHDOP) decimales = 0;
        if (cifras < 1) {
            if (m == TM_ESCALA_MAPA) {
                if (x < 1) decimales = 2;
                else if (x < 10) decimales = 1;
            }
            // Escribe cuts digits instead of rounding, so the small addition keeps 6.9999 from
            // showing as 6; it is not full rounding, as 12.5 still shows 12.
            Escribe(texto, decimales == 0 ? x + 0.1 : x, decimales);
            const int largo = texto.strlen();
            // Drops a lone zero decimal, so "5.0" becomes "5" and "5.2" stays.
            if (decimales == 1 && largo > 2 && texto[largo - 2] == '.' && texto[largo - 1] == '0')
                texto = texto.Mid(0, largo - 2);
        } else {
            char digitos[24];
            // Magnitudes with a fixed digit count are padded with zeros: 42 with four digits gives
            // "0042".
            std::snprintf(digitos, sizeof digitos, "%0*d", cifras, static_cast<int>(Entero32(x)));
            texto << digitos;
        }
        if (with_unit) texto << ' ' << nombre_unidad;
        value.texto = texto;
    } catch (const char*) {
    }
}

bool TElementoGPS::Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list)
{
    const TEnumTipoMagnitudes m = Magnitud_Campo(field);
    if (m == TM_ESCALA_MAPA) {
        TValCampo actual;
        // Internal units are kept, because Lista_Escalas needs the plain metres per pixel and not
        // a converted figure.
        Retorna_Val_Campo_Global(field, actual, true, false);
        Lista_Escalas(actual.numero, Metros_Pixel_Vista(view), list);
        return true;
    }
    if (m == kMagnitudColor) {
        // Adds to what the list already holds, unlike the scale branch, which empties it first.
        for (int i = 0; i < TColoresIG::num_colores_predeterminados; ++i)
            Anyade(list, TColoresIG::predeterminados[i].color, "");
        return true;
    }
    return false;
}

bool TElementoGPS::Hay_Lista_Campo(TEnumCampo field)
{
    // Builds the real list with a null view and frees it on return, so overrides of
    // Get_Lista_Campo must accept a null view.
    VectorP<TValCampo> lista(10, 10, true);
    return Get_Lista_Campo(nullptr, field, lista);
}

bool TElementoGPS::HayPintaPropiedad(TEnumCampo field)
{
    const TEnumTipoMagnitudes m = Magnitud_Campo(field);
    return m == kMagnitudColor || m == kMagnitudSimbolo;
}

bool TElementoGPS::PintaPropiedad(IDC& dc, TRectIG& rect, TColorIG& background, TEnumCampo field, TValCampo* value)
{
    if (!HayPintaPropiedad(field)) return false;
    TValCampo propio;
    if (value == nullptr) {
        if (!Retorna_Val_Campo_Global(field, propio, false, true)) return false;
        // Points at the local value, which lives until the method returns.
        value = &propio;
    }
    const TEnumTipoMagnitudes m = Magnitud_Campo(field);
    if (m == kMagnitudColor) {
        Rellena(dc, rect, TColorIG(static_cast<int>(static_cast<uint32_t>(Entero64(value->numero)))));
        return true;
    }
    if (m != kMagnitudSimbolo) return false;
    // Painted first, so the background shows through wherever the masked picture does not cover
    // it.
    Rellena(dc, rect, background);
    // Loaded once into a local, so a lookup replaced by another thread cannot turn null between
    // the test and the call.
    const TBuscaIconoSimbolo busca = busca_icono_simbolo.load();
    TDibIGyMask* imagen = busca ? busca(value->texto.c_str()) : nullptr;
    // A picture without pixels is painted as none.
    if (imagen != nullptr && (imagen->Width() < 1 || imagen->Height() < 1)) imagen = nullptr;
    int x = rect.left;
    if (imagen != nullptr) {
        const int w = imagen->Width();
        const int h = imagen->Height();
        const int alto = rect.bottom - rect.top;
        TRectIG destino;
        if (alto >= h) {
            destino = TRectIG(rect.left + 1, rect.top + 1, rect.left + 1 + w, rect.top + 1 + h);
        } else {
            // A picture taller than the cell is shrunk to its height with its proportions kept: 48
            // by 32 in a cell 16 high becomes 24 by 16. The product is taken in 64 bits so it
            // cannot overflow.
            const int ancho = static_cast<int>(static_cast<int64_t>(w) * alto / h);
            destino = TRectIG(rect.left, rect.top, rect.left + ancho, rect.top + alto);
        }
        dc.StretchDIBits_Mask(destino, TRectIG(0, 0, w, h), *imagen);
        x = destino.right + 3;
    }
    TStringNomFitx nombre(value->texto.c_str());
    // The value is a file name; its extension is dropped from the caption, which starts at the
    // left edge when there is no picture.
    nombre.Elimina_Ultima_Extension();
    TRectIG caja(x, rect.top + 1, rect.right, rect.bottom - 1);
    dc.DrawTextW(nombre.c_str(), -1, caja, 8);
    return true;
}
