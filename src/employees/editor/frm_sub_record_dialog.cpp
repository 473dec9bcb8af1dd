/*
 * Builds a modal editor for one row of a sub-record table from a list of box specs, keyed by
 * column name, and drives loading, clearing and saving through the sub_records store. The row id
 * lives in the "tag" property of the hidden Lbl_ID and the save-attempt flag in SBtn_Save's, so
 * the caller and the handlers share state through those widgets. On first show FormShow loads the
 * row of a positive id or clears the boxes. Save checks required columns, writes the row, then
 * keeps the new id and RowVersion, so a second save updates that same row and is checked against
 * it.
 */
#include "employees/editor/frm_sub_record_dialog.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_text.h"
#include "platform/widgets/date_mask_edit.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace sub_records;

namespace {

const QString TagProperty = QStringLiteral("tag");

QPushButton *button(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, Enter in a box could press one of these buttons as the dialog's default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

SubRecordDialog::SubRecordDialog(const SubRecordTable &table, const QString &caption, const QString &heading,
                                 const QList<BoxSpec> &boxes, QWidget *parent)
    : QDialog(parent), m_table(table)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setModal(true);

    Lbl_ID = new QLabel(this);
    Lbl_ID->setObjectName(QStringLiteral("Lbl_ID"));
    // -1 marks a new row until the caller sets the tag to a real id before showing.
    Lbl_ID->setProperty("tag", -1);
    Lbl_ID->hide();

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(heading, this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    int row = 0;
    // Each spec gets one grid row, in spec order, and the first spec's box becomes the focus
    // target on first show.
    for (const BoxSpec &spec : boxes) {
        QWidget *w = nullptr;
        switch (spec.kind) {
        case BoxKind::Edit: w = new QLineEdit(this); break;
        case BoxKind::Date: w = new platform::DateMaskEdit(this); break;
        case BoxKind::Memo: {
            auto *memo = new QPlainTextEdit(this);
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(72);
            w = memo;
            break;
        }
        case BoxKind::CodeList:
        case BoxKind::DeptNames: {
            auto *combo = new QComboBox(this);
            // The user may type a value that is not in the list; NoInsert keeps that text in the
            // edit field without adding it as an item.
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            if (spec.kind == BoxKind::CodeList)
                DMhrms->FillBaseInfoRzCombo(combo, spec.codeList);
            else
                DMhrms->FillCodeList(QStringLiteral("sthrDept"), QStringLiteral("sDept"), QStringLiteral("iDeptID"),
                                     combo, QString());
            // Filling leaves the first item current, so the edit text is emptied to make a fresh
            // box start blank.
            combo->setEditText(QString());
            w = combo;
            break;
        }
        }
        w->setObjectName(QString::fromLatin1(spec.objectName));
        // Keyed by column; a repeated column in the specs would replace the earlier box in the
        // hash.
        m_boxes.insert(QString::fromLatin1(spec.column), w);
        if (!m_firstBox)
            m_firstBox = w;
        auto *label = new QLabel(QString::fromUtf8(spec.caption), this);
        // Memo boxes are 72 pixels tall, so their labels sit at the top instead of the middle.
        label->setAlignment(Qt::AlignRight | (spec.kind == BoxKind::Memo ? Qt::AlignTop : Qt::AlignVCenter));
        grid->addWidget(label, row, 0);
        grid->addWidget(w, row, 1);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 260);
    layout->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SBtn_New = button("SBtn_New", QStringLiteral("新增"), this);
    SBtn_Save = button("SBtn_Save", QStringLiteral("保存"), this);
    // Stays 0 until saveRow runs, which sets it to 1; Close turns that flag into the dialog
    // result.
    SBtn_Save->setProperty("tag", 0);
    SBtn_Close = button("SBtn_Close", QStringLiteral("关闭"), this);
    buttons->addWidget(SBtn_New);
    buttons->addWidget(SBtn_Save);
    buttons->addWidget(SBtn_Close);
    layout->addLayout(buttons);
    // Together with the fixed-size window hint, the dialog takes its layout's size and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SBtn_New, &QPushButton::clicked, this, GuardedSlot(this, &SubRecordDialog::SBtn_NewClick));
    connect(SBtn_Save, &QPushButton::clicked, this, GuardedSlot(this, &SubRecordDialog::SBtn_SaveClick));
    connect(SBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, &SubRecordDialog::SBtn_CloseClick));
}

int SubRecordDialog::rowId() const { return Lbl_ID->property("tag").toInt(); }
void SubRecordDialog::setRowId(int id) { Lbl_ID->setProperty("tag", id); }
int SubRecordDialog::saveTag() const { return SBtn_Save->property("tag").toInt(); }

QWidget *SubRecordDialog::box(const QString &column) const { return m_boxes.value(column); }

QString SubRecordDialog::boxText(const QString &column) const { return platform::boxText(box(column)); }

void SubRecordDialog::setBoxText(const QString &column, const QString &text) { platform::setBoxText(box(column), text); }

void SubRecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; showing the dialog again after a hide keeps whatever
    // the boxes hold.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
        // Typing goes into the first box at once.
        if (m_firstBox)
            m_firstBox->setFocus(Qt::ActiveWindowFocusReason);
        // When the first box is a date (as in the work-experience editor), the caret is also
        // placed for an empty date.
        if (auto *date = qobject_cast<platform::DateMaskEdit *>(m_firstBox))
            platform::caretToEmptyDate(date);
    }
}

void SubRecordDialog::FormShow()
{
    // A tag of 0 or -1 clears the boxes, and clearDialog sets it back to -1.
    if (rowId() > 0)
        loadRow(rowId());
    else
        clearDialog();
}

void SubRecordDialog::clearDialog()
{
    setRowId(-1);
    // The version is reset so the next save is an insert with no stale version to check.
    RowVersion = {};
    for (const QString &column : m_table.columns)
        setBoxText(column, QString());
}

void SubRecordDialog::loadRow(int id)
{
    std::optional<SubRecord> record;
    try {
        record = loadSubRecord(DMhrms->ADOConnectionHrms, m_table, id);
    } catch (const platform::DbError &) {
        for (const QString &column : m_table.columns)
            setBoxText(column, QString());
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    if (!record) {
        // The dialog's own row gone since its list was read: a save of it
        // must not count as one.
        if (id == rowId())
            RowVersion = platform::RowVersion(m_table.table, {{m_table.idColumn, id}}, {});
        return;
    }
    for (const QString &column : m_table.columns)
        setBoxText(column, record->texts.value(column));
    // Taking the employee from the row means a later save writes it back under the same employee.
    EmplyID = record->emplyId;
    RowVersion = record->version;
}

void SubRecordDialog::saveRow(int id)
{
    SubRecord record;
    record.id = id;
    record.emplyId = EmplyID;
    record.version = RowVersion;
    for (const QString &column : m_table.columns)
        record.texts.insert(column, boxText(column));
    // A blank or whitespace-only required column stops here, before anything is written and before
    // the save tag is set.
    if (const std::optional<RequiredColumn> missing = firstMissing(m_table, record.texts)) {
        platform::notice(DbMessages::ErrorCaption, missing->message, platform::DialogIcon::Error);
        return;
    }
    // The BusyCursor lives only inside the lambda, so the cursor is restored before any notice box
    // appears.
    const platform::Outcome<SubRecord> saved = [&] {
        platform::BusyCursor busy;
        return saveSubRecord(*DMhrms, m_table, record);
    }();
    if (saved) {
        // A new row gets its id from the store; keeping it means a second Save updates that row.
        // Example: tag -1, store returns 42, tag becomes 42, next Save updates row 42.
        setRowId(saved->id);
        RowVersion = saved->version;
        platform::notice(QStringLiteral("提示"), QStringLiteral("信息已经保存！"));
    } else {
        platform::tell(saved.notice());
    }
    // Set even when the save failed, so Close returns Accepted and the caller refills its list.
    SBtn_Save->setProperty("tag", 1);
}

// EmplyID is kept, so the next save adds another row for the same employee.
void SubRecordDialog::SBtn_NewClick() { clearDialog(); }

void SubRecordDialog::SBtn_SaveClick() { saveRow(rowId()); }

void SubRecordDialog::SBtn_CloseClick() { done(saveTag() == 1 ? QDialog::Accepted : QDialog::Rejected); }
