// The live-tracking web service clients: TProtocolo_ZPL ("Orvex-Friends") follows the mobiles of
// the user's friends, TProtocolo_ZPL_Broadcast ("Orvex-Broadcast") those of a public or private
// broadcast channel. So far each holds the channel it was handed; the service exchange is not
// built yet, so either acts as the protocol base.
#pragma once

#include "gps/TProtocolo.h"

class TProtocolo_ZPL : public TProtocolo {
public:
    // "Orvex-Friends", short id "Friends"; no channel.
    TProtocolo_ZPL();

    // A non-empty text sets the channel to "X611=" and the text, as it was handed (a channel
    // id or a private password; whoever sends it encodes it); an empty or null text clears it.
    void Set_X611(const char* texto);

    // "X611=" and the chosen channel, or empty; a non-empty channel selects the broadcast scripts.
    DString canal;

protected:
    // A client of another name and short id.
    TProtocolo_ZPL(const char* nombre, const char* id);
};

class TProtocolo_ZPL_Broadcast : public TProtocolo_ZPL {
public:
    // "Orvex-Broadcast", short id "Brod".
    TProtocolo_ZPL_Broadcast();
};
