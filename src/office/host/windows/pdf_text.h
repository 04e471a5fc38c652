#pragma once
// The text layer of the PDF files the office writes. Qt's PDF writer tells a glyph's character by
// the lowest code point the font maps to that glyph; CJK fonts draw a radical (U+2E80–U+2FDF) and
// the ideograph it comes from with one glyph, so "页" and "人" came out as ⻚ and ⼈, and nobody
// could search or copy the page's text. The mend rewrites those characters of the ToUnicode maps
// to the ideographs, in place: every code keeps its length, so the file's offsets stay as they were.

#include <QByteArray>
#include <QStringList>

#include <unordered_map>

namespace office::windows {

// The ideograph each radical of these font families stands for (the one drawn with the same glyph;
// or, failing that, the radical's compatibility form).
std::unordered_map<char16_t, char16_t> radicalIdeographs(const QStringList& families);

// Rewrites the radicals of the PDF's character maps to their ideographs; the number rewritten.
int mendTextLayer(QByteArray& pdf, const std::unordered_map<char16_t, char16_t>& ideographs);

} // namespace office::windows
