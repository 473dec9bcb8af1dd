#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class MonthSeriesChart;
class QCheckBox;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;

// "工资统计": the net pay of a department and of each of its direct
// sub-departments month by month over one year, as a pie, bar, horizontal bar
// or line chart, printed or saved as a picture. One instance in FmSalaryChart.
class TFmSalaryChart : public QWidget {
    Q_OBJECT
public:
    explicit TFmSalaryChart(QWidget *parent = nullptr);

    QStringList DeptCodes; // the department code of each tree node by absolute index
    // The chart last asked for: empty until the first refresh.
    QString ChartTitle;
    QString ChartDeptNo;
    QString ChartYear;

    // Draws the chart of the active page for the department and year.
    void BuildChart(const QString &Title, const QString &DeptNo, const QString &Year);
    MonthSeriesChart *activeChart() const;

    // Handlers.
    void FormShow();
    void TBtn_RushClick();
    void TV_leftClick();
    void PC_MainChange();
    void ToolButton1Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void CheckBox1Click();

    QToolButton *ToolButton1 = nullptr;
    QToolButton *TBtn_Rush = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QTreeWidget *TV_left = nullptr;
    QTabWidget *PC_Main = nullptr;
    MonthSeriesChart *Chart1 = nullptr;
    MonthSeriesChart *Chart2 = nullptr;
    MonthSeriesChart *Chart3 = nullptr;
    MonthSeriesChart *Chart4 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

inline QPointer<TFmSalaryChart> FmSalaryChart;
