#pragma once

#include "core/modules/module_registry.h"
#include "payroll/formats/template_expansion.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// "格式化工资数据": the salary export templates. Maintenance (the template
// list and its editor, modeless, in FrmSalaryDateFormat) or export (one
// template expanded over the payroll list into a text to print or save,
// shown modally in an instance of its own).
class TFrmSalaryDateFormat : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSalaryDateFormat(QWidget *parent = nullptr);

    // The opener's "Control.Visible" settings and "Pnl_Bottom.Align".
    void applyArgs(const ModuleArgs &args);
    // Export mode: the template's text expanded over the list, under the title.
    void EnterExportMode(const QString &content, const QString &title, const QTreeWidget *list);
    // An instance of its own in export mode, shown modally and released;
    // the maintenance window in FrmSalaryDateFormat stays as it is.
    static void RunExport(QWidget *owner, const QString &content, const QString &title, const QTreeWidget *list);

    void FormShow();
    // --- template list
    void LoadTemplateList();
    void LV_LeftSelectItem(QTreeWidgetItem *item);
    void TBtn_DateModelRushClick();
    void TBtn_DateModelSaveClick();
    void N_NewClick();
    void N_EditClick();
    void N_DeleteClick();
    void TBtn_DateModelPrintClick();
    // --- export
    void TBtn_FormatDateClick();
    void TBtn_ViewModelClick();
    void TBtn_PrintClick();
    void TBtn_SaveClick();

    // The texts of a list view: its captions and its rows' texts.
    static payroll::SalaryListTexts listTexts(const QTreeWidget *list);

    bool AddTemplate(const QString &name);
    bool RenameTemplate(int id, const QString &nameAsRead, const QString &name);
    bool DeleteTemplate(int id, const QString &nameAsRead);
    bool LoadTemplate(int id, QPlainTextEdit *editor);
    bool SaveTemplateContent(int id);

    // The list the export expands (the payroll window's by default).
    const QTreeWidget *SourceList() const;
    int EditingId() const { return m_editingId; }

    QToolBar *TB_DateExport = nullptr;
    QAction *TBtn_Exit = nullptr;
    QAction *TBtn_ViewModel = nullptr;
    QAction *TBtn_FormatDate = nullptr;
    QAction *TBtn_Print = nullptr;
    QAction *TBtn_Save = nullptr;
    QPlainTextEdit *RE_DateExport = nullptr;
    QSplitter *Spl_Main = nullptr;
    QWidget *Splitter_bottom = nullptr; // the handle between the export text and the template area
    QWidget *Pnl_Bottom = nullptr;
    QToolBar *TB_DateModel = nullptr;
    QAction *TBtn_DateModelClose = nullptr;
    QAction *TBtn_DateModelRush = nullptr;
    QAction *TBtn_DateModelSave = nullptr;
    QAction *TBtn_DateModelPrint = nullptr;
    QAction *TBtn_DateModelNew = nullptr;
    QAction *TBtn_DateModelEdit = nullptr;
    QSplitter *Spl_Left = nullptr;
    QWidget *Pnl_left = nullptr;
    QTreeWidget *LV_Left = nullptr;
    QPlainTextEdit *RE_FormatModel = nullptr;
    QLabel *Label_DateSourceFileName = nullptr;
    QMenu *PM_Left = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBottomPanel();
    // A write refused over another copy's change: the one box, then the
    // templates (and the text being edited) read again.
    void refusedOverAnotherCopy();
    QTreeWidgetItem *selectedTemplate() const;
    bool nameListed(const QString &name) const;
    // Prints the text with the document name, after the print dialog.
    void printText(const QString &text, const QString &title);
    void setActionVisible(const QString &name, bool visible);

    bool m_shown = false;
    int m_editingId = 0;
    QString m_editingContent; // the shown template's text as read or last saved
    QString m_editingName;
    QPointer<const QTreeWidget> m_sourceList;
};

inline QPointer<TFrmSalaryDateFormat> FrmSalaryDateFormat;
