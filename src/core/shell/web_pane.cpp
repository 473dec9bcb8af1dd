/*
 * A QTextBrowser that sends every link through navigate() instead of letting Qt open it. A click
 * keeps the link text as written, so "VAREX:" codes reach onResourceLink unchanged. Hovered links
 * feed onStatusText, and pages in the outside folder go to onOutsidePage instead of being shown.
 */
#include "core/shell/web_pane.h"

#include "platform/ui/desktop.h"
#include "platform/ui/guarded_slot.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>

namespace {
const QString kResourceScheme = QStringLiteral("VAREX:");
}

TShellWebPane::TShellWebPane(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("WebBrowser1"));
    // With both off, a click only emits anchorClicked, and the lambda below decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, GuardedSlot(this, [this](const QUrl &url) {
        // The raw text of the link keeps the "VAREX:" code exactly as written.
        const QString address = m_pressedHref.isEmpty() ? url.toString() : m_pressedHref;
        m_pressedHref.clear();
        navigate(address);
    }));
    connect(this, &QTextBrowser::highlighted, this, GuardedSlot(this, [this](const QUrl &url) {
        if (!onStatusText)
            return;
        const QString text = url.toString();
        onStatusText(text.startsWith(kResourceScheme, Qt::CaseInsensitive) ? QStringLiteral("转到相应管理模块") : text);
    }));
}

void TShellWebPane::mouseReleaseEvent(QMouseEvent *event)
{
    // anchorClicked is emitted inside the base release handler, so the href must be set before it
    // and cleared after.
    m_pressedHref = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    m_pressedHref.clear();
}

void TShellWebPane::navigate(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(kResourceScheme, Qt::CaseInsensitive)) {
        if (onResourceLink)
            onResourceLink(trimmed.mid(kResourceScheme.size(), 10));
        return;
    }
    const QUrl url(trimmed);
    if (url.isLocalFile()) {
        showLocalFile(url.toLocalFile());
        return;
    }
    // A one-letter scheme with a colon second, as in "C:\pages\a.htm", is a drive path rather than
    // a URL. Its backslashes are turned into slashes.
    if (url.scheme().isEmpty() || (url.scheme().size() == 1 && trimmed.size() > 2 && trimmed.at(1) == u':')) {
        // A path: absolute, or relative to the page shown.
        QString path = trimmed;
        path.replace(u'\\', u'/');
        if (QFileInfo(path).isRelative() && !m_currentPage.isEmpty())
            path = QFileInfo(m_currentPage).dir().filePath(path);
        showLocalFile(path);
        return;
    }
    platform::openOrTell(url);
}

void TShellWebPane::setOutsideFolder(const QString &folder) { m_outsideFolder = QDir::cleanPath(folder); }

bool TShellWebPane::isInOutsideFolder(const QString &cleanPath) const
{
    // The trailing slash keeps "/x/out" from matching "/x/outside/a.htm". An empty folder matches
    // nothing.
    return !m_outsideFolder.isEmpty() && cleanPath.startsWith(m_outsideFolder + u'/');
}

void TShellWebPane::showLocalFile(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (onOutsidePage && isInOutsideFolder(clean)) {
        onOutsidePage(clean);
        return;
    }
    // This is recorded even for a missing file, so relative links resolve against the page that
    // was asked for.
    m_currentPage = clean;
    if (!QFileInfo::exists(clean)) {
        setHtml(QStringLiteral("<p>找不到页面：%1</p>").arg(clean.toHtmlEscaped()));
        return;
    }
    setSource(QUrl::fromLocalFile(clean));
}
