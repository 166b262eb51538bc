/*
 * Finds the storage cards with one platform search over the root: the first function opens it, the
 * second moves it on past entries that are not cards.
 */
#include "base/tarjetas.h"

#include <string>

#include "platform/files/Stream.h"

namespace {

// A folder with the card attribute whose volume opens.
bool Es_Tarjeta(const plat::FindData& data)
{
    if ((data.attributes & plat::kAttrFolder) == 0 || (data.attributes & plat::kAttrCard) == 0) return false;
    const std::u16string volumen = std::u16string(u"\\") + data.name + u"\\Vol:";
    plat::FileHandle prueba = plat::CreateFile(volumen.c_str(), 0, 0, plat::Disposition::OpenAlways);
    if (!prueba) return false;
    plat::CloseHandle(prueba);
    return true;
}

}  // namespace

plat::FindHandle Primera_Tarjeta(plat::FindData& data)
{
    plat::FindHandle busqueda = plat::FindFirstFile(u"\\*.*", data);
    if (!busqueda) return nullptr;
    // FindFirstFile has already delivered an entry, which would be skipped if the walk only
    // advanced.
    if (Es_Tarjeta(data) || Siguiente_Tarjeta(busqueda, data)) return busqueda;
    // The caller gets no handle here, so the search must end now.
    plat::FindClose(busqueda);
    return nullptr;
}

bool Siguiente_Tarjeta(plat::FindHandle search, plat::FindData& data)
{
    while (plat::FindNextFile(search, data))
        if (Es_Tarjeta(data)) return true;
    return false;
}
