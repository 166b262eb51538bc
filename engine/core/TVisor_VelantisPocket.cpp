// The handheld viewer: construction, the slots of the viewer interface that need no painting, the
// element part and the callbacks into the main program.
#include "core/TVisor_VelantisPocket.h"

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TThreadOLM.h"
#include "base/TTimer.h"
#include "base/Ventanas.h"
#include "core/TDatos_Velantis.h"
#include "core/TThreadPitidos.h"
#include "data/TValCampo.h"
#include "maps/TCjtoCharts.h"
#include "maps/TIndiceMapas.h"
#include "maps/TMapa.h"

// Builds and destroys the handheld viewer and holds its short slots, which mostly test estado or
// pass a request on. Callbacks go to the main program when installed, element and field queries to
// datos, and sounds to Thread_Pitidos; each of these may be null and is tested first, so a missing
// one means no action or a false answer. The constructor marks a command as recent, and
// MsgTiempoReal lets that mark expire as real-time messages arrive. The developer test reads the
// settings on each call, so a changed setting counts at once.
bool Modo_Desarrollador()
{
    return Config != nullptr && int(Config->General.Modo_Proto) == kModoDesarrollador;
}

namespace {

// Posted to the main window after the check-states callback.
constexpr uint32_t kMensajeChecks = 6102;
// Message-box style of the restart question: yes/no with the stop icon.
constexpr int kEstiloPreguntaGps = 20;

}  // namespace

// The base is constructed before the dc_vista member, so its constructor may keep this address but
// must not use the object yet.
TVisor_VelantisPocket::TVisor_VelantisPocket()
    : TVisor_Velantis_Comun(&dc_vista), TElementoGPS(TOG_VISOR, nullptr)
{
    nombre = TStringNomFitx(Texto_Idioma_GPS(kIdiNombreProducto));
    elemento_hover = elemento_select = elemento_drag = nullptr;
    sub_hover = sub_select = sub_drag = -1;
    // Start-up counts as a command, so the flag stays set for the first 30 seconds.
    comanda_reciente = 1;
    tiempo_ultima_comanda.Set_Ahora();
    if (Config) animate_extrapolating = Config->TiempoReal.Animate_Extrapolating;
    nombre_conjunto = TStringNomFitx(kFicheroConjuntoDefecto);
    nombre_conjunto.Set_Path_AppData();
}

TVisor_VelantisPocket::~TVisor_VelantisPocket()
{
    arbol_opciones.reset();
    // The loading thread works on this viewer, so it is ended here while all members still exist.
    // Left to the automatic destruction, members declared after it would go first.
    thread_start.reset();
    // Killed before it is deleted, so the animation is stopped ahead of the timer object going
    // away.
    if (timer_animacion) timer_animacion->Kill();
    timer_animacion.reset();
}

void TVisor_VelantisPocket::Set_hWnd_Vista(plat::HWND ventana) { dc_vista.Set_hWnd(ventana, 0); }

// ---- Slots ----

void TVisor_VelantisPocket::Desconecta_GPS_Parado()
{
    // The moving map stops on every call; only the sound and the question are held back while a
    // question is already open.
    Para_Moving_Map();
    if (pregunta_gps_abierta) return;
    pregunta_gps_abierta = 1;
    TStringNomFitx sonido;
    sonido.Set_Path_y_Fitx(Carpeta_Sonidos().c_str(), "current");
    sonido.Set_Path_y_Fitx(sonido.c_str(), kSonidoDesconexion);
    PlaySoundW(sonido);
    // Stays 0 when there is no document to show the question, and the moving map is then not
    // restarted.
    int respuesta = 0;
    if (datos != nullptr)
        respuesta = datos->MessageBox(Texto_Idioma_GPS(kIdiReiniciarMovingMap), Texto_Idioma_GPS(kIdiNombreProducto),
                                      kEstiloPreguntaGps, 0);
    // Cleared before the restart, so that a later standstill can ask again.
    pregunta_gps_abierta = 0;
    if (respuesta == kRespuestaSi) Activa_Moving_Map();
}

void TVisor_VelantisPocket::Muestra_Foto(TContenedor* /*contenedor*/, const char* fichero, bool /*flag*/,
                                         const char* nombre_foto)
{
    if (cb_foto_views.funcion == nullptr) return;
    // The callback takes a modifiable path, so it gets a local copy; null texts are passed as
    // empty ones.
    TStringNomFitx f(fichero ? fichero : "");
    cb_foto_views.funcion(cb_foto_views.contexto, f, nombre_foto ? nombre_foto : "", 1);
}

void TVisor_VelantisPocket::Cierra_Foto()
{
    if (cb_foto_views.funcion == nullptr) return;
    TStringNomFitx vacio;
    cb_foto_views.funcion(cb_foto_views.contexto, vacio, "", 0);
}

bool TVisor_VelantisPocket::Es_Estado_4() { return estado == kEstadoEdicion; }

bool TVisor_VelantisPocket::Es_Estado_5() { return estado == kEstadoEligePosicion; }

bool TVisor_VelantisPocket::Puede_Recibir_Rutas() { return estado == kEstadoNormal; }

bool TVisor_VelantisPocket::MsgTiempoReal(int tipo, void* datos_rt)
{
    if (comanda_reciente) {
        TTempsUTC ahora;
        ahora.Set_Ahora();
        // The comparison is strict: with the last command at 12:00:00, a message at 12:00:30 keeps
        // the flag and one at 12:00:31 clears it.
        if (ahora > tiempo_ultima_comanda + TDifTemps(kSegundosComandaReciente)) comanda_reciente = 0;
    }
    return TVisor_Velantis_Comun::MsgTiempoReal(tipo, datos_rt);
}

void TVisor_VelantisPocket::Reenvia_Activa_Moving_Map(uintptr_t /*a*/, uintptr_t /*b*/) { Activa_Moving_Map(); }

void TVisor_VelantisPocket::Notifica_Datos_Modificados(TElementoGPS* elemento, uintptr_t /*valor*/)
{
    if (cb_datos_modif.funcion) cb_datos_modif.funcion(cb_datos_modif.contexto, elemento);
}

void TVisor_VelantisPocket::Actualiza_Checks(uintptr_t /*a*/, uintptr_t /*b*/)
{
    if (cb_actu_checks.funcion) cb_actu_checks.funcion(cb_actu_checks.contexto);
    // Sent even when no callback is installed.
    dc_vista.Envia_Mensaje(kMensajeChecks, 0);
}

plat::HWND TVisor_VelantisPocket::Ventana_Principal() const
{
    return static_cast<plat::HWND>(hWndPrincipal ? hWndPrincipal : static_cast<void*>(hWnd_principal));
}

bool TVisor_VelantisPocket::Es_Ventana_Activa()
{
    return hWndPadreDialogos == static_cast<void*>(Ventana_Principal());
}

// ---- Element part ----

bool TVisor_VelantisPocket::Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool unidades_internas,
                                                     bool con_unidad)
{
    if (static_cast<int>(campo) == kCampoMemoriaIndice) {
        if (datos == nullptr) return false;
        // Computed in double to avoid integer overflow. With 100 indexed maps and none loaded, 424
        // * 100 gives 42400 bytes, so the value is 42.4 and the text "42 kB".
        double bytes = double(kBytesEntradaIndice) * datos->Indice_Mapas().Num_Mapas();
        const VectorP<TMapa>& mapas = datos->Charts().Mapas();
        for (int i = 0; i < mapas.Num(); ++i)
            if (mapas.Existe(i)) bytes += double(mapas[i].Memoria_Total(false));
        const double kb = bytes * 0.001;
        valor.SetDouble(kb);
        DString texto;
        texto.Dsprintf("%.0f kB", kb);
        valor.SetString(texto.c_str());
        return true;
    }
    if (static_cast<int>(campo) == kCampoEstadoVisor) {
        const bool ruta = elemento_select != nullptr && elemento_select->Tipo_Obj() == TOG_RUTA;
        // Code 260 replaces state 4 only while the selected element is a route; editing a track
        // still gives 4.
        const int v = estado == kEstadoEdicion && ruta ? kEstadoRutaEditada : estado;
        valor.SetDouble(v);
        DString texto;
        texto.Dsprintf("%d", v);
        valor.SetString(texto.c_str());
        return true;
    }
    return datos != nullptr && datos->Retorna_Val_Campo_Global_Datos(campo, valor, unidades_internas, con_unidad);
}

void TVisor_VelantisPocket::ObtenHijos(VectorP<TElementoGPS>& lista)
{
    // Without a document the caller's list is left as it came.
    if (datos == nullptr) return;
    lista.Inserta_En(&datos->Charts());
    lista.Inserta_En(&datos->vuelos);
    lista.Inserta_En(&datos->balizas);
    lista.Inserta_En(&datos->rutas);
}

int TVisor_VelantisPocket::TieneHijos() const { return 1; }

TDibIGyMask* TVisor_VelantisPocket::GetIcon(int& indice, TStringNomFitx& fichero)
{
    indice = -1;
    fichero = TStringNomFitx();
    return nullptr;
}

// ---- Sounds ----

void TVisor_VelantisPocket::PlayVarioStart(double valor, int a, int b)
{
    if (Thread_Pitidos) Thread_Pitidos->PlayVarioStart(valor, a, b);
}

void TVisor_VelantisPocket::PlayVarioStop()
{
    if (Thread_Pitidos) Thread_Pitidos->PlayVarioStop();
}

void TVisor_VelantisPocket::PlaySoundW(const TStringNomFitx& fichero)
{
    if (Thread_Pitidos) Thread_Pitidos->Ejecuta_WAV(fichero, false);
}
