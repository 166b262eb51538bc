// Loads the datum table the build ships (datumsb.dat of the build's data folder) into the engine's
// table, as the engine's start-up does, for the geodesy tests and benchmarks.
#pragma once

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "geodesy/TDatum.h"
#include "platform/files/Mounts.h"

// Loads the table unless it holds datums already; false, with the reason in error, when it
// cannot be read.
inline bool Carga_Datums_Enviados(DString& error)
{
    if (Lista_Datums->Num() > 0) return true;
    plat::SetMounts({{u"\\OrvexSkyrel", ORVEX_SHIPPED_DATA_DIR, "", false}});
    TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    const bool ok = Lista_Datums->Carga(error);
    TStringNomFitx::DeleteGlobals();
    plat::ResetMounts();
    return ok;
}
