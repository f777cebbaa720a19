//------------------------------------------------------------------------------
//  nFontDesc: weight names.
//------------------------------------------------------------------------------
#include "gfx2/nfontdesc.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

TEST(FontDesc, WeightNamesMatchExactlyAndAnUnknownOneEndsTheProgram)
{
    const struct Case
    {
        const char* name;
        nFontDesc::Weight weight;
    } cases[] = {
        {"Thin", nFontDesc::Thin}, {"Light", nFontDesc::Light},         {"Normal", nFontDesc::Normal},
        {"Bold", nFontDesc::Bold}, {"ExtraBold", nFontDesc::ExtraBold},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.weight, nFontDesc::StringToWeight(c.name)) << c.name;
    }
    EXPECT_EQ(3, int(nFontDesc::StringToWeight("Bold")));
    EXPECT_OSTREL_FATAL(nFontDesc::StringToWeight("bold"), "nFontDesc::StringToWeight\\(\\): invalid weight!");
    EXPECT_OSTREL_FATAL(nFontDesc::StringToWeight("Bold "), "invalid weight!");
    EXPECT_OSTREL_FATAL(nFontDesc::StringToWeight(""), "expression: !str.IsEmpty\\(\\)\n");
}
