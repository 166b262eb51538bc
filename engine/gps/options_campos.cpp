// The fields of the settings pages: the base, the fields bound to a setting or a unit, and the
// special fields.
#include <cstdio>

#include "base/TConfig.h"
#include "base/TConfigPuertos.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TTemps.h"
#include "data/IconCache.h"
#include "geodesy/TDatum.h"
#include "geodesy/TListaProyecciones.h"
#include "gps/TDescPuertoSerie.h"
#include "gps/TProtocolo.h"
#include "gps/options.h"

namespace {

// The magnitudes a field stores by kind of text.
bool Guarda_Entero(int32_t m) { return m == TM_SIN_UNIDAD_20 || m == TM_SIN_UNIDAD || m == TM_SIN_UNIDAD_22; }
// No magnitude is in two of these three groups, so the order in which Guarda_Valor tests them does
// not matter.
bool Guarda_Texto(int32_t m) { return m == TM_NADA || m == TM_TEXTO_28 || m == TM_TEXTO_29; }
// These are stored from the number, not from the text the user sees.
bool Guarda_Real(int32_t m) { return m == TM_DISTANCIA_CORTA || m == TM_TIEMPO || m == TM_TAMANYO_DATOS; }

// The field type whose value is the default unit of a magnitude.
constexpr int32_t kTipoUnidad = 7;
// The hours the time-zone choice offers on each side of UTC.
constexpr int kHorasZona = 11;

// Appends a new choice.
void Anyade_Valor(VectorP<TValCampo>& list, double number, const char* text)
{
    // No pointer is kept here; freeing the choice is left to the list or its holder.
    list.Inserta_En(Verifica_Ptr(new (std::nothrow) TValCampo(number, text, nullptr)));
}

// The language name as the choice shows it: cut at its first "|", without "&".
DString Nombre_Idioma_Limpio(int n)
{
    // Idioma_GPS is used without a test and n without a range check, so callers must do both
    // first.
    DString nombre(Idioma_GPS->Nombre_Idioma(n));
    // "&English|en" becomes "English"; a name that starts with "|" becomes empty and so counts as
    // having no name.
    const int barra = nombre.strchr('|');
    if (barra >= 0) nombre = nombre.Mid(0, barra);
    nombre.Elimina_Umpersand();
    return nombre;
}

// True when n is a language of the tables with a name to show.
bool Idioma_Valido(int n)
{
    // The order matters: table and range are tested before the name is fetched.
    return Idioma_GPS && n >= 0 && n < Idioma_GPS->Numero_Idiomas() && !Nombre_Idioma_Limpio(n).IsEmpty();
}

// The datum of the table named by text; -1 when none (or without a table).
int Busca_Datum(const DString& text)
{
    // The condition of the ?: is the whole && expression, so a missing table or an empty text
    // gives -1 without a search.
    return Lista_Datums && !text.IsEmpty() ? Lista_Datums->Busca_Nombre(text.c_str()) : -1;
}

// Fills value with datum index (number and name); false when the table has no such datum.
bool Lee_Datum(int index, TValCampo& value)
{
    // A refusal leaves value untouched, so the caller keeps whatever it put there before.
    if (!Lista_Datums || index < 0 || index >= Lista_Datums->Num()) return false;
    value.numero = index;
    Lista_Datums->GetNombre(value.texto, index);
    return true;
}

// Every datum: number = index, text = name, sorted by text.
bool Lista_Datums_Valores(VectorP<TValCampo>& list)
{
    if (!Lista_Datums) return false;
    // Sorting happens in a separate list so that choices already in the caller's list keep their
    // places.
    VectorP<TValCampo> datums(Lista_Datums->Num(), 10, true);
    for (int i = 0; i < Lista_Datums->Num(); ++i) {
        DString nombre;
        Lista_Datums->GetNombre(nombre, i);
        Anyade_Valor(datums, i, nombre.c_str());
    }
    TValCampo::OrdenaValCampo(datums);
    for (int i = 0; i < datums.Num(); ++i) list.Inserta_En(&datums[i]);
    // The caller's list now holds the same pointers, so this list is emptied without deleting
    // them; otherwise its destructor would free choices still in use.
    datums.Vacia(false);
    return true;
}

// The position in the projection list of a projection positions may be shown in; -1 when none.
int Proyeccion_Usable(int id)
{
    if (!Lista_Proyecciones) return -1;
    // Settings hold a projection id while the list is addressed by position, so the id is
    // translated before its usability is asked.
    const int p = Lista_Proyecciones->Indice_Tipo(id);
    return p >= 0 && Lista_Proyecciones->Usable_Coordenadas(p) ? p : -1;
}

// The signed duration of a number of seconds, in hours and minutes.
DString Texto_Duracion(double seconds)
{
    DString texto;
    TDifTemps(seconds).Format(texto, true, true, false, false);
    return texto;
}

}  // namespace

// ---- TCampoConfigBase

TCampoConfigBase::TCampoConfigBase(TEnumCampo field) : campo(field), comanda(-1) {}

// The pages hold their fields as base pointers, so deletion goes through this virtual destructor.
TCampoConfigBase::~TCampoConfigBase() = default;

// False makes the page ask the base element for a list instead.
bool TCampoConfigBase::Lista_Valores(VectorP<TValCampo>& /*list*/) { return false; }

bool TCampoConfigBase::Es_Editable() const { return true; }

bool TCampoConfigBase::Es_Disponible() const { return true; }

bool TCampoConfigBase::Es_Borrable() const { return false; }

// Looked up by id at each call, so it is right even though the id is assigned after construction.
TEnumTipoMagnitudes TCampoConfigBase::Magnitud() const { return ::Magnitud_Campo(campo); }

int TCampoConfigBase::Comanda() const { return comanda; }

// ---- TCampoConfigAdv

TCampoConfigAdv::TCampoConfigAdv(TEnumCampo field, int32_t type, const char* section, const char* key,
                                 int32_t magnitude)
    : TCampoConfigBase(field),
      tipo(type),
      seccion(section),
      clave(key),
      magnitud(magnitude != 0 ? magnitude : Magnitud_Defecto(type)),
      valores(0, 10, true)
{
}

TCampoConfigAdv::~TCampoConfigAdv() = default;

int32_t TCampoConfigAdv::Magnitud_Defecto(int32_t type)
{
    // Type 7 falls to the default 0, so such a field has to name its magnitude in "mag", which
    // selects the units on offer.
    switch (type) {
        case 1:
        case 4: return TM_SIN_UNIDAD_20;
        case 6: return TM_SIN_UNIDAD_22;
        case 8: return TM_TEXTO_28;
        case 9: return TM_TEXTO_29;
        default: return TM_NADA;
    }
}

DString TCampoConfigAdv::Nombre_Registro() const
{
    DString nombre;
    // A unit field has no section or key, so its magnitude identifies it: magnitude 8 gives
    // "CnfU::8", whereas a bound field gives a name such as "CnfA::General/num_idioma".
    if (tipo == kTipoUnidad)
        nombre << "CnfU::" << magnitud;
    else
        nombre << "CnfA::" << seccion << "/" << clave;
    return nombre;
}

bool TCampoConfigAdv::Es_Secreto() const
{
    // Answers false without a settings store, so callers check the store themselves before relying
    // on it.
    return Config && Config->Es_Secreto(seccion.c_str(), clave.c_str());
}

bool TCampoConfigAdv::Lee_Valor(TValCampo& value)
{
    // Cleared before anything can fail: Condicion_Visible ignores the result and relies on 0 and
    // an empty text.
    value.texto = "";
    value.numero = 0;
    if (tipo == kTipoUnidad) {
        if (!Unidades) return false;
        // The units table reports a problem by throwing a text, which is turned into a plain false
        // here.
        try {
            const TEnumTipoMagnitudes m = static_cast<TEnumTipoMagnitudes>(magnitud);
            // Only the text carries the unit; the number stays 0, and saving also goes by the
            // text.
            value.texto = Unidades->Nombre_Unidad(Unidades->Unidad_Por_Defecto(m), true);
        } catch (const char*) {
            return false;  // a magnitude without units
        }
        return true;
    }
    if (!Config) return false;
    DString texto;
    if (!Config->GetValorStr(seccion.c_str(), clave.c_str(), texto)) return false;
    // Tested before the conversion below, so that digits of a password do not reach the number
    // either.
    if (Es_Secreto()) {
        // The password never leaves the store: the page learns only whether one is set.
        if (!texto.IsEmpty()) value.texto = kTextoSecreto;
        return true;
    }
    value.numero = Datof(texto.c_str(), false);
    if (magnitud == TM_SIN_UNIDAD_20) {
        for (int i = 0; i < valores.Num(); ++i) {
            // Exact comparison of doubles works here because both sides come from Datof with the
            // same flag: the same digits give the same value.
            if (valores[i].numero == value.numero) {
                value.texto = valores[i].texto;
                return true;
            }
        }
    }
    if (magnitud == TM_SIN_UNIDAD_20 || magnitud == TM_SIN_UNIDAD_22 || magnitud == TM_SIN_UNIDAD) {
        // Replaces the decimal reading by an integer one, matching how Guarda_Valor stores these
        // magnitudes. The text stays empty, which makes the page format the number.
        value.numero = texto.atoi();
        return true;
    }
    // The page shows the prepared text; the number stays as stored, so that writing it back
    // changes nothing whatever unit the user reads it in.
    TValCampo mostrado;
    // A scratch copy takes the formatting, so any change it makes to the number is dropped; only
    // text and unit are copied back.
    mostrado.numero = value.numero;
    mostrado.texto = texto;
    TElementoGPS::Prepara_String_Campo(campo, mostrado, false, true);
    value.texto = mostrado.texto;
    value.unidad = mostrado.unidad;
    return true;
}

bool TCampoConfigAdv::Guarda_Unidad(const DString& text) const
{
    if (!Unidades) return false;
    // The search is not told the magnitude, so it may find a unit that belongs to another one;
    // reading the default back below settles that.
    const TEnumUnidades u = Unidades->Busca_Unidad(text.c_str());
    if (u == UNI_NINGUNA) return false;
    const TEnumTipoMagnitudes m = static_cast<TEnumTipoMagnitudes>(magnitud);
    try {
        Unidades->Cambia_Default_Unit(m, u);
        // A unit of another magnitude, or a magnitude whose unit is fixed, leaves the default.
        return Unidades->Unidad_Por_Defecto(m) == u;
    } catch (const char*) {
        return false;
    }
}

bool TCampoConfigAdv::Guarda_Valor(TValCampo& value)
{
    // Handled before the store is tested, since units do not need it.
    if (tipo == kTipoUnidad) return Guarda_Unidad(value.texto);
    if (!Config) return false;
    // Storing the placeholder would replace the real password by asterisks whenever the page hands
    // back an untouched field.
    if (Es_Secreto() && value.texto == kTextoSecreto) return true;  // the placeholder given back
    DString texto;
    if (Guarda_Entero(magnitud)) {
        // Written from the number, so a chosen label is stored as its id.
        texto.itoa(value.AsInteger());
    } else if (Guarda_Texto(magnitud)) {
        texto = value.texto;
    } else if (Guarda_Real(magnitud)) {
        char buffer[64];
        // 1.5 is stored as "1.500000". The number is in stored units, so the unit shown on the
        // page has no influence.
        std::snprintf(buffer, sizeof(buffer), "%.6f", value.numero);
        texto = buffer;
    } else {
        // A magnitude in none of the three groups has no defined stored form, so nothing is
        // written.
        return false;
    }
    return Config->SetValorStr(seccion.c_str(), clave.c_str(), texto.c_str());
}

bool TCampoConfigAdv::Lista_Valores(VectorP<TValCampo>& list)
{
    if (tipo == kTipoUnidad) {
        if (!Unidades) return false;
        Vector<DString> nombres;
        Unidades->Rellena_Lista_Combo(nombres, static_cast<TEnumTipoMagnitudes>(magnitud));
        // The number is only the position in this list, not a unit id; Guarda_Unidad finds the
        // unit again by its name.
        for (int i = 0; i < nombres.Num(); ++i) Anyade_Valor(list, i, nombres[i].c_str());
        return true;
    }
    // Copies are handed out because the originals remain owned by valores.
    for (int i = 0; i < valores.Num(); ++i)
        list.Inserta_En(Verifica_Ptr(new (std::nothrow) TValCampo(valores[i])));
    return valores.Num() > 0;
}

// ---- TCampoConfigRaro

TCampoConfigRaro::TCampoConfigRaro(TEnumCampo field, int32_t special, int32_t aux_number)
    : TCampoConfigBase(field), especial(special), aux(aux_number), puertos_leidos(false)
{
}

TCampoConfigRaro::~TCampoConfigRaro() = default;

DString TCampoConfigRaro::Nombre_Registro() const
{
    DString nombre;
    nombre << "CnfR::" << especial;
    // The record number follows without a separator: special id 24 gives "CnfR::24" for record 0
    // and "CnfR::242" for record 2.
    if (aux != 0) nombre << aux;
    return nombre;
}

int32_t TCampoConfigRaro::Magnitud_Registro() const
{
    // Used once, when the field is registered; later queries go through Magnitud and the field id.
    if (especial == CNF_CURSOR) return TM_NADA_19;
    if (especial == CNF_FLAG_PUERTO) return TM_SIN_UNIDAD_22;
    return TM_NADA;
}

TConfigPuerto* TCampoConfigRaro::Puerto() const
{
    // Valid record numbers run from 0 to kMaxPuertos - 1.
    if (!Config || aux < 0 || aux >= kMaxPuertos) return nullptr;
    // Points into the settings themselves: a change takes effect in place, and Guarda_Puertos has
    // to follow to write it back.
    return &Config->Puertos.Get_Puerto(aux);
}

void TCampoConfigRaro::Guarda_Puertos()
{
    if (Config) Config->Puertos.Guarda();
}

bool TCampoConfigRaro::Enumera_Puertos()
{
    if (!Lista_Puertos_Serie) return false;
    // Refills the shared list, so every user of that list sees the new ports.
    Enumera_Puertos_Serie(*Lista_Puertos_Serie);
    return true;
}

bool TCampoConfigRaro::Lee_Velocidad(const TConfigPuerto& record, TValCampo& value)
{
    if (!Lista_Protocolos) return false;
    // The record keeps the protocol by name, so its position in the list is looked up on each use.
    const int p = Busca_Protocolo(*Lista_Protocolos, record.Nombre_Protocolo.c_str());
    if (p < 0) return false;
    Vector<int32_t> velocidades;
    int32_t defecto = 0;
    DString nota;
    (*Lista_Protocolos)[p].Velocidades(velocidades, defecto, nota);
    // -1 stands for no speed found yet. The stored speed counts only if the protocol offers it:
    // with 9600 stored, speeds 4800 and 38400 and default 4800, the field shows 4800. The record
    // itself is not changed.
    int32_t v = -1;
    for (int i = 0; i < velocidades.Num(); ++i)
        if (velocidades[i] == record.Velocidad) v = record.Velocidad;
    if (v < 0 && defecto >= 1) v = defecto;
    // With neither a matching speed nor a default of at least 1, value stays empty although the
    // answer is true.
    if (v >= 0) {
        value.numero = v;
        value.texto.itoa(v);
    }
    return true;
}

bool TCampoConfigRaro::Lee_Valor(TValCampo& value)
{
    // Every case starts from 0 and empty, so a case need only set what it has.
    value.texto = "";
    value.numero = 0;
    switch (especial) {
        case CNF_PUERTO: {
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            // Enumerated on the first read only, as reads are frequent; if no list exists yet the
            // flag stays false and the next read tries again.
            if (!puertos_leidos) puertos_leidos = Enumera_Puertos();
            value.numero = p->Puerto;
            // Without a port list the plain COM name of the number is shown.
            if (Lista_Puertos_Serie)
                Texto_Puerto(*Lista_Puertos_Serie, p->Puerto, value.texto);
            else
                value.texto = Nombre_COM(p->Puerto);
            return true;
        }
        case CNF_PROTOCOLO: {
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            // The name is the whole value here; the number stays 0.
            value.texto = p->Nombre_Protocolo;
            return true;
        }
        case CNF_VELOCIDAD: {
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            // The result is dropped on purpose: a protocol that is not listed shows an empty
            // speed, but the field still reads.
            Lee_Velocidad(*p, value);
            return true;
        }
        case CNF_DATUM_PUERTO: {
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            // A datum outside the table leaves number 0 and no name.
            Lee_Datum(p->Datum, value);
            return true;
        }
        case CNF_SISTEMA: {
            if (!Config) return false;
            const int id = Config->Coordenadas.Sistema;
            value.numero = id;
            // An id the list does not know still reads as a number, just without a name.
            const int pos = Lista_Proyecciones ? Lista_Proyecciones->Indice_Tipo(id) : -1;
            if (pos >= 0) value.texto = Lista_Proyecciones->Nombre_Largo(pos);
            return true;
        }
        case CNF_DATUM: {
            if (!Config) return false;
            const int datum = Config->Coordenadas.Datum;
            // Set before the lookup, so the stored index survives when the table is missing or too
            // short; the port datum above does not keep it.
            value.numero = datum;
            Lee_Datum(datum, value);
            return true;
        }
        case CNF_IDIOMA: {
            if (!Config) return false;
            const int n = Config->General.num_idioma;
            value.numero = n;
            // This test is what Nombre_Idioma_Limpio requires; outside the range only the number
            // is delivered.
            if (Idioma_GPS && n >= 0 && n < Idioma_GPS->Numero_Idiomas()) value.texto = Nombre_Idioma_Limpio(n);
            return true;
        }
        case CNF_VOCES:
            value.texto = "Voces!!!";
            return true;
        case CNF_CURSOR: {
            if (!Config) return false;
            TStringNomFitx nombre(DString(Config->TiempoReal.Nom_Bitmap_MovingMap).c_str());
            // A relative name is completed with the symbols folder: "arrow" becomes
            // symbols\movingmap\arrow.bmp under the program folder.
            if (!nombre.Path_Absoluto()) {
                // The name "x" is only a carrier: the object is given the program path and just
                // its folder is used.
                TStringNomFitx programa("x");
                programa.Set_Path_Exe();
                DString carpeta = programa.npath();
                carpeta << "\\symbols\\movingmap";
                TStringNomFitx completo;
                completo.Set_Path_y_Fitx(carpeta.c_str(), nombre.c_str());
                nombre = completo;
            }
            // Comes after the folder is joined, and adds "bmp" only to a name without extension.
            if (nombre.extension().IsEmpty()) nombre.Anyade_Ext_sinohay("bmp");
            value.texto = nombre;
            return true;
        }
        case CNF_FLAG_PUERTO: {
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            // Only the number is set; the page makes the text from it.
            value.numero = p->Activo ? 1 : 0;
            return true;
        }
        case CNF_ZONA_HORARIA: {
            // The zone is the host's: the offset from UTC in force now.
            const double bias = Bias_Zona_Horaria().seconds;
            // The bias is what must be added to local time to reach UTC, hence the sign change: an
            // hour ahead of UTC has bias -3600 and gives 1.
            value.numero = -bias / 3600.0;
            value.texto = Texto_Duracion(-bias);
            return true;
        }
        default:
            if (especial >= CNF_CARPETA_MAPAS && especial <= CNF_ULTIMA_CARPETA) {
                if (!Config) return false;
                // Special id 283 is entry 2 of the list.
                const int i = especial - CNF_CARPETA_MAPAS;
                // A folder that is not set reads as empty, not as a failure.
                if (Config->Carpetas_Mapas.Existe(i)) value.texto = Config->Carpetas_Mapas[i];
            }
            return true;
    }
}

bool TCampoConfigRaro::Guarda_Valor(TValCampo& value)
{
    switch (especial) {
        case CNF_PUERTO:
        case CNF_PROTOCOLO:
        case CNF_VELOCIDAD:
        case CNF_DATUM_PUERTO:
        case CNF_FLAG_PUERTO: {
            // All port fields share this path: find the record, change one member, then write the
            // set back.
            TConfigPuerto* p = Puerto();
            if (!p) return false;
            if (especial == CNF_PUERTO) {
                p->Puerto = value.AsInteger();
            } else if (especial == CNF_PROTOCOLO) {
                // Taken from the text, because the number of a protocol choice is only its place
                // in the list.
                p->Nombre_Protocolo = value.texto;
            } else if (especial == CNF_VELOCIDAD) {
                p->Velocidad = value.AsInteger();
            } else if (especial == CNF_DATUM_PUERTO) {
                // Looked up by name and refused before the record is touched, so a wrong text
                // changes nothing and skips the write below.
                const int datum = Busca_Datum(value.texto);
                if (datum < 0) return false;
                p->Datum = datum;
            } else {
                p->Activo = value.numero != 0;
            }
            // Reached only after an accepted change; it writes all records, not just this one.
            Guarda_Puertos();
            return true;
        }
        case CNF_SISTEMA:
            // The value is a projection id, as Lista_Valores offers it; one that is unknown or
            // unusable for coordinates is refused.
            if (!Config || Proyeccion_Usable(value.AsInteger()) < 0) return false;
            Config->Coordenadas.Sistema = value.AsInteger();
            return true;
        case CNF_DATUM: {
            const int datum = Busca_Datum(value.texto);
            // Both conditions are checked before assigning, so a refusal leaves the current datum.
            if (!Config || datum < 0) return false;
            Config->Coordenadas.Datum = datum;
            return true;
        }
        case CNF_IDIOMA:
            // A language without a name would stop the next start.
            if (!Config || !Idioma_Valido(value.AsInteger())) return false;
            Config->General.num_idioma = value.AsInteger();
            return true;
        case CNF_CURSOR: {
            if (!Config) return false;
            const TStringNomFitx nombre(value.texto.c_str());
            // Only name and extension are stored; the folder is dropped and Lee_Valor supplies
            // symbols\movingmap when reading.
            Config->TiempoReal.Nom_Bitmap_MovingMap = nombre.nom_fitx_ext();
            return true;
        }
        default:
            if (especial >= CNF_CARPETA_MAPAS && especial <= CNF_ULTIMA_CARPETA) {
                if (!Config) return false;
                TListaCarpetasMapas& carpetas = Config->Carpetas_Mapas;
                const int i = especial - CNF_CARPETA_MAPAS;
                // An existing entry is overwritten in place; a missing one cannot be written by
                // index and is added instead.
                if (carpetas.Existe(i))
                    carpetas[i] = value.texto;
                else
                    carpetas.Insert(value.texto);
                carpetas.Guarda();
                return true;
            }
            return false;  // the voices, the time zone (the host's) and unknown ids
    }
}

bool TCampoConfigRaro::Lista_Valores(VectorP<TValCampo>& list)
{
    switch (especial) {
        case CNF_PUERTO:
            // Enumerated at every listing, unlike in Lee_Valor, so a port plugged in meanwhile
            // appears. A true answer also guarantees that the list used below exists.
            if (!Enumera_Puertos()) return false;
            for (int i = 0; i < Lista_Puertos_Serie->Num(); ++i) {
                if (!Lista_Puertos_Serie->Existe(i)) continue;
                const TDescPuertoSerie& d = (*Lista_Puertos_Serie)[i];
                DString texto;
                d.Texto(texto);
                // The number is the port number itself, which Guarda_Valor stores as it comes.
                Anyade_Valor(list, d.Puerto, texto.c_str());
            }
            return true;
        case CNF_PROTOCOLO:
            if (!Lista_Protocolos) return false;
            // Empty slots and protocols that cannot be selected are left out, so the numbers may
            // have gaps.
            for (int i = 0; i < Lista_Protocolos->Num(); ++i)
                if (Lista_Protocolos->Existe(i) && (*Lista_Protocolos)[i].Es_Seleccionable())
                    Anyade_Valor(list, i, (*Lista_Protocolos)[i].Nombre_Protocolo.c_str());
            return true;
        case CNF_VELOCIDAD: {
            TConfigPuerto* p = Puerto();
            if (!p || !Lista_Protocolos) return false;
            // The choices depend on the protocol the record has now; after a protocol change the
            // list has to be asked for again.
            const int n = Busca_Protocolo(*Lista_Protocolos, p->Nombre_Protocolo.c_str());
            if (n < 0) return false;
            Vector<int32_t> velocidades;
            int32_t defecto = 0;
            DString nota;
            (*Lista_Protocolos)[n].Velocidades(velocidades, defecto, nota);
            for (int i = 0; i < velocidades.Num(); ++i) {
                DString texto;
                texto.itoa(velocidades[i]);
                // Number and text hold the same speed; the default is not marked among the
                // choices.
                Anyade_Valor(list, velocidades[i], texto.c_str());
            }
            return true;
        }
        case CNF_DATUM_PUERTO:
        case CNF_DATUM:
            // Both datum fields offer the same list and are saved by name.
            return Lista_Datums_Valores(list);
        case CNF_SISTEMA:
            if (!Lista_Proyecciones) return false;
            // The filter matches the test made on saving, and the number is the projection id, not
            // the position i.
            for (int i = 0; i < Lista_Proyecciones->Num(); ++i)
                if (Lista_Proyecciones->Existe(i) && Lista_Proyecciones->Usable_Coordenadas(i))
                    Anyade_Valor(list, Lista_Proyecciones->Tipo(i), Lista_Proyecciones->Nombre_Largo(i));
            return true;
        case CNF_IDIOMA:
            if (!Idioma_GPS) return false;
            for (int i = 0; i < Idioma_GPS->Numero_Idiomas(); ++i) {
                const DString nombre = Nombre_Idioma_Limpio(i);
                // Nameless languages are skipped but the others keep their index, which is what
                // gets stored.
                if (!nombre.IsEmpty()) Anyade_Valor(list, i, nombre.c_str());
            }
            return true;
        case CNF_CURSOR:
            // The icon cache supplies the cursor images; without it there is no list.
            if (!Icon_Cache) return false;
            Icon_Cache->Carga_Icono_Config(list, true);
            return true;
        case CNF_ZONA_HORARIA:
            // Whole hours from -11 to 11, 23 entries; -3 is passed on as -10800 seconds. The field
            // is not editable and Guarda_Valor refuses it, so choosing an entry changes nothing.
            for (int h = -kHorasZona; h <= kHorasZona; ++h)
                Anyade_Valor(list, h, Texto_Duracion(h * 3600.0).c_str());
            return true;
        default:
            // The port switch, the voices, the map folders and unknown ids end here, and the page
            // then asks the base element.
            return false;
    }
}

bool TCampoConfigRaro::Es_Editable() const { return especial != CNF_ZONA_HORARIA; }

bool TCampoConfigRaro::Es_Disponible() const { return true; }

bool TCampoConfigRaro::Es_Borrable() const
{
    // The strict > keeps the first folder, 281, from being deleted. Config is tested before its
    // folder list is used.
    return especial > CNF_CARPETA_MAPAS && especial <= CNF_ULTIMA_CARPETA && Config &&
           Config->Carpetas_Mapas.Existe(especial - CNF_CARPETA_MAPAS);
}

// Goes by the id, so a field whose "campo" names an existing id takes the magnitude of that id and
// not Magnitud_Registro.
TEnumTipoMagnitudes TCampoConfigRaro::Magnitud() const { return ::Magnitud_Campo(campo); }
