/*
 * Dialog that edits one bracket row of a user's tax table. Lbl_ID carries the row's id: FormShow
 * draws a fresh id through BBtn_NewClick when it reads "0", or fills the boxes through LoadCessRow
 * otherwise. m_version follows the row as loaded or last saved and is handed to saveCessRow, so a
 * row changed elsewhere in the meantime is not overwritten. Each successful save is also recorded
 * in Saved for the list behind the dialog.
 */
#include "payroll/tax/frm_edit_cess.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/tax/cess_store.h"
#include "payroll/tax/tax_windows.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <climits>
#include <optional>

namespace tax = payroll::tax;

namespace {

// Makes a line edit whose DigitFilter validator accepts a minus sign only when allowMinus is set;
// of this dialog's boxes only the quick deduction passes true.
QLineEdit *numberBox(QWidget *parent, const QString &name, bool allowMinus)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new tax::DigitFilter(allowMinus, edit));
    return edit;
}

// A rate or quick deduction as saved: empty reads as 0, a lone point or sign as no number.
std::optional<long double> savedNumber(const QString &text, const QString &item)
{
    const QString trimmed = text.trimmed();
    // Whitespace-only text counts as empty, so "  " saves as 0 rather than failing the parse.
    if (trimmed.isEmpty())
        return 0;
    return platform::strToStoredFloat(trimmed, item);
}

} // namespace

TFrmEditCess::TFrmEditCess(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditCess"));
    setWindowTitle(QStringLiteral("新增税率"));

    SE_Rank = new QSpinBox(this);
    SE_Rank->setObjectName(QStringLiteral("SE_Rank"));
    // The full int range puts no bound on the level, so any int level read from the table can be
    // shown.
    SE_Rank->setRange(INT_MIN, INT_MAX);
    Edt_begin = numberBox(this, QStringLiteral("Edt_begin"), false);
    Edt_End = numberBox(this, QStringLiteral("Edt_End"), false);
    Edt_cess = numberBox(this, QStringLiteral("Edt_cess"), false);
    Edt_QuickDec = numberBox(this, QStringLiteral("Edt_QuickDec"), true);
    // Starts at "0" so an untouched quick deduction saves as zero.
    Edt_QuickDec->setText(QStringLiteral("0"));
    Edt_ini = numberBox(this, QStringLiteral("Edt_ini"), false);
    Lbl_ID = new QLabel(QStringLiteral("0"), this);
    Lbl_ID->setObjectName(QStringLiteral("Lbl_ID"));
    // Hidden: it only carries the row's id as text, "0" standing for a new row until BBtn_NewClick
    // replaces it.
    Lbl_ID->hide();
    // Edt_End is left out on purpose: an empty end marks the highest level and must not become
    // "0.00" when the box is left.
    for (QLineEdit *edit : {Edt_begin, Edt_cess, Edt_QuickDec, Edt_ini})
        connect(edit, &QLineEdit::editingFinished, this, GuardedSlot(this, [this, edit] { zeroWhenEmpty(edit); }));

    BBtn_New = new QPushButton(QStringLiteral("新增"), this);
    BBtn_New->setObjectName(QStringLiteral("BBtn_New"));
    BBtn_Save = new QPushButton(QStringLiteral("保存"), this);
    BBtn_Save->setObjectName(QStringLiteral("BBtn_Save"));
    // Save is the default button, so pressing Enter in the dialog saves the row.
    BBtn_Save->setDefault(true);
    BBtn_Close = new QPushButton(QStringLiteral("关闭"), this);
    BBtn_Close->setObjectName(QStringLiteral("BBtn_Close"));
    connect(BBtn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_NewClick(); }));
    connect(BBtn_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_SaveClick(); }));
    connect(BBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, [this] { reject(); }));

    auto *grid = new QGridLayout;
    const auto addRow = [grid](int row, const QString &caption, QWidget *box, const QString &unit = {}) {
        grid->addWidget(new QLabel(caption), row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        if (!unit.isEmpty())
            grid->addWidget(new QLabel(unit), row, 2);
    };
    addRow(0, QStringLiteral("级  别："), SE_Rank);
    addRow(1, QStringLiteral("起始额："), Edt_begin);
    addRow(2, QStringLiteral("结束额："), Edt_End);
    addRow(3, QStringLiteral("税  率："), Edt_cess, QStringLiteral("%"));
    addRow(4, QStringLiteral("速算扣除数："), Edt_QuickDec);
    addRow(5, QStringLiteral("起征额："), Edt_ini);
    auto *note = new QLabel(QStringLiteral("备注：最高一级的结束额为空,即不填数据"), this);
    note->setStyleSheet(QStringLiteral("color: blue"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBtn_New);
    buttons->addWidget(BBtn_Save);
    buttons->addWidget(BBtn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addLayout(buttons);
    // A fixed size constraint keeps the dialog at its layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFrmEditCess::zeroWhenEmpty(QLineEdit *edit)
{
    // Only a completely empty box is filled; text of spaces is left for savedNumber to trim.
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0.00"));
}

void TFrmEditCess::FormShow()
{
    platform::BusyCursor busy;
    // The text "0" means a new row, so a new id is drawn instead of reading row 0.
    if (Lbl_ID->text() == QStringLiteral("0"))
        BBtn_NewClick();
    else
        LoadCessRow(Lbl_ID->text().toInt());
}

bool TFrmEditCess::LoadCessRow(int id)
{
    std::optional<tax::CessRow> row;
    try {
        row = tax::loadCessRow(DMhrms->ADOConnectionHrms, id);
    } catch (const platform::DbError &) {
        platform::tell({QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"),
                        platform::NoticeKind::DatabaseError, true});
        return false;
    }
    // A missing row returns false without a message and leaves the boxes and m_version as they
    // were.
    if (!row)
        return false;
    // The version comes from the same read that fills the boxes, so a later save is checked
    // against exactly what was shown.
    m_version = row->version;
    Edt_ini->setText(row->name);
    Edt_begin->setText(row->start);
    Edt_End->setText(row->end);
    // Rate and deduction are shown with two decimals, e.g. a stored 20 shows as "20.00".
    Edt_cess->setText(platform::formatFloat(QStringLiteral("0.00"), row->rate));
    Edt_QuickDec->setText(platform::formatFloat(QStringLiteral("0.00"), row->quickDeduction));
    SE_Rank->setValue(row->level);
    return true;
}

void TFrmEditCess::BBtn_NewClick()
{
    Edt_begin->setText(QStringLiteral("0"));
    Edt_End->setText(QStringLiteral("0"));
    Edt_cess->setText(QStringLiteral("0"));
    // Clearing the version marks the row as new; SE_Rank, the quick deduction and Edt_ini keep
    // their values, so successive new rows stay in the same table.
    m_version = {};
    // The id is drawn from CessIdCounter when the row is started, not when it is saved; an id that
    // is not positive is caught at save time.
    Lbl_ID->setText(QString::number(DMhrms->NextSerialNo(tax::CessIdCounter)));
}

void TFrmEditCess::BBtn_SaveClick()
{
    const platform::Notice failed{QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"),
                                  platform::NoticeKind::DatabaseError, false};
    // toInt gives 0 for text that is not a number, which the check below treats like a missing id.
    const int id = Lbl_ID->text().toInt();
    const std::optional<long double> rate = savedNumber(Edt_cess->text(), QStringLiteral("税率"));
    const std::optional<long double> quickDeduction = savedNumber(Edt_QuickDec->text(), QStringLiteral("速算扣除数"));
    // No id (the counter is missing) or a rate that is no number: nothing is stored.
    if (id <= 0 || !rate || !quickDeduction) {
        platform::tell(failed);
        return;
    }
    tax::CessRow row;
    row.id = id;
    // The table name and the start and end amounts are trimmed before storing, e.g. " 1600 " saves
    // as "1600".
    row.name = Edt_ini->text().trimmed();
    row.level = SE_Rank->value();
    row.rate = *rate;
    row.quickDeduction = *quickDeduction;
    row.start = Edt_begin->text().trimmed();
    row.end = Edt_End->text().trimmed();
    row.version = m_version;
    // On failure m_version and Saved stay as they were, so a retry is checked against the same
    // version.
    if (!platform::succeeded(tax::saveCessRow(DMhrms->ADOConnectionHrms, row)))
        return;
    m_version = row.version;
    // Dropping any earlier entry of this id before appending keeps one entry per id with the
    // latest save last: saving ids 5, then 7, then 5 again leaves [7, 5].
    Saved.removeIf([id](const tax::CessRow &saved) { return saved.id == id; });
    Saved.append(row);
}
