/*
 * A top-level window that shows a fixed-width table in a non-wrapping plain-text editor and
 * prints, saves, copies or resizes it. One instance is kept in the global FmLVDatePrint: forPrint
 * creates or reuses it, and the destructor, run on close through WA_DeleteOnClose, clears it. The
 * font size lives in the spin box, is stored under the registry key prtxtfs and restored at
 * construction. Printing hands the editor's lines and font to printFixedWidthText; saving writes
 * the lines as GBK with CRLF endings through QSaveFile.
 */
#include "core/text_print_preview.h"

#include "core/datamodule/dm_hrms.h"
#include "core/text_print_pages.h"
#include "platform/ui/dialogs.h"
#include "platform/registry.h"
#include "platform/report/pdf_text_map.h"
#include "platform/text/file_name_text.h"
#include "platform/text/gbk.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/escape_closes.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

TFmLVDatePrint *FmLVDatePrint = nullptr;

namespace {

// The name 保存 proposes for a print captioned `caption`.
QString proposedTextFile(const QString &caption)
{
    const QString name = platform::fileNameFromTitle(caption);
    // The plain caption is never blank, so the proposal is never just ".txt".
    return (name.isEmpty() ? TFmLVDatePrint::plainCaption() : name) + QStringLiteral(".txt");
}

} // namespace

TFmLVDatePrint::TFmLVDatePrint(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmLVDatePrint"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(plainCaption());
    platform::closeOnEscape(this);
    resize(808, 608);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Exit = ToolBar1->addAction(QStringLiteral("退出"), this, &QWidget::close);
    TBtn_Refresh = ToolBar1->addAction(QStringLiteral("刷新")); // nothing to refresh
    TBtn_Print = ToolBar1->addAction(QStringLiteral("打印"), this, GuardedSlot(this, &TFmLVDatePrint::TBtn_PrintClick));
    TBtn_Save = ToolBar1->addAction(QStringLiteral("保存"), this, GuardedSlot(this, &TFmLVDatePrint::TBtn_SaveClick));
    TBtn_Copy = ToolBar1->addAction(QStringLiteral("复制"));
    TBtn_SelectAll = ToolBar1->addAction(QStringLiteral("全选"));
    ToolBar1->addSeparator();
    ToolBar1->addWidget(new QLabel(QStringLiteral("字体大小："), ToolBar1));
    SE_FontSize = new QSpinBox(ToolBar1);
    SE_FontSize->setObjectName(QStringLiteral("SE_FontSize"));
    // The range is set before the value because the spin box's default maximum is 99 and
    // out-of-range values are clamped.
    SE_FontSize->setRange(1, 999);
    SE_FontSize->setValue(9);
    ToolBar1->addWidget(SE_FontSize);

    REM_Date = new QPlainTextEdit(this);
    REM_Date->setObjectName(QStringLiteral("REM_Date"));
    REM_Date->setLineWrapMode(QPlainTextEdit::NoWrap);
    REM_Date->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REM_Date->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REM_Date->setFont(tableFont(9));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(REM_Date);

    connect(TBtn_Copy, &QAction::triggered, REM_Date, &QPlainTextEdit::copy);
    connect(TBtn_SelectAll, &QAction::triggered, REM_Date, &QPlainTextEdit::selectAll);
    // Connected before the saved size is read, so restoring it also sets the editor's font; a
    // saved 9 changes nothing, as the font is already size 9.
    connect(SE_FontSize, &QSpinBox::valueChanged, this, GuardedSlot(this, &TFmLVDatePrint::SE_FontSizeChange));

    if (platform::Registry::contains(QStringLiteral("prtxtfs"))) {
        bool isNumber = false;
        const int size = platform::Registry::value(QStringLiteral("prtxtfs")).toInt(&isNumber);
        // A non-numeric or non-positive stored value keeps the default 9; one above 999 is clamped
        // by the spin box.
        if (isNumber && size >= 1)
            SE_FontSize->setValue(size);
    }
}

TFmLVDatePrint::~TFmLVDatePrint()
{
    // Clears the global only while it points at this window, so the next forPrint creates a new
    // one.
    if (FmLVDatePrint == this)
        FmLVDatePrint = nullptr;
}

QString TFmLVDatePrint::plainCaption() { return QStringLiteral("数据打印"); }

TFmLVDatePrint *TFmLVDatePrint::forPrint(QWidget *owner, const QString &name)
{
    if (!FmLVDatePrint)
        FmLVDatePrint = new TFmLVDatePrint(owner);
    else if (FmLVDatePrint->parentWidget() != owner)
        FmLVDatePrint->setParent(owner, FmLVDatePrint->windowFlags()); // hidden until the print shows it
    const QString caption = name.trimmed();
    FmLVDatePrint->setWindowTitle(caption.isEmpty() ? plainCaption() : caption);
    return FmLVDatePrint;
}

QString TFmLVDatePrint::listName(const QString &what, const QString &title)
{
    const QString listed = title.trimmed();
    return listed.isEmpty() ? what : what + u'(' + listed + u')';
}

QFont TFmLVDatePrint::tableFont(int pointSize)
{
    QFont font(QStringLiteral("Noto Sans Mono CJK SC"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(pointSize);
    return font;
}

QString TFmLVDatePrint::textFileName(const QString &chosen)
{
    const QString suffix = QFileInfo(chosen).suffix();
    // The suffix check is case-sensitive: "a.txt" stays, "a.TXT" becomes "a.TXT.txt".
    return suffix == QStringLiteral("txt") ? chosen : chosen + QStringLiteral(".txt");
}

void TFmLVDatePrint::SE_FontSizeChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Stored as the spin box's text, which the constructor parses back with toInt.
    platform::Registry::setValue(QStringLiteral("prtxtfs"), SE_FontSize->text());
    REM_Date->setFont(tableFont(SE_FontSize->value()));
    QApplication::restoreOverrideCursor();
}

void TFmLVDatePrint::TBtn_PrintClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (platform::dialogs().runModal(dialog) != QDialog::Accepted)
        return;
    // Set after the dialog so the printed document takes the window's current caption.
    printer.setDocName(windowTitle());
    const bool printed = printFixedWidthText(REM_Date->toPlainText().split(u'\n'), REM_Date->font(), &printer);
    // Printed to a file: its text copies out as the characters printed.
    if (printed && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        platform::repairPdfTextMap(printer.outputFileName());
    if (!printed)
        platform::notice(QStringLiteral("错误"), QStringLiteral("打印失败。"), platform::DialogIcon::Error);
}

void TFmLVDatePrint::TBtn_SaveClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    request.directory = proposedTextFile(windowTitle());
    request.filter = QStringLiteral("文本.txt|*.txt");
    const QString chosen = platform::dialogs().chooseFile(request);
    if (chosen.isEmpty())
        return;
    const QString path = textFileName(chosen);
    QByteArray bytes;
    const QString text = REM_Date->toPlainText();
    // Empty text writes an empty file rather than one CRLF; "a\nb" becomes "a\r\nb\r\n".
    if (!text.isEmpty())
        for (const QString &line : text.split(u'\n'))
            bytes += platform::gbkEncode(line) + "\r\n";
    QSaveFile file(path);
    // A failed open, a short write or a failed commit shows the path and error; QSaveFile replaces
    // the target only when commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        platform::notice(QStringLiteral("错误"), path + u'\n' + file.errorString(), platform::DialogIcon::Error);
}
