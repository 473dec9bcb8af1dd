#pragma once

#include <QObject>

class QWidget;

namespace platform {

// Places every window of the program when it is first shown: as large as its
// content asks (never larger than the screen's free area) and centred on the
// window it belongs to, or on the main window, or else on the screen.
// Maximised windows and menus, tips and other pop-ups are left alone.
class WindowPlacement : public QObject {
public:
    explicit WindowPlacement(QObject *parent = nullptr);
    ~WindowPlacement() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    static void place(QWidget *window);
};

} // namespace platform
