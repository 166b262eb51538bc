// The viewer base's navigation: goto a waypoint, a geocode, home or a position (a road route, a
// straight route or a direct goto), the home position, the simulator's route, the place requests
// of other programs, the route options and the navigation step of each new point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/ProcesosLentos.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "core/TControlFlota.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TDatos_Velantis.h"
#include "core/TVisor_Velantis_Comun.h"
#include "data/Baliza.h"
#include "data/TBalizas.h"
#include "data/TGeoCode.h"
#include "data/TThreadBlockElem.h"
#include "data/TVecBalizas.h"
#include "geodesy/TPuntoCoord.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDC_Velantis.h"
#include "maps/TCjtoCharts.h"
#include "tracks/TRuta.h"
#include "tracks/TVecRutas.h"
#include "vector/TBuscadorCalles.h"
#include "vector/TRouteRequest.h"
#include "vector/TThreadRouting.h"

namespace {

// Message-box styles: plain, routing failure (stop icon, system-modal).
constexpr int kEstiloPlano = 0;
constexpr int kEstiloFalloRuta = 4112;
// Below this speed (m/s) a route is planned without a start course.
constexpr double kVelocidadRumbo = 1.0;
// The place requests of other programs.
constexpr int kLugarPosicion = 17;
constexpr int kLugarGeocode = 19;
constexpr int kLugarMuestraGeocode = 20;
// The fields of a place request 17: longitude, latitude, ..., name.
constexpr int kCamposLugar = 5;
// The view-change flags of a view moved and zoomed by hand.
constexpr uint32_t kVistaMovidaYZoom = 3;
// Scales at or below this fit the element instead of centring on it.
constexpr double kEscalaMinima = 1e-5;
// The smallest side, in map units, a fitted rectangle is grown to.
constexpr double kLadoMinimo = 100.0;
// The route-option commands and the bits of Rutas/Params_Shortest_Route they touch.
constexpr int kComandaAlgoritmo0 = 2501;
constexpr int kComandaAlgoritmo1 = 2502;
constexpr int kComandaBit1 = 2503;
constexpr int kComandaBit2 = 2504;
constexpr int kComandaBit16 = 2505;
constexpr int kComandaVehiculo0 = 2506;
constexpr int kComandaVehiculo3 = 2507;
constexpr int kComandaVehiculo1 = 2510;
constexpr int kComandaVehiculo2 = 2511;

const char* Titulo() { return Texto_Idioma_GPS(kIdiNombreProducto); }

// The task of a route calculation run as a slow process.
struct TTareaRuta {
    TCjtoCharts* charts;
    TRouteRequest* peticion;
};

bool Tarea_Calcula_Ruta(void* contexto, DString& error, TMonitorProc* monitor)
{
    auto* tarea = static_cast<TTareaRuta*>(contexto);
    tarea->peticion->monitor = monitor;
    const bool ok = tarea->charts->Calcula_Ruta(*tarea->peticion);
    tarea->peticion->monitor = nullptr;
    if (!ok) error = tarea->peticion->error;
    return ok;
}

// A route built here: kind 5, width 8 and the routing colour.
void Marca_Ruta_Calculada(TRuta& r)
{
    r.tipo_ruta = TRuta::kTipoRutaCalculada;
    r.ancho_linea = TVisor_Velantis_Comun::kAnchoRutaCalculada;
    r.colour = Config ? static_cast<int32_t>(Config->Colores.Color_Routing_tn.GetValor()) : 0xff00cc;
}

// A route the navigation can re-plan: one it built.
bool Es_Ruta_Routing(const TRuta* r) { return r != nullptr && r->tipo_ruta == TRuta::kTipoRutaCalculada; }

// The route is one of the document's routes.
bool En_Rutas(TVecRutas& rutas, const TRuta* r)
{
    for (int i = 0; i < rutas.elementos.Num(); ++i)
        if (rutas.elementos.Existe(i) && &rutas.elementos[i] == r) return true;
    return false;
}

// A decimal number that fills the whole text (blanks around it allowed).
bool Numero_Entero_Texto(const DString& texto, double& valor)
{
    const char* s = texto.c_str();
    char* fin = nullptr;
    valor = std::strtod(s, &fin);
    if (fin == s) return false;
    while (*fin == ' ' || *fin == '\t') ++fin;
    return *fin == '\0';
}

// The task of a search for points of interest.
struct TTareaPOIs {
    TCjtoCharts* charts;
    TElementoGPS* capa;  // a vector-map layer, or null for every element
    TPuntoCoord centro;
    VectorP<TElementoGPS>* elementos;
    Vector<TGeoCode>* geocodes;
};

bool Tarea_Busca_POIs(void* contexto, DString& /*error*/, TMonitorProc* monitor)
{
    auto* t = static_cast<TTareaPOIs*>(contexto);
    if (t->capa == nullptr)
        t->charts->Busca_En_Vectoriales(t->centro, *t->elementos);
    else if (t->capa->Tipo_Obj() == TOG_CAPA_POLILINEAS)
        t->charts->Vectoriales_En_Punto(*t->capa, t->centro, *t->geocodes, *t->elementos, monitor);
    return true;
}

// The mobile fed by the own GPS, else the selected one, follows the navigation route r from its
// start (anew, also when it followed r already), re-planned when it leaves it (its off-route
// flag set).
void Sigue_Ruta_Navegacion(TControlFlota& flota, TRuta* r)
{
    flota.Consulta_Movil(nullptr, 0, false);
    flota.Consulta_Movil(r, 0, true);
}

}  // namespace

void TVisor_Velantis_Comun::Moving_Map_Goto_Waypoint(TBaliza* w, const TGeoCode* g)
{
    try {
        if (datos == nullptr || w == nullptr) return;
        TControlFlota& flota = datos->flota;
        TDatosMovilMovingMap* movil = flota.Movil_Select();
        if (movil == nullptr) return;
        if (!w->posicion.Valido()) {
            datos->MessageBox("Wrong Coordinates!", Titulo(), kEstiloError, 0);
            return;
        }
        const TElementoGPS* padre = w->GetPadre();
        if (padre != nullptr && padre->Tipo_Obj() == TOG_RUTA) {
            Goto_Directo(w);
            return;
        }
        const bool en_carretera = Config == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 1;
        if (!en_carretera || !Asegura_Mapa_Routing(false, false, nullptr)) {
            Goto_Directo(w);
            return;
        }
        // w may be a waypoint the cancel forgets (the fleet's destination waypoint): keep its values.
        const TPuntoCoord destino = w->posicion;
        const DString nombre_destino = w->nombre_baliza;
        Cancela_Navegacion();
        movil = flota.Movil_Select();
        if (movil == nullptr) return;
        TRuta* r = nullptr;
        if (movil->ruta != nullptr && En_Rutas(datos->rutas, movil->ruta) &&
            movil->ruta->Get_Nombre().nom_fitx_ext() == datos->rutas.nombre_ruta_navegacion)
            r = movil->ruta;
        else
            r = datos->rutas.Ruta_Navegacion();
        const bool nueva = !Es_Ruta_Routing(r);
        if (nueva) r = new TRuta(&datos->rutas);
        const double rumbo = movil->velocidad < kVelocidadRumbo ? -1.0 : movil->rumbo;
        TPuntoCoord inicio;
        const bool con_inicio = movil->Get_Current_Position(inicio, true, false) && inicio.Valido();
        bool ok = false;
        if (con_inicio) ok = Calcula_Ruta_Carretera(inicio, rumbo, destino, *r, kCuentaRuta);
        if (!ok) ok = Ruta_Directa(inicio, rumbo, destino, *r);
        if (!ok) {
            if (nueva) delete r;
            Goto_Directo(w);
            return;
        }
        TStringNomFitx nombre(datos->rutas.nombre_ruta_navegacion.c_str());
        r->Set_Nombre(nombre);
        r->ruta_navegacion = 1;
        r->TeGuarde();
        if (nueva) datos->rutas.Anyade(r);
        if (!flota.EsActivo()) Activa_Moving_Map();
        Sigue_Ruta_Navegacion(flota, r);
        TGeoCode historico;
        if (g != nullptr) {
            historico = *g;
        } else {
            historico.label = nombre_destino;
            historico.posicion = destino;
        }
        flota.Historicos_Anyade(historico);
        Ajusta_Vista(false, r);
    } catch (...) {
        RegistraComun("Undef. Exception: TVisor_Velantis_Comun::Moving_Map_Goto_Waypoint", true);
        throw;
    }
}

void TVisor_Velantis_Comun::Goto_Directo(TBaliza* w)
{
    if (datos == nullptr || w == nullptr) return;
    TControlFlota& flota = datos->flota;
    if (!flota.EsActivo()) Activa_Moving_Map();
    TBaliza* objetivo = w;
    // The history's own last entry (a goto of a geocode) is in the history already, with the
    // address that a copy of the waypoint would lose.
    if (datos->Busca_Baliza(w) == nullptr && !flota.Es_Baliza_Historicos(w)) {
        TGeoCode lugar;
        lugar.label = w->nombre_baliza;
        lugar.posicion = w->posicion;
        flota.Historicos_Anyade(lugar);
        objetivo = flota.Historicos_Ultimo();
    }
    flota.Fija_Objetivo(objetivo);
}

void TVisor_Velantis_Comun::Cancela_Navegacion()
{
    if (datos == nullptr) return;
    TControlFlota& flota = datos->flota;
    if (TDatosMovilMovingMap* movil = flota.Movil_Select()) {
        TThreadBlockElem guarda(movil, true);
        movil->Set_Ruta(nullptr, 0);
        movil->Set_Destino(nullptr);
    }
    if (datos->hilo_routing) datos->hilo_routing->Para_Ruta();
    // Each route goes through TVecRutas::Borra_Ruta: the fleet lets go of it, then its write
    // guard is taken, then it is deleted.
    datos->rutas.Elimina_Ruta_Navegacion();
    Pide_Repintado(OpcionesVisor);
}

bool TVisor_Velantis_Comun::Ruta_Directa(const TPuntoCoord& s, double /*rumbo*/, const TPuntoCoord& d, TRuta& r)
{
    if (!d.Valido()) return false;
    r.Vacia();
    Marca_Ruta_Calculada(r);
    for (const TPuntoCoord* p : {s.Valido() ? &s : &d, &d}) {
        auto* punto = new TBaliza(&r);
        punto->posicion = *p;
        r.Anyade_Baliza(punto);
    }
    return true;
}

bool TVisor_Velantis_Comun::Calcula_Ruta_Carretera(const TPuntoCoord& s, double rumbo, const TPuntoCoord& d,
                                                   TRuta& r, int n)
{
    r.Vacia_Con_Inicio(s, static_cast<float>(rumbo));
    Marca_Ruta_Calculada(r);
    TRouteRequest peticion;
    peticion.inicio = s;
    peticion.rumbo = static_cast<float>(rumbo);
    peticion.destino = d;
    peticion.distancia_inicio = kDistanciaRed;
    peticion.distancia_destino = kDistanciaRed;
    peticion.ruta = &r;
    peticion.cuenta = n;
    const bool ok = Ejecuta_Calculo_Ruta(peticion);
    if (ok) r.ApoyaSuelo(*this);
    return ok;
}

bool TVisor_Velantis_Comun::Ejecuta_Calculo_Ruta(TRouteRequest& peticion)
{
    if (datos == nullptr) return false;
    Cancela_Navegacion();
    TTareaRuta tarea{&datos->Charts(), &peticion};
    DString error;
    const bool ok = Ejecuta_Proceso_Lento(Tarea_Calcula_Ruta, &tarea, error, Titulo(),
                                          Texto_Idioma_GPS(kIdiCalculandoRuta), true, nullptr, false, false);
    if (!ok) datos->MessageBox(error.c_str(), Titulo(), kEstiloFalloRuta, 0);
    return ok;
}

bool TVisor_Velantis_Comun::Localiza_GeoCode(TGeoCode& g)
{
    if (g.posicion.Valido()) return true;
    if (datos == nullptr) return false;
    // An address without its position: the first match of the vector maps' address search,
    // the street with its house number placed, else the city's own place.
    TCjtoCharts& charts = datos->Charts();
    for (const bool calle : {true, false}) {
        TGeoCode q = g;
        if (!calle) {
            q.street = "";
            q.street_short = "";
        } else if (q.street.IsEmpty() && q.street_short.IsEmpty()) {
            continue;
        }
        VectorP<TGeoCode> r(0, 10, true);
        DString next;
        if (!charts.Busca_Direccion(q, r, calle ? kBuscaNumero : kBuscaExacta, 1, next)) continue;
        if (r.Num() > 0 && r[0].posicion.Valido()) {
            g.posicion = r[0].posicion;
            return true;
        }
    }
    return false;
}

bool TVisor_Velantis_Comun::Moving_Map_Goto_Geocode(const TGeoCode& g)
{
    if (datos == nullptr) return false;
    TGeoCode copia = g;
    if (!Localiza_GeoCode(copia)) {
        datos->MessageBox("Error: Cannot calculate coordinates of this geocode", Titulo(), kEstiloPlano, 0);
        return false;
    }
    datos->flota.Historicos_Anyade(copia);
    Moving_Map_Goto_Waypoint(datos->flota.Historicos_Ultimo(), &copia);
    return true;
}

void TVisor_Velantis_Comun::Goto_Posicion(const TPuntoCoord& posicion, const char* nombre)
{
    TGeoCode g;
    g.label = nombre ? nombre : "";
    g.posicion = posicion;
    Moving_Map_Goto_Geocode(g);
}

bool TVisor_Velantis_Comun::Goto_Home()
{
    if (datos == nullptr) return false;
    if (const TGeoCode* home = datos->flota.GetHome()) {
        const TGeoCode copia = *home;
        return Moving_Map_Goto_Geocode(copia);
    }
    datos->MessageBox(Texto_Idioma_GPS(kIdiSinHome), Titulo(), kEstiloPlano, 0);
    return false;
}

bool TVisor_Velantis_Comun::Lee_Home(TGeoCode& g)
{
    if (datos == nullptr) return false;
    const TGeoCode* home = datos->flota.GetHome();
    if (home == nullptr) return false;
    g = *home;
    return true;
}

void TVisor_Velantis_Comun::Fija_Home(const TGeoCode& g, bool anunciar)
{
    if (datos == nullptr) return;
    TGeoCode copia = g;
    if (!Localiza_GeoCode(copia)) return;
    datos->flota.SetHome(copia);
    if (!anunciar) return;
    DString texto(Texto_Idioma_GPS(kIdiHomeFijado));
    texto << "\r\n";
    DString corto;
    copia.A_StrCurt(corto);
    texto << corto;
    datos->MessageBox(texto.c_str(), Titulo(), kEstiloPlano, 0);
}

void TVisor_Velantis_Comun::Fija_Home_Posicion_Actual()
{
    if (datos == nullptr) return;
    TDatosMovilMovingMap* movil = datos->flota.Movil_Select();
    if (movil == nullptr) return;
    TGeoCode g;
    if (!movil->Get_Current_Position(g.posicion)) return;
    Fija_Home(g, true);
}

void TVisor_Velantis_Comun::Fija_Home_Ultimo_Punto()
{
    if (datos == nullptr) return;
    TGeoCode g;
    if (!datos->flota.Ultimo_Punto_Track(g.posicion)) return;
    Fija_Home(g, true);
}

bool TVisor_Velantis_Comun::Asegura_Mapa_Routing(bool quejarse, bool geocodes, TMonitorProc* /*monitor*/)
{
    if (datos == nullptr) return false;
    const TCjtoCharts& charts = datos->Charts();
    // Opening the map index's best road map at the position comes with the opening of files;
    // until then the answer is what the map set offers.
    const bool ofrece = charts.Hay_Routing(0) && (!geocodes || charts.HayMapasGeocodes());
    if (!ofrece && quejarse) datos->MessageBox(Texto_Idioma_GPS(kIdiSinMapaRouting), Titulo(), kEstiloError, 0);
    return ofrece;
}

bool TVisor_Velantis_Comun::Calcula_Ruta_Simulacion(TGeoCode& a, TGeoCode& b)
{
    if (datos == nullptr) return false;
    if (!Localiza_GeoCode(a) || !Localiza_GeoCode(b)) {
        datos->MessageBox("Could not locate the point", Titulo(), kEstiloPlano, 0);
        return false;
    }
    auto* r = new TRuta(&datos->rutas);
    if (!Calcula_Ruta_Carretera(a.posicion, -1.0, b.posicion, *r, kCuentaRuta)) {
        delete r;
        return false;
    }
    r->TeGuarde();
    if (Config) {
        DString texto;
        a.Guarda_Str_wptg(texto);
        Config->Rutas.Simulator_Starts = texto;
        texto = DString();
        b.Guarda_Str_wptg(texto);
        Config->Rutas.Simulator_Ends = texto;
    }
    datos->flota.Historicos_Anyade(b);
    datos->rutas.Anyade(r);
    Ajusta_A_Elemento(r, 0);
    // Showing the properties clears the pending dialog, so the simulator's is set after it: the
    // properties page answers later, and its OK starts the drive.
    Muestra_Propiedades(r, -1);
    tipo_dialogo = kDialogoSimulacion;
    elemento_dialogo = r;
    return true;
}

bool TVisor_Velantis_Comun::Lee_Geocodes_Simulacion(TGeoCode& a, TGeoCode& b)
{
    if (Config == nullptr) return false;
    const DString inicio = Config->Rutas.Simulator_Starts;
    const DString fin = Config->Rutas.Simulator_Ends;
    TGeoCode ga;
    TGeoCode gb;
    if (!ga.Lee_Str_wptg(inicio.c_str()) || !gb.Lee_Str_wptg(fin.c_str())) return false;
    a = ga;
    b = gb;
    return true;
}

bool TVisor_Velantis_Comun::Peticion_Lugar(int codigo, const char* texto)
{
    if (datos == nullptr) return false;
    const DString t(texto ? texto : "");
    switch (codigo) {
    case kLugarPosicion: {
        // Other programs send this: a position is taken only from two numbers read whole that
        // are degrees in range.
        Vector<DString> campos;
        t.Separa_En_Palabras(",", campos, -1, true);
        if (campos.Num() < kCamposLugar) return true;
        double lon = 0;
        double lat = 0;
        if (!Numero_Entero_Texto(campos[0], lon) || !Numero_Entero_Texto(campos[1], lat) ||
            !Grados_En_Rango(lon, lat))
            return true;
        TPuntoCoord p;
        p.longitud = lon;
        p.latitud = lat;
        Goto_Posicion(p, campos[4].c_str());
        return true;
    }
    case kLugarGeocode: {
        if (!Asegura_Mapa_Routing(false, false, nullptr)) return false;
        TGeoCode g;
        g.Lee_StrParams(t);
        return Moving_Map_Goto_Geocode(g);
    }
    case kLugarMuestraGeocode: {
        if (!Asegura_Mapa_Routing(false, false, nullptr)) return false;
        TGeoCode g;
        g.Lee_StrParams(t);
        if (!Localiza_GeoCode(g)) return false;
        dc->Centra(g.posicion, datos->Charts().Escala_Ultimo_Mapa());
        dc->Actualiza_Vista(kVistaMovidaYZoom);
        Pide_Repintado(OpcionesVisor);
        return true;
    }
    default:
        // The document's own place requests come with the interface for other programs.
        return true;
    }
}

void TVisor_Velantis_Comun::Conmuta_OnRoad()
{
    if (Config == nullptr || datos == nullptr) return;
    const bool a_carretera = Config->TiempoReal.OffRoadOnRoadMode.GetValor() == 0;
    Config->TiempoReal.OffRoadOnRoadMode = a_carretera ? 1 : 0;
    Actualiza_Checks(0, 0);
    TDatosMovilMovingMap* movil = datos->flota.Movil_Select();
    if (movil == nullptr || (movil->ruta == nullptr && movil->destino == nullptr)) return;
    TBaliza* destino = datos->flota.Historicos_Ultimo();
    if (!a_carretera) {
        if (movil->ruta == nullptr || movil->cuenta_fuera_ruta <= 0 || destino == nullptr) return;
        TRuta* r = movil->ruta;
        Cancela_Navegacion();
        if (En_Rutas(datos->rutas, r)) Cierra_Elemento(r);
        Moving_Map_Goto_Waypoint(destino, nullptr);
    } else if (movil->ruta == nullptr && movil->destino != nullptr) {
        Moving_Map_Goto_Waypoint(movil->destino, nullptr);
    }
}

void TVisor_Velantis_Comun::Cambia_Opciones_Ruta(int comanda)
{
    if (Config == nullptr) return;
    auto& algoritmo = Config->Rutas.Algorithm_Shortest_Route;
    auto& params = Config->Rutas.Params_Shortest_Route;
    auto& vehiculo = Config->TiempoReal.Vehicle_Type;
    switch (comanda) {
    case kComandaAlgoritmo0: algoritmo = 0; break;
    case kComandaAlgoritmo1: algoritmo = 1; break;
    case kComandaBit1: params = params.GetValor() ^ 1; break;
    case kComandaBit2: params = params.GetValor() ^ 2; break;
    case kComandaBit16: params = params.GetValor() ^ 16; break;
    case kComandaVehiculo0: vehiculo = 0; break;
    case kComandaVehiculo3: vehiculo = 3; break;
    case kComandaVehiculo1: vehiculo = 1; break;
    case kComandaVehiculo2: vehiculo = 2; break;
    default: break;
    }
    const int tipo = vehiculo.GetValor();
    int bits = params.GetValor();
    bits = tipo == 3 ? bits | 64 : bits & ~64;
    bits = tipo == 0 ? bits | (8 | 32) : bits & ~(8 | 32);
    if (comanda < kComandaBit1 || comanda > kComandaBit16) bits = (tipo == 2 || tipo == 3) ? bits | (2 | 1) : bits & ~(2 | 1);
    params = bits;
    if (datos == nullptr || Config->TiempoReal.OffRoadOnRoadMode.GetValor() != 1) return;
    TDatosMovilMovingMap* movil = datos->flota.Movil_Select();
    if (movil == nullptr || movil->ruta == nullptr || movil->cuenta_fuera_ruta <= 0) return;
    TBaliza* destino = datos->flota.Historicos_Ultimo();
    if (destino == nullptr) return;
    TRuta* r = movil->ruta;
    Cancela_Navegacion();
    if (En_Rutas(datos->rutas, r)) Cierra_Elemento(r);
    Moving_Map_Goto_Waypoint(destino, nullptr);
}

bool TVisor_Velantis_Comun::Busca_POIs(int /*n*/, TElementoGPS* c, int modo, TGeoCode& g,
                                       VectorP<TElementoGPS>& E, Vector<TGeoCode>& G)
{
    if (datos == nullptr) return false;
    TControlFlota& flota = datos->flota;
    TPuntoCoord centro;
    if (modo == 0) {
        flota.Posicion_Select(centro);
    } else if (modo == 1) {
        flota.Posicion_Select2(centro);
    } else if (modo == 2) {
        if (!g.posicion.Valido()) Localiza_GeoCode(g);
        centro = g.posicion;
    }
    if (!centro.Valido() && !flota.Posicion_Select(centro)) Posicion_Centro(centro);
    TTareaPOIs tarea{&datos->Charts(), c, centro, &E, &G};
    DString error;
    Ejecuta_Proceso_Lento(Tarea_Busca_POIs, &tarea, error, Titulo(), "Searching POIs.....", true, nullptr, false,
                          false);
    return true;
}

bool TVisor_Velantis_Comun::Ajusta_A_Elemento(TElementoGPS* e, double escala)
{
    if (e == nullptr) return false;
    TRectCoord extension;
    TPuntoCoord centro;
    if (!e->Incre_Extremos(extension) || !extension.Centro(centro)) return false;
    if (escala > kEscalaMinima) {
        dc->Centra(centro, 1.0 / escala);
        Pide_Repintado(OpcionesVisor);
    } else {
        Ajusta_Rectangulo(extension, kLadoMinimo);
        dc->Actualiza_Vista(kVistaMovidaYZoom);
    }
    return true;
}

void TVisor_Velantis_Comun::Ajusta_Rectangulo(const TRectCoord& r, double minimo)
{
    TRectCoord ajustado = r;
    TPuntoCoord centro;
    if (ajustado.Es_Pequenyo() && ajustado.Centro(centro)) {
        // Grown around its centre to a side of minimo.
        const double lado = std::max(ajustado.Ancho(), ajustado.Alto());
        ajustado.Amplia((minimo - std::max(lado, 0.0)) / 2);
    }
    dc->Ajusta_A_Rectangulo(ajustado, false);
    Pide_Repintado(OpcionesVisor);
}

void TVisor_Velantis_Comun::Progreso_Navegacion(int i)
{
    if (datos == nullptr) return;
    TControlFlota& flota = datos->flota;
    TDatosMovilMovingMap* movil = i < 0 ? flota.Movil_Select() : flota.Movil(i);
    if (movil == nullptr) return;
    // 1. Off the route long enough: ask for a new route from here.
    TRuta* seguida = movil->ruta;
    if (seguida != nullptr && movil->cuenta_fuera_ruta > 0 && movil->fuera_ruta != 0) {
        TTempsUTC ahora;
        ahora.Set_Ahora();
        const double espera = Config ? Config->TiempoReal.Time_To_Recalc_OnRoad.GetValor() : 4;
        if ((ahora - movil->tiempo_fuera_ruta).seconds > espera) {
            if (!datos->hilo_routing) datos->hilo_routing = std::make_unique<TThreadRouting>(datos->Charts());
            TPuntoCoord aqui;
            if (Es_Ruta_Routing(seguida) && movil->Get_Current_Position(aqui, true, false))
                datos->hilo_routing->Pide_Ruta(seguida, aqui, movil->velocidad < kVelocidadRumbo ? -1.0 : movil->rumbo);
            movil->cuenta_fuera_ruta = 0;
            movil->tiempo_fuera_ruta = ahora;
            return;
        }
    }
    // 2. A finished route replaces the followed one.
    TThreadRouting* hilo = datos->hilo_routing.get();
    if (hilo == nullptr || !hilo->Hay_Resultado()) return;
    if (hilo->Ruta_Pedida() != seguida) {
        // The mobile no longer follows the route asked for, which may be gone: drop the result.
        hilo->Para_Ruta();
        return;
    }
    TRuta* nueva = nullptr;
    {
        // The real-time thread reads the followed route: its points change under its write guard.
        TThreadBlockElem guarda(seguida, true);
        nueva = hilo->Recoge_Ruta();
        if (nueva == nullptr) return;
        Marca_Ruta_Calculada(*nueva);
        nueva->ApoyaSuelo(*this);
    }
    movil->tiempo_fuera_ruta.Set_Ahora();
    Sigue_Ruta_Navegacion(flota, nueva);
    elemento_select = nullptr;
    sub_select = -1;
    Ajusta_Vista(false, nueva);
}
