#pragma once
// TQuarexCanvas: the vector map control of the survey program.
//
// It shows a list of shapes in world coordinates (doubles, y pointing up: grid easting and northing) on
// layers, through a world window, with an optional grid and live overlays, and turns mouse input into
// drawing, selection, zoom and pan. Pixels are integers of the client area with y pointing down; the mapping
// truncates toward zero.
//
// Shapes and the grid are rendered into BackBuffer only when Dirty is set (or SelectionChanged, or the size
// changed); every other paint copies the buffer and draws the overlays on top. Methods that change the
// drawing set Dirty; whether they also ask for a repaint is stated per method, so a host that adds shapes
// repaints afterwards.
//
// The class is implemented in one file per concern; each section below names its file.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "canvas/CanvasEvents.h"
#include "canvas/PointPairVector.h"
#include "canvas/ProjectStream.h"
#include "canvas/QuarexBlock.h"
#include "canvas/QuarexLayer.h"
#include "canvas/QuarexShapes.h"
#include "canvas/WorldTransform.h"
#include "platform/os/LargeBlocks.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

// How far a long read of the canvas has come, from 0 to 1, told on the reading thread.
using TReadProgress = std::function<void(double fraction)>;

class TQuarexCanvas : public TCustomControl {
public:
    // A depth dropped along the track: world position and depth in metres.
    struct DepthLabel {
        double X = 0;
        double Y = 0;
        double Depth = 0;
    };
    // A numbered survey event at a world position, with what it says of that position ("" for nothing).
    struct EventLabel {
        double X = 0;
        double Y = 0;
        int Number = 0;
        String Note;
    };

    // ---- Construction (QuarexCanvas.cpp) -----------------------------------------------------------
    // 400 x 300 pixels, white, world window 0..1000 x 0..1000, layer 0 "Default" current, font 0 Arial 10.
    explicit TQuarexCanvas(TComponent* AOwner);
    ~TQuarexCanvas() override;

    // ---- World window --------------------------------------------------------------------------------
    // World x at the left and right client edges, world y at the top and bottom edges (Top > Bottom in
    // normal use). Written directly by the host and the project file.
    double WorldLeft = 0;
    double WorldRight = 1000;
    double WorldTop = 1000;
    double WorldBottom = 0;

    // ---- Layers and fonts ----------------------------------------------------------------------------
    std::vector<std::unique_ptr<TQLayer>> Layers; // in creation order
    int CurrentLayer = 0;         // layer of the shapes drawn with the mouse
    int NextLayerId = 0;          // ids run 0..NextLayerId-1 and are not reused
    int DxfLayerId = 0;           // layer of the DXF import
    std::vector<TQFont> Fonts;    // text shapes refer to an entry by index
    short CurrentFont = 0;        // index of the font opened last
    int DefaultTextAlign = 0;     // Align and Justify of new text shapes
    int DefaultTextJustify = 0;
    double TextScale = 1.0;

    // ---- Drawing -------------------------------------------------------------------------------------
    // Drawing order: the last is drawn on top. A list of millions of shapes lies in huge pages.
    std::vector<std::unique_ptr<TQShape>, TLargeBlockAllocator<std::unique_ptr<TQShape>>> Shapes;
    int NextShapeId = 1;
    int ShapeCount = 0;           // running count of shapes added
    std::vector<std::unique_ptr<TQBlock>> Blocks;

    // ---- Mouse tools state ---------------------------------------------------------------------------
    int ToolMode = 0;             // active tool, written by the host
    bool KeepToolMode = false;    // false: finishing a tool returns ToolMode to 0
    bool DeleteKeyEnabled = false;
    bool FollowVessel = true;     // the host's follow command; the control does not read it
    bool DrawingActive = false;
    bool PointPending = false;
    bool IgnoreNextClick = false;
    double AnchorX = 0;           // last accepted click of the tool in progress
    double AnchorY = 0;
    double HoverX = 0;            // live end of the rubber band
    double HoverY = 0;
    TPoint LastMousePos;
    bool Panning = false;
    bool DragZooming = false;
    TPoint DragOrigin;            // pixel reference of the pan and dynamic-zoom drags
    std::unique_ptr<TQPolyline> PendingPolyline; // being clicked; not in Shapes until finished
    double LastDownX = 0;         // world point of the last mouse-down
    double LastDownY = 0;

    // ---- Grid ----------------------------------------------------------------------------------------
    bool GridVisible = false;
    bool GridAutoScale = true;    // 1-2-5 step from the world width instead of the fixed steps
    double GridSpacingX = 100;    // fixed steps, world units
    double GridSpacingY = 100;
    TColor GridColor = clSilver;
    int GridOrder = 0;            // 0 under the shapes, 1 over them, other values no grid

    // ---- Selection -----------------------------------------------------------------------------------
    std::vector<long> SelectedIds; // in selection order; may repeat ids and hold ids of deleted shapes

    // ---- Painting ------------------------------------------------------------------------------------
    TColor BackColor = clWhite;   // set through SetBackColor
    std::unique_ptr<TBitmap> BackBuffer; // background, grid and shapes between rebuilds
    bool Dirty = true;            // the next Paint rebuilds BackBuffer
    // A selection changed without the drawing changing; the next Paint rebuilds BackBuffer like Dirty,
    // so the red highlight always shows.
    bool SelectionChanged = false;

    // ---- Overlays ------------------------------------------------------------------------------------
    bool Measuring = false;
    double MeasureStartX = 0;
    double MeasureStartY = 0;
    double MeasureEndX = 0;
    double MeasureEndY = 0;
    double MeasureDistance = 0;
    double MeasureBearing = 0;
    std::vector<DepthLabel> DepthLabels; // oldest first
    bool DepthLabelsEnabled = true;
    double DepthLabelMinSpacing = 10.0; // world units
    UnicodeString DepthLabelFontName = "Arial";
    int DepthLabelFontSize = 12;
    TColor DepthLabelColor = clBlack;
    std::vector<EventLabel> EventLabels;
    double CurrentDepthHF = 0;    // metres
    double CurrentDepthLF = 0;
    bool CurrentDepthValid = false;
    double CurrentSpeed = 0;      // knots
    bool CurrentSpeedValid = false;
    bool CurrentDepthStale = false; // the depths are old: drawn grey
    bool CurrentSpeedStale = false; // the speed is old: drawn grey
    int DepthSpeedDisplayMode = 0; // corner of the depth and speed box, 0..3
    int GGAOverlayPosition = 0;    // corner of the GNSS status box, 0..3

    // ---- Events --------------------------------------------------------------------------------------
    TQShapeSelectedEvent OnShapeNumberSelected;
    TQWorldMouseMoveEvent OnWorldMouseMove;
    TQWorldMouseDownEvent OnWorldMouseDown;
    TQDrawBeginEvent OnDrawBegin;
    TQDrawBeginEvent OnDrawEnd;

    // ---- World and pixels (CanvasWorld.cpp) ----------------------------------------------------------
    // The client pixel of a world point: px = trunc((x - WorldLeft) * Width / w), py = trunc((WorldTop - y)
    // * Height / h), w and h the world width and height (an exactly empty span counts as 1).
    void WorldToScreen(double x, double y, int& px, int& py) const;
    // The transform WorldToScreen applies, for a pass that converts many points.
    TWorldTransform ScreenTransform() const;
    // The world point of a client pixel (a client size of 0 or less counts as 1).
    void ScreenToWorld(int px, int py, double& x, double& y) const;
    double GetWorldWidth() const;  // WorldRight - WorldLeft
    double GetWorldHeight() const; // WorldTop - WorldBottom
    int WorldToAbsX(double x) const;
    int WorldToAbsY(double y) const;
    // Stores the window as given (no check, no aspect fitting); Dirty; invalidates.
    void WorldSet(double left, double top, double right, double bottom);
    // Moves the window by (dx, dy) world units; Dirty; invalidates.
    void WorldPan(double dx, double dy);
    // Zooms by the scale 1 - factor (clamped to 0.1..10) about the world point (x, y), which stays under
    // the same pixel; the window takes the control's aspect. factor 0.1 shows 90 % of the width.
    void WorldZoom(int ignored, double factor, double x, double y);
    // Fits the window to the bounding boxes of the visible shapes plus 5 % on each side, at the control's
    // aspect; 0..1000 x 0..1000 when nothing counts.
    void WorldExtents();
    // After a size change: refits the window to the client's aspect about its centre; Dirty.
    void Resize() override;

    // ---- Colours and look-up (QuarexCanvas.cpp) ------------------------------------------------------
    // Sets the background; Dirty and an immediate repaint when it changed.
    void SetBackColor(TColor color);
    // The colour to draw `color` with on BackColor so that it stays visible: white for dark on dark,
    // black for pale on pale, black or white for a colour too close to the background, else `color`.
    TColor GetContrastColor(TColor color) const;
    TQLayer* FindLayer(int id) const;
    TQShape* FindShape(long id) const;
    // Id of the topmost visible shape within 5 pixels of the world point (layer visibility not considered);
    // -1 when none.
    long GetShapeAt(double x, double y) const;

    // ---- Painting (CanvasPaint.cpp) ------------------------------------------------------------------
    // Rebuilds BackBuffer when needed, copies it to the control, then draws the overlays.
    void Paint() override;
    // Sets Dirty and invalidates; does not paint synchronously.
    void Update() override;
    // Draws the shapes of the visible layers inside the window onto BackBuffer (or onto `canvas`): points
    // closer than 3 pixels to the last drawn one and sub-pixel shapes are dropped, texts go one per 60 x 60
    // pixel cell in a second pass, and at most 500 000 shapes are drawn.
    void DrawAllShapes();
    void DrawAllShapes(TCanvas* canvas);
    // Draws the grid lines, their labels and the red origin axes onto BackBuffer (or onto `canvas`).
    void DrawGrid();
    void DrawGrid(TCanvas* canvas);
    // The automatic grid step for `span` world units in about `divisions` steps: 1, 2, 5 or 10 times a
    // power of ten; 1 when either is 0 or less.
    static double NiceGridStep(double span, int divisions);

    // ---- Layers and fonts (CanvasLayers.cpp) ---------------------------------------------------------
    // Finds the layer by exact name or creates it with the next id; it becomes current. Returns its id.
    int LayerOpen(const UnicodeString& name);
    // Id of the first layer of that exact name, else -1.
    int LayerFindByName(const UnicodeString& name) const;
    // Mode 1 moves the shapes of layer `source` to layer `dest`; other modes change nothing. Dirty.
    void LayerCopy(int source, int dest, int mode);
    void LayerSelectShapes(int layer, bool add);
    void LayerDeselectShapes(int layer);
    // Parses "Name[,Size[,Styles]]" (styles: letters B and I in any case) into a new font table entry and
    // returns its index. The int is not used.
    int FontOpen(const UnicodeString& description, int unused = 0);
    void CadFontBehaviorReset();
    void LayerFontBehaviorReset(int layer);
    void ShapeFontBehaviorReset(long id);

    // Layer properties: getters give the listed default for a missing layer; setters do nothing for a
    // missing layer, else store and set Dirty. The pen colour and width also restyle the layer's shapes.
    int GetLayerAction(int layer) const;
    void SetLayerAction(int layer, int value);
    TColor GetLayerPenFg(int layer) const;
    void SetLayerPenFg(int layer, TColor value);
    int GetLayerPenWidth(int layer) const;
    void SetLayerPenWidth(int layer, int value);
    int GetLayerPenStyle(int layer) const;
    void SetLayerPenStyle(int layer, int value);
    TColor GetLayerBrushFg(int layer) const;
    void SetLayerBrushFg(int layer, TColor value);
    TColor GetLayerBrushBg(int layer) const;
    void SetLayerBrushBg(int layer, TColor value);
    TBrushStyle GetLayerBrushStyle(int layer) const;
    void SetLayerBrushStyle(int layer, TBrushStyle value);
    int GetLayerBrushMode(int layer) const;
    void SetLayerBrushMode(int layer, int value);
    bool GetLayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool value);

    // ---- Shape creation (CanvasShapeApi.cpp) ---------------------------------------------------------
    // Each returns the new shape's id; a layer id that matches no layer puts the shape on "Default". The
    // shape takes the layer's pen (and, for the filled kinds, its brush). Dirty; no repaint is requested.
    long DrawLine(double x1, double y1, double x2, double y2, int layer);
    long DrawCircle(double cx, double cy, double radius, int layer);
    // Corners (x1, y1) and (x2, y2).
    long DrawRectangle(double x1, double y1, double x2, double y2, int layer);
    long DrawPoint(double x, double y, int layer);
    // The ellipse in the box of the corners (x1, y1) and (x2, y2).
    long DrawTwoPointEllipse(double x1, double y1, double x2, double y2, int layer);
    // Start, middle and end point; shown as its two chords.
    long DrawThreePointArc(double x1, double y1, double x2, double y2, double x3, double y3, int layer);
    // A text in the canvas's default alignment. Font `fontIndex` of Fonts gives the face, size and style;
    // the bounds are those of Arial 10 until the text is next moved. An index outside Fonts keeps Arial 10.
    long TextAdd(int layer, const UnicodeString& text, double x, double y, int fontIndex);
    // Kind 6 when closed, else 5; -1 (and nothing consumed) for fewer than two points.
    long DrawPolyline(const TPointPairVector& points, int layer, bool closed);
    // As DrawPolyline, the vertices taken over as they are: a long track is not copied.
    long AddPolyline(TWorldPoints&& points, int layer, bool closed);
    // Always refused: -1.
    long ShapeAdd(int, int);

private:
    // The steps the creation methods share (CanvasShapeCreation.cpp).
    // What a new shape copies from its layer: the pen colour; the pen colour and width; those and the brush
    // colour and style; all of these and the pen style.
    enum class TLayerStyle { PenColor, Pen, PenAndBrush, PenBrushAndPenStyle };
    static void TakeLayerStyle(TQShape& shape, const TQLayer& layer, TLayerStyle style);
    // The layer a creation method puts its shape on: `layer` when it exists, else "Default", opened and
    // made current.
    TQLayer& CreationLayer(int layer);
    // Gives a new shape the next id and appends it to Shapes; ShapeCount, Dirty. Returns the id.
    long AppendNewShape(std::unique_ptr<TQShape> shape);
    // A new shape whose own fields are set goes on the layer CreationLayer chooses, gets its bounds, the next
    // id and the layer's `style`, and is appended. Returns the id.
    long AddCreatedShape(std::unique_ptr<TQShape> shape, int layer, TLayerStyle style);

public:

    // ---- Shape properties (CanvasShapeProperties.cpp) ------------------------------------------------
    // Getters give the listed default for an id that matches no shape (or a shape of another kind where a
    // property belongs to one kind); setters then do nothing. Setters set Dirty (except SetShapeNotes) and
    // never request a repaint.
    short GetShapeType(long id) const;                  // Kind; 0
    int GetShapePenWidth(long id) const;                // 1
    void SetShapePenWidth(long id, int value);
    TColor GetShapePenFg(long id) const;                // 0
    void SetShapePenFg(long id, TColor value);
    int GetShapePenStyle(long id) const;                // 0
    void SetShapePenStyle(long id, int value);
    TColor GetShapeBrushFg(long id) const;              // 0xFFFFFF
    void SetShapeBrushFg(long id, TColor value);
    int GetShapeBrushStyle(long id) const;              // 0
    void SetShapeBrushStyle(long id, int value);        // the low 8 bits are stored
    int GetShapeBrushMode(long id) const;               // 0
    void SetShapeBrushMode(long id, int value);
    int GetShapeOnLayer(long id) const;                 // -1
    bool GetShapeIsSelected(long id) const;             // false
    UnicodeString GetShapeText(long id) const;          // the free Text of any shape; empty
    void SetShapeText(long id, const UnicodeString& value);
    UnicodeString GetShapeNotes(long id) const;         // empty
    void SetShapeNotes(long id, const UnicodeString& value);
    long GetShapeZOrder(long id) const;                 // the stored number; 0
    void SetShapeZOrder(long id, long value);           // stores the number; the drawing order stays
    int GetShapeTextAlign(long id) const;               // texts only; 0
    void SetShapeTextAlign(long id, int value);
    int GetShapeTextJustify(long id) const;             // texts only; 0
    void SetShapeTextJustify(long id, int value);
    int GetShapePointSize(long id) const;               // points only; 0
    void SetShapePointSize(long id, int value);

    // ---- Shape editing (CanvasShapeEditing.cpp) ------------------------------------------------------
    // Transforms are in world units and degrees counter-clockwise; each sets Dirty when the shape exists.
    // Moves every selected shape by (dx, dy); Dirty even when none is selected.
    void ShapeSelectMoveDelta(double dx, double dy);
    // Id of the topmost visible shape at the world point, else -1.
    long ShapeHitTest(double x, double y) const;
    // Puts the shape on `layer` (which need not exist).
    void ShapeToLayer(long id, int layer);
    // Moves the shape to the end of Shapes (drawn last) or to its start (drawn first). Dirty, also when no
    // shape has the id; ZOrder is not changed.
    void ShapeToFront(long id);
    void ShapeToBack(long id);
    // to > 0: ShapeToFront; to < 0: ShapeToBack; 0: nothing.
    void ShapeZOrderJump(long id, long to);
    void ShapeTranslate(long id, double dx, double dy);
    // Factors sx, sy about the centre (cx, cy); the centre comes first here.
    void ShapeScale(long id, double cx, double cy, double sx, double sy);
    void ShapeRotate(long id, double degrees, double cx, double cy);
    // Mirrors across the vertical line x = cx (axis 0) or the horizontal line y = cy (axis 1); any other
    // axis leaves the geometry as it is (a scale by 1).
    void ShapeReflect(long id, int axis, double cx, double cy);
    // Vertex access of polylines (TQPolyline only, not the arcs of DrawThreePointArc): 0 or nothing when the
    // shape is no polyline or the index is out of range.
    double ShapePointGetX(long id, int index) const;
    double ShapePointGetY(long id, int index) const;
    void ShapePointSet(long id, int index, double x, double y);
    // Inserts before vertex `index`; index = vertex count appends.
    void ShapePointInsert(long id, int index, double x, double y);
    void ShapePointDelete(long id, int index);
    int ShapePointCount(long id) const;

    // ---- View methods of the programming interface (CanvasShapeEditing.cpp) --------------------------
    // Dirty and a repaint request; does not paint synchronously.
    void Refresh() override;
    // Kept for hosts written against the CAD control this one replaces; they do nothing.
    bool MetafileSave(const UnicodeString& fileName);
    bool MetafileToClipboard();
    void PrintView(int, const UnicodeString&);
    int ViewDialogShow(int, long);
    // A modal message naming this control and the one it replaces.
    void AboutBox();

    // ---- Mouse tools ---------------------------------------------------------------------------------
    // Mouse and keyboard (CanvasMouseTools.cpp). Each runs the inherited handler first (which raises the
    // class library's own events), then the tool of ToolMode; see the file for the state machine. Public
    // so that hosts and tests can drive the tools.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void DblClick() override;
    // A wheel step zooms about the world point under the mouse (screen position): forward shows 90 % of
    // the width, backward 110 %. Always handled, so the wheel never reaches the parents.
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    // The preview of the shape in progress, in XOR so it never hides the drawing (CanvasRubberBand.cpp).
    void DrawRubberBand(TCanvas* canvas);

private:
    // Steps of the mouse tools (CanvasMouseTools.cpp); (wx, wy) is the click in world units.
    void EndDrawingByRightClick(double wx, double wy);
    void SelectByClick(TShiftState Shift, double wx, double wy);
    void ToolClick(TPoint pixel, double wx, double wy);
    void StartTool(double wx, double wy);
    void StartPendingPolyline(double wx, double wy);
    void StorePendingPolyline();
    // Back to Engaged after a finished shape: PointPending false, anchor and hover at the origin.
    void ResetAnchor();
    // ToolMode back to 0 unless KeepToolMode.
    void ToolFinished();
    // The world window becomes the box of the two corners, fitted to the client's aspect about its centre.
    void ZoomToBox(double x1, double y1, double x2, double y2);
    // Sets the application-wide cursor, as the tools do (not the control's own).
    static void SetScreenCursor(TCursor cursor);

public:

    // ---- Deletion and selection ----------------------------------------------------------------------
    // Deletion (CanvasDeletion.cpp). Every deletion also removes the ids of the destroyed shapes from
    // SelectedIds and sets Dirty.
    // Destroys the shapes of `layer`, or of every layer for -1 (which also restarts ids at 1); repaints now.
    void CadClearShapes(int layer);
    void LayerClear(int layer); // CadClearShapes(layer)
    // Destroys the shapes of `layer` with no repaint request: for a host that redraws the layer at once and asks
    // for one repaint of the whole.
    void ReplaceLayerShapes(int layer);
    // Destroys the shapes whose layer has that exact name; repaints now.
    void CadClearShapesByLayerName(const UnicodeString& name);
    // Destroys the last shape with the id; no repaint request.
    void ShapeDelete(long id);
    // Three ways to destroy the selected shapes: repaint now; repaint request with ShapeCount counted down;
    // repaint request after rebuilding the list (which does nothing at all on an empty canvas).
    void CadClearSelectedShapes();
    void DeleteSelectedShapes();
    void ShapeSelectDelete();
    // Ends any interactive drawing: the half-drawn polyline is discarded, the cursor is reset.
    void ClearDrawingState();

    // Selection (CanvasSelection.cpp). The Selected flags and SelectedIds are kept side by side; SelectedIds
    // may list an id twice. A change of selection shows at the next paint (SelectionChanged).
    // Selects the shape `id` (appending it to SelectedIds even when listed); add false first clears the
    // selection. Dirty.
    void ShapeSelect(long id, bool add);
    // Clears the shape's flag and removes every entry of the id. Dirty.
    void ShapeDeselect(long id);
    // Selects every shape, appending every id without clearing SelectedIds first. Dirty.
    void CadSelectShapes();
    // Clears every flag and empties SelectedIds. Dirty.
    void CadDeselectShapes();
    // The same without setting Dirty and without a repaint request.
    void ClearSelection();
    // Selects, in drawing order, exactly the shapes on the listed layers; repaint request.
    void SelectShapesOnLayers(const std::vector<long>& layers);
    // Number of shapes whose Selected flag is set (not the length of SelectedIds).
    int SelectedShapeCount() const;
    // The ids of SelectedIds in order, duplicates included; no value (not an empty list) when it is empty.
    std::optional<std::vector<int32_t>> GetShapeSelectNumbers() const;
    // Even-odd test of the world point against the polygon (world units, strict comparisons); an empty
    // polygon contains nothing.
    static bool PointInPolygon(double x, double y, const std::vector<TWorldPoint>& polygon);
    // Selects the shapes of the listed layers that the polygon catches: a line by an end, a polyline by a
    // vertex, a point by itself, anything else by the centre of its bounds. Fewer than 3 vertices or no
    // layer: the selection is only cleared. Repaint request.
    void SelectShapesInPolygon(const std::vector<TWorldPoint>& polygon, const std::vector<long>& layers);
    // Selects the shapes of every layer but "Quarex_SelectPoly" that the polygon catches by one of their
    // characteristic points (ends, corners and centre, vertices, centre, anchor). Repaint request.
    void SelectAllShapesInPolygon(const std::vector<TWorldPoint>& polygon);
    // The vertices of the newest polyline of two or more vertices on "Quarex_Route" or "Quarex_SelectPoly"
    // (on any layer when neither exists); empty when there is none.
    TPointPairVector GetLastPolylinePoints() const;

private:
    // Flags the shape and appends its id to SelectedIds (CanvasSelection.cpp).
    void SelectShape(TQShape& shape);
    // Destroys every shape for which `doomed` holds, keeping the order of the others, and removes their ids
    // from SelectedIds; returns how many went (CanvasDeletion.cpp).
    int DestroyShapesWhere(const std::function<bool(const TQShape&)>& doomed);

public:

    // ---- Overlays (CanvasOverlays.cpp) ---------------------------------------------------------------
    // Live survey information drawn over the copied back buffer at every paint and never saved. The setters
    // invalidate and never set Dirty.
    // Draws, in order, the distance measure, the depth labels, the event labels, the depth and speed box and
    // the GNSS status box onto `canvas` (Paint passes the control's canvas after the rubber band).
    void DrawOverlays(TCanvas* canvas);
    // Starts the measure at the world point (x, y): start and end there, distance 0, bearing kept.
    void StartDistanceMeasure(double x, double y);
    // While measuring: the end becomes (x, y), shown with the caller's distance (metres) and bearing (degrees).
    void UpdateDistanceMeasure(double x, double y, double distance, double bearing);
    void EndDistanceMeasure();
    // While measuring: a red circle about the start through the end, a red dot at the start, a blue line
    // with a cross at the end, and a yellow label with the distance ("1234.50 m") over the bearing ("45.0°").
    void DrawDistanceOverlay(TCanvas* canvas);
    // The GNSS status line (GGAStatusText) in a rounded box coloured by GGAFixQuality, in the corner of
    // GGAOverlayPosition; nothing when the status is empty.
    void DrawGGAOverlay(TCanvas* canvas);
    // Whether the client pixel (x, y) lies in the GNSS status box as drawn, edges included; false when there
    // is no box. Measures with the control's own canvas.
    bool IsPointInGGAOverlay(int x, int y);
    // Adds a depth label at the world point (x, y), depth in metres, unless a stored one lies less than
    // DepthLabelMinSpacing world units away; beyond 10000 labels the oldest 1000 go.
    void AddDepthLabel(double x, double y, double depth);
    void ClearDepthLabels();
    void SetDepthLabelSettings(bool enabled, double minSpacing, const UnicodeString& fontName, int fontSize,
                               TColor color);
    // Each label on or near the client, its depth with one decimal centred on its point.
    void DrawDepthLabelsOverlay(TCanvas* canvas);
    void AddEventLabel(double x, double y, int number, const String& note = String());
    void ClearEventLabels();
    // Each label on or near the client, its number centred on its point, bold, in the survey settings' size
    // and colour.
    void DrawEventLabelsOverlay(TCanvas* canvas);
    // Depths in metres (high and low frequency) and whether they are shown. A depth that is NaN is a frequency
    // that measured nothing, or that the sounder lacks: "---".
    void SetCurrentDepth(double depthHF, double depthLF, bool valid);
    // Speed in knots and whether it is shown.
    void SetCurrentSpeed(double knots, bool valid);
    // Whether the depths and the speed shown are old (their source silent, stopped or lost): drawn grey.
    void SetDepthSpeedStale(bool depthStale, bool speedStale);
    // "HF: 12.50 m  LF: 11.90 m  4.3 kn" in a white rounded box in the corner of DepthSpeedDisplayMode;
    // parts without a valid positive value are left out, nothing when no part is left; an old part on the
    // grey of old values, the whole box grey when all it shows is old.
    void DrawCurrentDepthOverlay(TCanvas* canvas);
    // Does nothing: the speed is part of the depth and speed box.
    void DrawCurrentSpeedOverlay(TCanvas* canvas);
    // The corners cycle 0, 1, 2, 3, 0.
    void ToggleDepthSpeedDisplayMode();
    void ToggleGGAOverlayPosition();

    // ---- XYZ import (XyzReader.cpp) ------------------------------------------------------------------
    // Reads a text file of "x y z" lines (see ReadXyzPoints in canvas/XyzReader.h) and appends one shape per
    // point after the existing shapes, each with LayerId `layer` as given (not looked up) and coloured by
    // DepthRampColor over zMin..zMax (both exactly 0: the file's own z range). When the points form a regular
    // grid (XyzPointsFormGrid) each becomes a filled TQRectangle of the grid spacing centred on it, else a
    // one-pixel TQPoint; pen width 0. Then Dirty and WorldExtents. True when shapes were added; false, with the
    // canvas unchanged, when the file cannot be opened, holds no point or more than MaxXyzPoints, or memory
    // runs out.
    bool XYZLoad(const UnicodeString& fileName, int layer, double zMin, double zMax);

    // ---- DXF export (DxfWriter.cpp) ------------------------------------------------------------------
    // Writes the drawing as an AutoCAD R12 ASCII DXF file (AC1009, CR LF line ends): HEADER with the world
    // window as the extents, a LAYER table of the layers the shapes use (hidden shapes included), and the
    // visible lines, circles, points, texts, rectangles, ellipses (as circles) and open or closed polylines
    // as entities; other kinds are left out. Numbers have six decimals and '.' whatever the locale. The file
    // is replaced only when all of it was written: false, with any previous file kept, when it cannot be.
    // The canvas is not changed.
    bool DXFSave(const UnicodeString& fileName) const;

    // ---- Project file (ProjectFile.cpp) --------------------------------------------------------------
    // Writes the drawing (world window, layer names, shapes in drawing order) as an .xqm project file: the
    // magic "XQM1" and the zlib-compressed keyword text. The file is replaced only when all of it was
    // written; on failure the previous file stays and the result is false, errno saying why (EFBIG for a
    // drawing whose text is more than ProjectTextLimit, so that whatever is saved opens again). The int
    // is not used (callers -1). `progress` (when given) is told how far the file is written, from 0 to 1, on
    // the thread that saves.
    bool CadSave(const UnicodeString& fileName, int unused, const TReadProgress& progress = {});
    // Reads a project file, compressed or plain keyword text. Mode 0 replaces the drawing; any other mode
    // adds the file's layers (by name) and shapes to it. False, with the canvas unchanged, when the file is
    // missing, unreadable, its stream damaged, it is neither a frame nor text (binary), or a record of it
    // cannot be read (TProjectReader: a project loads whole or not at all). The two ints are not used.
    // `progress` (when given) is told how far the drawing is read, from 0 to 1, every few thousand records.
    bool CadLoad(const UnicodeString& fileName, int unused1, int unused2, int mode,
                 const TReadProgress& progress = {});
    // Why the last CadLoad returned false, in words for the user: the system's reason or what is wrong with
    // the file ("Line 12: ..." for a record).
    UnicodeString LoadFailure;
    // Largest keyword text CadSave writes and CadLoad reads: one bound on both sides, so that whatever is
    // saved opens again.
    size_t ProjectTextLimit = MaxProjectTextSize;

    // ---- DXF import (DxfReader.cpp, DxfBlocks.cpp) -------------------------------------------------
    // Imports an ASCII DXF file into the layer "_dxf_" + the file's name (without folders), which is created
    // or emptied, made visible, locked and current; the file's own layer names are not kept. Reads the layer
    // table (the import layer's pen colour), the blocks (kept in Blocks for the canvas's lifetime, but drawn
    // only by the INSERTs of their own import) and the entities, then fits the view to every visible shape.
    // True when at least one shape was added; false for a missing or unreadable file, a binary drawing or a file
    // without ENTITIES section (each with a message), no shape added, or a failure on the way (too many lines from blocks, out of
    // memory): then nothing of the import stays, the import layer keeps its earlier shapes and no refit.
    // `progress` (when given) is told how far the entities are read, from 0 to 1, every few thousand of them.
    bool DXFLoad(const UnicodeString& fileName, const TReadProgress& progress = {});
    bool DXFLoadReplace(const UnicodeString& fileName, const TReadProgress& progress = {}); // DXFLoad
    // The layer of every DXF layer name: the import layer (DxfLayerId); the name is not used.
    int GetOrCreateDXFLayer(const std::string& layerName) const;
    // The first block stored under exactly that name, null when none.
    TQBlock* FindBlock(const UnicodeString& name) const;

private:
    friend class TProjectReader; // creates shapes as the drawing operations do (ProjectReader.cpp)
    friend class TDxfReader;     // appends the shapes of a DXF import (DxfReader.cpp)
};
