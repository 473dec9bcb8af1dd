// Jumping to an employee by the pinyin initials of the name.
#include "core/datamodule/dm_hrms.h"

#include "platform/text/gbk.h"

#include <QTreeWidget>

namespace {

// The first code of each initial among the first-level characters of GB2312
// (ordered by pronunciation); the last letter ends at 0xD7F9.
struct InitialRange {
    int first;
    char letter;
};
constexpr InitialRange kInitials[] = {
    {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
    {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
    {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
    {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
};
constexpr int kLastInitialCode = 0xD7F9;

// The initials of a name, one per character: a Chinese character of the first
// level gives its letter, any other character stays as it is.
QString initialsOf(const QString &name)
{
    QString initials;
    for (int i = 0; i < name.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.isHighSurrogate() && i + 1 < name.size()) { // outside code page 936
            initials += ch;
            initials += name.at(++i);
            continue;
        }
        if (ch.unicode() < 0x80) {
            initials += ch;
            continue;
        }
        const QByteArray bytes = platform::gbkEncode(QString(ch));
        const QByteArray initial = bytes.size() == 2 ? CharPinyinInitial(bytes) : QByteArray();
        if (initial.size() == 1)
            initials += QChar(initial.at(0));
        else
            initials += ch;
    }
    return initials;
}

} // namespace

QByteArray CharPinyinInitial(const QByteArray &piece)
{
    if (piece.size() < 2)
        return piece;
    const int code = (static_cast<unsigned char>(piece.at(0)) << 8) | static_cast<unsigned char>(piece.at(1));
    if (code < kInitials[0].first || code > kLastInitialCode)
        return piece;
    char letter = kInitials[0].letter;
    for (const InitialRange &range : kInitials)
        if (code >= range.first)
            letter = range.letter;
    return QByteArray(1, letter);
}

bool TDMhrms::PinyinPrefixMatch(const QString &name, const QString &typed)
{
    if (typed.isEmpty())
        return false;
    return initialsOf(name).startsWith(typed.toUpper());
}

void TDMhrms::LocateByPinyin(QTreeWidget *list, const QString &typed)
{
    const QTreeWidgetItem *header = list->headerItem();
    int column = -1;
    for (int c = 0; c < list->columnCount() && column < 0; ++c)
        if (header->text(c) == QStringLiteral("员工姓名"))
            column = c;
    if (column < 0)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (PinyinPrefixMatch(item->text(column).trimmed(), typed)) {
            const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
            list->setCurrentItem(item, 0, single ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
            return;
        }
    }
}
