/*
 * Opens a window repeatedly to see how it copes with losing the database server. The first opening
 * runs with the server up and records what it shows and which phase each database statement falls
 * in. Then the window is opened once per chosen statement, with the server stopped just before
 * that statement. While installed as the dialog service, the object records the boxes and modal
 * windows of the running opening through m_opened. openOnce points m_opened at its own record and
 * restores it afterwards, so nested openings don't mix. check expects each failed opening to show
 * one error box and leave no windows, then reopens with the server back to confirm the window
 * returns unchanged.
 */
#include "support/server_loss_opening.h"

#include "support/going_on.h"
#include "support/window_content.h"

#include "platform/db/database.h"
#include "platform/ui/event_delivery.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace testing_support {

using namespace platform;

namespace {

// The windows of the program, shown or hidden (not its menus, tooltips and
// the popups of its controls).
QList<QWidget *> programWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // A QMenu is left out even when its type is Window or Dialog.
        if ((type == Qt::Window || type == Qt::Dialog) && !qobject_cast<QMenu *>(w))
            windows << w;
    }
    return windows;
}

using Phase = ServerLossOpening::Phase;

QString phaseName(Phase phase)
{
    switch (phase) {
    case Phase::Made: return QStringLiteral("窗口创建时");
    case Phase::Shown: return QStringLiteral("窗口显示时");
    case Phase::AfterOpening: return QStringLiteral("打开之后");
    }
    return {};
}

} // namespace

ServerLossOpening::ServerLossOpening(Database &db) : m_db(db) { installDialogService(this); }

ServerLossOpening::~ServerLossOpening()
{
    // Cleared so the database keeps no statement hook pointing into this object once it is gone.
    m_db.setBeforeStatement({});
    installDialogService(nullptr);
}

DialogButton ServerLossOpening::showMessage(const MessageRequest &request)
{
    // Outside an opening, boxes are not recorded but are still answered.
    if (m_opened)
        m_opened->boxes.push_back(request);
    return goOnThrough(request);
}

std::optional<QString> ServerLossOpening::input(const InputRequest &) { return std::nullopt; }

QString ServerLossOpening::chooseFile(const FileRequest &) { return {}; }

int ServerLossOpening::showModal(QDialog &dialog)
{
    if (m_opened)
        m_opened->windows << contentOf(&dialog);
    // Every modal window is recorded as text and then cancelled, so an opening never waits on one.
    return QDialog::Rejected;
}

QString ServerLossOpening::contentOf(const QWidget *window) const
{
    // The first line is the title and each later line is name=text for one shown control. check
    // reports only the first line of a window left open.
    QStringList lines{window->windowTitle()};
    for (const ShownControl &shown : shownContent(window))
        lines << shown.name + u'=' + shown.text;
    return lines.join(u'\n');
}

ServerLossOpening::Opened ServerLossOpening::openOnce(const Opening &opening, int loseAt)
{
    Opened opened;
    // Saved and restored at the end, so an opening run inside another records into its own Opened.
    Opened *outer = std::exchange(m_opened, &opened);
    // Windows already present are excluded, so only what this opening made is judged and closed.
    QSet<QWidget *> before;
    for (QWidget *w : programWindows())
        before.insert(w);
    const qint64 lostBefore = m_db.lostStatementCount();
    bool inOpening = true;
    int sent = 0;
    // Counts every statement. The phase is Made while open() runs outside event delivery, Shown
    // while it runs inside delivered events, and AfterOpening once open() has returned and
    // settle() runs what was posted. A loseAt of 0 never equals the count, so the server stays up.
    m_db.setBeforeStatement([&](const QString &) {
        opened.phases.push_back(!inOpening                 ? Phase::AfterOpening
                                : eventDeliveryDepth() > 0 ? Phase::Shown
                                                           : Phase::Made);
        if (++sent == loseAt) {
            opening.stopServer();
            opened.stopped = true;
        }
    });
    RunGuarded(opening.open);
    inOpening = false;
    settle();
    m_db.setBeforeStatement({});
    // The opening lost the server if the database counted more lost statements than before it
    // began.
    opened.lost = m_db.lostStatementCount() > lostBefore;

    // What the opening left: windows shown (a modal one was seen as it ran)
    // and windows hidden but alive.
    QList<QPointer<QWidget>> left;
    // A hidden window is recorded by title and control name, since it shows no content.
    for (QWidget *w : programWindows())
        if (!before.contains(w)) {
            if (w->isVisible())
                opened.windows << contentOf(w);
            else
                opened.hidden << w->windowTitle() + u'(' + controlName(w) + u')';
            left << w;
        }
    // Guarded pointers are used because closing one window may delete another in the list.
    for (const QPointer<QWidget> &w : std::as_const(left))
        if (w)
            w->close();
    settle();
    m_opened = outer;
    return opened;
}

QStringList ServerLossOpening::check(const QString &caption, const Opening &opening)
{
    QStringList faults;
    // The reference run with the server up: its windows, boxes and phases are what every later run
    // is compared against.
    const Opened found = openOnce(opening, 0);
    if (found.windows.isEmpty())
        return {caption + QStringLiteral(": 服务器正常时窗口没有打开")};

    // Where to lose the server: the first statement of each phase, and the last.
    QList<int> losses;
    // Statement numbers are one-based. Phases Made, Made, Shown, AfterOpening give losses 1, 3 and
    // 4; the last statement, 4, is already there and is not added twice.
    for (const Phase phase : {Phase::Made, Phase::Shown, Phase::AfterOpening}) {
        const auto first = std::find(found.phases.begin(), found.phases.end(), phase);
        if (first != found.phases.end())
            losses << int(first - found.phases.begin()) + 1;
    }
    if (!found.phases.empty() && !losses.contains(int(found.phases.size())))
        losses << int(found.phases.size());

    for (const int statement : std::as_const(losses)) {
        const QString where = caption + QStringLiteral(" 第%1条语句（%2）时服务器断开")
                                            .arg(statement)
                                            .arg(phaseName(found.phases[statement - 1]));
        const Opened lost = openOnce(opening, statement);
        if (!lost.stopped)
            continue; // this opening sent fewer statements (a kept window is made once)
        // The server is restarted before judging, so the recovery opening below finds it.
        opening.startServer();
        ++m_lossesTried;
        if (!lost.lost)
            faults << where + QStringLiteral(": 没有语句失败");
        // Exactly one box is expected, captioned 错误 and naming the lost server; otherwise every
        // box is listed in the fault.
        if (lost.boxes.size() != 1 || !namesTheLostServer(lost.boxes.front())
            || lost.boxes.front().caption != QStringLiteral("错误")) {
            QStringList texts;
            for (const MessageRequest &box : lost.boxes)
                texts << QStringLiteral("[%1] %2 %3").arg(box.caption, box.text, box.explanation);
            faults << where + QStringLiteral(": 应有一个说明服务器断开的提示框，实际 %1 个：").arg(lost.boxes.size())
                          + texts.join(QStringLiteral(" / "));
        }
        if (!lost.windows.isEmpty())
            faults << where + QStringLiteral(": 仍打开了窗口 ") + lost.windows.first().section(u'\n', 0, 0);
        for (const QString &hidden : lost.hidden)
            faults << where + QStringLiteral(": 留下了隐藏的窗口 ") + hidden;

        // With the server back the same opening shows the window as it does
        // when nothing fails.
        const Opened again = openOnce(opening, 0);
        // Windows are compared as text, so the same controls showing the same values count as the
        // same window.
        if (again.windows != found.windows)
            faults << where + QStringLiteral(": 服务器恢复后窗口没有照常打开：")
                          + (again.windows.isEmpty() ? QStringLiteral("没有窗口")
                                                     : again.windows.join(QStringLiteral(" / ")).left(400));
        // Only the number of boxes is compared, not their texts.
        if (again.boxes.size() != found.boxes.size()) {
            QStringList texts;
            for (const MessageRequest &box : again.boxes)
                texts << box.text;
            faults << where + QStringLiteral(": 服务器恢复后打开时的提示框不同：") + texts.join(QStringLiteral(" / "));
        }
    }
    return faults;
}

} // namespace testing_support
