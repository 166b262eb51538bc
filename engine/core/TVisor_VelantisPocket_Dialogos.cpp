// The handheld viewer's dialogs: the operations that open them through the main program's
// callbacks, storing the pending kind first (an answer given inside the callback then finds it),
// and the answers that the facade hands on. Each answer acts only when the pending kind is one
// it answers; any other kind is cleared. The save question of the base (kind 18) resumes from
// the message-box answer. No text typed into a dialog is ever written to the log.
#include "core/TVisor_VelantisPocket.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TRegistra.h"
#include "base/TUnidades.h"
#include "core/ListaCanales.h"
#include "core/PaqueteSonidos.h"
#include "core/TDatos_Velantis.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TCampoRegistrado.h"
#include "gps/options.h"
#include "maps/TCjtoCharts.h"
#include "tracks/TRuta.h"
#include "tracks/TVolGPS.h"

namespace {

// Pending kinds the handheld viewer opens.
constexpr int32_t kDialogoListaBalizas = 1;       // the waypoint list: go to the waypoint chosen
constexpr int32_t kDialogoOpciones = 2;           // the options pages
constexpr int32_t kDialogoMarcaGPS = 3;           // the waypoint at the GPS position
constexpr int32_t kDialogoNuevaBaliza = 4;        // a new waypoint
constexpr int32_t kDialogoListaRutasTracks = 5;   // the route or track list: follow the one chosen
constexpr int32_t kDialogoRenombrar = 7;          // the new name of a waypoint file
constexpr int32_t kDialogoNuevoGeoCode = 13;      // the new geocode
constexpr int32_t kDialogoBuscaDireccion = 14;    // the address search
constexpr int32_t kDialogoAlarma0 = 23;           // the value of fleet alarm 0; 24 and 25 follow
constexpr int32_t kDialogoDemoCarretera = 26;     // the on-road demonstration's question
constexpr int32_t kDialogoCanalPrivado = 27;      // the private broadcast channel's password
constexpr int32_t kDialogoDemoCampo = 33;         // the off-road demonstration's question
// The demonstrations' notices and their message-box style (OK only, system-modal).
constexpr char kTextoDemoCarretera[] = "Now a On-Road demo will start, using the demo map of Castellon";
constexpr char kTextoDemoCampo[] = "Now a Off-Road demo will start, using the demo map of Picos";
constexpr int kEstiloAviso = 4096;
// The fleet alarms the commands set.
constexpr int kNumAlarmas = 3;
// The list style of the lists callback.
constexpr int kEstiloLista = 3;
// The properties modes: as the element says, a new element, an options page.
constexpr int kModoNuevo = 1;
constexpr int kModoOpciones = 2;
// The prompt of the rename and the titles of the address search.
constexpr char kPromptRenombrar[] = "Type the new name";
constexpr char kTituloBuscaLugar[] = "Select Place to Zoom";
constexpr char kTituloBuscaPOI[] = "Select POI";
// The prompt of the private broadcast channel's password.
constexpr char kPromptCanalPrivado[] = "Enter Private channel Password";
// The element flag of a list read from its own file.
constexpr uint32_t kFlagFicheroPropio = 2;

// The alarm of a pending kind 23 to 25, else -1.
int Alarma_De_Tipo(int32_t tipo)
{
    return tipo >= kDialogoAlarma0 && tipo < kDialogoAlarma0 + kNumAlarmas ? tipo - kDialogoAlarma0 : -1;
}

// The text as a finite number read whole (blanks around it allowed); false for anything else.
bool Lee_Numero(const char* texto, double& valor)
{
    if (texto == nullptr) return false;
    errno = 0;
    char* fin = nullptr;
    const double v = std::strtod(texto, &fin);
    if (fin == texto || errno == ERANGE) return false;
    while (*fin == ' ' || *fin == '\t') ++fin;
    if (*fin != '\0' || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

// The waypoint of a user list of the document that is e, found by address alone, with its list;
// null.
TBaliza* Baliza_Usuario(TDatos_Velantis& datos, const TElementoGPS* e, TBalizas*& lista)
{
    lista = nullptr;
    if (e == nullptr) return nullptr;
    const VectorP<TBalizas>& listas = datos.balizas.elementos;
    for (int l = 0; l < listas.Num(); ++l) {
        if (!listas.Existe(l)) continue;
        const VectorP<TBaliza>& balizas = listas[l].Balizas();
        for (int i = 0; i < balizas.Num(); ++i)
            if (balizas.Existe(i) && static_cast<const TElementoGPS*>(&balizas[i]) == e) {
                lista = &listas[l];
                return &balizas[i];
            }
    }
    return nullptr;
}

}  // namespace

// ---- Opening ----

bool TVisor_VelantisPocket::Muestra_Propiedades(TElementoGPS* elemento, int modo)
{
    if (elemento == nullptr || cb_propiedades.funcion == nullptr) return false;
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    cb_propiedades.funcion(cb_propiedades.contexto, elemento, modo);
    return true;
}

void TVisor_VelantisPocket::Muestra_Lista_Balizas()
{
    if (datos == nullptr || cb_listas.funcion == nullptr) return;
    TBalizas* lista = datos->Get_Balizas_Usuario();
    tipo_dialogo = kDialogoListaBalizas;
    elemento_dialogo = nullptr;
    cb_listas.funcion(cb_listas.contexto, lista, kEstiloLista);
}

void TVisor_VelantisPocket::Muestra_Lista_Rutas()
{
    // With a single route nothing is asked: it is followed at once.
    if (datos == nullptr) return;
    if (datos->rutas.elementos.Num() == 1 && datos->rutas.elementos.Existe(0)) {
        Sigue_Elemento(&datos->rutas.elementos[0]);
        return;
    }
    if (cb_listas.funcion == nullptr || datos->rutas.elementos.Num() < 2) return;
    tipo_dialogo = kDialogoListaRutasTracks;
    elemento_dialogo = nullptr;
    cb_listas.funcion(cb_listas.contexto, &datos->rutas, kEstiloLista);
}

void TVisor_VelantisPocket::Muestra_Lista_Tracks()
{
    if (datos == nullptr || cb_listas.funcion == nullptr) return;
    tipo_dialogo = kDialogoListaRutasTracks;
    elemento_dialogo = nullptr;
    cb_listas.funcion(cb_listas.contexto, &datos->vuelos, kEstiloLista);
}

void TVisor_VelantisPocket::Marca_Baliza_GPS()
{
    if (datos == nullptr || cb_propiedades.funcion == nullptr || !datos->flota.EsActivo()) return;
    TPuntoCoord posicion;
    if (!datos->flota.Posicion_Select(posicion)) return;
    TBalizas* lista = datos->Get_Balizas_Usuario();
    TBaliza* b = lista->Nueva_Baliza(dc_vista, posicion, nullptr);
    if (b == nullptr) return;
    tipo_dialogo = kDialogoMarcaGPS;
    elemento_dialogo = b;
    cb_propiedades.funcion(cb_propiedades.contexto, b, kModoNuevo);
}

void TVisor_VelantisPocket::Nueva_Baliza(bool en_punto_tap)
{
    if (datos == nullptr || cb_propiedades.funcion == nullptr) return;
    TPuntoCoord posicion;
    if (en_punto_tap) {
        if (dc_vista.Proyeccion() == nullptr || !dc_vista.cvar_inv_Punto(punto_tap, posicion)) return;
    } else if (!datos->flota.Posicion_Select(posicion)) {
        return;
    }
    posicion.altitud = static_cast<float>(datos->Altura_Relieves(posicion, posicion.altitud));
    TBalizas* lista = datos->Get_Balizas_Usuario();
    TBaliza* b = lista->Nueva_Baliza(dc_vista, posicion, nullptr);
    if (b == nullptr) return;
    if (en_punto_tap) {
        TGeoCode direccion;
        DString texto;
        if (datos->Coords_a_Geocode(posicion, direccion) && direccion.A_StrTot(texto, false)) b->comentario = texto;
    }
    tipo_dialogo = kDialogoNuevaBaliza;
    elemento_dialogo = b;
    cb_propiedades.funcion(cb_propiedades.contexto, b, kModoNuevo);
}

void TVisor_VelantisPocket::Busca_Direccion(int modo)
{
    if (cb_ask_geocode.funcion == nullptr) return;
    tipo_dialogo = kDialogoBuscaDireccion;
    elemento_dialogo = nullptr;
    cb_ask_geocode.funcion(cb_ask_geocode.contexto, modo == 2 ? kTituloBuscaPOI : kTituloBuscaLugar, modo == 2 ? 2 : 1);
}

void TVisor_VelantisPocket::Pide_Valor_Alarma(int alarma)
{
    if (datos == nullptr || alarma < 0 || alarma >= kNumAlarmas) return;
    int slot = alarma;
    float valor = 0;
    bool activa = false;
    if (!datos->flota.Select_Alarma(slot, valor, activa)) return;
    if (activa) {
        datos->flota.Select_Set_Alarma(alarma, valor, false);
        Actualiza_Checks(0, 0);
        return;
    }
    DString inicial;
    const double usuario = Unidades ? Unidades->Convierte_a_Usuario(valor, TM_DISTANCIA) : valor;
    inicial.Dsprintf("%g", usuario);
    elemento_dialogo = nullptr;
    bool pendiente = false;
    Pide_Texto(Texto_Idioma_GPS(kIdiValorAlarma), kDialogoAlarma0 + alarma, inicial.c_str(), pendiente);
}

void TVisor_VelantisPocket::Aplica_Valor_Alarma(int alarma, const char* texto)
{
    if (datos == nullptr || alarma < 0 || alarma >= kNumAlarmas) return;
    double v = 0;
    if (!Lee_Numero(texto, v)) return;
    const double metros = Unidades ? Unidades->Convierte_a_Metrico(v, TM_DISTANCIA, UNI_USUARIO) : v;
    if (!std::isfinite(metros) || metros < 1.0 || metros > 3.0e38) return;
    datos->flota.Select_Set_Alarma(alarma, static_cast<float>(metros), true);
    Actualiza_Checks(0, 0);
}

void TVisor_VelantisPocket::Pide_Renombrar(TElementoGPS* lista)
{
    if (datos == nullptr || lista == nullptr || lista->Tipo_Obj() != TOG_BALIZAS) return;
    auto* balizas = dynamic_cast<TBalizas*>(lista);
    if (balizas == nullptr || datos->Busca_Lista_Balizas(balizas) == nullptr) return;
    const DString inicial = balizas->Get_Nombre().nom_fitx_ext();
    elemento_dialogo = balizas;
    bool pendiente = false;
    if (!Pide_Texto(kPromptRenombrar, kDialogoRenombrar, inicial.c_str(), pendiente)) elemento_dialogo = nullptr;
}

void TVisor_VelantisPocket::Elige_Canal_Broadcast(const DString& id)
{
    if (id == kIdCanalPrivado) {
        elemento_dialogo = nullptr;
        bool pendiente = false;
        if (Pide_Texto(kPromptCanalPrivado, kDialogoCanalPrivado, "", pendiente)) return;
    }
    Sigue_Canal_Broadcast(id.c_str());
}

TElementoGPS* TVisor_VelantisPocket::GetConfigManager(const DString& nombre, int comanda)
{
    arbol_opciones.reset();
    std::unique_ptr<TConfigManagerMain> arbol;
    DString error;
    // A bare name is a definition in the program folder.
    TStringNomFitx fichero(nombre.c_str());
    if (fichero.npath().IsEmpty()) fichero.Set_Path_Exe();
    if (nombre.IsEmpty() || !Crea_Arbol_Opciones(arbol, error, fichero.c_str())) return nullptr;
    TElementoGPS* respuesta = arbol.get();
    if ((comanda == Command_GPS_Opciones || comanda == Command_Programa_1503) && arbol->Num_Paginas() > 0) {
        TConfigManager& pagina = arbol->Pagina(comanda == Command_GPS_Opciones ? 0 : arbol->Num_Paginas() - 1);
        pagina.SetPadre(nullptr);
        respuesta = &pagina;
    }
    arbol_opciones = std::move(arbol);
    if (Config) {
        props_datum = Config->Coordenadas.Datum;
        props_idioma = Config->General.num_idioma;
        props_voz = int(Config->General.voice);
        props_maps2 = Config->Carpetas_Mapas.Maps2;
        props_maximiza = int(Config->Windows.WindowsMaximizeMode);
    }
    props_fuente_activa = datos != nullptr && datos->flota.EsActivo() ? 1 : 0;
    tipo_dialogo = kDialogoOpciones;
    return respuesta;
}

bool TVisor_VelantisPocket::Muestra_Ultima_Pagina_Opciones()
{
    if (cb_propiedades.funcion == nullptr) return false;
    std::unique_ptr<TConfigManagerMain> arbol;
    DString error;
    if (!Crea_Arbol_Opciones(arbol, error) || arbol->Num_Paginas() == 0) return false;
    TConfigManager& pagina = arbol->Pagina(arbol->Num_Paginas() - 1);
    pagina.SetPadre(nullptr);
    arbol_opciones = std::move(arbol);
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    cb_propiedades.funcion(cb_propiedades.contexto, &pagina, kModoOpciones);
    return true;
}

// ---- The options answer ----

void TVisor_VelantisPocket::Aplica_Opciones()
{
    if (Config == nullptr || datos == nullptr) return;
    const int datum = Config->Coordenadas.Datum;
    if (datum != props_datum) datos->Aplica_A_Todos(props_datum, datum);
    const int idioma = Config->General.num_idioma;
    if (idioma != props_idioma || int(Config->General.voice) != props_voz) {
        TRelojTierra reloj;
        if (Idioma_GPS) Idioma_GPS->Cambia_Idioma(idioma);
        Instala_Paquete_Sonidos();
        TCampoRegistrado::Actualiza_Idioma();
        Notifica_Datos_Modificados(nullptr, 0);
    }
    if (int(Config->Windows.WindowsMaximizeMode) != props_maximiza && cb_actu_screen.funcion)
        cb_actu_screen.funcion(cb_actu_screen.contexto);
    // The maps are read again at the next scan.
    const DString maps2 = Config->Carpetas_Mapas.Maps2;
    if (std::strcmp(maps2.c_str(), props_maps2.c_str()) != 0) mapas_leidos = 0;
    if (props_fuente_activa) {
        Para_Moving_Map();
        Reenvia_Activa_Moving_Map(0, 0);
    }
}

void TVisor_VelantisPocket::Pregunta_Demostracion(bool carretera)
{
    if (datos == nullptr) return;
    tipo_dialogo = carretera ? kDialogoDemoCarretera : kDialogoDemoCampo;
    const int respuesta = datos->MessageBox(carretera ? kTextoDemoCarretera : kTextoDemoCampo,
                                            Texto_Idioma_GPS(kIdiNombreProducto), kEstiloAviso, 0);
    // An answer given at once starts the demonstration now; 0 means it comes later.
    if (respuesta != 0) EndMessageBox(respuesta);
}

// ---- Answers ----

bool TVisor_VelantisPocket::Pide_Salir(bool saliendo)
{
    VectorP<TElementoGPS> lista;
    Elementos_Documento(lista);
    for (int i = lista.Num() - 1; i >= 0; --i)
        if (!lista[i].Modificado()) lista.RemoveAt(i);
    if (lista.Num() == 0) return true;
    // The close waits below the questions, asked in the list's order.
    Apila(saliendo ? kPilaCerrarTodoYSalir : kPilaCerrarTodo, nullptr);
    for (int i = lista.Num() - 1; i >= 0; --i) Apila(kPilaPreguntarGuardar, &lista[i]);
    Ejecuta_Pila();
    return false;
}

void TVisor_VelantisPocket::EndMessageBox(int respuesta)
{
    if (tipo_dialogo == kDialogoDemoCarretera || tipo_dialogo == kDialogoDemoCampo) {
        const bool carretera = tipo_dialogo == kDialogoDemoCarretera;
        tipo_dialogo = kPilaNada;
        Demostracion(carretera);
        return;
    }
    Fin_Pregunta_Guardar(respuesta, 0);
}

void TVisor_VelantisPocket::EndProperties(TElementoGPS* /*elemento*/, int respuesta)
{
    TElementoGPS* e = elemento_dialogo;
    const int32_t tipo = tipo_dialogo;
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    if (datos == nullptr) return;
    // The new waypoint is acted on only while a user list still holds it (it may have been
    // closed meanwhile, so the pointer is only compared).
    TBaliza* baliza = nullptr;
    TBalizas* lista = nullptr;
    if (tipo == kDialogoMarcaGPS || tipo == kDialogoNuevaBaliza) baliza = Baliza_Usuario(*datos, e, lista);
    switch (tipo) {
    case kDialogoOpciones:
        if (arbol_opciones && arbol_opciones->Modificado()) Aplica_Opciones();
        break;
    case kDialogoMarcaGPS:
        if (baliza == nullptr) break;
        if (respuesta < 1) {
            Cierra_Elemento(baliza);
        } else {
            // Marked as read from its file, so the save step writes it back to its name.
            lista->Set_Flags((lista->Get_Flags() | kFlagFicheroPropio) & ~TElementoGPS::kFlagNoGuardado);
            Paso_Guardar(lista, false);
        }
        Pide_Repintado(OpcionesVisor);
        break;
    case kDialogoNuevaBaliza:
        if (baliza != nullptr && respuesta < 1) Cierra_Elemento(baliza);
        Pide_Repintado(OpcionesVisor);
        break;
    case kDialogoSimulacion: {
        // The simulator's route, while the document still holds it (the pointer is only
        // compared: the route may have been closed meanwhile).
        TRuta* ruta = nullptr;
        for (int i = 0; i < datos->rutas.elementos.Num(); ++i)
            if (datos->rutas.elementos.Existe(i) && static_cast<TElementoGPS*>(&datos->rutas.elementos[i]) == e)
                ruta = &datos->rutas.elementos[i];
        if (ruta == nullptr) break;
        if (respuesta == 1) Simula_Ruta_Ahora(ruta);
        else Cierra_Elemento(ruta);
        break;
    }
    case kDialogoNuevoGeoCode:
        if (respuesta == 1 && !Vista_Vacia()) {
            dc->Centra(geocode_nuevo.posicion, dc->Escala());
            Pide_Repintado(OpcionesVisor);
        }
        break;
    default:
        break;
    }
}

void TVisor_VelantisPocket::EndLists(TElementoGPS* /*lista*/, int /*respuesta*/, TElementoGPS* elegido)
{
    // A list question without a usable choice stays pending; a waypoint chosen is gone to, a
    // route or track followed.
    const int32_t tipo = tipo_dialogo;
    auto* baliza = dynamic_cast<TBaliza*>(elegido);
    if (tipo == kDialogoListaBalizas && baliza == nullptr) return;
    if (tipo == kDialogoListaRutasTracks && dynamic_cast<TRuta*>(elegido) == nullptr &&
        dynamic_cast<TVolGPS*>(elegido) == nullptr)
        return;
    tipo_dialogo = kPilaNada;
    if (tipo == kDialogoListaBalizas) Moving_Map_Goto_Waypoint(baliza, nullptr);
    else if (tipo == kDialogoListaRutasTracks) Sigue_Elemento(elegido);
}

void TVisor_VelantisPocket::EndInputText(int respuesta, const char* texto)
{
    const int32_t tipo = tipo_dialogo;
    if (tipo == kDialogoReduccion || tipo == kDialogoFiltro || tipo == kDialogoVelocidad) {
        Fin_Pedir_Texto(respuesta, texto);
        return;
    }
    TElementoGPS* e = elemento_dialogo;
    tipo_dialogo = kPilaNada;
    elemento_dialogo = nullptr;
    if (datos == nullptr) return;
    if (tipo == kDialogoRenombrar && respuesta == 1 && e != nullptr && e->Tipo_Obj() == TOG_BALIZAS) {
        TBalizas* lista = datos->Busca_Lista_Balizas(dynamic_cast<TBalizas*>(e));
        if (lista == nullptr) return;
        DString error;
        if (!datos->Renombra_Fichero(*lista, texto, error)) {
            if (!error.IsEmpty())
                datos->MessageBox(error.c_str(), Texto_Idioma_GPS(kIdiNombreProducto), kEstiloError, 0);
            return;
        }
        Notifica_Datos_Modificados(lista, 0);
        return;
    }
    if (tipo == kDialogoCanalPrivado) {
        if (respuesta == 1) Sigue_Canal_Broadcast(texto ? texto : "");
        return;
    }
    const int alarma = Alarma_De_Tipo(tipo);
    if (alarma >= 0) Aplica_Valor_Alarma(alarma, texto);
}

void TVisor_VelantisPocket::EndAskRadio(int /*respuesta*/, int /*indice*/) { tipo_dialogo = kPilaNada; }

void TVisor_VelantisPocket::EndAskGeoCode(int respuesta, TGeoCode& geocode)
{
    const int32_t tipo = tipo_dialogo;
    tipo_dialogo = kPilaNada;
    if (tipo != kDialogoBuscaDireccion || respuesta != 1 || Vista_Vacia()) return;
    TPuntoCoord p = geocode.posicion;
    if (!p.Valido()) return;
    dc->Centra(p, datos->Charts().Escala_Ultimo_Mapa());
    posicion_elegida = p;
    geocode_elegido = geocode;
    Pide_Repintado(OpcionesVisor);
}
