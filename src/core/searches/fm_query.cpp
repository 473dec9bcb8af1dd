/*
 * A dialog for building a query condition of several lines in a nine-column grid that is never
 * edited in place. One editor widget per column floats over the current cell: placeEditor loads it
 * from the cell text, and commitEditor writes it back on activation or when the cell changes. The
 * cell texts are therefore the only state that gridLines, saving and buildQueryStatement read.
 * Choosing a link grows or cuts the lines. OK hands the grid and the catalogue to
 * buildQueryStatement and writes the statement through TargetQuery. The catalogue is reloaded on
 * reset, on entering the field column and before saving.
 */
#include "core/searches/fm_query.h"

#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_select_rec.h"
#include "core/searches/saved_queries.h"
#include "platform/ui/guarded_slot.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

using searches::QueryGridLine;
namespace sq = searches;

namespace {

// One format is used for writing and for parsing, so a date written into a cell reads back in
// placeEditor.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A single quote typed into an editor is ignored.
void refuseQuotes(QLineEdit *edit, QObject *owner)
{
    // The validator is parented to owner, so it lives as long as the dialog, not the editor.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^']*")), owner));
}

QComboBox *makeCombo(QWidget *parent, const QString &name, const QStringList &items, bool editable = false)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    combo->addItems(items);
    // Every editor starts hidden, and placeEditor shows at most one at a time.
    combo->hide();
    return combo;
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell without an item reads as empty, so rows grown by setRowCount alone read as blank.
    return item ? item->text() : QString();
}

} // namespace

TFmQuery::TFmQuery(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmQuery"));
    setWindowTitle(QStringLiteral("综合查询"));
    resize(715, 368);
    setSizeGripEnabled(true);

    SGrid1 = new QTableWidget(1, 9, this);
    SGrid1->setObjectName(QStringLiteral("SGrid1"));
    SGrid1->setHorizontalHeaderLabels({QString(), QStringLiteral("Not"), QStringLiteral("("), QStringLiteral("字段"),
                                       QStringLiteral("运算符"), QStringLiteral("值"), QStringLiteral(")"),
                                       QStringLiteral("连接"), QString()});
    SGrid1->verticalHeader()->hide();
    SGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The editors are parented to the viewport below, so their geometry uses the same coordinates
    // as visualRect.
    SGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SGrid1->horizontalHeader()->setStretchLastSection(false);

    QWidget *cells = SGrid1->viewport();
    ChkNot = new QCheckBox(QStringLiteral("Not"), cells);
    ChkNot->setObjectName(QStringLiteral("ChkNot"));
    ChkNot->hide();
    CbOpen = makeCombo(cells, QStringLiteral("CbOpen"),
                       {QString(), QStringLiteral("("), QStringLiteral("(("), QStringLiteral("((("), QStringLiteral("((((")});
    CbField = makeCombo(cells, QStringLiteral("CbField"), {});
    CbOperator = makeCombo(cells, QStringLiteral("CbOperator"), {});
    EdtValue = new QLineEdit(cells);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    refuseQuotes(EdtValue, this);
    EdtValue->hide();
    CbValueList = makeCombo(cells, QStringLiteral("CbValueList"), {}, true);
    refuseQuotes(CbValueList->lineEdit(), this);
    DtValue = new QDateEdit(cells);
    DtValue->setObjectName(QStringLiteral("DtValue"));
    DtValue->setDisplayFormat(kDateFormat);
    DtValue->setCalendarPopup(true);
    DtValue->hide();
    CbClose = makeCombo(cells, QStringLiteral("CbClose"),
                        {QString(), QStringLiteral(")"), QStringLiteral("))"), QStringLiteral(")))"), QStringLiteral("))))")});
    CbLink = makeCombo(cells, QStringLiteral("CbLink"), {QStringLiteral("None"), QStringLiteral("And"), QStringLiteral("Or")});

    BtnSave = new QPushButton(QStringLiteral("保存查询条件"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnLoad = new QPushButton(QStringLiteral("导入查询条件"), this);
    BtnLoad->setObjectName(QStringLiteral("BtnLoad"));
    BtnReset = new QPushButton(QStringLiteral("重新输入"), this);
    BtnReset->setObjectName(QStringLiteral("BtnReset"));
    BtnOk = new QPushButton(QStringLiteral("确  认"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnExit = new QPushButton(QStringLiteral("退  出"), this);
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    // With autoDefault off, Enter in an editor does not press a button. eventFilter handles Enter
    // instead.
    for (QPushButton *button : {BtnSave, BtnLoad, BtnReset, BtnOk, BtnExit})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("按快捷键 Ctrl+Enter 可直接确认"), this));
    buttons->addStretch();
    for (QPushButton *button : {BtnSave, BtnLoad, BtnReset, BtnOk, BtnExit})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SGrid1, 1);
    layout->addLayout(buttons);

    // The filter lets plain Enter in any editor reach EditorEnter.
    for (QWidget *editor : std::initializer_list<QWidget *>{ChkNot, CbOpen, CbField, CbOperator, EdtValue, CbValueList,
                                                             DtValue, CbClose, CbLink})
        editor->installEventFilter(this);
    // The cell change arrives while m_editRow and m_editColumn still name the old cell, so the old
    // editor's value is written there before the new cell's editor is placed.
    connect(SGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        RunGuarded([&] {
            commitEditor();
            placeEditor(row, column);
        });
    });
    // Field and link choices bypass commitEditor, because they also set the position, operator and
    // value, or change the row count.
    connect(CbField, &QComboBox::activated, this, GuardedSlot(this, [this] { chooseField(m_editRow, CbField->currentIndex()); }));
    connect(CbLink, &QComboBox::activated, this, GuardedSlot(this, [this] { chooseLink(m_editRow, CbLink->currentText()); }));
    // These lists write their choice into the cell as soon as it is activated.
    for (QComboBox *combo : {CbOpen, CbOperator, CbClose, CbValueList})
        connect(combo, &QComboBox::activated, this, [this] { commitEditor(); });
    connect(ChkNot, &QCheckBox::toggled, this, [this] { commitEditor(); });
    connect(EdtValue, &QLineEdit::editingFinished, this, [this] { commitEditor(); });
    connect(DtValue, &QDateEdit::dateChanged, this, [this] { commitEditor(); });
    connect(BtnSave, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnSaveClick(); }));
    connect(BtnLoad, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnLoadClick(); }));
    connect(BtnReset, &QPushButton::clicked, this, GuardedSlot(this, [this] { ResetGrid(); }));
    connect(BtnOk, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    connect(BtnExit, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnExitClick(); }));
    // Ctrl with either Return or keypad Enter presses OK. eventFilter lets Ctrl+Enter pass through
    // to these shortcuts.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    }
    ResetGrid();
}

void TFmQuery::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFmQuery::FormShow()
{
    // RunGeneralQuery calls FormShow before running the dialog, and showEvent calls it again. Only
    // the first call resets and loads.
    if (m_shown)
        return;
    m_shown = true;
    ResetGrid();
    if (SavedQueryID > 0)
        LoadSavedQuery(SavedQueryID);
}

void TFmQuery::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    setColumnWidths();
    // Column widths have changed, so the editor is moved over its cell again. A row of -1 just
    // hides it.
    placeEditor(m_editRow, m_editColumn);
}

void TFmQuery::setColumnWidths()
{
    // The value and position columns get 0 here. The value column is widened next and the position
    // column hidden.
    const int widths[] = {70, 50, 60, 100, 60, 0, 60, 60, 0};
    for (int c = 0; c < 9; ++c)
        SGrid1->setColumnWidth(c, widths[c]);
    // The value column takes what is left after 488 pixels. For example, a grid 700 wide gives
    // 212, and any width below 548 gives 60.
    SGrid1->setColumnWidth(sq::QcValue, std::max(60, SGrid1->width() - (70 + 50 + 60 + 100 + 60 + 60 + 60 + 28)));
    SGrid1->setColumnHidden(sq::QcPosition, true);
}

void TFmQuery::LoadCatalogue()
{
    // The window title is replaced only when the catalogue has a caption.
    m_catalogue = sq::loadQueryCatalogue(DMhrms->ADOConnectionHrms, QueryMode);
    if (!m_catalogue.caption.isEmpty())
        setWindowTitle(m_catalogue.caption);
    // chooseField treats the combo index as the catalogue position, so the items come from the
    // catalogue's own caption list.
    CbField->clear();
    CbField->addItems(m_catalogue.captions());
}

void TFmQuery::ResetGrid()
{
    hideEditors();
    // -1 marks no cell under edit, so commitEditor does nothing until an editor is placed.
    m_editRow = m_editColumn = -1;
    ConditionText.clear();
    // Signals are blocked so that clearing fires no currentCellChanged, which would commit into
    // rows being removed.
    SGrid1->blockSignals(true);
    SGrid1->clearContents();
    SGrid1->setRowCount(1);
    SGrid1->blockSignals(false);
    QueryGridLine first;
    first[sq::QcCaption] = QStringLiteral(" 条件1 ");
    first[sq::QcOperator] = QStringLiteral("Like");
    setGridLine(0, first);
    setColumnWidths();
    LoadCatalogue();
    // placeEditor is also called directly, in case the current cell does not change and so emits
    // no signal.
    SGrid1->setCurrentCell(0, sq::QcNot);
    placeEditor(0, sq::QcNot);
    ChkNot->setFocus();
}

QList<QueryGridLine> TFmQuery::gridLines() const
{
    QList<QueryGridLine> lines;
    for (int r = 0; r < SGrid1->rowCount(); ++r) {
        QueryGridLine line;
        for (int c = 0; c < 9; ++c)
            line[size_t(c)] = cellText(SGrid1, r, c);
        lines << line;
    }
    return lines;
}

void TFmQuery::setGridLine(int row, const QueryGridLine &line)
{
    if (row >= SGrid1->rowCount())
        SGrid1->setRowCount(row + 1);
    for (int c = 0; c < 9; ++c)
        SGrid1->setItem(row, c, new QTableWidgetItem(line[size_t(c)]));
}

const TFieldInfo *TFmQuery::fieldOfLine(int row) const
{
    bool positioned = false;
    // A blank or non-numeric position cell, meaning no field chosen yet, gives null.
    const int position = cellText(SGrid1, row, sq::QcPosition).toInt(&positioned);
    return positioned ? m_catalogue.at(position) : nullptr;
}

int TFmQuery::kindOfLine(int row) const
{
    const TFieldInfo *field = fieldOfLine(row);
    // A line without a field is treated as kind 1.
    return field ? field->iFieldType : 1;
}

void TFmQuery::chooseField(int row, int position)
{
    const TFieldInfo *field = m_catalogue.at(position);
    // Nothing is written when no row is under edit or the position has no field.
    if (row < 0 || !field)
        return;
    SGrid1->item(row, sq::QcField)->setText(field->sDisplayName);
    SGrid1->item(row, sq::QcPosition)->setText(QString::number(position));
    // Some kinds keep their operator and value on a field change. The others get their kind's
    // defaults, with today's date passed to the default value.
    if (!sq::keepsValueOnFieldChoice(field->iFieldType)) {
        SGrid1->item(row, sq::QcOperator)->setText(sq::defaultQueryOperator(field->iFieldType));
        SGrid1->item(row, sq::QcValue)
            ->setText(sq::defaultQueryValue(field->iFieldType, platform::Clock::today().toString(kDateFormat)));
    }
}

void TFmQuery::addLine()
{
    const int row = SGrid1->rowCount();
    QueryGridLine line;
    // Captions number the lines from 1, so row index 3 gets " 条件4".
    line[sq::QcCaption] = QStringLiteral(" 条件") + QString::number(row + 1);
    line[sq::QcOperator] = QStringLiteral("Like");
    setGridLine(row, line);
}

void TFmQuery::chooseLink(int row, const QString &link)
{
    if (row < 0 || link.isEmpty())
        return;
    SGrid1->item(row, sq::QcLink)->setText(link);
    const bool last = row == SGrid1->rowCount() - 1;
    // "None" cuts every line after this one. And or Or adds a line only on the last line and only
    // when it has a field. On a middle line the lines stay as they are.
    if (link.compare(QStringLiteral("None"), Qt::CaseInsensitive) == 0) {
        SGrid1->setRowCount(row + 1);
    } else if (last && !cellText(SGrid1, row, sq::QcField).trimmed().isEmpty()) {
        addLine();
    }
}

void TFmQuery::hideEditors()
{
    for (QWidget *editor : std::initializer_list<QWidget *>{ChkNot, CbOpen, CbField, CbOperator, EdtValue,
                                                             CbValueList, DtValue, CbClose, CbLink})
        editor->hide();
}

QWidget *TFmQuery::valueEditorFor(int kind) const
{
    // Kinds 4, 8 and 9 pick from a list, kinds 5 and 7 take a date, and every other kind takes
    // free text.
    switch (kind) {
    case 4:
    case 8:
    case 9: return CbValueList;
    case 5:
    case 7: return DtValue;
    default: return EdtValue;
    }
}

void TFmQuery::placeEditor(int row, int column)
{
    hideEditors();
    m_editRow = row;
    m_editColumn = column;
    // The cell is recorded even when it has no editor, such as the caption and position columns,
    // so commitEditor then falls through its default case.
    if (row < 0 || column < sq::QcNot || column > sq::QcLink || row >= SGrid1->rowCount())
        return;
    // m_placing keeps the signals fired while the editor is loaded (toggled, activated,
    // dateChanged) from writing half-loaded values back into the cell.
    m_placing = true;
    const QString text = cellText(SGrid1, row, column);
    QWidget *editor = nullptr;
    switch (column) {
    case sq::QcNot:
        // Any non-blank text counts as checked, which matches the " Not" written by commitEditor.
        ChkNot->setChecked(!text.trimmed().isEmpty());
        editor = ChkNot;
        break;
    case sq::QcOpen:
    case sq::QcClose: {
        QComboBox *box = column == sq::QcOpen ? CbOpen : CbClose;
        // Text that is not in the list selects the first, empty entry.
        box->setCurrentIndex(std::max(0, box->findText(text.trimmed())));
        editor = box;
        break;
    }
    case sq::QcField:
        LoadCatalogue();
        // Text that is not in the refreshed list gives index -1, so nothing is selected.
        CbField->setCurrentIndex(CbField->findText(text));
        editor = CbField;
        break;
    case sq::QcOperator: {
        CbOperator->clear();
        CbOperator->addItems(sq::queryOperators(kindOfLine(row)));
        // The match ignores case, so "like" finds "Like". Unknown text falls back to the first
        // operator.
        const int at = CbOperator->findText(text.trimmed(), Qt::MatchFixedString);
        CbOperator->setCurrentIndex(at >= 0 ? at : 0);
        editor = CbOperator;
        break;
    }
    case sq::QcValue: {
        const TFieldInfo *field = fieldOfLine(row);
        const int kind = field ? field->iFieldType : 1;
        editor = valueEditorFor(kind);
        if (editor == CbValueList) {
            CbValueList->clear();
            // Only kind 9 is editable. Kinds 8 and 4 restrict the value to the listed choices.
            CbValueList->setEditable(kind == 9);
            if (kind == 9) {
                // Switching editability replaces the combo's line edit, so the quote validator is
                // set again on the current one.
                refuseQuotes(CbValueList->lineEdit(), this);
                CbValueList->addItems(sq::kindNineChoices(DMhrms->ADOConnectionHrms, field->iSubType));
            } else if (kind == 8) {
                CbValueList->addItems(sq::flagChoices(field->iSubType));
            } else {
                CbValueList->addItems(sq::distinctEmployeeValues(DMhrms->ADOConnectionHrms, field->sFieldName));
            }
            const int at = CbValueList->findText(text);
            // Text that is not in the list gives index -1. For kind 9 the text is then restored as
            // the edit text, so a typed value survives.
            CbValueList->setCurrentIndex(at);
            if (kind == 9)
                CbValueList->setEditText(text);
        } else if (editor == DtValue) {
            const QDate date = QDate::fromString(text.trimmed(), kDateFormat);
            // An empty or unreadable date shows today. Committing after that writes today's date
            // into the cell.
            DtValue->setDate(date.isValid() ? date : platform::Clock::today());
        } else {
            EdtValue->setText(text);
        }
        break;
    }
    case sq::QcLink: {
        const int at = CbLink->findText(text.trimmed(), Qt::MatchFixedString);
        CbLink->setCurrentIndex(at >= 0 ? at : 0);
        editor = CbLink;
        break;
    }
    default: break;
    }
    m_placing = false;
    if (!editor)
        return;
    const QRect cell = SGrid1->visualRect(SGrid1->model()->index(row, column));
    // The editor sits slightly inside the cell and is never smaller than 20 by 16.
    editor->setGeometry(cell.left() + 3, cell.top() + 2, std::max(20, cell.width() - 2), std::max(16, cell.height()));
    editor->show();
    editor->raise();
}

void TFmQuery::commitEditor()
{
    // Nothing is written while an editor is being loaded, or when no row is under edit.
    if (m_placing || m_editRow < 0 || m_editRow >= SGrid1->rowCount())
        return;
    QTableWidgetItem *item = SGrid1->item(m_editRow, m_editColumn);
    if (!item)
        return;
    QString text;
    switch (m_editColumn) {
    // Not is stored as " Not" with a leading space, or as empty.
    case sq::QcNot: item->setText(ChkNot->isChecked() ? QStringLiteral(" Not") : QString()); return;
    case sq::QcOpen: text = CbOpen->currentText(); break;
    case sq::QcClose: text = CbClose->currentText(); break;
    case sq::QcOperator: text = CbOperator->currentText(); break;
    case sq::QcValue: {
        QWidget *editor = valueEditorFor(kindOfLine(m_editRow));
        if (editor == DtValue)
            text = DtValue->date().toString(kDateFormat);
        else if (editor == CbValueList)
            text = CbValueList->currentText();
        else
            text = EdtValue->text();
        // The value is written whatever it is, so that it can be emptied.
        item->setText(text.remove(u'\''));
        return;
    }
    default: return;
    }
    // Leaving a list writes its text when it is not empty; the parentheses
    // may be emptied by their empty entry.
    if (!text.isEmpty() || m_editColumn == sq::QcOpen || m_editColumn == sq::QcClose)
        item->setText(text);
}

bool TFmQuery::eventFilter(QObject *watched, QEvent *event)
{
    // Every object watched here other than the grid is one of the editors. Ctrl+Enter falls
    // through to the shortcuts.
    if (event->type() == QEvent::KeyPress && watched != SGrid1) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ControlModifier)) {
            RunGuarded([this] { EditorEnter(); });
            // Plain Enter is consumed, so neither the editor nor the dialog handles it further.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFmQuery::EditorEnter()
{
    // The write comes first, so the row and column read next are still those of the cell just
    // edited.
    commitEditor();
    const int row = m_editRow;
    const int column = m_editColumn;
    if (row < 0)
        return;
    // Moving the current cell fires currentCellChanged, which places the editor at the new cell.
    // Past the link of the last line nothing moves.
    if (column < sq::QcLink)
        SGrid1->setCurrentCell(row, column + 1);
    else if (row + 1 < SGrid1->rowCount())
        SGrid1->setCurrentCell(row + 1, sq::QcNot);
    SGrid1->setFocus();
}

void TFmQuery::BtnOkClick()
{
    commitEditor();
    // ConditionText is kept even when the condition is refused.
    const sq::QueryBuildOutcome outcome = sq::buildQueryStatement(DMhrms->ADOConnectionHrms, gridLines(), m_catalogue);
    ConditionText = outcome.conditionText;
    if (outcome.refused) {
        platform::notice(sq::QueryMessages::ErrorCaption, sq::QueryMessages::BadCondition, platform::DialogIcon::Error);
        return;
    }
    // Without TargetQuery the dialog is still accepted, but the statement goes nowhere.
    if (TargetQuery)
        *TargetQuery = outcome.statement;
    hideEditors();
    accept();
}

void TFmQuery::BtnSaveClick()
{
    commitEditor();
    LoadCatalogue();
    // A cancelled input gives nothing, and the dialog returns silently. A blank name is refused
    // with a notice.
    const std::optional<QString> name = platform::dialogs().input(
        {QStringLiteral("保存自定义查询条件"), QStringLiteral("请您输入保存的名称       "), QString()});
    if (!name)
        return;
    if (name->trimmed().isEmpty()) {
        platform::notice(sq::QueryMessages::ErrorCaption, QStringLiteral("您没有输入名称，无法保存自定义查询条件！"),
                         platform::DialogIcon::Error);
        return;
    }
    try {
        // The condition is saved with the current user, mode, grid lines, catalogue and the
        // current time. Focus returns to OK whether the save succeeds or fails.
        sq::saveQueryCondition(DMhrms->ADOConnectionHrms, *name, CurrentUser, QueryMode, gridLines(), m_catalogue,
                               platform::Clock::now());
        platform::notice(QStringLiteral("提示！"), QStringLiteral("您的自定义查询条件已成功保存！"),
                         platform::DialogIcon::Information);
    } catch (const platform::DbError &) {
        platform::notice(sq::QueryMessages::ErrorCaption, QStringLiteral("保存过程中出现异常，查询条件未被保存！"),
                         platform::DialogIcon::Error);
    }
    BtnOk->setFocus();
}

void TFmQuery::LoadSavedQuery(int masterId)
{
    // ResetGrid reloads the catalogue, so the saved lines are resolved against the current one.
    ResetGrid();
    const QList<QueryGridLine> lines = sq::loadQueryCondition(DMhrms->ADOConnectionHrms, masterId, m_catalogue);
    SGrid1->blockSignals(true);
    // One row more than the saved lines: the last row is left blank. Signals stay blocked so no
    // editor commits into the cells being replaced.
    SGrid1->setRowCount(int(lines.size()) + 1);
    for (int r = 0; r < lines.size(); ++r)
        setGridLine(r, lines.at(r));
    setGridLine(int(lines.size()), QueryGridLine{});
    SGrid1->blockSignals(false);
    hideEditors();
    // No cell is under edit afterwards, so nothing is committed until the user picks a cell.
    m_editRow = m_editColumn = -1;
    BtnOk->setFocus();
}

void TFmQuery::BtnLoadClick()
{
    auto picker = std::make_unique<TFmSelectRec>(this);
    FmSelectRec = picker.get();
    const int result = platform::dialogs().runModal(*picker);
    // QueryRecId is read before the picker is destroyed.
    const int recId = picker->QueryRecId;
    picker.reset();
    // A saved condition is loaded only when the picker was accepted with a positive id.
    if (result == QDialog::Accepted && recId > 0)
        LoadSavedQuery(recId);
}

void TFmQuery::BtnExitClick() { reject(); }

std::optional<platform::SqlStatement> RunGeneralQuery(QWidget *owner, int savedQueryId)
{
    // The dialog writes the statement into this local through TargetQuery when OK succeeds.
    platform::SqlStatement statement;
    auto dialog = std::make_unique<TFmQuery>(owner);
    FmQuery = dialog.get();
    dialog->QueryMode = 1;
    dialog->TargetQuery = &statement;
    dialog->SavedQueryID = savedQueryId;
    // Calling FormShow here loads the saved condition before the dialog runs. showEvent's later
    // call returns early because of m_shown.
    dialog->FormShow();
    const int result = platform::dialogs().runModal(*dialog);
    // The dialog is destroyed before returning, so its TargetQuery pointer to the local statement
    // never outlives it.
    dialog.reset();
    if (result != QDialog::Accepted)
        return std::nullopt;
    return statement;
}
