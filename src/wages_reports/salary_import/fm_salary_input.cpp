/*
 * A dialog that imports salary item values from a workbook into one month of the salary data.
 * Picking a file reads the first sheet's headings, which fix the list's columns, and then its
 * rows. Rows are matched to employees by name or by number as the radio buttons choose; each is
 * checked and marked with its employee id and whether that employee has a row in the month. Import
 * gathers the checked rows and passes them, with the item names, to importSalaryItems for the
 * month held in the labels that ApplyArgs fills. After a successful import the dialog closes as
 * accepted.
 */
#include "wages_reports/salary_import/fm_salary_input.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/program_folder.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/hidden_label.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using wages_reports::ImportKey;

// The second, fourth and later even-numbered list rows get this background across every column.
const QColor kOddRow(255, 238, 230);
// The starting width of every list column; widenValueColumnsToContent may widen value columns once
// rows are added.
constexpr int kColumnWidth = 68;
// Where a row keeps whether its employee had a row of the month as listed.
constexpr int InMonthRole = Qt::UserRole + 1;

// The memo starts with these lines; reading and import messages are appended below them.
const QStringList kGuidance{
    QStringLiteral("特别提示："),
    QStringLiteral("1、支持Excel格式:"),
    QStringLiteral("2、如果按员工姓名区分导入记录：第一行第一列必须是【员工姓名】"),
    QStringLiteral("3、如果按员工编号区分导入记录：第一行第一列必须是【员工编号】"),
    QStringLiteral("4、第二列以后是工资项目名称和数据"),
    QStringLiteral("5、本系统会按您已经建好的工资对应导入数据，并且重新计算"),
};

} // namespace

TFmSalaryInput::TFmSalaryInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmSalaryInput"));
    setWindowTitle(QStringLiteral("工资项目数据导入"));
    resize(720, 540);

    // ApplyArgs finds these labels by object name, so the names must match the argument keys;
    // Lbl_Posit starts at "0".
    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));
    Lbl_Posit = platform::hiddenLabel(this, QStringLiteral("Lbl_Posit"), QStringLiteral("0"));

    auto *layout = new QVBoxLayout(this);

    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("自动区分重复记录(例如同名人员)："), this));
    RBtn_ByEmName = new QRadioButton(QStringLiteral("按姓名区分"), this);
    RBtn_ByEmName->setObjectName(QStringLiteral("RBtn_ByEmName"));
    // Matching by name is the default; importKey reads the buttons each time headings or rows are
    // read.
    RBtn_ByEmName->setChecked(true);
    RBtn_ByEmNo = new QRadioButton(QStringLiteral("按员工编号"), this);
    RBtn_ByEmNo->setObjectName(QStringLiteral("RBtn_ByEmNo"));
    keyRow->addWidget(RBtn_ByEmName);
    keyRow->addWidget(RBtn_ByEmNo);
    keyRow->addStretch(1);
    keyRow->addWidget(new QLabel(QStringLiteral("日期："), this));
    Lbl_Date = new QLabel(this);
    Lbl_Date->setObjectName(QStringLiteral("Lbl_Date"));
    keyRow->addWidget(Lbl_Date);
    layout->addLayout(keyRow);

    auto *fileRow = new QHBoxLayout;
    Edt_FileName = new QLineEdit(this);
    Edt_FileName->setObjectName(QStringLiteral("Edt_FileName"));
    BitBtn_File = new QPushButton(QStringLiteral("文件"), this);
    BitBtn_File->setObjectName(QStringLiteral("BitBtn_File"));
    BitBtn_File->setAutoDefault(false);
    BitBtn_Input = new QPushButton(QStringLiteral("导入"), this);
    BitBtn_Input->setObjectName(QStringLiteral("BitBtn_Input"));
    BitBtn_Input->setAutoDefault(false);
    // Import stays disabled until a workbook has listed at least one row.
    BitBtn_Input->setEnabled(false);
    fileRow->addWidget(Edt_FileName, 1);
    fileRow->addWidget(BitBtn_File);
    fileRow->addWidget(BitBtn_Input);
    layout->addLayout(fileRow);

    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(QStringLiteral("进度显示:"), this));
    PB_Main = new QProgressBar(this);
    PB_Main->setObjectName(QStringLiteral("PB_Main"));
    PB_Main->setRange(0, 100);
    PB_Main->setValue(0);
    progressRow->addWidget(PB_Main, 1);
    SBtn_SelectAll = new QToolButton(this);
    SBtn_SelectAll->setObjectName(QStringLiteral("SBtn_SelectAll"));
    SBtn_SelectAll->setText(QStringLiteral("全选"));
    SBtn_SelectAllRes = new QToolButton(this);
    SBtn_SelectAllRes->setObjectName(QStringLiteral("SBtn_SelectAllRes"));
    SBtn_SelectAllRes->setText(QStringLiteral("反选"));
    progressRow->addWidget(SBtn_SelectAll);
    progressRow->addWidget(SBtn_SelectAllRes);
    layout->addLayout(progressRow);

    auto *split = new QSplitter(Qt::Vertical, this);
    LV_Get = new QTreeWidget(split);
    LV_Get->setObjectName(QStringLiteral("LV_Get"));
    LV_Get->setRootIsDecorated(false);
    LV_Get->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Get->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Get->setUniformRowHeights(true);
    // The list has no columns until a workbook's headings are read.
    LV_Get->setColumnCount(0);
    LV_Get->setHeaderHidden(false);
    Mm_Main = new QPlainTextEdit(split);
    Mm_Main->setObjectName(QStringLiteral("Mm_Main"));
    Mm_Main->setReadOnly(true);
    Mm_Main->setPlainText(kGuidance.join(u'\n'));
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("SB_main"));
    status->setSizeGripEnabled(false);
    SB_Hint = new QLabel(QStringLiteral("提示信息"), status);
    SB_Hint->setMinimumWidth(90);
    SB_Message = new QLabel(status);
    SB_Message->setObjectName(QStringLiteral("SB_Message"));
    status->addWidget(SB_Hint);
    status->addWidget(SB_Message, 1);
    layout->addWidget(status);

    connect(BitBtn_File, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryInput::BitBtn_FileClick));
    connect(BitBtn_Input, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryInput::BitBtn_InputClick));
    connect(SBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFmSalaryInput::SBtn_SelectAllClick));
    connect(SBtn_SelectAllRes, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmSalaryInput::SBtn_SelectAllResClick));
}

void TFmSalaryInput::ApplyArgs(const ModuleArgs &args)
{
    // Only labels whose object name is among the arguments change; the others keep their current
    // text.
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_DeptNo, Lbl_Posit})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
}

payroll::SalaryMonth TFmSalaryInput::month() const
{
    // Batch and suit numbers are parsed from label text, and a non-numeric text gives 0; the date
    // is passed as shown.
    return {Lbl_BatchNo->text().toInt(), Lbl_SuitNo->text().toInt(), Lbl_Date->text()};
}

ImportKey TFmSalaryInput::importKey() const
{
    return RBtn_ByEmNo->isChecked() ? ImportKey::ByNumber : ImportKey::ByName;
}

void TFmSalaryInput::appendLines(const QStringList &lines)
{
    // An empty list appends nothing, so no blank line is added to the memo.
    if (lines.isEmpty())
        return;
    Mm_Main->appendPlainText(lines.join(u'\n'));
    // The cursor moves to the end so the newest lines are in view.
    Mm_Main->moveCursor(QTextCursor::End);
    Mm_Main->ensureCursorVisible();
}

void TFmSalaryInput::showProgress(int percent)
{
    PB_Main->setValue(percent);
    // repaint paints the bar at once instead of on a later event loop pass, so progress shows
    // while the work runs inside this call.
    PB_Main->repaint();
}

void TFmSalaryInput::clearList()
{
    LV_Get->clear();
    LV_Get->setColumnCount(0);
    // Emptying the list also disables Import, so no import runs against the columns of an earlier
    // file.
    BitBtn_Input->setEnabled(false);
}

void TFmSalaryInput::BitBtn_FileClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.caption = QStringLiteral("打开");
    request.directory = platform::ProgramFolder::path();
    request.filter = platform::workbookOpenFilter();
    // A cancelled dialog returns an empty name and leaves the edit as it was.
    const QString chosen = platform::dialogs().chooseFile(request);
    if (!chosen.isEmpty()) {
        // A file with the wrong suffix is refused without touching the edit or the list.
        if (!platform::hasReadableWorkbookSuffix(chosen)) {
            platform::notice(QStringLiteral("提示"),
                             QStringLiteral("工资项目数据导入指定为Excel格式!您选择的文件不符合格式要求"));
            return;
        }
        Edt_FileName->setText(QDir::toNativeSeparators(chosen));
    }
    // The edit is read whether or not a file was chosen, so cancelling with a name in the edit
    // reads that file again.
    const QString fileName = Edt_FileName->text().trimmed();
    if (!fileName.isEmpty())
        readWorkbook(fileName);
}

void TFmSalaryInput::readWorkbook(const QString &fileName)
{
    // listed is decided inside the block, so the busy cursor is gone before any notice appears.
    bool listed = false;
    {
        const platform::BusyCursor busy;
        // sheet points into the reader, so both stay within this block and sheet is never used
        // after book is gone.
        std::unique_ptr<platform::WorkbookReader> book;
        const platform::SheetContent *sheet = nullptr;
        try {
            book = platform::openWorkbook(fileName);
            sheet = &book->firstSheet();
        } catch (const platform::SpreadsheetError &e) {
            clearList();
            platform::notice(QStringLiteral("错误"), e.message(), platform::DialogIcon::Error);
            return;
        }
        // A refused heading row has already shown its reason in the status bar and the memo.
        if (!ReadExcelHeader(*sheet))
            return;
        appendLines({m_headings.acceptedLine()});
        ReadExcelRows(*sheet);
        listed = LV_Get->topLevelItemCount() > 0;
    }
    // Only a non-empty list enables Import and clears Imported, so a fresh import is needed before
    // the dialog closes as accepted.
    if (listed) {
        BitBtn_Input->setEnabled(true);
        Imported = false;
        return;
    }
    // This runs when no row was listed; clearList has left Import disabled.
    platform::notice(QStringLiteral("提示！"),
                     QStringLiteral("通过对人事档案和要导入的Excel工资数据的综合分析，没有合适的数据可用于导入\n"
                                    "请您仔细检查人员档案或要导入的工资数据是否对应！"),
                     platform::DialogIcon::Error);
}

bool TFmSalaryInput::ReadExcelHeader(const platform::SheetContent &sheet)
{
    // Every read starts from an empty list and zero ReadCells, so a refused heading leaves nothing
    // of an earlier file.
    clearList();
    ReadCells = 0;
    m_headings = wages_reports::readItemHeadings(sheet, importKey());
    if (!m_headings.passed) {
        SB_Message->setText(m_headings.refusal);
        appendLines({m_headings.refusal});
        return false;
    }
    // One column per heading caption: the key column first, then the items.
    LV_Get->setColumnCount(int(m_headings.captions.size()));
    LV_Get->setHeaderLabels(m_headings.captions);
    for (int c = 0; c < LV_Get->columnCount(); ++c)
        LV_Get->setColumnWidth(c, kColumnWidth);
    // ReadCells is set only once the headings have passed.
    ReadCells = wages_reports::LastHeadingColumn;
    return true;
}

void TFmSalaryInput::ReadExcelRows(const platform::SheetContent &sheet)
{
    LV_Get->clear();
    // The read reports progress through showProgress as it matches rows against the employees.
    wages_reports::ItemRows read = wages_reports::readItemRows(
        DMhrms->ADOConnectionHrms, sheet, m_headings, importKey(), [this](int percent) { showProgress(percent); });
    // A failed match is reported, but the rows that were read are still listed.
    if (read.matchFailed)
        platform::notice(QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"));
    // Who has a row of the month as listed: the import writes into those
    // rows only while they are stored. Unreadable, none is marked, and an
    // employee without a row is passed over as ever.
    try {
        wages_reports::markRowsInMonth(DMhrms->ADOConnectionHrms, month(), read.rows);
    } catch (const platform::DbError &) {
    }
    appendLines(read.lines);

    QList<QTreeWidgetItem *> items;
    items.reserve(read.rows.size());
    for (const wages_reports::ItemRow &row : read.rows) {
        // The first column shows the key, a name or a number, and the rest the item values in
        // heading order.
        QStringList texts{row.key};
        texts.append(row.values);
        auto *item = new QTreeWidgetItem(texts);
        // The employee id and the month mark are kept on column 0 under their roles;
        // BitBtn_InputClick reads them back from there.
        item->setData(0, Qt::UserRole, row.employeeId);
        item->setData(0, InMonthRole, row.inMonth);
        item->setCheckState(0, Qt::Checked);
        // items.size() is this row's index, so the second, fourth and later even-numbered rows are
        // shaded.
        if (items.size() % 2 == 1)
            for (int c = 0; c < texts.size(); ++c)
                item->setBackground(c, kOddRow);
        items.append(item);
    }
    // Updates stay off while the rows are added and the columns widened, so the list repaints
    // once.
    LV_Get->setUpdatesEnabled(false);
    LV_Get->addTopLevelItems(items);
    platform::widenValueColumnsToContent(LV_Get);
    LV_Get->setUpdatesEnabled(true);
    SB_Message->setText(read.countLine());
}

void TFmSalaryInput::BitBtn_InputClick()
{
    QList<wages_reports::ItemRow> rows;
    for (int r = 0; r < LV_Get->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = LV_Get->topLevelItem(r);
        // Unchecked rows are left out of the import.
        if (item->checkState(0) != Qt::Checked)
            continue;
        wages_reports::ItemRow row{item->text(0), item->data(0, Qt::UserRole).toInt(), {},
                                   item->data(0, InMonthRole).toBool()};
        // Values are read from column 1 on, in the same order as the item names taken from the
        // captions after the key.
        for (int c = 1; c < LV_Get->columnCount(); ++c)
            row.values.append(item->text(c));
        rows.append(std::move(row));
    }
    // The first caption belongs to the key column, so the item names start at index 1.
    const QStringList items = m_headings.captions.mid(1);
    QStringList lines;
    std::optional<platform::Done> written;
    {
        const platform::BusyCursor busy;
        written = wages_reports::importSalaryItems(DMhrms->ADOConnectionHrms, month(), items, rows, lines,
                                                   [this](int percent) { showProgress(percent); });
    }
    appendLines(lines);
    // On failure Imported keeps its value and Import stays enabled.
    if (!platform::succeeded(*written)) {
        // A row another copy deleted: nothing was written; the list is read
        // again from the workbook and the month as they are now.
        if (written->notice() == platform::RecordChangedError::notice())
            readWorkbook(Edt_FileName->text().trimmed());
        return;
    }
    // After success Import stays disabled until another workbook is read, and the dialog will
    // close as accepted.
    Imported = true;
    PB_Main->setValue(0);
    BitBtn_Input->setEnabled(false);
}

void TFmSalaryInput::SBtn_SelectAllClick() { TDMhrms::CheckAllItems(LV_Get, 0); }

void TFmSalaryInput::SBtn_SelectAllResClick() { TDMhrms::InvertChecks(LV_Get, 0); }

// Once an import has succeeded, any close reports Accepted, including Cancel or Escape.
void TFmSalaryInput::done(int result) { QDialog::done(Imported ? int(QDialog::Accepted) : result); }

void RegisterSalaryInputWindow()
{
    // The window is registered under its class name, and each opening passes its arguments to
    // ApplyArgs.
    RegisterModuleWindow(QStringLiteral("TFmSalaryInput"),
                         SingleInstanceFactory<TFmSalaryInput>(
                             FmSalaryInput, [](TFmSalaryInput *w, const ModuleArgs &args) { w->ApplyArgs(args); }));
}
