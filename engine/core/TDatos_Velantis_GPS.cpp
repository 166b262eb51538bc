// The document's device transfers through the event poster's device operations, and the rename
// of an element's file.
#include "core/TDatos_Velantis.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "base/wrappers_ansi.h"
#include "core/TCargador.h"
#include "core/TEventoGPS.h"
#include "data/TBalizas.h"
#include "platform/files/Mounts.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// Message-box styles: the stop icon, the information icon, and yes/no/cancel with the question
// icon.
constexpr int kEstiloError = 16;
constexpr int kEstiloInformacion = 64;
constexpr int kEstiloSiNoCancelar = 35;
constexpr int kRespuestaSi = 6;

// Whether the two engine paths name one host file: the same host path, or two existing entries
// that are one file (a link, or a name that differs only in case on a case-blind host).
bool Mismo_Fichero_Host(const char* a, const char* b)
{
    plat::HostEntry ha, hb;
    if (!plat::ResolvePath(Ancho(a).c_str(), plat::Access::Write, ha) ||
        !plat::ResolvePath(Ancho(b).c_str(), plat::Access::Write, hb))
        return false;
    if (ha.path == hb.path) return true;
    if (!ha.exists || !hb.exists) return false;
    std::error_code ec;
    return std::filesystem::equivalent(ha.path, hb.path, ec) && !ec;
}

}  // namespace

TEventoGPShWin* TDatos_Velantis::Evento_Dispositivo() const { return dynamic_cast<TEventoGPShWin*>(evento); }

bool TDatos_Velantis::Identifica_GPS()
{
    TEventoGPShWin* poster = Evento_Dispositivo();
    TIdentificacionGPS id;
    if (poster == nullptr || !poster->Identifica(id)) return false;
    DString texto = id.modelo;
    texto += "\r\n SN:";
    texto += id.serie[0];
    texto += "\r\n";
    texto += id.serie[1];
    texto += "\r\n";
    texto += id.serie[2];
    MessageBox(texto.c_str(), Texto_Idioma_GPS(kIdiIdentificacionGPS), kEstiloInformacion, 0);
    return true;
}

bool TDatos_Velantis::Envia_Balizas_GPS()
{
    TBalizas* lista = Get_Balizas_Usuario();
    if (lista->Num_Balizas() == 0) {
        MessageBox(Texto_Idioma_GPS(kIdiSinBalizasEnviar), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
        return false;
    }
    TEventoGPShWin* poster = Evento_Dispositivo();
    return poster != nullptr && poster->Envia_Balizas(*lista);
}

bool TDatos_Velantis::Envia_Tracks_GPS()
{
    TEventoGPShWin* poster = Evento_Dispositivo();
    return poster != nullptr && poster->Envia_Tracks(vuelos.elementos);
}

bool TDatos_Velantis::Envia_Ruta_GPS(TRuta& route)
{
    TEventoGPShWin* poster = Evento_Dispositivo();
    if (poster == nullptr) return false;
    VectorP<TRuta> una(1, 1, false);
    una.Inserta_En(&route);
    return poster->Envia_Rutas(una);
}

bool TDatos_Velantis::Envia_Rutas_GPS()
{
    const int n = rutas.elementos.Num();
    if (n == 0) return false;
    if (n == 1) return rutas.elementos.Existe(0) && Envia_Ruta_GPS(rutas.elementos[0]);
    const int respuesta = MessageBox(Texto_Idioma_GPS(kIdiEnviarTodasRutas), Texto_Idioma_GPS(kIdiNombreProducto),
                                     kEstiloSiNoCancelar, 0);
    if (respuesta == kRespuestaNo) {
        MessageBox(Texto_Idioma_GPS(kIdiEnviarUnaRuta), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloInformacion, 0);
        return false;
    }
    if (respuesta != kRespuestaSi) return false;
    bool bien = true;
    for (int i = 0; i < n; ++i)
        if (rutas.elementos.Existe(i) && !Envia_Ruta_GPS(rutas.elementos[i])) bien = false;
    return bien;
}

bool TDatos_Velantis::Renombra_Fichero(TElementoGPS& element, const char* new_name, DString& error)
{
    const char* nombre = new_name ? new_name : "";
    if (*nombre == '\0' || std::strcmp(nombre, ".") == 0 || std::strcmp(nombre, "..") == 0 ||
        std::strpbrk(nombre, "\\/:") != nullptr) {
        // The typed text is not repeated: a message box without a user interface is logged.
        error = "Invalid file name";
        return false;
    }
    const TStringNomFitx viejo = element.Get_Nombre();
    TStringNomFitx nuevo = viejo;
    nuevo.Set_nom_fitx_ext(nombre);
    element.Set_Nombre(nuevo);
    // The loader shows why a save failed.
    if (!Cargador_Activo().Guarda_Fichero(nuevo, element)) {
        // The element keeps the name its file has.
        element.Set_Nombre(viejo);
        return false;
    }
    if (nuevo != viejo && !Mismo_Fichero_Host(viejo.c_str(), nuevo.c_str())) DeleteFile_Ansi(viejo.c_str());
    return true;
}
