// VRML files (".wrl"): the reader of the line-oriented subset comes with the VRML node readers;
// until they are part of the tree a VRML file is refused with its name.
#include "graphics/TObjeto3D.h"

bool TObjeto3D::Lee_VRML(const TStringNomFitx& name, DString& error)
{
    error = "Format unknown: ";
    error += name;
    return false;
}
