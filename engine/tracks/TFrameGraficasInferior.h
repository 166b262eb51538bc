// The profile frames (TFrameGraficasInferior): a strip showing the altitude profile of the
// recorded track (TFrameGraficasInferior_Track) or of the followed route
// (TFrameGraficasInferior_Ruta) against the distance along it, filled with the frame's background
// where there is nothing to show. The document chooses the element through the choice the engine
// core installs (Set_Elector), since the document lives above this folder.
#pragma once

#include <atomic>
#include <vector>

#include "base/TColoresIG.h"
#include "base/TPointIG.h"
#include "base/TRectIG.h"
#include "tracks/TFramePoliv.h"

class TTrackRutaBase;

// One point of a profile: metres along the element and its altitude, metres.
struct TPuntoPerfil {
    double distancia;
    double altitud;
};

class TFrameGraficasInferior : public TFramePoliv {
public:
    // The document's choice of the element a frame graphs: a track (ruta false) or a route (ruta
    // true); null when the document has none.
    using TElector = TTrackRutaBase* (*)(TDatos_Velantis* document, bool ruta);
    // Installs the document's choice for every frame; null leaves every frame without element.
    static void Set_Elector(TElector elector);

    // No document, element or rectangles; the background given (yellow unless told).
    explicit TFrameGraficasInferior(TColorIG background = TColoresIG::F_Yellow());
    ~TFrameGraficasInferior() override;

    // Keeps rect, chooses the element, then fills rect with the background and draws the
    // element's profile over it (nothing more without element or profile). The profile is
    // worked out again only when the element, its point count or the rectangle changed.
    void Repinta(IDC& dc, const TRectIG& rect, bool flag) override;
    // Nothing here.
    void Actualiza() override;
    // Keeps the document (not owned).
    void Init(TDatos_Velantis* document) override;
    // 60 pixels.
    int AlturaIdeal() override;

    // Chooses the element from the document; true when it changed.
    virtual bool Recalcula_Ruta_Grafica() = 0;

    // The element's point count: a track's points, a route's route points; 0 for null.
    static int Num_Puntos(TTrackRutaBase* element);

    // The points of the element's profile that have both a position and an altitude (missing,
    // non-finite and below -999 m left out), in order; empty for null or an unknown element.
    static std::vector<TPuntoPerfil> Puntos_Perfil(TTrackRutaBase* element);
    // The filled profile's outline in r: one vertex per pixel column (the highest point of the
    // column), closed along r's bottom edge; empty with fewer than two points or no length.
    static std::vector<TPointIG> Contorno_Perfil(const std::vector<TPuntoPerfil>& puntos, const TRectIG& r);

    // The profile's fill colour.
    static constexpr TColorIG kColorPerfil = TColoresIG::F_DarkGreen();

    TDatos_Velantis* documento = nullptr;  // the document; not owned
    TColorIG fondo;                        // the fill of the frame
    TRectIG frame_rect{0, 0, 0, 0};        // the rectangle last given to Repinta, device pixels
    TRectIG local_rect{0, 0, 0, 0};        // (0, 0, frame width, frame height)
    TTrackRutaBase* elemento = nullptr;    // the element graphed; not owned

protected:
    // elemento becomes the document's choice (ruta: a route); true when it changed.
    bool Elige_Elemento(bool ruta);

private:
    static std::atomic<TElector> elector;

    std::vector<TPointIG> contorno;        // the profile's outline last worked out
    int puntos_contorno = -1;              // the element's point count then; -1 none yet
    TRectIG rect_contorno{0, 0, 0, 0};     // the rectangle it was worked out for
};

// The profile of the recorded track: yellow background.
class TFrameGraficasInferior_Track : public TFrameGraficasInferior {
public:
    TFrameGraficasInferior_Track();
    // The selected mobile's recorded track, else the document's first; true when it changed.
    bool Recalcula_Ruta_Grafica() override;
};

// The profile of the followed route: white background.
class TFrameGraficasInferior_Ruta : public TFrameGraficasInferior {
public:
    TFrameGraficasInferior_Ruta();
    // Recalcula_Ruta_Grafica.
    void Actualiza() override;
    // The route the selected mobile follows, else the document's first; true when it changed.
    bool Recalcula_Ruta_Grafica() override;
};
