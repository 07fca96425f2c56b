#pragma once
// The DXF preview lists as compact columns: each list is a TStrings whose rows are made from a number when
// asked for, so a drawing of millions of vertices takes about 22 bytes a vertex instead of four strings.
// A row put in as text is kept as what every reader of it makes of that text: a coordinate that is not a
// number is 0, an entity number that is not an integer -1; a kind is kept as it stands.
#include <cstdint>
#include <vector>

#include "platform/os/LargeBlocks.h"
#include "platform/vcl/StringList.h"

// One column of rows of type T behind the list interface; a descendant says how a row reads as text and
// how a text becomes a row.
template <class T>
class TCadColumn : public TStrings {
public:
    int GetCount() const override { return static_cast<int>(FRows.size()); }
    String Get(int index) const override { return RowText(FRows[CheckedIndex(index, FRows.size())]); }
    void Insert(int index, const String& s) override
    {
        FRows.insert(FRows.begin() + CheckedIndex(index, FRows.size() + 1), RowOf(s));
    }
    void Delete(int index) override { FRows.erase(FRows.begin() + CheckedIndex(index, FRows.size())); }
    void Clear() override { FRows.clear(); }

    void Append(T row) { FRows.push_back(row); }
    void Reserve(size_t rows) { FRows.reserve(rows); }
    // Row i without a range check, for the loops over 0..Count()-1.
    T Row(int index) const { return FRows[static_cast<size_t>(index)]; }
    void SwapRows(TCadColumn& other) noexcept { FRows.swap(other.FRows); }

protected:
    virtual String RowText(T row) const = 0;
    virtual T RowOf(const String& text) = 0;

private:
    static size_t CheckedIndex(int index, size_t limit)
    {
        if (index < 0 || static_cast<size_t>(index) >= limit)
            IndexError(index);
        return static_cast<size_t>(index);
    }

    std::vector<T, TLargeBlockAllocator<T>> FRows;
};

// x or y of each vertex, kept at full precision; a row reads as fixed-point text with three decimals.
class TCadCoordinateList : public TCadColumn<double> {
protected:
    String RowText(double row) const override;
    double RowOf(const String& text) override;
};

// The kinds a reader draws or exports; any other text is carried under a number of its own.
enum TCadKind : std::uint16_t { ckPoint, ckLine, ckPolygon };

class TCadKindList : public TCadColumn<std::uint16_t> {
public:
    TCadKindList();
    void Swap(TCadKindList& other) noexcept;

protected:
    String RowText(std::uint16_t row) const override;
    // The number of a kind text, made known on first use. A list knows at most 65,536 texts; a further one
    // raises EStringListError.
    std::uint16_t RowOf(const String& text) override;

private:
    std::vector<String> FTexts;
};

// The entity number of each vertex as decimal text.
class TCadIdList : public TCadColumn<std::int32_t> {
protected:
    String RowText(std::int32_t row) const override;
    std::int32_t RowOf(const String& text) override;
};

// A preview list text as a number: a coordinate that is not a number is 0, an entity number that is not an
// integer -1.
double CadNumber(const String& text);
int CadEntityNumber(const String& text);
