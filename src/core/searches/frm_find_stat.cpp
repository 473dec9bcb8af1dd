/*
 * Builds a simple combined query as a grid of kFindLines condition lines, each with a field, a
 * comparison, a value and a link to the next line. The text of every cell lives in m_lines and is
 * mirrored into the grid items through writeCell, while four shared editors, one per column, float
 * over the current cell. Picking a data object loads its fields and row count. Moving between
 * cells goes through moveTo and EnterCell, which may refuse a cell. After OK, RunFindStat calls
 * GetFindSQL to build the statement from the chosen table, the loaded fields and the lines.
 */
#include "core/searches/frm_find_stat.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/key_move_click.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace sq = searches;

TFrmFindStat::TFrmFindStat(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmFindStat"));
    setWindowTitle(QStringLiteral("简单组合查询"));
    setFixedSize(542, 311);

    cbDBObject = new QComboBox(this);
    cbDBObject->setObjectName(QStringLiteral("cbDBObject"));
    lblRecCount = new QLabel(this);
    lblRecCount->setObjectName(QStringLiteral("lblRecCount"));

    FindGrid = new QTableWidget(sq::kFindLines, sq::kFindColumns, this);
    FindGrid->setObjectName(QStringLiteral("FindGrid"));
    FindGrid->horizontalHeader()->hide();
    FindGrid->verticalHeader()->hide();
    FindGrid->verticalHeader()->setDefaultSectionSize(19);
    FindGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FindGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The header labels reuse these widths so the titles line up with the cells; kFindColumns must
    // not exceed these four entries.
    const int widths[] = {98, 69, 280, 51};
    for (int c = 0; c < sq::kFindColumns; ++c)
        FindGrid->setColumnWidth(c, widths[c]);
    for (int r = 0; r < sq::kFindLines; ++r)
        for (int c = 0; c < sq::kFindColumns; ++c)
            FindGrid->setItem(r, c, new QTableWidgetItem);

    // The editors are children of the viewport, so the visualRect that placeEditor reads is
    // already in their coordinates. They start hidden, and this dialog filters their keys for
    // Enter.
    QWidget *cells = FindGrid->viewport();
    cbFieldName = new QComboBox(cells);
    cbFieldName->setObjectName(QStringLiteral("cbFieldName"));
    cbCompSym = new QComboBox(cells);
    cbCompSym->setObjectName(QStringLiteral("cbCompSym"));
    edtValue = new QLineEdit(cells);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    cbLogicName = new QComboBox(cells);
    cbLogicName->setObjectName(QStringLiteral("cbLogicName"));
    cbLogicName->addItems(sq::findLinks());
    for (QWidget *editor : std::initializer_list<QWidget *>{cbFieldName, cbCompSym, edtValue, cbLogicName}) {
        editor->hide();
        editor->installEventFilter(this);
    }

    BtnClear = new QPushButton(QStringLiteral("清空查询(&N)"), this);
    BtnClear->setObjectName(QStringLiteral("BtnClear"));
    BtnOk = new QPushButton(QStringLiteral("确定(&O)"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // OK starts disabled; entering a cell and choosing a comparison can turn it on.
    BtnOk->setEnabled(false);
    BtnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *button : {BtnClear, BtnOk, BtnCancel})
        button->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择要查询的资料："), this));
    top->addWidget(cbDBObject, 1);
    top->addWidget(new QLabel(QStringLiteral("记录数："), this));
    top->addWidget(lblRecCount);
    auto *headers = new QHBoxLayout;
    headers->setSpacing(0);
    const QStringList titles{QStringLiteral("字段"), QStringLiteral("条件"), QStringLiteral("内容"), QStringLiteral("逻辑")};
    for (int c = 0; c < sq::kFindColumns; ++c) {
        auto *label = new QLabel(titles.at(c), this);
        label->setFixedWidth(widths[c]);
        headers->addWidget(label);
    }
    headers->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnClear);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(headers);
    layout->addWidget(FindGrid, 1);
    layout->addLayout(buttons);

    platform::readOnActivated(cbDBObject, this, [this] { cbDBObjectChange(); });
    // A click goes through moveTo, which may refuse the cell and put the selection back.
    connect(FindGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        RunGuarded([&] { moveTo(row, column); });
    });
    connect(cbFieldName, &QComboBox::activated, this, GuardedSlot(this, [this] { cbFieldNameChange(); }));
    connect(cbCompSym, &QComboBox::activated, this, GuardedSlot(this, [this] { cbCompSymChange(); }));
    connect(edtValue, &QLineEdit::editingFinished, this, GuardedSlot(this, [this] { edtValueExit(); }));
    connect(cbLogicName, &QComboBox::activated, this, GuardedSlot(this, [this] { cbLogicNameChange(); }));
    connect(BtnClear, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnClearClick(); }));
    connect(BtnOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    LoadObjects();
}

void TFrmFindStat::LoadObjects()
{
    m_objects = sq::loadFindObjects(DMhrms->ADOConnectionHrms);
    cbDBObject->clear();
    for (const sq::FindObject &object : m_objects)
        cbDBObject->addItem(object.caption, object.id);
    // No object starts selected, so no fields are loaded and the field editor stays empty until
    // the user picks one.
    cbDBObject->setCurrentIndex(-1);
}

void TFrmFindStat::LoadFields(int objectId)
{
    // cbFieldName is filled in m_fields order, so an editor index is an index into m_fields.
    m_fields = sq::loadFindFields(DMhrms->ADOConnectionHrms, objectId);
    cbFieldName->clear();
    for (const sq::FindField &field : m_fields)
        cbFieldName->addItem(field.caption, field.id);
}

void TFrmFindStat::cbDBObjectChange()
{
    const int index = cbDBObject->currentIndex();
    // An index outside m_objects is ignored; otherwise the row count is shown, the fields are
    // loaded and focus moves to the grid.
    if (index < 0 || index >= m_objects.size())
        return;
    lblRecCount->setText(QString::number(sq::countFindRows(DMhrms->ADOConnectionHrms, m_objects.at(index).table)));
    LoadFields(m_objects.at(index).id);
    FindGrid->setFocus();
}

void TFrmFindStat::writeCell(int row, int column, const QString &text)
{
    // Keeps m_lines and the grid item in step; only the whole-line resets in cbLogicNameChange and
    // BtnClearClick bypass it.
    m_lines.at(size_t(row)).cells.at(size_t(column)) = text;
    FindGrid->item(row, column)->setText(text);
}

bool TFrmFindStat::EnterCell(int row, int column)
{
    // findCellRefusal judges the target cell against the lines so far; after a refusal the current
    // cell stays as it was.
    if (const std::optional<QString> refusal = sq::findCellRefusal(m_lines, row, column)) {
        platform::notice(QStringLiteral("提示"), *refusal, platform::DialogIcon::Information);
        return false;
    }
    m_row = row;
    m_column = column;
    placeEditor(row, column);
    // OK is enabled or disabled anew on each accepted cell.
    BtnOk->setEnabled(sq::findOkEnabled(m_lines, row, column));
    return true;
}

void TFrmFindStat::moveTo(int row, int column)
{
    // Any move that starts while another is still in progress is dropped.
    if (m_moving)
        return;
    m_moving = true;
    if (EnterCell(row, column))
        FindGrid->setCurrentCell(row, column);
    else
        FindGrid->setCurrentCell(m_row, m_column);
    m_moving = false;
}

void TFrmFindStat::placeEditor(int row, int column)
{
    // Hides every editor first, so only the one for this column shows.
    for (QWidget *editor : std::initializer_list<QWidget *>{cbFieldName, cbCompSym, edtValue, cbLogicName})
        editor->hide();
    const sq::FindLine &line = m_lines.at(size_t(row));
    const QString text = line.cells.at(size_t(column));
    QWidget *editor = nullptr;
    switch (column) {
    case 0:
        cbFieldName->setCurrentIndex(cbFieldName->findText(text));
        editor = cbFieldName;
        break;
    case 1:
        // The comparison list depends on the line's kind, set when its field was chosen, so it is
        // rebuilt on every entry; findText gives -1 for text not in the list, which leaves nothing
        // selected.
        cbCompSym->clear();
        cbCompSym->addItems(sq::findComparisons(line.kind));
        cbCompSym->setCurrentIndex(cbCompSym->findText(text));
        editor = cbCompSym;
        break;
    case 2:
        edtValue->setText(text);
        edtValue->selectAll();
        editor = edtValue;
        break;
    default:
        cbLogicName->setCurrentIndex(cbLogicName->findText(text));
        editor = cbLogicName;
        break;
    }
    // The editor covers the cell, two pixels taller, and takes focus so typing and Enter reach it.
    const QRect cell = FindGrid->visualRect(FindGrid->model()->index(row, column));
    editor->setGeometry(cell.adjusted(0, 0, 0, 2));
    editor->show();
    editor->raise();
    editor->setFocus();
}

void TFrmFindStat::cbFieldNameChange()
{
    const int index = cbFieldName->currentIndex();
    if (index < 0 || index >= m_fields.size())
        return;
    sq::FindLine &line = m_lines.at(size_t(m_row));
    // The field's kind decides which comparisons column 1 offers; the comparison already on the
    // line is left as it was.
    line.field = index;
    line.kind = m_fields.at(index).kind;
    writeCell(m_row, 0, m_fields.at(index).caption);
}

void TFrmFindStat::cbCompSymChange()
{
    const int index = cbCompSym->currentIndex();
    if (index < 0)
        return;
    // The comparison is stored as its index within the list for the line's kind.
    m_lines.at(size_t(m_row)).comparison = index;
    writeCell(m_row, 1, cbCompSym->currentText());
    BtnOk->setEnabled(true);
}

void TFrmFindStat::edtValueExit()
{
    // editingFinished also fires when the editor loses focus, so the text is written only while
    // the value column is current.
    if (m_column == 2)
        writeCell(m_row, 2, edtValue->text());
}

void TFrmFindStat::cbLogicNameChange()
{
    const int index = cbLogicName->currentIndex();
    if (index < 0)
        return;
    m_lines.at(size_t(m_row)).link = index + 1;
    writeCell(m_row, 3, cbLogicName->currentText());
    if (index + 1 == 3) {
        for (int r = m_row + 1; r < sq::kFindLines; ++r) {
            m_lines.at(size_t(r)) = sq::FindLine{};
            for (int c = 0; c < sq::kFindColumns; ++c)
                FindGrid->item(r, c)->setText(QString());
        }
    }
}

void TFrmFindStat::BtnClearClick()
{
    // Resets every line and empties the grid text; the current cell, the loaded fields and OK's
    // state are kept.
    m_lines = sq::FindGridLines{};
    for (int r = 0; r < sq::kFindLines; ++r)
        for (int c = 0; c < sq::kFindColumns; ++c)
            FindGrid->item(r, c)->setText(QString());
}

bool TFrmFindStat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter steps right along a line, then to column 0 of the next line.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunGuarded([&] {
                // The key is consumed below, so the line edit never acts on this Enter itself; the
                // value is written here before moving.
                if (watched == edtValue)
                    edtValueExit();
                if (m_column < 3) {
                    moveTo(m_row, m_column + 1);
                } else if (m_row + 1 < sq::kFindLines) {
                    moveTo(m_row + 1, 0);
                } else if (BtnOk->isEnabled()) {
                    // The last line has no next line: Enter goes to OK.
                    BtnOk->setFocus();
                }
            });
            // Returning true keeps the combo or line edit from also handling Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmFindStat::GetFindSQL(platform::SqlStatement &sql)
{
    const int index = cbDBObject->currentIndex();
    // With no valid object selected, the table name is empty.
    const QString table = index >= 0 && index < m_objects.size() ? m_objects.at(index).table : QString();
    sql = sq::GetFindSQL(DMhrms->ADOConnectionHrms, table, m_fields, m_lines);
}

std::optional<platform::SqlStatement> RunFindStat(QWidget *owner)
{
    auto dialog = std::make_unique<TFrmFindStat>(owner);
    FrmFindStat = dialog.get();
    // Cancel or closing gives no statement. On OK the statement is built while the dialog still
    // exists, before the unique_ptr deletes it on return, which also nulls FrmFindStat.
    if (platform::dialogs().runModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    platform::SqlStatement statement;
    dialog->GetFindSQL(statement);
    return statement;
}
