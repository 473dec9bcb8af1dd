#pragma once

#include <QList>
#include <QString>
#include <optional>

// One kind of simple code list kept in sthrmsBaseInfo, as the code-list
// editor offers it.
struct CodeListKind {
    int type = 0;    // sthrmsBaseInfo.iType
    QString caption; // shown in the editor's kind box
};

// The kinds in the order of the editor's kind box: the kinds the box is made
// with, then the ones it appends when the editor is first shown.
const QList<CodeListKind> &CodeListKinds();
inline constexpr int kInitialCodeListKinds = 20;

// The list type of a kind caption (compared after trimming), if it is one.
std::optional<int> CodeListTypeOfCaption(const QString &caption);
// The caption of a list type, empty for a type the editor does not offer.
QString CodeListCaptionOfType(int type);
