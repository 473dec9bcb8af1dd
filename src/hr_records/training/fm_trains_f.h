#pragma once

#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "platform/db/query.h"
#include "platform/shown_subject.h"

#include <QPointer>
#include <QStringList>

class QAction;
class QMenu;
class QTabWidget;
class QTableView;
class TintedGridProxy;

namespace platform {
class QueryTableModel;
}

// "培训管理": the employees' training records on the first page (the record
// list of kind 4, two keys per row), the training items and the employees
// who took the chosen one on the second.
class TFmTrains_f : public TFmMyFormModal_f {
    Q_OBJECT
public:
    explicit TFmTrains_f(QWidget *parent = nullptr);
    ~TFmTrains_f() override;

    QTabWidget *PC_Main;
    QWidget *TS_EmplyTrains, *TS_TrainItems;
    QToolButton *TBtn_EmTrainSet;
    QMenu *MM_New, *MM_Edit, *MM_Delete;
    QAction *MMN_NewEmTrain, *MMN_BatchEmTrain, *MMN_NewTrainItem;
    QAction *MMN_EditEmTrain, *MMN_EditTrainItem;
    QAction *MMN_DelEmTrain, *MMN_DelTrainItem;
    QTableView *DBGrid_TrainItem, *DBGrid_ItemTrainEmlist;
    platform::Query ADOQuery_TrainItemEmlist;

    // One sort direction for both grids of the item page; their titles as shown first.
    bool GridSortAscending = true;
    QStringList TrainItemTitles, TrainItemEmlistTitles;

    // Whether the rows shown are the training items' (the second page).
    bool onItemPage() const;

    bool FillTrainTopicList(); // false, told, when the items could not be read
    bool LoadTrainItems();     // false, told, when the items could not be read
    void LoadItemParticipants();
    void SortGridByTitle(QTableView *grid, int column);

    void PC_MainChange();
    void MMN_EditEmTrainClick();
    void MMN_NewTrainItemClick();
    void MMN_BatchEmTrainClick();
    void MMN_DelTrainItemClick();
    void TBtn_ReFreshClick() override;
    void TBtn_NewClick() override;
    void TBtn_EditClick() override;
    void TBtn_DeletClick() override;
    void TBtn_PrintClick() override;

protected:
    bool fillTopicList(int panel) override;

private:
    enum class Page { Records, Items };
    QWidget *buildItemPage();
    void buildMenus();
    // The item grid's current training item (0: none).
    int currentTrainId() const;
    QString currentTrainTitle() const;
    // The toolbar and the status bar of the page.
    void enableCommandsOf(Page page);

    // The page whose rows are shown: a page becomes it once its read succeeded.
    platform::ShownSubject<Page> m_shownPage{Page::Records};

    platform::QueryTableModel *m_itemModel = nullptr;
    platform::QueryTableModel *m_emlistModel = nullptr;
    TintedGridProxy *m_itemProxy = nullptr;
    TintedGridProxy *m_emlistProxy = nullptr;
    QPointer<platform::ReportPreviewWindow> m_itemPreview;
};

// The one training window, while it is open.
inline QPointer<TFmTrains_f> FmTrains_f;
