// The GPX pieces of the route: its "rte" element and the reading of its name.
#include "base/TItemXML.h"
#include "tracks/GPX_KML.h"
#include "tracks/TRuta.h"

bool TRuta::Graba_GPX(TItemXML& rte, DString& error) const
{
    rte.Inserta_Hijo("name", Texto_XML(Get_Nombre().nom_fitx_sinext()).c_str(), false);
    return TBalizasBase::Graba_GPX(rte, "rtept", error);
}

bool TRuta::Lee_Nombre_GPX(const char* key, const DString& text)
{
    if (DString(key) != "name") return false;
    if (nombre.IsEmpty()) nombre = text.c_str();
    return true;
}
