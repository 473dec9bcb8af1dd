#include "platform/ui/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Takes Qt's Chinese texts out again so that other tests of this binary see
// the program as they expect.
struct TranslatorRemover {
    ~TranslatorRemover()
    {
        if (auto *t = qApp->findChild<QTranslator *>(QStringLiteral("calventoQtTranslator"))) {
            QCoreApplication::removeTranslator(t);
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
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text().remove(u'&'), QStringLiteral("确定"));
}

} // namespace
