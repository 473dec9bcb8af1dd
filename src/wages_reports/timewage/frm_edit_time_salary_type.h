#pragma once

#include "wages_reports/timewage/time_work_type_store.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "工种维护": one time-wage work type. The opener sets the caption ("新增工种"
// or "编辑工种") and Lbl_ID ("0" for a new work type, else its id), shows it
// modally and releases it. Several work types can be saved in one showing.
class TFrmEditTimeSalaryType : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEditTimeSalaryType(QWidget *parent = nullptr);
    ~TFrmEditTimeSalaryType() override;

    QString PriceMask; // "tSPPoint", read when the window is made

    QLabel *Lbl_ID = nullptr;
    QLineEdit *Edt_WorkType = nullptr;
    QComboBox *Edt_TimeUnit = nullptr;
    QLineEdit *Edt_Price = nullptr;
    QPushButton *Btn_New = nullptr;
    QPushButton *Btn_Save = nullptr;
    QPushButton *Btn_Close = nullptr;

    // The work types this editor stored (one each, its last save), as the
    // opener's list lists them (asked of AskListed inside each save).
    QList<timewage::StoredWorkType> Saved;
    timewage::ListedWorkTypes AskListed;

    // The work type into the boxes; false (after the message) when it cannot
    // be read.
    bool LoadWorkType(int id);

    // Handlers.
    void FormShow();
    void Btn_NewClick();
    void Btn_SaveClick();
    void Btn_CloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
    platform::RowVersion m_version; // the work type shown, as read or last saved
};

inline QPointer<TFrmEditTimeSalaryType> FrmEditTimeSalaryType;
