#pragma once

#include "hr_records/insurance/insured_person.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;
class QWidget;

namespace platform {
class CheckedDateEdit;
} // namespace platform

// The boxes the record editors build their forms from.
namespace record_editor {

// A caption to the left of its box, aligned right.
QLabel *caption(const QString &text, QWidget *parent);
// A line box with the object name.
QLineEdit *lineEdit(const char *name, QWidget *parent);
// An editable list that takes what is typed without adding it to its entries.
QComboBox *editableList(const char *name, QWidget *parent);
// The small "…" button beside a box that opens a picker.
QToolButton *pickerButton(const char *name, const QString &hint, QWidget *parent);

// The entries of the code list into the box, its text kept; false (the box
// as it was) when the list cannot be read.
bool fillCodeListKeepingText(QComboBox *box, int listType);

// The tick and date a checked date picker shows.
insurance::DayPicker pickerState(const platform::CheckedDateEdit *picker);

} // namespace record_editor
