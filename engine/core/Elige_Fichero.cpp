/*
 * Builds a file-chooser request and runs it through the hook that the main program installs.
 * Rellena_Peticion turns a dialog kind and the caller's proposals into the offered types, the
 * start folder, the name and the preselected type. Elige_Fichero sends that request and then reads
 * the same object back, because the callback leaves its answer in it. Type indices in the request
 * start at 1, while the type list itself starts at 0.
 */
#include "core/Elige_Fichero.h"

#include "base/TConfig.h"
#include "base/TRegistra.h"
#include "base/Ventanas.h"
#include "core/Tipos_Fichero.h"
#include "platform/ui/UiHooks.h"

namespace {

// The offered type of a 1-based index; null outside the list.
const TDatosSubtipo* Tipo_De_Indice(const TOpenFileNameOrvex& peticion, int32_t indice)
{
    return indice >= 1 && indice <= peticion.tipos.Num() ? &peticion.tipos[indice - 1] : nullptr;
}

}  // namespace

bool Rellena_Peticion(TOpenFileNameOrvex& peticion, int32_t clase, const char* fichero, int32_t modo,
                      const char* titulo, const char* carpeta, int32_t tipo_id)
{
    const bool guardar = TOpenFileNameOrvex::Modo_Guardar(modo);
    TStringNomFitx nombre(fichero != nullptr ? fichero : "");
    int32_t ultimo_tipo = 0;
    const bool conocida = Prepara_Tipos_Fichero(clase, peticion.filtro, peticion.extension_defecto,
                                                peticion.carpeta_inicial, guardar, nombre, peticion.tipos, &ultimo_tipo);
    // On a save, an extension already in the proposed name outranks the kind's default.
    if (guardar && !nombre.extension().IsEmpty()) peticion.extension_defecto = nombre.extension();

    int32_t indice = 0;
    // A wanted id comes first, then on a save the extension of the name, then the type that
    // Prepara_Tipos_Fichero left in ultimo_tipo.
    const int por_id = tipo_id >= 0 ? Busca_Subtipo_Id(peticion.tipos, tipo_id) : -1;
    if (por_id >= 0) {
        indice = por_id + 1;
    } else if (guardar && !nombre.IsEmpty()) {
        indice = Busca_Subtipo_Ext(peticion.tipos, nombre) + 1;
    } else {
        indice = ultimo_tipo;
    }

    // The start folder can be set up to four times and the last one wins: the kind's own, this
    // argument, the folder in the name on a save, and the preselected type's folder.
    if (carpeta != nullptr && carpeta[0] != '\0') peticion.carpeta_inicial = carpeta;
    peticion.modo = modo;
    peticion.titulo = titulo != nullptr ? titulo : "";
    peticion.carpetas_tipos = "";
    for (int i = 0; i < peticion.tipos.Num(); ++i) {
        // An empty folder still adds its bar, so the parts keep step with the types: "A" and ""
        // give "A||".
        peticion.carpetas_tipos += peticion.tipos[i].carpeta;
        peticion.carpetas_tipos += "|";
    }
    peticion.indice_tipo = indice;

    peticion.fichero = nombre.c_str();
    if (guardar) {
        const DString sin_ext = nombre.nom_fitx_sinext();
        const DString carpeta_fichero = nombre.npath();
        peticion.fichero = sin_ext;
        if (!carpeta_fichero.IsEmpty() && !sin_ext.IsEmpty()) peticion.carpeta_inicial = carpeta_fichero;
    }
    const TDatosSubtipo* preseleccionado = Tipo_De_Indice(peticion, indice);
    if (preseleccionado != nullptr && !preseleccionado->carpeta.IsEmpty())
        peticion.carpeta_inicial = preseleccionado->carpeta;
    return conocida;
}

bool Elige_Fichero(int32_t clase, TStringNomFitx& fichero, int32_t modo, const char* titulo, const char* carpeta,
                   int32_t* tipo_id, void (*callback)(void* contexto, Vector<DString>& nombres), void* contexto)
{
    TOpenFileNameOrvex peticion;
    if (Gancho_Selector_Ficheros.callback == nullptr) {
        DString filtro, extension, inicial;
        if (!Prepara_Tipos_Fichero(clase, filtro, extension, inicial, TOpenFileNameOrvex::Modo_Guardar(modo), fichero, peticion.tipos))
            MessageBox_Ansi(hWndPadreDialogos, extension.c_str(), "Unknown extension ", plat::MB_OK);
        return false;
    }
    Rellena_Peticion(peticion, clase, fichero.c_str(), modo, titulo, carpeta, tipo_id != nullptr ? *tipo_id : -1);
    peticion.callback = callback;
    peticion.contexto_callback = contexto;
    peticion.peticion_motor = 1;
    Gancho_Selector_Ficheros.callback(Gancho_Selector_Ficheros.contexto, peticion);
    // Without an accepted answer, fichero and tipo_id keep the caller's values.
    if (!peticion.aceptado) return false;

    fichero = peticion.fichero.c_str();
    // The callback may have changed the index; one outside the list gives null, and then the id is
    // -1 and the default extension stays.
    const TDatosSubtipo* elegido = Tipo_De_Indice(peticion, peticion.indice_tipo);
    DString extension = peticion.extension_defecto;
    // "*" is a wildcard, not an extension that could be appended.
    if (elegido != nullptr && elegido->extensiones.Num() > 0 && !(elegido->extensiones[0] == "*"))
        extension = elegido->extensiones[0];
    if (tipo_id != nullptr) *tipo_id = elegido != nullptr ? elegido->id : -1;
    if (clase == 43 && elegido != nullptr && Config != nullptr) Config->Windows.Last_Open_Format = peticion.indice_tipo;
    // The extension goes on before the file is recorded, so the recent list holds the completed
    // name.
    if (fichero.extension().IsEmpty() && !extension.IsEmpty()) fichero.Anyade_Ext_sinohay(extension.c_str());
    Recuerda_Carpeta(clase, fichero.npath().c_str());
    if (Config != nullptr) Config->Recent.Nuevo_Archivo(fichero.c_str());
    return true;
}
