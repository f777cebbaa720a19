#ifndef N_GUITEXTTABLE_H
#define N_GUITEXTTABLE_H
//------------------------------------------------------------------------------
//  nGuiTextTable: a grid of text cells drawn column by column: each column
//  has a colour, an alignment and a width (a fraction of the text area, the
//  table less its border on the left and the right); every row is one line
//  of the font high. The owner sets the size, the columns and the cells.
//------------------------------------------------------------------------------
#include "gui/nguiformlayout.h"
#include "gui/nguitextlabel.h"
#include "mathlib/vector4.h"

class nFont2;

class nGuiTextTable : public nGuiFormLayout
{
public:
    nGuiTextTable();

    bool Render() override;
    /// the height follows the rows
    void OnShow() override;

    /// empties every cell; the columns get white, left and an equal share
    void SetDimensions(int numColumns, int numRows);
    int GetNumColumns() const { return this->numColumns; }
    int GetNumRows() const { return this->numRows; }
    /// a column outside the table is refused with a message
    void SetColumnAttrs(int column, const vector4& color, nGuiTextLabel::Alignment align, float width);
    /// a cell outside the table is refused with a message
    void SetCell(int column, int row, const char* text);
    /// empty for a cell outside the table
    const char* GetCell(int column, int row) const;
    /// the font is looked up again at the next use
    void SetFont(const char* name);
    const char* GetFont() const { return this->fontName.Get(); }
    void SetBorder(float b) { this->border = b; }
    float GetBorder() const { return this->border; }
    /// the height of a capital X in the font
    float GetLineHeight();

protected:
    ~nGuiTextTable() override;

    struct Column
    {
        vector4 color = vector4(1.0f, 1.0f, 1.0f, 1.0f);
        nGuiTextLabel::Alignment align = nGuiTextLabel::Left;
        float width = 0.0f;
    };

    /// the font of fontName and the line height; fatal for an unknown font
    nFont2* ValidateFont();
    bool IsCell(int column, int row) const;

    nRef<nFont2> refFont;
    float lineHeight;
    nString fontName;
    float border;
    int numColumns;
    int numRows;
    nArray<Column> columns;
    /// column by column: cell (c, r) at c * numRows + r
    nArray<nString> cells;
};

#endif
