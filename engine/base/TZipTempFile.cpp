/*
 * Turns a path naming a member inside a zip archive into a real file on disk. The constructor
 * checks the archive, reserves a uniquely named temporary file and extracts the member into it;
 * the destructor deletes that file. Extraido becomes true only once the extraction has succeeded.
 */
#include "base/TZipTempFile.h"

#include <string>

#include "base/Archivos.h"
#include "base/CodePage.h"
#include "platform/files/Stream.h"
#include "platform/files/TempFile.h"

TZipTempFile::TZipTempFile(const TStringNomFitx& requested, bool add_zip) : Extraido(false)
{
    TStringNomFitx archivo(requested.npath().c_str());
    if (add_zip) archivo.Anyade_Ext_sinohay("zip");
    if (!archivo.es_extension("zip") || !archivo.Verifica_Existencia_Archivo()) return;
    Nombre_Zip = archivo.nom_fitx_ext();

    // The name is made exclusively, so that extractions running at the same time never share it.
    TStringNomFitx carpeta("temp");
    carpeta.Set_Path_Exe();
    const DUString ancho_carpeta = Ancho(carpeta.c_str());
    const DUString extension = Ancho(requested.extension().c_str());
    std::u16string temporal;
    FILE* reservado = plat::CreateUniqueFile(ancho_carpeta.c_str(), u"temp", extension.c_str(), temporal);
    if (!reservado) return;
    // The empty file stays on disk to hold the name until Extrae_Zip writes there by path.
    plat::CloseStream(reservado);
    Nombre_Temporal = DString(temporal.c_str()).c_str();

    if (Extrae_Zip(archivo, requested, Nombre_Temporal)) {
        Extraido = true;
        Nombre_Virtual = archivo;
        Nombre_Virtual += "\\";
        Nombre_Virtual += requested.nom_fitx_ext();
    } else {
        // Extraido stays false on this path, so the destructor will not remove the reserved file.
        Nombre_Temporal.Borrate();
    }
}

TZipTempFile::~TZipTempFile()
{
    if (Extraido) Nombre_Temporal.Borrate();
}
