#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Salary export templates: a header copied once, a record part repeated for
// every row of the salary list, and a footer.
//
//   header lines
//   [<begin>]
//   record lines, joined into one text; "[(caption,width)]" takes the row's
//   value in the column so captioned, padded on the left to width places
//   (GBK widths); "[<ENTER>]" is a line break
//   [<end>]
//   footer lines
namespace payroll {

// A width that is not a whole number, or a token without its ")]".
class TemplateFormatError : public std::runtime_error {
public:
    explicit TemplateFormatError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The list a template is expanded over: its column captions and each row's
// texts in column order (the first the row's own text).
struct SalaryListTexts {
    QStringList captions;
    QList<QStringList> rows;
};

// Replaces the first "[(caption,width)]" of the record by the value, padded
// on the left with blanks to the width when it is above 0. Throws
// TemplateFormatError for a bad width or a missing ")]".
void FillTemplateField(QString &record, const QString &caption, const QString &value);

// Clears the output, then adds the header lines, one entry per row (which
// may hold line breaks) and the footer lines. Only the template's own
// tokens are expanded; the rows' values are inserted as they are. On a TemplateFormatError the
// output keeps what was produced before it.
void ExpandTemplate(const QStringList &templateLines, QStringList &output, const SalaryListTexts &list);

} // namespace payroll
