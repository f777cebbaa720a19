#ifndef KYDATA_PIXELFONT_H
#define KYDATA_PIXELFONT_H
//------------------------------------------------------------------------------
//  PixelFont: the tool's own 5 x 7 letters for the words painted into
//  textures (button captions, logos): A to Z (lower case is drawn as upper
//  case), 0 to 9, the blank and . , : ; ! ? ' " - + / % ( ) # &.
//------------------------------------------------------------------------------
namespace kydata
{
class PixelFont
{
public:
    static const int Width = 5;
    static const int Height = 7;

    /// whether the letter's cell (x 0..4 from the left, y 0..6 from the top)
    /// is set; a character the font lacks is an empty cell
    static bool Pixel(char c, int x, int y);
    static bool Has(char c);
};
}
#endif
