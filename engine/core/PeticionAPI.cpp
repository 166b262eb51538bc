/*
 * Turns the raw bytes of a request into a letter and a parameter, or refuses it with a text for
 * the log. The bytes need no terminating zero, since every search is bounded by the length found
 * first. The function code of an F request is not checked in that pass but read separately from
 * the parameter.
 */
#include "core/PeticionAPI.h"

#include <climits>
#include <cstring>

#include "core/PalabrasPeticion.h"
#include "core/TColasAPI.h"
#include "data/TComandasVelantis.h"

namespace {

// The text NomComanda gives a number no block knows.
constexpr char kSinNombre[] = "!!!!";

}  // namespace

bool Lee_Peticion_API(const char* bytes, size_t n, TPeticionAPI& peticion, DString& motivo)
{
    // Cleared first, so a reused object carries nothing over from the request before.
    peticion = TPeticionAPI();
    if (n > TColasAPI::kMaxPeticion) n = TColasAPI::kMaxPeticion;
    size_t largo = 0;
    while (largo < n && bytes[largo] != '\n' && bytes[largo] != '\0') ++largo;
    const char* barra = static_cast<const char*>(std::memchr(bytes, '|', largo));
    if (barra == nullptr) {
        motivo = "Error in TX format";
        return false;
    }
    const size_t antes = static_cast<size_t>(barra - bytes);
    DString letra;
    letra.strncpy(bytes, static_cast<int>(antes));
    // A zero byte, which strchr would find at the end of the table, cannot be bytes[0] here,
    // because the cut above stops at it and leaves no "|" to find.
    if (antes != 1 || std::strchr(kLetrasAPI, bytes[0]) == nullptr) {
        motivo = "API request refused, unknown letter: ";
        motivo += letra;
        return false;
    }
    peticion.letra = bytes[0];
    // For "I|407" and a line feed, largo is 5 and antes 1, so the 3 bytes "407" are taken.
    peticion.parametro.strncpy(barra + 1, static_cast<int>(largo - antes - 1));
    if (peticion.letra == 'I') {
        const int comanda = Lee_Indice(peticion.parametro.c_str(), INT_MAX);
        DString nombre;
        if (comanda >= 0) NomComanda(static_cast<TComandasVelantis>(comanda), nombre);
        if (comanda < 0 || nombre == kSinNombre) {
            motivo = "API request refused, no such command: ";
            motivo += peticion.parametro;
            return false;
        }
    }
    return true;
}

int Codigo_Funcion_API(const DString& parametro)
{
    const char* texto = parametro.c_str();
    const char* coma = std::strchr(texto, ',');
    DString codigo;
    // "12,5" gives 12 and "12" alone gives 12 too; ",5" leaves an empty code, which Lee_Indice
    // answers with -1.
    codigo.strncpy(texto, coma ? static_cast<int>(coma - texto) : parametro.strlen());
    return Lee_Indice(codigo.c_str(), INT_MAX);
}
