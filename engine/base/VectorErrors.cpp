#include <cstdio>

#include "base/RegistraComun.h"
#include "base/Vector.h"

void Error_Vectores_DG_x(int code, const char* type, int count, int index)
{
    // Per thread, so the thrown text stays valid while its handler runs.
    thread_local char texto[256];
    std::snprintf(texto, sizeof texto, "VDGerr:%d-%s-%d,%d", code, type ? type : "", count, index);
    RegistraComun(texto, true);
    throw static_cast<const char*>(texto);
}

void* Verifica_Ptr(void* p)
{
    if (p == nullptr) Error_Vectores_DG_x(15, "", -1, -1);
    return p;
}
