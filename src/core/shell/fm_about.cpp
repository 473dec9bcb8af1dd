/*
 * Builds the about box as a column of widgets: a logo, a line with the program name and the
 * CALVENTO_VERSION string, a line listing the areas the program covers, and an OK button that
 * accepts the dialog.
 */
#include "core/shell/fm_about.h"

#include "core/login/frm_login.h"
#include "platform/ui/guarded_slot.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFmAbout0::TFmAbout0(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmAbout0"));
    setWindowTitle(QStringLiteral("关于"));
    auto *layout = new QVBoxLayout(this);
    auto *logo = new QLabel(this);
    logo->setPixmap(CalventoLogo(320, 80));
    layout->addWidget(logo);
    layout->addWidget(new QLabel(QStringLiteral("Calvento 人事工资管理 %1").arg(QStringLiteral(CALVENTO_VERSION)), this));
    layout->addWidget(new QLabel(QStringLiteral("人员档案、部门、调动、培训、奖惩、证照、社保与工资核算"), this));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    connect(ok, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::accept));
    layout->addWidget(ok, 0, Qt::AlignRight);
}
