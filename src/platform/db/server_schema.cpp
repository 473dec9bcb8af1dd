/*
 * Turns SQLite-flavoured SQL into the form the PostgreSQL server takes, in two separate passes.
 * translateSchemaForServer walks a schema script and cuts it into plain runs, quoted text and "--"
 * comments. Only the plain runs go through translateWords' regex replacements; quoted text and
 * comments are copied unchanged. adaptStatementForServer rewrites one statement at a time: it
 * quotes a called bare "int", and it turns "column [NOT] LIKE" on a listed column into
 * "column::text [NOT] ILIKE". To do that it keeps the last two words and their output offsets, so
 * it can go back and insert the cast.
 */
#include "platform/db/server_schema.h"

#include <QRegularExpression>

namespace platform {

namespace {

QString translateWords(QString text)
{
    // The replacements run in table order over one plain run, so a word cut in two by a quote or
    // comment is never matched. The AUTOINCREMENT pattern also takes the whitespace before it, so
    // "id INTEGER PRIMARY KEY AUTOINCREMENT," becomes "id INTEGER PRIMARY KEY," with no space left
    // before the comma.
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
    // Reserves a quarter extra because replacements can lengthen the text, for example "REAL" (4)
    // becomes "double precision" (16).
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
            // Scans for the matching quote. A doubled quote ('' or "") stands for one quote inside
            // the text and is stepped over two characters at a time.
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
            // When the quote never closes, end reaches sql.size(), mid copies the rest of the
            // text, and i moves past the end, which ends the loop.
            out += sql.mid(i, end + 1 - i);
            i = end + 1;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            flushPlain();
            qsizetype end = sql.indexOf(u'\n', i);
            if (end < 0)
                end = sql.size();
            // The comment is copied up to but not including its newline, so the newline starts the
            // next plain run.
            out += sql.mid(i, end - i);
            i = end;
        } else {
            plain += c;
            ++i;
        }
    }
    // The text after the last quote or comment is still waiting in plain and would be lost without
    // this flush.
    flushPlain();
    return out;
}

QString adaptStatementForServer(const QString &sql, const QSet<QString> &caseInsensitiveColumns)
{
    // A cheap substring test skips the scan for most statements. "int" also matches inside
    // "INTEGER" or "point", which only costs a full scan.
    const bool mayCallInt = sql.contains(QLatin1String("int"), Qt::CaseInsensitive);
    const bool mayMatch = !caseInsensitiveColumns.isEmpty() && sql.contains(QLatin1String("like"), Qt::CaseInsensitive);
    if (!mayCallInt && !mayMatch)
        return sql;
    QString out;
    out.reserve(sql.size() + 16);
    // Holds the quote character while inside a literal. The quoted text is copied verbatim, and
    // opening a quote forgets the remembered words, so a LIKE after a string is never tied to a
    // word before it.
    QChar closing;
    auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    auto isWord = [](const QString &word, QLatin1String expected) {
        return word.compare(expected, Qt::CaseInsensitive) == 0;
    };
    // The last two words outside quotes and where they end in the output,
    // to tell "column [NOT] LIKE".
    QString previousWord, wordBefore;
    qsizetype previousEnd = -1, wordBeforeEnd = -1;
    auto remember = [&](const QString &word) {
        wordBefore = previousWord;
        wordBeforeEnd = previousEnd;
        previousWord = word;
        previousEnd = out.size();
    };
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
            previousWord.clear();
            wordBefore.clear();
            continue;
        }
        // A word starts at a name character whose predecessor is not one. Digits count as name
        // characters, so "12" is taken as a word too.
        if (isNamePart(c) && (i == 0 || !isNamePart(sql.at(i - 1)))) {
            qsizetype end = i;
            while (end < sql.size() && isNamePart(sql.at(end)))
                ++end;
            const QString word = sql.mid(i, end - i);
            qsizetype next = end;
            while (next < sql.size() && sql.at(next).isSpace())
                ++next;
            // For example "Int (x)" becomes "\"int\" (x)", because spaces are allowed before the
            // parenthesis. "t.int(x)" is left alone because the dot makes it qualified.
            const bool called = next < sql.size() && sql.at(next) == u'(';
            const bool qualified = i > 0 && sql.at(i - 1) == u'.';
            if (isWord(word, QLatin1String("like")) && mayMatch) {
                // "column LIKE" or "column NOT LIKE" on a case-insensitive column.
                const bool negated = isWord(previousWord, QLatin1String("not"));
                // With NOT, the column is the word before NOT. columnEnd is the output offset
                // recorded just after that word was appended.
                const QString &column = negated ? wordBefore : previousWord;
                const qsizetype columnEnd = negated ? wordBeforeEnd : previousEnd;
                if (!column.isEmpty() && caseInsensitiveColumns.contains(column.toLower())) {
                    // Example: for "a.sName NOT LIKE :p", with "sname" listed, the output "a.sName
                    // NOT " becomes "a.sName::text NOT " and then "ILIKE" is appended. The set is
                    // matched in lower case, so it must hold lower-case names.
                    out.insert(columnEnd, QStringLiteral("::text"));
                    out += QStringLiteral("ILIKE");
                    remember(word);
                    i = end - 1;
                    continue;
                }
            }
            out += (called && !qualified && isWord(word, QLatin1String("int"))) ? QStringLiteral("\"int\"") : word;
            // A parameter (":Name") is never the column.
            const bool parameter = i > 0 && sql.at(i - 1) == u':';
            remember(parameter ? QString() : word);
            i = end - 1;
            continue;
        }
        // Spaces and dots keep the word pair, so "a.sName LIKE" still finds sName. Any other
        // character, such as ")" or ",", breaks the pair, and the following LIKE is left as
        // written.
        if (!c.isSpace() && c != u'.') {
            previousWord.clear();
            wordBefore.clear();
        }
        out += c;
    }
    return out;
}

} // namespace platform
