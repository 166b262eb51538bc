// The points-of-interest page ("pageMenuPOIS"): the categories of the loaded vector maps'
// points of interest, descended one level at a time, and inside a category the points nearest
// to a reference (the current position, the destination or a chosen city) with their distance.
// A point of interest is a TGeoCode: its name in extra (the place field that A_StrTot shows),
// its further text in extra3 and its distance from the reference in metres in reservado1.
// Picking one ends the page by its mode.
#pragma once

#include <cstdint>
#include <vector>

#include "base/DString.h"
#include "base/Vector.h"
#include "data/TElementoGPS.h"
#include "data/TGeoCode.h"
#include "ui/framework/TPDAUIEngineElementPage.h"

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineElementComboBox;
class TPDAUIEngineElementLabel;
class TPDAUIEngineElementListBox;

class TPageMenuPOIS : public TPDAUIEngineElementPage {
public:
    // The modes: what picking a point of interest does.
    static constexpr int32_t kModoIr = 0;        // the engine goes to it
    static constexpr int32_t kModoRespuesta = 1; // it answers the engine's address question
    static constexpr int32_t kModoDevuelve = 2;  // the opener reads it
    // The references of cbbReference, by user value.
    static constexpr int32_t kReferenciaPosicion = 0;
    static constexpr int32_t kReferenciaDestino = 1;
    static constexpr int32_t kReferenciaCiudad = 2;
    // The kind a picked point of interest gets.
    static constexpr int32_t kTipoPOI = 3;

    // The page for the application with its title (replaces lblTitle's label when not empty)
    // and mode.
    TPageMenuPOIS(TSkyrelApp* app, const DString& title, int32_t mode);
    // Slot 1: opens "pageMenuPOIS", looks up its elements, sets the title and adds the three
    // references.
    void Load(TPDAUIEngine* engine, TPDAUIEngineElementPage* page, TPDAUIEngineElement* parent,
              TPDAUIEngineXml* node, TFicheroOLM* stream) override;
    // Slot 18: Backspace goes up one level; other keys to the page (Escape: "cancel").
    void OnKeyDown(int32_t key, bool& handled) override;
    // Slot 27: the page's commands (see the source); others are not handled.
    void OnCommand(TPDAUIEngineCommand& command) override;

    // Fields, in order.
    TSkyrelApp* app;                                   // not owned
    DString title;
    int32_t mode;
    TGeoCode direccion;                                // the point picked, kind 3
    TGeoCode referencia;                               // the city chosen as reference
    VectorP<TElementoGPS> ruta{10, 10, false};         // the categories descended into
    std::vector<int32_t> seleccionados;                // the position chosen at each level left
    VectorP<TElementoGPS> subcategorias{10, 10, false};  // of the current level
    Vector<TGeoCode> pois{10, 10};                     // of the current category
    int32_t referenciaActual = 0;                      // the cbbReference item last in force
    TPDAUIEngineElementLabel* lblTitle = nullptr;      // the elements, looked up at load
    TPDAUIEngineElementComboBox* cbbReference = nullptr;
    TPDAUIEngineElementBox* boxSelectedCategoryPath = nullptr;
    TPDAUIEngineElementLabel* lblSelectedCategoryPath = nullptr;
    TPDAUIEngineElementListBox* lstItems = nullptr;
    TPDAUIEngineElementLabel* lblFooter = nullptr;

private:
    // Lists the current level and selects the position (-1: none) when it is inside the list.
    void Lista(int32_t seleccion);
    // Picks the selected item: "..", a sub-category or a point of interest.
    void Elige();
    // Up one level; nothing at the top.
    void Sube();
    // The reference last in force selected again in cbbReference.
    void Selecciona_Referencia(int32_t posicion);
};
