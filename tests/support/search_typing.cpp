/*
 * Recognises searching commands by their label and fills in a search as a user would. typeSearch
 * works over every visible, enabled control inside `within`. Each fixed-choice combo box is set to
 * its first item naming 姓名, and each unchecked 模糊 tick is clicked. The text is then typed into
 * each writable line edit that is not part of a spin box or a fixed combo box.
 */
#include "support/search_typing.h"

#include "support/server_loss_sweep.h"
#include "support/user_clicks.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace testing_support {

bool searches(const QString &commandName)
{
    static const QRegularExpression search(QStringLiteral("查询|查找|搜索|检索"));
    // Only the label is searched, after the last menu arrow and before any " (": a menu path such
    // as 查询 → 打印 does not count.
    return labelOf(commandName).contains(search);
}

void typeSearch(QWidget *within, const QString &text)
{
    const QWidget *window = within->window();
    for (QComboBox *field : within->findChildren<QComboBox *>()) {
        // Editable combo boxes are left to the line-edit pass below.
        if (!field->isVisibleTo(window) || !field->isEnabled() || field->isEditable())
            continue;
        for (int item = 0; item < field->count(); ++item)
            if (field->itemText(item).contains(QStringLiteral("姓名"))) {
                field->setCurrentIndex(item);
                break;
            }
    }
    for (QCheckBox *tick : within->findChildren<QCheckBox *>())
        if (tick->isVisibleTo(window) && tick->isEnabled() && tick->text().contains(QStringLiteral("模糊"))
            && !tick->isChecked())
            tick->click();
    for (QLineEdit *box : within->findChildren<QLineEdit *>()) {
        if (!box->isVisibleTo(window) || !box->isEnabled() || box->isReadOnly()
            || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            continue;
        // A combo box's own box is typed into only where it takes any text.
        if (const auto *combo = qobject_cast<QComboBox *>(box->parentWidget()); combo && !combo->isEditable())
            continue;
        typeText(box, text);
    }
}

} // namespace testing_support
