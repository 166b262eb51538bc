/*
 * Takes path texts apart, rebuilds them, and asks the platform about the files they name; an
 * iterator lists the files that match a pattern. The text lives in the DString base, and folders
 * come out of npath without their final backslash. Changes of folder or name fetch the part to
 * keep and join both again in Set_Path_y_Fitx. The program, data and document folders are static
 * strings shared by all names, and code here copes with their pointers being null.
 */
#include "base/TStringNomFitx.h"

#include <cstring>
#include <initializer_list>

#include "base/CodePage.h"
#include "base/Vector.h"
#include "platform/clock/FileTime.h"

// The code here reads, fills and empties these strings but does not create them. While a pointer
// is null, its folder reads as empty and nothing is remembered.
DString* TStringNomFitx::Path_Exe = nullptr;
DString* TStringNomFitx::Path_AppData = nullptr;
DString* TStringNomFitx::Path_Docs = nullptr;

uint32_t GetFileAttributes_Ansi(const char* path)
{
    if (!path) return plat::kAttrInvalid;
    return plat::GetFileAttributes(Ancho(path).c_str());
}

TStringNomFitx& TStringNomFitx::operator=(const char* s)
{
    DString::operator=(s);
    return *this;
}

TStringNomFitx& TStringNomFitx::operator=(const TStringNomFitx& o)
{
    DString::operator=(o);
    return *this;
}

void TStringNomFitx::Set_nom_total(const char* s)
{
    DString::operator=(s);
}

void TStringNomFitx::Vacia()
{
    DString::operator=("");
}

TStringNomFitx* TStringNomFitx::GetStringNomFitxer(const char* s)
{
    return new TStringNomFitx(s);
}

int TStringNomFitx::Inicio_Nombre() const
{
    // The later of the two separators wins: in "C:\a/b.txt" they stand at 2 and 4, so the name
    // starts at 5. Without either, -1 + 1 gives 0 and the whole text is the name.
    const int barra = strchr_inv('\\');
    const int slash = strchr_inv('/');
    return (barra > slash ? barra : slash) + 1;
}

int TStringNomFitx::Punto_Extension() const
{
    const int punto = strchr_inv('.');
    // A dot before the last backslash belongs to a folder: "C:\v1.2\data" has its dot at 5 and the
    // backslash at 7, so there is no extension.
    return punto > strchr_inv('\\') ? punto : -1;
}

DString TStringNomFitx::nom_fitx_ext() const
{
    return SubString(Inicio_Nombre(), strlen());
}

DString TStringNomFitx::nom_fitx_sinext() const
{
    DString nombre = nom_fitx_ext();
    const int punto = nombre.strchr_inv('.');
    // A dot in first place does not start an extension: ".cfg" is all name.
    return punto > 0 ? nombre.SubString(0, punto) : nombre;
}

DString TStringNomFitx::extension() const
{
    DString nombre = nom_fitx_ext();
    const int punto = nombre.strchr_inv('.');
    return punto > 0 ? nombre.SubString(punto + 1, nombre.strlen()) : DString();
}

DString TStringNomFitx::npath() const
{
    // Only a backslash ends the folder, unlike in Inicio_Nombre. "C:\a.txt" gives "C:", without
    // the root's backslash.
    const int barra = strchr_inv('\\');
    return barra >= 0 ? SubString(0, barra) : DString();
}

TStringNomFitx TStringNomFitx::Obten_Carpeta() const
{
    TStringNomFitx carpeta;
    carpeta.Set_nom_total(npath().c_str());
    if (!carpeta.IsEmpty() && carpeta.Ultimo_Caracter() != '\\') carpeta += '\\';
    return carpeta;
}

void TStringNomFitx::Separa_Path_Fitx(DString& folder, DString& name) const
{
    folder = npath();
    name = nom_fitx_ext();
}

bool TStringNomFitx::es_extension(const char* e) const
{
    // extension() has no dot, so e must come without one: "txt" matches "A.TXT".
    return extension().Strcmpi(e) == 0;
}

bool TStringNomFitx::Path_Absoluto() const
{
    return Path_Absoluto(c_str());
}

bool TStringNomFitx::Path_Absoluto(const char* path)
{
    // Needs two characters, so a lone backslash counts as relative. This also keeps the reads of
    // path[1] within the text.
    if (path == nullptr || path[0] == '\0' || path[1] == '\0') return false;
    return path[1] == ':' || path[0] == '\\' || std::strchr(path, ':') != nullptr;
}

void TStringNomFitx::Set_Path_y_Fitx(const char* folder, const char* name)
{
    // Built apart: folder or name may point into this text.
    DString texto(folder);
    // An empty folder adds no backslash, which leaves the bare name instead of a path from the
    // root.
    if (!texto.IsEmpty() && texto.Ultimo_Caracter() != '\\') texto += '\\';
    texto += name;
    DString::operator=(texto);
}

void TStringNomFitx::Set_Path(const char* folder)
{
    // The temporary name lives until the call returns, so its pointer stays valid while the text
    // is replaced.
    Set_Path_y_Fitx(folder, nom_fitx_ext().c_str());
}

void TStringNomFitx::Set_nom_fitx_ext(const char* name)
{
    Set_Path_y_Fitx(npath().c_str(), name);
}

void TStringNomFitx::Set_nom_fitx_sinext(const char* base)
{
    DString nombre(base);
    nombre << "." << extension();
    Set_nom_fitx_ext(nombre.c_str());
}

void TStringNomFitx::StrcatNom(const char* s)
{
    DString nombre = nom_fitx_sinext();
    nombre << s << "." << extension();
    Set_nom_fitx_ext(nombre.c_str());
}

void TStringNomFitx::Cambia_Ext(const char* e)
{
    // Copied first, because e may point into the text that is about to be cut.
    const DString ext(e);
    Elimina_Ultima_Extension();
    // Both "OLD" and ".OLD" are accepted; an empty e just removes the extension.
    if (!ext.IsEmpty() && ext[0] != '.') *this += '.';
    *this += ext;
}

void TStringNomFitx::Anyade_Ext_sinohay(const char* e)
{
    const DString ext(e);
    const DString& texto = *this;
    // A text that already ends in a dot gets only the extension: "a." with "txt" becomes "a.txt".
    if (texto.Ultimo_Caracter() == '.') {
        *this += ext;
    } else if (extension().IsEmpty()) {
        *this += '.';
        *this += ext;
    }
}

void TStringNomFitx::Elimina_Ultima_Extension()
{
    const int punto = Punto_Extension();
    if (punto >= 0) DString::operator=(SubString(0, punto));
}

void TStringNomFitx::Anyade_dir_sinotiene(const char* folder)
{
    if (strchr('\\') < 0) Set_Path_y_Fitx(folder, DString(*this).c_str());
}

void TStringNomFitx::cd(const char* dir)
{
    const TStringNomFitx destino(dir);
    if (destino.Path_Absoluto()) {
        // An absolute dir replaces the whole folder and keeps the file name.
        Set_Path_y_Fitx(destino.c_str(), nom_fitx_ext().c_str());
        return;
    }
    if (destino.strchr('\\') >= 0) {
        Vector<DString> partes;
        destino.Separa_En_Palabras("\\/", partes, -1, false);
        // Applies the steps one by one; the parts hold no backslash, so the recursion ends there.
        // From "C:\a\x.txt", "..\b" goes through "C:\x.txt" to "C:\b\x.txt".
        for (int i = 0; i < partes.Num(); ++i) cd(partes[i].c_str());
        return;
    }
    if (destino == ".") return;
    const DString nombre = nom_fitx_ext();
    DString carpeta = npath();
    if (destino == "..") {
        const int barra = carpeta.strchr_inv('\\');
        // With no backslash left in the folder there is no parent, and the path stays unchanged.
        if (barra < 0) return;
        carpeta = carpeta.SubString(0, barra);
    } else {
        carpeta << "\\" << destino;
    }
    Set_Path_y_Fitx(carpeta.c_str(), nombre.c_str());
}

void TStringNomFitx::Set_Path_del_Fitx(const TStringNomFitx& other)
{
    if (Path_Absoluto()) return;
    // Saved before the text is replaced, then walked from the other file's folder. "sub\a.txt"
    // against "C:\d\b.txt" first becomes "C:\d\a.txt", then "C:\d\sub\a.txt".
    const DString relativa = npath();
    DString texto = other.npath();
    texto << "\\" << nom_fitx_ext();
    DString::operator=(texto);
    if (!relativa.IsEmpty()) cd(relativa.c_str());
}

void TStringNomFitx::Quita_Path_ifposible(const TStringNomFitx& base)
{
    // The folders must be equal to the letter here, whereas Resta_Path ignores case.
    if (Path_Absoluto() && base.Path_Absoluto() && npath().Strcmp(base.npath().c_str()) == 0)
        DString::operator=(nom_fitx_ext());
}

bool TStringNomFitx::Resta_Path(const char* folder)
{
    const TStringNomFitx carpeta(folder);
    int n = 0;
    if (!carpeta.Es_Archivo_Hijo(*this, n)) return false;
    // n is the folder's length without a final backslash, and 1 more skips the separator: taking
    // "C:\a" from "C:\a\b\c.txt" cuts at 5 and leaves "b\c.txt".
    DString::operator=(SubString(n + 1, strlen()));
    return true;
}

DString TStringNomFitx::Carpeta_Programa()
{
    // A stored folder takes precedence; the platform is asked only while none is known. If that
    // fails too, the result is empty.
    DString carpeta = Ret_Path_Exe();
    if (!carpeta.IsEmpty()) return carpeta;
    char16_t modulo[plat::kMaxPath + 1];
    if (plat::GetModuleFileName(modulo, plat::kMaxPath + 1) == 0) return carpeta;
    const TStringNomFitx ejecutable(DString(modulo).c_str());
    carpeta = ejecutable.npath();
    if (Path_Exe) *Path_Exe = carpeta;
    return carpeta;
}

bool TStringNomFitx::Set_Path_Exe()
{
    Set_Path_y_Fitx(Carpeta_Programa().c_str(), nom_fitx_ext().c_str());
    return true;
}

bool TStringNomFitx::Set_Path_AppData()
{
    // Falls back on the program folder and remembers it for later names. The result is true even
    // if no folder was found, in which case the bare name remains.
    DString carpeta = Path_AppData ? *Path_AppData : DString();
    if (carpeta.IsEmpty()) {
        carpeta = Carpeta_Programa();
        if (Path_AppData) *Path_AppData = carpeta;
    }
    Set_Path_y_Fitx(carpeta.c_str(), nom_fitx_ext().c_str());
    return true;
}

void TStringNomFitx::Set_Path_Docs()
{
    // There is no fallback here: without a documents folder the text loses its path and keeps only
    // the name.
    const DString carpeta = Path_Docs ? *Path_Docs : DString();
    Set_Path_y_Fitx(carpeta.c_str(), nom_fitx_ext().c_str());
}

bool TStringNomFitx::ExpandePathMyDocs(bool)
{
    return false;
}

bool TStringNomFitx::ReducePathMyDocs(bool)
{
    return false;
}

bool TStringNomFitx::GetMyDocsPath(DString&)
{
    return false;
}

bool TStringNomFitx::GetDrives(DString&)
{
    return false;
}

bool TStringNomFitx::Es_CDROM() const
{
    return false;
}

bool TStringNomFitx::Es_Solo_Lectura() const
{
    return false;
}

void TStringNomFitx::Anyade_Dir_Hija(const char*) {}

void TStringNomFitx::Quita_Solo_Lectura() {}

void TStringNomFitx::Set_Path_Exe(const char* exe_path)
{
    // Takes the path of the program file and keeps its folder, which Carpeta_Programa then prefers
    // to asking the platform.
    if (Path_Exe) *Path_Exe = TStringNomFitx(exe_path).npath();
}

DString TStringNomFitx::Ret_Path_Exe()
{
    return Path_Exe ? *Path_Exe : DString();
}

void TStringNomFitx::DeleteGlobals()
{
    // Works on the strings only; the three pointers keep their values.
    for (DString* texto : {Path_Exe, Path_AppData, Path_Docs})
        if (texto) texto->Deletea();
}

bool TStringNomFitx::Es_Archivo_Hijo(const TStringNomFitx& child, int& n) const
{
    n = strlen();
    if (Ultimo_Caracter() == '\\') --n;
    if (n < 1) return false;
    // The separator test stops "C:\ab\x" from passing as a child of "C:\a". Reading child[n] stays
    // in bounds, since the first n characters have already matched.
    return Dstrncmpi(c_str(), child.c_str(), n) == 0 && child[n] == '\\';
}

bool TStringNomFitx::Verifica_Existencia_Archivo() const
{
    const uint32_t atributos = GetFileAttributes_Ansi(c_str());
    // A folder of this name does not count as an existing file.
    return atributos != plat::kAttrInvalid && !(atributos & plat::kAttrFolder);
}

bool TStringNomFitx::Verifica_Existencia_Carpeta(bool of_folder) const
{
    const uint32_t atributos =
        GetFileAttributes_Ansi(of_folder ? npath().c_str() : c_str());
    return atributos != plat::kAttrInvalid && (atributos & plat::kAttrFolder);
}

bool TStringNomFitx::Obten_Fecha(TTemps& t) const
{
    const DUString wide = Ancho(c_str());
    plat::FileInfo info;
    plat::CalendarTime fecha;
    // On failure t is left untouched.
    if (!plat::GetFileInfo(wide.c_str(), info) || !plat::FileTimeToCalendar(info.lastWrite, fecha))
        return false;
    t.day = fecha.day;
    t.month = fecha.month;
    t.year = fecha.year;
    t.hour = fecha.hour;
    t.minute = fecha.minute;
    t.seconds = fecha.second;
    return true;
}

int64_t TStringNomFitx::Tamanyo_Archivo_b() const
{
    const DUString wide = Ancho(c_str());
    plat::FileInfo info;
    // 0 stands for an empty file as well as for one that cannot be queried, so it does not prove
    // that the file exists.
    return plat::GetFileInfo(wide.c_str(), info) ? int64_t(info.size) : 0;
}

bool TStringNomFitx::Borrate() const
{
    const DUString wide = Ancho(c_str());
    return plat::DeleteFile(wide.c_str());
}

TIteradorFitx::TIteradorFitx(const TStringNomFitx& pattern)
    : Es_Carpeta(false), Tamanyo(0), Patron(pattern), Datos_Find(), Handle_Find(nullptr)
{
}

TIteradorFitx::~TIteradorFitx()
{
    plat::FindClose(Handle_Find);
}

bool TIteradorFitx::Siguiente()
{
    // A null handle means that no search is running, so this call starts one. The end of the list
    // sets it back to null, and a further call would begin again from the first match.
    if (!Handle_Find) {
        const DUString wide = Ancho(Patron.c_str());
        Handle_Find = plat::FindFirstFile(wide.c_str(), Datos_Find);
        if (!Handle_Find) return false;
    } else if (!plat::FindNextFile(Handle_Find, Datos_Find)) {
        plat::FindClose(Handle_Find);
        Handle_Find = nullptr;
        return false;
    }
    Rellena_Fitx_Actual();
    return true;
}

void TIteradorFitx::Rellena_Fitx_Actual()
{
    Actual.Set_nom_total(DString(Datos_Find.name).c_str());
    // The found name takes the folder of the pattern: "a.txt" found through "C:\d\*.txt" becomes
    // "C:\d\a.txt". This must come before Obten_Fecha, which looks the file up by that path.
    Actual.Set_Path_del_Fitx(Patron);
    Actual.Obten_Fecha(Fecha);
    Es_Carpeta = (Datos_Find.attributes & plat::kAttrFolder) != 0;
    Tamanyo = Es_Carpeta ? 0 : int64_t(Datos_Find.size);
}
