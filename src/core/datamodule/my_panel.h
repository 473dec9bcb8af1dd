#pragma once

#include <QSplitter>
#include <QSplitterHandle>
#include <QWidget>

class QPainter;

// A panel that draws nothing of its own: whoever listens to OnPaint paints
// it on canvas(), which is ready with the panel's font and colour while the
// signal runs.
class TMyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TMyPanel(QWidget *parent = nullptr);

    QPainter *canvas() const { return m_canvas; }

signals:
    void OnPaint(TMyPanel *sender);
    void OnMouseEnter(TMyPanel *sender);
    void OnMouseLeave(TMyPanel *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPainter *m_canvas = nullptr;
};

// A splitter whose handles show the grip of TDMhrms::PaintSplitterGrip.
class TGripSplitter : public QSplitter {
    Q_OBJECT
public:
    using QSplitter::QSplitter;

protected:
    QSplitterHandle *createHandle() override;
};

class TGripSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent *event) override;
};
