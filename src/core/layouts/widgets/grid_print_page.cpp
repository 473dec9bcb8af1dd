/*
 * Builds the print page from top to bottom: the title caption and memo, the title position group,
 * the header line and its group, then the footer line and its group, with captions and group names
 * from GridPrintPageNames. Radio ids equal the PartPosition values, so fillSettings turns each
 * checked id straight into a position. Windows add their own widgets to pageLayout below these.
 */
#include "core/layouts/widgets/grid_print_page.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QButtonGroup *positionGroup(QWidget *owner, QVBoxLayout *into, const QString &caption, const QString &name,
                            grid_print::PartPosition initial)
{
    auto *box = new QGroupBox(caption, owner);
    box->setObjectName(name);
    auto *row = new QHBoxLayout(box);
    // The button group is parented to its box, so it goes when the box goes.
    auto *group = new QButtonGroup(box);
    const QString texts[] = {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(texts[i], box);
        // Ids 0, 1 and 2 line up with Left, Center and Right.
        group->addButton(radio, i);
        row->addWidget(radio);
    }
    // One button starts checked, and an exclusive group cannot be unchecked by a click, so
    // checkedId stays within 0 to 2.
    group->button(int(initial))->setChecked(true);
    into->addWidget(box);
    return group;
}

QLineEdit *lineWithCaption(QWidget *owner, QVBoxLayout *into, const QString &caption, const QString &name)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, owner));
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(name);
    row->addWidget(edit);
    into->addLayout(row);
    return edit;
}

} // namespace

GridPrintPage::GridPrintPage(QWidget *parent, const GridPrintPageNames &names) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("GridPrintPage"));
    m_layout->addWidget(new QLabel(names.titleCaption, this));
    Mm_PrSetCapt = new QPlainTextEdit(this);
    Mm_PrSetCapt->setObjectName(QStringLiteral("Mm_PrSetCapt"));
    Mm_PrSetCapt->setMaximumHeight(90);
    m_layout->addWidget(Mm_PrSetCapt);
    // The initial positions, centre, left and right, are the same as the defaults in
    // grid_print::Settings.
    TitlePosition = positionGroup(this, m_layout, QStringLiteral("标题位置"), names.titleGroup,
                                  grid_print::PartPosition::Center);
    Edt_PrintSet_PageHead =
        lineWithCaption(this, m_layout, names.headerCaption, QStringLiteral("Edt_PrintSet_PageHead"));
    HeadPosition = positionGroup(this, m_layout, QStringLiteral("页眉位置"), names.headerGroup,
                                 grid_print::PartPosition::Left);
    Edt_PrintSet_PageFoot =
        lineWithCaption(this, m_layout, names.footerCaption, QStringLiteral("Edt_PrintSet_PageFoot"));
    FootPosition = positionGroup(this, m_layout, QStringLiteral("页脚位置"), names.footerGroup,
                                 grid_print::PartPosition::Right);
}

void GridPrintPage::fillSettings(grid_print::Settings &settings) const
{
    settings.title = Mm_PrSetCapt->toPlainText();
    // Each checked id is the 0 to 2 given at creation, read directly as the position.
    settings.titlePosition = grid_print::PartPosition(TitlePosition->checkedId());
    settings.pageHeader = Edt_PrintSet_PageHead->text();
    settings.headerPosition = grid_print::PartPosition(HeadPosition->checkedId());
    settings.pageFooter = Edt_PrintSet_PageFoot->text();
    settings.footerPosition = grid_print::PartPosition(FootPosition->checkedId());
}
