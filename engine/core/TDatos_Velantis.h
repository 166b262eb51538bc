// TDatos_Velantis: the document's operations on its tracks that the fleet of mobiles relies on.
#pragma once

class TStringNomFitx;
class TVolGPS;

// The document that owns the fleet. Each operation may be called from a real-time thread while
// the fleet's lock is held; the document guards its own track list.
class TDatos_Velantis {
public:
    TDatos_Velantis() = default;
    TDatos_Velantis(const TDatos_Velantis&) = delete;
    TDatos_Velantis& operator=(const TDatos_Velantis&) = delete;
    virtual ~TDatos_Velantis() = default;

    // The document's track of that file name, created and added when it has none; null when no
    // track can be had. The document owns it.
    virtual TVolGPS* Busca_o_Crea_Track(const TStringNomFitx& name) = 0;
    // True while the document holds that track.
    virtual bool Contiene_Track(const TVolGPS* track) const = 0;
};
