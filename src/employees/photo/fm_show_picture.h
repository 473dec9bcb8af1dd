#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class QMenu;

// "点击鼠标右键可操作显示": a small stay-on-top picture window. The tag of
// Img_Main (dynamic property "tag") chooses what it shows: above 0 that
// employee's photo, -1 the help picture of the custom-field import, 0 nothing.
// It keeps its place, size and stretching in the settings and frees itself
// when closed.
class TFmShowPicture : public QDialog {
    Q_OBJECT
public:
    explicit TFmShowPicture(QWidget *owner = nullptr);

    // Switches the employee browser's photo option off when an employee's
    // photo window closes; set by the browser.
    static std::function<void()> BrowserPhotoOptionOff;

    // The employee's photo in `picture`; Img_bak's picture when there is none.
    void LoadPhotoToImage(int emplyId, QLabel *picture);

    void FormShow();
    void FormClose();
    void PM_SavePictureClick();
    void PM_StretchClick();
    void PM_OriginalSizeClick();
    void PM_DefaultsClick();

    bool isStretched() const;
    int tag() const;

    QLabel *Img_Main = nullptr;
    QLabel *Img_bak = nullptr;
    QLabel *Lbl_EmName = nullptr;
    QMenu *PM_Main = nullptr;
    QAction *PM_SavePicture = nullptr;
    QAction *PM_Stretch = nullptr;
    QAction *PM_OriginalSize = nullptr;
    QAction *PM_Defaults = nullptr;
    QAction *PM_Print = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void setStretched(bool stretched);
    void restoreGeometry();
    void showHelpPicture();
    void savePicture(const QString &fileName);
    void closeOnce();

    bool m_closed = false;
};

inline QPointer<TFmShowPicture> FmShowPicture;

// The employee browser's photo window: created beside `owner` when there is
// none, then showing the employee (id and the row's caption) without waiting.
void ShowEmployeePhotoWindow(QWidget *owner, int emplyId, const QString &emplyName);

// The custom-field import's help picture, shown modally.
void ShowImportHelpPicture();
