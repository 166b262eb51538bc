/*
 * Implements a waypoint: its position, texts, symbol and look, with optional attachments and a
 * font of its own. Property lists and editors reach it through field numbers: one method offers
 * the fields, others read, write or list their values, and the numbers and texts must agree among
 * them. The waypoint owns its attachments, font and extra data, whereas the icon is borrowed from
 * Icon_Cache. Carga_Icono looks the icon up on demand and keeps the outcome, found or not, until
 * icono and sin_icono are cleared. Further methods exchange the waypoint with GPX items and with
 * an external record, and copy its look to and from the settings.
 */
#include "data/Baliza.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "base/LineasIdioma.h"
#include "base/TConfig.h"
#include "base/TFontIG.h"
#include "base/TIdiomaDefGPS.h"
#include "base/TItemXML.h"
#include "base/TUnidades.h"
#include "data/GPX_Comun.h"
#include "data/GarminIcon.h"
#include "data/IconCache.h"
#include "data/PlugInInterfaz.h"
#include "data/TCampoRegistrado.h"
#include "data/TCampos.h"
#include "data/TContenedorManager.h"
#include "data/TCoordsManager.h"
#include "data/TElementoSubCampos.h"
#include "data/TValCampo.h"
#include "data/TVectorComandas.h"
#include "geodesy/TRectCoord.h"
#include "graphics/IDCcoord.h"

namespace {

// The run-time fields of the waypoint.
constexpr const char kCampoVista[] = "Wpt:View";
constexpr const char kCampoBaseDatos[] = "Wpt:databaseid";
// The altitude magnitude and the magnitude of the fields edited through an element of their own.
constexpr TEnumTipoMagnitudes kMagAltura = TM_ALTURA;
// Obten_Campos_Props registers the view field with this same number.
constexpr TEnumTipoMagnitudes kMagElemento = static_cast<TEnumTipoMagnitudes>(27);
// At or below this altitude a waypoint has none.
constexpr double kSinAltitud = -1000;

// The label positions 0 to 4 beside the symbol.
const TLineaIdioma* const kPosiciones[] = {&kIdiPosTextoDefecto, &kIdiPosTextoArriba, &kIdiPosTextoAbajo,
                                           &kIdiPosTextoIzquierda, &kIdiPosTextoDerecha};

// The number of a run-time field, registered when new.
TEnumCampo Campo_Vista(int32_t magnitude)
{
    // The number is handed out at run time, so the field is recognised by comparing with this
    // result or with Busca, not by a case label.
    return TCampoRegistrado::Registra(kCampoVista, Texto_Idioma_GPS(kIdiVerBaliza), magnitude);
}

// The text upper-cased with every character above 127 removed.
DString Mayusculas_ASCII(const DString& s)
{
    DString r;
    for (int i = 0; i < s.strlen(); ++i) {
        // Without the unsigned cast, characters above 127 could be negative and would pass the
        // test below.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Characters above 127 are dropped, not replaced, so the result may be shorter: "Peña"
        // gives "PEA".
        if (c <= 127) r << static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return r;
}

// Longest attachment name shown in a menu label.
constexpr int kMaxEtiqueta = 64;

// A number read from text; false when the text does not begin with one.
bool Lee_Numero(const DString& text, double& out)
{
    const char* s = text.c_str();
    char* fin = nullptr;
    // Leading blanks are skipped and text after the number is ignored, so "120 m" reads as 120.
    // Infinities, NaN and values too large for a double are refused, and out keeps its former
    // value on failure.
    const double v = std::strtod(s, &fin);
    if (fin == s || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// The settings, or null before they exist.
TConfig* Ajustes()
{
    return Config;
}

}  // namespace

TBaliza::TBaliza(TElementoGPS* parent)
    : TElementoGPS(TOG_BALIZA, parent), limite_simbolo(18), simbolo("Waypoint"), icono(nullptr), sin_icono(0),
      pos_texto(0), limite_zoom(-1.0f), color_fondo(0xFFFFFF), color_texto(255), texto_transparente(1),
      estilo(kEstiloDefecto), extra(nullptr), radio(0), contenedor(nullptr), fuente(nullptr), numero_a(0),
      numero_b(-1.0f)
{
    // Clears bits 1 to 5 of the inherited flags and leaves the others, then makes the waypoint
    // visible.
    flags = (flags & ~uint32_t(0x3E)) | kFlagVisible;
    posicion.altitud = 0;
    // The settings replace the initial values above; when none exist yet, the waypoint keeps the
    // symbol "Waypoint" and a transparent label.
    if (TConfig* c = Ajustes()) {
        simbolo = c->Balizas.Simbolo.c_str();
        texto_transparente = c->Balizas.Texto_Transp ? 1 : 0;
        color_fondo = static_cast<uint32_t>(c->Balizas.Color_Fondo.GetValor());
        color_texto = static_cast<uint32_t>(c->Balizas.Color.GetValor());
    }
    Estilo_Defecto(estilo);
}

// The icon is not deleted, because it comes from Icon_Cache and other waypoints may show the same
// one.
TBaliza::~TBaliza()
{
    delete extra;
    delete contenedor;
    delete fuente;
}

// With a stored mode the low 8 bits are replaced, otherwise just the low 6 bits; higher bits
// survive in both cases. A style 0x1C5 with the stored mode 0x12 becomes 0x112.
void TBaliza::Estilo_Defecto(uint32_t& style)
{
    const int modo = Ajustes() ? Ajustes()->Balizas.PresentationMode.GetValor() : -1;
    if (modo < 0) style = (style & ~uint32_t(0x3F)) | kEstiloDefecto;
    else style = (style & ~uint32_t(0xFF)) | (static_cast<uint32_t>(modo) & 0xFF);
}

bool TBaliza::Estilo_Modificado() const
{
    // Compares the low 6 bits with the built-in default, not with the mode kept in the settings. A
    // waypoint that took its style from the settings can therefore count as modified.
    return (estilo & 0x3F) != kEstiloDefecto;
}

void TBaliza::Asigna(const TBaliza& o)
{
    // Needed because the container is emptied before it is filled from the source; copying a
    // waypoint onto itself would lose its attachments.
    if (this == &o) return;
    nombre_baliza = o.nombre_baliza;
    comentario = o.comentario;
    fecha = o.fecha;
    posicion = o.posicion;
    Copia_Aspecto(o);
    numero_a = o.numero_a;
    numero_b = o.numero_b;
    maniobra = o.maniobra;
    // Container and font are copied as objects, not as pointers, since each waypoint deletes its
    // own in the destructor.
    if (o.contenedor) {
        // An existing container is emptied and used again, so pointers to it stay valid during the
        // copy.
        if (contenedor) contenedor->ficheros.Vacia(true);
        else contenedor = new TContenedor(this);
        contenedor->Copia(*o.contenedor);
    } else {
        // The source has no attachments, so the target must end without any; null is what the
        // other methods test for.
        delete contenedor;
        contenedor = nullptr;
    }
    if (o.fuente) {
        if (!fuente) fuente = new TFontIG();
        *fuente = *o.fuente;
    } else {
        delete fuente;
        fuente = nullptr;
    }
}

// Takes over the look but leaves name, date and position alone. The comment is copied just when
// this waypoint has none, and the container when the source really holds files.
void TBaliza::Copia_Estilo(const TBaliza& o)
{
    if (this == &o) return;
    Copia_Aspecto(o);
    if (comentario.IsEmpty()) comentario = o.comentario;
    if (o.contenedor && o.contenedor->ficheros.Num() > 0) {
        if (!contenedor) contenedor = new TContenedor(this);
        contenedor->Copia(*o.contenedor);
    }
}

void TBaliza::Copia_Aspecto(const TBaliza& o)
{
    limite_simbolo = o.limite_simbolo;
    simbolo = o.simbolo;
    simbolo_gpx = o.simbolo_gpx;
    pos_texto = o.pos_texto;
    limite_zoom = o.limite_zoom;
    color_fondo = o.color_fondo;
    color_texto = o.color_texto;
    texto_transparente = o.texto_transparente;
    estilo = o.estilo;
    radio = o.radio;
    // The same symbol name can lead to another picture here, because Carga_Icono also searches the
    // folder of this waypoint's own parent. Both members are cleared so that the next call
    // searches again.
    icono = nullptr;
    sin_icono = 0;
}

void TBaliza::Elimina_Extra()
{
    delete extra;
    // Cambia_Datums_Todo and the destructor still use the pointer, so it must not keep the deleted
    // address.
    extra = nullptr;
}

bool TBaliza::Anyade_Fichero(const char* line)
{
    return TContenedor::Anyade_Linea_a(contenedor, this, line);
}

DString TBaliza::Nombre_Mayusculas() const
{
    return Mayusculas_ASCII(nombre_baliza);
}

DString TBaliza::Comentario_Mayusculas() const
{
    return Mayusculas_ASCII(comentario);
}

bool TBaliza::Carga_Icono()
{
    if (icono) return true;
    // These early exits do not set sin_icono unless it is set already, so a call made before the
    // icon cache exists does not spoil a later one.
    if (sin_icono || simbolo.IsEmpty() || Icon_Cache == nullptr) return false;
    icono = Icon_Cache->Carga_Icono(simbolo.c_str());
    // Second attempt: a picture beside the parent's file. With the symbol "Torre" and a parent in
    // C:\wpts, the name tried is C:\wpts\Torre.bmp.
    if (!icono && padre) {
        TStringNomFitx fichero;
        fichero.Set_Path_y_Fitx(padre->Get_Nombre().npath().c_str(), simbolo.c_str());
        fichero.Anyade_Ext_sinohay("bmp");
        icono = Icon_Cache->Busca_Icono(fichero.c_str());
    }
    // Remembers the failure, so that repeated calls do not search for the same missing icon again.
    if (!icono) sin_icono = 1;
    return icono != nullptr;
}

bool TBaliza::Obten_Coords_Grados(TRegistroBalizaExterno& record) const
{
    // The conversion is done on a copy, which leaves the waypoint in its own datum.
    TPuntoCoord p = posicion;
    p.Cambia_Datum(-1, 0);
    record.longitud = p.longitud;
    record.latitud = p.latitud;
    // Taken from the waypoint itself, so the altitude is not affected by the datum change.
    record.altitud = posicion.altitud;
    std::memset(record.reservado, 0, sizeof record.reservado);
    // The record receives pointers into this waypoint's texts. They hold as long as the waypoint
    // lives and those texts are not changed.
    record.nombre = nombre_baliza.c_str();
    record.comentario = comentario.c_str();
    record.simbolo = simbolo.c_str();
    return true;
}

// The reverse of Obten_Coords_Grados. The coordinates are checked before and after the datum
// change, and the waypoint is written only once both checks pass, so an answer of false leaves it
// as it was.
bool TBaliza::Asigna_Coords_Grados(const TRegistroBalizaExterno& record)
{
    if (!std::isfinite(record.longitud) || !std::isfinite(record.latitud)) return false;
    TPuntoCoord p;
    p.longitud = record.longitud;
    p.latitud = record.latitud;
    if (!p.Definido()) return false;
    p.Cambia_Datum(0, -1);
    if (!p.Definido()) return false;
    posicion.longitud = p.longitud;
    posicion.latitud = p.latitud;
    posicion.altitud = static_cast<float>(record.altitud);
    // A null text in the record counts as empty.
    nombre_baliza = record.nombre ? record.nombre : "";
    comentario = record.comentario ? record.comentario : "";
    simbolo = record.simbolo ? record.simbolo : "";
    // The symbol may be another one now, so the earlier search result no longer applies.
    icono = nullptr;
    sin_icono = 0;
    return true;
}

// The radius counts just while the proximity style is on. Its own radius comes first if above 0.1;
// otherwise a waypoint with a container takes the default of the settings, or 400 without
// settings, and one without a container gives 0.
double TBaliza::Radio_Proximidad() const
{
    if (!(estilo & kZonaProximidad)) return 0;
    if (radio > 0.1f) return radio;
    if (contenedor) return Ajustes() ? static_cast<double>(Ajustes()->Rutas.Radio_Default_Balizas_Ruta) : 400.0;
    return 0;
}

void TBaliza::Texto_Altura(DString& text) const
{
    const double v = Unidades ? Unidades->Convierte_a_Usuario(posicion.altitud, kMagAltura) : posicion.altitud;
    text = "";
    // Values up to 10, negative ones included, keep one decimal and are cut towards zero: 9.87
    // gives "9.8" and -3.25 gives "-3.2".
    if (v <= 10) {
        const double cortado = std::trunc(v * 10) / 10;
        // Cutting -0.04 yields a negative zero, which would print as "-0.0"; the test turns it
        // into plain zero.
        text.Dsprintf("%.1f", cortado == 0 ? 0.0 : cortado);
    } else {
        // Adds 0.1 and cuts, which is not ordinary rounding: 12.95 gives 13, but 12.5 gives 12.
        text.Dsprintf("%lld", static_cast<long long>(v + 0.1));
    }
}

// The children are written in the order that the GPX schema prescribes (ele, time, name, cmt,
// link, sym), so a new element has to go in its proper place. Altitude, time and link are left out
// when the waypoint has none.
bool TBaliza::Graba_GPX(TItemXML& parent, const char* element_name, DString&) const
{
    TItemXML* wpt = parent.Nuevo_Hijo(element_name);
    Pon_Posicion_GPX(*wpt, posicion);
    DString n;
    if (posicion.altitud > kSinAltitud) {
        n.Dsprintf("%.1f", static_cast<double>(posicion.altitud));
        wpt->Inserta_Hijo("ele", n.c_str(), false);
    }
    if (!fecha.is_NULL()) wpt->Inserta_Hijo("time", Tiempo_a_Texto_GPX(fecha).c_str(), false);
    wpt->Inserta_Hijo("name", Texto_XML(nombre_baliza).c_str(), false);
    wpt->Inserta_Hijo("cmt", Texto_XML(comentario).c_str(), false);
    if (!link.IsEmpty()) {
        // The address goes into href and is repeated as the visible text, because the waypoint
        // keeps no separate title for its link.
        TItemXML* l = wpt->Nuevo_Hijo("link");
        const DString limpio = Texto_XML(link);
        l->Inserta_Hijo("href", limpio.c_str(), true);
        l->Inserta_Hijo("text", limpio.c_str(), false);
    }
    // GPX files name symbols by their display names: the file's own name while it still reads
    // as the symbol, else the table's display name of the symbol.
    const bool del_fichero = !simbolo_gpx.IsEmpty() &&
                             Dstrcmpi(TGarminIcon::Busca_Nombre_Garmin(simbolo_gpx.c_str()).c_str(), simbolo.c_str()) == 0;
    // Editing the symbol leaves simbolo_gpx as it was. The comparison above is what keeps an
    // outdated file name from being written: it no longer translates to the current symbol, so the
    // table's name is used.
    const DString sym(del_fichero ? simbolo_gpx.c_str() : TGarminIcon::Busca_Display_Garmin(simbolo.c_str()));
    wpt->Inserta_Hijo("sym", Texto_XML(sym).c_str(), false);
    return true;
}

// Takes one child item per call and ignores names it does not know. The bits added to found tell
// the caller what has arrived: 1 for the name, 2 for the latitude, 4 for the longitude. A number
// that cannot be read changes neither the waypoint nor found.
void TBaliza::Lee_Item_GPX(const TItemXML& item, int& found, int)
{
    const DString& n = item.nombre;
    double v = 0;
    if (n == "name") {
        nombre_baliza = item.texto;
        found |= 1;
    } else if (n == "cmt") {
        comentario = item.texto;
    } else if (n == "lat") {
        if (Lee_Numero(item.texto, v)) {
            posicion.latitud = v;
            found |= 2;
        }
    } else if (n == "lon") {
        if (Lee_Numero(item.texto, v)) {
            posicion.longitud = v;
            found |= 4;
        }
    } else if (n == "time") {
        TTempsUTC t;
        // Read into a temporary, so that an unreadable time leaves the earlier date in place.
        if (Lee_Tiempo_GPX(item.texto.c_str(), t)) fecha = t;
    } else if (n == "ele") {
        if (Lee_Numero(item.texto, v)) posicion.altitud = static_cast<float>(v);
    } else if (n == "sym") {
        // Two forms are kept: the program's own symbol name, used to find the icon, and the file's
        // wording, which Graba_GPX writes back while the two still agree.
        simbolo = TGarminIcon::Busca_Nombre_Garmin(item.texto.c_str());
        simbolo_gpx = item.texto;
        icono = nullptr;
        sin_icono = 0;
    } else if (n == "link") {
        for (int i = 0; i < item.Num_Hijos(); ++i)
            if (item.Hijo(i) && item[i].nombre == "href") link = item[i].texto;
    } else if (n == "Point" && item.Num_Hijos() > 0 && item.Hijo(0) && item[0].nombre == "coordinates") {
        // The coordinates are one text with the longitude first: "2.17,41.38,12" gives longitude
        // 2.17, latitude 41.38 and altitude 12.
        Vector<DString> partes(0, 4);
        item[0].texto.Separa_En_Palabras(",", partes, 10, true);
        if (partes.Num() < 2) return;
        double lon = 0, lat = 0;
        for (int i = 0; i < partes.Num(); ++i) partes[i].Saca_EspaciosTabs_AntesDespues();
        // Both numbers must be readable before either is stored, so the position cannot end up
        // half old and half new.
        if (!Lee_Numero(partes[0], lon) || !Lee_Numero(partes[1], lat)) return;
        posicion.longitud = lon;
        posicion.latitud = lat;
        // Sets the bits for latitude and longitude together (2 + 4).
        found |= 6;
        // The altitude is optional; without a third part the present one stays.
        if (partes.Num() > 2 && Lee_Numero(partes[2], v)) posicion.altitud = static_cast<float>(v);
    }
}

// Builds the hint from what the label does not show: name and comment appear just when their style
// bits are off. The position is included in any case.
void TBaliza::Hint_Elemento(DString& text, int64_t, TPuntoCoord*)
{
    text = "";
    if (!(estilo & kVerNombre)) text << nombre_baliza << "  ";
    // Altitudes within 1 of zero are treated as not worth showing.
    if (std::fabs(posicion.altitud) > 1.0) {
        DString a;
        Texto_Altura(a);
        text << a << "  ";
    }
    DString p;
    posicion.Texto(p, false);
    text << p << "  ";
    if (!comentario.IsEmpty() && !(estilo & kVerComentario)) {
        if (!text.IsEmpty()) text << "\r\n";
        text << comentario;
    }
    // The name of the waypoint file helps when several files can be open; without settings that is
    // assumed.
    const bool multiples = Ajustes() ? static_cast<bool>(Ajustes()->Balizas.Multiples_WaypointFiles) : true;
    if (multiples && padre && !padre->Get_Nombre().IsEmpty()) {
        if (!text.IsEmpty()) text << "\r\n";
        text << padre->Get_Nombre().nom_fitx_ext();
    }
}

void TBaliza::Nom__Elemento(DString& text)
{
    text = nombre_baliza;
}

TContenedor* TBaliza::GetContenedor(int)
{
    // Without attachments of its own the waypoint answers with its parent's container, so the
    // result may belong to another element. Code that adds files to this waypoint must call
    // CreateContenedor first.
    if (contenedor) return contenedor;
    return padre ? padre->GetContenedor(0) : nullptr;
}

bool TBaliza::CreateContenedor()
{
    // Safe to repeat: an existing container and its files are kept.
    if (!contenedor) contenedor = new TContenedor(this);
    return true;
}

// Clears the texts and the symbol; position, date, style and attachments stay.
void TBaliza::Vacia()
{
    nombre_baliza = "";
    comentario = "";
    simbolo = "";
    simbolo_gpx = "";
    limite_simbolo = -1;
}

bool TBaliza::Valida(DString& error)
{
    if (posicion.Definido()) return true;
    error = "Error in Coordinates";
    return false;
}

void TBaliza::Cambia_Datums_Todo(int from, int to)
{
    posicion.Cambia_Datum(from, to);
    // The extra data must follow the same change, or it would be left in a different datum from
    // the position.
    if (extra) extra->Cambia_Datums_Todo(from, to);
}

// Fills value for one field. Cases that set preparar leave a raw text or number that
// Prepara_String_Campo then formats; the others return at once with a finished value. An answer of
// false does not imply an empty text: 714 and 715 deliver the coordinate text that way, and 706
// the wording for no scale.
bool TBaliza::Retorna_Val_Campo_Global(TEnumCampo field, TValCampo& value, bool keep_internal_units, bool with_unit)
{
    try {
        value.texto = "";
        value.numero = 0;
        bool preparar = false;
        switch (field) {
        case 701: value.texto = nombre_baliza; preparar = true; break;
        case 702: value.texto = comentario; preparar = true; break;
        case 703:
            // The wording for "no symbol" is set first and stays when no icon can be loaded.
            // Modifica_Campo_Global2 recognises this same text.
            value.texto = Texto_Idioma_GPS(kIdiSinSimbolo);
            if (Carga_Icono()) {
                value.texto = icono->nombre.c_str();
                value.imagen = icono;
            }
            return true;
        case 704: value.texto = simbolo; preparar = true; break;
        case 705:
            posicion.Texto(value.texto, false);
            // Points at the waypoint's own position, not at a copy, so it must not be used after
            // the waypoint is gone.
            value.objeto = &posicion;
            return true;
        case 706:
            // Zero and negative values, such as the initial -1, mean that there is no zoom limit.
            if (limite_zoom < 0.0001f) {
                value.texto = Texto_Idioma_GPS(kIdiSinEscala);
                return false;
            }
            // The limit is stored multiplied by 100: 250 is given out as 2.5.
            // Modifica_Campo_Global2 multiplies again when writing.
            value.SetDouble(limite_zoom * 0.01);
            preparar = true;
            break;
        case 707: value.SetDouble(posicion.altitud); preparar = true; break;
        case 708: value.SetDouble(color_texto); preparar = true; break;
        case 709:
            // A transparent label has no background to show, so the wording takes the place of the
            // colour; color_fondo keeps its value meanwhile.
            if (texto_transparente) {
                value.texto = Texto_Idioma_GPS(kIdiTransparente);
                return true;
            }
            value.SetDouble(color_fondo);
            preparar = true;
            break;
        case 711:
            value.SetDouble(pos_texto);
            // The range test protects the table of five texts; a position outside it gives the
            // number alone.
            if (pos_texto >= 0 && pos_texto <= 4) value.texto = Texto_Idioma_GPS(*kPosiciones[pos_texto]);
            return true;
        case 713: value.SetDouble(numero_a); preparar = true; break;
        case 714: posicion.Texto_X(value.texto); return false;
        case 715: posicion.Texto_Y(value.texto); return false;
        case 717:
            if (contenedor) {
                contenedor->Texto_Descripcion(value.texto);
                value.objeto = contenedor;
            }
            return true;
        case 718: value.SetDouble((estilo & kVerNombre) ? 1 : 0); preparar = true; break;
        case 719: value.SetDouble((estilo & kVerComentario) ? 1 : 0); preparar = true; break;
        case 720: value.SetDouble((estilo & kVerAltitud) ? 1 : 0); preparar = true; break;
        case 721: value.SetDouble((estilo & kVerSimbolo) ? 1 : 0); preparar = true; break;
        case 722: value.texto = link; preparar = true; break;
        case 723: value.SetDouble((estilo & kVerLink) ? 1 : 0); preparar = true; break;
        case 724: value.SetDouble((estilo & kZonaProximidad) ? 1 : 0); preparar = true; break;
        case 725:
            if (!fecha.is_NULL()) fecha.Format_DateTime_ISO(value.texto);
            preparar = true;
            break;
        case 1306: value.SetDouble(numero_b); preparar = true; break;
        case 1401: value.SetDouble(radio); preparar = true; break;
        default:
            // The view field has no value of its own; its parts are reached through
            // Retorna_Val_Campo_Elemento.
            if (field >= 0 && field == Campo_Vista(0)) return true;
            value.texto = "Internal Error";
            return false;
        }
        if (preparar) Prepara_String_Campo(field, value, keep_internal_units, with_unit);
        return true;
    } catch (...) {
        // Exceptions end here and become an error text, so a caller filling a list of fields can
        // go on with the next one.
        value.texto = "Undef. error in TBaliza::Retorna_Val_Campo_Global";
        return false;
    }
}

TElementoGPS* TBaliza::Retorna_Val_Campo_Elemento(TEnumCampo field)
{
    if (field == 705) return TCoordsManager::Get_Manager(&posicion, this, true);
    if (field == 717) return TContenedorManager::Get_Manager(&contenedor, this);
    // A negative field is refused before the look-up, so it cannot match a negative answer for a
    // name not registered.
    if (field < 0 || field != TCampoRegistrado::Busca(kCampoVista)) return nullptr;
    TElementoSubCampos* m = TElementoSubCampos::Get_Manager(this, field);
    if (!m) return nullptr;
    // Emptied before filling, so that fields do not pile up if the manager has served an earlier
    // call.
    m->campos.Vacia();
    for (TEnumCampo c : {718, 719, 720, 721, 724, 723}) m->campos.Anyade(c);
    return m;
}

bool TBaliza::Incre_Extremos(TRectCoord& rect)
{
    // A negative radius counts as zero, which includes just the point.
    rect.Incluye(posicion, radio > 0 ? radio : 0, false);
    return true;
}

// The target must be a TBaliza already constructed, since Asigna works on its existing members;
// raw memory will not do.
bool TBaliza::Clonate(TTipoObjetoGPS type, void* out) const
{
    if (type != TOG_BALIZA || out == nullptr) return false;
    static_cast<TBaliza*>(out)->Asigna(*this);
    return true;
}

TDibIGyMask* TBaliza::GetIcon(int& index, TStringNomFitx& file)
{
    // The icon is identified by file name and not by index. When none is found, file is left
    // unchanged and the result is null.
    index = -1;
    if (Carga_Icono()) file = icono->nombre;
    return icono;
}

void TBaliza::Obten_Campos_Props(TCampos& fields)
{
    fields.Anyade(701);
    fields.Anyade(702);
    fields.Anyade(Campo_Vista(27));
    for (TEnumCampo c : {703, 705, 707, 708, 709, 711, 713, 1401, 717}) fields.Anyade(c);
    fields.Anyade(TCampoRegistrado::Registra(kCampoBaseDatos, "databaseid", 0));
}

void TBaliza::Obten_Campos_Listas(TCampos& fields)
{
    fields.Anyade(701);
    fields.Anyade(702);
}

bool TBaliza::Campo_Global_Editable(TEnumCampo field) const
{
    if (field == 701 || field == 702 || field == 703 || field == 711 || field == 1401) return true;
    // The ranges also take in numbers such as 706 and 716 that Obten_Campos_Props does not list.
    // The date, 725, lies just outside and can be read but not edited.
    if (field >= 705 && field <= 709) return true;
    if (field >= 716 && field <= 724) return true;
    return field >= 0 && field == TCampoRegistrado::Busca(kCampoVista);
}

bool TBaliza::Modifica_Campo_Global2(TEnumCampo field, TValCampo& value, DString&)
{
    double v = 0;
    // Looks at the lowest bit of the value: 1 sets the style bit and 0 clears it, matching the 1
    // or 0 that Retorna_Val_Campo_Global gives for these fields.
    auto bit = [&](uint32_t b) {
        if (value.AsInteger() & 1) estilo |= b;
        else estilo &= ~b;
    };
    switch (field) {
    case 701: nombre_baliza = value.texto; break;
    case 702: comentario = value.texto; break;
    case 703:
    case 704:
        // Compared in the current language, the same text that the reading side gives for a
        // waypoint without an icon. Any other text is cut down to a bare name, so a path ending in
        // "Torre.bmp" stores "Torre".
        if (value.texto == Texto_Idioma_GPS(kIdiSinSimbolo)) simbolo = "";
        else simbolo = TStringNomFitx(value.texto.c_str()).nom_fitx_sinext();
        icono = nullptr;
        sin_icono = 0;
        Carga_Icono();
        break;
    case 706:
        // Text that is not a number leaves v at 0, which means no limit; entering the wording for
        // no scale therefore removes the limit. "2.5" stores 250.
        Lee_Numero(value.texto, v);
        limite_zoom = static_cast<float>(v * 100);
        break;
    case 707:
        Lee_Numero(value.texto, v);
        // The number typed is in the user's units, whereas the altitude is stored in metric ones.
        posicion.altitud = static_cast<float>(Unidades ? Unidades->Convierte_a_Metrico(v, kMagAltura, UNI_USUARIO) : v);
        break;
    case 708: color_texto = static_cast<uint32_t>(value.AsInteger()); break;
    case 709:
        if (value.texto == Texto_Idioma_GPS(kIdiTransparente)) {
            // The background colour is not touched, so it is still there when the label becomes
            // opaque again.
            texto_transparente = 1;
        } else {
            texto_transparente = 0;
            color_fondo = static_cast<uint32_t>(value.AsInteger());
        }
        break;
    case 711:
        // The value arrives as wording, so it is matched against the same five texts that
        // Get_Lista_Campo offers; a text that matches none leaves the position as it was.
        for (int i = 0; i < 5; ++i)
            if (value.texto == Texto_Idioma_GPS(*kPosiciones[i])) pos_texto = i;
        break;
    case 716:
        // value.objeto must point to a complete LOGFONTW. It is copied out before use, so the font
        // does not depend on the caller's memory.
        if (value.objeto) {
            if (!fuente) fuente = new TFontIG();
            plat::LOGFONTW lf;
            std::memcpy(&lf, value.objeto, sizeof lf);
            fuente->Create(lf, 1.0);
        }
        break;
    case 717: {
        TContenedor* nuevo = static_cast<TContenedor*>(value.objeto);
        // The waypoint takes ownership of the new container. The comparison matters because
        // Retorna_Val_Campo_Global hands out the waypoint's own one: if that came back, deleting
        // it first would destroy the object about to be kept. A null pointer changes nothing.
        if (nuevo && nuevo != contenedor) {
            delete contenedor;
            contenedor = nuevo;
            // Container and files still refer to their former owner, so both are pointed at this
            // waypoint.
            contenedor->propietario = this;
            for (int i = 0; i < contenedor->ficheros.Num(); ++i) contenedor->ficheros[i].SetPadre(this);
        }
        break;
    }
    case 718: bit(kVerNombre); break;
    case 719: bit(kVerComentario); break;
    case 720: bit(kVerAltitud); break;
    case 721: bit(kVerSimbolo); break;
    case 722: link = value.texto; break;
    case 723: bit(kVerLink); break;
    case 724: bit(kZonaProximidad); break;
    case 1401:
        // The "::" picks the global function, since the member of the same name would hide it
        // here.
        radio = static_cast<float>(Unidades ? Unidades->Convierte_a_Metrico(value.AsDouble(), ::Magnitud_Campo(1401), UNI_USUARIO)
                                            : value.AsDouble());
        break;
    default: break;
    }
    TeModifique();
    return true;
}

bool TBaliza::Get_Lista_Campo(IDCcoord* view, TEnumCampo field, VectorP<TValCampo>& list)
{
    if (field == 703) {
        if (Icon_Cache) Icon_Cache->Lista_Iconos_Balizas(list, true);
        return true;
    }
    if (field == 711) {
        // The number of an entry equals the value of pos_texto that it stands for.
        for (int i = 0; i < 5; ++i) list.Inserta_En(new TValCampo(i, Texto_Idioma_GPS(*kPosiciones[i]), nullptr));
        return true;
    }
    return TElementoGPS::Get_Lista_Campo(view, field, list);
}

bool TBaliza::Hay_Lista_Campo(TEnumCampo field)
{
    return field == 703 || field == 711 || ::Magnitud_Campo(field) == static_cast<TEnumTipoMagnitudes>(14);
}

TEnumTipoMagnitudes TBaliza::Magnitud_Campo(TEnumCampo field)
{
    // These two fields are edited through the elements that Retorna_Val_Campo_Elemento supplies,
    // hence a magnitude of their own instead of the global one.
    if (field == 705 || field == 717) return kMagElemento;
    return ::Magnitud_Campo(field);
}

int TBaliza::Dragable(int) const
{
    return 3;
}

bool TBaliza::Aceptas_Drag(TElementoGPS& dragged, bool drop)
{
    // Files are accepted at the moment of the drop; while the drag is still moving the answer is
    // false.
    return drop && dragged.Tipo_Obj() == TOG_FICHERO;
}

void TBaliza::Pinta_Drag(IDCcoord& dc, const TPointIG& point, int)
{
    TPointIG desde;
    // If the position cannot be turned into a point of the view, there is no start for the line
    // and nothing is drawn.
    if (!dc.cvar_Punto(posicion, desde)) return;
    dc.RestorePen();
    dc.Line(desde, point);
}

void TBaliza::Desplaza_a(TPuntoCoord& position, int)
{
    const float antigua = posicion.altitud;
    posicion.longitud = position.longitud;
    posicion.latitud = position.latitud;
    // An altitude of zero or more survives the move, and a negative one is replaced: 120 moved to
    // a place with 35 stays 120, while -1000 becomes 35.
    posicion.altitud = antigua >= 0 ? antigua : position.altitud;
    TeModifique();
}

// Only the name of a dropped file is taken into the container. The answer is false in that case
// too, as the child itself is not kept here.
bool TBaliza::Inserta_Hijo(TElementoGPS& child, TElementoGPS*, DString&)
{
    if (child.Tipo_Obj() == TOG_FICHERO) {
        // The waypoint may have no container yet, and the next line uses it without a test.
        CreateContenedor();
        contenedor->Anyade_Fichero(child.Get_Nombre().c_str(), "", 0);
        TeModifique();
    }
    return false;
}

int TBaliza::PuedeCopiarCortarPegarBorrar()
{
    return 11;
}

bool TBaliza::PuedePredeterminar() const
{
    return true;
}

// Stores this waypoint's look as the default; the constructor reads symbol, colours, transparency
// and style back for new waypoints. Without settings it does nothing.
void TBaliza::Predeterminar()
{
    TConfig* c = Ajustes();
    if (!c) return;
    c->Balizas.Simbolo = simbolo;
    c->Balizas.Texto_Transp = texto_transparente != 0;
    c->Balizas.Color_Fondo = static_cast<int>(color_fondo);
    c->Balizas.Color = static_cast<int>(color_texto);
    // A waypoint without a font of its own leaves the stored font alone.
    if (fuente) c->Balizas.Fuente = fuente->lf;
    // The whole style is stored, but Estilo_Defecto takes just its low 8 bits.
    c->Balizas.PresentationMode = static_cast<int>(estilo);
    if (pos_texto != 0) c->Balizas.TextPos = pos_texto;
}

TPuntoCoord* TBaliza::CoordPtr(int)
{
    // Gives direct access to the position; a change made through this pointer does not call
    // TeModifique by itself.
    return &posicion;
}

bool TBaliza::SetMenuPopup(TVectorComandas& menu, bool flag_a, bool flag_b, int)
{
    menu.Anyade_Comanda(Command_Waypoints_451, true);
    menu.Anyade_Comanda(Command_Waypoints_452, false);
    if (!link.IsEmpty()) menu.Anyade_Comanda(Command_Archivo_583, true);
    // Looks at the waypoint's own container, not at the parent's that GetContenedor may give, so
    // the entry refers to files of this waypoint.
    if (contenedor && !contenedor->Busca_Nombre_Tipo(5).IsEmpty()) {
        // The label shows an outside file name: never a format, no control characters, cut.
        DString etiqueta(Texto_Idioma_GPS(kIdiAbrirAdjunto));
        // A single file is named in the label; with several, "..." stands for the choice still to
        // be made.
        if (contenedor->ficheros.Num() != 1) {
            etiqueta << "...";
        } else {
            DString nombre = Texto_XML(contenedor->ficheros[0].Get_Nombre().nom_fitx_ext());
            // In a menu label a tab would begin the shortcut column, so it becomes a space like
            // the line breaks.
            nombre.Sustituye('\t', ' ');
            nombre.Sustituye('\r', ' ');
            nombre.Sustituye('\n', ' ');
            etiqueta << " " << nombre.Mid(0, kMaxEtiqueta);
        }
        menu.Anyade_Comanda(Command_Vistas_150, true, etiqueta.c_str());
    }
    menu.Anyade_Comanda(Command_General_10, false);
    if (flag_a) menu.Anyade_Comanda(Command_Waypoints_455, false);
    if (flag_b) menu.Anyade_Comanda(Command_Vistas_123, false);
    menu.Anyade_Comanda(Command_General_10, false);
    // With flag_a the menu ends here, without the submenu and the last command.
    if (flag_a) return true;
    // The submenu is handed to the menu by Anyade_Popup and is not deleted here.
    TVectorComandas* enviar = new TVectorComandas();
    enviar->Anyade_Comanda(Command_Waypoints_454, false);
    menu.Anyade_Popup(Texto_Idioma_GPS(kIdiEnviarA), enviar);
    menu.Anyade_Comanda(Command_Waypoints_453, false);
    return true;
}
