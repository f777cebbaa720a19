//------------------------------------------------------------------------------
//  Form layout: attachment rules in their three passes, size limits, hidden
//  forms and the script commands.
//------------------------------------------------------------------------------
#include "guitest.h"

#include "gui/nguiformlayout.h"

namespace
{
// Prints a rectangle as v0.x v0.y v1.x v1.y, separated by spaces, so layouts can be compared as
// strings.
std::string RectText(const rectangle& r)
{
    return Num(r.v0.x) + " " + Num(r.v0.y) + " " + Num(r.v1.x) + " " + Num(r.v1.y);
}
}

// Each test starts with a form at (0.3, 0.2) - (0.8, 0.6) under the user root window; Child puts
// plain widgets inside it.
class GuiFormTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        this->form = this->New<nGuiFormLayout>("nguiformlayout", "/res/gui/UserRootWindow/form",
                                               rectangle(0.3f, 0.2f, 0.8f, 0.6f));
    }
    nGuiWidget* Child(const char* name, const rectangle& r)
    {
        return this->New<nGuiWidget>("nguiwidget", std::string("/res/gui/UserRootWindow/form/") + name, r);
    }
    nGuiFormLayout* form = nullptr;
};

TEST_F(GuiFormTest, FormAndPositionRules)
{
    // Offsets are taken within the form, so only its width or height counts, not where it sits.
    // Form right 0.005 with width 0.5 gives right 0.495. Form bottom 0.1 with height 0.4 gives
    // bottom 0.3. Pos left 0.5 with width 0.8 gives 0.4. An edge rule moves one edge and leaves
    // the other, while a centre rule keeps the size: pos hcenter puts a 0.2 wide child at 0.4 -
    // 0.1 to 0.4 + 0.1.
    typedef nGuiFormLayout F;
    const struct
    {
        const char* what;
        F::AttachType type;
        F::Edge edge;
        float offset;
        rectangle formRect;
        rectangle child;
        const char* result;
    } cases[] = {
        {"form right, whatever the form's left", F::Form, F::Right, 0.005f, rectangle(0.3f, 0.2f, 0.8f, 0.6f),
         rectangle(0.1f, 0.1f, 0.2f, 0.2f), "0.1 0.1 0.495 0.2"},
        {"form top", F::Form, F::Top, 0.01f, rectangle(0.3f, 0.2f, 0.8f, 0.6f), rectangle(0.1f, 0.1f, 0.2f, 0.2f),
         "0.1 0.01 0.2 0.2"},
        {"form bottom", F::Form, F::Bottom, 0.1f, rectangle(0.3f, 0.2f, 0.8f, 0.6f),
         rectangle(0.1f, 0.1f, 0.2f, 0.2f), "0.1 0.1 0.2 0.3"},
        {"pos left", F::Pos, F::Left, 0.5f, rectangle(0.0f, 0.0f, 0.8f, 0.4f), rectangle(0.1f, 0.1f, 0.6f, 0.2f),
         "0.4 0.1 0.6 0.2"},
        {"pos bottom", F::Pos, F::Bottom, 0.5f, rectangle(0.0f, 0.0f, 0.8f, 0.4f), rectangle(0.1f, 0.1f, 0.6f, 0.3f),
         "0.1 0.1 0.6 0.2"},
        {"pos hcenter", F::Pos, F::HCenter, 0.5f, rectangle(0.0f, 0.0f, 0.8f, 0.4f),
         rectangle(0.0f, 0.1f, 0.2f, 0.2f), "0.3 0.1 0.5 0.2"},
        {"pos vcenter", F::Pos, F::VCenter, 0.5f, rectangle(0.0f, 0.0f, 0.8f, 0.4f),
         rectangle(0.0f, 0.0f, 0.2f, 0.1f), "0 0.15 0.2 0.25"},
        {"a centre edge in a form rule changes nothing", F::Form, F::HCenter, 0.3f,
         rectangle(0.0f, 0.0f, 0.8f, 0.4f), rectangle(0.1f, 0.1f, 0.2f, 0.2f), "0.1 0.1 0.2 0.2"},
    };
    // Each case gets a new child, and ClearAttachments leaves only that case's rule. The form's
    // own rectangle must stay exactly the one set.
    int i = 0;
    for (const auto& c : cases)
    {
        nGuiWidget* child = this->Child(("c" + std::to_string(i++)).c_str(), c.child);
        this->form->ClearAttachments();
        if (F::Form == c.type)
        {
            this->form->AttachForm(child, c.edge, c.offset);
        }
        else
        {
            this->form->AttachPos(child, c.edge, c.offset);
        }
        this->form->SetRect(c.formRect);
        EXPECT_EQ(c.result, RectText(child->GetRect())) << c.what;
        EXPECT_EQ(RectText(c.formRect), RectText(this->form->GetRect())) << c.what;
    }
}

TEST_F(GuiFormTest, SizeLimitsHoldTheAnchoredSide)
{
    // The two rules leave a width of 0.05 - 0.01 - 0.01 = 0.03, below the minimum of 0.1. The
    // right edge stays at 0.04 and the left goes to 0.04 - 0.1 = -0.06, outside the form.
    nGuiWidget* child = this->Child("c", rectangle(0.0f, 0.0f, 0.02f, 0.1f));
    child->SetMinSize(vector2(0.1f, 0.0f));
    this->form->AttachForm(child, nGuiFormLayout::Left, 0.01f);
    this->form->AttachForm(child, nGuiFormLayout::Right, 0.01f);
    this->form->UpdateLayout(rectangle(0.0f, 0.0f, 0.05f, 0.5f));
    EXPECT_EQ("-0.06 0 0.04 0.1", RectText(child->GetRect()));

    // the maximum, centred
    nGuiWidget* wide = this->Child("w", rectangle(0.0f, 0.0f, 0.6f, 0.1f));
    // The width 0.6 is cut to 0.2 around the centre 0.5, giving 0.4 to 0.6.
    wide->SetMaxSize(vector2(0.2f, 1.0f));
    this->form->ClearAttachments();
    this->form->AttachPos(wide, nGuiFormLayout::HCenter, 0.5f);
    this->form->UpdateLayout(rectangle(0.0f, 0.0f, 1.0f, 0.5f));
    EXPECT_EQ("0.4 0 0.6 0.1", RectText(wide->GetRect()));
}

TEST_F(GuiFormTest, CentringIsRepeatedOnlyAfterFormAndPositionRules)
{
    nGuiWidget* a = this->Child("a", rectangle(0.0f, 0.0f, 0.2f, 0.1f));
    nGuiWidget* b = this->Child("b", rectangle(0.0f, 0.0f, 0.2f, 0.1f));
    nGuiWidget* anchor = this->Child("anchor", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    // a is centred, then widened by a later form rule: centred again
    this->form->AttachPos(a, nGuiFormLayout::HCenter, 0.5f);
    this->form->AttachForm(a, nGuiFormLayout::Left, 0.1f);
    // b is centred, then widened by a widget rule: not centred again
    this->form->AttachPos(b, nGuiFormLayout::HCenter, 0.5f);
    // b's left edge goes to the anchor's right edge, 0.1 plus 0, giving 0.1 to 0.6, and the
    // centring is not redone.
    this->form->AttachWidget(b, nGuiFormLayout::Left, anchor, 0.0f);
    this->form->UpdateLayout(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ("0.25 0 0.75 0.1", RectText(a->GetRect()));
    EXPECT_EQ("0.1 0 0.6 0.1", RectText(b->GetRect()));
}

TEST_F(GuiFormTest, WidgetRulesFollowTheOtherWidgetAsPassOneLeftIt)
{
    // a rule moves one edge; the other stays
    nGuiWidget* a = this->Child("a", rectangle(0.0f, 0.5f, 0.5f, 0.6f));
    nGuiWidget* b = this->Child("b", rectangle(0.3f, 0.25f, 0.5f, 0.35f));
    nGuiWidget* c = this->Child("c", rectangle(0.0f, 0.4f, 0.4f, 0.5f));
    nGuiWidget* d = this->Child("d", rectangle(0.4f, 0.0f, 0.5f, 0.3f));
    // a's rule refers to b before b's own rule is added, yet the result uses b as its form rule
    // left it.
    this->form->AttachWidget(a, nGuiFormLayout::Top, b, 0.01f);
    this->form->AttachForm(b, nGuiFormLayout::Top, 0.2f);
    this->form->AttachWidget(c, nGuiFormLayout::Right, b, 0.05f);
    this->form->AttachWidget(d, nGuiFormLayout::Bottom, b, 0.0f);
    this->form->UpdateLayout(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    // b's top moves from 0.25 to 0.2 while its bottom stays at 0.35. a's top is b's bottom plus
    // 0.01, so 0.36. c's right is b's left minus 0.05, so 0.25. d's bottom is b's new top 0.2, not
    // the 0.25 b started with.
    EXPECT_EQ("0.3 0.2 0.5 0.35", RectText(b->GetRect()));
    EXPECT_EQ("0 0.36 0.5 0.6", RectText(a->GetRect()));
    EXPECT_EQ("0 0.4 0.25 0.5", RectText(c->GetRect()));
    EXPECT_EQ("0.4 0 0.5 0.2", RectText(d->GetRect()));

    // an edge pulled past the other one leaves no negative size
    this->form->ClearAttachments();
    // d now spans 0 to 0.2 vertically. Its top goes to 0.5, past the bottom, and the bottom is
    // raised to meet it, giving a height of 0.
    this->form->AttachForm(d, nGuiFormLayout::Top, 0.5f);
    this->form->UpdateLayout(rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ("0.4 0.5 0.5 0.5", RectText(d->GetRect()));
}

TEST_F(GuiFormTest, AHiddenFormOnlyStoresItsRectangle)
{
    nGuiWidget* child = this->Child("c", rectangle(0.1f, 0.1f, 0.2f, 0.2f));
    // no rules: the children keep their rectangles
    this->form->SetRect(rectangle(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ("0.1 0.1 0.2 0.2", RectText(child->GetRect()));

    this->form->AttachForm(child, nGuiFormLayout::Right, 0.0f);
    // While hidden, the form only stores its new rectangle and runs no rules. After Show, the next
    // SetRect applies the right-edge rule with the width 0.7.
    this->form->Hide();
    this->form->SetRect(rectangle(0.0f, 0.0f, 0.6f, 0.5f));
    EXPECT_EQ("0.1 0.1 0.2 0.2", RectText(child->GetRect()));
    EXPECT_EQ("0 0 0.6 0.5", RectText(this->form->GetRect()));
    this->form->Show();
    this->form->SetRect(rectangle(0.0f, 0.0f, 0.7f, 0.5f));
    EXPECT_EQ("0.1 0.1 0.7 0.2", RectText(child->GetRect()));
}

TEST_F(GuiFormTest, ANestedShownFormLaysOutItsOwnChildren)
{
    // The outer rule widens inner to 0.5. inner, being shown, then applies its own rule against
    // that new width, so leaf's right edge reaches 0.5 too.
    nGuiFormLayout* inner = this->New<nGuiFormLayout>("nguiformlayout", "/res/gui/UserRootWindow/form/inner",
                                                      rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    nGuiWidget* leaf = this->New<nGuiWidget>("nguiwidget", "/res/gui/UserRootWindow/form/inner/leaf",
                                             rectangle(0.0f, 0.0f, 0.05f, 0.05f));
    inner->AttachForm(leaf, nGuiFormLayout::Right, 0.0f);
    this->form->AttachForm(inner, nGuiFormLayout::Right, 0.0f);
    this->form->SetRect(rectangle(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ("0 0 0.5 0.1", RectText(inner->GetRect()));
    EXPECT_EQ("0 0 0.5 0.05", RectText(leaf->GetRect()));
}

TEST_F(GuiFormTest, ScriptCommandsCountRulesAndRefuseBadArguments)
{
    this->Child("a", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    this->Child("b", rectangle(0.0f, 0.0f, 0.1f, 0.1f));
    const std::string form = "/res/gui/UserRootWindow/form.";
    const std::string a = " /res/gui/UserRootWindow/form/a ";
    const std::string b = " /res/gui/UserRootWindow/form/b ";
    // Each command returns the index of the rule it added, counting from 0; edge names are lower
    // case.
    EXPECT_EQ("0", this->Tcl(form + "attachform" + a + "top 0.01"));
    EXPECT_EQ("1", this->Tcl(form + "attachwidget" + a + "left" + b + "0.01"));
    EXPECT_EQ("2", this->Tcl(form + "attachpos" + b + "bottom 0.5"));
    // an object that is no widget adds nothing
    EXPECT_EQ("-1", this->Tcl(form + "attachform /res/gui top 0.01"));
    EXPECT_NE(std::string::npos, this->log->text.find("form.attachform: the object argument is no widget"));
    EXPECT_EQ(3, this->form->GetNumAttachments());
    // A capitalised edge name ends the program rather than being refused.
    EXPECT_OSTREL_FATAL(this->Tcl(form + "attachform" + a + "Top 0.01"),
                        "nGuiFormLayout: invalid Edge type string 'Top'");

    // a rule whose widget has gone is skipped
    this->ks->Lookup("/res/gui/UserRootWindow/form/b")->Release();
    this->form->SetRect(rectangle(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ("0 0.01 0.1 0.1",
              RectText(static_cast<nGuiWidget*>(this->ks->Lookup("/res/gui/UserRootWindow/form/a"))->GetRect()));
}
