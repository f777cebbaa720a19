//------------------------------------------------------------------------------
//  XML spreadsheets: the bytes as a workbook file, read into tables.
//
//  A file that is no XML, or a worksheet without a table, ends the program
//  on purpose (data files are trusted); those inputs stop after the same
//  check here, so the fuzzer spends its time on the tables.
//------------------------------------------------------------------------------
#include "fuzzenv.h"

#include "file/nfileserver2.h"
#include "xml/nxmlspreadsheet.h"
#include "xml/nxmltable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzenv::Kernel();
    const std::string path = fuzzenv::WriteInput("book.xml", data, size);
    if (!fuzzenv::ReadableWorkbook(path))
    {
        return 0;
    }
    nXmlSpreadSheet sheet;
    sheet.SetFilename(path.c_str());
    sheet.Open();
    for (int t = 0; t < sheet.NumTables(); t++)
    {
        nXmlTable* table = sheet.GetTableAt(t);
        sheet.FindTable(table->GetName());
        for (int r = 0; r < table->NumRows(); r++)
        {
            for (int c = 0; c < table->NumColumns(); c++)
            {
                table->Cell(r, c).Length();
            }
        }
    }
    sheet.Close();
    return 0;
}
