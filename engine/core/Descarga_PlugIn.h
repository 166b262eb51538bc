// The download callback that the plug-in host lends to raster plug-ins.
#pragma once

struct TPlugInPeticion;

// Fetches the request's URL with the HTTP client that contexto is (a TClienteHTTP): into the
// request's buffer (mode 0; at most size - 1 characters and a closing zero, always inside the
// buffer) or into its file (other modes; the client's two texts into the result fields, at most
// 98 characters each). On failure the error field takes the error text, at most 90 characters.
// Every text field ends with a zero. False for a null request (nothing written), a null client,
// URL, file name or buffer, or a buffer size of 0 or less.
bool Descarga_PlugIn(void* contexto, TPlugInPeticion* peticion);
