// The payroll window's bank transfer texts: the fixed layouts of the export
// menu, written into the text print preview from which the user saves or prints them.
#include "payroll/manage/frm_salary_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "platform/ui/guarded_slot.h"
#include "payroll/bank/bank_transfer_rows.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_front.h"

#include <QMenu>
#include <QPlainTextEdit>

namespace {

// One entry of the bank export submenu: the caption shown to the user and the layout value that
// BankFileClick passes on to bankTransferLines.
struct BankFileItem {
    const char16_t *caption;
    int layout;
};

// The submenu lists these entries in this order; buildBankFileMenu adds an action for each, so a
// new layout needs only a new entry here.
constexpr BankFileItem kBankFileItems[] = {
    {u"固定格式1-上海浦东新区中国银行", payroll::BankLayout::PudongBoc},
    {u"固定格式2-上海虹口区工商银行", payroll::BankLayout::HongkouIcbc},
    {u"固定格式3-工商银行湖南株洲董家段支行", payroll::BankLayout::ZhuzhouIcbc},
    {u"固定格式4-上海建行01", payroll::BankLayout::ShanghaiCcb},
};

} // namespace

void TFrmSalaryManage::buildBankFileMenu()
{
    MenuBankFiles = MenuExport->addMenu(QStringLiteral("系统预制一些银行导出格式"));
    for (const BankFileItem &item : kBankFileItems) {
        QAction *action = MenuBankFiles->addAction(QString::fromUtf16(item.caption));
        // Each lambda keeps its own copy of the layout.
        const int layout = item.layout;
        connect(action, &QAction::triggered, this, GuardedSlot(this, [this, layout] { BankFileClick(layout); }));
    }
}

void TFrmSalaryManage::BankFileClick(int layout)
{
    // Nothing is exported while no month is listed. The listed month is copied whole before the
    // preview is created.
    if (!m_listed.isShown())
        return;
    const payroll::ListedSalaryMonth listed = *m_listed;
    // The preview's title is the department name, the trimmed year, a dash, the month text and the
    // fixed suffix.
    TFmLVDatePrint *preview = TFmLVDatePrint::forPrint(
        this, listed.deptName + listed.year.trimmed() + QLatin1Char('-') + listed.monthText + QStringLiteral("银行转帐盘"));
    // The text is written into the preview's editor before the preview is brought to the front.
    ExportBankFile(preview->REM_Date, listed.date(), listed.batchNo, listed.suitNo, listed.deptCode, layout);
    platform::showInFront(preview, this);
}

void TFrmSalaryManage::ExportBankFile(QPlainTextEdit *editor, const QString &month, int batchNo, int suitNo,
                                      const QString &deptCode, int layout)
{
    QList<payroll::BankTransferRow> rows;
    try {
        // The rows are those of one month, batch, suit and department.
        rows = payroll::loadBankTransferRows(DMhrms->ADOConnectionHrms, month, batchNo, suitNo, deptCode);
    } catch (const platform::DbError &) {
        // On a database error the message box appears and the editor's text is left as it was.
        // BankFileClick still brings the preview to the front afterwards.
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // The lines are joined with single newlines, so there is no trailing newline.
    editor->setPlainText(payroll::bankTransferLines(layout, rows).join(u'\n'));
}
