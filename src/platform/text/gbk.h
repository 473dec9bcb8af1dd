#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Chinese text in code page 936 (GBK): the byte form of files written for
// banks and export templates, the widths of fixed-width prints, and the
// order of names.

// Characters GBK cannot hold become "?"; so do bytes that are not GBK.
QByteArray gbkEncode(const QString &text);
QString gbkDecode(const QByteArray &bytes);

// Places a text takes in a fixed-width print: 1 for an ASCII character, 2 for
// any other character (a Chinese character is two bytes in GBK).
int gbkByteWidth(const QString &text);

// Blanks (or `fill`) added on the left or right up to `width` places; a text
// as wide or wider stays as it is.
QString padLeftToWidth(const QString &text, int width, QChar fill = u' ');
QString padRightToWidth(const QString &text, int width, QChar fill = u' ');

// The longest beginning of the text that fits in `width` places; a Chinese
// character that would only half fit is left out.
QString cutToWidth(const QString &text, int width);

// Sorting in GBK byte order, which puts the common Chinese characters in
// pinyin order (李 before 王 before 张). Ignoring case folds the Latin
// letters a-z to A-Z before the comparison.
QByteArray gbkSortKey(const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive);
int gbkCompare(const QString &a, const QString &b, Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline bool gbkLessThan(const QString &a, const QString &b) { return gbkCompare(a, b) < 0; }

// Writes the lines in GBK, each ended by CR LF (the last one too), replacing
// the file. False when the file cannot be written.
bool writeGbkTextFile(const QString &path, const QStringList &lines);

// Reads a GBK text file into lines split at CR LF, CR or LF; a last line
// without a line break counts too. Nothing when the file cannot be read.
std::optional<QStringList> readGbkTextFile(const QString &path);

} // namespace platform
