/*
 * Maintains a most-recently-used list of file names: mostrada is the working copy, the inherited
 * entries are its stored form, and an attached menu is its view. A change fills the working copy
 * if needed, reorders it, then saves it and rebuilds the menu. After the fill the list keeps its
 * length, with empty texts standing for unused entries. TConfigRecentGPS filters names before
 * passing them to the base list, then notes the last track, mark or map file.
 */
#include "base/TConfigRecent.h"

#include "base/CodePage.h"
#include "base/TStringNomFitx.h"

namespace {

// The section of the recent lists.
constexpr char kSeccionFiles[] = "Files";

// Extensions of the files that are never recorded (an empty one: no extension).
constexpr const char* kExtensionesExcluidas[] = {
    "", "ICO", "JPG", "BMP", "PNG", "XML", "MDB", "GZ", "ZIP", "FBK", "OLC", "TXT", "CSV", "DWG", "DTM", "HTML",
    "HTM", "3di", "3ds", "EXE", "SID", "AVI", "RAS", "RS", "WAV", "TAB", "MIF", "POL", "DBF", "hipcolrs", "rlay"};

// Extensions of the files remembered as the last map file.
constexpr const char* kExtensionesMapa[] = {"MAP", "IMP", "MPV", "MPR"};

template <size_t N>
bool Entre(const DString& extension, const char* const (&lista)[N])
{
    for (const char* e : lista)
        if (Dstrcmpi(extension.c_str(), e) == 0) return true;
    return false;
}

}  // namespace

// ---- TConfigRecent

TConfigRecent::TConfigRecent(bool, const char* clave, TConfiguracion* store)
    : TVecConfig<DString>(kSeccionFiles, clave, kNumRecientes, "", store), mostrada(kNumRecientes, 5),
      menu(nullptr), primer_id(0)
{
}

void TConfigRecent::ReadRecents() { ReadRecents2(); }

void TConfigRecent::ReadRecents2()
{
    // Filled once; the shown list always holds every entry after that.
    if (mostrada.Num() > 0) return;
    for (int i = 0; i < Count(); ++i) mostrada.Insert(Get(i));
}

bool TConfigRecent::ItemVisible(int i)
{
    ReadRecents2();
    return mostrada.Existe(i) && !mostrada[i].IsEmpty();
}

bool TConfigRecent::Existe(int) const { return true; }

int TConfigRecent::Busca(const char* archivo, bool desde_final) const
{
    const int n = mostrada.Num();
    for (int k = 0; k < n; ++k) {
        const int i = desde_final ? n - 1 - k : k;
        if (Dstrcmpi(mostrada[i].c_str(), archivo) == 0) return i;
    }
    return -1;
}

void TConfigRecent::Pon_Delante(int i)
{
    // The copy is needed because the shift overwrites slot i first. With i = 2, the entries A B C
    // become C A B.
    const DString archivo = mostrada[i];
    for (int k = i; k > 0; --k) mostrada[k] = mostrada[k - 1];
    mostrada[0] = archivo;
}

void TConfigRecent::Nuevo_Archivo(const char* archivo)
{
    ReadRecents2();
    const char* nombre = archivo ? archivo : "";
    const int i = Busca(nombre, false);
    if (i >= 0) {
        Pon_Delante(i);
        Actu_Menu();
        Guarda_Lista();
        return;
    }
    // Going from the back copies each name before its slot is overwritten; going upward would
    // spread entry 0 over the whole list.
    for (int k = mostrada.Num() - 1; k > 0; --k) mostrada[k] = mostrada[k - 1];
    if (mostrada.Num() > 0) mostrada[0] = nombre;
    Guarda_Lista();
    Actu_Menu();
}

void TConfigRecent::Saca_Archivo(const char* archivo)
{
    ReadRecents2();
    const int i = Busca(archivo ? archivo : "", true);
    if (i < 0) return;
    mostrada.Elimina(i);
    // The empty entry restores the length, so that Guarda_Lista also overwrites the last stored
    // slot, which would otherwise keep its old name.
    mostrada.Insert(DString(""));
    Guarda_Lista();
    Actu_Menu();
}

void TConfigRecent::Guarda_Lista()
{
    for (int i = 0; i < mostrada.Num() && i < Count(); ++i) Set(i, mostrada[i].c_str());
}

void TConfigRecent::SetMenu1(plat::HMENU menu, int, int primer_id)
{
    this->menu = menu;
    this->primer_id = primer_id;
    Actu_Menu();
}

void TConfigRecent::Actu_Menu()
{
    ReadRecents2();
    if (!menu) return;
    // The ids from primer_id up, one for each entry, belong to this list. Removing them all first
    // clears whatever the previous rebuild added, the "--" line included.
    for (int i = 0; i < mostrada.Num(); ++i) plat::RemoveMenu(menu, uint32_t(primer_id + i));
    bool alguno = false;
    for (int i = 0; i < mostrada.Num(); ++i) {
        if (mostrada[i].IsEmpty()) continue;
        DString texto("&");
        // The number follows the position, so it does not close up around empty entries: entry 2
        // begins "&3 ". In a menu text the ampersand makes the next character the access key.
        texto << i + 1 << " " << TStringNomFitx(mostrada[i].c_str()).nom_fitx_ext();
        const DUString ancho = Ancho(texto.c_str());
        plat::AppendMenu(menu, uint32_t(primer_id + i), ancho.c_str());
        alguno = true;
    }
    if (!alguno) {
        const DUString ancho = Ancho("--");
        // The placeholder shares the id of entry 0, so the next rebuild removes it. ItemVisible(0)
        // is false while it is shown, which tells it from a real entry.
        plat::AppendMenu(menu, uint32_t(primer_id), ancho.c_str());
    }
}

// ---- TConfigRecentGPS

TConfigRecentGPS::TConfigRecentGPS(TConfiguracion* store)
    : TConfigRecent(true, "Recent", store), Last_Track(true, kSeccionFiles, "Last_Track", store, ""),
      Last_Marks(true, kSeccionFiles, "Last_Marks", store, ""),
      Last_Maps(true, kSeccionFiles, "Last_Maps", store, "")
{
}

void TConfigRecentGPS::Nuevo_Archivo(const char* archivo)
{
    if (!archivo || !*archivo) return;
    const TStringNomFitx nombre(archivo);
    const DString extension = nombre.extension();
    if (Entre(extension, kExtensionesExcluidas)) return;
    DString temporal;
    // The folder is looked up in the store at each call, so a changed setting takes effect at
    // once. When it is not registered or is empty, the check is skipped.
    if (Store() && Store()->GetValorStr("Directorios", "Temporal", temporal) && !temporal.IsEmpty()) {
        int n = 0;
        if (TStringNomFitx(temporal.c_str()).Es_Archivo_Hijo(nombre, n)) return;
    }
    TConfigRecent::Nuevo_Archivo(archivo);
    // These settings come after the filters, so an excluded or temporary file changes neither the
    // list nor the last file of its kind.
    if (Dstrcmpi(extension.c_str(), "TRK") == 0)
        Last_Track = archivo;
    else if (Dstrcmpi(extension.c_str(), "MRK") == 0)
        Last_Marks = archivo;
    else if (Entre(extension, kExtensionesMapa))
        Last_Maps = archivo;
}
