// File and folder names (TStringNomFitx), the program folder, and the listing of the entries of a
// folder that match a wildcard pattern (TIteradorFitx).
#pragma once

#include <cstdint>

#include "base/DString.h"
#include "base/TTemps.h"
#include "platform/files/Files.h"

// The platform's attribute word of an 8-bit path (converted to wide text with the process default
// code page); all ones when the path does not exist.
uint32_t GetFileAttributes_Ansi(const char* path);

// A full or relative path. Folders are separated by a backslash; the name also starts after a
// slash that stands later than the last backslash.
class TStringNomFitx : public DString {
public:
    // No buffer.
    TStringNomFitx() = default;
    TStringNomFitx(const char* s) : DString(s) {}
    TStringNomFitx(const TStringNomFitx& o) : DString(o) {}
    // The flag is not used.
    TStringNomFitx(bool, const char* s) : DString(s) {}
    TStringNomFitx& operator=(const char* s);
    TStringNomFitx& operator=(const TStringNomFitx& o);
    // Assigns the whole path.
    void Set_nom_total(const char* s);
    // The whole path.
    const char* nom_total() const { return c_str(); }
    // Empties the text and keeps the buffer.
    void Vacia();
    // A new heap object holding s; the caller deletes it.
    static TStringNomFitx* GetStringNomFitxer(const char* s);

    // Parts of the path.
    // The name with its extension: what follows the later of the last backslash and last slash.
    DString nom_fitx_ext() const;
    // The name cut at its last "."; a "." that starts the name is not an extension.
    DString nom_fitx_sinext() const;
    // What follows the last "." of the name; empty when it has none.
    DString extension() const;
    // The text before the last backslash; empty without one.
    DString npath() const;
    // npath() ending in a backslash (nothing added to an empty folder).
    TStringNomFitx Obten_Carpeta() const;
    // folder = npath(), name = nom_fitx_ext().
    void Separa_Path_Fitx(DString& folder, DString& name) const;
    // The extension equals e, ignoring case.
    bool es_extension(const char* e) const;
    // A drive (":" anywhere) or a path from the root.
    bool Path_Absoluto() const;
    // Path_Absoluto of a text, without making a path of it.
    static bool Path_Absoluto(const char* path);

    // Changing the path.
    // folder, a backslash when folder is not empty and lacks one, then name.
    void Set_Path_y_Fitx(const char* folder, const char* name);
    // The name moved into folder.
    void Set_Path(const char* folder);
    // The name replaced, the folder kept.
    void Set_nom_fitx_ext(const char* name);
    // The name without extension replaced, the extension kept.
    void Set_nom_fitx_sinext(const char* base);
    // s appended to the name before its extension.
    void StrcatNom(const char* s);
    // The extension after the last backslash replaced by e (removed for an empty e).
    void Cambia_Ext(const char* e);
    // "." and e added when the name has no extension (e alone after a final ".").
    void Anyade_Ext_sinohay(const char* e);
    // Cuts the text at its last "." when that lies after the last backslash.
    void Elimina_Ultima_Extension();
    // A name without any folder is put into folder.
    void Anyade_dir_sinotiene(const char* folder);
    // Changes the folder of the name as a shell's cd does: absolute, "..", "." or a subfolder.
    void cd(const char* dir);
    // A relative name resolved against the folder of other.
    void Set_Path_del_Fitx(const TStringNomFitx& other);
    // The bare name when both paths are absolute and share the same folder exactly.
    void Quita_Path_ifposible(const TStringNomFitx& base);
    // Removes folder and its backslash from the front of a path below it; false otherwise.
    bool Resta_Path(const char* folder);
    // The name put into the program folder (found on first use); true.
    bool Set_Path_Exe();
    // The name put into the data folder, which is the program folder; true.
    bool Set_Path_AppData();
    // The name put into the documents folder; there is none here, so the bare name stays.
    void Set_Path_Docs();
    // The handheld's "My Documents" aliases, drives and media: none here; false, no change.
    bool ExpandePathMyDocs(bool);
    bool ReducePathMyDocs(bool);
    static bool GetMyDocsPath(DString& path);
    static bool GetDrives(DString& drives);
    bool Es_CDROM() const;
    bool Es_Solo_Lectura() const;
    // Child folders of the handheld's special folders: nothing here.
    void Anyade_Dir_Hija(const char*);
    // Clearing the read-only attribute: nothing to clear here.
    void Quita_Solo_Lectura();

    // The program folder: set to the folder of exe_path, read as a copy (empty until set).
    static void Set_Path_Exe(const char* exe_path);
    static DString Ret_Path_Exe();
    // Empties the folder texts (the facade's destructor); they fill again on next use.
    static void DeleteGlobals();

    // Whole paths compared ignoring case.
    bool operator==(const TStringNomFitx& o) const { return Dstrcmpi(c_str(), o.c_str()) == 0; }
    bool operator!=(const TStringNomFitx& o) const { return Dstrcmpi(c_str(), o.c_str()) != 0; }
    bool operator<(const TStringNomFitx& o) const { return Dstrcmpi(c_str(), o.c_str()) < 0; }
    bool operator==(const char* s) const { return Dstrcmpi(c_str(), s) == 0; }
    bool operator!=(const char* s) const { return Dstrcmpi(c_str(), s) != 0; }
    bool operator<(const char* s) const { return Dstrcmpi(c_str(), s) < 0; }
    // On a folder name: child lies in it (ignoring case); n = the folder's length without its
    // final backslash.
    bool Es_Archivo_Hijo(const TStringNomFitx& child, int& n) const;

    // The file system.
    // The path exists and is not a folder.
    bool Verifica_Existencia_Archivo() const;
    // The path (of_folder clear) or its folder npath() (of_folder set) exists as a folder.
    bool Verifica_Existencia_Carpeta(bool of_folder) const;
    // The file's last-write date in whole UTC seconds into t; false, t unchanged, when it cannot
    // be opened for reading (folders included) or its time read.
    bool Obten_Fecha(TTemps& t) const;
    // Size in bytes of the file; 0 when it cannot be opened for reading.
    int64_t Tamanyo_Archivo_b() const;
    // Deletes the file; true on success.
    bool Borrate() const;

    // The folder texts, created at library load and freed at unload: the program folder, the data
    // folder and the documents folder.
    static DString* Path_Exe;
    static DString* Path_AppData;
    static DString* Path_Docs;

private:
    // Position where the name starts: after the later of the last backslash and last slash.
    int Inicio_Nombre() const;
    // Position of the last "." of the text when it lies after the last backslash; -1 otherwise.
    int Punto_Extension() const;
    // The program folder, read from the platform on first use.
    static DString Carpeta_Programa();
};

// The entries of a folder that match a wildcard pattern, one per call to Siguiente.
class TIteradorFitx {
public:
    // Stores the pattern; the search starts at the first Siguiente.
    explicit TIteradorFitx(const TStringNomFitx& pattern);
    TIteradorFitx(const TIteradorFitx&) = delete;
    TIteradorFitx& operator=(const TIteradorFitx&) = delete;
    // Closes an open search.
    ~TIteradorFitx();
    // Moves to the next match; false at the end (a further call starts again).
    bool Siguiente();

    // Full path of the current match.
    TStringNomFitx Actual;
    // Its last-write date (kept from the previous match for a folder).
    TTemps Fecha;
    // The current match is a folder.
    bool Es_Carpeta;
    // Its size in bytes; 0 for a folder.
    int64_t Tamanyo;
    // The pattern given at construction.
    TStringNomFitx Patron;

private:
    // Fills the current match from the find record.
    void Rellena_Fitx_Actual();

    plat::FindData Datos_Find;
    plat::FindHandle Handle_Find;
};
