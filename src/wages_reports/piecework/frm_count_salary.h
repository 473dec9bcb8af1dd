#pragma once

#include "wages_reports/wagelist/widgets/wage_module_window.h"

#include <QPointer>

class QPushButton;
class WageKeyFilter;

// "计件工资管理": the piece-rate records of a department subtree in a date
// range, their card, the product and procedure catalogues and the batch
// price change.
class TFrmCountSalary : public WageModuleWindow {
    Q_OBJECT
public:
    explicit TFrmCountSalary(QWidget *parent = nullptr);

    QToolButton *TBtn_New = nullptr;
    QToolButton *ToolButton1 = nullptr; // " 产品维护"
    QToolButton *ToolButton2 = nullptr; // " 工序维护"
    QCheckBox *ChB_ModPrice = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QToolButton *SBtn_ModPrice = nullptr;
    QToolButton *SBtn_SelectAll = nullptr;
    QToolButton *SBtn_UnSelectAll = nullptr;

    bool ListCountSalary(const QString &deptCode, const QString &begin, const QString &end, int mode)
    {
        return ListRecords(deptCode, begin, end, mode);
    }
    bool DeleteCountSalary(int id) { return DeleteRecord(id); }
    // The new price on each record, its amount recomputed; the records
    // stored, as the listing lists them; nothing (told) when nothing was
    // written.
    std::optional<QList<wagelist::StoredRecord>> UpdatePrices(const QList<int> &ids, long double price);
    // The keys of the checked record rows.
    QList<int> checkedIds() const;

    // Handlers.
    void ToolButton1Click();
    void ToolButton2Click();
    void ChB_ModPriceClick();
    void SBtn_ModPriceClick();
    void SBtn_SelectAllClick();
    void SBtn_UnSelectAllClick();

protected:
    void addModuleButtons(QToolBar *bar) override;
    void addLeftBottomControls(QWidget *panel, QVBoxLayout *layout) override;
    CardWrites runCard(const QString &caption, int id) override;

private:
    WageKeyFilter *m_priceKeys = nullptr;
};

inline QPointer<TFrmCountSalary> FrmCountSalary;
