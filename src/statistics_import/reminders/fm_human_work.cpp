/*
 * Shows a stay-on-top window of personnel reminders for a chosen solar date. The left tabs hold a
 * catalogue of reminder kinds with their counts, either standard events or the custom date columns
 * of a layout. Clicking an entry lists the employees concerned in LV_Main, and m_shownPeople keeps
 * that list's title for printing and for the Excel export. ShowLunarDate converts the chosen date
 * and stores the lunar month and day that the standard counts and lists use. The first catalogue
 * is built on the first show; Refresh and a change of tab rebuild it. Ticking either box saves its
 * setting at once.
 */
#include "statistics_import/reminders/fm_human_work.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/text_print_preview.h"
#include "employees/lunar/dateyatoyi.h"
#include "platform/clock.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/image_list.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/escape_closes.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using statistics_import::ReminderQueries;

namespace {

// Image indices: the first two pick the sort arrow from DMhrms->ilCommon, and the other two go to
// setListImage for a row's sex.
constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
// Passed as DeptNo to the count and list methods, which ignore it and always cover the whole
// company.
const QString kWholeCompany = QStringLiteral("00");
const QColor kPeopleAlternate(0xE1, 0xF0, 0xFF);
const QColor kCatalogueAlternate(0xFF, 0xEE, 0xD2);

// index is the row's position in its list, so rows 1, 3, 5 … get the colour and the even rows keep
// the default background.
void paintRow(QTreeWidgetItem *row, int index, const QColor &colour)
{
    if (index % 2 == 1)
        for (int c = 0; c < row->columnCount(); ++c)
            row->setBackground(c, colour);
}

// Each list is flat, read-only and selects whole rows.
QTreeWidget *makeList(QWidget *parent, const char *name, const QStringList &headers)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels(headers);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    return list;
}

// "03" from 3, as the lunar texts are kept.
QString twoDigits(int n) { return QString(QStringLiteral("0") + QString::number(n)).right(2); }

// Restores the stay-on-top style on every way out of a scope.
class OnTopPause {
public:
    // Clears stay-on-top when constructed and sets it again in the destructor, so every return
    // from the scope restores it.
    explicit OnTopPause(QWidget *window) : m_window(window)
    {
        setOnTop(false);
    }
    ~OnTopPause() { setOnTop(true); }
    OnTopPause(const OnTopPause &) = delete;
    OnTopPause &operator=(const OnTopPause &) = delete;

private:
    void setOnTop(bool on)
    {
        // Visibility is read before the flag changes because setWindowFlag hides the window; it is
        // shown again only if it was visible.
        const bool visible = m_window->isVisible();
        m_window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (visible)
            m_window->show(); // changing the flags hides a window
    }
    QWidget *m_window;
};

} // namespace

// Built once, on the first call, and shared by every window. It holds ten 16×16 rounded squares
// keyed 0 to 9, and a catalogue entry's icon number picks one of them.
const platform::ImageList &TFmHumanWork::catalogueImages()
{
    static platform::ImageList images = [] {
        platform::ImageList list(QSize(16, 16));
        // One colour per kind of event; the number tells the custom columns apart.
        const QList<QColor> colours{QColor(0x80, 0x80, 0x80), QColor(0x2E, 0x7D, 0x32), QColor(0xD8, 0x43, 0x15),
                                    QColor(0x15, 0x65, 0xC0), QColor(0x6A, 0x1B, 0x9A), QColor(0xF9, 0xA8, 0x25),
                                    QColor(0x00, 0x83, 0x8F), QColor(0xAD, 0x14, 0x57), QColor(0x5D, 0x40, 0x37),
                                    QColor(0x45, 0x5A, 0x64)};
        // The index i is both the image's key and the digit drawn on it.
        for (int i = 0; i < colours.size(); ++i) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(colours[i]);
            painter.setPen(colours[i].darker(130));
            painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            painter.setPen(Qt::white);
            QFont font = painter.font();
            font.setPixelSize(11);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(i));
            // Painting is ended before the pixmap is wrapped in an icon, so the icon gets the
            // finished drawing.
            painter.end();
            list.set(i, QIcon(pixmap));
        }
        return list;
    }();
    return images;
}

// Builds the widgets and layouts, reads the saved settings, fills the lunar date for today,
// centres the window and connects the handlers. Because the window deletes itself on close, each
// opening builds a new one.
TFmHumanWork::TFmHumanWork(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_queries(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("FmHumanWork"));
    setWindowTitle(QStringLiteral("人事工作提醒"));
    platform::closeOnEscape(this);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(580, 420);

    SBtn_Refresh = platform::makeToolButton(this, QStringLiteral("SBtn_Refresh"), QStringLiteral("刷新统计信息"));
    SBtn_DayToYili = platform::makeToolButton(this, QStringLiteral("SBtn_DayToYili"), QStringLiteral("阳历换算阴历"));
    SBtn_PrintEmStatInfo =
        platform::makeToolButton(this, QStringLiteral("SBtn_PrintEmStatInfo"), QStringLiteral("打印统计信息"));
    SBtn_PrintEmList = platform::makeToolButton(this, QStringLiteral("SBtn_PrintEmList"), QStringLiteral("打印当前人员列表"));
    SBtn_NewEmInfo = platform::makeToolButton(this, QStringLiteral("SBtn_NewEmInfo"), QStringLiteral("当前人员列表导为Excel"));
    SBtn_EmIcon = platform::makeToolButton(this, QStringLiteral("SBtn_EmIcon"), QStringLiteral("图标方式察看人员"));
    SBtn_EmList = platform::makeToolButton(this, QStringLiteral("SBtn_EmList"), QStringLiteral("列表方式察看人员"));
    SBtn_Close = platform::makeToolButton(this, QStringLiteral("SBtn_Close"), QStringLiteral("退出"));
    // Each button's long text is copied into its tooltip here, before the shorter bar texts below
    // replace it.
    for (QToolButton *b : {SBtn_Refresh, SBtn_DayToYili, SBtn_PrintEmStatInfo, SBtn_PrintEmList, SBtn_NewEmInfo,
                           SBtn_EmIcon, SBtn_EmList, SBtn_Close}) {
        b->setToolTip(b->text());
        b->setAutoRaise(true);
    }
    // Short texts on the bar; the hints say the rest.
    SBtn_Refresh->setText(QStringLiteral("刷新"));
    SBtn_DayToYili->setText(QStringLiteral("换算"));
    SBtn_PrintEmStatInfo->setText(QStringLiteral("打印统计"));
    SBtn_PrintEmList->setText(QStringLiteral("打印人员"));
    SBtn_NewEmInfo->setText(QStringLiteral("Excel"));
    SBtn_EmIcon->setText(QStringLiteral("图标"));
    SBtn_EmList->setText(QStringLiteral("列表"));

    const QDate today = platform::Clock::today();
    SpinEditYear = new QSpinBox(this);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    // The spin box allows 1900 to 3000, but ShowLunarDate does nothing for years up to 1901.
    SpinEditYear->setRange(1900, 3000);
    SpinEditYear->setValue(today.year());
    CbB_Month = new QComboBox(this);
    CbB_Month->setObjectName(QStringLiteral("CbB_Month"));
    for (int m = 1; m <= 12; ++m)
        CbB_Month->addItem(twoDigits(m));
    // The index is the month minus one, so March selects index 2, which reads "03".
    CbB_Month->setCurrentIndex(today.month() - 1);
    CbB_Day = new QComboBox(this);
    CbB_Day->setObjectName(QStringLiteral("CbB_Day"));
    // The days 01 to 31 are offered whatever the month, so a day the month lacks can be chosen;
    // ShowLunarDate is where the chosen text is checked as a date.
    for (int d = 1; d <= 31; ++d)
        CbB_Day->addItem(twoDigits(d));
    CbB_Day->setCurrentIndex(today.day() - 1);
    Lbl_yinli = new QLabel(this);
    Lbl_yinli->setObjectName(QStringLiteral("Lbl_yinli"));
    ChB_QuitEm = new QCheckBox(QStringLiteral("过滤离职人员"), this);
    ChB_QuitEm->setObjectName(QStringLiteral("ChB_QuitEm"));
    ChB_AutoRemind = new QCheckBox(QStringLiteral("登陆自动提醒"), this);
    ChB_AutoRemind->setObjectName(QStringLiteral("ChB_AutoRemind"));

    PC_Left = new QTabWidget(this);
    PC_Left->setObjectName(QStringLiteral("PC_Left"));
    LV_Left = makeList(PC_Left, "LV_Left", {QStringLiteral("项目"), QStringLiteral("数量")});
    LV_Left2 = makeList(PC_Left, "LV_Left2", {QStringLiteral("项目"), QStringLiteral("数量")});
    for (QTreeWidget *list : {LV_Left, LV_Left2}) {
        list->setColumnWidth(0, 110);
        list->setColumnWidth(1, 40);
    }
    // The tab pages are the lists themselves, so buildActiveCatalogue tells the tabs apart by
    // comparing currentWidget with TS_Custom.
    TS_Standard = LV_Left;
    TS_Custom = LV_Left2;
    PC_Left->addTab(LV_Left, QStringLiteral("人事信息"));
    PC_Left->addTab(LV_Left2, QStringLiteral("自定义档案"));

    LV_Main = makeList(this, "LV_Main",
                       {QStringLiteral("姓名"), QStringLiteral("编号"), QStringLiteral("部门"), QStringLiteral("职务"),
                        QStringLiteral("在职状态"), QStringLiteral("出生年月"), QStringLiteral("入单位日期"),
                        QStringLiteral("签合同日期"), QStringLiteral("合同到期日期"), QStringLiteral("离职日期"),
                        QStringLiteral(" ")});
    // There are eleven widths, one per header; the last one is for the custom column.
    const int widths[] = {78, 78, 98, 68, 68, 88, 98, 88, 98, 98, 90};
    for (int c = 0; c < 11; ++c)
        LV_Main->setColumnWidth(c, widths[c]);
    DMhrms->InstallListInfoTip(LV_Main);

    auto *dateBar = new QHBoxLayout;
    dateBar->addWidget(new QLabel(QStringLiteral("阳历："), this));
    dateBar->addWidget(SpinEditYear);
    dateBar->addWidget(CbB_Month);
    dateBar->addWidget(CbB_Day);
    dateBar->addSpacing(8);
    dateBar->addWidget(new QLabel(QStringLiteral("阴历："), this));
    dateBar->addWidget(Lbl_yinli, 1);
    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {SBtn_Refresh, SBtn_DayToYili, SBtn_PrintEmStatInfo, SBtn_PrintEmList, SBtn_NewEmInfo,
                           SBtn_EmIcon, SBtn_EmList})
        tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(SBtn_Close);
    auto *options = new QHBoxLayout;
    options->addWidget(ChB_QuitEm);
    options->addWidget(ChB_AutoRemind);
    options->addStretch();

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(PC_Left);
    split->addWidget(LV_Main);
    split->setStretchFactor(1, 3);
    split->setSizes({170, 400});

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto *hint = new QLabel(QStringLiteral("提示信息"), status);
    hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    status->addWidget(hint);
    StatusCount = new QLabel(status);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    status->addWidget(StatusCount, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(tools);
    layout->addLayout(dateBar);
    layout->addLayout(options);
    layout->addWidget(split, 1);
    layout->addWidget(status);

    // The settings at creation: absent values keep the boxes ticked.
    const QString layoutText = DMhrms->GetRegValue(QStringLiteral("ltno")).trimmed();
    bool isNumber = false;
    // A value that is not a number gives layout 0; " 3 " is trimmed to "3" and gives 3, and an
    // empty value gives 0.
    const int layoutNo = layoutText.toInt(&isNumber);
    LayoutNo = isNumber ? layoutNo : 0;
    // Only a stored "0" unticks the box, which matches the "1" and "0" written by the click
    // handlers.
    ChB_QuitEm->setChecked(DMhrms->GetRegValue(QStringLiteral("hrremquem")) != QStringLiteral("0"));
    ChB_AutoRemind->setChecked(DMhrms->GetRegValue(QStringLiteral("hrremauto")) != QStringLiteral("0"));
    // Run here so that LunarMonth and LunarDay hold today's values before FormShow counts; its
    // result is not used.
    ShowLunarDate();

    // The window is centred using its current size of 580×420; with no primary screen it stays
    // where it was placed.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(SBtn_Refresh, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::SBtn_RefreshClick));
    connect(SBtn_DayToYili, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::SBtn_DayToYiliClick));
    connect(SBtn_PrintEmStatInfo, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmHumanWork::SBtn_PrintEmStatInfoClick));
    connect(SBtn_PrintEmList, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::MMN_P_EMlistClick));
    connect(SBtn_NewEmInfo, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::SBtn_NewEmInfoClick));
    connect(SBtn_EmIcon, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::SBtn_EmIconClick));
    connect(SBtn_EmList, &QToolButton::clicked, this, GuardedSlot(this, &TFmHumanWork::SBtn_EmListClick));
    connect(SBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &QWidget::close));
    connect(ChB_QuitEm, &QCheckBox::clicked, this, GuardedSlot(this, &TFmHumanWork::ChB_QuitEmClick));
    connect(ChB_AutoRemind, &QCheckBox::clicked, this, GuardedSlot(this, &TFmHumanWork::ChB_AutoRemindClick));
    connect(LV_Left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { LV_LeftClick(); }));
    connect(LV_Left2, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { LV_Left2Click(); }));
    // Changing the tab rebuilds the catalogue of the newly chosen tab.
    platform::readOnChoice(PC_Left, this, [this] { PC_LeftChange(); });
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmHumanWork::LV_MainColumnClick));
}

TFmHumanWork::~TFmHumanWork() = default;

void TFmHumanWork::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow sets m_shown, so it runs once, on the first show the application itself causes;
    // shows coming from the window system are skipped.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

void TFmHumanWork::FormShow()
{
    m_shown = true;
    buildActiveCatalogue();
}

statistics_import::ReminderDate TFmHumanWork::chosenDate() const
{
    return {SpinEditYear->text(), CbB_Month->currentText(), CbB_Day->currentText()};
}

statistics_import::LunarMonthDay TFmHumanWork::lunarMonthDay() const { return {LunarMonth, LunarDay}; }

// Fills whichever tab is current and returns false when its read failed, which leaves that list as
// it was.
bool TFmHumanWork::buildActiveCatalogue()
{
    const auto date = chosenDate();
    if (PC_Left->currentWidget() == TS_Custom)
        return CountCustomDateEvents(LV_Left2, date.dayText(), kWholeCompany, date.day, date.month, date.year);
    return CountEvents(LV_Left, date.dayText(), kWholeCompany, date.day, date.month, date.year);
}

// The people are cleared only after the catalogue is rebuilt, so a failed read keeps both lists
// and the shown title together.
void TFmHumanWork::rebuildCatalogue()
{
    if (buildActiveCatalogue())
        clearPeople();
}

// The shown subject is forgotten along with the rows, so printing and export do not carry an old
// title.
void TFmHumanWork::clearPeople()
{
    LV_Main->clear();
    StatusCount->clear();
    m_shownPeople.clear();
}

// Each entry keeps its reminder kind in UserRole for the click handlers and its image number in
// ImageIndexRole beside the icon. A row's position is topLevelItemCount()-1, read after the row is
// added, which is used for the striping.
void TFmHumanWork::fillCatalogue(QTreeWidget *list, const QList<CatalogueItem> &items)
{
    list->clear();
    for (const CatalogueItem &entry : items) {
        auto *item = new QTreeWidgetItem(list, {entry.caption, QString::number(entry.count) + QStringLiteral("人")});
        item->setData(0, Qt::UserRole, entry.kind);
        item->setData(0, TDMhrms::ImageIndexRole, entry.icon);
        item->setIcon(0, catalogueImages().icon(entry.icon));
        paintRow(item, list->topLevelItemCount() - 1, kCatalogueAlternate);
    }
}

// D and DeptNo are not used. The counts line up by index with StandardEvents, and counts.value(i)
// gives 0 to any event without a count.
bool TFmHumanWork::CountEvents(QTreeWidget *List, const QString &D, const QString &DeptNo, const QString &DD,
                               const QString &MM, const QString &Y)
{
    Q_UNUSED(D);
    Q_UNUSED(DeptNo); // the whole company
    const platform::BusyCursor busy;
    const statistics_import::ReminderDate date{Y, MM, DD};
    QList<int> counts;
    try {
        counts = m_queries.StandardCounts(date, ChB_QuitEm->isChecked(), lunarMonthDay());
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        return false;
    }
    QList<CatalogueItem> items;
    const auto &events = ReminderQueries::StandardEvents();
    for (qsizetype i = 0; i < events.size(); ++i)
        items.append({events[i].caption, events[i].kind, events[i].icon, counts.value(i)});
    fillCatalogue(List, items);
    return true;
}

// List, D and DeptNo are not used, and the people always go to LV_Main. A kind that has no
// statement returns false without a sound.
bool TFmHumanWork::ListEventPeople(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                                   const QString &DD, const QString &MM, const QString &Y)
{
    Q_UNUSED(List);
    Q_UNUSED(D);
    Q_UNUSED(DeptNo);
    const platform::BusyCursor busy;
    const auto statement = ReminderQueries::StandardStatement(ReminderKind, {Y, MM, DD}, ChB_QuitEm->isChecked(),
                                                              lunarMonthDay());
    if (!statement)
        return false;
    QList<statistics_import::ReminderPerson> people;
    try {
        people = m_queries.People(*statement);
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        return false;
    }
    // The captions are those of the people read: a read that failed leaves
    // the list and its captions as they were.
    const bool probation = ReminderQueries::isProbationKind(ReminderKind);
    // Probation kinds rename the joining and leaving columns, and lunar kinds rename the birth
    // column and fill it with the lunar birthday.
    const bool lunar = ReminderQueries::isLunarKind(ReminderKind);
    QTreeWidgetItem *header = LV_Main->headerItem();
    header->setText(BirthColumn, lunar ? QStringLiteral("阴历生日") : QStringLiteral("出生年月"));
    header->setText(InTimeColumn, probation ? QStringLiteral("试用开始日期") : QStringLiteral("入单位日期"));
    header->setText(OutTimeColumn, probation ? QStringLiteral("试用到期日期") : QStringLiteral("离职日期"));
    // For standard kinds the custom column has an empty header, and fillPeople leaves its cells
    // empty too.
    header->setText(CustomColumn, QString());
    StatusCount->setText(QString::number(people.size()) + QStringLiteral("人"));
    fillPeople(people, lunar, false);
    return true;
}

// Reads a layout's custom date columns and two counts per column, month first and then day. The
// reminder kind is the column number times ten for the month and plus one for the day. For
// example, if the second column (i=1) is number 3, its entries get kinds 30 and 31, image 3, and
// counts[2] and counts[3].
bool TFmHumanWork::CountCustomDateEvents(QTreeWidget *List, const QString &D, const QString &DeptNo,
                                         const QString &DD, const QString &MM, const QString &Y)
{
    Q_UNUSED(D);
    Q_UNUSED(DeptNo);
    const platform::BusyCursor busy;
    const statistics_import::ReminderDate date{Y, MM, DD};
    QList<statistics_import::CustomDateColumn> columns;
    QList<int> counts;
    try {
        columns = m_queries.CustomDateColumns(LayoutNo);
        counts = m_queries.CustomCounts(columns, date);
    } catch (const platform::DbError &) {
        // Unlike the standard counts, a failed read gives no beep.
        return false; // nothing is said
    }
    // Each column's month, then its day.
    QList<CatalogueItem> items;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int monthKind = columns[i].number * 10;
        items.append({QStringLiteral("本月:") + columns[i].caption, monthKind, columns[i].number, counts.value(2 * i)});
        items.append(
            {QStringLiteral("本日:") + columns[i].caption, monthKind + 1, columns[i].number, counts.value(2 * i + 1)});
    }
    fillCatalogue(List, items);
    return true;
}

// ReminderKind/10 recovers the column number, so kind 31 reads column 3. The header is the
// selected entry's caption without its first three characters, so "本日:合同" becomes "合同".
bool TFmHumanWork::ListCustomDateEvent(QTreeWidget *List, const QString &D, int ReminderKind, const QString &DeptNo,
                                       const QString &DD, const QString &MM, const QString &Y)
{
    Q_UNUSED(D);
    Q_UNUSED(DeptNo);
    const platform::BusyCursor busy;
    const auto statement = ReminderQueries::CustomStatement(ReminderKind, {Y, MM, DD});
    if (!statement)
        return false;
    QList<statistics_import::ReminderPerson> people;
    try {
        people = m_queries.People(*statement, ReminderQueries::customColumnName(ReminderKind / 10));
    } catch (const platform::DbError &) {
        return false;
    }
    StatusCount->setText(QString::number(people.size()) + QStringLiteral("人"));
    const auto items = List->selectedItems();
    LV_Main->headerItem()->setText(CustomColumn, items.isEmpty() ? QString() : items.first()->text(0).mid(3));
    fillPeople(people, false, true);
    return true;
}

void TFmHumanWork::fillPeople(const QList<statistics_import::ReminderPerson> &people, bool lunar, bool custom)
{
    // Signals are blocked during the refill so that clearing and adding rows does not fire the
    // list's handlers.
    const QSignalBlocker block(LV_Main);
    LV_Main->clear();
    for (const auto &p : people) {
        auto *row = new QTreeWidgetItem(LV_Main, {p.name, p.number, p.dept, p.title, p.post,
                                                  lunar ? p.lunarBirthDay : p.birthDay, p.inTime, p.signTime,
                                                  p.noSignTime, p.outTime, custom ? p.customValue : QString()});
        // The employee id is kept in UserRole. Column 0 shows the sex image and column 1 the
        // status image from employeeStatusImage.
        row->setData(0, Qt::UserRole, p.id);
        setListImage(row, 0, p.sex == QStringLiteral("女") ? kImageWoman : kImageMan);
        setListImage(row, 1, employeeStatusImage(p.flag));
        paintRow(row, LV_Main->topLevelItemCount() - 1, kPeopleAlternate);
    }
}

// Returns false only when the chosen date text is invalid, after saying so. For a year up to 1901
// it returns true and leaves the lunar fields and label as they were.
bool TFmHumanWork::ShowLunarDate()
{
    const QString year = SpinEditYear->text().trimmed();
    if (year.isEmpty() || year.toInt() <= 1901)
        return true;
    const QString d = chosenDate().dayText();
    QDate date;
    try {
        date = platform::textToDate(d);
    } catch (const platform::DateTextError &) {
        platform::notice(QStringLiteral("错误"), d + QStringLiteral(" 不是有效的日期"), platform::DialogIcon::Error);
        return false;
    }
    const auto lunar = dateyatoyi::lunarDateOf(date);
    // Outside the lunar table the fields are emptied and the label says the date is out of range.
    if (!lunar) {
        // Beyond the lunar table: no lunar date, so the lunar items find nobody.
        LunarYear.clear();
        LunarMonth.clear();
        LunarDay.clear();
        Lbl_yinli->setText(QStringLiteral("超出阴历换算范围"));
        return true;
    }
    LunarYear = QString::number(lunar->year);
    // Lunar month 3 and day 7 become "03" and "07", the same form as the solar boxes.
    LunarMonth = twoDigits(lunar->month);
    LunarDay = twoDigits(lunar->day);
    Lbl_yinli->setText(LunarYear + QStringLiteral(" 年") + LunarMonth + QStringLiteral(" 月") + LunarDay
                       + QStringLiteral(" 日"));
    return true;
}

void TFmHumanWork::LV_LeftClick()
{
    const auto items = LV_Left->selectedItems();
    if (items.isEmpty())
        return;
    // The kind stored by fillCatalogue selects the statement; the caption and the read are handed
    // to m_shownPeople, and the read's result tells whether it succeeded.
    const int kind = items.first()->data(0, Qt::UserRole).toInt();
    const auto date = chosenDate();
    m_shownPeople.show(items.first()->text(0), [&](const QString &) {
        return ListEventPeople(LV_Main, date.dayText(), kind, kWholeCompany, date.day, date.month, date.year);
    });
}

void TFmHumanWork::LV_Left2Click()
{
    const auto items = LV_Left2->selectedItems();
    if (items.isEmpty())
        return;
    const auto date = chosenDate();
    m_shownPeople.show(items.first()->text(0), [&](const QString &) {
        // LV_Left2 is passed so that ListCustomDateEvent can take the header caption from its
        // selection.
        return ListCustomDateEvent(LV_Left2, date.dayText(), items.first()->data(0, Qt::UserRole).toInt(),
                                   kWholeCompany, date.day, date.month, date.year);
    });
}

void TFmHumanWork::PC_LeftChange() { rebuildCatalogue(); }

void TFmHumanWork::SBtn_RefreshClick()
{
    // An invalid date clears the people but leaves the catalogue as it was.
    if (!ShowLunarDate()) {
        clearPeople();
        return;
    }
    rebuildCatalogue();
}

void TFmHumanWork::SBtn_DayToYiliClick() { ShowLunarDate(); }

void TFmHumanWork::SBtn_PrintEmStatInfoClick()
{
    // This always previews LV_Left, the standard tab, whichever tab is current.
    DMhrms->PreviewListView(LV_Left, QStringLiteral("员工信息提醒统计"),
                            platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")), CurrentUser);
}

void TFmHumanWork::MMN_P_EMlistClick()
{
    // Nothing is printed for an empty list. Otherwise the list view is set first so that every
    // column prints, titled with the shown subject.
    if (LV_Main->topLevelItemCount() == 0)
        return;
    SBtn_EmListClick();
    const QString title = *m_shownPeople;
    DMhrms->PreviewListView(LV_Main, title, platform::Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
                            CurrentUser, nullptr, TFmLVDatePrint::listName(windowTitle(), title));
}

void TFmHumanWork::SBtn_NewEmInfoClick()
{
    // The pause is created before the early return, so stay-on-top is restored on every way out,
    // after the file dialog too.
    const OnTopPause pause(this);
    if (LV_Main->topLevelItemCount() == 0)
        return;
    QString title = *m_shownPeople;
    // A blank title becomes "未命名" for both the file name and the export.
    if (title.trimmed().isEmpty())
        title = QStringLiteral("未命名");
    const QString file = DMhrms->AskExcelFileName(title);
    if (file.isEmpty())
        return;
    const platform::BusyCursor busy;
    DMhrms->ExportListToExcel(LV_Main, title, file);
}

void TFmHumanWork::SBtn_EmIconClick()
{
    // The small-icon view shows the names alone.
    LV_Main->setHeaderHidden(true);
    // Column 0, the names, stays visible.
    for (int c = 1; c < LV_Main->columnCount(); ++c)
        LV_Main->setColumnHidden(c, true);
}

void TFmHumanWork::SBtn_EmListClick()
{
    LV_Main->setHeaderHidden(false);
    for (int c = 1; c < LV_Main->columnCount(); ++c)
        LV_Main->setColumnHidden(c, false);
}

void TFmHumanWork::ChB_QuitEmClick()
{
    // Written as "1" or "0"; the constructor treats only "0" as unticked.
    DMhrms->SetRegValue(QStringLiteral("hrremquem"), ChB_QuitEm->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFmHumanWork::ChB_AutoRemindClick()
{
    DMhrms->SetRegValue(QStringLiteral("hrremauto"),
                        ChB_AutoRemind->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TFmHumanWork::LV_MainColumnClick(int column)
{
    // ListColumnClick is given SortColumn, SortAscending, the list and the clicked column.
    // Afterwards every column's image mark is reset to -1, and only the clicked column gets the
    // arrow for the new direction.
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    QTreeWidgetItem *header = LV_Main->headerItem();
    for (int c = 0; c < LV_Main->columnCount(); ++c)
        header->setData(c, TDMhrms::ImageIndexRole, -1);
    const int image = SortAscending ? kImageAscending : kImageDescending;
    header->setIcon(column, DMhrms->ilCommon.icon(image));
    header->setData(column, TDMhrms::ImageIndexRole, image);
}
