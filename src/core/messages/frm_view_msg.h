#pragma once

#include <QColor>
#include <QDialog>

class QItemSelection;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// The logged-in user's messages. Selecting one shows it and marks it read at
// once. Closes with OK when the user wants to write a message.
class TfrmViewMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmViewMsg(QWidget *parent = nullptr);

    void LoadMessages();
    void lvMsgColumnClick(int column);
    void btnDeleteClick();
    void btnSelectAllClick();
    void btnInvertClick();

    static constexpr int UnreadImage = 0;
    static constexpr int ReadImage = 1;
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int ViewedRole = Qt::UserRole + 2;
    static constexpr int MemoRole = Qt::UserRole + 3;
    // Odd rows, counting from 0; the others take the window colour.
    static QColor oddRowColour() { return QColor(0xE1, 0xF0, 0xFF); }

    QTreeWidget *lvMsg = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btnRefresh = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnWrite = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnInvert = nullptr;
    QStatusBar *StatusBar1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void markRead(QTreeWidgetItem *item);
    void paintRows();
    // A mark or delete refused because another copy deleted a message meanwhile:
    // one box, then the list read again.
    void readAgainAfterRefusal();
    bool m_loaded = false;
};
