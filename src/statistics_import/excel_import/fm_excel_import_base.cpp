/*
 * Builds the shared import dialog and drives an ExcelImportScheme from it. applyProfile sets the
 * button texts and the instructions from the profile, creates the scheme and fills the column
 * list. The user then picks a file, scans the headings (this sets the ticks and enables the import
 * only when every heading matches), ticks "确定列头" and imports. m_columns keeps the template, and
 * columns() reads the current ticks from the list by index. During an import the bar and log
 * follow the progress while user input is held off, and refused rows then fill a side list.
 */
#include "statistics_import/excel_import/fm_excel_import_base.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/program_folder.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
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
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace statistics_import;
using platform::DialogIcon;

namespace {

const QString kNoticeCaption = QStringLiteral("提示！");

// Sets the object name and returns the same pointer, so a widget can be created and named in one
// expression. Spl_Body is later found by this name.
template <typename Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

// autoDefault is off, so focusing the button does not make it the one Enter presses.
QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

QLabel *label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

TFmExcelImportBase::TFmExcelImportBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("数据导入"));

    // The top panel: key, steps, mode, warning, file and progress.
    Pnl_Top = named(new QFrame(this), QStringLiteral("Pnl_Top"));
    Pnl_Top->setAutoFillBackground(true);
    QPalette white = Pnl_Top->palette();
    white.setColor(QPalette::Window, Qt::white);
    Pnl_Top->setPalette(white);
    Pnl_Top->setFrameShape(QFrame::StyledPanel);

    RBtn_ByEmName = named(new QRadioButton(QStringLiteral("按人员姓名"), Pnl_Top), QStringLiteral("RBtn_ByEmName"));
    RBtn_ByEmNo = named(new QRadioButton(QStringLiteral("按人员编号"), Pnl_Top), QStringLiteral("RBtn_ByEmNo"));
    // The default choices are keyed by name and new records.
    RBtn_ByEmName->setChecked(true);
    auto *keys = new QButtonGroup(this);
    keys->addButton(RBtn_ByEmName);
    keys->addButton(RBtn_ByEmNo);
    Lbl_Steps = named(label(QStringLiteral("步骤：(1) 选择文件—〉(2)格式扫描->(选择导入列头)—〉(3)导入"), Pnl_Top),
                      QStringLiteral("Lbl_Steps"));

    RBtn_InportNewEm =
        named(new QRadioButton(QStringLiteral("新导入人员信息"), Pnl_Top), QStringLiteral("RBtn_InportNewEm"));
    RBtn_InportAddEmInfo =
        named(new QRadioButton(QStringLiteral("已有人员追加导入信息"), Pnl_Top), QStringLiteral("RBtn_InportAddEmInfo"));
    RBtn_InportNewEm->setChecked(true);
    auto *modes = new QButtonGroup(this);
    modes->addButton(RBtn_InportNewEm);
    modes->addButton(RBtn_InportAddEmInfo);
    Lbl_Warning = named(label(QStringLiteral("特别提醒：在导入数据以前，请您先做好数据备份\n"
                                             "[追加导入]必须选择好要导入的列头，避免导入错误"),
                              Pnl_Top),
                        QStringLiteral("Lbl_Warning"));
    Lbl_Warning->setStyleSheet(QStringLiteral("color: #ff0000; font-weight: bold;"));

    Edt_FileName = named(new QLineEdit(Pnl_Top), QStringLiteral("Edt_FileName"));
    BitBtn_Open = button(QStringLiteral("BitBtn_Open"), QStringLiteral("选择文件"), Pnl_Top);
    BitBtn_ScanTitle = button(QStringLiteral("BitBtn_ScanTitle"), QStringLiteral("格式扫描"), Pnl_Top);
    BitBtn_AddINportInfo = button(QStringLiteral("BitBtn_AddINportInfo"), QStringLiteral("确定导入"), Pnl_Top);
    // Stays disabled until a scan passes.
    BitBtn_AddINportInfo->setEnabled(false);
    PB_Main = named(new QProgressBar(Pnl_Top), QStringLiteral("PB_Main"));
    // A placeholder range until an import sets it from its row count.
    PB_Main->setRange(0, 100);
    PB_Main->setValue(0);

    auto *top = new QGridLayout(Pnl_Top);
    top->setContentsMargins(8, 6, 8, 6);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(RBtn_ByEmName);
    keyRow->addWidget(RBtn_ByEmNo);
    keyRow->addSpacing(24);
    keyRow->addWidget(Lbl_Steps);
    keyRow->addStretch();
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(RBtn_InportNewEm);
    modeRow->addWidget(RBtn_InportAddEmInfo);
    modeRow->addSpacing(24);
    modeRow->addWidget(Lbl_Warning);
    modeRow->addStretch();
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(Edt_FileName, 1);
    fileRow->addWidget(BitBtn_Open);
    fileRow->addWidget(BitBtn_ScanTitle);
    fileRow->addWidget(BitBtn_AddINportInfo);
    top->addWidget(label(QStringLiteral("导入索引："), Pnl_Top), 0, 0);
    top->addLayout(keyRow, 0, 1);
    top->addWidget(label(QStringLiteral("导入模式："), Pnl_Top), 1, 0);
    top->addLayout(modeRow, 1, 1);
    top->addWidget(label(QStringLiteral("文    件："), Pnl_Top), 2, 0);
    top->addLayout(fileRow, 2, 1);
    top->addWidget(label(QStringLiteral("进度显示:"), Pnl_Top), 3, 0);
    top->addWidget(PB_Main, 3, 1);

    // The left panel: confirmation, tick buttons, help link and the column list.
    Pnl_Left = named(new QWidget(this), QStringLiteral("Pnl_Left"));
    Pnl_LeftHeader = named(new QWidget(Pnl_Left), QStringLiteral("Pnl_LeftHeader"));
    ChB_OkTitle = named(new QCheckBox(QStringLiteral("确定列头"), Pnl_LeftHeader), QStringLiteral("ChB_OkTitle"));
    ChB_OkTitle->setStyleSheet(
        QStringLiteral("QCheckBox { color: #ff0000; font-weight: bold; background-color: #ffff00; }"));
    SBtn_SelectAllField =
        named(new QToolButton(Pnl_LeftHeader), QStringLiteral("SBtn_SelectAllField"));
    SBtn_SelectAllField->setText(QStringLiteral("全选"));
    SBtn_UnSelectAllField =
        named(new QToolButton(Pnl_LeftHeader), QStringLiteral("SBtn_UnSelectAllField"));
    SBtn_UnSelectAllField->setText(QStringLiteral("反选"));
    Lbl_selfinphelp = named(new QLabel(Pnl_LeftHeader), QStringLiteral("Lbl_selfinphelp"));
    Lbl_selfinphelp->setStyleSheet(QStringLiteral("color: #0000ff; text-decoration: underline;"));
    Lbl_selfinphelp->setCursor(Qt::PointingHandCursor);
    // Hidden here and shown by a subclass that has a help picture.
    Lbl_selfinphelp->hide();
    auto *header = new QGridLayout(Pnl_LeftHeader);
    header->setContentsMargins(2, 2, 2, 2);
    header->addWidget(ChB_OkTitle, 0, 0);
    header->addWidget(SBtn_SelectAllField, 0, 1);
    header->addWidget(SBtn_UnSelectAllField, 0, 2);
    header->addWidget(Lbl_selfinphelp, 1, 0, 1, 3);

    LV_InportFiled = named(new QTreeWidget(Pnl_Left), QStringLiteral("LV_InportFiled"));
    LV_InportFiled->setHeaderLabels({QStringLiteral("打钩导入"), QStringLiteral("标准列头名称")});
    LV_InportFiled->setColumnWidth(0, 65);
    LV_InportFiled->setColumnWidth(1, 98);
    LV_InportFiled->setRootIsDecorated(false);
    LV_InportFiled->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_InportFiled->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_InportFiled->setFrameShape(QFrame::NoFrame);
    auto *left = new QVBoxLayout(Pnl_Left);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(Pnl_LeftHeader);
    left->addWidget(LV_InportFiled, 1);
    Pnl_Left->setMinimumWidth(190);
    // Hidden until a heading scan passes.
    Pnl_Left->hide();

    Mm_hint = named(new QPlainTextEdit(this), QStringLiteral("Mm_hint"));
    Mm_hint->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Hidden until an import refuses rows. The empty heading of column 1 is filled in by
    // showRefused.
    LV_Refused = named(new QTreeWidget(this), QStringLiteral("LV_Refused"));
    LV_Refused->setHeaderLabels({QStringLiteral("行号"), QString(), QStringLiteral("原因")});
    LV_Refused->setRootIsDecorated(false);
    LV_Refused->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Refused->setColumnWidth(0, 48);
    LV_Refused->setColumnWidth(1, 90);
    LV_Refused->hide();

    // Never shown. It only holds the profile's instructions, which are copied into the log when a
    // file is chosen.
    Memo1 = named(new QPlainTextEdit(this), QStringLiteral("Memo1"));
    Memo1->hide();

    auto *body = named(new QSplitter(Qt::Horizontal, this), QStringLiteral("Spl_Body"));
    body->setChildrenCollapsible(false);
    body->addWidget(Pnl_Left);
    body->addWidget(Mm_hint);
    body->addWidget(LV_Refused);
    // The log takes any width gained by the splitter.
    body->setStretchFactor(1, 1);

    StatusBar1 = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("数据导入操作步骤"), StatusBar1));
    StatusBar1->addWidget(new QLabel(QStringLiteral("(1) 选择文件——〉(2)格式扫描——〉(3)导入数据"), StatusBar1), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Pnl_Top);
    layout->addWidget(body, 1);
    layout->addWidget(StatusBar1);
    resize(750, 500);

    connect(BitBtn_Open, &QPushButton::clicked, this, GuardedSlot(this, &TFmExcelImportBase::BitBtn_OpenClick));
    connect(BitBtn_ScanTitle, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmExcelImportBase::BitBtn_ScanTitleClick));
    connect(BitBtn_AddINportInfo, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmExcelImportBase::BitBtn_AddINportInfoClick));
    connect(SBtn_SelectAllField, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmExcelImportBase::SBtn_SelectAllFieldClick));
    connect(SBtn_UnSelectAllField, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmExcelImportBase::SBtn_UnSelectAllFieldClick));
    // A label has no click signal, so the event filter turns a mouse release into the click.
    Lbl_selfinphelp->installEventFilter(this);
}

TFmExcelImportBase::~TFmExcelImportBase() = default;

bool TFmExcelImportBase::eventFilter(QObject *watched, QEvent *event)
{
    // The release on the help label is consumed. Any other event goes on to QDialog.
    if (watched == Lbl_selfinphelp && event->type() == QEvent::MouseButtonRelease) {
        RunGuarded([this] { Lbl_selfinphelpClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Reads every text it needs before the profile is moved into the scheme. The list can only be
// filled once the scheme exists, because FillColumnList asks it for the template.
void TFmExcelImportBase::applyProfile(ImportProfile profile)
{
    if (!profile.caption.isEmpty())
        setWindowTitle(profile.caption);
    RBtn_ByEmName->setText(profile.keyByNameCaption);
    RBtn_ByEmNo->setText(profile.keyByNumberCaption);
    RBtn_InportNewEm->setText(profile.newRecordsCaption);
    RBtn_InportAddEmInfo->setText(profile.appendCaption);
    Memo1->setPlainText(profile.instructions);
    m_scheme = std::make_unique<ExcelImportScheme>(DMhrms->ADOConnectionHrms, std::move(profile),
                                                   [](int type) { return DMhrms->NextSerialNo(type); });
    FillColumnList(LV_InportFiled);
}

// Rebuilds both the list and m_columns. Without a scheme both end up empty. List item i stays
// paired with m_columns[i], and columns(), ScanHeader and the import rely on that.
void TFmExcelImportBase::FillColumnList(QTreeWidget *list)
{
    list->clear();
    m_columns = m_scheme ? m_scheme->FillColumnList() : QList<ImportColumn>{};
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(m_columns[i].number));
        item->setText(1, m_columns[i].heading);
        item->setCheckState(0, Qt::Checked);
        LV_InportFiledCustomDrawItem(item, int(i));
    }
}

// Odd positions (1, 3, 5 and so on) are tinted grey, so the list is striped.
void TFmExcelImportBase::LV_InportFiledCustomDrawItem(QTreeWidgetItem *item, int position)
{
    if (position % 2 == 1) {
        const QColor tint(238, 238, 238);
        item->setBackground(0, tint);
        item->setBackground(1, tint);
    }
}

// Ticks come from the list and everything else from m_columns, paired by index up to the shorter
// of the two.
QList<ImportColumn> TFmExcelImportBase::columns() const
{
    QList<ImportColumn> result = m_columns;
    for (qsizetype i = 0; i < result.size() && i < LV_InportFiled->topLevelItemCount(); ++i)
        result[i].ticked = LV_InportFiled->topLevelItem(int(i))->checkState(0) == Qt::Checked;
    return result;
}

void TFmExcelImportBase::BitBtn_OpenClick()
{
    // Choosing a file first shows the profile's instructions in the log. A cancelled choice keeps
    // the current file name.
    Mm_hint->setPlainText(Memo1->toPlainText());
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.caption = QStringLiteral("打开");
    request.directory = platform::ProgramFolder::path();
    request.filter = platform::workbookOpenFilter();
    const QString chosen = platform::dialogs().chooseFile(request);
    if (chosen.isEmpty())
        return;
    if (!platform::hasReadableWorkbookSuffix(chosen)) {
        platform::notice(QStringLiteral("提示"), m_scheme ? m_scheme->profile().fileTypeNotice : QString());
        return;
    }
    Edt_FileName->setText(QDir::toNativeSeparators(chosen));
}

// The scan replaces every tick with whether its heading matched, so ticks the user made before the
// scan are lost. This needs m_scheme to exist.
bool TFmExcelImportBase::ScanHeader()
{
    QList<ImportColumn> scanned = columns();
    const ScanResult result = m_scheme->ScanHeader(Edt_FileName->text().trimmed(), scanned);
    Mm_hint->clear();
    appendLog(result.lines);
    for (qsizetype i = 0; i < scanned.size(); ++i)
        LV_InportFiled->topLevelItem(int(i))->setCheckState(0, scanned[i].ticked ? Qt::Checked : Qt::Unchecked);
    return result.passed;
}

void TFmExcelImportBase::BitBtn_ScanTitleClick()
{
    if (Edt_FileName->text().trimmed().isEmpty()) {
        platform::notice(kNoticeCaption, QStringLiteral("请您先选择要导入的文档！"), DialogIcon::Error);
        return;
    }
    bool passed = false;
    {
        // BusyCursor is scoped to the scan, so the normal cursor is back before any notice
        // appears.
        platform::BusyCursor busy;
        try {
            passed = ScanHeader();
        } catch (const platform::SpreadsheetError &e) {
            platform::notice(ImportTexts::ErrorCaption, e.message(), DialogIcon::Error);
            // A workbook failure leaves the import button as it was.
            return;
        }
    }
    // A failed scan disables the import, and a passing one enables it.
    BitBtn_AddINportInfo->setEnabled(passed);
    if (passed) {
        Mm_hint->setPlainText(ImportTexts::ScanPassed);
        Pnl_Left->show();
    } else {
        platform::notice(kNoticeCaption, QStringLiteral("您要导入的数据不符合格式要求，请参见帮助和扫描结果，！"),
                         DialogIcon::Error);
    }
}

void TFmExcelImportBase::SBtn_SelectAllFieldClick()
{
    for (int i = 0; i < LV_InportFiled->topLevelItemCount(); ++i)
        LV_InportFiled->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TFmExcelImportBase::SBtn_UnSelectAllFieldClick()
{
    // Inverts each tick rather than clearing them all.
    for (int i = 0; i < LV_InportFiled->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LV_InportFiled->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFmExcelImportBase::BitBtn_AddINportInfoClick()
{
    // The box is never cleared by code, so once ticked it stays confirmed for later imports.
    if (!ChB_OkTitle->isChecked()) {
        platform::notice(kNoticeCaption, QStringLiteral("请先在左下列头列表中选择[确定列头]！"), DialogIcon::Warning);
        return;
    }
    ImportCheckedColumns(LV_InportFiled);
}

void TFmExcelImportBase::ImportCheckedColumns(QTreeWidget *list)
{
    Q_UNUSED(list); // the list is LV_InportFiled, read through columns()
    const QString fileName = Edt_FileName->text().trimmed();
    if (fileName.isEmpty()) {
        platform::notice(kNoticeCaption, QStringLiteral("请您先选择要导入的文件！"), DialogIcon::Error);
        return;
    }
    QList<ImportColumn> imported = columns();
    ImportResult result;
    {
        platform::BusyCursor busy;
        // setBusy(true) records the button states before disabling them, and setBusy(false) below
        // restores them.
        setBusy(true);
        LV_Refused->clear();
        LV_Refused->hide();
        result = m_scheme->ImportCheckedColumns(
            fileName, imported, RBtn_InportAddEmInfo->isChecked() ? ImportMode::Append : ImportMode::NewRecords,
            RBtn_ByEmNo->isChecked() ? ImportKey::ByNumber : ImportKey::ByName,
            [this](int done, int total, const QStringList &lines) {
                // A range of at least 1 keeps a total of 0 from producing an empty range. For
                // example, done 200 of total 250 shows 200 on a 0..250 bar.
                PB_Main->setRange(0, qMax(total, 1));
                PB_Main->setValue(qMin(done, qMax(total, 1)));
                appendLog(lines);
                // Lets the log and bar repaint mid-import while holding back clicks and keys.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
        // A finished import leaves the bar full, so that it reads as done; one
        // that stopped short leaves it empty.
        PB_Main->setValue(result.failure ? PB_Main->minimum() : PB_Main->maximum());
        setBusy(false);
    }
    // Copies the last row's values back by index, so m_columns keeps them for the window.
    for (qsizetype i = 0; i < imported.size() && i < m_columns.size(); ++i)
        m_columns[i].value = imported[i].value;
    showRefused(result);
    // The failure notice comes after the refused list is shown, so the user can see that list
    // while reading it.
    if (result.failure)
        platform::tell(*result.failure);
}

// A database failure shows a box and returns false, so callers cannot tell a failure from an
// absent item.
bool TFmExcelImportBase::ItemExists(const QString &key, bool byNumber)
{
    try {
        return m_scheme->ItemExists(key, byNumber ? ImportKey::ByNumber : ImportKey::ByName);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(ImportTexts::ExistsFailed);
        return false;
    }
}

void TFmExcelImportBase::appendLog(const QStringList &lines)
{
    for (const QString &line : lines)
        Mm_hint->appendPlainText(line);
}

void TFmExcelImportBase::showRefused(const ImportResult &result)
{
    LV_Refused->clear();
    // Column 1 of the refused list is headed with the template's first heading, matching the name
    // taken from sheet column 1.
    const QString firstHeading = m_columns.isEmpty() ? QString() : m_columns.first().heading;
    LV_Refused->setHeaderLabels({QStringLiteral("行号"), firstHeading, QStringLiteral("原因")});
    for (const RefusedRow &row : result.refused) {
        auto *item = new QTreeWidgetItem(LV_Refused);
        item->setText(0, QString::number(row.row));
        item->setText(1, row.name);
        item->setText(2, row.reason);
        item->setToolTip(2, row.reason);
        // The row number is kept as data as well as text.
        item->setData(0, Qt::UserRole, row.row);
    }
    // Checked before the visibility changes, so the splitter is resized only when the list first
    // appears.
    const bool wasHidden = LV_Refused->isHidden();
    LV_Refused->setVisible(!result.refused.isEmpty());
    // The log keeps the larger part when the list first comes up beside it.
    auto *body = findChild<QSplitter *>(QStringLiteral("Spl_Body"));
    if (wasHidden && !LV_Refused->isHidden() && body) {
        QList<int> sizes = body->sizes();
        const int shared = sizes.value(1) + sizes.value(2);
        if (sizes.size() == 3 && shared > 0) {
            // For example, a shared width of 1000 gives 600 to the log and 400 to the list.
            sizes[1] = shared * 3 / 5;
            sizes[2] = shared - sizes[1];
            body->setSizes(sizes);
        }
    }
}

// Restores the states saved by the last setBusy(true), so the calls must come in pairs.
void TFmExcelImportBase::setBusy(bool busy)
{
    // Buttons go back to what they were: an import leaves "确定导入" as it is.
    if (busy) {
        m_enabledBeforeImport = {BitBtn_Open->isEnabled(), BitBtn_ScanTitle->isEnabled(),
                                 BitBtn_AddINportInfo->isEnabled()};
        BitBtn_Open->setEnabled(false);
        BitBtn_ScanTitle->setEnabled(false);
        BitBtn_AddINportInfo->setEnabled(false);
    } else {
        BitBtn_Open->setEnabled(m_enabledBeforeImport[0]);
        BitBtn_ScanTitle->setEnabled(m_enabledBeforeImport[1]);
        BitBtn_AddINportInfo->setEnabled(m_enabledBeforeImport[2]);
    }
}
