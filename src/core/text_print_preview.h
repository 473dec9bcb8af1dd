#pragma once

#include <QWidget>

class QAction;
class QPlainTextEdit;
class QSpinBox;
class QToolBar;

// The text print preview: a fixed-width text table shown in a monospaced CJK
// font (a Chinese character exactly two Latin widths), which the user can
// print, save as GBK text, copy and enlarge. One window at a time, held in
// FmLVDatePrint and reused by every print (forPrint); it frees itself when
// closed. It is captioned with the name of the print it shows, which its
// 保存 proposes as the file's name and its 打印 gives the printed document.
class TFmLVDatePrint : public QWidget {
    Q_OBJECT
public:
    explicit TFmLVDatePrint(QWidget *parent = nullptr);
    ~TFmLVDatePrint() override;

    QPlainTextEdit *REM_Date = nullptr;
    QSpinBox *SE_FontSize = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *TBtn_Exit = nullptr;
    QAction *TBtn_Refresh = nullptr;
    QAction *TBtn_Print = nullptr;
    QAction *TBtn_Save = nullptr;
    QAction *TBtn_Copy = nullptr;
    QAction *TBtn_SelectAll = nullptr;

    // The caption of a print that names none: "数据打印".
    static QString plainCaption();
    // The preview a print writes into: the one open, or a new one. It takes
    // this print's owner (nullptr: the application) and name (blank: the
    // plain caption), whichever print had it before: a window that belongs
    // to another is blocked by a modal window it does not belong to, and
    // the caption, the name 保存 proposes and the printed document's title
    // are this print's.
    static TFmLVDatePrint *forPrint(QWidget *owner, const QString &name);
    // The name of a print whose title names only what it lists (a
    // department, a chosen event): what the window prints, the title after
    // it in brackets; `what` alone when the title is blank.
    static QString listName(const QString &what, const QString &title);

    // The font the table is shown and printed in.
    static QFont tableFont(int pointSize);
    // The file name a save writes to, for the name chosen in the dialog.
    static QString textFileName(const QString &chosen);

    void TBtn_PrintClick();
    void TBtn_SaveClick();
    void SE_FontSizeChange();
};

extern TFmLVDatePrint *FmLVDatePrint;
