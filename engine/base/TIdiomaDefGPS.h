// The engine's language tables (TIdiomaDefGPS): the 24 sections A to X, read from idioma.def in
// the program folder with the engine's sub-language 1; the macros %VUELO% and %VUELOS% are
// forced and line 1 of "DivazAZA" always holds the product name.
#pragma once

#include "base/TIdiomaDef.h"

// The product name, the caption of the engine's message boxes (line 1 of "DivazAZA").
inline constexpr char kNombreProducto[] = "Velantis Skyrel";
// The engine's sub-language: texts take their alternatives numbered 1.
constexpr int kSubIdiomaGPS = 1;

// The sections from D on: each a type of its own, with its title and letter.
class TIdiomaMacros : public TIdiomaSeccion {
public:
    TIdiomaMacros() : TIdiomaSeccion("Macros", 'D') {}
};
class TIdiomaGPS : public TIdiomaSeccion {
public:
    TIdiomaGPS() : TIdiomaSeccion("DivazAZA", 'E') {}
};
class TIdiomaOrvex : public TIdiomaSeccion {
public:
    TIdiomaOrvex() : TIdiomaSeccion("Competicion", 'F') {}
};
class TIdiomaOpciones : public TIdiomaSeccion {
public:
    TIdiomaOpciones() : TIdiomaSeccion("Opciones", 'G') {}
};
class TIdiomaMenu : public TIdiomaSeccion {
public:
    TIdiomaMenu() : TIdiomaSeccion("Menu", 'H') {}
};
class TIdiomaVuelos : public TIdiomaSeccion {
public:
    TIdiomaVuelos() : TIdiomaSeccion("Vuelos", 'I') {}
};
class TIdiomaRutas : public TIdiomaSeccion {
public:
    TIdiomaRutas() : TIdiomaSeccion("Rutas", 'J') {}
};
class TIdiomaMapas : public TIdiomaSeccion {
public:
    TIdiomaMapas() : TIdiomaSeccion("Mapas", 'K') {}
};
class TIdiomaBalizas : public TIdiomaSeccion {
public:
    TIdiomaBalizas() : TIdiomaSeccion("Balizas", 'L') {}
};
class TIdiomaComm : public TIdiomaSeccion {
public:
    TIdiomaComm() : TIdiomaSeccion("Comunicaciones", 'M') {}
};
class TIdiomaRelieves : public TIdiomaSeccion {
public:
    TIdiomaRelieves() : TIdiomaSeccion("Relieves", 'N') {}
};
class TIdiomaRace : public TIdiomaSeccion {
public:
    TIdiomaRace() : TIdiomaSeccion("Race", 'O') {}
};
class TIdiomaOLC : public TIdiomaSeccion {
public:
    TIdiomaOLC() : TIdiomaSeccion("OLC", 'P') {}
};
class TIdiomaTrackServer : public TIdiomaSeccion {
public:
    TIdiomaTrackServer() : TIdiomaSeccion("TrackServer", 'Q') {}
};
class TIdiomaMovingmap : public TIdiomaSeccion {
public:
    TIdiomaMovingmap() : TIdiomaSeccion("MovingMap", 'R') {}
};
class TIdiomaGraficas : public TIdiomaSeccion {
public:
    TIdiomaGraficas() : TIdiomaSeccion("Graphs", 'S') {}
};
class TIdiomaPocketOrvexComm : public TIdiomaSeccion {
public:
    TIdiomaPocketOrvexComm() : TIdiomaSeccion("OrvexPocketComm", 'T') {}
};
class TIdiomaCapas : public TIdiomaSeccion {
public:
    TIdiomaCapas() : TIdiomaSeccion("Layers", 'U') {}
};
class TIdioma3D : public TIdiomaSeccion {
public:
    TIdioma3D() : TIdiomaSeccion("3D", 'V') {}
};
class TIdiomaFotos : public TIdiomaSeccion {
public:
    TIdiomaFotos() : TIdiomaSeccion("Fotos", 'W') {}
};
class TIdiomaVideo : public TIdiomaSeccion {
public:
    TIdiomaVideo() : TIdiomaSeccion("Video", 'X') {}
};

class TIdiomaDefGPS : public TIdiomaDef {
public:
    // The file name "idioma.def" (in the program folder), then the sections B to X; the
    // section table stays empty until Init2.
    TIdiomaDefGPS();
    ~TIdiomaDefGPS() override;

    // Stores the language with sub-language 1 (the third argument is not used), registers the
    // 24 sections (once) and loads them.
    bool Init2(int language, DString& error, int) override;
    // Loads the tables (sections may always grow), then sets the product name at line 1 of
    // "DivazAZA", also after a failed load. The flag is not used.
    bool Lee(DString& error, bool) override;
    // The short code of the language chosen in the setting General/num_idioma.
    const char* NomCurtIdioma2() override;

    // The short code NomCurtIdioma2 gives for a language number: "es" 1, "fr" 2, "it" 3, "de" 4,
    // "pt" 6, "ca" 8, "ar" 9, "en" for any other.
    static const char* Codigo_Corto(int language);

    // The sections B to X, in letter order.
    TIdiomaWindows Windows;
    TIdiomaPrinter Printer;
    TIdiomaMacros Macros;
    TIdiomaGPS GPS;
    TIdiomaOrvex Orvex;
    TIdiomaOpciones Opciones;
    TIdiomaMenu Menu;
    TIdiomaVuelos Vuelos;
    TIdiomaRutas Rutas;
    TIdiomaMapas Mapas;
    TIdiomaBalizas Balizas;
    TIdiomaComm Comm;
    TIdiomaRelieves Relieves;
    TIdiomaRace Race;
    TIdiomaOLC OLC;
    TIdiomaTrackServer TrackServer;
    TIdiomaMovingmap Movingmap;
    TIdiomaGraficas Graficas;
    TIdiomaPocketOrvexComm PocketOrvexComm;
    TIdiomaCapas Capas;
    TIdioma3D Tres_D;
    TIdiomaFotos Fotos;
    TIdiomaVideo Video;

protected:
    // Forces %VUELO% to "track" and %VUELOS% to "tracks".
    void Revisa_Macros(TMacrosIdiomaDef& macros) override;
};

// The engine's language tables: created at library load (nothing read), ended by the facade.
extern TIdiomaDefGPS* Idioma_GPS;

// The text of a registered language line in the engine's tables; empty while no tables are
// loaded.
const char* Texto_Idioma_GPS(const TLineaIdioma& line);
// The registered language line of the engine's tables formatted with a file name ("_???_"
// while no tables are loaded).
DString Mensaje_Fichero(const TLineaIdioma& line, const char* name);
