//------------------------------------------------------------------------------
//  db/attributecontainer.cc
//------------------------------------------------------------------------------
#include "db/attributecontainer.h"

#include <utility>

namespace Db
{
// 16 slots stay below the allocator's large requests, which would sweep its
// lists of freed small blocks on every entity made; growth moves values
AttributeContainer::AttributeContainer() :
    attrs(16, 16)
{
}

int AttributeContainer::FindAttrIndex(const Attr::AttributeID& attrId) const
{
    const int num = this->attrs.Size();
    for (int i = 0; i < num; i++)
    {
        // an empty attribute without an id never matches, even the invalid id
        const Attribute& attr = this->attrs[i];
        if (attr.IsValid() && (attr.GetAttributeID() == attrId))
        {
            return i;
        }
    }
    return -1;
}

const Attribute& AttributeContainer::GetAttr(const Attr::AttributeID& attrId) const
{
    n_assert(attrId.IsValid());
    const int attrIndex = this->FindAttrIndex(attrId);
    if (-1 == attrIndex)
    {
        n_fatal_error("Db::AttributeContainer::GetAttr(): attr '%s' not found!", attrId.GetName().Get());
    }
    return this->attrs[attrIndex];
}

void AttributeContainer::SetAttr(const Attribute& attr)
{
    this->SetAttrAt(this->FindAttrIndex(attr.GetAttributeID()), attr);
}

void AttributeContainer::SetAttr(Attribute&& attr)
{
    const int attrIndex = this->FindAttrIndex(attr.GetAttributeID());
    this->SetAttrAt(attrIndex, std::move(attr));
}

void AttributeContainer::SetMatrix44(const Attr::Matrix44AttributeID& attrId, const matrix44& val)
{
    const int attrIndex = this->FindAttrIndex(attrId);
    if (-1 == attrIndex)
    {
        this->attrs.Append(Attribute(attrId, val));
        return;
    }
    // a moving entity's transform changes every frame: no new matrix block
    this->attrs[attrIndex].SetMatrix44(val);
}

void AttributeContainer::SetRowAttrs(const Attribute* cells, const char* const* texts, int num)
{
    n_assert(cells || (0 == num));
    const int numBefore = this->attrs.Size();
    if (numBefore + num > this->attrs.Capacity())
    {
        // room for the whole row at once: growing step by step would move
        // the values already taken
        this->attrs.GrowTo(numBefore + num);
    }
    for (int c = 0; c < num; c++)
    {
        const Attribute& cell = cells[c];
        if (!cell.IsValid())
        {
            continue;
        }
        int attrIndex = -1;
        for (int i = 0; (i < numBefore) && (-1 == attrIndex); i++)
        {
            const Attribute& attr = this->attrs[i];
            if (attr.IsValid() && (attr.GetAttributeID() == cell.GetAttributeID()))
            {
                attrIndex = i;
            }
        }
        const char* text = texts ? texts[c] : nullptr;
        if ((nullptr == text) || !cell.IsEmpty())
        {
            this->SetAttrAt(attrIndex, cell);
        }
        else if (-1 == attrIndex)
        {
            this->attrs.Append(Attribute(cell.GetAttributeID()));
            this->attrs.Back().SetFromString(text);
        }
        else if (!this->attrs[attrIndex].HoldsText(text))
        {
            Attribute value(cell.GetAttributeID());
            value.SetFromString(text);
            this->SetAttrAt(attrIndex, std::move(value));
        }
    }
}

void AttributeContainer::SetAttrAt(int attrIndex, const Attribute& attr)
{
    if (-1 == attrIndex)
    {
        this->attrs.Append(attr);
        return;
    }
    this->CheckReplacement(attrIndex, attr);
    // a row read back over the values an entity was made with rewrites
    // many of them unchanged: a text or matrix then keeps its copy
    if (!this->attrs[attrIndex].IsSameAs(attr))
    {
        this->attrs[attrIndex] = attr;
    }
}

void AttributeContainer::SetAttrAt(int attrIndex, Attribute&& attr)
{
    if (-1 == attrIndex)
    {
        this->attrs.Append(std::move(attr));
        return;
    }
    this->CheckReplacement(attrIndex, attr);
    this->attrs[attrIndex] = std::move(attr);
}

void AttributeContainer::CheckReplacement(int attrIndex, const Attribute& attr) const
{
    n_assert2(attr.GetType() == this->attrs[attrIndex].GetType(), attr.GetName().Get());
    if (attr.IsEmpty())
    {
        // an empty value would wipe a stored one without anyone noticing
        n_assert_failed("!this->IsEmpty()", __FILE__, __LINE__);
    }
}
}
