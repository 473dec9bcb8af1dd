#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// "员工收入汇总": asks for one employee and a range of years, then has the
// data module preview that employee's net pay by year and month, and closes.
class TFrmSelDateEmSalary : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSelDateEmSalary(QWidget *parent = nullptr);

    QLabel *Lbl_EmID = nullptr; // hidden: the employee id, empty until one is preset or picked
    QLineEdit *Edt_EmName = nullptr;
    QSpinBox *SE_BeginDate = nullptr;
    QSpinBox *SE_EndDate = nullptr;
    QToolButton *SBtn_SelectEm = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *Btn_Cancel = nullptr;

    // The summary OK asks for (EmplyID, Title, FromYear, ToYear); the data
    // module's unless replaced.
    std::function<void(const QString &, const QString &, const QString &, const QString &)> ShowYearSalaryPivot;

    // Handlers.
    void FormShow();
    void SBtn_SelectEmClick();
    void Btn_OkClick();
    void Btn_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    // The year boxes take digits and backspace only.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

inline QPointer<TFrmSelDateEmSalary> FrmSelDateEmSalary;

// Registers the dialog with the module windows (a new modal dialog each time,
// preset with "Lbl_EmID" and "Edt_EmName" when given).
void RegisterSelDateEmSalaryWindow();
