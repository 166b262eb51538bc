// A member of a zip archive taken out into a temporary file, for a reader that needs a real file;
// the file lives as long as the object.
#pragma once

#include "base/DString.h"
#include "base/TStringNomFitx.h"

class TZipTempFile {
public:
    // requested: an archive path, a backslash and a member name. The archive is the folder part,
    // given the extension zip when it has none and add_zip is set; only an existing archive with
    // the extension zip is read. The member goes to a new file "temp<unique>.<member's extension>"
    // in the folder temp of the program folder (which must exist).
    TZipTempFile(const TStringNomFitx& requested, bool add_zip);
    TZipTempFile(const TZipTempFile&) = delete;
    TZipTempFile& operator=(const TZipTempFile&) = delete;
    // Deletes the temporary file when the member was extracted.
    ~TZipTempFile();

    // Fields, in order.
    bool Extraido;                    // the member was written to the temporary file
    TStringNomFitx Nombre_Temporal;   // the temporary file (empty when none could be made)
    TStringNomFitx Nombre_Virtual;    // the archive's path, a backslash and the member's name, once extracted
    DString Nombre_Zip;               // the archive's file name with its extension
};
