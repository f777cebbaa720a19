//------------------------------------------------------------------------------
//  vfx/bank.cc
//------------------------------------------------------------------------------
#include "vfx/bank.h"
#include "xml/nxmltable.h"

VL_IMPLEMENT_FACTORY(VFX::Bank, Foundation::RefCounted)

namespace VFX
{
Bank::Bank() :
    effects(0, 16)
{
}

Bank::~Bank()
{
    // A bank dropped without Close still closes its spreadsheet here.
    if (this->xmlSpreadSheet.IsOpen())
    {
        this->xmlSpreadSheet.Close();
    }
}

void Bank::SetFilename(const nString& name)
{
    // An empty name stops the program rather than being stored.
    if (!name.IsValid())
    {
        n_fatal_error("VFX::Bank::SetFilename(): got no filename!");
    }
    this->filename = name;
}

bool Bank::Open()
{
    this->xmlSpreadSheet.SetFilename(this->filename);
    // a workbook without a worksheet is no table either
    if (!this->xmlSpreadSheet.Open() || (0 == this->xmlSpreadSheet.NumTables()))
    {
        // A failed read is fatal, so Open returns true whenever it returns at all.
        n_fatal_error("VFX::Bank::Open(): failed to load '%s'", this->filename.Get());
    }
    nXmlTable* table = this->xmlSpreadSheet.GetTableAt(0);
    const int numRows = table->NumRows();
    // Row 0 holds the column titles, so the table needs at least that row, and effects are read
    // from row 1 on.
    n_assert(numRows >= 1);
    // The Hotspot column is checked once, and without it every row gets a hotspot of 0.
    const bool hasHotspot = table->HasColumn("Hotspot");
    for (int row = 1; row < numRows; row++)
    {
        const nString& name = table->Cell(row, "Name");
        const nString& file = table->Cell(row, "File");
        const float duration = table->Cell(row, "Timeout").AsFloat();
        const float hotspot = hasHotspot ? table->Cell(row, "Hotspot").AsFloat() : 0.0f;
        // A duplicate name asserts in AddEffect, and a row with an empty File cell is skipped
        // there.
        this->AddEffect(name, file, duration, hotspot);
    }
    return true;
}

void Bank::Close()
{
    if (this->xmlSpreadSheet.IsOpen())
    {
        this->xmlSpreadSheet.Close();
    }
}

void Bank::AddEffect(const nString& effectName, const nString& file, float duration, float hotspot)
{
    n_assert(effectName.IsValid());
    n_assert(duration > 0.0);
    // Duplicates are checked before the empty-file test, so a name skipped for its empty file
    // stays free for a later row.
    n_assert(!this->FindEffect(effectName));
    if (file.IsEmpty())
    {
        return;
    }
    Ptr<GraphicsEffect> effect = GraphicsEffect::Create();
    effect->SetName(effectName);
    effect->SetResourceName(file);
    effect->SetDuration(duration);
    effect->SetHotspot(hotspot);
    this->effects.Append(effect);
}

GraphicsEffect* Bank::FindEffect(const nString& name) const
{
    n_assert(name.IsValid());
    // This is a linear scan that returns the first match in the order the templates were added.
    for (int i = 0; i < this->effects.Size(); i++)
    {
        if (this->effects[i]->GetName() == name)
        {
            return this->effects[i].get();
        }
    }
    return 0;
}

GraphicsEffect* Bank::CreateEffect(const nString& templateEffectName, const matrix44& transform)
{
    n_assert(templateEffectName.IsValid());
    const GraphicsEffect* tmpl = this->FindEffect(templateEffectName);
    if (!tmpl)
    {
        return 0;
    }
    // The copy takes the template's name, resource, duration and hotspot plus the given transform;
    // it has no entity, a start delay of 0 and is not started.
    GraphicsEffect* effect = GraphicsEffect::Create();
    effect->SetName(tmpl->GetName());
    effect->SetResourceName(tmpl->GetResourceName());
    effect->SetDuration(tmpl->GetDuration());
    effect->SetHotspot(tmpl->GetHotspot());
    effect->SetTransform(transform);
    return effect;
}
}
