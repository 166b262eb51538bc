/*
 * Turns manoeuvre codes and distances into voice-prompt files. Sonido_Maniobra finds a code's name
 * by arithmetic for 505 to 512 and in kPrompts otherwise. Sonidos_Maniobra and Sonidos_Distancia
 * append whole file names through Anyade_Fichero, which places each in the folder from
 * Carpeta_Voz; the order of the calls is the order of playing.
 */
#include "vector/VozManiobras.h"

#include <cmath>

namespace {

struct TPromptManiobra {
    int codigo;
    const char* nombre;
};

// The codes that have a single prompt.
constexpr TPromptManiobra kPrompts[] = {
    {100, "Straight"},     {200, "BearRight"},   {201, "TurnRight"},  {202, "TurnRight"}, {203, "LnRight"},
    {301, "BearLeft"},     {302, "TurnLeft"},    {303, "TurnLeft"},   {304, "LnLeft"},    {402, "Arrive"},
    {kManiobraEntonces, "then"}, {700, "MwEnter"}, {701, "MwExitRight"}, {702, "MwExitLeft"},
    {704, "BearRight"},    {705, "BearLeft"},    {801, "Onroad"},     {802, "Offroad"},
};

constexpr int kPrimeraRotonda = 505;
constexpr int kUltimaRotonda = 512;

void Anyade_Fichero(const char* nombre, VectorP<TStringNomFitx>& ficheros)
{
    auto* fichero = new TStringNomFitx;
    DString con_extension(nombre);
    con_extension << ".wav";
    fichero->Set_Path_y_Fitx(Carpeta_Voz().c_str(), con_extension.c_str());
    ficheros.Inserta_En(fichero);
}

}  // namespace

TStringNomFitx Carpeta_Voz()
{
    TStringNomFitx programa("x");
    programa.Set_Path_Exe();
    TStringNomFitx carpeta;
    carpeta.Set_Path_y_Fitx(programa.npath().c_str(), "symbols\\sounds\\current\\");
    return carpeta;
}

bool Sonido_Maniobra(int codigo, DString& nombre)
{
    if (codigo >= kPrimeraRotonda && codigo <= kUltimaRotonda) {
        nombre = "Roundpoint";
        // Numbers the codes from 1: 505 gives "Roundpoint1" and 512 gives "Roundpoint8".
        nombre << (codigo - kPrimeraRotonda + 1);
        return true;
    }
    for (const TPromptManiobra& p : kPrompts) {
        if (p.codigo == codigo) {
            nombre = p.nombre;
            return true;
        }
    }
    return false;
}

bool Sonidos_Maniobra(int codigo, VectorP<TStringNomFitx>& ficheros)
{
    // Tested before the call to Sonido_Maniobra, which would answer these codes with one name.
    // Code 507 appends RbCross.wav and then RbExit3.wav.
    if (codigo >= kPrimeraRotonda && codigo <= kUltimaRotonda) {
        Anyade_Fichero("RbCross", ficheros);
        DString salida("RbExit");
        salida << (codigo - kPrimeraRotonda + 1);
        Anyade_Fichero(salida.c_str(), ficheros);
        return true;
    }
    DString nombre;
    if (!Sonido_Maniobra(codigo, nombre)) return false;
    Anyade_Fichero(nombre.c_str(), ficheros);
    return true;
}

void Sonidos_Distancia(double metros, VectorP<TStringNomFitx>& ficheros)
{
    // The negated test also catches a value that is not a number, for which metros < 0 would be
    // false.
    if (!(metros >= 0)) metros = 0;
    Anyade_Fichero("after", ficheros);
    if (metros < 1000) {
        // The added metre lifts a value just short of a hundred: 199 m gives 2 and "200", 198 m
        // gives 1 and "100".
        int cientos = static_cast<int>((metros + 1) * 0.01);
        // From 899 m up to 1,000 m the prompt stays at "800".
        if (cientos > 8) cientos = 8;
        DString nombre;
        if (cientos >= 1) {
            nombre << cientos << "00";
        } else {
            // Reached below 99 m: 70 m is announced as 80 and 60 m as 50.
            nombre = metros > 65 ? "80" : "50";
        }
        Anyade_Fichero(nombre.c_str(), ficheros);
        Anyade_Fichero("meters", ficheros);
        return;
    }
    // Two steps cover all longer distances: 1,500 m still gives "1Km", 1,501 m and beyond "3Km".
    Anyade_Fichero(metros > 1500 ? "3Km" : "1Km", ficheros);
}
