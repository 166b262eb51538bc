// The facade's callback installers, dialog answers and forwarders.

#include "base/CodePage.h"
#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "base/TRegistra.h"
#include "base/TStringNomFitx.h"
#include "base/TUnidades.h"
#include "base/Ventanas.h"
#include "core/EngineInterface.h"
#include "core/TCargador.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TThreadPitidos.h"
#include "data/Baliza.h"
#include "data/TCampos.h"
#include "maps/TCjtoCharts.h"
#include "platform/shell/Shell.h"
#include "platform/sound/Sound.h"
#include "platform/ui/UiHooks.h"

namespace {

// The field of an empty gadget list.
constexpr TEnumCampo kCampoPorDefecto = TEnumCampo(3);
// The layout of the land panel.
constexpr int kDisposicionTierra = 2;
// The language number whose help is the Spanish one.
constexpr int kIdiomaAyudaEspanyol = 8;
// The language number of the Spanish tables, which never fall back to the English help.
constexpr int kIdiomaEspanyol = 1;
// Distances at most this far apart (metres) make no scale bar.
constexpr double kDistanciaMinimaEscala = 0.0001;

// The setting that keeps the field list of a layout.
TstringConfig& Ajuste_Campos(int disposicion)
{
    // Every number other than kDisposicionTierra falls to the second setting, so an unknown layout
    // is not an error. The result is a reference into Config because SetCamposData assigns through
    // it; Config must already exist when this runs.
    return disposicion == kDisposicionTierra ? Config->TiempoReal.Campos_Status_MovingMap2_Land
                                             : Config->TiempoReal.Campos_Status_MovingMap_Sk;
}

// The help file of a language code: "skyrelhelp_<code>.htm" in the program's "help" folder.
TStringNomFitx Fichero_Ayuda(const char* codigo)
{
    TStringNomFitx carpeta("help");
    carpeta.Set_Path_Exe();
    // The code goes into the name as given, so "es" makes "skyrelhelp_es.htm". This only builds
    // the path; whether the file exists is for Muestra_Ayuda to check.
    DString nombre("skyrelhelp_");
    nombre += codigo;
    nombre += ".htm";
    TStringNomFitx fichero;
    fichero.Set_Path_y_Fitx(carpeta.c_str(), nombre.c_str());
    return fichero;
}

}  // namespace

// ---- Callbacks ----

void TVelantisEngineInterface::SetCallbackMessageBox(TCallbackMessageBox f, void* contexto)
{
    // This callback goes to the data and the loader, not to the visor as most of the others do.
    // Each holder has its own null test, so one that does not exist yet gets nothing and the
    // installer has to be called again once it does.
    if (datos) datos->Pon_Callback_MessageBox(f, contexto);
    if (Cargador) Cargador->Pon_Callback_MessageBox(f, contexto);
}

void TVelantisEngineInterface::SetCallbackProperties(TVisor_VelantisPocket::TCallbackPropiedades f, void* contexto)
{
    // The visor holds this callback and its context. While there is no visor the pair is dropped
    // without any error, so hosts must install it after the visor is created; the same holds for
    // the similar installers below.
    if (visor) visor->Set_Callback_Propiedades(f, contexto);
}

void TVelantisEngineInterface::SetCallbackListas(TVisor_VelantisPocket::TCallbackListas f, void* contexto)
{
    if (visor) visor->Set_Callback_Listas(f, contexto);
}

void TVelantisEngineInterface::SetCallbackFileOpen(TVisor_Velantis_Comun::TCallbackAbreFichero f, void* contexto)
{
    if (visor) visor->Set_Callback_Abre_Fichero(f, contexto);
    // The hook is global and is filled even when there is no visor, so the callback and context
    // must stay valid for as long as the hook keeps them.
    Gancho_Selector_Ficheros.callback = f;
    Gancho_Selector_Ficheros.contexto = contexto;
}

void TVelantisEngineInterface::SetCallbackInputText(TVisor_Velantis_Comun::TCallbackPideTexto f, void* contexto)
{
    if (visor) visor->Set_Callback_Pide_Texto(f, contexto);
}

void TVelantisEngineInterface::SetCallbackAskRadio(TVisor_VelantisPocket::TCallbackAskRadio f, void* contexto)
{
    if (visor) visor->Set_Callback_AskRadio(f, contexto);
}

void TVelantisEngineInterface::SetCallbackAskGeoCode(TVisor_VelantisPocket::TCallbackAskGeoCode f, void* contexto)
{
    if (visor) visor->Set_Callback_AskGeoCode(f, contexto);
}

void TVelantisEngineInterface::SetCallbackActuScreen(TVisor_VelantisPocket::TCallbackActuScreen f, void* contexto)
{
    if (visor) visor->Set_Callback_ActuScreen(f, contexto);
}

void TVelantisEngineInterface::SetCallbackInvalidate(TCallbackInvalida f, void* contexto)
{
    // Invalidation is reported by the visor's drawing surface, dc_vista, so the callback is stored
    // there and not in the visor itself.
    if (visor) visor->dc_vista.Set_Callback_Invalida(f, contexto);
}

void TVelantisEngineInterface::SetCallbackQuit(TVisor_Velantis_Comun::TCallbackSalir f, void* contexto)
{
    if (visor) visor->Set_Callback_Salir(f, contexto);
}

void TVelantisEngineInterface::SetCallbackDatosModif(TVisor_VelantisPocket::TCallbackDatosModif f, void* contexto)
{
    if (visor) visor->Set_Callback_DatosModif(f, contexto);
}

void TVelantisEngineInterface::SetCallbackClosePage(TVisor_VelantisPocket::TCallbackClosePage f, void* contexto)
{
    if (visor) visor->Set_Callback_ClosePage(f, contexto);
}

void TVelantisEngineInterface::SetCallbackActuChecks(TVisor_VelantisPocket::TCallbackActuChecks f, void* contexto)
{
    if (visor) visor->Set_Callback_ActuChecks(f, contexto);
}

void TVelantisEngineInterface::SetCallbackFotoViews(TVisor_VelantisPocket::TCallbackFotoViews f, void* contexto)
{
    if (visor) visor->Set_Callback_FotoViews(f, contexto);
}

// ---- Dialog answers ----

void TVelantisEngineInterface::EndMessageBox(int respuesta)
{
    // The End functions carry the user's answer back into the visor, as the counterpart of the
    // callbacks installed above. Without a visor the answer is discarded.
    if (visor) visor->EndMessageBox(respuesta);
}

void TVelantisEngineInterface::EndProperties(TElementoGPS* elemento, int respuesta)
{
    if (visor) visor->EndProperties(elemento, respuesta);
}

void TVelantisEngineInterface::EndLists(TElementoGPS* lista, int respuesta, TElementoGPS* elegido)
{
    if (visor) visor->EndLists(lista, respuesta, elegido);
}

void TVelantisEngineInterface::EndFileOpen(int respuesta, const char* fichero, int indice_tipo)
{
    if (visor) visor->Fin_Abrir_Archivo(respuesta, fichero, indice_tipo);
}

void TVelantisEngineInterface::EndInputText(int respuesta, const char* texto)
{
    if (visor) visor->EndInputText(respuesta, texto);
}

void TVelantisEngineInterface::EndAskRadio(int respuesta, int indice)
{
    if (visor) visor->EndAskRadio(respuesta, indice);
}

void TVelantisEngineInterface::EndAskGeoCode(int respuesta, TGeoCode& geocode)
{
    if (visor) visor->EndAskGeoCode(respuesta, geocode);
}

// ---- Forwarders ----

bool TVelantisEngineInterface::HayMapasGeocodes() { return datos && datos->Charts().HayMapasGeocodes(); }

void TVelantisEngineInterface::ZoomWheel(int pasos, const TPointIG& centro)
{
    if (visor) visor->ZoomWheel(pasos, centro);
}

bool TVelantisEngineInterface::Abre_Archivos(Vector<TStringNomFitx>& ficheros, TPointIG* /*punto*/, bool /*flag*/)
{
    // The point and the flag play no part in opening. The result is true in every case, so callers
    // cannot learn from it whether a file was really opened.
    if (visor) visor->Abre_Archivos(ficheros, -1);
    return true;
}

bool TVelantisEngineInterface::Abre_Archivo(TStringNomFitx& fichero, TPointIG* punto, bool flag)
{
    // A single file is wrapped in a list of one so that both entry points share the same path,
    // including its constant result.
    Vector<TStringNomFitx> lista;
    lista.Insert(fichero);
    return Abre_Archivos(lista, punto, flag);
}

void TVelantisEngineInterface::CursorFlechas_KeyUp(int tecla)
{
    if (visor) visor->CursorFlechas_KeyUp(tecla, -1);
}

// A reference cannot express "none", so there is no null fallback here: the data and its user
// waypoint list must exist before the call.
TElementoGPS& TVelantisEngineInterface::GetWaypointsUser() { return *datos->Get_Balizas_Usuario(); }

void TVelantisEngineInterface::GetContextMenuMapa(TVectorComandas& menu, bool solo_elemento, TElementoGPS* elemento)
{
    if (visor) visor->Construye_Menu_Contexto(menu, false, solo_elemento, elemento);
}

void TVelantisEngineInterface::GetContextMenuPolivData(TVectorComandas& menu, TEnumCampo campo)
{
    if (visor) visor->Menu_Contexto_Campo(menu, campo);
}

bool TVelantisEngineInterface::Retorna_Val_Campo_Global(TEnumCampo campo, TValCampo& valor, bool unidades_internas,
                                                        bool con_unidad)
{
    // The test stops at a null visor, in which case valor is left as the caller passed it.
    return visor && visor->Retorna_Val_Campo_Global(campo, valor, unidades_internas, con_unidad);
}

void TVelantisEngineInterface::GetStringCoords(DString& titulo, DString& nombre1, DString& nombre2, DString& valor1,
                                               DString& valor2)
{
    // Without data the five texts keep their previous contents, so callers should pass them in
    // already empty or with usable defaults.
    if (datos) datos->flota.Texto_Posicion(titulo, nombre1, nombre2, valor1, valor2);
}

TListaGeoCodes* TVelantisEngineInterface::GetListaBalizasHistorics()
{
    // Null means that there is no data, so callers must test the pointer before walking the list.
    return datos ? datos->flota.GetListaBalizasHistorics() : nullptr;
}

TListaGeoCodes* TVelantisEngineInterface::GetMyDestinations() { return datos ? datos->flota.GetMyDestinations() : nullptr; }

bool TVelantisEngineInterface::SaveMyDestinations(DString& error) { return datos && datos->flota.SaveMyDestinations(error); }

bool TVelantisEngineInterface::ControlFlota_EsActivo() { return datos && datos->flota.EsActivo(); }

TDatosGPSActual TVelantisEngineInterface::Ultimo_Registro()
{
    return datos ? datos->flota.Ultimo_Registro() : TDatosGPSActual();
}

// A missing visor counts as permission to repaint, the opposite of the other yes/no forwarders
// here, which answer false when their object is absent.
bool TVelantisEngineInterface::IsOkToRepaint() { return visor == nullptr || visor->IsOkToRepaint(); }

TElementoGPS* TVelantisEngineInterface::ElementoGPS_Siguiente_Elem(TElementoGPS* elemento, int direccion)
{
    // A null element gives null, so a caller can feed the result of one step into the next without
    // testing in between.
    return elemento ? elemento->Siguiente_Elem(direccion) : nullptr;
}

bool TVelantisEngineInterface::ElementoGPS_Siguientes_Info(TElementoGPS* elemento, DString& texto, bool& anterior,
                                                           bool& siguiente)
{
    return elemento && elemento->Siguientes_Info(texto, anterior, siguiente);
}

bool TVelantisEngineInterface::WakeUpClick() { return Energia_Pantalla.Actividad_Usuario(); }

int TVelantisEngineInterface::GetAdvGeocodingCaps() { return datos ? datos->GetAdvGeocodingCaps() : 0; }

std::u16string TVelantisEngineInterface::GetCountryKeyboard()
{
    return datos ? datos->GetCountryKeyboard() : std::u16string();
}

bool TVelantisEngineInterface::GetCountryList(Vector<DString>& lista, int& indice)
{
    return datos && datos->GetCountryList(lista, indice);
}

bool TVelantisEngineInterface::SetDefaultCountry(DString& /*pais*/) { return false; }

void TVelantisEngineInterface::Moving_Map_Center_TMC_Event(int /*evento*/) {}

bool TVelantisEngineInterface::Carga_Mapa_Vectorial_Routing(int geocodes)
{
    // The number is reduced to yes or no: 1 and 5 ask for the same thing, and only 0 turns the
    // geocode part off.
    return visor && visor->Asegura_Mapa_Routing(false, geocodes != 0, nullptr);
}

bool TVelantisEngineInterface::Geocode_a_Coords(TGeoCode& query, VectorP<TGeoCode>& results, int flags, int max,
                                                DString& next)
{
    // Emptied before the search, so a text left from an earlier call never reaches
    // Busca_Direccion, and a call without data does not return a stale one.
    next = "";
    return datos != nullptr && datos->Charts().Busca_Direccion(query, results, flags, max, next);
}

void TVelantisEngineInterface::Cierra_Busqueda_Calles()
{
    if (datos != nullptr) datos->Charts().Cierra_Busqueda_Calles();
}

bool TVelantisEngineInterface::GetProximityPOIS(int n, TElementoGPS* categoria, int modo, TGeoCode& geocode,
                                                VectorP<TElementoGPS>& elementos, Vector<TGeoCode>& geocodes)
{
    return visor && visor->Busca_POIs(n, categoria, modo, geocode, elementos, geocodes);
}

void TVelantisEngineInterface::Moving_Map_Goto_Geocode(const TGeoCode& geocode)
{
    if (visor) visor->Moving_Map_Goto_Geocode(geocode);
}

void TVelantisEngineInterface::Moving_Map_Goto_Waypoint(TBaliza& baliza)
{
    if (visor) visor->Moving_Map_Goto_Waypoint(&baliza, nullptr);
}

bool TVelantisEngineInterface::Simulate(TGeoCode& inicio, TGeoCode& fin)
{
    return visor && visor->Calcula_Ruta_Simulacion(inicio, fin);
}

bool TVelantisEngineInterface::GetLastSimulateGeocodes(TGeoCode& inicio, TGeoCode& fin)
{
    return visor && visor->Lee_Geocodes_Simulacion(inicio, fin);
}

void TVelantisEngineInterface::SetHomePosition(const TGeoCode& home, bool anunciar)
{
    if (visor) visor->Fija_Home(home, anunciar);
}

bool TVelantisEngineInterface::Navegacion_Activada()
{
    // True needs three things in turn: data, a selected mobile and that mobile navigating. No
    // selection is a normal state and simply means false.
    if (datos == nullptr) return false;
    const TDatosMovilMovingMap* movil = datos->flota.Movil_Select();
    return movil != nullptr && movil->Navegando();
}

bool TVelantisEngineInterface::GetGeocode(TGeoCode& geocode, TGeoCodeKind tipo)
{
    // Set before any check, so the geocode carries the requested kind even when the function
    // returns false.
    geocode.tipo = tipo;
    if (datos == nullptr) return false;
    TPuntoCoord posicion;
    bool ok;
    if (tipo == GEOCODE_HOME) {
        if (visor == nullptr || !visor->Lee_Home(geocode)) return false;
        // Lee_Home receives the whole geocode and may overwrite its kind, so the requested one is
        // put back; the destination branch does the same.
        geocode.tipo = tipo;
        return true;
    }
    if (tipo == GEOCODE_DESTINO_MOVIL) {
        // The selected mobile's destination: the end of the route it follows, else its target.
        if (!datos->flota.Destino_Select(geocode)) return false;
        geocode.tipo = tipo;
        // A destination whose position is not valid is reported as a failure, although the geocode
        // has been filled by then.
        return geocode.posicion.Valido();
    }
    // Only home, destination and current position can be asked for; any other kind returns false
    // with just its kind written.
    if (tipo == GEOCODE_POSICION_ACTUAL) ok = datos->flota.Posicion_Select(posicion);
    else return false;
    if (!ok) return false;
    // Only the position is replaced, the other fields stay as the caller had them. It is copied
    // before the validity test, so after a false result it may hold an invalid position.
    geocode.posicion = posicion;
    return posicion.Valido();
}

bool TVelantisEngineInterface::DatosEscala(TPointIG& p1, TPointIG& p2, DString& texto, double& longitud)
{
    if (visor == nullptr || Unidades == nullptr) return false;
    TPuntoCoord c1, c2;
    // Both screen points are turned back into coordinates to measure the ground between them. If
    // either has none, the function leaves before touching p2, texto or longitud.
    if (!visor->dc_vista.cvar_inv_Punto(p1, c1) || !visor->dc_vista.cvar_inv_Punto(p2, c2)) return false;
    const double distancia = c1.Distancia(c2, 3);
    // Written as a negated comparison so that a NaN distance is rejected too. It also keeps the
    // division by distancia below away from zero.
    if (!(distancia > kDistanciaMinimaEscala)) return false;
    double valor = distancia;
    TEnumUnidades unidad;
    texto.Deletea();
    // The conversion works on the copy in valor, because the unrounded distancia is still needed
    // for the ratio below.
    Unidades->Convierte_a_Longitud_Oportuna(valor, unidad, texto, true, 1, true);
    // The text begins with the round value in that unit.
    const double redondo = Unidades->Convierte_a_Metrico(texto.atof(false), TM_DISTANCIA, unidad);
    // The bar is resized to match the round value, keeping p1 and p2.y. With p1.x = 100, p2.x =
    // 300, a distance of 870 m and a round value of 500 m, 200 * 500 / 870 is cut to 114 and p2.x
    // becomes 214.
    p2.x = p1.x + int((p2.x - p1.x) * redondo / distancia);
    longitud = redondo;
    return true;
}

void TVelantisEngineInterface::Sustituye_Id_Idioma(DString& texto)
{
    if (Idioma_GPS) Idioma_GPS->Sustituye_Id_Idioma(texto);
}

// The "en" fallback also feeds Muestra_Ayuda, which builds the help file name from this code.
const char* TVelantisEngineInterface::NomCurtIdioma2() { return Idioma_GPS ? Idioma_GPS->NomCurtIdioma2() : "en"; }

const char* TVelantisEngineInterface::Get_Idioma_Movingmap(int linea)
{
    // The line number indexes the table directly with no range check here, so callers must pass a
    // line that exists.
    return Idioma_GPS ? Idioma_GPS->Movingmap[linea] : CDString::Get_str_null();
}

const char* TVelantisEngineInterface::Get_Idioma_GPS(int linea)
{
    return Idioma_GPS ? Idioma_GPS->GPS[linea] : CDString::Get_str_null();
}

// Zero means that no scale is known, so callers must test it before dividing by it.
double TVelantisEngineInterface::GetEscalaMPix() { return datos ? datos->Metros_Por_Pixel() : 0; }

void TVelantisEngineInterface::SetPixelPosMobile(TPointIG& norte, TPointIG& rumbo)
{
    if (visor == nullptr) return;
    visor->punto_vehiculo_norte = norte;
    visor->punto_vehiculo_rumbo = rumbo;
}

namespace {

// The full gain of one channel in the wave volume word.
constexpr uint32_t kGananciaMaxima = 0xFFFF;

}  // namespace

// Only the low 16 bits are read, which is enough because SetSoundVolume writes the same gain to
// both halves. For 50 percent the stored gain is 32767: plain division would give 49, while adding
// half of the maximum first gives 50.
int TVelantisEngineInterface::GetSoundVolume()
{
    // Rounded to the nearest percent, so that a volume set reads back as itself.
    return int(((plat::GetWaveVolume() & kGananciaMaxima) * 100 + kGananciaMaxima / 2) / kGananciaMaxima);
}

void TVelantisEngineInterface::SetSoundVolume(int volume)
{
    // Out-of-range requests are clamped, so -5 becomes 0 and 130 becomes 100. This also keeps the
    // product below within 32 bits and the gain within its 16.
    const int n = volume < 0 ? 0 : volume > 100 ? 100 : volume;
    const uint32_t canal = uint32_t(n) * kGananciaMaxima / 100;
    // One word holds both channels, one in each half; 50 percent gives 0x7FFF7FFF.
    plat::SetWaveVolume(canal | canal << 16);
    // The clamped percentage is what gets remembered, not the raw argument. The sound itself
    // changes even when there is no Config.
    if (Config) Config->Vistas.Volumen = n;
}

bool TVelantisEngineInterface::GetSoundMute() { return Config != nullptr && bool(Config->Vistas.Volumen_Mute); }

void TVelantisEngineInterface::SetSoundMute(bool mute)
{
    // Muting changes only the setting. The wave volume stays as it was, so GetSoundVolume still
    // returns the level from before.
    if (Config) Config->Vistas.Volumen_Mute = mute;
}

void TVelantisEngineInterface::PlaySoundW(const TStringNomFitx& file)
{
    if (Thread_Pitidos) Thread_Pitidos->Ejecuta_WAV(file, false);
}

// A null text is logged as an empty one, so callers need not test it.
void TVelantisEngineInterface::Log(const char* texto, bool con_hora) { RegistraComun(texto ? texto : "", con_hora); }

void TVelantisEngineInterface::SetCamposData(TCampos& campos, int disposicion)
{
    DString texto;
    // The list is kept in the setting as text, written here by the >> operator and read back by <<
    // in GetCamposData; the two must agree on the format.
    campos >> texto;
    Ajuste_Campos(disposicion) = texto.c_str();
}

void TVelantisEngineInterface::GetCamposData(TCampos& campos, int disposicion)
{
    campos.Vacia();
    campos << DString(Ajuste_Campos(disposicion)).c_str();
    // A setting that yields no field gives the default one instead of an empty list. The setting
    // itself is not changed by this.
    if (campos.Num() == 0) campos.Anyade(kCampoPorDefecto);
}

void TVelantisEngineInterface::Muestra_Ayuda()
{
    const int idioma = Config->General.num_idioma;
    // Language 8 takes the "es" help whatever the loaded language table says; the others use the
    // table's own short code.
    const DString codigo = Codigo_Idioma_Fichero(idioma == kIdiomaAyudaEspanyol ? "es" : NomCurtIdioma2());
    TStringNomFitx fichero = Fichero_Ayuda(codigo.c_str());
    // A missing file is replaced by the English one, except for language 1, which goes on to the
    // message below. Language 8 also asks for "es" but does fall back.
    if (!fichero.Verifica_Existencia_Archivo() && idioma != kIdiomaEspanyol) fichero = Fichero_Ayuda("en");
    // Tested again because fichero may now be the English file, which can be missing as well.
    if (fichero.Verifica_Existencia_Archivo()) {
        plat::ShellOpen(hWndPadreDialogos, Ancho(fichero.c_str()).c_str());
        return;
    }
    MessageBox_Ansi(hWndPadreDialogos, Texto_Idioma_GPS(kIdiAyudaNoEncontrada), Texto_Idioma_GPS(kIdiNombreProducto),
                    plat::MB_OK);
}
