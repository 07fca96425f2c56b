#pragma once
// One DXF import into the map canvas: the passes over the file (layer table, blocks, entities) and the
// handler of each entity kind. Built and run by TQuarexCanvas::DXFLoad; see QuarexCanvas.h for the result.
//
// Every entity is read with the pair loop of TDxfFile and becomes at most one shape (an INSERT as many lines
// as its block holds) on the import layer, appended in file order. The reader is two-dimensional: z values,
// thickness and extrusion are never read.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/DxfFile.h"
#include "canvas/QuarexCanvas.h"

// The codes every entity shares: the layer name (8) and the colour index (62, -1 when absent).
struct TDxfEntityStyle {
    std::string LayerName = "0";
    int ColorIndex = -1;
    // Takes code 8 or 62; false for any other code.
    bool Take(int code, std::string_view value);
};

// The text of a multiline text without its formatting codes: "\P" becomes a blank (the text shape is one
// line); "\L", "\l", "\O", "\o", "\K", "\k" and the braces of formatting groups go and their text stays;
// "\f", "\F", "\H", "\W", "\C", "\A", "\Q", "\T", "\p" and "\S" go with their argument up to and
// including the next ';' (or blank); "\\", "\{" and "\}" give the character. Any other byte is kept.
std::string StripMTextCodes(const std::string& text);

class TDxfReader {
public:
    // `progress` (when given) is told the part of the file read every few thousand entities.
    TDxfReader(TQuarexCanvas& canvas, TDxfFile& file, const TReadProgress& progress = {});

    // Runs the three passes after the check pass: layer table, blocks, entities. Returns the number of shapes
    // added. Throws std::length_error when the INSERTs would add more than MaxInsertedLines lines; the caller
    // then takes the import back.
    int ReadAll();

    // Most lines that the INSERTs of one import may add: a small file of many INSERTs of a block of many lines
    // would otherwise ask for a product of both counts of shapes.
    static constexpr int MaxInsertedLines = 2'000'000;

private:
    TQuarexCanvas& Canvas;
    TDxfFile& File;
    TReadProgress Progress;
    int ShapesAdded = 0;
    int InsertedLines = 0;
    // The blocks of this import start here in the canvas's block list: an INSERT draws only these, never a
    // block of the same name from an earlier drawing.
    size_t FirstBlock = 0;
    // The code page that the header names for the texts of an R12 drawing ($DWGCODEPAGE); 0 when it names none
    // or the drawing is of R2007 or later, whose texts are UTF-8.
    int TextCodePage = 0;

    // The record scan of the TABLES and BLOCKS passes: every record type after a code "0" goes to handle, which
    // returns true when it read the record's pairs (the next line is then the next type at once) and false
    // to go back to scanning. Ends at "ENDSEC" or the end of the file.
    // Pairs are read as pairs throughout, so a value "0" (a layer named 0) is never taken for a record start.
    void ScanRecords(const std::function<bool(std::string_view type)>& handle);
    void ReadHeader();
    // A TEXT's or MTEXT's value as UTF-8: in the drawing's code page, "\U+XXXX" escapes read.
    std::string TextValue(const std::string& value) const;
    void ReadLayerTable();
    void ReadBlocks();
    void ReadEntities();
    // Runs the handler of that entity type (not POLYLINE); false, having read nothing, for a type it does
    // not know.
    bool ReadEntity(std::string_view type);
    // Reads and drops the pairs of a record up to the "0" line that ends it.
    void SkipPairs();
    // The pair loop of an entity up to the "0" line that ends it: the codes of the style (8, 62) go to style,
    // every other pair to take.
    // A template, so that the handlers' lambdas are called directly, without a function object made per entity.
    template <class Take>
    void ReadEntityPairs(TDxfEntityStyle& style, Take&& take)
    {
        int code = 0;
        std::string_view value;
        while (File.ReadPair(code, value))
            if (!style.Take(code, value))
                take(code, value);
    }

    // The rules every entity handler shares (DxfReader.cpp).
    // The pen colour of an entity: the colour index's, else the import layer's (black without a layer).
    TColor PenColor(const TDxfEntityStyle& style) const;
    // The import layer's pen width, 1 without a layer.
    int LayerPenWidth() const;
    // The import layer's id, which every shape of the import carries.
    int TargetLayer(const TDxfEntityStyle& style) const;
    // Appends a shape whose geometry, layer and bounds are set: next id, end of the shape list, counted.
    void AddShape(std::unique_ptr<TQShape> shape);
    // Appends a shape whose geometry is set, on the import layer with the entity's pen colour and the layer's
    // pen width.
    void AddEntityShape(std::unique_ptr<TQShape> shape, const TDxfEntityStyle& style);
    // An empty polyline of the import layer, kind 6 when closed else 5, with the entity's pen colour.
    std::unique_ptr<TQPolyline> NewPolyline(const TDxfEntityStyle& style, bool closed) const;

    // Entity handlers: entered just after the type line, they leave just after the "0" line that ends the
    // entity.
    void ReadLine();         // DxfCurves.cpp
    void ReadCircle();
    void ReadArc();
    void ReadEllipse();
    void ReadSolid();        // DxfSolids.cpp: SOLID and TRACE
    void ReadPoint();
    void ReadSpline();
    void ReadText();         // DxfText.cpp
    void ReadMText();
    // Appends the text shape of a TEXT or MTEXT whose text is final (decoded, without codes); nothing for an
    // empty text.
    void AddText(const TDxfEntityStyle& style, const std::string& text, double x, double y, double height,
                 double rotation);
    void ReadLwPolyline();   // DxfPolylines.cpp
    // Reads the POLYLINE and its VERTEX records; nextType is the type of the record after them (normally
    // SEQEND), whose type line it has read. False when the file ended first.
    bool ReadPolyline(std::string_view& nextType);
    void ReadInsert();       // DxfBlocks.cpp
    // The first block of this import of that name; null when it has none.
    const TQBlock* FindImportBlock(const UnicodeString& name) const;
    // The blocks pass's records (DxfBlocks.cpp).
    std::unique_ptr<TQBlock> ReadBlockHeader();
    std::unique_ptr<TQLine> ReadBlockLine();
    // The pairs of a LINE: its ends (10, 20 and 11, 21) into line, the style's codes into style (DxfCurves.cpp).
    void ReadLinePairs(TQLine& line, TDxfEntityStyle& style);
    // The polyline of both polyline handlers from their vertex lists; nothing for fewer than two vertices.
    void AddPolyline(const TDxfEntityStyle& style, bool closed, const std::vector<TWorldPoint>& vertices);
    // The vertices of the polyline being read, kept from one polyline to the next so that its room is reused.
    std::vector<TWorldPoint> Vertices;
};
