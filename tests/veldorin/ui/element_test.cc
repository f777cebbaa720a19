//------------------------------------------------------------------------------
//  UI elements and the element factory: the tree a screen's marked nodes
//  make, the screen rectangle and transform of an element, labels that
//  follow their visibility, dynamic labels, and what a malformed screen
//  gets (a message, or the fatal text for an unknown element type).
//------------------------------------------------------------------------------
#include "uitest.h"
#include "support/testenv.h"
#include "ui/button.h"
#include "ui/canvas.h"
#include "ui/dynamiclabel.h"
#include "ui/factorymanager.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/textbutton.h"

using uitest::Box;
using uitest::Gui;
using uitest::Node;

namespace
{
/// the class names of the element and its subtree, depth first
std::string Tree(UI::Element* elm)
{
    std::string text = elm->GetRtti()->GetName().Get();
    text += std::string("(") + elm->GetGfxNode()->GetName() + ")";
    if (elm->GetNumChildElements() > 0)
    {
        text += "[";
        for (int i = 0; i < elm->GetNumChildElements(); i++)
        {
            // Children are separated by single spaces: a canvas with "title" and "group" gives
            // "UI::Canvas(canvas)[UI::Label(title) UI::Frame(group)]".
            text += (i ? " " : "") + Tree(elm->GetChildElementAt(i));
        }
        text += "]";
    }
    return text;
}
}

TEST_F(UiTest, TheMarkedNodesBelowTheCanvasBecomeElements)
{
    // the canvas node may sit deeper in the resource
    this->WriteScreen("gui/tree",
                      Node("scene", "",
                           Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f),
                                Node("title", Gui("TextLabel") + Box(-1, 1, 1, 1.5f)) +
                                    Node("group", Gui("Frame"),
                                         Node("caption", Gui("Label")) +
                                             Node("ok", Gui("TextButton") + uitest::Control(true, "ok"))) +
                                    Node("plain", "", Node("lost", Gui("Label"))) +
                                    Node("shape", Gui("Label"), "", "nshapenode"))));
    // The expected tree below shows that "TextLabel" is built as UI::Label, that a marked
    // nshapenode still becomes an element, and that "lost" is missing because it sits below the
    // unmarked "plain".
    Ptr<UI::Window> window = this->OpenWindow("gui/tree");
    UI::Canvas* canvas = window->GetCanvas();
    ASSERT_TRUE(canvas->IsValid());
    EXPECT_EQ("UI::Canvas(canvas)[UI::Label(title) UI::Frame(group)[UI::Label(caption) UI::TextButton(ok)] "
              "UI::Label(shape)]",
              Tree(canvas));
    // Child 1 is the frame "group", whose parent is the canvas; the canvas itself is the root and
    // has no parent.
    EXPECT_EQ(canvas, canvas->GetChildElementAt(1)->GetParent());
    EXPECT_EQ(nullptr, canvas->GetParent());

    // the factory's table, by name
    UI::FactoryManager* factory = UI::FactoryManager::Instance();
    const struct
    {
        const char* type;
        const Foundation::Rtti* rtti;
    } table[] = {{"Canvas", &UI::Canvas::RTTI},       {"Button", &UI::Button::RTTI},
                 {"Label", &UI::Label::RTTI},         {"TextButton", &UI::TextButton::RTTI},
                 {"TextLabel", &UI::Label::RTTI},     {"Frame", &UI::Frame::RTTI},
                 {"DynamicLabel", &UI::DynamicLabel::RTTI}};
    for (const auto& t : table)
    {
        // "TextLabel" gives UI::Label here, just as "title" did in the tree above.
        EXPECT_EQ(t.rtti, factory->CreateElement(t.type)->GetRtti()) << t.type;
    }

    window->Close();
    EXPECT_EQ(nullptr, window->GetCanvas());
    // After Close the window has no canvas, and the "ok" button's sink has left the "mouseLMB"
    // chain, leaving it empty.
    EXPECT_EQ(0, Input::Server::Instance()->GetMapping("mouseLMB")->GetInputChain()->GetNumSinks())
        << "the button left the input chains";
}

TEST_F(UiTest, AnUnknownElementTypeIsFatal)
{
    this->WriteScreen("gui/bad", Node("canvas", Gui("Canvas"), Node("knob", Gui("Slider"))));
    // Type names match case-sensitively: "label" is fatal even though "Label" is in the factory's
    // table.
    EXPECT_OSTREL_FATAL(this->OpenWindow("gui/bad"), "Invalid UI element type: 'Slider'!");
    EXPECT_OSTREL_FATAL(UI::FactoryManager::Instance()->CreateElement("label"), "Invalid UI element type: 'label'!");
}

TEST_F(UiTest, AMalformedScreenIsReportedAndKeepsWhatItCan)
{
    // "untyped" has no type, "numbered" has an int type where a string is read, "mute" lacks its
    // enabled flag and event name, and "inner" is a second canvas; only "label" is complete.
    this->WriteScreen("gui/odd", Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f),
                                      Node("untyped", ".setboolattr \"plGui\" true\n") +
                                          Node("numbered", ".setboolattr \"plGui\" true\n"
                                                           ".setintattr \"plGuiType\" 3\n") +
                                          Node("mute", Gui("Button") + Box(-2, -1.5f, 2, 1.5f)) +
                                          Node("inner", Gui("Canvas")) + Node("label", Gui("Label"))));
    Ptr<UI::Window> window = this->OpenWindow("gui/odd");
    const std::string log = this->TakeLog();
    for (const char* line : {"node '/res/gfx/gui/odd/canvas/untyped' has no string attribute 'plGuiType'",
                             "node '/res/gfx/gui/odd/canvas/numbered' has no string attribute 'plGuiType'",
                             "node '/res/gfx/gui/odd/canvas/mute' has no bool attribute 'plGuiEnabled'",
                             "node '/res/gfx/gui/odd/canvas/mute' has no string attribute 'plGuiEvent'",
                             "node '/res/gfx/gui/odd/canvas/inner' is a canvas below another element; skipped"})
    {
        // Each message is searched for anywhere in the log, so their order is not checked.
        EXPECT_NE(std::string::npos, log.find(line)) << line << "\n" << log;
    }
    UI::Canvas* canvas = window->GetCanvas();
    // "untyped", "numbered" and "inner" are skipped; "mute" is kept despite its missing
    // attributes.
    EXPECT_EQ("UI::Canvas(canvas)[UI::Button(mute) UI::Label(label)]", Tree(canvas));
    UI::Button* mute = static_cast<UI::Button*>(canvas->GetChildElementAt(0));
    EXPECT_FALSE(mute->IsEnabled()) << "a button that does not say it is enabled is not";

    // a resource without a canvas node: the window opens and shows nothing
    this->WriteScreen("gui/nocanvas", Node("frame", Gui("Frame")));
    Ptr<UI::Window> empty = this->OpenWindow("gui/nocanvas");
    EXPECT_NE(std::string::npos, this->TakeLog().find("resource 'gui/nocanvas' has no node marked as a 'Canvas'"));
    // The window is open, but its canvas is invalid, has no graphics entity and contains no point.
    EXPECT_TRUE(empty->IsOpen());
    EXPECT_FALSE(empty->GetCanvas()->IsValid());
    EXPECT_EQ(nullptr, empty->GetCanvas()->GetGraphicsEntity());
    EXPECT_FALSE(empty->Inside(vector2(0.5f, 0.5f)));
    // and one without a file is quiet about it
    Ptr<UI::Window> none = this->OpenWindow("gui/none");
    // A missing file logs nothing and gives a window that contains no point.
    EXPECT_EQ("", this->TakeLog());
    EXPECT_FALSE(none->Inside(vector2(0.5f, 0.5f)));
    // A frame is still rendered with these windows open.
    this->RenderFrame();
}

TEST_F(UiTest, SetTransformMovesTheNodeBelowItsParents)
{
    this->WriteScreen("gui/moved", Node("canvas", Gui("Canvas") + ".setposition 1 0 0\n" + Box(-2, -1.5f, 2, 1.5f),
                                        Node("knob", Gui("Frame") + ".setposition 0 0.5 0\n" + Box(-0.5f, -0.5f, 0.5f, 0.5f))));
    Ptr<UI::Window> window = this->OpenWindow("gui/moved");
    UI::Element* knob = this->FindElement(window->GetCanvas(), "knob");
    ASSERT_NE(nullptr, knob);
    matrix44 expected;
    expected.SetTranslation(vector3(1.0f, 0.5f, 0.0f));
    // GetTransform combines the canvas's x 1 with the knob's own y 0.5.
    EXPECT_TRUE(expected.IsEqual(knob->GetTransform(), 1e-6f));
    // x from 0.5 to 1.5 of the plane: 0.625 to 0.875 of the screen
    EXPECT_NEAR(0.625f, knob->GetScreenSpaceRect().Left(), 1e-5f);
    EXPECT_NEAR(0.875f, knob->GetScreenSpaceRect().Right(), 1e-5f);

    matrix44 m;
    m.SetTranslation(vector3(-1.5f, 0.0f, 0.0f));
    knob->SetTransform(m);
    EXPECT_TRUE(m.IsEqual(knob->GetTransform(), 1e-6f));
    // The element is set to x -1.5, so its node stores -2.5, because the canvas adds 1. Its box
    // -0.5..0.5 then lies at -2..-1 of the plane, which is 0 to 0.25 of the screen on a canvas 4
    // wide.
    EXPECT_EQ(vector3(-2.5f, 0.0f, 0.0f), knob->GetGfxNode()->GetTransform().Translation()) << "below its parent";
    EXPECT_NEAR(0.0f, knob->GetScreenSpaceRect().Left(), 1e-5f);
    EXPECT_NEAR(0.25f, knob->GetScreenSpaceRect().Right(), 1e-5f);
}

TEST_F(UiTest, HiddenElementsAreNeverInsideAndLabelsShowTheirVisibility)
{
    this->WriteScreen("gui/labels", Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f),
                                         Node("caption", Gui("Label") + Box(-2, -1.5f, 2, 1.5f))));
    Ptr<UI::Window> window = this->OpenWindow("gui/labels");
    UI::Element* caption = this->FindElement(window->GetCanvas(), "caption");
    // The label's box fills the canvas, so the screen centre is inside it.
    EXPECT_TRUE(caption->Inside(vector2(0.5f, 0.5f)));
    caption->SetVisible(false);
    // Hiding makes Inside false regardless of the rectangle.
    EXPECT_FALSE(caption->Inside(vector2(0.5f, 0.5f)));
    this->RenderFrame();
    // The node's active flag follows visibility only after a render.
    EXPECT_FALSE(caption->GetGfxNode()->GetActive());
    caption->SetVisible(true);
    this->RenderFrame();
    EXPECT_TRUE(caption->GetGfxNode()->GetActive());
}

TEST_F(UiTest, ADynamicLabelMovesItsOwnResource)
{
    this->WriteScreen("gui/host", Node("canvas", Gui("Canvas") + Box(-2, -1.5f, 2, 1.5f),
                                       Node("slot", Gui("Frame") + ".setposition 1 0 0\n") +
                                           Node("named", Gui("DynamicLabel") + Box(-1, -1, 1, 1))));
    this->WriteScreen("gui/score", Node("text", Gui("Label") + Box(-0.5f, -0.5f, 0.5f, 0.5f)));
    Ptr<UI::Window> window = this->OpenWindow("gui/host");
    // a dynamic label met in the screen loads nothing: a plain label
    EXPECT_NE(std::string::npos, this->TakeLog().find("dynamic label '/res/gfx/gui/host/canvas/named' names no resource"));
    UI::Element* named = this->FindElement(window->GetCanvas(), "named");
    EXPECT_TRUE(named->IsValid());
    // It is still valid, and its box -1..1 contains the screen centre.
    EXPECT_TRUE(named->Inside(vector2(0.5f, 0.5f)));

    Ptr<UI::DynamicLabel> score = UI::DynamicLabel::Create();
    score->SetResourceName("gui/score");
    UI::Element* slot = this->FindElement(window->GetCanvas(), "slot");
    // Adding the label under "slot" loads "gui/score" and gives it its own graphics entity, whose
    // node is that resource's root, "text".
    slot->AddChild(score);
    ASSERT_TRUE(score->IsValid());
    ASSERT_NE(nullptr, score->GetGraphicsEntity());
    EXPECT_STREQ("text", score->GetGfxNode()->GetName());
    // Two light links: one for the screen's graphics entity and one for the score's.
    EXPECT_EQ(2, this->server->GetLightEntity()->GetNumLinks(Graphics::Entity::LightLink));

    // the entity moves, not the node
    matrix44 m;
    m.SetTranslation(vector3(0.0f, 1.0f, 0.0f));
    score->SetTransform(m);
    EXPECT_TRUE(m.IsEqual(score->GetTransform(), 1e-6f));
    // The translation goes onto the entity, and the node keeps its zero translation.
    EXPECT_EQ(vector3(0.0f, 1.0f, 0.0f), score->GetGraphicsEntity()->GetTransform().Translation());
    EXPECT_EQ(vector3(0.0f, 0.0f, 0.0f), score->GetGfxNode()->GetTransform().Translation());
    // The point 0.5, 0.25 is plane x 0, y 0.75; the box -0.5..0.5, moved up by 1 to y 0.5..1.5,
    // contains it. The x range shows that the slot's offset of 1 is not applied.
    EXPECT_TRUE(score->Inside(vector2(0.5f, 0.25f)));
    this->RenderFrame();

    window->Close();
    // Closing the window also invalidates the label the test added, drops its entity and removes
    // both light links.
    EXPECT_FALSE(score->IsValid());
    EXPECT_EQ(nullptr, score->GetGraphicsEntity());
    EXPECT_EQ(0, this->server->GetLightEntity()->GetNumLinks(Graphics::Entity::LightLink))
        << "closed screens leave the light";
}
