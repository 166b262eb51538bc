/*
 * Collects bytes in a uniquely named file in the target's folder and swaps it in at the end. The
 * constructor opens the stream, Escribe appends, and Completa syncs, closes and renames. A null
 * stream marks both a failed start and a finished file, so the destructor then has nothing to
 * discard.
 */
#include "base/TFicheroTemporal.h"

#include "base/CodePage.h"
#include "platform/files/FileOps.h"
#include "platform/files/Files.h"
#include "platform/files/Stream.h"
#include "platform/files/TempFile.h"

TFicheroTemporal::TFicheroTemporal(const TStringNomFitx& target) : stream(nullptr), error(false)
{
    const DUString ancho = Ancho(target.c_str());
    destino = ancho.c_str();
    // The folder part up to its backslash; the root for a name right under it.
    DString carpeta = target.npath();
    if (carpeta.IsEmpty()) {
        if (target.c_str()[0] != '\\') return;
        carpeta = "\\";
    }
    const DUString ancho_carpeta = Ancho(carpeta.c_str());
    stream = plat::CreateUniqueFile(ancho_carpeta.c_str(), u"~", u"tmp", temporal);
}

TFicheroTemporal::~TFicheroTemporal() { Descarta(); }

bool TFicheroTemporal::Escribe(const void* data, size_t n)
{
    if (!stream) return false;
    // The error stays set, so one short write makes later calls and Completa fail.
    if (n > 0 && plat::StreamWrite(stream, data, n) != n) error = true;
    return !error;
}

bool TFicheroTemporal::Completa()
{
    if (!stream) return false;
    bool ok = !error && plat::StreamSync(stream);
    // The close stands first in the condition so that it runs even when the sync failed.
    ok = plat::CloseStream(stream) && ok;
    stream = nullptr;
    if (ok && plat::ReplaceFile(temporal.c_str(), destino.c_str())) return true;
    plat::DeleteFile(temporal.c_str());
    return false;
}

void TFicheroTemporal::Descarta()
{
    if (!stream) return;
    plat::CloseStream(stream);
    stream = nullptr;
    plat::DeleteFile(temporal.c_str());
}
