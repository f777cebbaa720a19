//------------------------------------------------------------------------------
//  db/attributecontainer.cc
//------------------------------------------------------------------------------
#include "db/attributecontainer.h"

namespace Db
{
AttributeContainer::AttributeContainer() :
    attrs(32, 64)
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

void AttributeContainer::SetRowAttrs(const Attribute* cells, int num)
{
    n_assert(cells || (0 == num));
    const int numBefore = this->attrs.Size();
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
        this->SetAttrAt(attrIndex, cell);
    }
}

void AttributeContainer::SetAttrAt(int attrIndex, const Attribute& attr)
{
    if (-1 == attrIndex)
    {
        this->attrs.Append(attr);
        return;
    }
    n_assert2(attr.GetType() == this->attrs[attrIndex].GetType(), attr.GetName().Get());
    if (attr.IsEmpty())
    {
        // an empty value would wipe a stored one without anyone noticing
        n_assert_failed("!this->IsEmpty()", __FILE__, __LINE__);
    }
    this->attrs[attrIndex] = attr;
}
}
