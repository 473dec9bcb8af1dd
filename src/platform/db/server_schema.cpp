#include "platform/db/server_schema.h"

#include <QRegularExpression>

namespace platform {

namespace {

QString translateWords(QString text)
{
    static const std::pair<QRegularExpression, QString> kWords[] = {
        {QRegularExpression(QStringLiteral("\\bTEXT\\s+COLLATE\\s+NOCASE\\b"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("citext")},
        {QRegularExpression(QStringLiteral("\\s+AUTOINCREMENT\\b"), QRegularExpression::CaseInsensitiveOption),
         QString()},
        {QRegularExpression(QStringLiteral("\\bREAL\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("double precision")},
        {QRegularExpression(QStringLiteral("\\bBLOB\\b"), QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("bytea")},
    };
    for (const auto &[pattern, replacement] : kWords)
        text.replace(pattern, replacement);
    return text;
}

} // namespace

QString translateSchemaForServer(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + sql.size() / 4);
    QString plain; // the current run outside quotes and comments
    qsizetype i = 0;
    auto flushPlain = [&] {
        out += translateWords(plain);
        plain.clear();
    };
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            flushPlain();
            qsizetype end = i + 1;
            while (end < sql.size()) {
                if (sql.at(end) == c) {
                    if (end + 1 < sql.size() && sql.at(end + 1) == c) { // doubled quote inside
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            out += sql.mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            flushPlain();
            qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0)
                end = sql.size();
            out += sql.mid(i, end - i);
            i = end;
        } else {
            plain += c;
            ++i;
        }
    }
    flushPlain();
    return out;
}

QString adaptStatementForServer(const QString &sql)
{
    if (!sql.contains(QLatin1String("int"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    QChar closing;
    auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!closing.isNull()) {
            out += c;
            if (c == closing)
                closing = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            closing = c;
            out += c;
            continue;
        }
        if (isNamePart(c) && (i == 0 || !isNamePart(sql.at(i - 1)))) {
            qsizetype end = i;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            qsizetype next = end;
            while (next < sql.size() && sql.at(next).isSpace())
                ++next;
            const bool called = next < sql.size() && sql.at(next) == u'(';
            const bool qualified = i > 0 && sql.at(i - 1) == u'.';
            out += (called && !qualified && word.compare(QLatin1String("int"), Qt::CaseInsensitive) == 0)
                       ? QStringLiteral("\"int\"")
                       : word;
            i = end - 1;
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace platform
