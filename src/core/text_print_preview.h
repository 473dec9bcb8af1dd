#pragma once

#include <QWidget>

class QAction;
class QPlainTextEdit;
class QSpinBox;
class QToolBar;

// The text print preview "数据打印": a fixed-width text table shown in a
// monospaced CJK font (a Chinese character exactly two Latin widths), which
// the user can print, save as GBK text, copy and enlarge. One window at a
// time, held in FmLVDatePrint and reused by every print (forPrint); it frees
// itself when closed.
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

    // The caption of a print that names none.
    static QString plainCaption();
    // The preview a print writes into: the one open, or a new one. It takes
    // this print's owner (nullptr: the application) and caption, whichever
    // print had it before: a window that belongs to another is blocked by a
    // modal window it does not belong to, and 保存 proposes the caption.
    static TFmLVDatePrint *forPrint(QWidget *owner, const QString &caption = plainCaption());

    // The font the table is shown and printed in.
    static QFont tableFont(int pointSize);
    // The file name a save writes to, for the name chosen in the dialog.
    static QString textFileName(const QString &chosen);

    void TBtn_PrintClick();
    void TBtn_SaveClick();
    void SE_FontSizeChange();
};

extern TFmLVDatePrint *FmLVDatePrint;
