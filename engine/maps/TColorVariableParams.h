// Colour scales: a number turned into a colour between coloured stops. TColorVariableParams is
// the general scale (tracks, graphs); TColorVariableHipsometrico colours elevation models, one
// engine-wide instance read at start from ipsometric_colors.dat in the data folder, else its
// built-in scale. Every operation holds the scale's own lock.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "base/TThreadOLM.h"
#include "base/Vector.h"

// One stop of a scale. Its key is the absolute value when the flag is set, else the relative
// value; relative stops follow the scale's range.
struct TColorDeg {
    uint32_t color = 0xFFFFFF;  // 0x00BBGGRR
    double valor_abs = 0.0;
    double valor_rel = 0.0;
    bool absoluto = true;

    double Clave() const { return absoluto ? valor_abs : valor_rel; }
    bool operator<(const TColorDeg& o) const { return Clave() < o.Clave(); }
    bool operator==(const TColorDeg& o) const { return Clave() == o.Clave(); }
};

class TColorVariableParams {
public:
    // The general default scale: six relative stops, light blue to light red.
    TColorVariableParams();
    TColorVariableParams(const TColorVariableParams&) = delete;
    TColorVariableParams& operator=(const TColorVariableParams&) = delete;
    virtual ~TColorVariableParams();

    // Sets the range (the two values in either order) and spreads the relative stops over it.
    void Set_Rango(double a, double b);
    double Minimo() const { return minimo; }
    double Maximo() const { return maximo; }
    // The colour of a value, interpolated between the stops around it.
    uint32_t Get_Color(double value);
    // The same through the integer lookup tables (built when missing).
    uint32_t Get_Color_Int(int value);
    // Builds the lookup tables when missing.
    void Prepara_Tablas();
    // The track default: light blue, light cyan, yellow, light red.
    void Escala_Por_Defecto();
    // Reads a scale file; false with "Error opening " or "Version error in " and the file
    // name, or a text naming a value out of range. On failure the stops are emptied.
    bool Lee(const TStringNomFitx& name, DString& error);
    // Writes a scale file; false when it cannot be written.
    bool Guarda(const TStringNomFitx& name);

    // The number of stops, and one of them.
    int Num_Stops() const { return stops.Num(); }
    const TColorDeg& Stop(int i) const { return stops[i]; }
    // Inserts a stop at the place of its key; the scale owns it.
    void Anyade_Stop(TColorDeg* stop);
    // Removes every stop.
    void Vacia_Stops();

    // The scale's default stops (none in the general scale).
    virtual void Escala_Defecto();
    // Saves the scale where it belongs; false in the general scale.
    virtual bool Guarda_Defecto();

protected:
    // The lock every operation holds.
    TCriticalSection& Cerrojo() { return cerrojo; }

private:
    // The place of a new stop by the key search.
    int Posicion(const TColorDeg& stop) const;
    // Drops the lookup tables.
    void Borra_Tablas();
    // Re-sorts the stops by key.
    void Ordena();

    VectorPO<TColorDeg> stops;
    double maximo = 0.0;
    double minimo = 0.0;
    TCriticalSection cerrojo;
    // Lookup tables: per stop the components and the truncated key, per segment 65536 / length.
    std::vector<int32_t> tabla_r, tabla_g, tabla_b, tabla_clave, tabla_factor;
    bool tablas = false;
};

// The hypsometric scale of the elevation models.
class TColorVariableHipsometrico : public TColorVariableParams {
public:
    // The file the scale is kept in, in the data folder.
    static constexpr const char* kFichero = "ipsometric_colors.dat";

    TColorVariableHipsometrico();
    // Reads the file from the data folder; when that fails, the built-in scale.
    void Inicializa();
    // Black, dark blue, light blue twice, light green, yellow, brown, white, light cyan at
    // -10000, -5000, -10, 1, 1.001, 1000, 2000, 3000 and 4000 m; range 0 to 4000.
    void Escala_Defecto() override;
    // Writes the file in the data folder.
    bool Guarda_Defecto() override;
};

// The engine-wide hypsometric scale, made when the engine library loads.
extern TColorVariableHipsometrico* Colores_Hipsometricos;
