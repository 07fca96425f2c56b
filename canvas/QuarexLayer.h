#pragma once
// A layer of the map canvas and an entry of its font table.
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

// One layer: a name, a visibility flag, the caller's tag and the pen and brush that new shapes on it take.
// Painting reads only Id and Visible; shape creation and the mouse tools read the pen and brush.
struct TQLayer {
    int Id = 0;
    UnicodeString Name;           // matched exactly, case-sensitively
    bool Visible = true;
    bool Locked = false;          // set by the DXF import; the canvas does not read it
    int Action = 0;               // the caller's tag (the main window: 1 vessel, 15 user shapes)
    TColor PenColor = clBlack;
    int PenWidth = 1;             // pixels
    int PenStyle = 0;             // pen style code, 0 solid
    TColor BrushColor = clWhite;
    TColor BrushBackColor = clWhite; // stored only
    TBrushStyle BrushStyle = bsClear;
    int BrushMode = 0;            // stored only
};

// A font of the canvas's font table; text shapes refer to it by index.
struct TQFont {
    UnicodeString Name = "Arial";
    int Size = 10;                // points
    bool Bold = false;
    bool Italic = false;
};
