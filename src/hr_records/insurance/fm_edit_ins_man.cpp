/*
 * Edits one insured person as the current row of DMhrms->ADOQryInsMan: the constructor builds the
 * boxes and pairs each with a column (bindBoxes), FormCreate fills the lists, and FormShow copies
 * the stored dates into the pickers and the row into the boxes. Typing and choosing write straight
 * into the row through writeColumn, and showRecord paints the row back into the boxes, with
 * m_loading keeping that painting from writing again. Saves go through
 * insurance::saveInsuredPerson; askToSave stands before a new row and before closing.
 * ShowEditInsMan prepares the row, runs the editor modally, deletes it and cancels any unposted
 * edit.
 */
#include "hr_records/insurance/fm_edit_ins_man.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "hr_records/insurance/insured_person.h"
#include "hr_records/widgets/record_editor_boxes.h"
#include "platform/widgets/box_with_button.h"
#include "platform/clock.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"
#include "platform/widgets/checked_date_edit.h"
#include "platform/widgets/tab_chain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A column's value as its box shows it.
QString columnText(const QVariant &value)
{
    // A null column gives an empty box rather than a converted default value.
    if (value.isNull())
        return {};
    // Floating columns are formatted by platform::floatToStr instead of QVariant's own conversion.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return platform::floatToStr(value.toDouble());
    return value.toString();
}

} // namespace

using record_editor::caption;
using record_editor::pickerState;

// The boxes must exist before FormCreate fills and resets them, so buildWindow runs first.
TFmEditInsMan::TFmEditInsMan(QWidget *parent) : AskingCloseDialog(parent)
{
    setObjectName(QStringLiteral("FmEditInsMan"));
    setWindowTitle(QStringLiteral("投保人"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    buildWindow();
    FormCreate();
}

// Clears the global FmEditInsMan if it still points here.
TFmEditInsMan::~TFmEditInsMan() { FormDestroy(); }

// Editable, so the user may type an amount or rate that is not in the list; NoInsert keeps typed
// text out of the entries.
QComboBox *TFmEditInsMan::numberBox(const char *name)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(110);
    return box;
}

void TFmEditInsMan::buildWindow()
{
    // The name is only ever set from the employee picker (copyEmployee, then showRecord), so the
    // box neither takes typing nor focus.
    DBEdit_Name = new QLineEdit(this);
    DBEdit_Name->setObjectName(QStringLiteral("DBEdit_Name"));
    DBEdit_Name->setReadOnly(true);
    DBEdit_Name->setFocusPolicy(Qt::NoFocus);
    platform::lookReadOnly(DBEdit_Name);
    SBtn_SelectName = record_editor::pickerButton("SBtn_SelectName", QStringLiteral("选择员工"), this);
    DBEdit_InsYears = new QLineEdit(this);
    DBEdit_InsYears->setObjectName(QStringLiteral("DBEdit_InsYears"));
    DBCBox_State = new QComboBox(this);
    DBCBox_State->setObjectName(QStringLiteral("DBCBox_State"));
    DTP_StartTime = new platform::CheckedDateEdit(this);
    DTP_StartTime->setObjectName(QStringLiteral("DTP_StartTime"));
    DTP_EndTime = new platform::CheckedDateEdit(this);
    DTP_EndTime->setObjectName(QStringLiteral("DTP_EndTime"));
    DBCBox_BaseMoney = numberBox("DBCBox_BaseMoney");
    DBCBox_BasicEndowmentInsRateU = numberBox("DBCBox_BasicEndowmentInsRateU");
    DBCBox_BasicEndowmentInsRateP = numberBox("DBCBox_BasicEndowmentInsRateP");
    DBCBox_BasicHospInsRateU = numberBox("DBCBox_BasicHospInsRateU");
    DBCBox_BasicHospInsRateP = numberBox("DBCBox_BasicHospInsRateP");
    DBCBox_JoblessInsRateU = numberBox("DBCBox_JoblessInsRateU");
    DBCBox_JoblessInsRateP = numberBox("DBCBox_JoblessInsRateP");
    DBCBox_MaternityInsRateU = numberBox("DBCBox_MaternityInsRateU");
    DBCBox_MaternityInsRateP = numberBox("DBCBox_MaternityInsRateP");
    DBCBox_LabourInsRateU = numberBox("DBCBox_LabourInsRateU");
    DBCBox_LabourInsRateP = numberBox("DBCBox_LabourInsRateP");
    DBCBox_HouseBaseMoney = numberBox("DBCBox_HouseBaseMoney");
    DBCBox_HouseBMComRate = numberBox("DBCBox_HouseBMComRate");
    DBCBox_HouseBMPerRate = numberBox("DBCBox_HouseBMPerRate");
    DBMemo = new QPlainTextEdit(this);
    DBMemo->setObjectName(QStringLiteral("DBMemo"));
    DBMemo->setTabChangesFocus(true);
    DBMemo->setFixedHeight(60);

    // The person, years, state, dates and base.
    auto *top = new QGridLayout;
    top->setHorizontalSpacing(6);
    top->addWidget(caption(QStringLiteral("投 保 人："), this), 0, 0);
    top->addLayout(platform::boxWithButton(DBEdit_Name, SBtn_SelectName), 0, 1);
    top->addWidget(caption(QStringLiteral("投保年限："), this), 0, 2);
    top->addWidget(DBEdit_InsYears, 0, 3);
    top->addWidget(caption(QStringLiteral("投保状态："), this), 1, 0);
    top->addWidget(DBCBox_State, 1, 1);
    top->addWidget(caption(QStringLiteral("投保基数："), this), 1, 2);
    top->addWidget(DBCBox_BaseMoney, 1, 3);
    top->addWidget(caption(QStringLiteral("起始时间："), this), 2, 0);
    top->addWidget(DTP_StartTime, 2, 1);
    top->addWidget(caption(QStringLiteral("退保时间："), this), 2, 2);
    top->addWidget(DTP_EndTime, 2, 3);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);

    // The social insurance kinds, company and person rate side by side.
    auto *social = new QGroupBox(QStringLiteral("社会保险项目："), this);
    auto *rates = new QGridLayout(social);
    auto *companyHead = new QLabel(QStringLiteral("单位缴纳百分比%"), social);
    auto *personHead = new QLabel(QStringLiteral("个人缴纳比例百分比%"), social);
    rates->addWidget(companyHead, 0, 1, Qt::AlignHCenter);
    rates->addWidget(personHead, 0, 2, Qt::AlignHCenter);
    // Each entry gives one grid row: its caption, then the company box in column 1 and the person
    // box in column 2. Rows start at 1 under the header row, so the first kind lands on row 1 and
    // the fifth on row 5.
    const struct {
        const char *label;
        QComboBox *company;
        QComboBox *person;
    } kinds[] = {
        {"养老保险：", DBCBox_BasicEndowmentInsRateU, DBCBox_BasicEndowmentInsRateP},
        {"医疗保险：", DBCBox_BasicHospInsRateU, DBCBox_BasicHospInsRateP},
        {"失业保险：", DBCBox_JoblessInsRateU, DBCBox_JoblessInsRateP},
        {"生育保险：", DBCBox_MaternityInsRateU, DBCBox_MaternityInsRateP},
        {"工伤保险：", DBCBox_LabourInsRateU, DBCBox_LabourInsRateP},
    };
    int row = 1;
    for (const auto &kind : kinds) {
        rates->addWidget(caption(QString::fromUtf8(kind.label), social), row, 0);
        rates->addWidget(kind.company, row, 1);
        rates->addWidget(kind.person, row, 2);
        ++row;
    }
    rates->setColumnMinimumWidth(0, 120);
    rates->setColumnStretch(1, 1);
    rates->setColumnStretch(2, 1);

    auto *housing = new QGroupBox(QStringLiteral("住房公积金"), this);
    auto *house = new QGridLayout(housing);
    house->addWidget(caption(QStringLiteral("住房公积金基数："), housing), 0, 0);
    house->addWidget(DBCBox_HouseBaseMoney, 0, 1);
    house->addWidget(caption(QStringLiteral("住房公积金："), housing), 1, 0);
    house->addWidget(DBCBox_HouseBMComRate, 1, 1);
    house->addWidget(DBCBox_HouseBMPerRate, 1, 2);
    house->setColumnMinimumWidth(0, 120);
    house->setColumnStretch(1, 1);
    house->setColumnStretch(2, 1);

    auto *memoRow = new QHBoxLayout;
    auto *memoCaption = caption(QStringLiteral("备注说明："), this);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    memoRow->addWidget(memoCaption);
    memoRow->addWidget(DBMemo, 1);

    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(social);
    main->addWidget(housing);
    main->addLayout(memoRow);
    main->addLayout(makeButtonRow());

    // Each checked date picker adds two stops, its check box and then its date edit, so the order
    // follows the layout from top to bottom.
    platform::setTabChain({SBtn_SelectName, DBEdit_InsYears, DBCBox_State, DBCBox_BaseMoney, DTP_StartTime->checkBox(),
                           DTP_StartTime->dateEdit(), DTP_EndTime->checkBox(), DTP_EndTime->dateEdit(),
                           DBCBox_BasicEndowmentInsRateU, DBCBox_BasicEndowmentInsRateP, DBCBox_BasicHospInsRateU,
                           DBCBox_BasicHospInsRateP, DBCBox_JoblessInsRateU, DBCBox_JoblessInsRateP,
                           DBCBox_MaternityInsRateU, DBCBox_MaternityInsRateP, DBCBox_LabourInsRateU,
                           DBCBox_LabourInsRateP, DBCBox_HouseBaseMoney, DBCBox_HouseBMComRate, DBCBox_HouseBMPerRate,
                           DBMemo, BitBtn_New, BitBtn_Save, BitBtn_Close});

    connect(SBtn_SelectName, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsMan::SBtn_SelectNameClick));
    // Leaving a picker recomputes its changed flag against the stored date.
    watchLeaving(DTP_StartTime, [this] { DTP_StartTimeExit(); });
    watchLeaving(DTP_EndTime, [this] { DTP_EndTimeExit(); });
    // Runs last, once every bound box exists.
    bindBoxes();
}

// The order must match insurance::defaultColumns(): bindBoxes and ExchangeDefaults pair the i-th
// box with the i-th column by index alone.
QList<QComboBox *> TFmEditInsMan::defaultBoxes() const
{
    return {DBCBox_BaseMoney,         DBCBox_BasicEndowmentInsRateU, DBCBox_BasicEndowmentInsRateP,
            DBCBox_BasicHospInsRateU, DBCBox_BasicHospInsRateP,      DBCBox_JoblessInsRateU,
            DBCBox_JoblessInsRateP,   DBCBox_MaternityInsRateU,      DBCBox_MaternityInsRateP,
            DBCBox_LabourInsRateU,    DBCBox_LabourInsRateP,         DBCBox_HouseBaseMoney,
            DBCBox_HouseBMComRate,    DBCBox_HouseBMPerRate};
}

void TFmEditInsMan::bindBoxes()
{
    // Four plain boxes, then the fourteen default boxes appended below, give eighteen bindings for
    // showRecord.
    m_bindings = {{DBEdit_Name, QStringLiteral("sName")},
                  {DBEdit_InsYears, QStringLiteral("iInsYears")},
                  {DBCBox_State, QStringLiteral("sState")},
                  {DBMemo, QStringLiteral("sMemo")}};
    const QList<QComboBox *> boxes = defaultBoxes();
    for (int i = 0; i < boxes.size(); ++i)
        m_bindings.append({boxes.at(i), insurance::defaultColumns().at(i).column});

    // textEdited and activated fire only on the user's own actions. The memo's textChanged also
    // fires on setPlainText, which is why writeColumn checks m_loading.
    connect(DBEdit_InsYears, &QLineEdit::textEdited, this,
            GuardedSlot(this, [this](const QString &text) { writeColumn(QStringLiteral("iInsYears"), text); }));
    connect(DBCBox_State, &QComboBox::activated, this,
            GuardedSlot(this, [this] { writeColumn(QStringLiteral("sState"), DBCBox_State->currentText()); }));
    connect(DBMemo, &QPlainTextEdit::textChanged, this,
            GuardedSlot(this, [this] { writeColumn(QStringLiteral("sMemo"), DBMemo->toPlainText()); }));
    for (int i = 0; i < boxes.size(); ++i) {
        QComboBox *box = boxes.at(i);
        const QString column = insurance::defaultColumns().at(i).column;
        // Each default box writes on typing into its line edit and on choosing an entry; box and
        // column are captured by value for the lambda.
        const auto write = GuardedSlot(this, [this, box, column] { writeColumn(column, box->currentText()); });
        connect(box->lineEdit(), &QLineEdit::textEdited, this, write);
        connect(box, &QComboBox::activated, this, write);
    }
}

platform::RecordSet &TFmEditInsMan::dataset() const { return DMhrms->ADOQryInsMan; }

void TFmEditInsMan::writeColumn(const QString &column, const QString &text)
{
    // Skips while showRecord or ExchangeDefaults fill the boxes, so painting the row never writes
    // it back.
    if (m_loading)
        return;
    // Empty text is stored as null, not as an empty string.
    dataset().setValue(column, text.isEmpty() ? QVariant() : QVariant(text));
}

void TFmEditInsMan::showRecord()
{
    const platform::RecordSet &set = dataset();
    // The row is usable only when the set is open and recNo lies in 1..recordCount; otherwise
    // every box is cleared, for example in an open set with no rows.
    const bool onRow = set.isActive() && set.recNo() >= 1 && set.recNo() <= set.recordCount();
    m_loading = true;
    for (const Binding &b : m_bindings) {
        const QString text = onRow ? columnText(set.value(b.column)) : QString();
        // The fill depends on the widget type. A non-editable combo (the state box) selects the
        // exact, case-sensitive match; with no match findText gives -1 and the box shows nothing.
        if (auto *edit = qobject_cast<QLineEdit *>(b.box))
            edit->setText(text);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(b.box))
            memo->setPlainText(text);
        else if (auto *combo = qobject_cast<QComboBox *>(b.box); combo && combo->isEditable())
            combo->setEditText(text);
        else if (combo)
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    m_loading = false;
}

// Registers itself in the global pointer used by other windows.
void TFmEditInsMan::FormCreate()
{
    FmEditInsMan = this;
    DBCBox_State->addItems(insurance::insuranceStates());
    // The base boxes get the fallback entries first, then the code list appended, so a failed read
    // still leaves the fallbacks.
    for (QComboBox *box : {DBCBox_BaseMoney, DBCBox_HouseBaseMoney}) {
        box->addItems(insurance::fallbackBaseEntries());
        FillBaseInfoList(box, insurance::BaseCodeList);
    }
    for (QComboBox *box : defaultBoxes())
        if (box != DBCBox_BaseMoney && box != DBCBox_HouseBaseMoney)
            FillBaseInfoList(box, insurance::RateCodeList);
    // No entry is preselected, so a new row shows empty amounts and rates until ExchangeDefaults
    // fills them.
    for (QComboBox *box : defaultBoxes())
        box->setCurrentIndex(-1);
    // A new person starts today with no end: the end picker keeps today's date but stays
    // unchecked.
    DTP_StartTime->setDate(platform::Clock::today());
    DTP_StartTime->setChecked(true);
    DTP_EndTime->setDate(platform::Clock::today());
    DTP_EndTime->setChecked(false);
    StartTimeChanged = false;
    EndTimeChanged = false;
    DMhrms->InstallEnterKeyPress(this);
}

void TFmEditInsMan::FormDestroy()
{
    if (FmEditInsMan == this)
        FmEditInsMan = nullptr;
}

// Reads names with their iBaseInfoID from sthrmsBaseInfo, filtered by
// insurance::codeListWhere(listType).
bool TFmEditInsMan::FillBaseInfoList(QComboBox *box, int listType)
{
    return DMhrms->FillCodeList(QStringLiteral("sthrmsBaseInfo"), QStringLiteral("sName"), QStringLiteral("iBaseInfoID"),
                                box, insurance::codeListWhere(listType));
}

void TFmEditInsMan::FormShow()
{
    platform::RecordSet &set = dataset();
    // For an inserted row this first state is also written into sState. For an existing row
    // showRecord then overwrites the box with the row's own sState.
    DBCBox_State->setCurrentIndex(0);
    if (set.state() == platform::RecordSet::State::Insert) {
        set.setValue(QStringLiteral("sState"), DBCBox_State->currentText());
    } else if (set.isActive() && !set.isEmpty()) {
        // An absent stored day becomes an invalid QDate for setDateOrNone.
        const std::optional<QDate> start = insurance::storedDay(set.value(QStringLiteral("tmStartTime")));
        const std::optional<QDate> end = insurance::storedDay(set.value(QStringLiteral("tmEndTime")));
        DTP_StartTime->setDateOrNone(start.value_or(QDate()));
        DTP_EndTime->setDateOrNone(end.value_or(QDate()));
    }
    showRecord();
}

void TFmEditInsMan::DTP_StartTimeExit()
{
    // Only with a row to compare against. The flag may turn false again if the user puts back the
    // stored date.
    if (dataset().isActive() && !dataset().isEmpty())
        StartTimeChanged =
            insurance::pickerDiffers(pickerState(DTP_StartTime), dataset().value(QStringLiteral("tmStartTime")));
}

void TFmEditInsMan::DTP_EndTimeExit()
{
    if (dataset().isActive() && !dataset().isEmpty())
        EndTimeChanged =
            insurance::pickerDiffers(pickerState(DTP_EndTime), dataset().value(QStringLiteral("tmEndTime")));
}

void TFmEditInsMan::SBtn_SelectNameClick()
{
    TFmEmpSelect picker(this);
    picker.AddAllNode = 1;
    // Cancel or an id of zero or less leaves the row untouched.
    if (platform::dialogs().runModal(picker) != QDialog::Accepted || picker.EmplyID <= 0)
        return;
    platform::Database &db = DMhrms->ADOConnectionHrms;
    // A person who already has an insured row is refused: only the name box is cleared, and the
    // row keeps its values.
    if (insurance::hasInsuredRow(db, picker.EmplyID)) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("[") + picker.EmplyName + u'/' + picker.EmplyDept
                                                   + QStringLiteral("]社保设置已经存在,不能重复设置") + u'\r'
                                                   + QStringLiteral("如果需要修改，请在列表中重新选择修改"));
        DBEdit_Name->clear();
        return;
    }
    const std::optional<insurance::EmployeeFacts> facts = insurance::readEmployee(db, picker.EmplyID);
    // When the employee cannot be read, the row stays as it was, with no message.
    if (!facts)
        return;
    insurance::copyEmployee(dataset(), picker.EmplyID, *facts);
    showRecord();
}

bool TFmEditInsMan::SaveInsMan()
{
    // Recomputes both flags first, so a date changed with the focus still in its picker is saved
    // too.
    DTP_StartTimeExit();
    DTP_EndTimeExit();
    const platform::Done saved =
        insurance::saveInsuredPerson(DMhrms->ADOConnectionHrms, dataset(), pickerState(DTP_StartTime),
                                     pickerState(DTP_EndTime), StartTimeChanged || EndTimeChanged);
    // Records the outcome; ShowEditInsMan later reads it through refusedOverAnotherCopy.
    noteRefusal(saved);
    if (!platform::succeeded(saved))
        return false;
    // After a successful post the pickers agree with the row again, so both flags are reset and
    // the boxes show the posted values.
    StartTimeChanged = false;
    EndTimeChanged = false;
    showRecord();
    return true;
}

bool TFmEditInsMan::BitBtn_SaveClick()
{
    // Only the person and the base amount are required; an empty one stops with its message.
    if (!requiredFilled({{DBEdit_Name->text(), QStringLiteral("投保人不能为空！")},
                         {DBCBox_BaseMoney->currentText(), QStringLiteral("投保基数金额不能为空！")}}))
        return false;
    const bool saved = SaveInsMan();
    if (saved)
        tellSaved();
    // A failed post of a new row leaves the set inserting, so choosing a person stays possible;
    // after a successful post it is disabled.
    SBtn_SelectName->setEnabled(dataset().state() == platform::RecordSet::State::Insert);
    // The current amounts and rates become the registry defaults, also after a failed post.
    ExchangeDefaults(true);
    return saved;
}

void TFmEditInsMan::ExchangeDefaults(bool save)
{
    const QList<QComboBox *> boxes = defaultBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        const insurance::DefaultColumn &c = insurance::defaultColumns().at(i);
        if (save) {
            DMhrms->SetRegValue(c.regName, boxes.at(i)->currentText());
            continue;
        }
        // The loading branch fills the box under m_loading and writes the column only when the
        // stored default is non-empty, so an empty default leaves the row's value.
        const QString value = DMhrms->GetRegValue(c.regName);
        m_loading = true;
        boxes.at(i)->setEditText(value);
        m_loading = false;
        if (!value.isEmpty())
            dataset().setValue(c.column, value);
    }
}

bool TFmEditInsMan::hasUnsavedChanges()
{
    // A date changed with the focus still in its picker counts as well.
    DTP_StartTimeExit();
    DTP_EndTimeExit();
    // Any pending edit of the row, or either date flag, counts as unsaved.
    return dataset().isEditing() || StartTimeChanged || EndTimeChanged;
}

bool TFmEditInsMan::askToSave()
{
    if (!hasUnsavedChanges())
        return true;
    // Saving goes through the full save with its checks; discarding cancels the row's edit and
    // resets both flags. The result is false when the user stops the action or the save fails.
    return askSaveOrDiscard([this] { return BitBtn_SaveClick(); },
                            [this] {
                                dataset().cancel();
                                StartTimeChanged = false;
                                EndTimeChanged = false;
                            });
}

void TFmEditInsMan::BitBtn_NewClick()
{
    if (!askToSave())
        return;
    // The fresh row is painted blank before the defaults are applied; the reverse order would have
    // showRecord wipe them.
    dataset().append();
    SBtn_SelectName->setEnabled(true);
    showRecord();
    ExchangeDefaults(false);
}

bool TFmEditInsMan::FormClose() { return askToSave(); }

bool ShowEditInsMan(QWidget *owner, bool newPerson)
{
    platform::RecordSet &set = DMhrms->ADOQryInsMan;
    if (newPerson) {
        // The set is opened if needed so the append has a table to add to.
        if (!set.isActive())
            set.open();
        set.append();
    }
    auto *editor = new TFmEditInsMan(owner);
    editor->SBtn_SelectName->setEnabled(newPerson);
    platform::dialogs().runModal(*editor);
    // Read before the delete, which ends the editor.
    const bool refused = editor->refusedOverAnotherCopy();
    delete editor;
    // Whatever the editor left unposted is cancelled, so the set never stays in an edit state
    // after the window.
    if (set.isEditing())
        set.cancel();
    return refused;
}
