/*
 * Builds the database tools dialog: three explanatory labels and buttons for backup, compaction
 * and restore. Each button's click goes through GuardedSlot to a handler that asks the user, runs
 * one DatabaseTools operation under a busy cursor and shows a notice on success. Backup and
 * restore stop at once when the connection is not to a database file, pointing the user to the
 * server's tools; compaction runs for both kinds. The dialog closes after a backup or a
 * compaction, but stays open after a restore.
 */
#include "core/backup/fm_backup.h"

#include "core/backup/database_tools.h"
#include "core/datamodule/dm_hrms.h"
#include "platform/clock.h"
#include "platform/db/database_file.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace DatabaseTools;
using platform::DialogIcon;

namespace {

const QString kFilter = QStringLiteral("(*.mdb)");

// The system's texts break lines with CR LF or a lone CR.
QString lines(const QString &text)
{
    // CR LF must be replaced before a lone CR; the other order would turn each "\r\n" into "\n\n",
    // an empty line. For example "注意：\r\n    进行" becomes "注意：\n    进行".
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QLabel *textLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(lines(text), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QPushButton *button(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Turned off so that pressing Enter does not press whichever of these buttons has focus.
    b->setAutoDefault(false);
    return b;
}

// Every handler works on this one shared connection.
platform::Database &connection() { return DMhrms->ADOConnectionHrms; }

} // namespace

TFmBackup::TFmBackup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmBackup"));
    setWindowTitle(QStringLiteral("数据库工具"));

    Label1 = textLabel(QStringLiteral("Label1"),
                       QStringLiteral("说明：\r    1. 数据备份--本操作是将系统当前所用数据库经压缩整理之后以一个新的数据库的"
                                      "形式保存原来数据。\r    2. 数据整理--本操作是将系统当前所用数据库进行压缩整理。"
                                      "\r    3. 恢复备份--以您指定的备份数据库来替换当前系统数据库。"),
                       this);
    Label2 = textLabel(QStringLiteral("Label2"),
                       QStringLiteral("注意：\r\n    进行以上操作之前均要让所有用户退出本系统，且本机也要关闭系统内其它"
                                      "所有应用模块，在确认无人使用系统数据库之后方可进行。"),
                       this);
    Label2->setStyleSheet(QStringLiteral("color: #0000c0;"));
    Label3 = textLabel(QStringLiteral("Label3"),
                       QStringLiteral("警告：\r\n    恢复备份操作将会用您指定的备份数据完全代替系统现有的数据。因此，"
                                      "建议您在恢复备份之前首先把当前系统数据备份一次。"),
                       this);
    Label3->setStyleSheet(QStringLiteral("color: #c00000;"));

    BBT_Backup = button(QStringLiteral("BBT_Backup"), QStringLiteral("数据备份"), this);
    BBT_Repaire = button(QStringLiteral("BBT_Repaire"), QStringLiteral("数据整理"), this);
    BBT_Restore = button(QStringLiteral("BBT_Restore"), QStringLiteral("恢复备份"), this);
    BBT_Exit = button(QStringLiteral("BBT_Exit"), QStringLiteral("退出"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BBT_Backup);
    buttons->addWidget(BBT_Repaire);
    buttons->addWidget(BBT_Restore);
    buttons->addStretch();
    buttons->addWidget(BBT_Exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(8);
    layout->addWidget(Label2);
    layout->addSpacing(8);
    layout->addWidget(Label3);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(540, 300);

    connect(BBT_Backup, &QPushButton::clicked, this, GuardedSlot(this, &TFmBackup::BBT_BackupClick));
    connect(BBT_Repaire, &QPushButton::clicked, this, GuardedSlot(this, &TFmBackup::BBT_RepaireClick));
    connect(BBT_Restore, &QPushButton::clicked, this, GuardedSlot(this, &TFmBackup::BBT_RestoreClick));
    connect(BBT_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true, after telling the user to use the server's tools, when the connection is not a
// database file; callers then stop.
bool TFmBackup::refuseOnServer()
{
    if (platform::isDatabaseFile(connection()))
        return false;
    platform::notice(Texts::InfoCaption, Texts::ServerTools, DialogIcon::Information);
    return true;
}

void TFmBackup::BBT_BackupClick()
{
    {
        // Repainting is held back during the backup; the scope guard turns it on again even when
        // backUp or EnsureOpen throws.
        setUpdatesEnabled(false);
        const auto thaw = qScopeGuard([this]() { setUpdatesEnabled(true); });
        backUp();
        // Reopens the connection in case a step left it closed; it runs only when backUp returns
        // normally.
        EnsureOpen(connection());
    }
    close();
}

void TFmBackup::backUp()
{
    if (refuseOnServer())
        return;
    platform::Database &db = connection();
    const QString live = db.path();
    // The result is not checked: the save dialog is offered either way, proposing "HrmsBackup" +
    // yyyyMMdd + ".mdb" inside DBBackup.
    EnsureBackupFolder(live);
    platform::FileRequest request;
    request.kind = platform::FileRequest::Save;
    request.directory = QDir(BackupFolder(live)).filePath(DefaultBackupName(platform::Clock::today()));
    request.filter = kFilter;
    QString name = platform::dialogs().chooseFile(request);
    if (name.isEmpty())
        return;
    // The extension is added before the existence check, so "backup" is checked and written as
    // "backup.mdb".
    name = WithBackupExtension(name);
    if (QFile::exists(name)
        && platform::ask(Texts::ConfirmCaption, Texts::OverwriteQuestion, DialogIcon::Question,
                         platform::Yes | platform::No, platform::No)
               != platform::Yes)
        return;
    // IsLiveDatabase compares the trimmed text and also the canonical paths, so the live file is
    // refused even when it is reached by another spelling.
    if (IsLiveDatabase(name, live)) {
        platform::notice(Texts::ErrorCaption, Texts::LiveFileRefused, DialogIcon::Error);
        return;
    }
    bool written = false;
    {
        // The cursor is scoped so that it is restored before the notice appears.
        platform::BusyCursor busy;
        written = platform::succeeded(WriteBackup(db, name));
    }
    if (written)
        platform::notice(Texts::InfoCaption, Texts::BackupDone, DialogIcon::Information);
}

void TFmBackup::BBT_RepaireClick()
{
    // The question defaults to No.
    if (platform::ask(Texts::ConfirmCaption, Texts::CompactQuestion, DialogIcon::Question,
                      platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    bool compacted = false;
    {
        platform::BusyCursor busy;
        // Compact takes the whole data module and handles a database file as well as a server.
        compacted = platform::succeeded(Compact(*DMhrms));
    }
    if (compacted)
        platform::notice(Texts::InfoCaption, Texts::CompactDone, DialogIcon::Information);
    // The dialog closes whatever the outcome.
    close();
}

void TFmBackup::BBT_RestoreClick()
{
    if (refuseOnServer())
        return;
    if (platform::ask(Texts::RestoreCaption, Texts::RestoreQuestion, DialogIcon::Warning,
                      platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    platform::Database &db = connection();
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    // The file dialog starts in the backup folder.
    request.directory = BackupFolder(db.path());
    request.filter = kFilter;
    const QString chosen = platform::dialogs().chooseFile(request);
    if (chosen.isEmpty())
        return;
    // Only the extension is checked here, in any case, so "X.MDB" passes; Restore checks the
    // file's contents afterwards.
    if (!HasDatabaseExtension(chosen)) {
        platform::notice(Texts::ErrorCaption, Texts::NotOurDatabase, DialogIcon::Error);
        return;
    }
    bool restored = false;
    {
        platform::BusyCursor busy;
        // Restore copies the chosen file, checks the copy and swaps it in; the connection stays
        // open either way.
        restored = platform::succeeded(Restore(db, chosen));
    }
    if (restored)
        platform::notice(Texts::InfoCaption, Texts::RestoreDone, DialogIcon::Information);
}
