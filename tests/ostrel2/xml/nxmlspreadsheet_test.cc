/*
 * Tests nXmlSpreadSheet, which reads each worksheet of an XML workbook into an nXmlTable of text
 * cells, along with the table lookups by row, column index and column title. A fixture file under
 * fix: supplies three worksheets. Files written under tmp: cover a sheet with no name, a workbook
 * with no worksheet, skipped and far-off cell indices, and broken or missing files. Open, Close
 * and FindTable check the open flag, and Close drops all tables.
 */
#include "xmltest.h"

#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

namespace
{
/// the table's cells row by row, cells separated by "|", rows by newlines
std::string Grid(nXmlTable* table)
{
    // Each cell after the first of its row is preceded by "|", so two rows of two cells read
    // "a|b\nc|d\n".
    std::string s;
    for (int row = 0; row < table->NumRows(); row++)
    {
        for (int col = 0; col < table->NumColumns(); col++)
        {
            s += (col ? "|" : "") + std::string(table->Cell(row, col).Get());
        }
        s += "\n";
    }
    return s;
}
}

TEST_F(XmlTest, SpreadSheetReadsWorksheetsAsTextGrids)
{
    nXmlSpreadSheet sheet;
    sheet.SetFilename("fix:tables.xml");
    EXPECT_FALSE(sheet.IsOpen());
    ASSERT_TRUE(sheet.Open());
    EXPECT_TRUE(sheet.IsOpen());
    ASSERT_EQ(3, sheet.NumTables());

    nXmlTable* sounds = sheet.FindTable("Sounds");
    // FindTable returns the same pointer as index 0, so each table is held once and found by its
    // worksheet name.
    ASSERT_EQ(sheet.GetTableAt(0), sounds);
    EXPECT_EQ(4, sounds->NumRows()) << "the row with an empty first cell ends the table";
    EXPECT_EQ(3, sounds->NumColumns()) << "only first-row cells with data count";
    EXPECT_EQ("Name|File|Volume\n"
              "shot|sound:weapons/shot.wav|0.8\n"
              "caf\xE9||0.5\n"
              "5 ?|rich-text|1\n",
              Grid(sounds));
    EXPECT_EQ("File", sounds->Cell(0, 1));
    EXPECT_EQ("0.5", sounds->Cell(2, "Volume"));
    EXPECT_EQ(2, sounds->FindColIndex("Volume"));
    EXPECT_EQ(-1, sounds->FindColIndex("volume")) << "titles match exactly";
    EXPECT_TRUE(sounds->HasColumn("Name"));
    EXPECT_FALSE(sounds->HasColumn("Pitch"));
    // Cell returns a reference, so assigning to it changes the stored text.
    sounds->Cell(1, "Volume") = "0.9";
    EXPECT_EQ("0.9", sounds->Cell(1, 2));

    nXmlTable* unnamed = sheet.GetTableAt(1);
    EXPECT_EQ("", unnamed->GetName());
    EXPECT_EQ(0, unnamed->NumRows());
    EXPECT_EQ(0, unnamed->NumColumns());
    EXPECT_EQ(-1, unnamed->FindColIndex("Name"));

    nXmlTable* effects = sheet.FindTable("Effects");
    ASSERT_NE(nullptr, effects);
    EXPECT_EQ(0, effects->FindColIndex("Name")) << "the first of two equal titles";
    // Table names match case-sensitively as well.
    EXPECT_EQ(nullptr, sheet.FindTable("effects"));

    EXPECT_OSTREL_FATAL(sounds->Cell(1, "Pitch"), "nXmlTable::Cell: invalid column title 'Pitch'!");
    // Cells sit in one flat array of rows times columns: row 4, column 0 of a 3-column table is
    // index 4 * 3 + 0 = 12, one past the 12 cells of the 4 rows.
    EXPECT_OSTREL_FATAL(sounds->Cell(4, 0), "nFixedArray::operator\\[\\]: index out of bounds: 12, array size is 12");

    sheet.Close();
    EXPECT_FALSE(sheet.IsOpen());
    // Close drops the tables, and the sheet can be opened again from the same name.
    EXPECT_EQ(0, sheet.NumTables());
    // and again, for a second reader
    ASSERT_TRUE(sheet.Open());
    EXPECT_EQ(3, sheet.NumTables());
}

TEST_F(XmlTest, SpreadSheetEdgeFiles)
{
    nXmlSpreadSheet sheet;
    ASSERT_TRUE(sheet.Open()) << "no file name reads nothing";
    EXPECT_EQ(0, sheet.NumTables());
    sheet.Close();

    ASSERT_TRUE(testenv::WriteFile(At("empty.xml"), "<Workbook><Styles/></Workbook>"));
    sheet.SetFilename("tmp:empty.xml");
    ASSERT_TRUE(sheet.Open());
    EXPECT_EQ(0, sheet.NumTables());
    // A second Open while the sheet is open fails the assertion.
    EXPECT_OSTREL_FATAL(sheet.Open(), "!this->isOpen");
    sheet.Close();

    // cell positions outside the grid, however far, are skipped cells
    ASSERT_TRUE(testenv::WriteFile(At("index.xml"),
                                   "<Workbook><Worksheet><Table>"
                                   "<Row><Cell><Data>A</Data></Cell><Cell><Data>B</Data></Cell>"
                                   "<Cell><Data>C</Data></Cell></Row>"
                                   "<Row><Cell><Data>a</Data></Cell><Cell ss:Index=\"99999999999999999999\"><Data>x</Data>"
                                   "</Cell><Cell><Data>y</Data></Cell></Row>"
                                   "<Row><Cell ss:Index=\"0\"><Data>z</Data></Cell><Cell><Data>b</Data></Cell>"
                                   "<Cell><Data>c</Data></Cell></Row>"
                                   "<Row><Cell ss:Index=\"-99999999999999999999\"><Data>n</Data></Cell>"
                                   "<Cell ss:Index=\"3\"><Data>d</Data></Cell></Row>"
                                   "</Table></Worksheet></Workbook>"));
    sheet.SetFilename("tmp:index.xml");
    ASSERT_TRUE(sheet.Open());
    ASSERT_EQ(1, sheet.NumTables());
    // In row 2, x has a huge index and y follows it, both off the grid, so only a remains. In row
    // 3, the cell at index 0 is dropped, so b and c fill columns 0 and 1. In row 4, n is dropped
    // and d goes to the 1-based index 3, which is column 2.
    EXPECT_EQ("A|B|C\na||\nb|c|\n||d\n", Grid(sheet.GetTableAt(0)));
    sheet.Close();
    // Close and FindTable on a closed sheet fail the assertion.
    EXPECT_OSTREL_FATAL(sheet.Close(), "this->isOpen");
    EXPECT_OSTREL_FATAL(sheet.FindTable("x"), "this->isOpen");
}

TEST_F(XmlTest, SpreadSheetBadFilesNameTheFile)
{
    nXmlSpreadSheet missing;
    missing.SetFilename("tmp:missing.xml");
    EXPECT_OSTREL_FATAL(missing.Open(), "nXmlSpreadSheet failed to open file 'tmp:missing.xml'!");

    ASSERT_TRUE(testenv::WriteFile(At("broken.xml"), "<Workbook><Worksheet></Workbook>"));
    nXmlSpreadSheet broken;
    broken.SetFilename("tmp:broken.xml");
    // The parse error is reported first, then the open failure.
    EXPECT_OSTREL_FATAL(broken.Open(), "'tmp:broken.xml' is not well-formed XML: .*\n"
                                       "nXmlSpreadSheet failed to open file 'tmp:broken.xml'!");

    ASSERT_TRUE(testenv::WriteFile(At("notable.xml"), "<Workbook><Worksheet ss:Name=\"Sounds\"/></Workbook>"));
    nXmlSpreadSheet noTable;
    noTable.SetFilename("tmp:notable.xml");
    // A worksheet without a Table element is fatal, and the message names both the worksheet and
    // the file.
    EXPECT_OSTREL_FATAL(noTable.Open(), "nXmlSpreadSheet: worksheet 'Sounds' in file 'tmp:notable.xml' has no table!");
}
