#pragma once

#include "core/layouts/grid_print_report.h"

#include <QWidget>

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

// The captions above the controls and the object names of the three
// position groups, which differ between the windows that show the page.
struct GridPrintPageNames {
    QString titleCaption = QStringLiteral("标题(可以单行或多行)");
    QString headerCaption = QStringLiteral("页眉：");
    QString footerCaption = QStringLiteral("页脚：");
    QString titleGroup = QStringLiteral("RG_TitlePos");
    QString headerGroup = QStringLiteral("RG_HeadPos");
    QString footerGroup = QStringLiteral("RG_FootPos");
};

// The "打印" page of a grid print: the title memo, the page header and the
// page footer, each with its position. The window adds its own notes and
// buttons below them.
class GridPrintPage : public QWidget {
    Q_OBJECT
public:
    explicit GridPrintPage(QWidget *parent = nullptr) : GridPrintPage(parent, GridPrintPageNames()) {}
    GridPrintPage(QWidget *parent, const GridPrintPageNames &names);

    QPlainTextEdit *Mm_PrSetCapt;
    QLineEdit *Edt_PrintSet_PageHead;
    QLineEdit *Edt_PrintSet_PageFoot;
    QButtonGroup *TitlePosition;
    QButtonGroup *HeadPosition;
    QButtonGroup *FootPosition;

    QVBoxLayout *pageLayout() const { return m_layout; }
    // The texts and positions of the page into the print settings.
    void fillSettings(grid_print::Settings &settings) const;

private:
    QVBoxLayout *m_layout;
};
