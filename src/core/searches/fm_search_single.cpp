/*
 * Shows a four-page modal dialog that states one search condition on the employee file and turns
 * it into a SQL statement. Each page fills its own widgets, and the shared department and status
 * controls sit below the pages. Handlers keep dependent widgets in step. On OK, form() copies
 * every widget into a SingleSearchForm, which buildSingleSearch turns into either a statement or a
 * refusal. RunSingleSearch runs the dialog and hands back the trimmed statement only after OK.
 */
#include "core/searches/fm_search_single.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/ui/guarded_slot.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// Editable combos use NoInsert, so text the user types stays as the current text and is never
// added to the list, which keeps list indexes stable.
QComboBox *makeCombo(QWidget *parent, const QString &name, bool editable)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// An empty entry, then the numbers from 1 to `last` as two digits.
QStringList twoDigitEntries(int last)
{
    QStringList entries{QString()};
    for (int i = 1; i <= last; ++i)
        entries << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return entries;
}

} // namespace

TFmsearchsingle::TFmsearchsingle(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fmsearchsingle"));
    setWindowTitle(QStringLiteral("单一条件查询"));
    setFixedSize(436, 316);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildFieldPage(), QStringLiteral("按基本档案"));
    PageControl1->addTab(buildDatePage(), QStringLiteral("有关日期"));
    PageControl1->addTab(buildPairPage(), QStringLiteral("档案个人自定义信息"));
    PageControl1->addTab(buildLayoutPage(), QStringLiteral("档案批量自定义"));

    CbB_Dept = new QLineEdit(QStringLiteral("所有人员"), this);
    CbB_Dept->setObjectName(QStringLiteral("CbB_Dept"));
    CbB_Dept->setReadOnly(true);
    SBtn_Dept = new QToolButton(this);
    SBtn_Dept->setObjectName(QStringLiteral("SBtn_Dept"));
    SBtn_Dept->setText(QStringLiteral("..."));
    SBtn_Dept->setToolTip(QStringLiteral("增加、修改部门"));
    Lbl_DeptNo = new QLabel(QStringLiteral("00"), this);
    Lbl_DeptNo->setObjectName(QStringLiteral("Lbl_DeptNo"));
    Lbl_DeptNo->hide();
    CbB_postType = makeCombo(this, QStringLiteral("CbB_postType"), false);
    CbB_postType->addItems(searches::statusCaptions());

    BBtn_Ok = new QPushButton(QStringLiteral("确定"), this);
    BBtn_Ok->setObjectName(QStringLiteral("BBtn_Ok"));
    BBtn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    BBtn_Cancel->setObjectName(QStringLiteral("BBtn_Cancel"));
    BBtn_Ok->setAutoDefault(false);
    BBtn_Cancel->setAutoDefault(false);

    auto *dept = new QHBoxLayout;
    dept->setSpacing(2);
    dept->addWidget(CbB_Dept, 1);
    dept->addWidget(SBtn_Dept);
    auto *common = new QFormLayout;
    common->addRow(QStringLiteral("部门："), dept);
    common->addRow(QStringLiteral("人员类别："), CbB_postType);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBtn_Ok);
    buttons->addWidget(BBtn_Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(common);
    layout->addLayout(buttons);

    // The first two pages' dependent widgets are set up here because the handlers are connected
    // only below, and activated fires on user choices, not on these programmatic settings.
    loadLayoutColumns();
    CbB_CondTextChange();
    CbB_ContextDateChange();

    connect(CbB_CondText, &QComboBox::activated, this, GuardedSlot(this, [this] { CbB_CondTextChange(); }));
    connect(CbB_ContextDate, &QComboBox::activated, this, GuardedSlot(this, [this] { CbB_ContextDateChange(); }));
    connect(CbB_SignNum, &QComboBox::activated, this, GuardedSlot(this, [this] { CbB_SignNumChange(); }));
    connect(CbB_postType, &QComboBox::activated, this, GuardedSlot(this, [this] { CbB_postTypeChange(); }));
    connect(SBtn_Dept, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_DeptClick(); }));
    connect(BBtn_Ok, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_OkClick(); }));
    connect(BBtn_Cancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_CancelClick(); }));
}

QWidget *TFmsearchsingle::buildFieldPage()
{
    auto *page = new QWidget;
    CbB_CondText = makeCombo(page, QStringLiteral("CbB_CondText"), false);
    // Entries are added in employeeSearchFields order, so a combo index is also an index into that
    // list; CbB_CondTextChange relies on this.
    for (const auto &field : searches::employeeSearchFields())
        CbB_CondText->addItem(QString::fromUtf8(field.caption));
    CbB_CondText->setCurrentIndex(0);
    CbB_CondText->setMaxVisibleItems(16);
    CbB_Name = makeCombo(page, QStringLiteral("CbB_Name"), true);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("查询条件："), CbB_CondText);
    form->addRow(QStringLiteral("查询内容："), CbB_Name);
    return page;
}

QWidget *TFmsearchsingle::buildDatePage()
{
    auto *page = new QWidget;
    CbB_ContextDate = makeCombo(page, QStringLiteral("CbB_ContextDate"), false);
    CbB_ContextDate->addItems(searches::dateKindCaptions());
    CbB_ContextDate->setCurrentIndex(0);

    Pnl_Number = new QWidget(page);
    Pnl_Number->setObjectName(QStringLiteral("Pnl_Number"));
    CbB_SignNum = makeCombo(Pnl_Number, QStringLiteral("CbB_SignNum"), false);
    CbB_SignNum->addItems(searches::numberOperators());
    Sedt_searchTextDate = new QSpinBox(Pnl_Number);
    Sedt_searchTextDate->setObjectName(QStringLiteral("Sedt_searchTextDate"));
    Sedt_searchTextDate->setRange(0, 200);
    auto *number = new QHBoxLayout(Pnl_Number);
    number->setContentsMargins(0, 0, 0, 0);
    number->addWidget(CbB_SignNum);
    number->addWidget(Sedt_searchTextDate, 1);
    number->addWidget(new QLabel(QStringLiteral("(岁/年)"), Pnl_Number));

    Pnl_Date = new QWidget(page);
    Pnl_Date->setObjectName(QStringLiteral("Pnl_Date"));
    CbB_Sign = makeCombo(Pnl_Date, QStringLiteral("CbB_Sign"), false);
    CbB_Sign->addItems(searches::dateOperators());
    SpinEditYear = new QSpinBox(Pnl_Date);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1900, 3000);
    CbB_Month = makeCombo(Pnl_Date, QStringLiteral("CbB_Month"), false);
    CbB_Month->addItems(twoDigitEntries(12));
    CbB_Day = makeCombo(Pnl_Date, QStringLiteral("CbB_Day"), false);
    CbB_Day->addItems(twoDigitEntries(31));
    const QDate today = platform::Clock::today();
    SpinEditYear->setValue(today.year());
    // Entry 0 of the month and day lists is empty, so the index equals the number: on 7 March,
    // month index 3 shows "03" and day index 7 shows "07".
    CbB_Month->setCurrentIndex(today.month());
    CbB_Day->setCurrentIndex(today.day());
    auto *date = new QHBoxLayout(Pnl_Date);
    date->setContentsMargins(0, 0, 0, 0);
    date->addWidget(CbB_Sign);
    date->addWidget(SpinEditYear, 1);
    date->addWidget(new QLabel(QStringLiteral("年"), Pnl_Date));
    date->addWidget(CbB_Month);
    date->addWidget(new QLabel(QStringLiteral("月"), Pnl_Date));
    date->addWidget(CbB_Day);
    date->addWidget(new QLabel(QStringLiteral("日"), Pnl_Date));

    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("查询："), CbB_ContextDate);
    form->addRow(Pnl_Number);
    form->addRow(Pnl_Date);
    return page;
}

QWidget *TFmsearchsingle::buildPairPage()
{
    auto *page = new QWidget;
    CbB_EmExtraInfo = makeCombo(page, QStringLiteral("CbB_EmExtraInfo"), true);
    // Fills the condition list for this base-info type, then clears the edit text so no condition
    // appears chosen.
    DMhrms->FillBaseInfoCombo(CbB_EmExtraInfo, 119);
    CbB_EmExtraInfo->setEditText(QString());
    Edt_EmExtraInfo = new QLineEdit(page);
    Edt_EmExtraInfo->setObjectName(QStringLiteral("Edt_EmExtraInfo"));
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("查询条件："), CbB_EmExtraInfo);
    form->addRow(QStringLiteral("查询内容："), Edt_EmExtraInfo);
    return page;
}

QWidget *TFmsearchsingle::buildLayoutPage()
{
    auto *page = new QWidget;
    CbB_EmCustInfoText = makeCombo(page, QStringLiteral("CbB_EmCustInfoText"), false);
    CbB_EmCustInfoSearch = makeCombo(page, QStringLiteral("CbB_EmCustInfoSearch"), true);
    auto *form = new QFormLayout(page);
    form->addRow(QStringLiteral("自定义项目："), CbB_EmCustInfoText);
    form->addRow(QStringLiteral("查询内容："), CbB_EmCustInfoSearch);
    return page;
}

void TFmsearchsingle::loadLayoutColumns()
{
    platform::Query &query = DMhrms->ADOQueryOA1;
    query.setSql(QStringLiteral("SELECT DISTINCT sPara1,sName FROM sthrmsBaseInfo WHERE iType =32 ORDER BY sPara1"));
    query.open();
    // The combo and EmCustInfoFields are cleared and filled together, so combo entry i always
    // names column EmCustInfoFields[i]. With no rows the index is set to -1, and form() then sends
    // an empty layout column.
    CbB_EmCustInfoText->clear();
    EmCustInfoFields.clear();
    query.forEachRow([&] {
        CbB_EmCustInfoText->addItem(query.asString(QStringLiteral("sName")));
        EmCustInfoFields << query.asString(QStringLiteral("sPara1"));
    });
    query.close();
    CbB_EmCustInfoText->setCurrentIndex(EmCustInfoFields.isEmpty() ? -1 : 0);
}

// cleanText gives the text as typed, empty when the user erased it, whereas value() keeps the last
// valid number.
QString TFmsearchsingle::numberSpinText() const { return Sedt_searchTextDate->cleanText(); }

void TFmsearchsingle::setNumberSpinText(const QString &text)
{
    auto *edit = Sedt_searchTextDate->findChild<QLineEdit *>();
    edit->setText(text);
}

void TFmsearchsingle::CbB_CondTextChange()
{
    CbB_Name->clear();
    const int index = CbB_CondText->currentIndex();
    if (index < 0)
        return;
    const auto &field = searches::employeeSearchFields().at(size_t(index));
    switch (field.suggestions) {
    case searches::Suggestions::Sexes: CbB_Name->addItems(searches::sexSuggestions()); break;
    case searches::Suggestions::MarriageStates: CbB_Name->addItems(searches::marriageSuggestions()); break;
    case searches::Suggestions::CodeList: DMhrms->FillBaseInfoCombo(CbB_Name, field.codeListType); break;
    case searches::Suggestions::None: break;
    }
    CbB_Name->setEditText(QString());
}

void TFmsearchsingle::CbB_ContextDateChange()
{
    // Date kinds 0 to 2 take a number, the others a date, and with no selection (-1) the date
    // panel shows. For number kinds both operator combos go back to entry 0 so they agree.
    const bool number = CbB_ContextDate->currentIndex() >= 0 && CbB_ContextDate->currentIndex() <= 2;
    Pnl_Number->setVisible(number);
    Pnl_Date->setVisible(!number);
    if (number) {
        CbB_SignNum->setCurrentIndex(0);
        CbB_Sign->setCurrentIndex(0);
    }
}

// Keeps CbB_Sign at the same index as the number operator; the OK check reads dateOperator from
// CbB_Sign even for number kinds.
void TFmsearchsingle::CbB_SignNumChange() { CbB_Sign->setCurrentIndex(CbB_SignNum->currentIndex()); }

void TFmsearchsingle::CbB_postTypeChange()
{
    // Retitles the in-time and out-time entries for the chosen status in both the field list and
    // the date-kind list, so both pages name them alike.
    const int status = CbB_postType->currentIndex();
    CbB_CondText->setItemText(searches::kInTimeField, searches::inTimeCaption(status));
    CbB_CondText->setItemText(searches::kOutTimeField, searches::outTimeCaption(status));
    CbB_ContextDate->setItemText(searches::kInTimeKind, searches::inTimeCaption(status));
    CbB_ContextDate->setItemText(searches::kOutTimeKind, searches::outTimeCaption(status));
}

void TFmsearchsingle::SBtn_DeptClick()
{
    // A cancelled pick or an empty code keeps the previous department. Otherwise the name is
    // shown, and the code goes into the hidden Lbl_DeptNo, which form() reads as the scope's
    // department code; it starts as "00".
    TFrmDeptSelect picker(this);
    if (!picker.Pick())
        return;
    if (picker.SelectedDeptCode().isEmpty())
        return;
    CbB_Dept->setText(picker.SelectedDeptName());
    Lbl_DeptNo->setText(picker.SelectedDeptCode());
}

searches::SingleSearchForm TFmsearchsingle::form() const
{
    // Snapshots the widgets of every page, not only the current one; page tells buildSingleSearch
    // which fields count.
    searches::SingleSearchForm form;
    form.page = PageControl1->currentIndex();
    form.fieldIndex = CbB_CondText->currentIndex();
    form.content = CbB_Name->currentText();
    form.dateKind = CbB_ContextDate->currentIndex();
    form.numberOperator = CbB_SignNum->currentText();
    form.dateOperator = CbB_Sign->currentText();
    form.numberText = numberSpinText();
    form.year = SpinEditYear->value();
    form.month = CbB_Month->currentText();
    form.day = CbB_Day->currentText();
    form.pairName = CbB_EmExtraInfo->currentText();
    form.pairValue = Edt_EmExtraInfo->text();
    const int layout = CbB_EmCustInfoText->currentIndex();
    // The layout column is looked up by index in EmCustInfoFields and is empty when nothing is
    // chosen.
    form.layoutColumn = layout >= 0 && layout < EmCustInfoFields.size() ? EmCustInfoFields.at(layout) : QString();
    form.layoutText = CbB_EmCustInfoSearch->currentText();
    form.scope.deptCode = Lbl_DeptNo->text();
    form.scope.status = CbB_postType->currentIndex();
    return form;
}

void TFmsearchsingle::BBtn_OkClick()
{
    // Both results are cleared first, so a refused or empty build leaves nothing from an earlier
    // try.
    ResultSQL = {};
    ResultCondition.clear();
    // The zero is written only on the date page, and only when a date operator, a date kind and a
    // field are all chosen; otherwise the empty text goes into the form as it is.
    if (PageControl1->currentIndex() == 1 && numberSpinText().trimmed().isEmpty()) {
        // An emptied spin counts as 0, once the checks before it have passed.
        const searches::SingleSearchForm checked = form();
        if (!checked.dateOperator.isEmpty() && checked.dateKind >= 0 && checked.fieldIndex >= 0) {
            // Both the value and the edit text are set, so numberSpinText, which the next form()
            // call reads, returns "0".
            Sedt_searchTextDate->setValue(0);
            setNumberSpinText(QStringLiteral("0"));
        }
    }
    // The form is read again so that the zero written above is part of it.
    const searches::SingleSearchOutcome outcome =
        searches::buildSingleSearch(DMhrms->ADOConnectionHrms, form(), platform::Clock::today().year());
    // After a refusal the dialog stays open and both results stay empty.
    if (!outcome.refusal.isEmpty()) {
        platform::notice(searches::SingleSearchMessages::Caption, outcome.refusal);
        return;
    }
    ResultSQL = outcome.statement;
    // Caption source per page: the field list, the date-kind list, none for the pair page, and the
    // layout list; the clamp keeps any page index inside the array.
    const QComboBox *captions[] = {CbB_CondText, CbB_ContextDate, nullptr, CbB_EmCustInfoText};
    const QComboBox *caption = captions[std::clamp(PageControl1->currentIndex(), 0, 3)];
    ResultCondition = searches::singleSearchCondition(form(), caption ? caption->currentText() : QString());
    // An empty statement without a refusal leaves the dialog open with no message.
    if (!ResultSQL.isEmpty())
        accept();
}

void TFmsearchsingle::BBtn_CancelClick() { reject(); }

std::optional<platform::SqlStatement> RunSingleSearch(QWidget *owner)
{
    auto dialog = std::make_unique<TFmsearchsingle>(owner);
    // Fmsearchsingle is a QPointer, so it turns null when dialog.reset() deletes the dialog.
    Fmsearchsingle = dialog.get();
    const int result = platform::dialogs().runModal(*dialog);
    std::optional<platform::SqlStatement> statement;
    // Only an accepted dialog yields a statement; Cancel or closing gives an empty optional.
    if (result == QDialog::Accepted)
        statement = dialog->ResultSQL.trimmed();
    dialog.reset();
    return statement;
}
