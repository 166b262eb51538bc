// Units of measure: every quantity is kept in the metric unit of its magnitude and goes through
// TUnidades only to be shown or typed in the unit the user chose (settings section "Units").
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/Vector.h"

// Unit codes, grouped by magnitude in blocks of ten. The numbers are stored in settings and files.
enum TEnumUnidades : int32_t {
    UNI_USUARIO = -1,          // stands for the user's unit of a magnitude where a unit is asked
    UNI_NINGUNA = 0,           // no unit
    UNI_METRO = 10,
    UNI_KM = 11,
    UNI_MILLA = 12,
    UNI_MILLA_NAUTICA = 13,
    UNI_PIE = 14,
    UNI_BRAZA = 15,
    UNI_M_S = 20,
    UNI_KM_H = 21,
    UNI_MPH = 22,
    UNI_NUDO = 23,
    UNI_PIE_MIN = 24,
    UNI_M_MIN = 25,
    UNI_M_H = 26,
    UNI_MIN_KM = 27,           // a pace: the inverse of a speed
    UNI_CELSIUS = 30,
    UNI_FAHRENHEIT = 31,
    UNI_KELVIN = 32,
    UNI_GRADO = 40,
    UNI_RADIAN = 41,
    UNI_M_S2 = 50,
    UNI_G = 51,
    UNI_KM_H_S = 52,
    UNI_CENT_M_S2 = 53,
    UNI_VATIO = 60,
    UNI_RATIO = 70,            // a plain ratio, no name
    UNI_PORCENTAJE = 71,
    UNI_M_PIXEL = 80,
    UNI_ESCALA = 81,           // the map scale as 1:n of the screen
    UNI_PIXEL_M = 82,          // the inverse of m/pixel
    UNI_VACIA_90 = 90,
    UNI_SEGUNDO = 100,
    UNI_MINUTO = 101,
    UNI_HORA = 102,
    UNI_M2 = 110,
    UNI_HECTAREA = 111,
    UNI_KM2 = 112,
    UNI_VACIA_120 = 120,
    UNI_VACIA_121 = 121,
    UNI_VACIA_122 = 122,
    UNI_JULIO = 130,
    UNI_KJ = 131,
    UNI_CALORIA = 132,
    UNI_KCAL = 133,
    UNI_MJ = 134,
    UNI_KWH = 135,
    UNI_KG = 140,
    UNI_MB = 150,
};

// Magnitudes 0 to 31. Those not named here (16, 26, 27, 30) have no unit.
enum TEnumTipoMagnitudes : int32_t {
    TM_NADA = 0,               // shown as text
    TM_DISTANCIA = 1,
    TM_ALTURA = 2,
    TM_VELOCIDAD = 3,
    TM_VARIO = 4,              // vertical speed
    TM_TEMPERATURA = 5,
    TM_ANGULO = 6,
    TM_ACELERACION = 7,
    TM_DISTANCIA_CORTA = 8,
    TM_POTENCIA = 9,
    TM_NADA_10 = 10,
    TM_RATIO = 11,
    TM_PORCENTAJE = 12,
    TM_ESCALA_MAPA = 13,
    TM_SIN_UNIDAD = 14,
    TM_TIEMPO = 15,
    TM_AREA = 17,
    TM_NADA_18 = 18,
    TM_NADA_19 = 19,
    TM_SIN_UNIDAD_20 = 20,
    TM_SIN_UNIDAD_21 = 21,
    TM_SIN_UNIDAD_22 = 22,
    TM_ENERGIA = 23,
    TM_MASA = 24,
    TM_NADA_25 = 25,
    TM_TEXTO_28 = 28,          // shown as text
    TM_TEXTO_29 = 29,          // shown as text
    TM_TAMANYO_DATOS = 31,
};

// Number of magnitude codes (0 to 31).
constexpr int kNumMagnitudes = 32;

// Conversions, names, decimals, parsing and lists of units. It keeps no state: the user's units
// are read from the settings object on each call. Misuse (a magnitude without unit, a code that
// is no unit) throws the text "Error".
class TUnidades {
public:
    // The user's unit of m: its setting plus the magnitude's base, or the default unit when the
    // setting holds -1 or names a unit outside the magnitude's list (logged once per value); the
    // fixed unit of a magnitude without setting. Throws for 16, 26 to 30 and outside 0 to 31.
    TEnumUnidades Unidad_Por_Defecto(TEnumTipoMagnitudes m) const;
    // Stores u as the user's unit of m when u is in m's list; nothing otherwise or without setting.
    void Cambia_Default_Unit(TEnumTipoMagnitudes m, TEnumUnidades u) const;
    // The international unit of m; 0 outside the table.
    TEnumUnidades Unidad_Internacional(TEnumTipoMagnitudes m) const;
    // The unit of m in IGC flight files; 0 outside the table.
    TEnumUnidades Unidad_Standard_IGC(TEnumTipoMagnitudes m) const;
    // True for the magnitudes shown as texts: 0, 28 and 29.
    bool IsMagnitudeString(TEnumTipoMagnitudes m) const;

    // The name of u; list_form matters only for the map scale 81. Throws for a code that is no unit.
    const char* Nombre_Unidad(TEnumUnidades u, bool list_form) const;
    // The name of the user's unit of m, not in list form.
    const char* Nombre_Unidad_Mag(TEnumTipoMagnitudes m) const;
    // The unit whose name equals name exactly (case counts); 0 for an empty or unknown name.
    TEnumUnidades Busca_Unidad(const char* name) const;

    // v expressed in from, converted to to.
    double Convierte(double v, TEnumTipoMagnitudes m, TEnumUnidades from, TEnumUnidades to) const;
    // v expressed in u (the user's unit of m for UNI_USUARIO) in the metric unit of m.
    double Convierte_a_Metrico(double v, TEnumTipoMagnitudes m, TEnumUnidades u) const;
    // The metric value v in the user's unit of m; angles are first brought into one turn.
    double Convierte_a_Usuario(double v, TEnumTipoMagnitudes m) const;
    // A number followed by an optional unit name, in the user's unit of m. valido, when given,
    // is false when the number has no digit or the name is no unit of m's block of ten.
    double Lee_String_Unit(TEnumTipoMagnitudes m, const DString& text, bool* valido = nullptr) const;
    // A metric distance v as a readable number: v gets the number in the user's distance unit (or
    // short-distance unit when short_allowed and the distance is at most 2.1 units), u that
    // unit, text the number (mode 1: a round value near it) and, with with_name, the unit's name.
    void Convierte_a_Longitud_Oportuna(double& v, TEnumUnidades& u, DString& text, bool short_allowed,
                                       int mode, bool with_name) const;

    // The decimals to show in the user's unit of m.
    int Decimales_Display(TEnumTipoMagnitudes m) const;
    // The integer digits to show in the user's unit of m: 3 for degrees, otherwise 0.
    int Cifras_Display(TEnumTipoMagnitudes m) const;

    // Appends the units offered for m, in list order (nothing for a magnitude without list).
    void Rellena_Lista_Combo(Vector<TEnumUnidades>& list, TEnumTipoMagnitudes m) const;
    // Appends the list-form names of the same units.
    void Rellena_Lista_Combo(Vector<DString>& list, TEnumTipoMagnitudes m) const;

private:
    // The decimals of unit u shown for magnitude m.
    int Decimales_Display(TEnumUnidades u, TEnumTipoMagnitudes m) const;
    // The integer digits of unit u.
    int Cifras_Display(TEnumUnidades u) const;
    // The size of one u in the metric unit of its block. Throws for codes without a factor, the
    // temperatures included.
    double Factor_Conversion_Unidad(TEnumUnidades u) const;
    // True for the units that measure the inverse of their magnitude: 27 and 82.
    bool Conversion_Unidad_Inversa(TEnumUnidades u) const;
    // v becomes 1/v (0 when |v| <= 1e-5) for an inverse unit; unchanged otherwise.
    void Invierte_Valor(double& v, TEnumUnidades u) const;
    // A temperature in kelvin in the user's temperature unit.
    double Convierte_a_Usuario_Temp(double kelvin) const;
};

// The engine's units object: created at library load, ended by the facade.
extern TUnidades* Unidades;
