#pragma once

#include "wages_reports/piecework/wage_keys.h"

#include <QObject>

class QLineEdit;

// Applies a WageKeyRule to the typed characters of a line edit (keys that
// type nothing, such as arrows, Delete and Enter, pass untouched). A field
// refilled at a key press gets the key at its start, where the refill
// leaves the caret.
class WageKeyFilter : public QObject {
public:
    WageKeyFilter(QLineEdit *edit, piecework::WageKeyRule rule);
    static WageKeyFilter *install(QLineEdit *edit, const piecework::WageKeyRule &rule);
    void setRule(const piecework::WageKeyRule &rule) { m_rule = rule; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit;
    piecework::WageKeyRule m_rule;
};
