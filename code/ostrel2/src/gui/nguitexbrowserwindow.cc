//------------------------------------------------------------------------------
//  nGuiTexBrowserWindow
//------------------------------------------------------------------------------
#include "gui/nguitexbrowserwindow.h"
#include "gfx2/ntexture2.h"
#include "gui/nguibutton.h"
#include "gui/nguiformlayout.h"
#include "gui/nguinewwidget.h"
#include "gui/nguiserver.h"
#include "gui/nguitextentry.h"
#include "gui/nguitextureview.h"
#include "gui/nguitextview.h"
#include "input/nkey.h"

N_IMPLEMENT_CLASS(nGuiTexBrowserWindow, "nguiclientwindow")

namespace
{
// The spacing used around the info field and the texture view.
const float gap = 0.005f;

/// usage bits the info field names beside the texture class's own
const int renderTargetBits = 0x38;
const int dynamicBit = 0x40;
const int compoundFileBits = 0x06;

const char* TypeText(nTexture2::Type t)
{
    switch (t)
    {
    case nTexture2::TEXTURE_NOTYPE:
        return "NoType (Error!)";
    case nTexture2::TEXTURE_2D:
        return "2D";
    case nTexture2::TEXTURE_3D:
        return "3D";
    case nTexture2::TEXTURE_CUBE:
        return "Cube";
    default:
        return "Unknown???";
    }
}

// Position in the table maps a format value to its text, so value 0 gives the first entry.
const char* FormatText(int format)
{
    static const char* const texts[] = {
        "NoFormat (Error!)",
        "X8R8G8B8 (32-bit, no alpha)",
        "A8R8G8B8 (32-bit, 8 bit alpha)",
        "R5G6B5 (16-bit, no alpha)",
        "A1R5G5B5 (16-bit, 1 bit alpha)",
        "A4R4G4B4 (16-bit, 4 bit alpha)",
        "P8 palettized)",
        "G16R16 (two 16-bit integer channels)",
        "DXT1 (compressed w/o alpha)",
        "DXT2 (not supported)",
        "DXT3 (compressed with explicit alpha)",
        "DXT4 (not supported)",
        "DXT5 (compressed with interpolated alpha)",
        "R16F (one 16-bit float channel)",
        "G16R16F (two 16-bit float channels)",
        "A16B16G16R16F (four 16-bit float channels)",
        "R32F (one 32-bit float channel)",
        "G32R32F (two 32-bit float channels)",
        "A32B32G32R32F (four 32-bit float channels)",
    };
    // The table has 19 entries, so a negative format or one of 19 or more yields "Unknown!".
    const int num = int(sizeof(texts) / sizeof(texts[0]));
    return ((format >= 0) && (format < num)) ? texts[format] : "Unknown!";
}

// A usage with any bit of a mask set names that flag, and each name is followed by a blank; for
// example, a dynamic-only usage gives "Dynamic ", and a usage with none of the bits gives "none".
nString FlagsText(int usage)
{
    nString flags;
    if (usage & renderTargetBits)
    {
        flags.Append("RenderTarget ");
    }
    if (usage & dynamicBit)
    {
        flags.Append("Dynamic ");
    }
    if (usage & compoundFileBits)
    {
        flags.Append("FromCompoundFile ");
    }
    return flags.IsEmpty() ? nString("none") : flags;
}
}

// textureIndex is 1-based, matching the count in CountTextures; 0 means no position has been
// chosen.
nGuiTexBrowserWindow::nGuiTexBrowserWindow() :
    refTexPool("/sys/share/rsrc/tex"),
    textureIndex(0)
{
}

nGuiTexBrowserWindow::~nGuiTexBrowserWindow()
{
}

//------------------------------------------------------------------------------
//  Showing and hiding
//------------------------------------------------------------------------------

nGuiButton* nGuiTexBrowserWindow::NewArrow(const char* name, const char* brushBase)
{
    // The brush names are built from the base: "arrowleft" gives "arrowleft_n", "arrowleft_p" and
    // "arrowleft_h"; the button is fixed to the size of its normal brush.
    const nString normal = nString(brushBase) + "_n";
    nGuiButton* btn = nGuiNewWidget<nGuiButton>("nguibutton", name);
    btn->SetDefaultBrush(normal.Get());
    btn->SetPressedBrush((nString(brushBase) + "_p").Get());
    btn->SetHighlightBrush((nString(brushBase) + "_h").Get());
    const vector2 size = nGuiServer::Instance()->ComputeScreenSpaceBrushSize(normal.Get());
    btn->SetMinSize(size);
    btn->SetMaxSize(size);
    return btn;
}

void nGuiTexBrowserWindow::OnShow()
{
    // Content exists already, so a repeated show builds nothing twice.
    if (this->FrameExists())
    {
        return;
    }
    nGuiClientWindow::OnShow();
    this->SetTitle("Texture Browser");

    nGuiFormLayout* layout = this->refFormLayout.get();
    this->BeginContent();
    // The layout runs as follows: Prev at the top left, Next to its right, the index entry right
    // of Next with a 0.01 gap, the info field below Prev with its bottom at position 0.25, and the
    // texture view filling the rest below the info field.
    nGuiButton* prev = this->NewArrow("Prev", "arrowleft");
    layout->AttachForm(prev, nGuiFormLayout::Top, 0.0f);
    layout->AttachForm(prev, nGuiFormLayout::Left, 0.0f);
    prev->Show();
    this->refPrevButton = prev;

    nGuiButton* next = this->NewArrow("Next", "arrowright");
    layout->AttachForm(next, nGuiFormLayout::Top, 0.0f);
    layout->AttachWidget(next, nGuiFormLayout::Left, prev, 0.0f);
    next->Show();
    this->refNextButton = next;

    nGuiTextEntry* entry = nGuiNewWidget<nGuiTextEntry>("nguitextentry", "textureindexentry");
    entry->SetText("0");
    // The extent of "0" measures one digit, so the entry is sized to hold five digits.
    const vector2 digit = entry->GetTextExtent();
    entry->SetMinSize(vector2(5.0f * digit.x, digit.y));
    entry->SetMaxSize(vector2(5.0f * digit.x, digit.y));
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_p");
    entry->SetHighlightBrush("textentry_h");
    layout->AttachForm(entry, nGuiFormLayout::Top, 0.0f);
    layout->AttachWidget(entry, nGuiFormLayout::Left, next, 0.01f);
    entry->Show();
    this->refIndexEntry = entry;

    nGuiTextView* info = nGuiNewWidget<nGuiTextView>("nguitextview", "InfoField");
    layout->AttachWidget(info, nGuiFormLayout::Top, prev, gap);
    layout->AttachForm(info, nGuiFormLayout::Left, 0.0f);
    layout->AttachForm(info, nGuiFormLayout::Right, 0.0f);
    layout->AttachPos(info, nGuiFormLayout::Bottom, 0.25f);
    info->Show();
    this->refInfoField = info;

    nGuiTextureView* view = nGuiNewWidget<nGuiTextureView>("nguitextureview", "TexView");
    view->SetDefaultBrush("pink");
    layout->AttachWidget(view, nGuiFormLayout::Top, info, gap);
    layout->AttachForm(view, nGuiFormLayout::Left, gap);
    layout->AttachForm(view, nGuiFormLayout::Right, gap);
    layout->AttachForm(view, nGuiFormLayout::Bottom, gap);
    view->Show();
    this->refTexView = view;
    this->EndContent();

    this->SetRect(rectangle(0.0f, 0.0f, 0.4f, 0.6f));
    // on from the texture chosen last, as far as the pool reaches
    const int following = this->textureIndex + 1;
    // The following position is taken from the index before CountTextures refreshes it; if the
    // last choice was the final texture, nothing is selected.
    if (this->CountTextures() >= following)
    {
        this->SelectTexture(following);
    }
}

void nGuiTexBrowserWindow::OnHide()
{
    // Releasing the content makes these references invalid, which SelectTexture and
    // UpdateInfoField check before using them.
    ReleaseChild(this->refPrevButton, "the arrows die with the window's content");
    ReleaseChild(this->refNextButton, "the arrows die with the window's content");
    ReleaseChild(this->refInfoField, "the info field dies with the window's content");
    ReleaseChild(this->refTexView, "the texture view dies with the window's content");
    ReleaseChild(this->refIndexEntry, "the index entry dies with the window's content");
    nGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
//  Choosing a texture
//------------------------------------------------------------------------------

int nGuiTexBrowserWindow::CountTextures()
{
    // The pool's children are walked as a linked list; if the current texture is among them,
    // textureIndex becomes its 1-based position (the third child gives 3), otherwise textureIndex
    // keeps its value.
    const nTexture2* current = this->refTexture.get_unsafe();
    int count = 0;
    for (nRoot* child = this->refTexPool->GetHead(); child; child = child->GetSucc())
    {
        count++;
        if (child == current)
        {
            this->textureIndex = count;
        }
    }
    return count;
}

void nGuiTexBrowserWindow::SelectTexture(int n)
{
    const int count = this->CountTextures();
    // n is clamped to 0 through count; for example, 7 with 5 textures becomes 5, and the walk
    // stops at the child at 1-based position n.
    n = n_max(0, n_min(n, count));
    int i = 0;
    for (nRoot* child = this->refTexPool->GetHead(); child && (i < n); child = child->GetSucc())
    {
        if (++i == n)
        {
            n_assert2(child->IsA("ntexture2"), "the texture pool holds textures only");
            this->refTexture = static_cast<nTexture2*>(child);
        }
    }
    this->textureIndex = n;
    nString text;
    // The entry and the view may not exist when the window's content has been released, so both
    // are checked.
    if (this->refIndexEntry.isvalid())
    {
        text.Format("%d", n);
        this->refIndexEntry->SetText(text.Get());
    }
    // For example, the title reads "Texture Browser (3 / 5)" for the third of five textures.
    text.Format("Texture Browser (%d / %d)", this->textureIndex, count);
    this->SetTitle(text.Get());
    this->UpdateInfoField();
    if (this->refTexView.isvalid())
    {
        this->refTexView->SetTexture(this->refTexture.get_unsafe());
    }
}

void nGuiTexBrowserWindow::UpdateInfoField()
{
    // Without an info field there is nothing to fill, so the method returns.
    nGuiTextView* info = this->refInfoField.get_unsafe();
    if (nullptr == info)
    {
        return;
    }
    info->BeginAppend();
    nTexture2* tex = this->refTexture.get_unsafe();
    if (nullptr == tex)
    {
        info->AppendLine("No Texture!");
    }
    else
    {
        nString line;
        const nString file = tex->GetFilename();
        // A texture with no file name is shown by its object name instead.
        if (file.IsEmpty())
        {
            line.Format("Name:\t\t%s", tex->GetName());
        }
        else
        {
            line.Format("Filename:\t%s", file.Get());
        }
        info->AppendLine(line.Get());
        line.Format("Flags:\t\t%s", FlagsText(tex->GetUsage()).Get());
        info->AppendLine(line.Get());
        line.Format("Type:\t\t%s", TypeText(tex->GetType()));
        info->AppendLine(line.Get());
        line.Format("Format:\t\t%s", FormatText(int(tex->GetFormat())));
        info->AppendLine(line.Get());
        line.Format("Dimension:\t%d x %d, %d mip levels", tex->GetWidth(), tex->GetHeight(), tex->GetNumMipLevels());
        info->AppendLine(line.Get());
        // A kByte here is 1000 bytes; for example, 262144 bytes show as 262.1 kByte.
        line.Format("Memory Size:\t%.1f kByte", double(tex->GetByteSize()) * 0.001);
        info->AppendLine(line.Get());
    }
    info->UpdateSlider();
}

//------------------------------------------------------------------------------
//  Input
//------------------------------------------------------------------------------

void nGuiTexBrowserWindow::OnKeyUp(int key)
{
    if ((N_KEY_RETURN == key) && this->refIndexEntry.isvalid())
    {
        // The number read from the entry is raised to 0 if it is negative; SelectTexture limits it
        // at the top.
        const int n = nGuiTextLabel::LeadingInt(this->refIndexEntry->GetText());
        this->SelectTexture(n_max(0, n));
    }
    nGuiClientWindow::OnKeyUp(key);
}

void nGuiTexBrowserWindow::OnEvent(const nGuiEvent& event)
{
    const nGuiWidget* from = event.GetWidget();
    // Only ButtonUp events that come from a widget are considered, and only those from the two
    // arrows are acted on.
    if (from && (nGuiEvent::ButtonUp == event.GetType()))
    {
        if (from == this->refPrevButton.get_unsafe())
        {
            // The count runs first so that textureIndex follows the texture's current pool
            // position; at position 1 or less, Prev does nothing.
            this->CountTextures();
            if (this->textureIndex >= 2)
            {
                this->SelectTexture(this->textureIndex - 1);
            }
        }
        else if (from == this->refNextButton.get_unsafe())
        {
            // Next acts only when a following texture exists; at 5 of 5, nothing happens.
            if (this->CountTextures() >= this->textureIndex + 1)
            {
                this->SelectTexture(this->textureIndex + 1);
            }
        }
    }
    // Every event reaches the base window, handled or not.
    nGuiClientWindow::OnEvent(event);
}
