/*
 * Edits one time-wage work type: its name, time unit and unit price. The constructor builds the
 * boxes and buttons. On first show, FormShow either loads the work type whose id is in Lbl_ID or
 * clears the boxes for a new one. m_version carries the row version from the load or the last save
 * into each SaveWorkType call, and Btn_NewClick empties it so the next save makes a new row. Each
 * successful save is added to Saved together with the listing AskListed reports for it, and
 * runEditor reads Saved after the dialog closes.
 */
#include "wages_reports/timewage/frm_edit_time_salary_type.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/hidden_label.h"
#include "wages_reports/timewage/time_wage_values.h"
#include "wages_reports/timewage/time_work_type_store.h"
#include "wages_reports/timewage/widgets/amount_key_filter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmEditTimeSalaryType::TFrmEditTimeSalaryType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmEditTimeSalaryType"));
    setWindowTitle(QStringLiteral("工种维护"));
    // PriceMask is read once, here, and used three ways: for the price key filter, for formatting
    // loaded prices, and as the price text when the box is left blank at save.
    PriceMask = timewage::timeWageMask();

    Lbl_ID = platform::hiddenLabel(this, QStringLiteral("Lbl_ID"), QStringLiteral("0"));
    Edt_WorkType = new QLineEdit(this);
    Edt_WorkType->setObjectName(QStringLiteral("Edt_WorkType"));
    Edt_TimeUnit = new QComboBox(this);
    Edt_TimeUnit->setObjectName(QStringLiteral("Edt_TimeUnit"));
    Edt_TimeUnit->setEditable(true);
    // With NoInsert, a typed unit is not added to the list. It stays as edit text, and
    // Btn_SaveClick reads currentText, so the typed unit is still saved.
    Edt_TimeUnit->setInsertPolicy(QComboBox::NoInsert);
    Edt_TimeUnit->addItems({QStringLiteral("小时"), QStringLiteral("天"), QStringLiteral("周"), QStringLiteral("分钟"),
                            QStringLiteral("5天"), QStringLiteral("10天")});
    // addItems makes "小时" current, so the edit text is cleared here and a new work type starts
    // with an empty unit.
    Edt_TimeUnit->setEditText(QString());
    Edt_Price = new QLineEdit(this);
    Edt_Price->setObjectName(QStringLiteral("Edt_Price"));
    Edt_Price->setAlignment(Qt::AlignRight);
    // The price box takes the same mask that LoadWorkType formats prices with.
    timewage::installAmountKeyFilter(Edt_Price, PriceMask);

    Btn_New = new QPushButton(QStringLiteral("新增"), this);
    Btn_New->setObjectName(QStringLiteral("Btn_New"));
    Btn_Save = new QPushButton(QStringLiteral("保存"), this);
    Btn_Save->setObjectName(QStringLiteral("Btn_Save"));
    Btn_Close = new QPushButton(QStringLiteral("关闭"), this);
    Btn_Close->setObjectName(QStringLiteral("Btn_Close"));

    auto *grid = new QGridLayout;
    const auto caption = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("工种：")), 0, 0);
    grid->addWidget(Edt_WorkType, 0, 1);
    grid->addWidget(caption(QStringLiteral("计时单位：")), 1, 0);
    grid->addWidget(Edt_TimeUnit, 1, 1);
    grid->addWidget(caption(QStringLiteral("计时单价：")), 2, 0);
    grid->addWidget(Edt_Price, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("元"), this), 2, 2);
    grid->setColumnMinimumWidth(1, 200);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {Btn_New, Btn_Save, Btn_Close}) {
        // With auto-default off, Enter in a box does not press whichever button last had focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addSpacing(8);
    main->addLayout(buttons);
    // The dialog keeps its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(Btn_New, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_NewClick(); }));
    connect(Btn_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_SaveClick(); }));
    connect(Btn_Close, &QPushButton::clicked, this, GuardedSlot(this, [this] { Btn_CloseClick(); }));
    DMhrms->InstallEnterKeyPress(this);
}

TFrmEditTimeSalaryType::~TFrmEditTimeSalaryType()
{
    // The shared pointer is cleared only while it still names this editor, so a later editor's
    // registration is left in place.
    if (FrmEditTimeSalaryType == this)
        FrmEditTimeSalaryType = nullptr;
}

void TFrmEditTimeSalaryType::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run on the first show only, so showing the dialog again does not
    // reload or clear the boxes.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFrmEditTimeSalaryType::FormShow()
{
    // Lbl_ID is read here, on first show, so the opener must set it before showing the dialog.
    if (Lbl_ID->text() != QStringLiteral("0"))
        LoadWorkType(Lbl_ID->text().toInt());
    else
        Btn_NewClick();
}

bool TFrmEditTimeSalaryType::LoadWorkType(int id)
{
    std::optional<timewage::WorkType> row;
    try {
        // The call also fills m_version with the version of the row it read.
        row = timewage::LoadWorkType(DMhrms->ADOConnectionHrms, id, &m_version);
    } catch (const platform::DbError &) {
        platform::tell(timewage::openFailed(true));
        // After a read failure the boxes and m_version stay as they were.
        return false;
    }
    if (!row) {
        // Listed, but deleted elsewhere since: a save must not bring it back.
        m_version = timewage::goneWorkType(id);
        return false;
    }
    Edt_WorkType->setText(row->workType);
    Edt_TimeUnit->setEditText(row->unit);
    Edt_Price->setText(platform::formatFloat(PriceMask, row->price));
    return true;
}

void TFrmEditTimeSalaryType::Btn_NewClick()
{
    // Resetting the id to "0" and m_version to empty makes the next save create a work type, even
    // after an existing one was edited in this showing.
    Lbl_ID->setText(QStringLiteral("0"));
    m_version = {};
    Edt_WorkType->clear();
    Edt_TimeUnit->setEditText(QString());
    Edt_Price->clear();
    Edt_WorkType->setFocus();
}

void TFrmEditTimeSalaryType::Btn_SaveClick()
{
    // A blank price is replaced by PriceMask's text, which is then both saved and left in the box.
    if (Edt_Price->text().trimmed().isEmpty())
        Edt_Price->setText(PriceMask);
    const timewage::WorkTypeTexts texts{Edt_WorkType->text(), Edt_TimeUnit->currentText(), Edt_Price->text()};
    QList<timewage::WorkType> listed;
    // The BusyCursor lives only inside this lambda, so it ends before the outcome is checked.
    const platform::Outcome<timewage::WorkType> saved = [&] {
        platform::BusyCursor busy;
        // The call receives the id (0 for new), the box texts, a callback that draws the next
        // serial number from WorkTypeCounter, m_version (which it may update), and a callback that
        // fills listed by asking AskListed about the id it wrote.
        return timewage::SaveWorkType(
            DMhrms->ADOConnectionHrms, Lbl_ID->text().toInt(), texts, PriceMask,
            [] { return DMhrms->NextSerialNo(timewage::WorkTypeCounter); }, &m_version,
            [&](int written) { listed = platform::askListed(AskListed, {written}); });
    }();
    // A failed save leaves Saved unchanged.
    if (!platform::succeeded(saved))
        return;
    // Saved keeps one entry per work type, holding its last save and listing.
    platform::noteListedWrites(Saved, {saved->id}, listed);
}

// Closing rejects, but saves already made stay in Saved, and runEditor reads Saved whatever the
// result.
void TFrmEditTimeSalaryType::Btn_CloseClick() { reject(); }
