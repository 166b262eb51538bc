/*
 * Converts between latitude/longitude and the metric grid of one zone, with zona and norte as the
 * state the conversions share. An object built with zone 0 needs a zone first, for instance from
 * Texto_a_Parametros, Set_Zona or Set_Zona_Auto. UTM points on the current datum are re-expressed
 * in that zone without the base class's detour through latitude and longitude. The automatic
 * variant inherits the arithmetic and changes the names, the listed parameters and the uses it
 * admits.
 */
#include "geodesy/TProyeccionUTM.h"

#include "base/LineasIdioma.h"
#include "base/TIdiomaDefGPS.h"
#include "geodesy/TRectCoord.h"
#include "geodesy/UTM.h"

namespace {

// Longitudes kept either side of the central meridian when a rectangle is clipped.
constexpr double kMargenMeridiano = 90.5;

}  // namespace

TProyeccionUTM::TProyeccionUTM(int huso, bool norte) : zona(huso, norte ? 'T' : 'D'), norte(norte)
{
    tipo = kProyUTM;
    metrico = true;
}

void TProyeccionUTM::Parametros_a_Texto(DString& out) const
{
    // Zone 30 north gives "30,N,".
    out << static_cast<int>(zona.huso) << ',' << (norte ? 'N' : 'S') << ',';
}

bool TProyeccionUTM::Texto_a_Parametros(const Vector<DString>& words)
{
    if (words.Num() < 2) return false;
    const int w = words.First_Index();
    const int z = words[w + 1].atoi();
    // The zone is kept in a byte: anything outside the zones would come back as another zone.
    if (z < 0 || z > 60) return false;
    // Zone 0 must not wipe out a zone already chosen: an object in 30 north that reads "0" and "S"
    // returns here and stays 30 north, hemisphere included.
    if (z < 1 && zona.huso > 0) return true;
    zona.huso = static_cast<int8_t>(z);
    if (words.Num() > 2) {
        const char c = words[w + 2][0];
        norte = c != 'S' && c != 's';
    }
    return Inicializa();
}

bool TProyeccionUTM::Grados_a_Proy(const TPuntoGrados& in, vector3D& out, int datum)
{
    TPuntoUTM u;
    DString error;
    // Passing the object's own zone keeps every point in the same grid. out.z is not written, and
    // the base PuntoProy_a_Proy relies on that to carry the altitude through.
    if (!Grados_a_UTM(in, u, datum, datum, error, &zona)) return false;
    out.x = u.x;
    out.y = u.y;
    return true;
}

bool TProyeccionUTM::Proy_a_Grados(const vector3D& in, TPuntoGrados& out, int datum)
{
    TPuntoUTM u;
    u.x = in.x;
    u.y = in.y;
    u.zona = zona;
    DString error;
    // The UTM point carries no altitude; the caller's stays as it was.
    const double altitud = out.altitud;
    if (!UTM_a_Grados(u, out, datum, datum, error)) return false;
    out.altitud = altitud;
    return true;
}

TProyeccionVirtual* TProyeccionUTM::Crea() { return new TProyeccionUTM(0, true); }

TProyeccionVirtual* TProyeccionUTM::Clona() const { return new TProyeccionUTM(zona.huso, norte); }

const char* TProyeccionUTM::Nombre() const { return "UTM"; }

const char* TProyeccionUTM::Nombre_Largo() const { return Texto_Idioma_GPS(kIdiProyUTM); }

DString& TProyeccionUTM::Descripcion(DString& out) const
{
    DString etiqueta(Texto_Idioma_GPS(kIdiZonaUTM));
    etiqueta.Elimina_Umpersand();
    out = Nombre_Largo();
    out << ' ' << etiqueta << ' ' << static_cast<int>(zona.huso);
    if (!norte) out << " South";
    return out;
}

void TProyeccionUTM::Obten_Parametros(VectorP<TParamProy>& out, int)
{
    // The entries point at zona.huso and norte themselves, so the list must not outlive the
    // object. A hemisphere changed through its entry leaves the band letter as it was until
    // Inicializa runs.
    Anyade_Param_Byte(out, &zona.huso, Texto_Idioma_GPS(kIdiZonaUTM), 1, 60);
    Anyade_Param_Bool(out, &norte, Texto_Idioma_GPS(kIdiHemisferioNorte));
}

bool TProyeccionUTM::PuntoProy_a_Proy(const TPuntoProy& p, vector3D& out, int datum)
{
    // The direct route needs both a UTM point and datum -1; anything else, -2 included, goes
    // through latitude and longitude.
    if (p.tipo != kProyUTM || datum != -1) return TProyeccionVirtual::PuntoProy_a_Proy(p, out, datum);
    TPuntoUTM u;
    if (!p.A_UTM(u, datum)) return false;
    if (zona.huso == 0) return false;
    DString error;
    if (!TPuntoUTM::Cambia_Zona(u, zona, error)) return false;
    // Within one zone the hemispheres may still write the northing in different forms.
    out.x = u.x;
    out.y = u.Norte_En(zona);
    return true;
}

bool TProyeccionUTM::Proy_a_PuntoProy(const vector3D& v, TPuntoProy& out, int)
{
    TPuntoUTM u;
    u.x = v.x;
    u.y = v.y;
    u.altitud = static_cast<float>(v.z);
    u.zona = zona;
    // The stored band belongs to the zone setting, not to this point, so it is worked out again
    // from the northing.
    u.zona.Set_Banda_Norte(v.y, norte);
    out.Set_UTM(u);
    return true;
}

bool TProyeccionUTM::Inicializa()
{
    zona.banda = norte ? 'T' : 'G';
    return true;
}

void TProyeccionUTM::Set_Zona(const TZonaUTM& z)
{
    zona = z;
    // norte is derived from the band so that the two fields agree.
    norte = !z.Es_Sur();
}

void TProyeccionUTM::Get_Zona(TZonaUTM& out) const
{
    out = zona;
    if (out.banda == 0) out.banda = norte ? 'T' : 'D';
}

bool TProyeccionUTM::Usable_Coordenadas() const { return true; }

bool TProyeccionUTM::Admite_Uso(int) const { return true; }

bool TProyeccionUTM::Proy_a_Referencia(const vector3D& v, TPuntoProyZona& out) const
{
    out.x = v.x;
    out.y = v.y;
    out.zona = zona.Texto();
    out.norte = norte;
    return true;
}

bool TProyeccionUTM::Referencia_a_Proy(const TPuntoProyZona& ref, vector3D& out) const
{
    const int n = CDString(ref.zona.c_str()).atoi();
    if (ref.norte == norte && n == zona.huso) {
        out.x = ref.x;
        out.y = ref.y;
    } else {
        TPuntoUTM u;
        u.x = ref.x;
        u.y = ref.y;
        u.zona.Set(ref.zona.c_str());
        // The reference's own flag decides the hemisphere, overriding any band taken from the zone
        // text.
        u.zona.banda = ref.norte ? 'T' : 'G';
        u.Set_Zona(zona);
        out.x = u.x;
        // A reference of the other hemisphere in this zone keeps its easting but not its
        // northing form.
        out.y = u.Norte_En(zona);
    }
    out.z = ref.z;
    return true;
}

bool TProyeccionUTM::Tiene_Zona() const { return true; }

bool TProyeccionUTM::Tiene_Hemisferio() const { return true; }

void TProyeccionUTM::Recorta_Rect(TRectCoord& r) const
{
    // Zones are 6 degrees wide and zone 1 is centred on -177. Zone 31 gives 3, so longitudes from
    // -87.5 to 93.5 are kept.
    const double m = zona.huso * 6 - 183;
    r.Limita_Longitud(m - kMargenMeridiano, m + kMargenMeridiano);
}

void TProyeccionUTM::Set_Zona_Auto(const TPuntoCoord& p)
{
    TPuntoUTM u;
    if (!p.A_UTM(u, -1)) return;
    Set_Zona(u.zona);
}

// ---- Automatic

TProyeccionDefault::TProyeccionDefault() : TProyeccionUTM(0, true) { tipo = kProyDefault; }

TProyeccionVirtual* TProyeccionDefault::Crea() { return new TProyeccionDefault(); }

TProyeccionVirtual* TProyeccionDefault::Clona() const
{
    // The inherited Clona would build a plain UTM of type kProyUTM. The copy starts here as an
    // automatic projection with zone 0, then takes over the zone number and hemisphere.
    auto* p = new TProyeccionDefault();
    p->zona.huso = zona.huso;
    // A southern zone stays southern in the copy, as it does for UTM.
    p->norte = norte;
    p->zona.banda = norte ? 'T' : 'D';
    return p;
}

const char* TProyeccionDefault::Nombre() const { return "Automatic"; }

const char* TProyeccionDefault::Nombre_Largo() const { return Texto_Idioma_GPS(kIdiProyAutomatica); }

void TProyeccionDefault::Obten_Parametros(VectorP<TParamProy>& out, int mode)
{
    // Mismos_Parametros lists with mode 0, so automatic projections in different zones still
    // compare as different.
    if (mode == 0) TProyeccionUTM::Obten_Parametros(out, mode);
}

bool TProyeccionDefault::Usable_Coordenadas() const { return false; }

bool TProyeccionDefault::Admite_Uso(int use) const { return use == 0; }
