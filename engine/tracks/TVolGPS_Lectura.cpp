// The track's reading: the dispatch by extension and the first track of a GPX or KML file.
#include "base/TParserXML.h"
#include "base/TStringNomFitx.h"
#include "tracks/GPX_KML.h"
#include "tracks/TVolGPS.h"

bool TVolGPS::LeeEx(const TStringNomFitx& name, DString& error, TMonitorProc* monitor, bool, const char*, int)
{
    return Lee(name, error, monitor);
}

bool TVolGPS::Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    nombre = name;
    recalcular = true;
    bool ok = false;
    if (name.es_extension("GPX") || name.es_extension("KML") || name.es_extension("KMZ")) {
        ok = Read_GPX_KML(name, error, monitor);
    } else if (name.es_extension("TRK") || name.es_extension("PLE") || name.es_extension("PLT") ||
               name.es_extension("IGC") || name.es_extension("IGZ")) {
        // The track formats of their own have no reader in this build.
        return TTrackRutaBase::Lee(name, error, monitor);
    } else {
        error = DString("Unknown file format opening track: ") + name.c_str();
        return false;
    }
    if (ok) Recalculate(1, false);
    return ok;
}

// The document is read whole; its first track becomes this one and the rest is dropped. A file
// that held more than that track takes the extension TRK, so that saving the track does not
// overwrite the document with a part of it; else the track counts as saved.
bool TVolGPS::Read_GPX_KML(const TStringNomFitx& name, DString& error, TMonitorProc* monitor)
{
    TParserXML parser;
    VectorP<TElementoGPS> lista(1, 10, true);
    if (!Lee_GPX_KML(parser, name, lista, error, monitor)) return false;
    const TVolGPS* primero = nullptr;
    int tracks = 0;
    bool otros = false;
    for (int i = 0; i < lista.Num(); ++i) {
        if (!lista.Existe(i)) continue;
        if (lista[i].Tipo_Obj() != TOG_TRACK) {
            otros = true;
            continue;
        }
        if (tracks++ == 0) primero = static_cast<const TVolGPS*>(&lista[i]);
    }
    if (primero == nullptr) {
        error = "No trk sections in this file!";
        return false;
    }
    Copy_Range(*primero, 0, kTodosLosPuntos);
    nombre = name;
    if (otros || tracks > 1) nombre.Cambia_Ext("trk");
    else TeGuarde();
    return true;
}
