#pragma once

#include <QDate>
#include <QString>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace platform {

// A date picker with a check box in front: ticked, it holds a date; unticked,
// it means "no date" and its text is empty. It starts ticked at today's date
// of the program's clock. The date part is greyed while unticked.
class CheckedDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit CheckedDateEdit(QWidget *parent = nullptr);

    bool isChecked() const;
    void setChecked(bool checked);
    QDate date() const;
    void setDate(const QDate &date);

    // "yyyy-mm-dd" while ticked, empty text while unticked.
    QString text() const;
    // Ticks the box with the date, or unticks it for no date.
    void setDateOrNone(const QDate &date);

    QCheckBox *checkBox() const { return m_check; }
    QDateEdit *dateEdit() const { return m_edit; }

signals:
    void changed();

private:
    QCheckBox *m_check = nullptr;
    QDateEdit *m_edit = nullptr;
};

} // namespace platform
