// The channel list of the live broadcast: the address it is asked at, its download as a slow
// process, and the reading of the reply (a version line, the server's time, then one "id|name"
// line per channel).
#pragma once

#include "base/DString.h"
#include "base/Vector.h"

// The channels of a list, in the order of its lines.
struct TListaCanales {
    TListaCanales() : ids(16, 64), nombres(16, 64) {}
    Vector<DString> ids;      // the channel ids, as the server sent them
    Vector<DString> nombres;  // their names, shown in the chooser
};

// Largest difference between the server's time and the device's, in seconds.
constexpr double kDesfaseMaximoCanales = 600;
// The id of the private channel's entry, which developer mode adds to the list.
constexpr char kIdCanalPrivado[] = "privatelogin";
// The base text of a failed channel list.
constexpr char kErrorListaCanales[] = "Error downloading index chanels from Internet.";

// The address of the channel list on host (the setting GPRS/Broadcast_Host): an "https://" or
// "http://" address is kept, a bare host gets "http://"; the password goes percent-encoded into
// "pw". False, with the reason in error, for an empty host.
bool Url_Lista_Canales(const char* host, const char* password, DString& url, DString& error);
// Reads a reply body into lista: "channel_list_version=2", then "fecha=" and the server time in
// seconds since 1970 UTC within kDesfaseMaximoCanales of ahora, then the channel lines (lines of
// fewer than two "|" fields skipped). Lines end at CR LF. False, with the reason in error.
bool Lee_Lista_Canales(const DString& cuerpo, double ahora, TListaCanales& lista, DString& error);
// Downloads the list at url as the slow process "Descargando lista de Canales" and reads it
// against the device's current time. False, with the reason in error.
bool Descarga_Lista_Canales(const char* url, TListaCanales& lista, DString& error);
