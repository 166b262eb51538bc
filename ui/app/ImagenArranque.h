// The start-up picture of the splash and about pages: a box without a background of its own
// shows the picture that suits the screen, kept in its proportions inside the page.
#pragma once

#include <cstdint>

class TSkyrelApp;
class TPDAUIEngineElementBox;
class TPDAUIEngineResources;

// When the skin gave box no normal background, the application's splash picture (loaded
// through resources) becomes it, drawn stretched; with pressed too, the pressed background as
// well. Nothing when the picture is not found.
void Pon_Imagen_Arranque(TSkyrelApp& app, TPDAUIEngineResources& resources, TPDAUIEngineElementBox& box,
                         bool pressed);

// Fixes box's minimum and maximum size at the largest of its picture's proportions that a page
// of width × height allows; nothing without a picture, rows or a page height.
void Ajusta_Imagen_Arranque(TPDAUIEngineElementBox* box, int32_t width, int32_t height);
