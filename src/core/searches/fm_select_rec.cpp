/*
 * Lists the current user's saved query conditions and lets the user load one or delete one.
 * LoadList reads the names and keeps each record id in its item's user role. OK copies the chosen
 * id into QueryRecId and accepts. Delete asks first, then removes the record by id and user and
 * reloads the list.
 */
#include "core/searches/fm_select_rec.h"

#include "core/datamodule/dm_hrms.h"
#include "core/searches/saved_queries.h"
#include "platform/db/row_version.h"
#include "platform/ui/guarded_slot.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFmSelectRec::TFmSelectRec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmSelectRec"));
    setWindowTitle(QStringLiteral("已有查询条件"));
    resize(320, 360);

    LVQuery = new QTreeWidget(this);
    LVQuery->setObjectName(QStringLiteral("LVQuery"));
    LVQuery->setHeaderLabels({QStringLiteral("查询名称")});
    LVQuery->setRootIsDecorated(false);
    LVQuery->setSelectionMode(QAbstractItemView::SingleSelection);

    BtnOk = new QPushButton(QStringLiteral("确认"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnDelete = new QPushButton(QStringLiteral("删除查询"), this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnCancel = new QPushButton(QStringLiteral("取消"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton *button : {BtnOk, BtnDelete, BtnCancel})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnDelete);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LVQuery, 1);
    layout->addLayout(buttons);

    // A double-click does the same as OK.
    connect(LVQuery, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    connect(BtnOk, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnOkClick(); }));
    connect(BtnDelete, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnDeleteClick(); }));
    connect(BtnCancel, &QPushButton::clicked, this, GuardedSlot(this, [this] { BtnCancelClick(); }));
    // The list is loaded once the handlers are connected.
    LoadList();
}

void TFmSelectRec::LoadList()
{
    // Clearing first makes a reload after a delete show the list as the database now has it.
    LVQuery->clear();
    for (const searches::SavedQueryName &saved : searches::listSavedQueries(DMhrms->ADOConnectionHrms, CurrentUser)) {
        auto *item = new QTreeWidgetItem(LVQuery, {saved.name});
        // The record id rides on the item, so OK and delete need no second lookup by name.
        item->setData(0, Qt::UserRole, saved.recId);
    }
}

void TFmSelectRec::BtnOkClick()
{
    const QTreeWidgetItem *item = LVQuery->currentItem();
    // A current item that is not selected counts as no choice, and the user is told.
    if (!item || !item->isSelected()) {
        platform::notice(QStringLiteral("错误！"), QStringLiteral("您还没有选择查询！"), platform::DialogIcon::Error);
        return;
    }
    QueryRecId = item->data(0, Qt::UserRole).toInt();
    accept();
}

void TFmSelectRec::BtnDeleteClick()
{
    const QTreeWidgetItem *item = LVQuery->currentItem();
    // Without a selection, delete does nothing and shows nothing.
    if (!item || !item->isSelected())
        return;
    // Asks with the query name in brackets; No is the default button, and any answer but Yes keeps
    // the record.
    if (platform::ask(QStringLiteral("请您确认！"),
                      platform::questionAbout(QStringLiteral("您确认要删除选中的自定义查询条件吗？"),
                                              u'【' + item->text(0) + u'】'),
                      platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    // Gone: another copy deleted it since the list was read.
    if (searches::deleteSavedQuery(DMhrms->ADOConnectionHrms, item->data(0, Qt::UserRole).toInt(), CurrentUser)
        == searches::SavedQueryDeletion::Gone)
        platform::tell(platform::RecordChangedError::notice());
    // The list is reloaded whether the record was deleted or already gone, so a stale entry
    // disappears.
    LoadList();
}

void TFmSelectRec::BtnCancelClick() { reject(); }
