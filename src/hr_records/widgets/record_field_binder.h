#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace platform {
class RecordSet;
}

// Shows fields of a record set's current row in edit controls and writes
// what the user types back into them: a control shows its field whenever
// the row changes (opened, moved, appended, posted, cancelled), and an edit
// sets the field, the first one putting the row into the edit state.
// A drop-down list shows the entry whose text equals the field (none when
// the list lacks it) and writes the text of the entry the user chooses.
class RecordFieldBinder : public QObject {
public:
    RecordFieldBinder(platform::RecordSet &set, QObject *parent);
    ~RecordFieldBinder() override;

    void bind(QLineEdit *edit, const QString &field);
    void bind(QPlainTextEdit *memo, const QString &field);
    // Editable lists write their edit text; pick-only lists the chosen entry.
    void bind(QComboBox *combo, const QString &field);

    // Shows every bound field of the current row (empty without one).
    void showFields();

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
    };
    QString fieldText(const QString &field) const;
    void show(const Binding &binding);
    void write(const QString &field, const QString &text);

    platform::RecordSet &m_set;
    QList<Binding> m_bindings;
    int m_observer = 0;
    bool m_showing = false;
    bool m_writing = false;
};
