/*
 * Runs one download for a plug-in: the request is checked first, then the mode picks Get or
 * Get_Fichero of the client, and the replies go from local strings into the request's fixed
 * fields, cut to size.
 */
#include "core/Descarga_PlugIn.h"

#include <cstring>

#include "base/ClienteHTTP.h"
#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "maps/TPlugInPeticion.h"

namespace {

// Copies at most max characters of text into destino, with the closing zero after them.
void Copia_Texto(char* destino, const char* texto, int max)
{
    // destino needs room for max + 1 bytes; strnlen stops at max, so texto may lack a closing zero
    // within that length.
    const size_t n = strnlen(texto, size_t(max));
    std::memcpy(destino, texto, n);
    destino[n] = '\0';
}

// The host monitor carried by the plug-in's progress object, or null.
TMonitorProc* Monitor_Host(TMonitorProcessPlugIn* progreso)
{
    // The cast is unchecked, so a non-null progress object must really be a
    // TMonitorProcessPlugInPriv.
    return progreso ? static_cast<TMonitorProcessPlugInPriv*>(progreso)->monitor : nullptr;
}

}  // namespace

bool Descarga_PlugIn(void* contexto, TPlugInPeticion* peticion)
{
    if (peticion == nullptr) return false;
    TPlugInPeticion& p = *peticion;
    // Cleared before the checks, so that a request used again carries no old text into the new
    // outcome.
    p.resultado1[0] = p.resultado2[0] = p.error[0] = '\0';
    TClienteHTTP* cliente = static_cast<TClienteHTTP*>(contexto);
    const char* falta = nullptr;
    if (cliente == nullptr) falta = "Download error: no HTTP client";
    else if (p.url == nullptr) falta = "Download error: no URL";
    else if (p.modo == 0 && (p.buffer == nullptr || p.tamanyo_buffer <= 0)) falta = "Download error: no buffer";
    else if (p.modo != 0 && p.fichero == nullptr) falta = "Download error: no file name";
    if (falta) {
        Copia_Texto(p.error, falta, TPlugInPeticion::kMaxError);
        return false;
    }
    DString error;
    bool ok;
    if (p.modo == 0) {
        DString cuerpo;
        ok = cliente->Get(p.url, cuerpo, error, Monitor_Host(p.progreso));
        // A buffer of 10 takes 9 characters and the zero; a longer body is cut and the call still
        // succeeds.
        if (ok) Copia_Texto(p.buffer, cuerpo.c_str(), p.tamanyo_buffer - 1);
    } else {
        DString texto1, texto2;
        ok = cliente->Get_Fichero(p.url, TStringNomFitx(p.fichero), error, Monitor_Host(p.progreso), &texto1, &texto2);
        if (ok) {
            Copia_Texto(p.resultado1, texto1.c_str(), TPlugInPeticion::kMaxResultado);
            Copia_Texto(p.resultado2, texto2.c_str(), TPlugInPeticion::kMaxResultado);
        }
    }
    if (!ok) Copia_Texto(p.error, error.c_str(), TPlugInPeticion::kMaxError);
    return ok;
}
