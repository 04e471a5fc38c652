#include "office/host/windows/pdf_text.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace office::windows {

namespace {

constexpr char16_t kFirstRadical = 0x2E80, kLastRadical = 0x2FDF;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of "<XXXX>" at `at` (four hex digits), or -1.
int code4(const QByteArray& pdf, qsizetype at)
{
    if (at + 6 > pdf.size() || pdf[at] != '<' || pdf[at + 5] != '>') return -1;
    int code = 0;
    for (int i = 1; i <= 4; ++i) {
        const int d = hexDigit(pdf[at + i]);
        if (d < 0) return -1;
        code = code * 16 + d;
    }
    return code;
}

void putCode4(QByteArray& pdf, qsizetype at, unsigned code)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (int i = 4; i >= 1; --i, code >>= 4)
        pdf[at + i] = kHex[code & 0xF];
}

// The "<…>" and "[" tokens of one line of a map section, by where they start.
std::vector<qsizetype> tokens(const QByteArray& pdf, qsizetype from, qsizetype to)
{
    std::vector<qsizetype> out;
    for (qsizetype i = from; i < to; ++i)
        if (pdf[i] == '<' || pdf[i] == '[') out.push_back(i);
    return out;
}

// The glyph of each character of the basic plane in one face; 0 for none.
std::vector<quint32> glyphsOfPlane(const QRawFont& font)
{
    std::vector<QChar> chars;
    chars.reserve(0x10000);
    // surrogates stand as U+0000 (no glyph): side by side they would pair up and shift every
    // character after them
    for (char32_t c = 0; c < 0x10000; ++c)
        chars.emplace_back(c >= 0xD800 && c <= 0xDFFF ? char16_t(0) : static_cast<char16_t>(c));
    std::vector<quint32> glyphs(chars.size(), 0);
    int n = static_cast<int>(glyphs.size());
    if (!font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &n) ||
        n != static_cast<int>(chars.size()))
        glyphs.assign(chars.size(), 0); // the face is left out
    for (char32_t c = 0xD800; c <= 0xDFFF; ++c)
        glyphs[c] = 0;
    return glyphs;
}

// Per face: its characters' glyphs, and each glyph's lowest character (what the writer names).
struct FaceMap
{
    std::vector<quint32> glyphOf;
    std::unordered_map<quint32, char16_t> lowest;
};

const FaceMap& faceMap(const QString& family)
{
    static std::mutex lock;
    static std::map<QString, FaceMap> faces;
    const std::lock_guard<std::mutex> held(lock);
    auto it = faces.find(family);
    if (it != faces.end()) return it->second;
    FaceMap face;
    const QRawFont font = QRawFont::fromFont(QFont(family));
    if (font.isValid()) {
        face.glyphOf = glyphsOfPlane(font);
        for (std::size_t c = 1; c < face.glyphOf.size(); ++c)
            if (face.glyphOf[c] != 0) face.lowest.emplace(face.glyphOf[c], static_cast<char16_t>(c));
    }
    return faces.emplace(family, std::move(face)).first->second;
}

} // namespace

std::unordered_map<char16_t, char16_t> drawnCharacters(const QStringList& families, const QString& drawn)
{
    std::unordered_map<char16_t, char16_t> out;
    for (const QString& family : families) {
        const FaceMap& face = faceMap(family);
        if (face.glyphOf.empty()) continue;
        for (const QChar ch : drawn) {
            const char16_t c = ch.unicode();
            const quint32 glyph = face.glyphOf[c];
            if (glyph == 0) continue;
            const auto it = face.lowest.find(glyph);
            if (it != face.lowest.end() && it->second != c) out[it->second] = c;
        }
    }
    return out;
}

std::unordered_map<char16_t, char16_t> textLayerCharacters(const QStringList& families)
{
    std::unordered_map<char16_t, char16_t> out;
    for (char16_t c = 1; c < 0x20; ++c) // 0 is what the unknown glyph stands for
        out[c] = u' ';
    for (char16_t r = kFirstRadical; r <= kLastRadical; ++r) {
        const QString compatible = QString(QChar(r)).normalized(QString::NormalizationForm_KC);
        if (compatible.size() == 1 && compatible[0].unicode() != r) out[r] = compatible[0].unicode();
    }
    for (const QString& family : families) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        if (!font.isValid()) continue;
        // glyph → the first unified ideograph drawn with it
        std::vector<QChar> chars;
        for (char16_t c = 0x3400; c <= 0x9FFF; ++c)
            chars.emplace_back(c);
        std::vector<quint32> glyphs(chars.size());
        int n = static_cast<int>(glyphs.size());
        if (!font.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &n))
            continue;
        std::unordered_map<quint32, char16_t> ideographOf;
        for (std::size_t i = 0; i < chars.size(); ++i)
            if (glyphs[i] != 0) ideographOf.emplace(glyphs[i], chars[i].unicode());
        for (char16_t r = kFirstRadical; r <= kLastRadical; ++r) {
            if (out.count(r)) continue;
            const QChar radical(r);
            quint32 glyph = 0;
            int one = 1;
            if (!font.glyphIndexesForChars(&radical, 1, &glyph, &one) || glyph == 0) continue;
            if (auto it = ideographOf.find(glyph); it != ideographOf.end()) out[r] = it->second;
        }
    }
    return out;
}

int mendTextLayer(QByteArray& pdf, const std::unordered_map<char16_t, char16_t>& characters)
{
    int mended = 0;
    auto mend = [&](qsizetype at) {
        const int code = code4(pdf, at);
        if (code < 0) return;
        const auto it = characters.find(static_cast<char16_t>(code));
        if (it == characters.end()) return;
        putCode4(pdf, at, it->second);
        ++mended;
    };
    // bfchar lines: <glyph> <character>
    // bfrange lines: <first> <last> <character> (the next glyphs take the next characters), or
    // <first> <last> [<character> …]
    for (const char* section : {"bfchar", "bfrange"}) {
        const QByteArray begin = QByteArray("begin") + section, end = QByteArray("end") + section;
        for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at)) {
            const qsizetype stop = pdf.indexOf(end, at);
            if (stop < 0) break;
            qsizetype line = pdf.indexOf('\n', at);
            while (line >= 0 && line < stop) {
                qsizetype next = pdf.indexOf('\n', line + 1);
                if (next < 0 || next > stop) next = stop;
                const auto t = tokens(pdf, line + 1, next);
                if (std::strcmp(section, "bfchar") == 0) {
                    if (t.size() == 2) mend(t[1]);
                } else if (t.size() >= 3 && pdf[t[2]] == '[') {
                    for (std::size_t i = 3; i < t.size(); ++i)
                        mend(t[i]);
                } else if (t.size() == 3 && code4(pdf, t[0]) == code4(pdf, t[1])) {
                    // a run of several would move its followers too: only a run of one is mended
                    mend(t[2]);
                }
                line = next;
            }
            at = stop;
        }
    }
    return mended;
}

} // namespace office::windows
