#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The database tool window: backs the database file up, compacts it and
// restores it from a backup. Made anew for each opening, shown modally and
// released.
class TFmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFmBackup(QWidget *parent = nullptr);

    void BBT_BackupClick();
    void BBT_RepaireClick();
    void BBT_RestoreClick();

    QLabel *Label1 = nullptr; // what the three operations do
    QLabel *Label2 = nullptr; // nobody else may use the database meanwhile
    QLabel *Label3 = nullptr; // a restore replaces everything
    QPushButton *BBT_Backup = nullptr;
    QPushButton *BBT_Repaire = nullptr;
    QPushButton *BBT_Restore = nullptr;
    QPushButton *BBT_Exit = nullptr;

private:
    void backUp();
    // A database on a server is backed up and restored by the server's tools.
    bool refuseOnServer();
};
