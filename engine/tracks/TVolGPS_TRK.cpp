// The track's saving: the dispatch by extension, the TRK text format, the live log that appends a
// recorded track to its file and keeps a bounded number of points in memory, and the automatic
// name of a recorded flight.
#include <algorithm>

#include "base/FormatoIdioma.h"
#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFicheroOLM.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TParserXML.h"
#include "base/TStringNomFitx.h"
#include "data/Contenedor.h"
#include "data/TThreadBlockElem.h"
#include "geodesy/TDatum.h"
#include "tracks/GPX_KML.h"
#include "tracks/TVolGPS.h"

namespace {

// The highest flight number the free name tries.
constexpr int kMaxNumeroVuelo = 98;
// An altitude below this is written as missing.
constexpr float kAltitudEscrita = -1000.0f;

// The coordinate system of the point lines: the setting, 1 without settings.
int Sistema_Guardar()
{
    return Config ? Config->Coordenadas.Sistema_Guardar.GetValor() : 1;
}

// text with its CR and LF as blanks.
DString Sin_Saltos(const DString& text)
{
    DString r;
    for (const char* p = text.c_str(); *p; ++p) r << (*p == '\r' || *p == '\n' ? ' ' : *p);
    return r;
}

}  // namespace

void TPuntVol::Write_TRK_Line(DString& out, int system) const
{
    out = "T  ";
    posicion.Graba_Texto(out, " ", system);
    DString fecha;
    tiempo.Format_DateTime_MonthName_Short_ms(fecha);
    out << ' ' << fecha.c_str() << (continua_tramo ? " s " : " N ");
    const float alt = Best_Altitude();
    if (alt < kAltitudEscrita)
        out << "-9999";
    else
        out << alt;
    out << ' ' << velocidad_suelo << ' ' << velocidad_aire << ' ' << velocidad_viento << ' '
        << static_cast<int32_t>(direccion_viento) << ' ' << vario << ' ' << temperatura << ' '
        << static_cast<int32_t>(satelites) << " -1 " << rumbo;
    if (tramo && !tramo->Vacio()) {
        out << "\r\nt " << static_cast<int32_t>(tramo->color) << '|' << Sin_Saltos(tramo->texto).c_str() << '|'
            << static_cast<int32_t>(tramo->ancho) << '|' << static_cast<int32_t>(tramo->atributo) << '|'
            << tramo->ancho_metros;
        if (tramo->contenedor) {
            DString lineas;
            tramo->contenedor->Graba_IGC_L(lineas, true);
            if (!lineas.IsEmpty()) out << "\r\n" << lineas.c_str();
        }
    }
    if (contenedor) {
        DString lineas;
        contenedor->Graba_IGC_L(lineas, false);
        if (!lineas.IsEmpty()) out << "\r\n" << lineas.c_str();
    }
    // Attachment lines end in CR LF already.
    if (out.strlen() < 2 || out.c_str()[out.strlen() - 1] != '\n') out << "\r\n";
}

bool TVolGPS::GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc*)
{
    if (puntos_descartados > 0) return GravateAppendReduciendo(error, 100000);
    if (name.es_extension("TRK") || name.es_extension("PLE")) {
        nombre = name;
        return Save_TRK(error);
    }
    if (name.es_extension("PLT")) {
        nombre = name;
        return false;
    }
    if (name.es_extension("GPX") || name.es_extension("KML") || name.es_extension("KMZ")) {
        TParserXML parser;
        VectorP<TElementoGPS> lista(1, 1, false);
        lista.Inserta_En(this);
        return Guarda_GPX_KML(parser, name, lista, error);
    }
    error = DString("Unknown file format saving tracks: ") + name.c_str();
    return false;
}

bool TVolGPS::Save_TRK(DString& error)
{
    // An extension TRK in any case stays as it is: another case would be another file.
    if (!nombre.es_extension("PLE") && !nombre.es_extension("TRK")) nombre.Cambia_Ext("TRK");
    TFicheroOLM file;
    if (!file.Abre(nombre, kFichEscribe | kFichTexto | kFichTemporal)) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, nombre.c_str());
        return false;
    }
    Write_TRK(file);
    if (!file.Cierra()) {
        error = Mensaje_Fichero(kIdiNoSeCreaFichero, nombre.c_str());
        return false;
    }
    TeGuarde();
    return true;
}

bool TVolGPS::Write_TRK(TFicheroOLM& file)
{
    TThreadBlockElem lock(this, false);
    if (Lista_Datums) Lista_Datums->Graba_Linea_Datum(file);
    const int sistema = Sistema_Guardar();
    const int n = Num_Points();
    DString t;
    t << "U  " << static_cast<int32_t>(sistema) << "\r\n";
    t << "C  " << static_cast<int32_t>(color_linea & 0xFF) << ' ' << static_cast<int32_t>((color_linea >> 8) & 0xFF)
      << ' ' << static_cast<int32_t>((color_linea >> 16) & 0xFF) << ' ' << static_cast<int32_t>(ancho) << " -1\r\n";
    // Manual statistics: none are entered on a recorded track.
    t << "V  0 0 0 0 0 0 0 -1 0\r\n";
    DString linea;
    for (const char* p = descripcion.c_str(); *p; ++p) {
        if (*p == '\n') continue;
        if (*p == '\r') {
            t << "M  " << linea.c_str() << "\r\n";
            linea = "";
        } else {
            linea << *p;
        }
    }
    if (!linea.IsEmpty()) t << "M  " << linea.c_str() << "\r\n";
    TTempsUTC sin_hora;
    DString hora;
    sin_hora.Format_DateTime_MonthName_Short(hora);
    t << "E 0|1|" << hora.c_str() << "|00:00:00|0|" << static_cast<int32_t>(n) << "\r\n";
    TRectCoord rect;
    for (int i = 0; i < n; ++i)
        if (puntos.Existe(i)) rect.Incluye(puntos[i].posicion, 0, true);
    double a = 0, b = 0, c = 0, d = 0;
    if (rect.valido) rect.Get_Grados(a, b, c, d);
    const double lon_min = std::min(a, c), lon_max = std::max(a, c);
    const double lat_min = std::min(b, d), lat_max = std::max(b, d);
    DString caja;
    caja.Dsprintf("z  %.6f,%.6f,%.6f,%.6f\r\n", lon_min, lat_max, lon_max, lat_min);
    t << caja.c_str();
    file.PonTokenBin(t.c_str(), t.strlen());
    for (int i = 0; i < n; ++i) {
        if (!puntos.Existe(i)) continue;
        puntos[i].Write_TRK_Line(linea, sistema);
        file.PonTokenBin(linea.c_str(), linea.strlen());
    }
    return true;
}

// The live log. The kind comes from the extension: TRK or PLE lines, IGC records (which fail as
// any IGC save does until flights are written), or with any other name the element's own save.
// A track that dropped points and lost its file (or never logged) starts a new file with the
// points it still holds, so that a save always ends.
bool TVolGPS::GravateAppendReduciendo(DString& error, int keep)
{
    const bool igc = nombre.es_extension("IGC");
    const bool texto = nombre.es_extension("TRK") || nombre.es_extension("PLE");
    if (!igc && !texto) {
        if (puntos_descartados > 0) {
            error = "Error name in GravateAppendReduciendo";
            return false;
        }
        if (!GravateI(error, nullptr)) return false;
    } else {
        if (Num_Points() == 0) return true;
        const bool completo = ultimo_grabado.is_NULL() || !nombre.Verifica_Existencia_Archivo();
        if (igc) {
            error = DString("Unknown file format saving tracks: ") + nombre.c_str();
            return false;
        }
        if (completo) {
            if (!Save_TRK(error)) return false;
        } else {
            TFicheroOLM file;
            if (!file.Abre(nombre, kFichAnyade | kFichTexto)) {
                error = Mensaje_Fichero(kIdiNoSeCreaFichero, nombre.c_str());
                return false;
            }
            {
                TThreadBlockElem lock(this, false);
                const int sistema = Sistema_Guardar();
                DString linea;
                for (int i = Index_At_Time(ultimo_grabado, true) + 1; i < Num_Points(); ++i) {
                    if (!puntos.Existe(i)) continue;
                    puntos[i].Write_TRK_Line(linea, sistema);
                    file.PonTokenBin(linea.c_str(), linea.strlen());
                }
            }
            if (!file.Cierra()) {
                error = Mensaje_Fichero(kIdiNoSeCreaFichero, nombre.c_str());
                return false;
            }
        }
    }
    TThreadBlockElem lock(this, true);
    const int n = Num_Points();
    if (n == 0) return true;
    if (!inicio.Is_Valid() && puntos.Existe(0)) inicio = puntos[0].tiempo;
    if (puntos.Existe(n - 1)) ultimo_grabado = puntos[n - 1].tiempo;
    const int sobran = n - std::max(keep, 0);
    if (sobran > 0) {
        for (int i = sobran - 1; i >= 0; --i) puntos.Delete(i);
        puntos_descartados += sobran;
        recalcular = true;
    }
    return true;
}

void TVolGPS::IGC_Free_Name(const char* folder, TStringNomFitx& out)
{
    TTempsLocal hoy;
    hoy.Set_Ahora();
    const DString clave = Config ? DString(Config->Tracks.Default_IGC_Name) : DString("xYYY");
    const bool trk = Config && Config->Tracks.Default_Track_Format.GetValor() == 1;
    for (int vuelo = 1; vuelo <= kMaxNumeroVuelo; ++vuelo) {
        DString nombre_vuelo;
        nombre_vuelo.Dsprintf("%04d-%02d-%02d-VLN-%s-%02d%s", hoy.year, hoy.month, hoy.day, clave.c_str(), vuelo,
                              trk ? ".TRK" : ".IGC");
        out.Set_Path_y_Fitx(folder, nombre_vuelo.c_str());
        if (!out.Verifica_Existencia_Archivo()) return;
    }
}
