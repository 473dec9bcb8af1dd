#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "设置": the per-machine options of the employee file — the browser's page
// size, automatic employee numbers, the work cards' background pictures and
// the company name. Every value is a string setting; each page shows what is
// stored whenever it is brought up.
class TFmHumanSet : public QDialog {
    Q_OBJECT
public:
    explicit TFmHumanSet(QWidget *parent = nullptr);

    enum Page { EmployeePage = 0, CardPage = 1, CompanyPage = 2 };

    QTabWidget *PC_Main = nullptr;
    QSpinBox *SE_Ivsetup = nullptr;
    QCheckBox *CHb_AllowAutoEmNo = nullptr;
    QSpinBox *SE_AllowAutoEmNo = nullptr;
    QLabel *Img_bg105 = nullptr;
    QLabel *Img_bg205 = nullptr;
    QLineEdit *Edt_MyCompanyName = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnClose = nullptr;

    // The picture dialog's starting folder; set on its first use.
    QString picDlgInitialDir;

    void LoadSettings();
    void SaveSettings();
    void LoadCardBackgrounds();
    static void WriteRegValue(const QString &name, const QString &value);

    // Handlers.
    void PC_MainChange(int page);
    void BtnSaveClick();
    void BtnCloseClick();
    void Img_bg105DblClick();
    void Img_bg205DblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadCompanyName();
    void chooseBackground(QLabel *thumbnail, const QString &valueName);
};

inline QPointer<TFmHumanSet> FmHumanSet;
