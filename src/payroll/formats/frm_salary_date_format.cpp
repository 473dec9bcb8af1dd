/*
 * Keeps salary export templates in the database and expands one of them over a list view's texts
 * into plain text, which can be printed or saved to a file. In maintenance mode, LV_Left lists the
 * templates by name, with each id in Qt::UserRole. Selecting a template first saves the one being
 * edited (m_editingId), then loads the new one into RE_FormatModel. m_editingContent holds the
 * shown text as read or last saved and goes to the store's save and delete; a RecordChangedError
 * from the store leads to refusedOverAnotherCopy, which reads everything again. In export mode,
 * EnterExportMode expands the text at once and hides the template list.
 */
#include "payroll/formats/frm_salary_date_format.h"

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "payroll/formats/salary_format_store.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/text/file_name_text.h"
#include "platform/text/gbk.h"
#include "platform/ui/application.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSplitter>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The same caption and text serve both N_NewClick and N_EditClick when the name is already listed.
const QString kExistsText = QStringLiteral("此数据格式模版已经存在，请重新输入！");
const QString kExistsCaption = QStringLiteral("新增");
// Background for every second template row; see LoadTemplateList.
const QColor kEvenRowColour(238, 238, 238);
// One point size, shared by both editors and by printing, so printed text matches what is shown.
constexpr int kFontSize = 10;

// An empty editor gives no lines rather than one empty line. Only one trailing newline is dropped:
// "a\nb\n" gives {"a","b"}, while "a\n\n" gives {"a",""}.
QStringList editorLines(const QPlainTextEdit *editor)
{
    QString text = editor->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

void showDbError(const QString &text)
{
    platform::dialogs().beep();
    platform::databaseErrorBox(text);
}

// The data module's shared connection, so DMhrms must exist whenever a store call runs.
platform::Database &db() { return DMhrms->ADOConnectionHrms; }

// The action is given an object name so that setActionVisible can later find it with findChild by
// that name.
QAction *toolAction(QToolBar *bar, const QString &name, const QString &text)
{
    QAction *action = bar->addAction(text);
    action->setObjectName(name);
    return action;
}

} // namespace

TFrmSalaryDateFormat::TFrmSalaryDateFormat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSalaryDateFormat"));
    setWindowTitle(QStringLiteral("格式化工资数据"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    TB_DateExport = new QToolBar(this);
    TB_DateExport->setObjectName(QStringLiteral("TB_DateExport"));
    TB_DateExport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Exit = toolAction(TB_DateExport, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_ViewModel = toolAction(TB_DateExport, QStringLiteral("TBtn_ViewModel"), QStringLiteral("查看数据模版"));
    TBtn_FormatDate = toolAction(TB_DateExport, QStringLiteral("TBtn_FormatDate"), QStringLiteral("格式化数据"));
    TBtn_Print = toolAction(TB_DateExport, QStringLiteral("TBtn_Print"), QStringLiteral("打印"));
    TBtn_Save = toolAction(TB_DateExport, QStringLiteral("TBtn_Save"), QStringLiteral("保存"));
    connect(TBtn_Exit, &QAction::triggered, this, GuardedSlot(this, &QWidget::close));
    connect(TBtn_ViewModel, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_ViewModelClick));
    connect(TBtn_FormatDate, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_FormatDateClick));
    connect(TBtn_Print, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_PrintClick));
    connect(TBtn_Save, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_SaveClick));

    RE_DateExport = new QPlainTextEdit(this);
    RE_DateExport->setObjectName(QStringLiteral("RE_DateExport"));
    RE_DateExport->setLineWrapMode(QPlainTextEdit::NoWrap);
    RE_DateExport->setFont(TFmLVDatePrint::tableFont(kFontSize));

    Label_DateSourceFileName = new QLabel(this);
    Label_DateSourceFileName->setObjectName(QStringLiteral("Label_DateSourceFileName"));
    // Hidden, but its text is the title used by TBtn_PrintClick and the proposed file name in
    // TBtn_SaveClick.
    Label_DateSourceFileName->hide();

    Spl_Main = new QSplitter(Qt::Vertical, this);
    Spl_Main->setObjectName(QStringLiteral("Spl_Main"));
    Spl_Main->setChildrenCollapsible(false);
    Spl_Main->addWidget(RE_DateExport);
    Spl_Main->addWidget(buildBottomPanel());
    // Only the export text grows with the window; the bottom panel keeps its height.
    Spl_Main->setStretchFactor(0, 1);
    // The handle between the export text and the bottom panel is named so that applyArgs and
    // EnterExportMode can hide it as "Splitter_bottom".
    Splitter_bottom = Spl_Main->handle(1);
    Splitter_bottom->setObjectName(QStringLiteral("Splitter_bottom"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TB_DateExport);
    layout->addWidget(Spl_Main, 1);
    layout->addWidget(Label_DateSourceFileName);
    resize(900, 640);
}

QWidget *TFrmSalaryDateFormat::buildBottomPanel()
{
    Pnl_Bottom = new QWidget(this);
    Pnl_Bottom->setObjectName(QStringLiteral("Pnl_Bottom"));
    auto *layout = new QVBoxLayout(Pnl_Bottom);
    layout->setContentsMargins(0, 0, 0, 0);

    TB_DateModel = new QToolBar(Pnl_Bottom);
    TB_DateModel->setObjectName(QStringLiteral("TB_DateModel"));
    TB_DateModel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_DateModelClose = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelClose"), QStringLiteral("退出"));
    TBtn_DateModelRush = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelRush"), QStringLiteral("刷新"));
    TBtn_DateModelSave = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelSave"), QStringLiteral("保存"));
    TBtn_DateModelPrint = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelPrint"), QStringLiteral("打印"));
    TBtn_DateModelNew = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelNew"), QStringLiteral("新建"));
    TBtn_DateModelEdit = toolAction(TB_DateModel, QStringLiteral("TBtn_DateModelEdit"), QStringLiteral("编辑"));
    // Hidden on the toolbar; renaming stays reachable through the context menu and a double-click
    // on an item, and an opener's "TBtn_DateModelEdit.Visible" can show it.
    TBtn_DateModelEdit->setVisible(false);
    connect(TBtn_DateModelClose, &QAction::triggered, this, GuardedSlot(this, &QWidget::close));
    connect(TBtn_DateModelRush, &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_DateModelRushClick));
    connect(TBtn_DateModelSave, &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_DateModelSaveClick));
    connect(TBtn_DateModelPrint, &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::TBtn_DateModelPrintClick));
    connect(TBtn_DateModelNew, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::N_NewClick));
    connect(TBtn_DateModelEdit, &QAction::triggered, this, GuardedSlot(this, &TFrmSalaryDateFormat::N_EditClick));
    layout->addWidget(TB_DateModel);

    Pnl_left = new QWidget(Pnl_Bottom);
    Pnl_left->setObjectName(QStringLiteral("Pnl_left"));
    auto *leftLayout = new QVBoxLayout(Pnl_left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(QStringLiteral("工资数据导出格式模版"), Pnl_left);
    heading->setAlignment(Qt::AlignCenter);
    leftLayout->addWidget(heading);
    LV_Left = new QTreeWidget(Pnl_left);
    LV_Left->setObjectName(QStringLiteral("LV_Left"));
    LV_Left->setRootIsDecorated(false);
    LV_Left->setHeaderLabels({QStringLiteral("工资数据格式模版名")});
    LV_Left->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filters the viewport, not the list, because double-clicks on empty space arrive there; see
    // eventFilter.
    LV_Left->viewport()->installEventFilter(this);
    leftLayout->addWidget(LV_Left, 1);

    RE_FormatModel = new QPlainTextEdit(Pnl_Bottom);
    RE_FormatModel->setObjectName(QStringLiteral("RE_FormatModel"));
    RE_FormatModel->setLineWrapMode(QPlainTextEdit::NoWrap);
    RE_FormatModel->setFont(TFmLVDatePrint::tableFont(kFontSize));

    Spl_Left = new QSplitter(Qt::Horizontal, Pnl_Bottom);
    Spl_Left->setObjectName(QStringLiteral("Spl_Left"));
    Spl_Left->addWidget(Pnl_left);
    Spl_Left->addWidget(RE_FormatModel);
    Spl_Left->setStretchFactor(1, 1);
    Spl_Left->setSizes({220, 680});
    connect(Spl_Left, &QSplitter::splitterMoved, this,
            GuardedSlot(this, [this] { LV_Left->setColumnWidth(0, qMax(0, LV_Left->width() - 25)); }));
    layout->addWidget(Spl_Left, 1);

    PM_Left = new QMenu(this);
    PM_Left->setObjectName(QStringLiteral("PM_Left"));
    connect(PM_Left->addAction(QStringLiteral("新建")), &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::N_NewClick));
    connect(PM_Left->addAction(QStringLiteral("编辑")), &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::N_EditClick));
    connect(PM_Left->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            GuardedSlot(this, &TFrmSalaryDateFormat::N_DeleteClick));
    connect(LV_Left, &QWidget::customContextMenuRequested, this,
            GuardedSlot(this, [this](const QPoint &at) { PM_Left->popup(LV_Left->viewport()->mapToGlobal(at)); }));
    // Only the first selected item is passed on; an empty selection changes nothing, so the editor
    // keeps its template.
    platform::readOnSelection(LV_Left, this, [this] {
        const QList<QTreeWidgetItem *> selected = LV_Left->selectedItems();
        if (!selected.isEmpty())
            LV_LeftSelectItem(selected.first());
    });
    // A double-click on an item renames it; on empty space eventFilter asks for a new template
    // instead.
    connect(LV_Left, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { N_EditClick(); }));
    return Pnl_Bottom;
}

bool TFrmSalaryDateFormat::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click beside the templates asks for a new one.
    if (watched == LV_Left->viewport() && event->type() == QEvent::MouseButtonDblClick
        && !LV_Left->itemAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
        RunGuarded([this] { N_NewClick(); });
    // The event is not consumed: it still reaches the base filter and the list after the
    // new-template prompt.
    return QDialog::eventFilter(watched, event);
}

// A key such as "TBtn_Print.Visible" loses its 8-character ".Visible" suffix through chopped(8),
// leaving "TBtn_Print". "Pnl_Bottom.Align" set to "alClient" asks the splitter for sizes 0 and 1,
// so the bottom panel takes the space. All other keys are ignored.
void TFrmSalaryDateFormat::applyArgs(const ModuleArgs &args)
{
    for (auto it = args.constBegin(); it != args.constEnd(); ++it) {
        const QString &key = it.key();
        if (key.endsWith(QStringLiteral(".Visible")))
            setActionVisible(key.chopped(8), it.value().toBool());
        else if (key == QStringLiteral("Pnl_Bottom.Align") && it.value().toString() == QStringLiteral("alClient"))
            Spl_Main->setSizes({0, 1});
    }
}

// Lookup order is actions first, then the splitter handle, then any child widget by name; a name
// that matches none of them is ignored.
void TFrmSalaryDateFormat::setActionVisible(const QString &name, bool visible)
{
    if (QAction *action = findChild<QAction *>(name))
        action->setVisible(visible);
    else if (name == Splitter_bottom->objectName())
        Splitter_bottom->setVisible(visible);
    else if (QWidget *widget = findChild<QWidget *>(name))
        widget->setVisible(visible);
}

void TFrmSalaryDateFormat::EnterExportMode(const QString &content, const QString &title, const QTreeWidget *list)
{
    // A QPointer: if the list is destroyed, or was null, SourceList falls back to the payroll
    // window's table.
    m_sourceList = list;
    RE_FormatModel->setReadOnly(false);
    RE_FormatModel->setPlainText(content);
    // A template error is shown and swallowed here, so the window still opens with the partial
    // output. Other exceptions go on to the caller.
    try {
        TBtn_FormatDateClick();
    } catch (const payroll::TemplateFormatError &e) {
        // The lines produced so far stay for the user to see.
        platform::showUnhandledError(e.text());
    }
    Label_DateSourceFileName->setText(title);
    // Leaves only the export text and its toolbar. TBtn_ViewModel can bring back Pnl_Bottom, but
    // without the template list, since Pnl_left stays hidden.
    for (const QString &name : {QStringLiteral("TBtn_DateModelClose"), QStringLiteral("TBtn_DateModelRush"),
                                QStringLiteral("Pnl_left"), QStringLiteral("Splitter_bottom"),
                                QStringLiteral("Pnl_Bottom")})
        setActionVisible(name, false);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmSalaryDateFormat::RunExport(QWidget *owner, const QString &content, const QString &title,
                                     const QTreeWidget *list)
{
    // A stack instance, destroyed when runModal returns, so the maintenance window in
    // FrmSalaryDateFormat is not touched.
    TFrmSalaryDateFormat window(owner);
    window.setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    window.EnterExportMode(content, title, list);
    platform::dialogs().runModal(window);
}

void TFrmSalaryDateFormat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The list is read on the first show only, in export mode as well. m_shown is set inside
    // FormShow.
    if (!m_shown)
        FormShow();
}

void TFrmSalaryDateFormat::FormShow()
{
    m_shown = true;
    LoadTemplateList();
}

// On a read failure the box is shown and the list keeps its old items.
void TFrmSalaryDateFormat::LoadTemplateList()
{
    QList<payroll::SalaryFormat> formats;
    try {
        formats = payroll::loadSalaryFormats(db());
    } catch (const platform::DbError &) {
        showDbError(DbMessages::AccessError);
        return;
    }
    // Blocks LV_Left's signals, so clearing and refilling the list triggers no selection handling
    // and no save.
    const QSignalBlocker quiet(LV_Left);
    LV_Left->clear();
    for (const payroll::SalaryFormat &format : std::as_const(formats)) {
        auto *item = new QTreeWidgetItem(LV_Left, {format.name});
        item->setData(0, Qt::UserRole, format.id);
        // The count is taken after the item is added, so the 2nd, 4th and later even rows are
        // shaded; the 1st (count 1) is not.
        if (LV_Left->topLevelItemCount() % 2 == 0)
            item->setBackground(0, kEvenRowColour);
    }
}

QTreeWidgetItem *TFrmSalaryDateFormat::selectedTemplate() const
{
    const QList<QTreeWidgetItem *> selected = LV_Left->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

bool TFrmSalaryDateFormat::nameListed(const QString &name) const
{
    // Compares each listed name, trimmed, with the name exactly and case-sensitively; only the
    // names in the list are checked, not the database.
    for (int i = 0; i < LV_Left->topLevelItemCount(); ++i)
        if (LV_Left->topLevelItem(i)->text(0).trimmed() == name)
            return true;
    return false;
}

void TFrmSalaryDateFormat::LV_LeftSelectItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const int id = item->data(0, Qt::UserRole).toInt();
    // Selecting the template already shown does nothing, so its edits are neither saved nor
    // reloaded.
    if (id == m_editingId)
        return;
    // The shown template is saved before switching. If that save fails, the switch is abandoned
    // and the editor keeps the old text under the old id.
    if (m_editingId != 0 && !SaveTemplateContent(m_editingId))
        return;
    // m_editingId is set before LoadTemplate, because LoadTemplate records m_editingContent only
    // when the id matches the one being edited.
    m_editingId = id;
    m_editingName = item->text(0);
    LoadTemplate(id, RE_FormatModel);
}

void TFrmSalaryDateFormat::TBtn_DateModelRushClick() { LoadTemplateList(); }

void TFrmSalaryDateFormat::TBtn_DateModelSaveClick()
{
    const QTreeWidgetItem *item = selectedTemplate();
    if (!item) {
        platform::notice(QStringLiteral("保存"), QStringLiteral("请选择数据格式模版名！"));
        return;
    }
    // Saves the editor's text under the selected id; the expected content is passed only when that
    // id is the one being edited.
    SaveTemplateContent(item->data(0, Qt::UserRole).toInt());
}

void TFrmSalaryDateFormat::N_NewClick()
{
    const std::optional<QString> answer =
        platform::dialogs().input({QStringLiteral("输入信息"), QStringLiteral(" "), QStringLiteral("请输入信息")});
    if (!answer)
        return;
    // Input is trimmed, so a name of spaces alone counts as empty and is refused with a beep.
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        platform::dialogs().beep();
        platform::notice(QStringLiteral("新建"), QStringLiteral("请输入数据格式模版名！"));
        return;
    }
    if (nameListed(name)) {
        platform::notice(kExistsCaption, kExistsText);
        return;
    }
    // The list is read again only after a successful add; on failure the store's error has already
    // been shown.
    if (AddTemplate(name))
        LoadTemplateList();
}

void TFrmSalaryDateFormat::N_EditClick()
{
    const QTreeWidgetItem *item = selectedTemplate();
    if (!item) {
        platform::notice(QStringLiteral("编辑"), QStringLiteral("请选择要编辑的数据格式模版名，请选择！"));
        return;
    }
    const int id = item->data(0, Qt::UserRole).toInt();
    const std::optional<QString> answer =
        platform::dialogs().input({QStringLiteral("编辑"), QStringLiteral(" "), item->text(0)});
    // Cancelling reads the list again, which clears the selection.
    if (!answer) {
        LoadTemplateList();
        return;
    }
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        platform::dialogs().beep();
        platform::notice(QStringLiteral("编辑"), QStringLiteral("请输入数据格式模版名！"));
        return;
    }
    if (nameListed(name)) {
        platform::notice(kExistsCaption, kExistsText);
        return;
    }
    // The old text of the item is passed as the name this window read, so the rename goes through
    // RenameTemplate's refusal handling.
    if (!RenameTemplate(id, item->text(0), name))
        return;
    // Keeps the editing name in step when the shown template is the one being renamed.
    if (id == m_editingId)
        m_editingName = name;
    LoadTemplateList();
}

void TFrmSalaryDateFormat::N_DeleteClick()
{
    QTreeWidgetItem *item = selectedTemplate();
    if (!item) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请选择要删除的数据格式模版名，请选择！"));
        return;
    }
    if (platform::ask(QStringLiteral("提示"),
                      platform::questionAbout(QStringLiteral("您真的删除此模板，删除后不能恢复?确定"),
                                              u'【' + item->text(0) + u'】'),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The expected content goes to the store only when the template being deleted is the one being
    // edited.
    const int id = item->data(0, Qt::UserRole).toInt();
    if (!DeleteTemplate(id, item->text(0)))
        return;
    // Deleting the shown template also clears the editing state, so the next selection does not
    // save over a deleted id.
    if (id == m_editingId) {
        m_editingId = 0;
        m_editingName.clear();
    }
    RE_FormatModel->clear();
    const QSignalBlocker quiet(LV_Left);
    // Deleting the item removes it from the list without reading the list again; the blocker keeps
    // the resulting selection change silent.
    delete item;
}

void TFrmSalaryDateFormat::TBtn_DateModelPrintClick()
{
    const QTreeWidgetItem *item = selectedTemplate();
    if (!item) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请选择要打印的数据格式模版！"));
        return;
    }
    const QString name = item->text(0);
    if (platform::ask(QStringLiteral("提示"), QStringLiteral("是否打印 ") + name + QStringLiteral(" ,打印？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        == platform::Yes)
        printText(RE_FormatModel->toPlainText(), name);
}

const QTreeWidget *TFrmSalaryDateFormat::SourceList() const
{
    if (m_sourceList)
        return m_sourceList.data();
    // Null when the payroll window does not exist; listTexts then gives empty captions and rows.
    return FrmSalaryManage ? FrmSalaryManage->LVSalaryTable : nullptr;
}

payroll::SalaryListTexts TFrmSalaryDateFormat::listTexts(const QTreeWidget *list)
{
    payroll::SalaryListTexts texts;
    if (!list)
        return texts;
    // Every row gets exactly columnCount texts. For example, 3 columns and 2 items give 3 captions
    // and 2 rows of 3. Only top-level items are read; children are skipped.
    const int columns = list->columnCount();
    for (int c = 0; c < columns; ++c)
        texts.captions << list->headerItem()->text(c);
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = list->topLevelItem(r);
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << item->text(c);
        texts.rows << row;
    }
    return texts;
}

void TFrmSalaryDateFormat::TBtn_FormatDateClick()
{
    QStringList output;
    try {
        payroll::ExpandTemplate(editorLines(RE_FormatModel), output, listTexts(SourceList()));
    } catch (const payroll::TemplateFormatError &) {
        // The partial output is shown before the error is rethrown, so the caller can report it
        // with the lines up to the failure visible.
        RE_DateExport->setPlainText(output.join(u'\n'));
        throw;
    }
    RE_DateExport->setPlainText(output.join(u'\n'));
}

// isVisibleTo(this) checks the panel's own state, so the toggle works whether or not the dialog is
// on screen yet.
void TFrmSalaryDateFormat::TBtn_ViewModelClick() { Pnl_Bottom->setVisible(!Pnl_Bottom->isVisibleTo(this)); }

void TFrmSalaryDateFormat::TBtn_PrintClick()
{
    const QString title = Label_DateSourceFileName->text();
    if (platform::ask(QStringLiteral("提示"), QStringLiteral("是否打印 ") + title + QStringLiteral(" ,打印？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        == platform::Yes)
        printText(RE_DateExport->toPlainText(), title);
}

void TFrmSalaryDateFormat::TBtn_SaveClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    // The proposed name is built from the title label with a .txt extension.
    request.directory = platform::proposedFileName(Label_DateSourceFileName->text(), QStringLiteral(".txt"));
    request.filter = QStringLiteral("文本 (*.Txt *.txt);;所有文件(*.*)");
    QString path = platform::dialogs().chooseFile(request);
    if (path.isEmpty())
        return;
    // A name without an extension gets ".txt": "report" becomes "report.txt", while "a.csv" is
    // kept as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    // Overwriting is asked about only when the file already exists; answering No writes nothing.
    if (QFileInfo::exists(path)
        && platform::ask(QStringLiteral("提示"), QStringLiteral("此文件已经存在，是否覆盖？"),
                         platform::DialogIcon::Question, platform::Yes | platform::No)
               != platform::Yes)
        return;
    // Writes the export text's lines, with one trailing newline dropped by editorLines. A failed
    // write shows the path.
    if (!platform::writeGbkTextFile(path, editorLines(RE_DateExport)))
        platform::notice(QStringLiteral("错误"), QStringLiteral("无法写入文件：") + path, platform::DialogIcon::Error);
}

void TFrmSalaryDateFormat::printText(const QString &text, const QString &title)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing and leaves the printer unset.
    if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
        return;
    printer.setDocName(title);
    QTextDocument document;
    document.setDefaultFont(TFmLVDatePrint::tableFont(kFontSize));
    document.setPlainText(text);
    document.print(&printer);
}

void TFrmSalaryDateFormat::refusedOverAnotherCopy()
{
    // Pending edits in the editor are given up: the list and, if the template still exists, its
    // stored text are read again.
    platform::tell(platform::RecordChangedError::notice());
    // The templates as stored; the text being edited too, when it is still there.
    LoadTemplateList();
    if (m_editingId == 0)
        return;
    for (int i = 0; i < LV_Left->topLevelItemCount(); ++i)
        if (QTreeWidgetItem *item = LV_Left->topLevelItem(i); item->data(0, Qt::UserRole).toInt() == m_editingId) {
            // Signals are blocked so that reselecting the item does not run LV_LeftSelectItem,
            // which would save the stale text again.
            const QSignalBlocker quiet(LV_Left);
            LV_Left->setCurrentItem(item);
            m_editingName = item->text(0);
            // LoadTemplate also refreshes m_editingContent, because m_editingId still matches.
            LoadTemplate(m_editingId, RE_FormatModel);
            return;
        }
    // The template being edited is gone from the list, so the editing state and the editor are
    // cleared.
    m_editingId = 0;
    m_editingName.clear();
    RE_FormatModel->clear();
}

bool TFrmSalaryDateFormat::AddTemplate(const QString &name)
{
    try {
        // The id source is handed over as a function rather than a number. Returns the store's
        // result; refusals turn into a box and false.
        return payroll::addSalaryFormat(db(), name, [] { return DMhrms->NextSerialNo(11); });
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return false;
    } catch (const platform::DbError &) {
        showDbError(DbMessages::AccessError);
        return false;
    }
}

bool TFrmSalaryDateFormat::RenameTemplate(int id, const QString &nameAsRead, const QString &name)
{
    try {
        payroll::renameSalaryFormat(db(), id, nameAsRead, name);
        return true;
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return false;
    } catch (const platform::DbError &) {
        showDbError(DbMessages::AccessError);
        return false;
    }
}

bool TFrmSalaryDateFormat::DeleteTemplate(int id, const QString &nameAsRead)
{
    try {
        // The expected content is passed only when deleting the template being edited. A database
        // failure here gets its own message.
        payroll::deleteSalaryFormat(db(), id, nameAsRead,
                                    id == m_editingId ? std::optional(m_editingContent) : std::nullopt);
        return true;
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return false;
    } catch (const platform::DbError &) {
        showDbError(QStringLiteral("删除数据库出现错误！"));
        return false;
    }
}

bool TFrmSalaryDateFormat::LoadTemplate(int id, QPlainTextEdit *editor)
{
    try {
        // A template with no stored content shows an empty editor. On a read failure the editor
        // keeps its previous text.
        const QString content = payroll::loadSalaryFormatContent(db(), id).value_or(QString());
        editor->setPlainText(content);
        if (id == m_editingId)
            m_editingContent = content;
        return true;
    } catch (const platform::DbError &) {
        showDbError(DbMessages::AccessError);
        return false;
    }
}

bool TFrmSalaryDateFormat::SaveTemplateContent(int id)
{
    try {
        // Saved through editorLines, so one trailing newline is dropped: "a\nb\n" is stored as
        // "a\nb".
        const QString content = editorLines(RE_FormatModel).join(u'\n');
        payroll::saveSalaryFormatContent(db(), id, id == m_editingId ? std::optional(m_editingContent) : std::nullopt,
                                         content);
        // The saved text becomes the new expected content, so the next save compares against what
        // was just written.
        if (id == m_editingId)
            m_editingContent = content;
        return true;
    } catch (const platform::RecordChangedError &) {
        refusedOverAnotherCopy();
        return false;
    } catch (const platform::DbError &) {
        showDbError(DbMessages::AccessError);
        return false;
    }
}
