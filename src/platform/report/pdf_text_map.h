#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A CJK font draws a radical (U+2E80-U+2FDF) and the ideograph of the same
// shape with one glyph, and Qt's PDF writer maps every glyph back to the
// lowest code point that uses it: the text copied out of the PDF then has "⼈"
// where "人" was printed. This puts the ideograph into the character maps of
// the written file. The maps are rewritten in place, code for code, so the
// file's layout and offsets stay as they are. False when the file cannot be
// read or written.
bool repairPdfTextMap(const QString &fileName);

// The same on the bytes of a PDF; returns how many codes were changed.
int repairPdfTextMapBytes(QByteArray &pdf);

// The ideograph drawn with the same glyph as the radical in the program's
// Chinese font; the code itself when it is no radical or has no such twin.
char16_t ideographOfRadical(char16_t code);

} // namespace platform
