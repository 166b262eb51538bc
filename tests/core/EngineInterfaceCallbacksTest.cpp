// The facade's callbacks, dialog answers and forwarders, each case in a child process over a
// facade started up to its second step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FachadaFixture.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TPantallaEnergia.h"
#include "base/TUnidades.h"
#include "base/Ventanas.h"
#include "core/TCargador.h"
#include "core/TDatosMovilMovingMap.h"
#include "core/TOpenFileNameOrvex.h"
#include "core/TThreadPitidos.h"
#include "data/TBalizas.h"
#include "data/TCampos.h"
#include "data/TGeoCode.h"
#include "geodesy/TProyeccion.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDC_Velantis.h"
#include "platform/clock/ClockFake.h"
#include "platform/files/Mounts.h"
#include "platform/power/DisplayPowerFake.h"
#include "platform/shell/ShellOpenerFake.h"
#include "platform/sound/Sound.h"
#include "support/RunCommand.h"
#include "support/RunTool.h"
#include "tracks/TVolGPS.h"

namespace {

// The test of that name runs its case function in a child process.
#define EN_HIJO_TEST(nombre)                          \
    TEST(EngineInterfaceCallbacksTest, nombre)        \
    {                                                 \
        EN_HIJO(Caso_##nombre(););                    \
    }

// The viewer shows an empty map in UTM zone 31 over 2.0..2.3 E, 41.3..41.5 N.
void Vista_UTM(TVisor_VelantisPocket& visor)
{
    // UTM zone 31 runs from 0 to 6 E and band T from 40 to 48 N, so the whole extension lies
    // inside them.
    TProyeccion p;
    p.Set_Tipo(0);
    p.Set_Zona(TZonaUTM(31, 'T'));
    TPuntoCoord sw, ne;
    sw.longitud = 2.0, sw.latitud = 41.3, ne.longitud = 2.3, ne.latitud = 41.5;
    visor.Mapa_Vacio_Extension(TRectCoord(sw, ne), &p);
}

// What the recording callbacks heard.
struct Oidos {
    std::vector<std::string> llamadas;
    // What Caja answers. It differs from the 1 that a hidden box gives, so a result of 1 shows
    // that the callback was not asked.
    int respuesta_caja = 6;
};
// Shared by all the callbacks below, whatever context they are given. Each case runs in its own
// child process, so one case's calls do not reach another; within a case the entries pile up until
// they are cleared.
Oidos oidos;

void Oye(const std::string& que) { oidos.llamadas.push_back(que); }
int Caja(void*, const char* text, const char*, int, int)
{
    Oye(std::string("box ") + text);
    return oidos.respuesta_caja;
}
// The comma notes the call first and then gives 0 as the result, the same pattern as in the
// callbacks that follow.
int Propiedades(void*, TElementoGPS*, int) { return Oye("properties"), 0; }
int Listas(void*, TElementoGPS*, int) { return Oye("lists"), 0; }
int Fichero(void*, TOpenFileNameOrvex&) { return Oye("file"), 0; }
int Texto(void*, const char*, const char*, const char*) { return Oye("text"), 0; }
int Radio(void*, const char*, const char*, Vector<DString>&, int) { return Oye("radio"), 0; }
int Direccion(void*, const char*, int) { return Oye("address"), 0; }
void Pantalla(void*) { Oye("screen"); }
void Invalida(void*, bool ahora) { Oye(ahora ? "invalidate now" : "invalidate"); }
void Salir(void*) { Oye("quit"); }
void Modificado(void*, TElementoGPS*) { Oye("modified"); }
void Pagina(void*, int) { Oye("page"); }
void Checks(void*) { Oye("checks"); }
bool Fotos(void*, TStringNomFitx&, const char*, int) { return Oye("photo"), true; }

// Every installer, as the main program calls them, with the context ctx.
void Instala(TVelantisEngineInterface& m, void* ctx)
{
    // Each pair gets the same ctx, so a case can compare every stored context with one address.
    m.SetCallbackMessageBox(Caja, ctx);
    m.SetCallbackProperties(Propiedades, ctx);
    m.SetCallbackListas(Listas, ctx);
    m.SetCallbackFileOpen(Fichero, ctx);
    m.SetCallbackInputText(Texto, ctx);
    m.SetCallbackAskRadio(Radio, ctx);
    m.SetCallbackAskGeoCode(Direccion, ctx);
    m.SetCallbackActuScreen(Pantalla, ctx);
    m.SetCallbackInvalidate(Invalida, ctx);
    m.SetCallbackQuit(Salir, ctx);
    m.SetCallbackDatosModif(Modificado, ctx);
    m.SetCallbackClosePage(Pagina, ctx);
    m.SetCallbackActuChecks(Checks, ctx);
    m.SetCallbackFotoViews(Fotos, ctx);
}

// The pairs land where the engine calls them; installing nulls removes them all.
void Caso_EachPairIsKeptWhereTheEngineCallsIt()
{
    // Declared before the facade, so it is also destroyed after it: the folders and settings
    // outlast the engine that uses them.
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    a.motor.Inicializa2();
    plat::DisplayPowerFake pantalla;
    // Just an address to recognise in the stored pairs; the callbacks ignore its value.
    int ctx = 0;
    Instala(a.motor, &ctx);
    TVisor_VelantisPocket& v = *a.motor.visor;
    // The 6 comes from Caja, so the box went through the callback and its answer came back
    // unchanged.
    EXIGE(a.motor.datos->MessageBox("q", "t", 0, 0) == 6);
    // The message box pair is kept by the loader and the file pair by the global hook as well as
    // the viewer; the remaining pairs checked here sit in the viewer.
    EXIGE(Cargador && Cargador->callback_message_box == Caja && Cargador->contexto_message_box == &ctx);
    EXIGE(Gancho_Selector_Ficheros.callback == Fichero && Gancho_Selector_Ficheros.contexto == &ctx);
    EXIGE(v.callback_abre_fichero == Fichero && v.callback_pide_texto == Texto && v.callback_salir == Salir);
    EXIGE(v.cb_propiedades.funcion == Propiedades && v.cb_listas.funcion == Listas && v.cb_ask_radio.funcion == Radio);
    EXIGE(v.cb_ask_geocode.funcion == Direccion && v.cb_actu_screen.funcion == Pantalla);
    EXIGE(v.cb_datos_modif.funcion == Modificado && v.cb_close_page.funcion == Pagina);
    EXIGE(v.cb_actu_checks.funcion == Checks && v.cb_foto_views.funcion == Fotos);
    EXIGE(v.cb_foto_views.contexto == &ctx && v.cb_propiedades.contexto == &ctx);
    v.dc_vista.Invalida(nullptr);
    // Exactly two entries: installing the pairs calls none of them, and the view's
    // Invalida(nullptr) arrives with ahora false.
    EXIGE(oidos.llamadas == (std::vector<std::string>{"box q", "invalidate"}));

    TVelantisEngineInterface& m = a.motor;
    m.SetCallbackMessageBox(nullptr, nullptr);
    m.SetCallbackProperties(nullptr, nullptr);
    m.SetCallbackListas(nullptr, nullptr);
    m.SetCallbackFileOpen(nullptr, nullptr);
    m.SetCallbackInputText(nullptr, nullptr);
    m.SetCallbackAskRadio(nullptr, nullptr);
    m.SetCallbackAskGeoCode(nullptr, nullptr);
    m.SetCallbackActuScreen(nullptr, nullptr);
    m.SetCallbackInvalidate(nullptr, nullptr);
    m.SetCallbackQuit(nullptr, nullptr);
    m.SetCallbackDatosModif(nullptr, nullptr);
    m.SetCallbackClosePage(nullptr, nullptr);
    m.SetCallbackActuChecks(nullptr, nullptr);
    m.SetCallbackFotoViews(nullptr, nullptr);
    EXIGE(!Cargador->callback_message_box && !Gancho_Selector_Ficheros.callback && !v.callback_abre_fichero);
    EXIGE(!v.cb_propiedades.funcion && !v.cb_foto_views.funcion && !v.cb_actu_checks.funcion);
    // With the pair removed, a repaint request must neither crash on the null function nor add an
    // entry to the list.
    v.dc_vista.Invalida(nullptr);
    const size_t cajas = a.cajas.Boxes().size();
    a.motor.datos->MessageBox("q2", "t", 0, 0);
    // The list still holds the two earlier entries, and the box that Caja would have taken is now
    // one more system box.
    EXIGE(oidos.llamadas.size() == 2 && a.cajas.Boxes().size() == cajas + 1);
}

EN_HIJO_TEST(EachPairIsKeptWhereTheEngineCallsIt)

// The facade's edge cases, on the fake clock: a hidden box answers 1 and shows nothing; a box
// while an engine dialog owns the screen goes to the system; an empty field setting gives field
// 3; equal points make no scale bar; a text answer with no text pending only clears the pending
// dialog.
void Caso_TheFacadesEdgeCases()
{
    Entorno entorno;
    plat::ClockFake reloj;
    Arranque a;
    EXIGE(a.Inicia());
    a.motor.Inicializa2();
    int ctx = 0;
    Instala(a.motor, &ctx);
    TVelantisEngineInterface& m = a.motor;
    // The tests are plain function pointers, so their lambdas capture nothing; they share state
    // through the facade and the global oidos.
    struct Caso {
        const char* nombre;
        bool (*prueba)(Arranque& a);
    };
    // The rows run in this order over one facade, so a row that changes shared state has to leave
    // it fit for the next: the dialog owner and the viewer's stack are put back, and oidos is
    // cleared by the rows that read it.
    const Caso casos[] = {
        {"hidden box", [](Arranque& a) {
             // The fake keeps all the boxes shown since start-up, so the rows compare counts and
             // do not expect an empty list.
             const size_t antes = a.cajas.Boxes().size();
             oidos.llamadas.clear();
             // An answer of 1 and not Caja's 6, with both lists unchanged, shows that neither the
             // callback nor the system was asked.
             return a.motor.datos->MessageBox("h", "t", kMessageBoxNoMostrar | 4, 0) == 1 &&
                    oidos.llamadas.empty() && a.cajas.Boxes().size() == antes;
         }},
        {"engine dialog owns the screen", [](Arranque& a) {
             oidos.llamadas.clear();
             const size_t antes = a.cajas.Boxes().size();
             void* propio = hWndPadreDialogos;
             // A made-up handle different from the usual owner plays an open engine dialog. The
             // old value goes back right after the box, before the result is worked out.
             hWndPadreDialogos = reinterpret_cast<void*>(0x1234);
             a.motor.datos->MessageBox("s", "t", 0, 0);
             hWndPadreDialogos = propio;
             // The system box is shown without an owner, although hWndPadreDialogos was set when
             // it was asked for.
             return oidos.llamadas.empty() && a.cajas.Boxes().size() == antes + 1 &&
                    a.cajas.Boxes().back().owner == nullptr;
         }},
        {"wheel and arrows reach the view", [](Arranque& a) {
             IDC_Velantis& dc = a.motor.visor->dc_vista;
             const TRectIG r = dc.GetClientRect();
             // The middle of the client area is the fixed point of both zoom steps, so they can be
             // compared with each other.
             const TPointIG centro{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
             const double s = dc.escala_zoom;
             a.motor.ZoomWheel(1, centro);
             // Direction 1 enlarges by more than a fifth and 0 undoes it; the scale must return
             // within a thousandth of its start, as the steps are floating-point factors.
             const bool acerca = dc.escala_zoom > s * 1.2;
             a.motor.ZoomWheel(0, centro);
             const bool vuelve = std::fabs(dc.escala_zoom - s) < s * 1e-3;
             // Read after the two zoom steps, so that just the arrow key's move is measured.
             const double y = dc.objetivo.y;
             a.motor.CursorFlechas_KeyUp(38);
             // 38 is the up arrow key, and up means a larger y in the view's map coordinates,
             // unlike pixel rows, which grow downwards.
             return acerca && vuelve && dc.objetivo.y > y;
         }},
        {"files open through the facade", [](Arranque& a) {
             plat::HostEntry h;
             // The stream below needs the host's own path, while the facade is given the engine's
             // name for the same file.
             if (!plat::ResolvePath(u"\\My Documents\\f.wpt", plat::Access::Write, h)) return false;
             // The literal is split before the E because a hex escape takes all the hex digits
             // that follow: joined, \xBAE would be one escape too large for a char. The N after
             // the first \xBA is no hex digit and needs no split. The temporary stream closes at
             // the end of the statement, so the file is complete before it is opened.
             std::ofstream(h.path, std::ios::binary)
                 << "G  WGS 84\r\nU  1\r\nW  P1 A 41.5000000000\xBAN 2.2500000000\xBA"
                    "E 01-JAN-2020 10:00:00 12.000000 c\r\n";
             TStringNomFitx f("\\My Documents\\f.wpt");
             TPointIG punto{0, 0};
             const bool abre = a.motor.Abre_Archivo(f, &punto, true);
             const VectorP<TBalizas>& listas = a.motor.datos->balizas.elementos;
             bool leida = false;
             // The name alone is not enough: the list must also hold the one waypoint written
             // above, which shows that the file was parsed.
             for (int i = 0; i < listas.Num(); ++i) leida = leida || (listas[i].Get_Nombre() == f && listas[i].Num_Balizas() == 1);
             return abre && leida;
         }},
        {"the file dialog's answer opens the chosen file", [](Arranque& a) {
             plat::HostEntry h;
             if (!plat::ResolvePath(u"\\My Documents\\g.wpt", plat::Access::Write, h)) return false;
             std::ofstream(h.path, std::ios::binary)
                 << "U  1\r\nW  P2 A 41.5000000000\xBAN 2.2500000000\xBA" "E 01-JAN-2020 10:00:00 12.000000 c\r\n";
             // Set by hand as if the open dialog were showing. An answer with no dialog pending is
             // ignored, as the end of this case checks.
             a.motor.visor->tipo_dialogo = TVisor_Velantis_Comun::kDialogoAbrir;
             a.motor.EndFileOpen(1, "\\My Documents\\g.wpt", 1);
             const VectorP<TBalizas>& listas = a.motor.datos->balizas.elementos;
             bool leida = false;
             for (int i = 0; i < listas.Num(); ++i) leida = leida || listas[i].Get_Nombre() == "\\My Documents\\g.wpt";
             // Besides reading the file, the answer must clear the pending dialog, or the next
             // answer would be taken as belonging to it.
             return leida && a.motor.visor->tipo_dialogo == TVisor_Velantis_Comun::kPilaNada;
         }},
        {"empty field setting", [](Arranque& a) {
             bool ok = true;
             for (int disposicion : {1, 2}) {
                 TCampos campos;
                 // Two fields are put in beforehand, so a count of 1 afterwards shows that the
                 // list is replaced and not added to.
                 campos.Anyade(TEnumCampo(21));
                 campos.Anyade(TEnumCampo(41));
                 // Both settings are emptied on each turn, so the default of field 3 is checked
                 // for layout 1 and layout 2 alike.
                 Config->TiempoReal.Campos_Status_MovingMap_Sk = "";
                 Config->TiempoReal.Campos_Status_MovingMap2_Land = "";
                 a.motor.GetCamposData(campos, disposicion);
                 ok = ok && campos.Num() == 1 && campos[0].campo == TEnumCampo(3);
             }
             return ok;
         }},
        {"equal points", [](Arranque& a) {
             TProyeccion p;
             p.Set_Tipo(0);
             p.Set_Zona(TZonaUTM(31, 'T'));
             TPuntoCoord sw, ne;
             sw.longitud = 2.0, sw.latitud = 41.3, ne.longitud = 2.3, ne.latitud = 41.5;
             // With a map in view both pixels have a position, which leaves their zero distance as
             // the reason for the refusal.
             a.motor.visor->Mapa_Vacio_Extension(TRectCoord(sw, ne), &p);
             TPointIG p1{50, 60}, p2{50, 60};
             DString texto("kept");
             // No length is negative, so a -7 that survives shows that the output was not written.
             double longitud = -7;
             return !a.motor.DatosEscala(p1, p2, texto, longitud) && p2.x == 50 && p2.y == 60 && longitud == -7;
         }},
        {"text answer with no text pending", [](Arranque& a) {
             TVisor_VelantisPocket& v = *a.motor.visor;
             // The pending dialog is the question about saving, not a text request, and one more
             // step waits on the stack.
             v.tipo_dialogo = TVisor_Velantis_Comun::kPilaPreguntarGuardar;
             v.pila.Inserta_En(new TVisor_Velantis_Comun::TElemPilaDlgStats(TVisor_Velantis_Comun::kPilaCerrarTodo, nullptr));
             oidos.llamadas.clear();
             a.motor.EndInputText(1, "name");
             // The dialog is cleared but the waiting step stays on the stack and no callback is
             // heard, so the stray answer did not move the queue on.
             const bool ok = v.tipo_dialogo == TVisor_Velantis_Comun::kPilaNada && v.pila.Num() == 1 &&
                             oidos.llamadas.empty();
             // Emptied by hand, because the checks after the loop expect nothing on the stack.
             v.pila.Vacia(true);
             return ok;
         }},
    };
    for (const Caso& c : casos) {
        if (!c.prueba(a)) {
            std::fprintf(stderr, "case failed: %s\n", c.nombre);
            // Ends the child at once with a failing status; the row's name has already gone to
            // stderr, as the status alone does not tell which row failed.
            std::_Exit(1);
        }
        // Moves just the fake clock, so a second passes between rows without any waiting.
        reloj.Advance(1000);
    }
    // Answers with nothing pending, or twice, change nothing.
    TGeoCode g;
    // The second round repeats the answers after the first has been dealt with. The list includes
    // a null element, a null name and a null text, which must be harmless when nothing is pending.
    for (int vez = 0; vez < 2; ++vez) {
        m.EndMessageBox(1);
        m.EndProperties(nullptr, 1);
        m.EndLists(nullptr, 1, nullptr);
        m.EndFileOpen(1, "x.gpx", 1);
        m.EndInputText(1, nullptr);
        m.EndAskRadio(1, 2);
        m.EndAskGeoCode(1, g);
        EXIGE(m.visor->tipo_dialogo == TVisor_Velantis_Comun::kPilaNada && m.visor->pila.Num() == 0);
    }
}

EN_HIJO_TEST(TheFacadesEdgeCases)

// The gadget field lists go to the setting of their layout and come back.
void Caso_GadgetFieldListsRoundTripThroughTheirSettings()
{
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    // The starting value of the setting for layout 2, eight fields long, so the three written
    // below cannot be mistaken for it.
    EXIGE(std::string(DString(Config->TiempoReal.Campos_Status_MovingMap2_Land).c_str()) == "21,41,22,19,64,65,59,313");
    TCampos campos;
    a.motor.GetCamposData(campos, 7);
    // Layout 7 reads the other setting, 21,41,301,305, whose third entry is 301.
    EXIGE(campos.Num() == 4 && campos[2].campo == TEnumCampo(301));
    campos.Elimina(TEnumCampo(41));
    a.motor.SetCamposData(campos, 2);
    // Removing 41 leaves three fields, and the writer puts a comma after each one, the last
    // included.
    EXIGE(std::string(DString(Config->TiempoReal.Campos_Status_MovingMap2_Land).c_str()) == "21,301,305,");
    // Writing layout 2 must leave the setting that the list was read from as it was.
    EXIGE(std::string(DString(Config->TiempoReal.Campos_Status_MovingMap_Sk).c_str()) == "21,41,301,305");
    TCampos leidos;
    a.motor.GetCamposData(leidos, 2);
    // Three fields and not four: the comma at the end of the stored text adds no empty field on
    // reading.
    EXIGE(leidos.Num() == 3 && leidos[1].campo == TEnumCampo(301));
}

EN_HIJO_TEST(GadgetFieldListsRoundTripThroughTheirSettings)

// The scale bar of a UTM view: the two points' distance agrees with geod, the bar is the units
// service's round value, and the second point moves to span it.
void Caso_TheScaleBarAgreesWithGeod()
{
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    a.motor.Inicializa2();
    Vista_UTM(*a.motor.visor);
    // From a wide bar down to one of 3 pixels, where rounding to whole pixels weighs most.
    for (int ancho : {200, 40, 3}) {
        TPointIG p1{20, 150}, p2{20 + ancho, 150};
        TPuntoCoord c1, c2;
        EXIGE(a.motor.visor->dc_vista.cvar_inv_Punto(p1, c1) && a.motor.visor->dc_vista.cvar_inv_Punto(p2, c2));
        char orden[256];
        // geod -I takes latitude before longitude for each point and prints the two azimuths and
        // then the distance, so the third number is the one compared. The percent signs of its own
        // formats are doubled because snprintf builds the command.
        std::snprintf(orden, sizeof orden,
                      "echo '%.10f %.10f %.10f %.10f' | geod -I +ellps=WGS84 +units=m -f %%.9f -F %%.6f",
                      c1.latitud, c1.longitud, c2.latitud, c2.longitud);
        double az1 = 0, az2 = 0, geod = 0;
        EXIGE(std::sscanf(RunCommand(orden).c_str(), "%lf %lf %lf", &az1, &az2, &geod) == 3);
        const double d = c1.Distancia(c2, 3);
        // The tolerance is relative: one part in a million, a millimetre for each kilometre.
        EXIGE(std::fabs(d - geod) <= 1e-6 * geod);
        DString texto;
        double longitud = 0;
        EXIGE(a.motor.DatosEscala(p1, p2, texto, longitud));
        // A round value: 1, 1.5, 2, 3, 5 or 7.5 times a power of ten, near the distance.
        double numero = 0;
        // One byte more than the 15 characters that sscanf may store, for the closing zero.
        char unidad[16] = {};
        EXIGE(std::sscanf(texto.c_str(), "%lf %15s", &numero, unidad) == 2);
        // Splits the number into a power of ten and a mantissa: 750 gives 100 and 7.5. The small
        // term keeps a logarithm that falls just under a whole number, as may happen for 1000,
        // from dropping to the power below.
        const double escala = std::pow(10.0, std::floor(std::log10(numero) + 1e-9));
        const double mantisa = numero / escala;
        bool redonda = false;
        // 10 is accepted too, for a number whose power of ten still came out one step low.
        for (double r : {1.0, 1.5, 2.0, 3.0, 5.0, 7.5, 10.0}) redonda = redonda || std::fabs(mantisa - r) < 1e-9;
        EXIGE(redonda);
        // The bar may be shorter or longer than the distance asked for, by up to a quarter.
        EXIGE(longitud / geod > 0.75 && longitud / geod <= 1.25);
        // The text is the number in km or else in metres, while longitud is in metres in both
        // cases; the two must describe the same bar.
        const double metros = std::string(unidad) == "km" ? numero * 1000 : numero;
        EXIGE(std::fabs(longitud - metros) < 1e-6 * metros);
        // The second point moves along the row in proportion and the result is cut to whole
        // pixels. If 200 pixels span 1900 m and the bar is 2000 m, 200 * 2000 / 1900 is 210.5, so
        // x becomes 20 + 210 = 230.
        EXIGE(p2.y == 150 && p2.x == p1.x + int(ancho * longitud / d));
    }
}

EN_HIJO_TEST(TheScaleBarAgreesWithGeod)

// Kind 0 is the selected mobile's position and kind 6 its destination, never the last point of
// its track; the kind is stored first, and any other kind fails.
void Caso_GeocodesOfThePositionTheHomeAndTheDestination()
{
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    TGeoCode g;
    // With no fix received the request fails, yet tipo is already written; callers cannot take a
    // filled kind as a sign of success.
    EXIGE(!a.motor.GetGeocode(g, GEOCODE_POSICION_ACTUAL) && g.tipo == 0);
    EXIGE(!a.motor.GetGeocode(g, GEOCODE_DESTINO_MOVIL) && g.tipo == 6);
    TDatosGPSActual r;
    r.Posicion.longitud = 2.5;
    r.Posicion.latitud = 41.25;
    r.Posicion.altitud = 10;
    r.Fix = true;
    r.Estado = 1;
    r.Hora.Set_Seconds(1700000000.0);
    // The fix has to reach mobile 0 through the fleet before its position can be asked for.
    EXIGE(a.motor.datos->flota.Recibe_Datos(0, r));
    EXIGE(a.motor.GetGeocode(g, GEOCODE_POSICION_ACTUAL));
    EXIGE(g.posicion.longitud == 2.5 && g.posicion.latitud == 41.25 && g.posicion.altitud == 0);  // no elevation model: altitude 0
    // The recorded track holds the fix, and then another track of two points: neither is a
    // destination.
    EXIGE(!a.motor.GetGeocode(g, GEOCODE_DESTINO_MOVIL) && g.tipo == 6);
    TVolGPS* track = a.motor.datos->Busca_o_Crea_Track(TStringNomFitx("mm.trk"));
    TDatosMovilMovingMap* movil = a.motor.datos->flota.Movil_Select();
    EXIGE(track && movil);
    movil->Set_Track(0, track);
    // Two points far from the fix: had the track's last point been taken as the destination, the
    // next request would succeed with 1.5 E, 40 N.
    for (double lon : {1.0, 1.5}) {
        TPuntVol& p = track->puntos.Anyade();
        p.posicion.longitud = lon;
        p.posicion.latitud = 40;
    }
    EXIGE(!a.motor.GetGeocode(g, GEOCODE_DESTINO_MOVIL) && g.tipo == 6);
    // No home has been set yet, so the request fails after storing its kind.
    EXIGE(!a.motor.GetGeocode(g, GEOCODE_HOME) && g.tipo == 5);
    EXIGE(!a.motor.GetGeocode(g, TGeoCodeKind(42)));
    // The home the viewer keeps, set through the facade without an announcement.
    TGeoCode casa;
    casa.label = "Casa";
    casa.posicion.longitud = 2.25;
    casa.posicion.latitud = 41.5;
    a.motor.SetHomePosition(casa, false);
    EXIGE(a.motor.GetGeocode(g, GEOCODE_HOME) && g.tipo == 5 && g.posicion.longitud == 2.25);
    // Navigating to it: the selected mobile gets a target.
    EXIGE(!a.motor.Navegacion_Activada());
    // This gives the selected mobile a target, which turns navigation on and is what kind 6
    // reports from here.
    a.motor.Moving_Map_Goto_Geocode(casa);
    EXIGE(a.motor.Navegacion_Activada());
    // Kind 6 is now that target.
    EXIGE(a.motor.GetGeocode(g, GEOCODE_DESTINO_MOVIL) && g.tipo == 6);
    // The home's coordinates come back, not those of the fix or of either track.
    EXIGE(g.posicion.longitud == 2.25 && g.posicion.latitud == 41.5);
    EXIGE(!a.motor.Carga_Mapa_Vectorial_Routing(0));
}

EN_HIJO_TEST(GeocodesOfThePositionTheHomeAndTheDestination)

// Help: the page of the language when the program's help folder has it, else the English one
// (never for Spanish); a code that is not only letters reads "en"; no page at all gives a box.
void Caso_TheHelpPageOfTheLanguageOpensThroughTheShell()
{
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    plat::ShellOpenerFake shell;
    const std::string ayuda = entorno.top + "/data/help";
    fs::create_directory(ayuda);
    // Just these two pages exist, so any other language has to fall back or end in the box.
    std::ofstream(ayuda + "/skyrelhelp_en.htm") << "en";
    std::ofstream(ayuda + "/skyrelhelp_fr.htm") << "fr";
    struct Caso {
        int idioma;
        const char* abre;  // null: the box
    };
    // 2 has its own page; 4, 8 and 0 get the English one. 1 gets the box although the English page
    // is there, since Spanish does not fall back.
    const Caso casos[] = {{2, "fr"}, {4, "en"}, {8, "en"}, {0, "en"}, {1, nullptr}};
    for (const Caso& c : casos) {
        Config->General.num_idioma = c.idioma;
        const size_t abiertos = shell.Opened().size(), cajas = a.cajas.Boxes().size();
        a.motor.Muestra_Ayuda();
        if (c.abre) {
            // The count must grow by one, or the last page opened might be left over from an
            // earlier row.
            EXIGE(shell.Opened().size() == abiertos + 1);
            EXIGE(shell.Opened().back() == ayuda + "/skyrelhelp_" + c.abre + ".htm");
        } else {
            EXIGE(shell.Opened().size() == abiertos && a.cajas.Boxes().size() == cajas + 1);
            // The mask drops the icon and other bits and leaves the button set, which must be a
            // single OK.
            EXIGE((a.cajas.Boxes().back().flags & plat::MB_TYPEMASK) == plat::MB_OK);
        }
    }
    // With the English page gone, language 3 has neither its own page nor a fallback, so the box
    // must appear.
    fs::remove(ayuda + "/skyrelhelp_en.htm");
    Config->General.num_idioma = 3;
    const size_t cajas = a.cajas.Boxes().size();
    a.motor.Muestra_Ayuda();
    EXIGE(a.cajas.Boxes().size() == cajas + 1);
}

EN_HIJO_TEST(TheHelpPageOfTheLanguageOpensThroughTheShell)

// The volume is clamped, set in both channels and kept in the settings, and reads back as set;
// mute is the setting and keeps new sounds out of the queue.
void Caso_VolumeAndMuteGoToTheWaveVolumeAndTheSettings()
{
    Entorno entorno;
    Arranque a;
    EXIGE(a.Inicia());
    // The word holds one 16-bit level per channel. For 51 the level is 51 * 65535 / 100 =
    // 33422.85, cut to 33422 and repeated in the high half; 150 and -5 are first brought to 100
    // and 0.
    const struct {
        int pedido, guardado;
        uint32_t palabra;
    } casos[] = {{150, 100, 0xFFFFFFFFu}, {-5, 0, 0}, {51, 51, 33422u | 33422u << 16}, {100, 100, 0xFFFFFFFFu}};
    for (const auto& c : casos) {
        a.motor.SetSoundVolume(c.pedido);
        EXIGE(plat::GetWaveVolume() == c.palabra);
        EXIGE(int(Config->Vistas.Volumen) == c.guardado);
        EXIGE(a.motor.GetSoundVolume() == c.guardado);
    }
    // Each percentage is tried because the level is cut down: 33422 * 100 / 65535 is 50.998, which
    // would read back as 50 if it were cut again.
    for (int n = 0; n <= 100; ++n) {
        a.motor.SetSoundVolume(n);
        EXIGE(a.motor.GetSoundVolume() == n);
    }
    EXIGE(!a.motor.GetSoundMute());
    a.motor.SetSoundMute(true);
    EXIGE(a.motor.GetSoundMute() && bool(Config->Vistas.Volumen_Mute));
    a.motor.PlaySoundW(TStringNomFitx("\\OrvexSkyrel\\a.wav"));
    // The sound thread exists but has not been started, so the muted request was dropped and not
    // held back for later.
    EXIGE(Thread_Pitidos && !Thread_Pitidos->Get_Iniciado());
    a.motor.SetSoundMute(false);
    a.motor.PlaySoundW(TStringNomFitx("\\OrvexSkyrel\\a.wav"));
    VectorP<TStringNomFitx> cola(1, 1, true);
    Thread_Pitidos->Copia_Cola(cola);
    // One entry, from the second request alone: turning the sound back on does not bring back the
    // one asked for while muted.
    EXIGE(Thread_Pitidos->Get_Iniciado() && cola.Num() == 1 && !Thread_Pitidos->Get_Repetir());
}

EN_HIJO_TEST(VolumeAndMuteGoToTheWaveVolumeAndTheSettings)

// The second start-up step installs the pack of the language and voice.
void Caso_TheSecondStepInstallsTheSoundPack()
{
    Entorno entorno;
    entorno.Pon_Modulo(std::string(ORVEX_TEST_PLUGINS_DIR) + "/OrvexPlugIn_PNG.so");
    const std::string sonidos = entorno.top + "/data/symbols/sounds";
    // Creates the missing parent folders too, so the pack can be written straight into the store.
    fs::create_directories(sonidos + "/store");
    const std::string fixtures = "python3 " ORVEX_SOURCE_DIR "/tools/write_sound_pack.py ";
    RunCommand(fixtures + "ogg " + entorno.top + "/a.ogg 8000 1 400");
    // Packs the generated sound as conngps.ogg in the store archive en1.tar. It must be there
    // before Inicializa2, the step that unpacks it.
    RunCommand(fixtures + "tar " + sonidos + "/store/en1.tar conngps.ogg=" + entorno.top + "/a.ogg");
    Arranque a;
    EXIGE(a.Inicia());
    EXIGE(a.motor.Inicializa2());
    std::ifstream ini(sonidos + "/current/current.ini", std::ios::binary);
    std::string clave;
    std::getline(ini, clave);
    // getline drops the line feed but keeps the carriage return, as the file is opened in binary
    // mode; so this also checks that the line ends in CR LF. The key is the language, a backslash
    // and the voice number.
    EXIGE(clave == "en\\1\r");
    // The sound is converted to WAV on installation, and the OGG must not stay beside it.
    EXIGE(fs::exists(sonidos + "/current/conngps.wav") && !fs::exists(sonidos + "/current/conngps.ogg"));
}

TEST(EngineInterfaceCallbacksTest, TheSecondStepInstallsTheSoundPack)
{
    // Written out without EN_HIJO_TEST so that the skip is decided in the parent, before a child
    // is started.
    if (!ToolExists("oggenc")) GTEST_SKIP() << "oggenc (vorbis-tools) is needed to write the OGG fixture";
    EN_HIJO(Caso_TheSecondStepInstallsTheSoundPack(););
}

}  // namespace
