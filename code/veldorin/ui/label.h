#ifndef UI_LABEL_H
#define UI_LABEL_H
//------------------------------------------------------------------------------
//  UI::Label
//
//  An element whose node is drawn exactly while the element is visible.
//------------------------------------------------------------------------------
#include "ui/element.h"

namespace UI
{
class Label : public Element
{
    VL_DECLARE_FACTORY(Label)
public:
    Label();
    virtual ~Label();

    /// the node's active flag follows the visibility
    void OnRender() override;
};
}
#endif
