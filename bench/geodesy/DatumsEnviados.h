// Loads the datum table the build ships into the engine's table for a geodesy benchmark, as the
// engine's start-up does; a failure ends the program with the message.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "base/DString.h"
#include "base/TStringNomFitx.h"
#include "geodesy/TDatum.h"
#include "platform/files/Mounts.h"

// Loads the table unless it holds datums already.
inline void Carga_Datums_Enviados()
{
    if (Lista_Datums->Num() > 0) return;
    plat::SetMounts({{u"\\OrvexSkyrel", ORVEX_SHIPPED_DATA_DIR, "", false}});
    TStringNomFitx::Set_Path_Exe("\\OrvexSkyrel\\orvex.exe");
    DString error;
    const bool ok = Lista_Datums->Carga(error);
    TStringNomFitx::DeleteGlobals();
    plat::ResetMounts();
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
}
