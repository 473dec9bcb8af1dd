/*
 * Checks that installing the Chinese translations turns Qt's own texts Chinese (standard dialog
 * buttons, and a folder's kind in the file icon provider and file system model), and that
 * useChineseLocale rewrites the locale environment variables. Each translation test holds a
 * TranslatorRemover, declared before the install so its destructor runs last, even when an ASSERT
 * returns early. The locale test wraps each case in a LocaleEnvironment, which sets the five
 * variables from a case's list and restores the earlier values when the case ends.
 */
#include "platform/ui/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <clocale>
#include <iterator>
#include <optional>

namespace {

// Takes Qt's Chinese texts out again so that other tests of this binary see
// the program as they expect.
struct TranslatorRemover {
    ~TranslatorRemover()
    {
        // Each translator is looked up by object name among qApp's children. A name that is not
        // found is skipped, so the remover does nothing harmful when the install failed or added
        // only one of them.
        for (const char *name : {"calventoQtTranslator", "calventoMissingQtWords"})
            if (auto *t = qApp->findChild<QTranslator *>(QString::fromLatin1(name))) {
                QCoreApplication::removeTranslator(t);
                // The second install keeps the first translator, so the translator must be deleted
                // here; otherwise a later test's install would find this one still in place.
                delete t;
            }
    }
};

TEST(ChineseTranslations, StandardButtonsSpeakChinese)
{
    TranslatorRemover remover;
    ASSERT_TRUE(platform::installChineseTranslations());
    ASSERT_TRUE(platform::installChineseTranslations()) << "a second call keeps the first translator";

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                         QDialogButtonBox::No);
    for (auto which : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes, QDialogButtonBox::No}) {
        const QString text = box.button(which)->text();
        bool hasChinese = false;
        for (QChar c : text)
            hasChinese = hasChinese || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
        EXPECT_TRUE(hasChinese) << qPrintable(text);
    }
    // The accelerator marker is stripped so that a translation carrying an ampersand still
    // compares equal.
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text().remove(u'&'), QStringLiteral("确定"));
}

// The file dialog's list names a folder's kind in Chinese too.
TEST(ChineseTranslations, TheFileDialogCallsAFolderAFolderInChinese)
{
    TranslatorRemover remover;
    ASSERT_TRUE(platform::installChineseTranslations());
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("工资")));
    const QFileInfo folder(dir.filePath(QStringLiteral("工资")));
    EXPECT_EQ(QFileIconProvider().type(folder), QStringLiteral("文件夹"));

    QFileSystemModel model;
    // QFileSystemModel reads the folder in the background, so the test waits for directoryLoaded
    // first; without that wait the index below would be invalid.
    QEventLoop loaded;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loaded, &QEventLoop::quit);
    const QModelIndex root = model.setRootPath(dir.path());
    loaded.exec();
    const QModelIndex entry = model.index(folder.filePath());
    ASSERT_TRUE(entry.isValid());
    // Column 2 of QFileSystemModel is its Type column.
    EXPECT_EQ(model.index(entry.row(), 2, root).data().toString(), QStringLiteral("文件夹"));
}

// Sets the locale variables for one test and puts the old ones back.
struct LocaleEnvironment {
    // This order is the order of every case's before and after lists.
    static constexpr const char *Names[] = {"LC_ALL", "LC_CTYPE", "LC_TIME", "LC_MESSAGES", "LANG"};
    QList<std::optional<QByteArray>> saved;
    explicit LocaleEnvironment(const QList<std::optional<QByteArray>> &values)
    {
        for (int i = 0; i < int(std::size(Names)); ++i) {
            // An unset variable is saved as nullopt, so that restoring unsets it instead of
            // setting it empty.
            saved << (qEnvironmentVariableIsSet(Names[i]) ? std::optional(qgetenv(Names[i])) : std::nullopt);
            set(Names[i], values.value(i));
        }
    }
    ~LocaleEnvironment()
    {
        for (int i = 0; i < int(std::size(Names)); ++i)
            set(Names[i], saved[i]);
        // The C library's character type is re-read from the restored variables, so later tests do
        // not run under this case's locale.
        std::setlocale(LC_CTYPE, "");
    }
    static void set(const char *name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    static QString value(const char *name)
    {
        // "(unset)" keeps an unset variable apart from one set to an empty string.
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QStringLiteral("(unset)");
    }
};

TEST(ChineseLocale, DatesAndMessagesBecomeChineseTheCharacterSetStays)
{
    using V = std::optional<QByteArray>;
    struct Case {
        QList<V> before; // LC_ALL, LC_CTYPE, LC_TIME, LC_MESSAGES, LANG
        QStringList after;
    };
    // Case one: only LANG is set, so LC_TIME and LC_MESSAGES become zh_CN.UTF-8. Case two:
    // LC_ALL=en_US moves into LC_CTYPE, so the character set stays. Case three: a Chinese LC_ALL
    // is left alone. Case four: a Chinese LC_TIME is kept, while LC_MESSAGES is replaced.
    const Case cases[] = {
        {{V(), V(), V(), V(), V("C.UTF-8")}, {"(unset)", "(unset)", "zh_CN.UTF-8", "zh_CN.UTF-8", "C.UTF-8"}},
        {{V("en_US.UTF-8"), V(), V(), V(), V()}, {"(unset)", "en_US.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", "(unset)"}},
        {{V("zh_TW.UTF-8"), V(), V(), V(), V()}, {"zh_TW.UTF-8", "(unset)", "(unset)", "(unset)", "(unset)"}},
        {{V(), V(), V("zh_HK.UTF-8"), V("en_GB.UTF-8"), V("en_GB.UTF-8")},
         {"(unset)", "(unset)", "zh_HK.UTF-8", "zh_CN.UTF-8", "en_GB.UTF-8"}},
    };
    for (const Case &c : cases) {
        LocaleEnvironment environment(c.before);
        platform::useChineseLocale();
        QStringList after;
        for (const char *name : LocaleEnvironment::Names)
            after << LocaleEnvironment::value(name);
        EXPECT_EQ(after, c.after);
    }
}

} // namespace
