/*
 * Shows a module window that has no real class yet. It displays the caption at one and a half
 * times the label's font size, a fixed notice, and one line per argument the window was opened
 * with. setArgs can be called again to replace both the stored arguments and that listing.
 */
#include "core/modules/module_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

ModulePlaceholder::ModulePlaceholder(const QString &className, const QString &caption, const ModuleArgs &args)
    : m_className(className)
{
    setWindowTitle(caption);
    // The window's object name is its global's name: the class name without the leading T.
    setObjectName(className.startsWith(u'T') ? className.mid(1) : className);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(caption, this);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("此功能模块尚未安装。"), this));
    m_values = new QLabel(this);
    layout->addWidget(m_values);
    layout->addStretch();
    resize(480, 320);
    setArgs(args);
}

void ModulePlaceholder::setArgs(const ModuleArgs &args)
{
    m_args = args;
    QStringList lines;
    // Each argument becomes one line such as "RecKind = 5", in the args' own iteration order.
    for (auto it = args.begin(); it != args.end(); ++it)
        lines << it.key() + QStringLiteral(" = ") + it.value().toString();
    m_values->setText(lines.join(u'\n'));
}
