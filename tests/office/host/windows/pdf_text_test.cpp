// The text layer of the office's PDF files: characters that CJK fonts draw with a radical's glyph
// are told as the ideographs the cells hold, and a space as a space.

#include "office/host/windows/pdf_text.h"
#include "office/host/windows/sheet_painter.h"

#include "forms/qt/qt_app.h"

#include <gtest/gtest.h>

using namespace office::windows;

TEST(PdfText, RadicalsOfTheCharacterMapsBecomeTheirIdeographs)
{
    const std::unordered_map<char16_t, char16_t> ideographs{
        {0x2EDA, 0x9875}, {0x2F08, 0x4EBA}, {0x2FA6, 0x91D1}, {0x0009, 0x0020}};
    struct Case
    {
        const char* name;
        const char* map;
        const char* mended;
        int count;
    };
    const std::vector<Case> cases = {
        {"single characters", "2 beginbfchar\n<0003> <2EDA>\n<0004> <0041>\nendbfchar\n",
         "2 beginbfchar\n<0003> <9875>\n<0004> <0041>\nendbfchar\n", 1},
        {"a range of one", "1 beginbfrange\n<0005> <0005> <2F08>\nendbfrange\n",
         "1 beginbfrange\n<0005> <0005> <4EBA>\nendbfrange\n", 1},
        {"a range given as a list", "1 beginbfrange\n<0006> <0008> [<2FA6> <91D1> <2EDA>]\nendbfrange\n",
         "1 beginbfrange\n<0006> <0008> [<91D1> <91D1> <9875>]\nendbfrange\n", 2},
        // the glyphs after the first take the characters after the radical: left as it is
        {"a run of several", "1 beginbfrange\n<0009> <000A> <2F08>\nendbfrange\n",
         "1 beginbfrange\n<0009> <000A> <2F08>\nendbfrange\n", 0},
        {"the tab a face draws with its space glyph",
         "1 beginbfrange\n<0007> <0009> [<0041> <0009> <8BBE>]\nendbfrange\n",
         "1 beginbfrange\n<0007> <0009> [<0041> <0020> <8BBE>]\nendbfrange\n", 1},
        {"a radical nobody maps", "1 beginbfchar\n<0003> <2E81>\nendbfchar\n",
         "1 beginbfchar\n<0003> <2E81>\nendbfchar\n", 0},
        {"outside a character map", "<2EDA> [<2EDA>]", "<2EDA> [<2EDA>]", 0},
    };
    for (const auto& k : cases) {
        QByteArray pdf = QByteArray("%PDF-1.4\nstream\n") + k.map + "endstream\n";
        const QByteArray want = QByteArray("%PDF-1.4\nstream\n") + k.mended + "endstream\n";
        EXPECT_EQ(mendTextLayer(pdf, ideographs), k.count) << k.name;
        EXPECT_EQ(pdf, want) << k.name;
    }
}

TEST(PdfText, TheIdeographOfARadicalComesFromTheFontOrItsCompatibilityForm)
{
    forms::testing::qtApp();
    const auto ideographs = textLayerCharacters(cjkFamilies());
    EXPECT_EQ(ideographs.at(u'\t'), u' ');
    EXPECT_EQ(ideographs.count(0), 0u) << "what the unknown glyph stands for stays";
    EXPECT_EQ(ideographs.at(0x2F08), u'人') << "Kangxi radicals have a compatibility form";
    EXPECT_EQ(ideographs.at(0x2FA6), u'金');
    if (cjkFamilies().isEmpty()) GTEST_SKIP() << "no CJK font";
    EXPECT_EQ(ideographs.at(0x2EDA), u'页') << "the simplified radical is drawn as 页";
}

TEST(PdfText, ACharacterSharingItsGlyphIsToldAsTheOneDrawn)
{
    forms::testing::qtApp();
    if (cjkFamilies().isEmpty()) GTEST_SKIP() << "no CJK font";
    // Noto's simplified faces draw 幐 (U+5E50) with the glyph of 㬺 (U+3B3A), 壿 (U+58FF) with that of
    // 墫 (U+58AB) and 不 (U+F967) with that of 不 (U+4E0D); the writer would name the lower ones
    const auto named = drawnCharacters(cjkFamilies(), QString::fromUtf8("幐壿\uF967设备"));
    EXPECT_EQ(named.at(0x3B3A), u'幐');
    EXPECT_EQ(named.at(0x58AB), u'壿');
    EXPECT_EQ(named.at(0x4E0D), u'\uF967');
    EXPECT_TRUE(drawnCharacters(cjkFamilies(), QStringLiteral("AB12")).empty())
        << "characters with glyphs of their own";
}
