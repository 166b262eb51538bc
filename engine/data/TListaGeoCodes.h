// TListaGeoCodes: an address list element stored as a .gwpt text file.
#pragma once

#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "data/TGeoCode.h"

// An element owning geocodes, one per line of its .gwpt file; at most one is the home (kind 5),
// kept at index 0.
class TListaGeoCodes : public TElementoGPS {
public:
    // An empty list with an empty name.
    TListaGeoCodes();
    // Deletes every entry.
    ~TListaGeoCodes() override;

    // Saves every entry in list order to a .gwpt file, through a temporary name so a failed save
    // leaves an older file whole; false, nothing written, for another extension.
    bool GravateComo(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;
    // Appends the entries of a .gwpt file, skipping empty and unreadable lines; false, nothing
    // touched, for another extension.
    bool Lee(const TStringNomFitx& name, DString& error, TMonitorProc* monitor) override;

    // Sorts the entries: the home first, then by label, city, street and street name, byte by
    // byte; entries equal in all of these keep their order.
    void SortBy(int unused);
    // The first entry of kind 5, or null.
    TGeoCode* GetHome();
    // Makes the heap geocode the home entry at index 0, deleting any former one; the list owns it.
    void Anyade_Home(TGeoCode& home);

    // The entries (owned).
    VectorP<TGeoCode> lista;
};
