/*
 * The piece-rate record card. Hidden labels hold the record id ("0" for a new record) and the
 * employee id. On first show the card either loads that record or clears itself. When focus leaves
 * the employee, product or procedure fields, lookups fill in the neighbouring fields and the
 * price; leaving a count, the price or the rate recomputes the amount. m_filling stops the card's
 * own fills from starting that recomputation. A save builds a CountSalaryRecord, checks the
 * material balance and calls saveCountSalary with m_version. It then records the write in Written,
 * Refused and SavedAny. A print renders the panel to an image and places it on an A4 page.
 */
#include "wages_reports/piecework/frm_edt_count_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_model.h"
#include "platform/report/report_preview.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"
#include "wages_reports/piecework/row_replacement.h"
#include "wages_reports/piecework/widgets/ruled_panel.h"
#include "wages_reports/piecework/widgets/wage_key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

QPointer<TFrmEdtCountSalary> FrmEdtCountSalary;

namespace {

const QString Hint = QStringLiteral("提示");
const QString BookDateCaption = QStringLiteral("固定日期");
const QString IfSecondCaption = QStringLiteral("次品参与折算");
const QString SecondHint = QStringLiteral("次品折算额=次品数*(单价*次品折算率)");
const QColor HelpTint(255, 238, 230);

QString materialQuestion()
{
    return QStringLiteral("[取料数]不等于[工废数]+[料废数]+[次品数]+[合格数]!您仍然要保存吗?点击\"是\"-保存;点击\"否\"-取消保存");
}

// Counts that are empty in older rows show as an empty box, not as 0.
QString countText(const std::optional<int> &value) { return value ? QString::number(*value) : QString(); }

// Only a box that is blank after trimming gets the default; any other text is left untouched.
void fillWhenEmpty(QLineEdit *edit, const QString &text)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(text);
}

// Puts the two check boxes' captions back when the print is done, however it ends.
class BlankCaptions {
public:
    // The captions are saved before they are blanked, and the destructor puts them back even if
    // rendering throws. Copying is deleted, so each caption is restored exactly once.
    explicit BlankCaptions(std::initializer_list<QCheckBox *> boxes)
    {
        for (QCheckBox *box : boxes) {
            m_saved.emplace_back(box, box->text());
            box->setText(QString());
        }
    }
    ~BlankCaptions()
    {
        for (const auto &[box, text] : m_saved)
            box->setText(text);
    }
    BlankCaptions(const BlankCaptions &) = delete;
    BlankCaptions &operator=(const BlankCaptions &) = delete;

private:
    std::vector<std::pair<QCheckBox *, QString>> m_saved;
};

} // namespace

// SumMask must be set before buildWindow, because the price and sum key filters take the mask when
// they are installed there. An empty registry value falls back to "0.0000".
TFrmEdtCountSalary::TFrmEdtCountSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEdtCountSalary"));
    setWindowTitle(QStringLiteral("编辑计件工资"));
    SumMask = platform::Registry::value(QStringLiteral("cSPPoint"));
    if (SumMask.isEmpty())
        SumMask = QStringLiteral("0.0000");
    buildWindow();
    DTP_Date->setDate(platform::Clock::today());
}

// The grid pairs labels in columns 0, 2 and 4 with value cells in columns 1, 3 and 5; the title
// spans all six columns. The department, model and procedure-category boxes are read-only, so only
// lookups and selectors fill them.
void TFrmEdtCountSalary::buildCard()
{
    Pnl_Pnt = new RuledPanel(this);
    Pnl_Pnt->setObjectName(QStringLiteral("Pnl_Pnt"));
    QGridLayout *grid = Pnl_Pnt->grid();
    auto *title = new QLabel(QStringLiteral("员工计件记录卡"), Pnl_Pnt);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, 0, 1, 6);

    const auto edit = [this](const char *name, const QString &hint = {}) {
        auto *e = new QLineEdit(Pnl_Pnt);
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(hint);
        return e;
    };
    // With NoFocus a click does not take focus from the edit beside the button, so the edit's
    // focus-out lookup does not fire on the click, and the button stays out of the tab chain.
    const auto speedButton = [this](const char *name, const QString &hint) {
        auto *b = new QToolButton(Pnl_Pnt);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("…"));
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    // One cell of the form: the widgets side by side, the first stretched.
    const auto place = [this, grid](int row, int column, const QString &label, std::initializer_list<QWidget *> widgets,
                                    int span = 1) {
        auto *caption = new QLabel(label, Pnl_Pnt);
        caption->setContentsMargins(6, 2, 4, 2);
        grid->addWidget(caption, row, column);
        auto *cell = new QWidget(Pnl_Pnt);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(3, 3, 3, 3);
        line->setSpacing(2);
        bool first = true;
        for (QWidget *w : widgets) {
            line->addWidget(w, first ? 1 : 0);
            first = false;
        }
        grid->addWidget(cell, row, column + 1, 1, span);
    };
    const auto unit = [this](const QString &text) { return new QLabel(text, Pnl_Pnt); };

    Edt_No = edit("Edt_No");
    DTP_Date = new QDateEdit(Pnl_Pnt);
    DTP_Date->setObjectName(QStringLiteral("DTP_Date"));
    DTP_Date->setDisplayFormat(QStringLiteral("yyyy'年'M'月'd'日'"));
    DTP_Date->setCalendarPopup(true);
    ChB_BookDate = new QCheckBox(BookDateCaption, Pnl_Pnt);
    ChB_BookDate->setObjectName(QStringLiteral("ChB_BookDate"));
    ChB_BookDate->setChecked(true);
    Edt_EmName = edit("Edt_EmName", QStringLiteral("录入员工姓名，按Tab键获取员工信息"));
    SBtn_EmSelect = speedButton("SBtn_EmSelect", QStringLiteral("选择人员"));
    Edt_EmNo = edit("Edt_EmNo", QStringLiteral("录入编号后，按Tab键获取员工信息"));
    Edt_Dept = edit("Edt_Dept");
    Edt_Dept->setReadOnly(true);
    Edt_ProductName = edit("Edt_ProductName", QStringLiteral("录入产品名，按Tab键获取产品信息"));
    SBtn_SelectProduct = speedButton("SBtn_SelectProduct", QStringLiteral("选择产品"));
    Edt_ProductNo = edit("Edt_ProductNo", QStringLiteral("录入产品编号名后，按Tab键获取产品信息"));
    Edt_ProductType = edit("Edt_ProductType");
    Edt_ProductType->setReadOnly(true);
    Edt_iSeqNo = edit("Edt_iSeqNo");
    Edt_WorkProNo = edit("Edt_WorkProNo", QStringLiteral("录入工序名后，按Tab键获取工序号信息"));
    SBtn_SelectWorkPro = speedButton("SBtn_SelectWorkPro", QStringLiteral("选择工序"));
    Edt_WorkName = edit("Edt_WorkName", QStringLiteral("录入工序名后，按Tab键获取工序信息"));
    Edt_WorkSort = edit("Edt_WorkSort");
    Edt_WorkSort->setReadOnly(true);
    Edt_iGetmatrl = edit("Edt_iGetmatrl");
    Edt_iWorkRub = edit("Edt_iWorkRub");
    Edt_iMatrlRub = edit("Edt_iMatrlRub");
    Edt_iSecond = edit("Edt_iSecond");
    ChkBo_IfSecond = new QCheckBox(IfSecondCaption, Pnl_Pnt);
    ChkBo_IfSecond->setObjectName(QStringLiteral("ChkBo_IfSecond"));
    ChkBo_IfSecond->setToolTip(SecondHint);
    CBB_SecondCount = new QComboBox(Pnl_Pnt);
    CBB_SecondCount->setObjectName(QStringLiteral("CBB_SecondCount"));
    // The rate box is editable, and it offers 0 to 100 in steps of 10 (11 entries). It stays
    // disabled until defects are paid.
    CBB_SecondCount->setEditable(true);
    for (int rate = 0; rate <= 100; rate += 10)
        CBB_SecondCount->addItem(QString::number(rate));
    CBB_SecondCount->setToolTip(SecondHint);
    CBB_SecondCount->setEnabled(false);
    Edt_Amount = edit("Edt_Amount");
    Edt_Price = edit("Edt_Price");
    Edt_Sum = edit("Edt_Sum");

    place(1, 0, QStringLiteral("生产单号："), {Edt_No});
    place(1, 2, QStringLiteral("日    期："), {DTP_Date, ChB_BookDate}, 3);
    place(2, 0, QStringLiteral("姓    名："), {Edt_EmName, SBtn_EmSelect});
    place(2, 2, QStringLiteral("编  号："), {Edt_EmNo});
    place(2, 4, QStringLiteral("所在部门："), {Edt_Dept});
    place(3, 0, QStringLiteral("产品名称："), {Edt_ProductName, SBtn_SelectProduct});
    place(3, 2, QStringLiteral("编  号："), {Edt_ProductNo});
    place(3, 4, QStringLiteral("规格型号："), {Edt_ProductType});
    place(4, 0, QStringLiteral("批次："), {Edt_iSeqNo});
    place(4, 2, QStringLiteral("工 序 号："), {Edt_WorkProNo, SBtn_SelectWorkPro});
    place(4, 4, QStringLiteral("工  序："), {Edt_WorkName});
    place(5, 0, QStringLiteral("工序类别："), {Edt_WorkSort});
    place(5, 2, QStringLiteral("领 料 数："), {Edt_iGetmatrl});
    place(5, 4, QStringLiteral("工废数："), {Edt_iWorkRub});
    place(6, 0, QStringLiteral("料 废 数："), {Edt_iMatrlRub});
    place(6, 2, QStringLiteral("次 品 数："), {Edt_iSecond});
    place(6, 4, QString(), {ChkBo_IfSecond});
    place(7, 0, QStringLiteral("次品折算率："), {CBB_SecondCount, unit(QStringLiteral("%"))});
    place(7, 2, QStringLiteral("合 格 数："), {Edt_Amount});
    place(7, 4, QStringLiteral("单  价："), {Edt_Price, unit(QStringLiteral("元"))});
    place(8, 0, QStringLiteral("合计金额："), {Edt_Sum, unit(QStringLiteral("元"))});
    // Only the value columns stretch, so the labels keep their natural width.
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
}

void TFrmEdtCountSalary::buildWindow()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    buildCard();
    outer->addWidget(Pnl_Pnt);
    // These hidden labels carry the card's state as text: the record id and the employee id, both
    // "0" when unset.
    Lbl_ID = platform::hiddenLabel(this, QStringLiteral("Lbl_ID"), QStringLiteral("0"));
    Lbl_EmID = platform::hiddenLabel(this, QStringLiteral("Lbl_EmID"), QStringLiteral("0"));

    auto *buttons = new QHBoxLayout;
    Lbl_Help = new QLabel(QStringLiteral("<a href=\"help\">使用帮助</a>"), this);
    Lbl_Help->setObjectName(QStringLiteral("Lbl_Help"));
    buttons->addWidget(Lbl_Help);
    buttons->addStretch(1);
    ChB_SaveAutoNew = new QCheckBox(QStringLiteral("保存自动新增"), this);
    ChB_SaveAutoNew->setObjectName(QStringLiteral("ChB_SaveAutoNew"));
    buttons->addWidget(ChB_SaveAutoNew);
    const auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Turning off autoDefault keeps Enter in a field from pressing one of these buttons
        // through QDialog's default-button handling.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BBtn_New = button("BBtn_New", QStringLiteral("新增"));
    BBtn_OK = button("BBtn_OK", QStringLiteral("保存"));
    BitBtn1 = button("BitBtn1", QStringLiteral("打印"));
    BBtn_Cancel = button("BBtn_Cancel", QStringLiteral("关闭"));
    outer->addLayout(buttons);

    Mm_Help = new QPlainTextEdit(this);
    Mm_Help->setObjectName(QStringLiteral("Mm_Help"));
    Mm_Help->setReadOnly(true);
    QPalette tint = Mm_Help->palette();
    tint.setColor(QPalette::Base, HelpTint);
    Mm_Help->setPalette(tint);
    Mm_Help->setPlainText(QStringList{QStringLiteral("次品不参与折算：合计金额=合格数*单价"),
                                      QStringLiteral("次品参与折算    ：合计金额=合格数*单价+次品数*单价*次品折算率"),
                                      QString(64, QLatin1Char('-')),
                                      QStringLiteral("录入员工编号或姓名按Tab或Enter键可自动获得员工信息,Ctrl+S:保存，Ctrl+N:新增"),
                                      QStringLiteral("录入产品编号或名称，工序号或工序按Tab或Enter键可自动获取相关信息")}
                              .join(QLatin1Char('\n')));
    // The memo's height is HelpHeight minus PlainHeight minus the layout spacing, so showing it
    // grows the window from PlainHeight to exactly HelpHeight.
    Mm_Help->setFixedHeight(HelpHeight - PlainHeight - outer->spacing());
    Mm_Help->hide();
    outer->addWidget(Mm_Help);
    outer->addStretch(1);

    // The order of the fields as the card is filled in.
    const QList<QWidget *> order{Edt_No,        DTP_Date,       Edt_EmName,     Edt_EmNo,       Edt_Dept,
                                 Edt_ProductName, Edt_ProductNo, Edt_ProductType, Edt_iSeqNo,    Edt_WorkProNo,
                                 Edt_WorkName,  Edt_WorkSort,   Edt_iGetmatrl,  Edt_iWorkRub,   Edt_iMatrlRub,
                                 Edt_iSecond,   ChkBo_IfSecond, CBB_SecondCount, Edt_Amount,    Edt_Price,
                                 Edt_Sum,       ChB_BookDate,   ChB_SaveAutoNew, BBtn_New,      BBtn_OK,
                                 BitBtn1,       BBtn_Cancel};
    // Each field is chained to the one after it, so Tab follows the order of the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    WageKeyFilter::install(Edt_Price, piecework::WageKeyRule::amount(SumMask));
    WageKeyFilter::install(Edt_Sum, piecework::WageKeyRule::amount(SumMask));
    // Qualified pieces use a whole-number rule given "0", and the other counts and the batch use
    // the rule's default.
    WageKeyFilter::install(Edt_Amount, piecework::WageKeyRule::wholeNumber(QStringLiteral("0")));
    for (QLineEdit *count : {Edt_iGetmatrl, Edt_iWorkRub, Edt_iMatrlRub, Edt_iSecond, Edt_iSeqNo})
        WageKeyFilter::install(count, piecework::WageKeyRule::wholeNumber());
    // Focus changes on these widgets reach eventFilter, which runs the lookups and the
    // recomputation.
    for (QWidget *watched : {static_cast<QWidget *>(Edt_EmNo), static_cast<QWidget *>(Edt_EmName),
                             static_cast<QWidget *>(Edt_ProductNo), static_cast<QWidget *>(Edt_ProductName),
                             static_cast<QWidget *>(Edt_WorkProNo), static_cast<QWidget *>(Edt_WorkName),
                             static_cast<QWidget *>(Edt_Amount), static_cast<QWidget *>(Edt_Price),
                             static_cast<QWidget *>(Edt_iSecond), static_cast<QWidget *>(CBB_SecondCount),
                             static_cast<QWidget *>(Edt_Sum)})
        watched->installEventFilter(this);
    // Without the data module the Enter-key handling is simply not installed.
    if (DMhrms)
        DMhrms->InstallEnterKeyPress(this);

    connect(BBtn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_NewClick(); }));
    connect(BBtn_OK, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBtn_OKClick(); }));
    connect(BBtn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, GuardedSlot(this, &TFrmEdtCountSalary::BitBtn1Click));
    connect(Lbl_Help, &QLabel::linkActivated, this, GuardedSlot(this, [this] { Lbl_HelpClick(); }));
    connect(SBtn_EmSelect, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_EmSelectClick(); }));
    connect(SBtn_SelectProduct, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_SelectProductClick(); }));
    connect(SBtn_SelectWorkPro, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_SelectWorkProClick(); }));
    connect(ChkBo_IfSecond, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChkBo_IfSecondClick(); }));
    // A rate change made by a fill is skipped while m_filling is set. This covers setSecondRate,
    // ClearCard and the blank rate that CalcSumWithDefects fills in.
    connect(CBB_SecondCount, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] {
                if (!m_filling)
                    CalcSum();
            }));
    // The help names these keys.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, GuardedSlot(this, [this] { BBtn_OKClick(); }));
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(next, &QShortcut::activated, this, GuardedSlot(this, [this] { BBtn_NewClick(); }));
    // The starting size matches the height that showEvent and Lbl_HelpClick use when the help is
    // hidden.
    resize(760, PlainHeight);
}

// m_shown limits loading to the first show, so showing the card again keeps any edits. The caller
// must set Lbl_ID before the card is shown: "0" clears the card, and any other value loads that
// record.
void TFrmEdtCountSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] {
        if (Lbl_ID->text() != QLatin1String("0"))
            LoadCountSalary(Lbl_ID->text().toInt());
        else
            ClearCard();
        Mm_Help->hide();
        layout()->activate();
        resize(width(), PlainHeight);
    });
}

bool TFrmEdtCountSalary::eventFilter(QObject *watched, QEvent *event)
{
    // Focus lost to another window or to a popup, such as the rate box's list, is not treated as
    // leaving the field, so these cases start no lookup and no recomputation.
    const bool leaving = event->type() == QEvent::FocusOut
                         && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
                         && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason;
    if (leaving) {
        RunGuarded([this, watched] {
            if (watched == Edt_EmNo)
                Edt_EmNoExit();
            else if (watched == Edt_EmName)
                Edt_EmNameExit();
            else if (watched == Edt_ProductNo)
                Edt_ProductNoExit();
            else if (watched == Edt_ProductName)
                Edt_ProductNameExit();
            else if (watched == Edt_WorkProNo)
                Edt_WorkProNoExit();
            else if (watched == Edt_WorkName)
                Edt_WorkNameExit();
            else if (watched == Edt_Amount || watched == Edt_Price || watched == Edt_iSecond
                     || watched == CBB_SecondCount)
                CalcSum();
        });
    } else if (event->type() == QEvent::FocusIn && watched == Edt_Sum) {
        // Entering the amount box recomputes it first, so the box shows the figure for the current
        // fields.
        RunGuarded([this] { CalcSum(); });
    }
    // The event is never swallowed, so the watched widgets still get their normal focus handling.
    return QDialog::eventFilter(watched, event);
}

// --- loading and clearing

void TFrmEdtCountSalary::setSecondRate(bool paid, const QString &rate)
{
    // Setting the text may emit currentTextChanged, so callers set m_filling around this call.
    ChkBo_IfSecond->setChecked(paid);
    CBB_SecondCount->setEnabled(paid);
    CBB_SecondCount->setCurrentText(rate);
}

// On failure it returns false and leaves the card untouched. The fills run under m_filling, so the
// stored amount shows as stored and is not recomputed. Only an ifSec of 1 marks defects as paid,
// and a missing rate shows as "0". Lbl_ID is not changed here.
bool TFrmEdtCountSalary::LoadCountSalary(int id)
{
    const auto loaded = piecework::loadCountSalary(DMhrms->ADOConnectionHrms, id);
    if (!platform::succeeded(loaded))
        return false;
    // The fields stay as they were. Only the version marks the record as gone, so that a save is
    // refused.
    if (!*loaded) {
        // Listed, but deleted elsewhere since: a save must not bring it back.
        m_version = piecework::goneRecord(id);
        return true;
    }
    const piecework::CountSalaryRecord &r = **loaded;
    m_version = r.version;
    m_filling = true;
    DTP_Date->setDate(TDMhrms::TextToDate(r.date));
    Lbl_EmID->setText(QString::number(r.emplyId));
    Edt_EmNo->setText(r.emplyNo);
    Edt_EmName->setText(r.emplyName);
    Edt_Dept->setText(r.dept);
    Edt_No->setText(r.no);
    Edt_ProductNo->setText(r.productNo);
    Edt_ProductName->setText(r.productName);
    Edt_ProductType->setText(r.productType);
    Edt_WorkProNo->setText(r.workProNo);
    Edt_WorkName->setText(r.workName);
    Edt_WorkSort->setText(r.workSort);
    Edt_Price->setText(platform::formatFloat(SumMask, r.price));
    Edt_Sum->setText(platform::formatFloat(SumMask, r.sum));
    Edt_Amount->setText(QString::number(r.amount));
    Edt_iGetmatrl->setText(countText(r.getMatrl));
    Edt_iWorkRub->setText(countText(r.workRub));
    Edt_iMatrlRub->setText(countText(r.matrlRub));
    Edt_iSecond->setText(countText(r.second));
    Edt_iSeqNo->setText(countText(r.seqNo));
    if (r.ifSec.value_or(0) == 1)
        setSecondRate(true, r.secRate ? platform::floatToStr(*r.secRate) : QStringLiteral("0"));
    else
        setSecondRate(false, QStringLiteral("0"));
    m_filling = false;
    return true;
}

// With the fixed-date box ticked (the default) the date is kept for the next entry; otherwise it
// becomes today. The batch box is in neither list, so it keeps its last value. Resetting m_version
// and Lbl_ID to 0 makes the next save insert a new record. The employee id of 0 forces a new
// employee to be chosen.
void TFrmEdtCountSalary::ClearCard()
{
    m_filling = true;
    Lbl_ID->setText(QStringLiteral("0"));
    m_version = {};
    if (!ChB_BookDate->isChecked())
        DTP_Date->setDate(platform::Clock::today());
    for (QLineEdit *e : {Edt_EmNo, Edt_EmName, Edt_Dept, Edt_No, Edt_ProductNo, Edt_ProductName, Edt_ProductType,
                         Edt_WorkProNo, Edt_WorkName, Edt_WorkSort})
        e->clear();
    for (QLineEdit *e : {Edt_Price, Edt_Amount, Edt_Sum, Edt_iGetmatrl, Edt_iWorkRub, Edt_iMatrlRub, Edt_iSecond})
        e->setText(QStringLiteral("0"));
    setSecondRate(false, QStringLiteral("0"));
    Lbl_EmID->setText(QStringLiteral("0"));
    m_filling = false;
    Edt_No->setFocus();
}

// --- lookups

void TFrmEdtCountSalary::Edt_EmNoExit()
{
    // A blank number leaves the employee id unchanged. Otherwise the value FindEmployee returns
    // becomes Lbl_EmID.
    if (Edt_EmNo->text().trimmed().isEmpty())
        return;
    Lbl_EmID->setText(QString::number(DMhrms->FindEmployee(Edt_EmName, Edt_EmNo, Edt_Dept, 2)));
}

void TFrmEdtCountSalary::Edt_EmNameExit()
{
    // The name lookup runs only while the number is blank, so a typed number takes precedence.
    if (!Edt_EmNo->text().trimmed().isEmpty() || Edt_EmName->text().trimmed().isEmpty())
        return;
    Lbl_EmID->setText(QString::number(DMhrms->FindEmployee(Edt_EmName, Edt_EmNo, Edt_Dept, 1)));
}

void TFrmEdtCountSalary::SBtn_EmSelectClick()
{
    // Cancelling leaves the card as it was. Focus then moves to the name box; when focus later
    // leaves it, no lookup runs, because the number box is now filled.
    auto picker = std::make_unique<TFmEmpSelect>(this);
    picker->AddAllNode = 1;
    if (platform::dialogs().runModal(*picker) != QDialog::Accepted)
        return;
    Lbl_EmID->setText(QString::number(picker->EmplyID));
    Edt_EmNo->setText(picker->EmplyNo);
    Edt_EmName->setText(picker->EmplyName);
    Edt_Dept->setText(picker->EmplyDept);
    Edt_EmName->setFocus();
}

// kind is cast to LookupKind (1–4). The two name kinds match on the name box, the others on the
// number box. A failure or no match changes nothing; a match overwrites all four boxes and formats
// the price through SumMask. Example: "A1" in the product number box gives kind 2, and the
// lowest-key product whose number is LIKE "A1" fills the number, name, model and price.
void TFrmEdtCountSalary::LookupProductOrWorkPro(QLineEdit *numberEdit, QLineEdit *nameEdit, QLineEdit *typeEdit,
                                                QLineEdit *priceEdit, int kind)
{
    const auto lookupKind = static_cast<piecework::LookupKind>(kind);
    const bool byName = lookupKind == piecework::LookupKind::ProductName
                        || lookupKind == piecework::LookupKind::WorkProName;
    const auto found =
        piecework::lookupProductOrWorkPro(DMhrms->ADOConnectionHrms, lookupKind, (byName ? nameEdit : numberEdit)->text());
    if (!platform::succeeded(found) || !*found)
        return;
    numberEdit->setText((*found)->number);
    nameEdit->setText((*found)->name);
    typeEdit->setText((*found)->typeOrSort);
    priceEdit->setText(platform::formatFloat(SumMask, (*found)->price));
}

void TFrmEdtCountSalary::Edt_ProductNoExit()
{
    // A number lookup runs whenever the number box is not blank, and it can also rewrite the name.
    // Product and procedure lookups both write Edt_Price, so the last lookup sets the price.
    if (!Edt_ProductNo->text().trimmed().isEmpty())
        LookupProductOrWorkPro(Edt_ProductNo, Edt_ProductName, Edt_ProductType, Edt_Price, 2);
}

void TFrmEdtCountSalary::Edt_ProductNameExit()
{
    // Once a product number is present, editing the name starts no lookup.
    if (Edt_ProductNo->text().trimmed().isEmpty() && !Edt_ProductName->text().trimmed().isEmpty())
        LookupProductOrWorkPro(Edt_ProductNo, Edt_ProductName, Edt_ProductType, Edt_Price, 1);
}

void TFrmEdtCountSalary::Edt_WorkProNoExit()
{
    if (!Edt_WorkProNo->text().trimmed().isEmpty())
        LookupProductOrWorkPro(Edt_WorkProNo, Edt_WorkName, Edt_WorkSort, Edt_Price, 4);
}

void TFrmEdtCountSalary::Edt_WorkNameExit()
{
    // Once a procedure number is present, editing the procedure name starts no lookup.
    if (Edt_WorkProNo->text().trimmed().isEmpty() && !Edt_WorkName->text().trimmed().isEmpty())
        LookupProductOrWorkPro(Edt_WorkProNo, Edt_WorkName, Edt_WorkSort, Edt_Price, 3);
}

void TFrmEdtCountSalary::SBtn_SelectProductClick()
{
    // Here OK stays enabled, so the list can be accepted as a pick. Columns 0, 2, 3 and 4 are
    // copied as displayed, and the price is not reformatted through SumMask. The list is deleted
    // on return, and the global pointer is then null.
    auto picker = std::make_unique<TFrmProduct>(this);
    FrmProduct = picker.get();
    if (platform::dialogs().runModal(*picker) != QDialog::Accepted || !picker->selectedRow())
        return;
    const QTreeWidgetItem *row = picker->selectedRow();
    Edt_ProductNo->setText(row->text(0));
    Edt_ProductName->setText(row->text(2));
    Edt_ProductType->setText(row->text(3));
    Edt_Price->setText(row->text(4));
    Edt_ProductName->setFocus();
}

void TFrmEdtCountSalary::SBtn_SelectWorkProClick()
{
    // The procedure list's columns map differently: number 0, category 1, name 2, price 3.
    auto picker = std::make_unique<TFrmWorkProcedure>(this);
    FrmWorkProcedure = picker.get();
    if (platform::dialogs().runModal(*picker) != QDialog::Accepted || !picker->selectedRow())
        return;
    const QTreeWidgetItem *row = picker->selectedRow();
    Edt_WorkProNo->setText(row->text(0));
    Edt_WorkSort->setText(row->text(1));
    Edt_WorkName->setText(row->text(2));
    Edt_Price->setText(row->text(3));
    Edt_WorkName->setFocus();
}

// --- the amount

void TFrmEdtCountSalary::CalcSumPlain()
{
    // A blank price or amount box gets the mask text itself, which numberFromText then reads.
    // Defects are left out (false, 0, 0). The result is rounded with storedFloat for the sum
    // before it is formatted. Example: price 1.5 and 20 pieces give 30, shown through SumMask.
    fillWhenEmpty(Edt_iSecond, QStringLiteral("0"));
    fillWhenEmpty(Edt_Amount, QStringLiteral("0"));
    fillWhenEmpty(Edt_Price, SumMask);
    fillWhenEmpty(Edt_Sum, SumMask);
    const long double sum =
        piecework::countSalarySum(piecework::numberFromText(Edt_Price->text(), piecework::PriceItem),
                                  piecework::numberFromText(Edt_Amount->text(), piecework::AmountItem), false, 0, 0);
    Edt_Sum->setText(platform::formatFloat(SumMask, platform::storedFloat(sum, piecework::SumItem)));
}

void TFrmEdtCountSalary::CalcSumWithDefects()
{
    // It adds price × defective × rate × 0.01. Example: price 2, 100 qualified, 10 defective and
    // rate 50 give 200 + 2 × 10 × 50 × 0.01 = 210. A blank rate is filled with "0" first.
    fillWhenEmpty(Edt_iSecond, QStringLiteral("0"));
    fillWhenEmpty(Edt_Amount, QStringLiteral("0"));
    if (CBB_SecondCount->currentText().trimmed().isEmpty())
        CBB_SecondCount->setCurrentText(QStringLiteral("0"));
    fillWhenEmpty(Edt_Price, SumMask);
    fillWhenEmpty(Edt_Sum, SumMask);
    const long double sum = piecework::countSalarySum(
        piecework::numberFromText(Edt_Price->text(), piecework::PriceItem),
        piecework::numberFromText(Edt_Amount->text(), piecework::AmountItem), true,
        piecework::numberFromText(Edt_iSecond->text(), piecework::SecondItem),
        piecework::numberFromText(CBB_SecondCount->currentText(), piecework::SecondRateItem));
    Edt_Sum->setText(platform::formatFloat(SumMask, platform::storedFloat(sum, piecework::SumItem)));
}

void TFrmEdtCountSalary::CalcSum()
{
    // The earlier value is restored on every exit, exceptions included. Because of this, a call
    // made during a fill does not clear the caller's m_filling.
    const bool wasFilling = m_filling;
    m_filling = true; // filling the rate in must not start another computation
    struct Restore {
        bool &flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{m_filling, wasFilling};
    if (ChkBo_IfSecond->isChecked())
        CalcSumWithDefects();
    else
        CalcSumPlain();
}

void TFrmEdtCountSalary::ChkBo_IfSecondClick()
{
    // Both ticking and unticking reset the rate to "0" before the amount is recomputed.
    m_filling = true;
    setSecondRate(ChkBo_IfSecond->isChecked(), QStringLiteral("0"));
    m_filling = false;
    CalcSum();
}

// --- saving

piecework::CountSalaryRecord TFrmEdtCountSalary::recordFromCard() const
{
    // Version and id are left at their defaults, and the save takes both separately. Every count
    // gets a value, so none stays empty. The rate is 0 unless defects are paid.
    piecework::CountSalaryRecord r;
    r.emplyId = Lbl_EmID->text().toInt();
    r.no = Edt_No->text().trimmed();
    r.productNo = Edt_ProductNo->text().trimmed();
    r.productName = Edt_ProductName->text().trimmed();
    r.productType = Edt_ProductType->text().trimmed();
    r.workProNo = Edt_WorkProNo->text().trimmed();
    r.workName = Edt_WorkName->text().trimmed();
    r.workSort = Edt_WorkSort->text().trimmed();
    r.price = piecework::numberFromText(Edt_Price->text(), piecework::PriceItem);
    r.amount = piecework::wholeNumberFromText(Edt_Amount->text());
    r.sum = piecework::numberFromText(Edt_Sum->text(), piecework::SumItem);
    r.date = DTP_Date->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.getMatrl = piecework::wholeNumberFromText(Edt_iGetmatrl->text());
    r.workRub = piecework::wholeNumberFromText(Edt_iWorkRub->text());
    r.matrlRub = piecework::wholeNumberFromText(Edt_iMatrlRub->text());
    r.second = piecework::wholeNumberFromText(Edt_iSecond->text());
    r.seqNo = piecework::wholeNumberFromText(Edt_iSeqNo->text());
    const bool paid = ChkBo_IfSecond->isChecked();
    r.ifSec = paid ? 1 : 0;
    r.secRate = paid ? piecework::numberFromText(CBB_SecondCount->currentText(), piecework::SecondRateItem) : 0.0;
    return r;
}

bool TFrmEdtCountSalary::BBtn_OKClick()
{
    // A record under no employee would show in no list.
    if (Edt_EmName->text().trimmed().isEmpty() || Lbl_EmID->text().toInt() <= 0) {
        platform::notice(Hint, QStringLiteral("请您选择员工姓名！"));
        return false;
    }
    // Blank counts become "0", so the record always holds values for the balance check below.
    for (QLineEdit *e : {Edt_iGetmatrl, Edt_iWorkRub, Edt_iMatrlRub, Edt_iSecond, Edt_iSeqNo})
        fillWhenEmpty(e, QStringLiteral("0"));
    // This recomputation makes the saved amount match the saved price and counts.
    CalcSum();
    const piecework::CountSalaryRecord record = recordFromCard();
    // The question appears only when the counts do not add up. Example: 100 drawn against 2 + 1 +
    // 3 + 90 = 96 asks; any answer other than Ok cancels the save.
    if (!piecework::materialBalances(*record.getMatrl, *record.workRub, *record.matrlRub, *record.second,
                                     record.amount)
        && platform::ask(Hint, materialQuestion(), platform::DialogIcon::None, platform::Ok | platform::Cancel)
               != platform::Ok)
        return false;
    platform::BusyCursor busy;
    QList<wagelist::WageRow> listed;
    // An id of 0 inserts a record with an id from NextSerialNo. The beforeCommit callback asks for
    // the listed row of the written id. A mismatch with m_version is refused.
    const auto saved = piecework::saveCountSalary(
        DMhrms->ADOConnectionHrms, Lbl_ID->text().toInt(), m_version, record,
        [] { return DMhrms->NextSerialNo(piecework::CountSalaryCounter); },
        [&](int written) { listed = platform::askListed(AskListed, {written}); });
    // Refused stays true once any save has been refused because the row changed.
    if (!saved)
        Refused = Refused || platform::RecordChangedError::tells(saved.notice());
    if (!platform::succeeded(saved))
        return false;
    SavedAny = true;
    platform::noteListedWrites(Written, {*saved}, listed);
    // The card now holds the written id, so a second save replaces that row instead of adding
    // another one.
    Lbl_ID->setText(QString::number(*saved));
    if (ChB_SaveAutoNew->isChecked())
        ClearCard();
    return true;
}

// It runs the insert statement on its own, outside saveCountSalary's unit. A DbError is reported
// and turned into false.
bool TFrmEdtCountSalary::InsertCountSalary(int id)
{
    try {
        piecework::insertCountSalary(DMhrms->ADOConnectionHrms, id, recordFromCard());
    } catch (const platform::DbError &) {
        platform::tell(piecework::databaseNotice(piecework::SaveFailedText));
        return false;
    }
    return true;
}

// Same pattern as the insert: a DbError becomes a told access notice and false.
bool TFrmEdtCountSalary::DeleteOldRecord(int id)
{
    try {
        piecework::deleteOldRecord(DMhrms->ADOConnectionHrms, id);
    } catch (const platform::DbError &) {
        platform::tell(piecework::databaseNotice(piecework::AccessFailedText));
        return false;
    }
    return true;
}

// --- help and print

void TFrmEdtCountSalary::Lbl_HelpClick()
{
    // Each click toggles the memo. The window height follows it, between PlainHeight and
    // HelpHeight.
    const bool show = !Mm_Help->isVisible();
    Mm_Help->setVisible(show);
    layout()->activate(); // the window may shrink at once
    resize(width(), show ? HelpHeight : PlainHeight);
}

// The two check boxes are rendered without captions, and their captions are back at the end of the
// inner block. The white fill makes transparent areas print white. The image is scaled only when
// it is wider than the printable area, and it is fitted within both width and height with its
// aspect kept. The picture is centred horizontally in a title band as tall as the image.
platform::Report TFrmEdtCountSalary::cardReport()
{
    QImage picture;
    {
        const BlankCaptions blank{ChkBo_IfSecond, ChB_BookDate};
        picture = QImage(Pnl_Pnt->size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        Pnl_Pnt->render(&picture);
    }
    const platform::PageSetup setup{platform::PaperSize::A4, platform::Orientation::Portrait,
                                    QMarginsF(38, 38, 38, 38)};
    const QRectF printable = setup.printableRect();
    QSizeF size = picture.size();
    if (size.width() > printable.width())
        size.scale(printable.width(), printable.height(), Qt::KeepAspectRatio);
    platform::Report report;
    report.title = windowTitle();
    platform::ReportBand &band = report.addPage(setup).addBand(platform::BandKind::Title, size.height());
    platform::ReportObject object = platform::ReportObject::pictureObject(
        QStringLiteral("Pnl_Pnt"), QRectF(QPointF((printable.width() - size.width()) / 2, 0), size));
    object.image = picture;
    band.add(object);
    return report;
}

void TFrmEdtCountSalary::BitBtn1Click()
{
    // The preview gets the laid-out card with empty report data; the picture is its only content.
    platform::showReportPreview(platform::layoutReport(cardReport(), platform::ReportData()), {}, this);
}
