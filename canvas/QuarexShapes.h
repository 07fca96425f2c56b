#pragma once
// The shapes of the map canvas. Each keeps its data in world units (y up), draws itself onto a canvas for a
// world window, tests whether a world point hits it, keeps its bounding box, and moves, scales and rotates.
// The canvas owns its shapes and always deletes them through a TQShape pointer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "canvas/CompactInt.h"
#include "canvas/CompactValue.h"
#include "canvas/ShapeExtras.h"
#include "canvas/ShapeMemory.h"
#include "canvas/ShapeString.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Types.h"

// A shape's kind in one byte that reads, compares and prints as the number it is.
class TShapeKind {
public:
    constexpr TShapeKind(int kind = 0) : FKind(static_cast<std::int8_t>(kind)) {}
    constexpr operator int() const { return FKind; }
    friend std::ostream& operator<<(std::ostream& out, TShapeKind kind) { return out << static_cast<int>(kind); }

private:
    std::int8_t FKind;
};

// The fields are ordered without holes, the small ints in a byte each, so that a point shape takes 88 bytes:
// a drawing holds millions of shapes. What few shapes set and nothing draws (TShapeExtras) is kept out of line.
class TQShape {
public:
    TQShape() = default;
    TQShape(const TQShape& other);
    TQShape& operator=(const TQShape& other);
    virtual ~TQShape();
    // Shapes live in the slots of ShapeMemory.h.
    static void* operator new(std::size_t bytes) { return AllocateShapeSlot(bytes); }
    static void operator delete(void* shape, std::size_t bytes) noexcept { FreeShapeSlot(shape, bytes); }

    double MinX = 0;           // bounding box in world units, kept by UpdateBounds
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
    int Id = 0;       // unique within the canvas
    TColor PenColor = clBlack;
    TColor BrushColor = clWhite;
    TCompactInt LayerId = 0;
    TShapeKind Kind;  // 1 rectangle, 3 line, 5/6/8/10 polyline, 10 arc, 11 text, 17 point, 19 circle, 20 ellipse
    TBrushStyle BrushStyle = bsClear;
    bool Selected : 1 = false; // selected shapes draw in red
    bool Visible : 1 = true;   // invisible shapes are neither drawn nor hit

protected:
    // The styles of a text shape (TQText makes them its own), here to share the byte of the bits above: the
    // fields of a text then fill the end of this class.
    bool Bold : 1 = false;
    bool Italic : 1 = false;
    bool OnLightBackground : 1 = true; // set by the canvas for each paint: luma above 128

private:
    bool FHasExtras : 1 = false; // the extras lie in a table beside the shapes under the shape's address
    bool FFreeTextIsCaption : 1 = false; // a text's free text is its caption, as a new label's is

public:
    TCompactInt PenWidth = 1;  // pixels
    TCompactInt PenStyle = 0;  // stored and saved; outlines are always solid

    // The attributes kept out of line: a shape without any reads the defaults of TShapeExtras.
    const TShapeExtras& Extras() const;
    // The shape's extras, made when it has none.
    TShapeExtras& EditExtras();
    // The free text of any shape, not what a text shape draws: among the shape's extras, but for a text whose
    // free text is its caption (a label made by TextAdd), which then follows the caption.
    std::string_view FreeText() const;
    void SetFreeText(std::string_view text);

    // Paints the shape for the world window (left, right, top, bottom) shown in width x height pixels.
    virtual void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
                      int height) const = 0;
    // Whether the world point (x, y) lies within tol world units of the shape.
    virtual bool HitTest(double x, double y, double tol) const = 0;
    virtual void UpdateBounds() = 0;
    // Each transform ends with UpdateBounds.
    virtual void Translate(double dx, double dy) = 0;
    // Scales about the world point (cx, cy): p -> c + (p - c) * s per axis.
    virtual void Scale(double sx, double sy, double cx, double cy) = 0;
    // Rotates about the world point (cx, cy), counter-clockwise for positive degrees.
    virtual void Rotate(double degrees, double cx, double cy) = 0;

protected:
    // Red when selected, else PenColor.
    TColor DrawColor() const;
    // The canvas pen gets the drawing colour, PenWidth and a solid style.
    void ApplyPen(TCanvas* canvas) const;
    // The canvas brush gets BrushColor and BrushStyle.
    void ApplyBrush(TCanvas* canvas) const;
    // The bounds of the box with the opposite corners (x1, y1) and (x2, y2).
    void SetBoxBounds(double x1, double y1, double x2, double y2);
    // The bounds of the square of half-side `half` world units about (x, y).
    void SetBoundsAround(double x, double y, double half);

    // A world point held in two of a shape's own fields, so that the transforms of the shapes defined by a
    // few points can move all of them alike.
    struct TPointRef {
        double& X;
        double& Y;
    };
    using TPointRefs = std::initializer_list<TPointRef>;
    // Each moves every point as the transform of the same name says, then calls UpdateBounds.
    void TranslatePoints(TPointRefs points, double dx, double dy);
    void ScalePoints(TPointRefs points, double sx, double sy, double cx, double cy);
    void RotatePoints(TPointRefs points, double degrees, double cx, double cy);

private:
    void ForgetExtras() noexcept;
};

// A marker of a fixed pixel size at a world point.
class TQPoint : public TQShape {
public:
    TQPoint() { Kind = 17; }
    TCompactInt Size = 3; // half-size in pixels before the pen width is added
    double X = 0;
    double Y = 0;
    double Value = 0;

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

class TQLine : public TQShape {
public:
    TQLine() { Kind = 3; }
    double X1 = 0;
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

class TQCircle : public TQShape {
public:
    TQCircle() { Kind = 19; }
    double CX = 0;
    double CY = 0;
    double Radius = 0; // world units

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

// Axis-parallel; also the cell of an XYZ grid (pen width 0, solid brush).
class TQRectangle : public TQShape {
public:
    TQRectangle() { Kind = 1; }
    bool Rounded = false;
    double X1 = 0; // two opposite corners
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;
    double Value = 0;           // z value of a grid cell
    double CornerRadius = 10.0; // world units

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

class TQEllipse : public TQShape {
public:
    TQEllipse() { Kind = 20; }
    double X1 = 0; // opposite corners of the ellipse's box
    double Y1 = 0;
    double X2 = 0;
    double Y2 = 0;

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

// A caption of a fixed point size anchored at a world point.
class TQText : public TQShape {
public:
    TQText() { Kind = 11; }
    using TQShape::Bold;
    using TQShape::Italic;
    // Whether the background the text is drawn on is light: a pale text turns black only on a light one; on a
    // dark one a white text stays white.
    using TQShape::OnLightBackground;
    TCompactInt FontIndex = 0; // font-table index given at creation
    TCompactInt Align = 0;     // 0 left, 1 centre, 2 right of the anchor
    TCompactInt Justify = 0;   // 0 top, 1 middle, 2 bottom at the anchor
    TCompactDouble<0> Angle;           // degrees counter-clockwise
    TCompactDouble<10> Height = 10.0;  // font size in points
    TCompactFontName FontName;
    double X = 0; // anchor
    double Y = 0;
    TShapeString Caption;

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};

// A polyline vertex in world units. Doubles, so that grid coordinates of millions of metres keep millimetres.
struct TWorldPoint {
    double X = 0;
    double Y = 0;
    friend constexpr bool operator==(const TWorldPoint&, const TWorldPoint&) = default;
};

// The vertices of a polyline, in the slots of the shapes.
using TWorldPoints = std::vector<TWorldPoint, TShapeSlotAllocator<TWorldPoint>>;

// Vertex lists compare by their vertices, wherever their memory comes from.
inline bool operator==(const TWorldPoints& a, const std::vector<TWorldPoint>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

class TPolylineDetail;

// Kinds 5 (open), 6 (closed polygon), 8 (smooth curve through the vertices), 10 (three-point arc).
class TQPolyline : public TQShape {
public:
    TQPolyline() { Kind = 5; }
    bool Closed = false;
    TWorldPoints Points; // the vertex count is Points.size()

    // Appends a vertex and widens the bounds to it: the bounds of the earlier vertices are taken as current.
    void AddPoint(double x, double y);
    // The coordinates of vertex i; 0 when i is out of range.
    double GetPointX(int i) const;
    double GetPointY(int i) const;
    // Replaces vertex i and updates the bounds; nothing when i is out of range.
    void SetPoint(int i, double x, double y);

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;

private:
    // The levels of a long open polyline for drawing, made at its first draw; dropped by AddPoint and
    // UpdateBounds, which every change of the vertices ends with.
    mutable std::shared_ptr<const TPolylineDetail> FDetail;
};

// An arc through three points, shown as its two chords.
class TQArc : public TQShape {
public:
    TQArc() { Kind = 10; }
    double X1 = 0; // start
    double Y1 = 0;
    double X2 = 0; // middle
    double Y2 = 0;
    double X3 = 0; // end
    double Y3 = 0;

    void Draw(TCanvas* canvas, double left, double right, double top, double bottom, int width,
              int height) const override;
    bool HitTest(double x, double y, double tol) const override;
    void UpdateBounds() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy, double cx, double cy) override;
    void Rotate(double degrees, double cx, double cy) override;
};
