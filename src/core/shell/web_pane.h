#pragma once

#include <QTextBrowser>
#include <functional>

// The main window's page pane. It shows local pages only: every navigation
// (a clicked link, a typed address, a page the program asks for) passes
// through navigate(); "VAREX:" addresses run a resource, local files are
// shown (those of the outside folder handed to onOutsidePage), anything else
// goes to the system's browser.
class TShellWebPane : public QTextBrowser {
    Q_OBJECT
public:
    explicit TShellWebPane(QWidget *parent = nullptr);

    void navigate(const QString &address);
    QString currentPage() const { return m_currentPage; }
    // Local pages inside this folder are not shown in the pane.
    void setOutsideFolder(const QString &folder);

    // Called with the characters after "VAREX:" (at most ten).
    std::function<void(const QString &code)> onResourceLink;
    // Status text of the link under the mouse.
    std::function<void(const QString &text)> onStatusText;
    // Called with the clean path of a page of the outside folder.
    std::function<void(const QString &path)> onOutsidePage;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showLocalFile(const QString &path);
    bool isInOutsideFolder(const QString &cleanPath) const;
    QString m_currentPage;
    QString m_outsideFolder;
    QString m_pressedHref;
};
