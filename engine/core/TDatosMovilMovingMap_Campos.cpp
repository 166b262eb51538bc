// The mobile's data fields: the field table of slot 17, the property list, the editable fields,
// local edits and the field texts that remote mobiles send.
#include "core/TDatosMovilMovingMap.h"

#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/LineasIdioma.h"
#include "base/RegistraComun.h"
#include "base/TConfig.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TStringNomFitx.h"
#include "core/TDatos_Velantis.h"
#include "data/Baliza.h"
#include "data/TBalizasBase.h"
#include "geodesy/Angulos.h"
#include "tracks/TRuta.h"
#include "core/TVisor_VelantisPocket.h"
#include "data/TCampos.h"
#include "data/TValCampo.h"
#include "graphics/DibIGyMask.h"
#include "maps/TRelieves.h"

namespace {

// Limit between showing a bare clock time and a full date in Hora_Punto, and the divisor that
// turns an age into days for field 607.
constexpr double kSegundosDia = 86400.0;
// The terrain altitude of a position that no elevation model covers.
constexpr double kSinTerreno = -9999.0;

// How a field of the table answers: its value formatted for display, its text as it stands, or
// the text "--" of an unknown value.
enum class TRespuesta { kFormato, kTexto, kDesconocido };

// What every row of the table reads: the mobile, its newest trail point and whether the last
// record is a valid fix (a status other than 0 and the fix flag).
struct TContexto {
    // Not const, because reading can change the mobile: field 21 clamps a negative speed, and the
    // turn and acceleration fields set a request flag.
    TDatosMovilMovingMap& m;
    // Refers to the point inside the trail, not to a copy, so a context is built for one call and
    // not kept.
    const TPuntVol& p;
    bool fix;
};

using TCalculo = TRespuesta (*)(const TContexto& c, TValCampo& v);

// One row: the field and how its value and text come about. The display names are those of the
// field numbering (Nombre_Campo).
struct TCampoMovil {
    // Rows must stay in ascending order of this number, because Busca_Campo finds them by binary
    // search.
    TEnumCampo campo;
    // A plain function pointer, so the lambdas of the table cannot capture; whatever they need
    // comes through the context.
    TCalculo calculo;
};

// Sets the number only. The answer kFormato makes Retorna_Val_Campo_Global build the text
// afterwards with Prepara_String_Campo, which applies the caller's unit options.
TRespuesta Valor(TValCampo& v, double x)
{
    v.SetDouble(x);
    return TRespuesta::kFormato;
}

// The answer kTexto makes the caller leave this text as it is, without unit formatting.
TRespuesta Texto(TValCampo& v, const char* text)
{
    v.SetString(text);
    return TRespuesta::kTexto;
}

// A value known only with a valid fix.
TRespuesta Con_Fix(const TContexto& c, TValCampo& v, double x)
{
    // Without a fix x is dropped: the number stays at the 0 the caller set beforehand and the text
    // becomes "--".
    return c.fix ? Valor(v, x) : TRespuesta::kDesconocido;
}

// Callers recognise missing terrain by comparing with -9998, one metre above the sentinel, instead
// of testing a double for equality.
double Terreno(const TContexto& c)
{
    TPuntoCoord pos;
    // Asks for the snapped and cached position, so the height can belong to the viewer's
    // re-centring position, up to 900 ms old, and not to the newest trail point.
    if (!c.m.documento || !c.m.Get_Current_Position(pos, true, true)) return kSinTerreno;
    return c.m.documento->Relieves().Altura(pos, kSinTerreno);
}

// The vertical speed at the newest trail point: its own when above -100, else from the point
// before it; 0 when neither gives one.
double Vario(const TContexto& c)
{
    // Values of -100 or less mean that the point carries no vertical speed of its own.
    if (c.p.vario > -100) return c.p.vario;
    const VectorQ<TPuntVol>& t = c.m.trail.puntos;
    const int n = t.Num();
    if (n < 2) return 0;
    const TPuntVol& a = t[n - 2];
    // Two points with equal or reversed times give 0 instead of a division by zero or a wrong
    // sign. Example: 120 m now and 117 m two seconds earlier give 1.5 m/s.
    const double dt = (c.p.tiempo - a.tiempo).seconds;
    return dt > 0 ? (c.p.Best_Altitude() - a.Best_Altitude()) / dt : 0;
}

// out = a duration in hours, minutes and seconds.
void Duracion(double seconds, DString& out)
{
    TDifTemps(seconds).Format(out, true, true, true, false);
}

// The newest point's time as the data panels show it: the time of day when less than a day
// old, else date and time; "--:--:--" without a time.
TRespuesta Hora_Punto(const TContexto& c, TValCampo& v, bool local)
{
    if (c.p.tiempo.is_NULL()) return Texto(v, "--:--:--");
    DString t;
    // Both branches are cast to the common type TTemps, so that the conditional has one type and a
    // single formatting path serves fields 608 and 609.
    const TTemps hora = local ? static_cast<TTemps>(TTempsLocal(c.p.tiempo, Bias_Zona_Horaria())) : static_cast<TTemps>(c.p.tiempo);
    if (c.m.Tiempo_Desde_Ultimo_Punto() < kSegundosDia)
        hora.Format_Time(t, true, true, true, false);
    else
        hora.Format_DateTime_ISO(t);
    // The number is taken from the point's stored time, not from the shifted one, so the UTC and
    // local fields carry the same number and differ only in text.
    v.SetDouble(c.p.tiempo.Get_Seconds());
    v.texto = t;
    return TRespuesta::kTexto;
}

// Fields 2606 to 2608: a fixed mark.
TRespuesta Fijo_3333(TValCampo& v)
{
    v.SetDouble(3333);
    v.texto = "!!!!";
    return TRespuesta::kTexto;
}

// A navigation distance or value: "--" when negative.
TRespuesta Nav(TValCampo& v, double x)
{
    // The finite test is needed besides the sign test: a NaN compares false with 0 and would
    // otherwise be formatted as a distance.
    return x < 0 || !std::isfinite(x) ? TRespuesta::kDesconocido : Valor(v, x);
}

// A navigation time in hours and minutes; "--" unless above 0.
TRespuesta Tiempo_Nav(TValCampo& v, double seconds)
{
    // Written as a negated comparison so that NaN is refused together with 0 and the -1 of an
    // unknown time.
    if (!(seconds > 0)) return TRespuesta::kDesconocido;
    v.SetDouble(seconds);
    TDifTemps(seconds).Format(v.texto, true, true, false, false);
    return TRespuesta::kTexto;
}

// The local time of arrival after seconds, HH:MM; "--" unless seconds is above 0.
TRespuesta Llegada(TValCampo& v, double seconds)
{
    // The upper limit, about 31 years, keeps infinite or absurd estimates, such as those of a
    // nearly stopped mobile, out of the calendar arithmetic below.
    if (!(seconds > 0) || seconds > 1e9) return TRespuesta::kDesconocido;
    TTempsUTC ahora;
    ahora.Set_Ahora();
    // At 14:50 local time, 1800 seconds give "15:20". The date is not shown, so an arrival after
    // midnight appears simply as an early hour.
    const TTempsLocal llegada(ahora + TDifTemps(seconds), Bias_Zona_Horaria());
    v.SetDouble(seconds);
    v.texto.Dsprintf("%02d:%02d", static_cast<int>(llegada.hour), static_cast<int>(llegada.minute));
    return TRespuesta::kTexto;
}

// The destination point: the followed route's last point when it has two or more, else the
// target; null when neither.
const TBaliza* Punto_Destino(const TDatosMovilMovingMap& m)
{
    // A route with a single point does not count as a destination here; the target is used
    // instead.
    if (m.ruta && m.ruta->route_points_owner && m.ruta->route_points_owner->Num_Balizas() >= 2) {
        const VectorP<TBaliza>& puntos = m.ruta->route_points_owner->Balizas();
        // Points into the route's own list, so use the result at once and do not keep it across a
        // change of route.
        return &puntos[puntos.Num() - 1];
    }
    return m.destino;
}

// Distance over the height above a point: 100 when that height is under 1 m either way.
double Planeo(double distance, double height)
{
    // Example: 3000 m of distance with 150 m of height give 20, and with -150 m, when the mobile
    // is below the point, -20. The fixed 100 also avoids dividing by a height of 0.
    return std::fabs(height) < 1 ? 100.0 : distance / height;
}

bool Es_Propio(const TDatosMovilMovingMap& m) { return m.nombre.IsEmpty(); }

// Reading a turn or acceleration switches their computation on for good.
double Pide_Aceleracion(TDatosMovilMovingMap& m, double x)
{
    // Nothing is computed here. The argument was read before the flag is set, so the first request
    // returns whatever the mobile already holds.
    m.aceleracion_pedida = 1;
    return x;
}

// The table, ascending by field.
const TCampoMovil kCampos[] = {
    {17, [](const TContexto& c, TValCampo& v) { return Valor(v, Pide_Aceleracion(c.m, c.m.acel_longitudinal)); }},
    {19, [](const TContexto& c, TValCampo& v) {
         TPuntoCoord pos;
         // The order matters: pos is left unset when Get_Current_Position returns false, so it may
         // be formatted only after a true result.
         if (!c.m.ultimo.Fix || !c.m.Get_Current_Position(pos, true, true)) return TRespuesta::kDesconocido;
         DString t;
         pos.Texto(t, false);
         return Texto(v, t.c_str());
     }},
    {21, [](const TContexto& c, TValCampo& v) {
         // The clamp is written back to the mobile, so later readers of the speed, such as field
         // 58, see 0 as well.
         if (c.m.velocidad < 0) c.m.velocidad = 0;
         return Con_Fix(c, v, c.m.velocidad);
     }},
    {22, [](const TContexto& c, TValCampo& v) { return Con_Fix(c, v, c.m.rumbo); }},
    {25, [](const TContexto& c, TValCampo& v) { return Valor(v, Pide_Aceleracion(c.m, c.m.radios_giro[0])); }},
    {37, [](const TContexto& c, TValCampo& v) {
         const double terreno = Terreno(c);
         const double alt = c.p.Best_Altitude();
         // Either sentinel would produce a meaningless difference, so both heights are checked
         // first. Example: altitude 1250 m over terrain at 900 m gives 350 m.
         if (terreno < -9998 || alt < -9998) return TRespuesta::kDesconocido;
         return Con_Fix(c, v, alt - terreno);
     }},
    {39, [](const TContexto& c, TValCampo& v) { return Valor(v, Pide_Aceleracion(c.m, c.m.acel_lateral)); }},
    {41, [](const TContexto& c, TValCampo& v) {
         // An altitude under -200 m is taken as missing, even with a valid fix.
         return c.p.Best_Altitude() < -200 ? TRespuesta::kDesconocido : Con_Fix(c, v, c.p.Best_Altitude());
     }},
    {47, [](const TContexto& c, TValCampo& v) { return Con_Fix(c, v, c.m.rumbo); }},
    {49, [](const TContexto& c, TValCampo& v) {
         // Works on a copy, so that appending the second text leaves the last record unchanged.
         DString t(c.m.ultimo.Texto_Satelites);
         t += c.m.ultimo.Texto_GSA;
         return Texto(v, t.c_str());
     }},
    {57, [](const TContexto& c, TValCampo& v) {
         const double terreno = Terreno(c);
         return terreno < -9998 ? TRespuesta::kDesconocido : Valor(v, terreno);
     }},
    {58, [](const TContexto& c, TValCampo& v) {
         const double vario = Vario(c);
         // Glide ratio from speed and sink: 20 m/s while sinking at 2 m/s gives 10, and climbing
         // gives a negative ratio. Nearly level movement, under 0.01 m/s, gives 0 and avoids the
         // division.
         return Valor(v, std::fabs(vario) < 0.01 ? 0.0 : c.m.velocidad * (-1.0 / vario));
     }},
    {62, [](const TContexto& c, TValCampo& v) {
         // Checked before calling Vario, because the older trail points could still yield a
         // vertical speed after the fix is lost.
         if (!c.fix) {
             v.SetDouble(0);
             return TRespuesta::kDesconocido;
         }
         return Valor(v, Vario(c));
     }},
    {70, [](const TContexto& c, TValCampo& v) {
         v.SetDouble(Pide_Aceleracion(c.m, c.m.sentido_giro));
         v.texto = c.m.sentido_giro > 0 ? " +" : (c.m.sentido_giro < 0 ? " -" : " ");
         return TRespuesta::kTexto;
     }},
    {71, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.altitud_max); }},
    {72, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.velocidad_max); }},
    // Nothing writes the process time: it reads 0.
    {73, [](const TContexto&, TValCampo& v) { return Valor(v, 0); }},
    {77, [](const TContexto&, TValCampo& v) { return Texto(v, "3.2v"); }},
    {79, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.track ? c.m.track->Num_Points() : 0); }},
    {81, [](const TContexto&, TValCampo& v) {
         TThreadEnvioPuntosMLP* envio = g_ThreadEnvioPuntosMLP;
         const bool enviando = Config && Config->GPRS.GPRS_Sending_Enabled;
         if (envio == nullptr) return Texto(v, "Off");
         DString t;
         envio->Texto_Estado(t);
         // A status text takes precedence over the setting: with sending disabled, a text the
         // thread still reports is shown, and "Off" appears only when it reports none. With
         // sending enabled an empty status stays empty.
         if (!enviando && t.IsEmpty()) return Texto(v, "Off");
         return Texto(v, t.c_str());
     }},
    {84, [](const TContexto& c, TValCampo& v) {
         DString t;
         const int n = c.m.track ? c.m.track->Num_Points() : 0;
         // Time between the first and last recorded points. Without a track or points t stays
         // empty and so does the field; a single point gives a zero duration.
         if (n > 0) Duracion((c.m.track->puntos[n - 1].tiempo - c.m.track->puntos[0].tiempo).seconds, t);
         return Texto(v, t.c_str());
     }},
    {87, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.fichero_imagen.c_str()); }},
    {89, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.ultimo.DGPS ? "YES" : "NO"); }},
    {90, [](const TContexto& c, TValCampo& v) { return Valor(v, static_cast<int8_t>(c.p.satelites)); }},
    {91, [](const TContexto& c, TValCampo& v) {
         return c.p.altitud_gps < -300 ? TRespuesta::kDesconocido : Con_Fix(c, v, c.p.altitud_gps);
     }},
    {92, [](const TContexto& c, TValCampo& v) {
         return c.p.altitud_baro < -300 ? TRespuesta::kDesconocido : Con_Fix(c, v, c.p.altitud_baro);
     }},
    {93, [](const TContexto&, TValCampo& v) { return Texto(v, ""); }},
    {151, [](const TContexto&, TValCampo& v) { return Texto(v, ""); }},
    {152, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.ultimo.HDOP); }},
    {300, [](const TContexto& c, TValCampo& v) { return Nav(v, c.m.distancia_siguiente); }},
    {301, [](const TContexto& c, TValCampo& v) { return Nav(v, c.m.distancia_destino); }},
    {302, [](const TContexto& c, TValCampo& v) { return Tiempo_Nav(v, c.m.tiempo_siguiente); }},
    {303, [](const TContexto& c, TValCampo& v) { return Tiempo_Nav(v, c.m.tiempo_destino); }},
    {304, [](const TContexto& c, TValCampo& v) { return Llegada(v, c.m.tiempo_siguiente); }},
    {305, [](const TContexto& c, TValCampo& v) { return Llegada(v, c.m.tiempo_destino); }},
    {306, [](const TContexto& c, TValCampo& v) {
         const TDistanceCounter& k = c.m.contadores[0];
         double media = 0;
         if (!k.inicio.is_NULL()) {
             TTempsUTC ahora;
             ahora.Set_Ahora();
             const double t = (ahora - k.inicio).seconds;
             // The divisor is all the time since the counter's start, stops included: 5000 in 250
             // s gives 20. Under 10 accumulated or under one second the average stays 0, because
             // such small figures would give erratic results.
             if (k.acumulado >= 10 && t >= 1) media = k.acumulado / t;
         }
         return media < 0 ? TRespuesta::kDesconocido : Valor(v, media);
     }},
    {307, [](const TContexto& c, TValCampo& v) {
         const double r = c.m.rumbo_siguiente;
         if (r < 0 || !std::isfinite(r)) return TRespuesta::kDesconocido;
         v.SetDouble(r);
         // The degrees are truncated, not rounded, and padded to three digits: 1.5 rad is 85.94
         // degrees and shows as "085". The number set above stays in radians.
         v.texto.Dsprintf("%03d", static_cast<int>(r * 180.0 / M_PI));
         v.texto += Texto_Idioma_GPS(kIdiMarcaGrados);
         return TRespuesta::kTexto;
     }},
    {308, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.destino ? c.m.destino->nombre_baliza.c_str() : ""); }},
    {309, [](const TContexto& c, TValCampo& v) { return Nav(v, c.m.distancia_en_ruta); }},
    {310, [](const TContexto& c, TValCampo& v) {
         // Shown unfiltered, so an unknown leg position reads "-1" and not "--". A value of 2.5
         // lies halfway between route points 2 and 3.
         v.SetDouble(c.m.posicion_tramo);
         v.texto.Dsprintf("%g", c.m.posicion_tramo);
         return TRespuesta::kTexto;
     }},
    {311, [](const TContexto& c, TValCampo& v) {
         const double largo = c.m.ruta ? c.m.ruta->Distance_To_End(0) : 0;
         // The minimum length protects the division below against a missing or zero-length route,
         // and a negative distance means that the position along the route is unknown.
         if (!(largo > 0.001) || c.m.distancia_en_ruta < 0) return TRespuesta::kDesconocido;
         // Rounded down, so that 100% appears only once the whole length is covered: 2990 m of
         // 3000 m gives 99%.
         const double pc = std::floor(c.m.distancia_en_ruta / largo * 100.0);
         v.SetDouble(pc);
         v.texto.Dsprintf("%d%%", static_cast<int>(pc));
         return TRespuesta::kTexto;
     }},
    {312, [](const TContexto& c, TValCampo& v) {
         if (!c.m.destino) return TRespuesta::kDesconocido;
         // Positive while the mobile is above the target. Field 337 gives the same difference with
         // the opposite sign.
         return Valor(v, c.p.Best_Altitude() - c.m.destino->posicion.altitud);
     }},
    {313, [](const TContexto& c, TValCampo& v) {
         // Without a target this field answers the number -100 through the normal formatting,
         // unlike its neighbours, which answer "--".
         if (!c.m.destino) return Valor(v, -100);
         // The added full turn does not change the direction; it only keeps the second angle
         // positive for bearings down to minus one turn.
         return Valor(v, AngleDiff_PI(c.m.rumbo_siguiente, c.m.rumbo + 2 * M_PI));
     }},
    {314, [](const TContexto& c, TValCampo& v) {
         TBaliza* b = c.m.destino;
         // The icon is loaded the first time it is asked for. A waypoint marked sin_icono is
         // skipped, so that no load is attempted at each refresh.
         if (b && b->icono == nullptr && !b->sin_icono) b->Carga_Icono();
         // Without an icon the waypoint's symbol name stands in for the icon's name.
         Texto(v, b == nullptr ? "" : b->icono ? b->icono->nombre.c_str() : b->simbolo.c_str());
         v.imagen = b ? b->icono : nullptr;
         return TRespuesta::kTexto;
     }},
    {315, [](const TContexto& c, TValCampo& v) {
         if (!c.m.destino) return TRespuesta::kDesconocido;
         return Valor(v, Planeo(c.m.distancia_siguiente, c.p.Best_Altitude() - c.m.destino->posicion.altitud));
     }},
    {316, [](const TContexto& c, TValCampo& v) {
         const TBaliza* d = Punto_Destino(c.m);
         // Needs a target even when a route supplies the destination point. Distance and height
         // then both refer to the end of the route: 12000 m with 600 m of height gives 20.
         if (!c.m.destino || d == nullptr) return TRespuesta::kDesconocido;
         return Valor(v, Planeo(c.m.distancia_destino, c.p.Best_Altitude() - d->posicion.altitud));
     }},
    {317, [](const TContexto& c, TValCampo& v) {
         return c.m.ruta ? Nav(v, c.m.distancia_fuera_ruta) : TRespuesta::kDesconocido;
     }},
    {318, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.destino ? c.m.destino->comentario.c_str() : ""); }},
    {330, [](const TContexto& c, TValCampo& v) {
         const TDatosGPSActual& r = c.m.ultimo;
         // The order of the tests decides: status 0 gives 3 and status 2 gives 2 whatever the fix
         // flag says; for the other statuses the flag chooses between 5 and 4.
         const int e = r.Estado == 0 ? 3 : (r.Estado == 2 ? 2 : (r.Fix ? 5 : 4));
         v.SetDouble(e);
         v.texto.Dsprintf("%d", e);
         return TRespuesta::kTexto;
     }},
    {334, [](const TContexto& c, TValCampo& v) {
         // The threshold lies between the -1 of a missing heading and a true 0, so no exact
         // comparison of doubles is needed.
         return c.m.ultimo.Rumbo_Corregido < -0.5 ? TRespuesta::kDesconocido : Con_Fix(c, v, c.m.ultimo.Rumbo_Corregido);
     }},
    {337, [](const TContexto& c, TValCampo& v) {
         if (!c.m.destino) return TRespuesta::kDesconocido;
         return Valor(v, c.m.destino->posicion.altitud - c.p.Best_Altitude());
     }},
    {338, [](const TContexto& c, TValCampo& v) {
         const TBaliza* d = Punto_Destino(c.m);
         // Unlike field 337 this one works without a target, as long as the followed route has two
         // or more points.
         if (d == nullptr) return TRespuesta::kDesconocido;
         return Valor(v, d->posicion.altitud - c.p.Best_Altitude());
     }},
    {605, [](const TContexto& c, TValCampo& v) {
         // The own mobile has an empty identifier, so among several mobiles the configured user
         // name is shown to tell it apart.
         if (Es_Propio(c.m) && c.m.Es_Flota_Multiple() && Config) return Texto(v, Config->GPRS.GPRS_User_Name.c_str());
         return Texto(v, c.m.nombre.c_str());
     }},
    {606, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.texto_remoto.c_str()); }},
    {607, [](const TContexto& c, TValCampo& v) {
         if (c.p.tiempo.is_NULL()) return Texto(v, "--:--:--");
         const double s = c.m.Tiempo_Desde_Ultimo_Punto();
         // Whole days, truncated. An age of 200000 s gives 2 and is shown in days; 150000 s gives
         // 1 and is shown as a duration of 41 hours and 40 minutes.
         const long dias = static_cast<long>(s / kSegundosDia);
         DString t;
         if (dias >= 2) {
             t.Dsprintf("%ld ", dias);
             t += Texto_Idioma_GPS(kIdiDias);
         } else {
             Duracion(s, t);
         }
         v.SetDouble(s);
         v.texto = t;
         return TRespuesta::kTexto;
     }},
    {608, [](const TContexto& c, TValCampo& v) { return Hora_Punto(c, v, false); }},
    {609, [](const TContexto& c, TValCampo& v) { return Hora_Punto(c, v, true); }},
    {611, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.canal.c_str()); }},
    {612, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.nombre_flota.c_str()); }},
    {903, [](const TContexto& c, TValCampo& v) {
         Texto(v, c.m.fichero_cursor.c_str());
         v.imagen = c.m.cursor;
         return TRespuesta::kTexto;
     }},
    {904, [](const TContexto& c, TValCampo& v) {
         // The own mobile's name is read from the configuration, so nombre_mostrado is used for it
         // only when there is no configuration.
         if (Es_Propio(c.m) && Config) return Texto(v, Config->GPRS.GPRS_Sending_Nick.c_str());
         return Texto(v, c.m.nombre_mostrado.c_str());
     }},
    {905, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.texto_mostrado2.c_str()); }},
    {906, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.track ? c.m.track->color_linea : 0); }},
    {907, [](const TContexto& c, TValCampo& v) { return Texto(v, c.m.texto_mostrado3.c_str()); }},
    {2601, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.ultimo.Valor_Instrumento1); }},
    {2602, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.ultimo.Valor_Instrumento2); }},
    {2603, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.ultimo.Valor_Instrumento3); }},
    {2604, [](const TContexto& c, TValCampo& v) { return Valor(v, c.m.ultimo.Valor_Instrumento4); }},
    {2605, [](const TContexto& c, TValCampo& v) {
         const TDatosGPSActual& r = c.m.ultimo;
         // Relative to the external heading when the record carried one, else to the bearing; the
         // result can be negative. Field 2610 gives the same reading without the subtraction.
         return Valor(v, r.Hay_Instrumento5 ? r.Valor_Instrumento5 - c.m.Rumbo_Actual() : 0.0);
     }},
    {2606, [](const TContexto&, TValCampo& v) { return Fijo_3333(v); }},
    {2607, [](const TContexto&, TValCampo& v) { return Fijo_3333(v); }},
    {2608, [](const TContexto&, TValCampo& v) { return Fijo_3333(v); }},
    {2609, [](const TContexto& c, TValCampo& v) {
         const TDatosGPSActual& r = c.m.ultimo;
         return r.Hay_Rumbo_Verdadero ? Valor(v, r.Rumbo_Verdadero) : TRespuesta::kDesconocido;
     }},
    {2610, [](const TContexto& c, TValCampo& v) {
         const TDatosGPSActual& r = c.m.ultimo;
         return Valor(v, r.Hay_Instrumento5 ? r.Valor_Instrumento5 : 0.0);
     }},
};

// The row of a field; null when the table has none.
const TCampoMovil* Busca_Campo(TEnumCampo field)
{
    // Lower-bound search over the half-open range from lo to hi: it ends at the first row whose
    // number is not below field, which need not be an equal one.
    size_t lo = 0, hi = sizeof(kCampos) / sizeof(kCampos[0]);
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (kCampos[mid].campo < field)
            lo = mid + 1;
        else
            hi = mid;
    }
    // For a field above the last row lo equals the table size, so the bound must be tested before
    // the row is read.
    return lo < sizeof(kCampos) / sizeof(kCampos[0]) && kCampos[lo].campo == field ? &kCampos[lo] : nullptr;
}

// The counter a field reads (65, 64 and 335 are counters 0, 1 and 2); -1 for any other field.
int Contador_Campo(TEnumCampo field)
{
    return field == 65 ? 0 : field == 64 ? 1 : field == 335 ? 2 : -1;
}


}  // namespace

bool TDatosMovilMovingMap::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units,
                                                    bool with_unit)
{
    // An exception from any row, the formatting or the track ends here as an error text, so that
    // one failing field does not stop the caller's drawing or listing.
    try {
        // The counters come before the fix test, so that trip and odometer values can be read
        // while the mobile has no fix.
        const int k = Contador_Campo(field);
        if (k >= 0) {
            value.SetDouble(contadores[k].valor);
            Prepara_String_Campo(field, value, keep_internal_units, with_unit);
            return true;
        }
        // Applies to everything below, the track's fields included; value is left untouched.
        if (!Has_Fix()) return false;
        if (const TCampoMovil* fila = Busca_Campo(field)) {
            // Rows that answer kDesconocido without setting a number rely on this 0, which removes
            // whatever a reused value held before.
            value.SetDouble(0);
            const TContexto c{*this, *Ultimo_Punto(), ultimo.Estado != 0 && ultimo.Fix};
            switch (fila->calculo(c, value)) {
            case TRespuesta::kFormato:
                Prepara_String_Campo(field, value, keep_internal_units, with_unit);
                break;
            case TRespuesta::kDesconocido:
                value.texto = "--";
                break;
            case TRespuesta::kTexto:
                break;
            }
            return true;
        }
        // For these two fields the track's own result is returned, while the general case further
        // down ignores it and reports true.
        if (field == 110 || field == 111) {
            if (track == nullptr) {
                value.SetString("");
                return true;
            }
            return track->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
        }
        // Any other field, the reference position's 0, 18 and 20 among them (nothing sets that
        // position), goes to the recorded track.
        if (track) track->Retorna_Val_Campo_Global(field, value, keep_internal_units, with_unit);
        return true;
    } catch (...) {
        value.texto = "Undef Error in TDatosMovilMovingMap::Retorna_Val_Campo_Global";
        return true;
    }
}

void TDatosMovilMovingMap::Obten_Campos_Props(TCampos& fields)
{
    const TEnumCampo lista[] = {605, 904, 903, 907, 905, 906, 46, 606, 19, 41, 65, 21, 306, 72, 79};
    for (TEnumCampo f : lista) fields.Anyade(f);
    // The age of the last point is listed only for mobiles with a remote identifier.
    if (!nombre.IsEmpty()) fields.Anyade(607);
    for (TEnumCampo f : {84, 85, 83, 110, 111, 608, 609, 170, 87}) fields.Anyade(f);
    if (Modo_Desarrollador()) fields.Anyade(611);
}

bool TDatosMovilMovingMap::Campo_Global_Editable(TEnumCampo field) const
{
    // Editable on every mobile; Modifica_Campo_Global2 passes the change on to the recorded track.
    if (field == 170) return true;
    if (Modo_Desarrollador() && (field == 87 || field == 611 || field == 612 || field == 903 || field == 904 || field == 906))
        return true;
    // Outside developer mode only the own mobile can be edited, in field 612 and fields 903 to
    // 907. Developer mode opens most of these, plus 87 and 611, for remote mobiles too.
    return nombre.IsEmpty() && (field == 612 || (field >= 903 && field <= 907));
}

// Does not consult Campo_Global_Editable; callers that need that limit must ask first. Unknown
// fields are ignored and still answer true, and error is filled, if at all, only by the track.
bool TDatosMovilMovingMap::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString& error)
{
    switch (field) {
    case 87: {
        fichero_imagen = value.texto;
        delete imagen;
        imagen = new TDibIGyMask();
        DString e;
        // A picture that cannot be read is removed, so that imagen is either a loaded picture or
        // null. The file name is kept in both cases.
        if (!imagen->Lee(TStringNomFitx(fichero_imagen.c_str()), e)) {
            delete imagen;
            imagen = nullptr;
        }
        break;
    }
    case 170:
        if (track) track->Modifica_Campo_Global2(field, value, error);
        break;
    case 903:
        fichero_cursor = value.texto;
        // The name must be stored before this call, which loads the picture for the new file.
        Carga_Cursor();
        break;
    case 904:
        nombre_mostrado = value.texto;
        // Field 904 reads the own mobile's name from this setting, so an edit has to reach it; it
        // is written only while the fleet holds several mobiles.
        if (nombre.IsEmpty() && Es_Flota_Multiple() && Config) Config->GPRS.GPRS_Sending_Nick = value.texto;
        if (track) track->descripcion = value.texto;
        break;
    case 905: texto_mostrado2 = value.texto; break;
    case 907: texto_mostrado3 = value.texto; break;
    case 611: canal = value.texto; break;
    case 612: nombre_flota = value.texto; break;
    case 906:
        if (track) track->color_linea = value.AsInteger();
        break;
    default:
        break;
    }
    return true;
}

// Accepts a bare name such as "car.png" and refuses "a/b.png", "C:car.png" and the empty name. Two
// consecutive dots are refused anywhere, so "a..b" fails too.
bool TDatosMovilMovingMap::Nombre_Fichero_Simple(const char* name)
{
    if (name == nullptr || *name == '\0' || std::strstr(name, "..")) return false;
    for (const char* s = name; *s; ++s) {
        // Plain char may be signed; without the conversion the bytes of accented letters would be
        // negative and be refused as control characters.
        const unsigned char c = static_cast<unsigned char>(*s);
        if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

// Expects seven leading characters, which are skipped without being checked, then a field number,
// "=" and the value: after the prefix, "904=Truck 2" sets the display name. Malformed text and
// unlisted fields change nothing.
void TDatosMovilMovingMap::Aplica_Campo_Texto(const DString& text)
{
    // Must precede the pointer arithmetic below, which would otherwise start beyond the end of a
    // short text.
    if (text.strlen() <= 7) return;
    const char* s = text.c_str() + 7;
    const char* igual = std::strchr(s, '=');
    // Refuses a text without "=" and one whose number is empty.
    if (igual == nullptr || igual == s) return;
    // The number must be whole decimal digits within a field number's range.
    long long n = 0;
    for (const char* d = s; d < igual; ++d) {
        // The size is tested before multiplying, so n can reach at most 1000000009, which still
        // fits in 32 bits for the conversion below.
        if (*d < '0' || *d > '9' || n > 100000000) return;
        n = n * 10 + (*d - '0');
    }
    const TEnumCampo campo = static_cast<TEnumCampo>(n);
    // Only the first "=" separates, so the value may itself contain that character, and it may be
    // empty.
    const char* valor = igual + 1;
    TValCampo v;
    v.SetString(valor);
    DString error;
    switch (campo) {
    case 87:
    case 903: {
        // The name comes from another device and is used for a local file, so anything that could
        // lead out of the intended folder is logged and dropped before use.
        if (!Nombre_Fichero_Simple(valor)) {
            DString linea("Remote field ");
            linea.strcatnum(campo);
            linea << " ignored: not a bare file name";
            RegistraComun(linea.c_str(), true);
            return;
        }
        if (campo == 903) {
            // Stores the name only; the local edit of this field also calls Carga_Cursor.
            fichero_cursor = valor;
            return;
        }
        TStringNomFitx ruta("symbols");
        ruta.Set_Path_Exe();
        // The bare name is joined to the symbols folder first, because the shared edit below opens
        // exactly the path it is given.
        ruta.Set_Path_y_Fitx(ruta.c_str(), valor);
        v.SetString(ruta.c_str());
        Modifica_Campo_Global2(87, v, error);
        return;
    }
    case 904:
        // Does not go through Modifica_Campo_Global2, so a received name cannot alter the sending
        // nick in the configuration.
        nombre_mostrado = valor;
        if (track) track->descripcion = valor;
        return;
    case 905: texto_mostrado2 = valor; return;
    case 907: texto_mostrado3 = valor; return;
    case 611: canal = valor; return;
    case 612: nombre_flota = valor; return;
    case 906:
    {
        char* fin = nullptr;
        // strtol sets errno on overflow but does not clear it, so an old ERANGE would make a good
        // number look out of range.
        errno = 0;
        const long color = std::strtol(valor, &fin, 10);
        // The whole value must be one number: "12x" and an empty value are refused, while negative
        // numbers pass. The explicit limits matter where long has 64 bits, since strtol then
        // accepts values that the 32-bit colour cannot hold.
        if (fin == valor || *fin != '\0' || errno == ERANGE || color < INT32_MIN || color > INT32_MAX) return;
        if (track) track->color_linea = static_cast<int32_t>(color);
        return;
    }
    case 170:
        // The track receives the value as text, as set in v above, and does its own
        // interpretation.
        if (track) track->Modifica_Campo_Global2(campo, v, error);
        return;
    default:
        return;
    }
}
