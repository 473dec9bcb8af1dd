/*
 * Recolours entry boxes through their own palettes. showPromptAsHint stores the prompt as a
 * dynamic property and paints the text in the placeholder colour while it equals the prompt,
 * checking again on every text change. lookReadOnly paints a box's background in the window
 * colour.
 */
#include "platform/widgets/box_looks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

namespace platform {

namespace {

const char *const kPromptProperty = "calventoPrompt";

void paintPrompt(QLineEdit *box)
{
    QPalette palette = box->palette();
    const QPalette standard = QApplication::palette(box);
    // Typing exactly the prompt shows it as a hint again.
    const bool prompt = box->text() == box->property(kPromptProperty).toString();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Text,
                         standard.color(group, prompt ? QPalette::PlaceholderText : QPalette::Text));
    box->setPalette(palette);
}

} // namespace

void showPromptAsHint(QLineEdit *box, const QString &prompt)
{
    // Only the first call connects, so a later call just replaces the prompt without stacking
    // handlers.
    const bool first = !box->property(kPromptProperty).isValid();
    box->setProperty(kPromptProperty, prompt);
    paintPrompt(box);
    if (first)
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { paintPrompt(box); });
}

bool showsPromptAsHint(const QLineEdit *box)
{
    // A box never given a prompt answers false, even when empty.
    return box->property(kPromptProperty).isValid() && box->text() == box->property(kPromptProperty).toString();
}

void lookReadOnly(QWidget *box)
{
    QPalette palette = box->palette();
    const QPalette standard = QApplication::palette(box);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, standard.color(group, QPalette::Window));
    box->setPalette(palette);
}

} // namespace platform
