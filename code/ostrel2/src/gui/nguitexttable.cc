//------------------------------------------------------------------------------
//  nGuiTextTable
//------------------------------------------------------------------------------
#include "gui/nguitexttable.h"
#include "gfx2/nfont2.h"
#include "gfx2/ngfxserver2.h"
#include "gui/nguiserver.h"
#include "resource/nresourceserver.h"

// Lays out strings in a grid of columns and rows and draws them inside a form layout.
// SetDimensions rebuilds the column attributes and one string per cell, stored column by column.
// SetColumnAttrs and SetCell then fill them in. The font is looked up lazily, and the line height
// is measured from it at lookup time. OnShow uses that height to fix the table's height, and
// Render walks the columns left to right, drawing each cell in its own rectangle before the
// layout's children.
N_IMPLEMENT_CLASS(nGuiTextTable, "nguiformlayout")

nGuiTextTable::nGuiTextTable() :
    lineHeight(0.0f),
    fontName("GuiSmall"),
    border(0.005f),
    numColumns(0),
    numRows(0),
    columns(4, 4),
    cells(16, 16)
{
}

nGuiTextTable::~nGuiTextTable()
{
}

void nGuiTextTable::SetDimensions(int cols, int rows)
{
    // Negative sizes are logged and ignored, and the table keeps its current cells.
    if ((cols < 0) || (rows < 0))
    {
        n_log_print("nGuiTextTable::SetDimensions(): '%s' keeps %d x %d cells, %d x %d is no table\n",
                    this->GetName(), this->numColumns, this->numRows, cols, rows);
        return;
    }
    this->numColumns = cols;
    this->numRows = rows;
    // Every call discards all cell texts and column attributes, even when the size does not
    // change. Zero columns or rows leaves an empty table.
    this->columns.Clear();
    this->cells.Clear();
    for (int c = 0; c < cols; c++)
    {
        Column column;
        // Columns start out with equal shares, so four columns get 0.25 of the width each.
        column.width = 1.0f / float(cols);
        this->columns.Append(column);
        // Cells are stored column-major at column * numRows + row. With three rows, cell (2, 1) is
        // entry 7.
        for (int r = 0; r < rows; r++)
        {
            this->cells.Append(nString());
        }
    }
}

bool nGuiTextTable::IsCell(int column, int row) const
{
    return (column >= 0) && (column < this->numColumns) && (row >= 0) && (row < this->numRows);
}

void nGuiTextTable::SetColumnAttrs(int column, const vector4& color, nGuiTextLabel::Alignment align, float width)
{
    if ((column < 0) || (column >= this->numColumns))
    {
        n_log_print("nGuiTextTable::SetColumnAttrs(): '%s' has no column %d (it has %d)\n", this->GetName(), column,
                    this->numColumns);
        return;
    }
    Column& c = this->columns[column];
    c.color = color;
    c.align = align;
    // width is a share of the drawable width. Nothing checks that the columns' shares add up to 1.
    c.width = width;
}

void nGuiTextTable::SetCell(int column, int row, const char* text)
{
    if (!this->IsCell(column, row))
    {
        n_log_print("nGuiTextTable::SetCell(): '%s' has no cell %d, %d (it has %d x %d)\n", this->GetName(), column,
                    row, this->numColumns, this->numRows);
        return;
    }
    // A null text clears the cell to an empty string.
    this->cells[column * this->numRows + row] = text ? text : "";
}

const char* nGuiTextTable::GetCell(int column, int row) const
{
    // Asking for a cell outside the grid gives an empty string instead of failing.
    return this->IsCell(column, row) ? this->cells[column * this->numRows + row].Get() : "";
}

void nGuiTextTable::SetFont(const char* name)
{
    n_assert2(name, "a font name");
    this->fontName = name;
    // Dropping the font forces the next ValidateFont to look it up again and remeasure lineHeight.
    this->refFont.invalidate();
}

nFont2* nGuiTextTable::ValidateFont()
{
    if (!this->refFont.isvalid())
    {
        nResource* font = nResourceServer::Instance()->FindResource(this->fontName, nResource::Font);
        if (nullptr == font)
        {
            n_fatal_error("nGuiTextTable %s: Unknown font '%s'!", this->GetName(), this->fontName.Get());
        }
        this->refFont = static_cast<nFont2*>(font);
        nGfxServer2* gfx = nGfxServer2::Instance();
        nRef<nFont2> previous(gfx->GetFont());
        gfx->SetFont(this->refFont.get());
        // The line height is the height of "X" in this font. The graphics server's font is
        // restored afterwards, so measuring does not change what other widgets draw with.
        this->lineHeight = gfx->GetTextExtent(nString("X")).y;
        gfx->SetFont(previous.get_unsafe());
    }
    return this->refFont.get();
}

float nGuiTextTable::GetLineHeight()
{
    this->ValidateFont();
    return this->lineHeight;
}

void nGuiTextTable::OnShow()
{
    this->ValidateFont();
    // The height is fixed at rows times line height, while the width may range from 0 to 1. Five
    // rows at 0.02 give a height of 0.1.
    const float height = float(this->numRows) * this->lineHeight;
    this->SetMinSize(vector2(0.0f, height));
    this->SetMaxSize(vector2(1.0f, height));
    nGuiFormLayout::OnShow();
}

bool nGuiTextTable::Render()
{
    if (!this->shown)
    {
        return false;
    }
    nGuiServer* guiServer = nGuiServer::Instance();
    const rectangle screen = this->GetScreenSpaceRect();
    guiServer->DrawBrush(screen, this->defaultBrush);
    nGfxServer2::Instance()->SetFont(this->ValidateFont());

    // The border insets the columns only horizontally. Rows start at the very top of the table.
    const float areaLeft = screen.v0.x + this->border;
    const float areaWidth = (screen.v1.x - this->border) - areaLeft;
    float left = areaLeft;
    for (int c = 0; c < this->numColumns; c++)
    {
        const Column& column = this->columns[c];
        // Each column's right edge becomes the next column's left edge. With an area 0.4 wide and
        // shares of 0.25, each column is 0.1 wide.
        const float right = left + column.width * areaWidth;
        uint flags = nGfxServer2::ExpandTabs;
        switch (column.align)
        {
        case nGuiTextLabel::Center:
            flags |= nGfxServer2::Center;
            break;
        case nGuiTextLabel::Right:
            flags |= nGfxServer2::Right;
            break;
        // Unlike a text label, any alignment other than Center and Right draws left-aligned here.
        default:
            flags |= nGfxServer2::Left;
            break;
        }
        for (int r = 0; r < this->numRows; r++)
        {
            const float top = screen.v0.y + float(r) * this->lineHeight;
            const rectangle cell(left, top, right, top + this->lineHeight);
            guiServer->DrawText(this->cells[c * this->numRows + r].Get(), column.color, cell, flags);
        }
        left = right;
    }
    // The layout's children are drawn after the cells, on top of them.
    nGuiFormLayout::Render();
    return true;
}
