/*
 * Connects the engine's sections to the base class's loader and answers text lookups through the
 * global Idioma_GPS, which may be null. Init2 fills the section table before calling Lee, since
 * the base load works on that table. The base class calls back into Revisa_Macros with the macros
 * it has collected.
 */
#include "base/TIdiomaDefGPS.h"

#include "base/FormatoIdioma.h"
#include "base/TConfig.h"

TIdiomaDefGPS* Idioma_GPS = nullptr;

const char* Texto_Idioma_GPS(const TLineaIdioma& line) { return Idioma_GPS ? Idioma_GPS->Texto(line) : ""; }

DString Mensaje_Fichero(const TLineaIdioma& line, const char* name)
{
    const char* formato = Idioma_GPS ? Idioma_GPS->Texto(line) : kLineaInexistente;
    return Formatea_Idioma(formato, {name});
}

TIdiomaDefGPS::TIdiomaDefGPS() : TIdiomaDef("idioma.def") {}

TIdiomaDefGPS::~TIdiomaDefGPS() = default;

bool TIdiomaDefGPS::Init2(int language, DString& error, int)
{
    TIdiomaDef::Init2(language, error, kSubIdiomaGPS);
    // A later Init2 finds the table filled and only reloads, so no section is entered twice.
    if (secciones.Num() == 0) {
        // Position gives the letter: idiomas at 0 is A, GPS at 4 is E. A section out of order
        // would answer for another letter.
        TIdiomaSeccion* const tabla[] = {
            &idiomas, &Windows, &Printer, &Macros, &GPS, &Orvex, &Opciones, &Menu, &Vuelos, &Rutas, &Mapas, &Balizas,
            &Comm, &Relieves, &Race, &OLC, &TrackServer, &Movingmap, &Graficas, &PocketOrvexComm, &Capas, &Tres_D,
            &Fotos, &Video,
        };
        for (TIdiomaSeccion* seccion : tabla) secciones.Inserta_En(seccion);
    }
    return Lee(error, true);
}

bool TIdiomaDefGPS::Lee(DString& error, bool)
{
    // Passing true lets sections grow on a reload too; otherwise an appended line throws.
    const bool leido = TIdiomaDef::Lee(error, true);
    // Set after the load, which may have replaced this text.
    GPS.Modifica_Linea(1, kNombreProducto);
    return leido;
}

const char* TIdiomaDefGPS::Codigo_Corto(int language)
{
    switch (language) {
    case 1: return "es";
    case 2: return "fr";
    case 3: return "it";
    case 4: return "de";
    case 6: return "pt";
    case 8: return "ca";
    case 9: return "ar";
    default: return "en";
    }
}

const char* TIdiomaDefGPS::NomCurtIdioma2()
{
    // Without a configuration, -1 reaches the default case and gives "en".
    return Codigo_Corto(Config ? Config->General.num_idioma.GetValor() : -1);
}

void TIdiomaDefGPS::Revisa_Macros(TMacrosIdiomaDef& macros)
{
    macros.Define("%VUELO%", "track");
    macros.Define("%VUELOS%", "tracks");
}
