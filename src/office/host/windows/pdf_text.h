#pragma once
// The text layer of the PDF files the office writes. Qt's PDF writer tells a glyph's character by
// the lowest code point the font maps to that glyph; CJK fonts draw a radical (U+2E80–U+2FDF) and
// the ideograph it comes from with one glyph, so "页" and "人" came out as ⻚ and ⼈, and nobody
// could search or copy the page's text. Likewise a face that maps the tab to its space glyph made
// every space a tab. The mend rewrites those characters of the ToUnicode maps in place: every code
// keeps its length, so the file's offsets stay as they were.

#include <QByteArray>
#include <QStringList>

#include <unordered_map>

namespace office::windows {

// What a character of the maps stands for: each radical of these font families, the ideograph
// drawn with the same glyph (or, failing that, the radical's compatibility form); each control
// character, the space (no cell draws one).
std::unordered_map<char16_t, char16_t> textLayerCharacters(const QStringList& families);

// Where a face draws two characters with one glyph (幐 and 㬺, 壿 and 墫, a compatibility ideograph
// and its unified form in Noto's simplified faces; 户 and 戶 in others), the writer names the lower
// code point whichever was drawn: for each character of `drawn` that the writer would name
// otherwise, that other code point and the drawn character.
std::unordered_map<char16_t, char16_t> drawnCharacters(const QStringList& families, const QString& drawn);

// Rewrites the characters of the PDF's character maps that `characters` names; the number
// rewritten.
int mendTextLayer(QByteArray& pdf, const std::unordered_map<char16_t, char16_t>& characters);

} // namespace office::windows
