/*
 * The base class's Excel import window, given one of the data import profiles chosen by
 * InportMode. InportMode must be set before the first show, because FormShow runs only then: it
 * applies the profile once and decides whether the help link shows.
 */
#include "statistics_import/data_import/fm_hum_data_inport_cur.h"

#include "employees/photo/fm_show_picture.h"
#include "platform/program_folder.h"
#include "platform/ui/guarded_slot.h"
#include "statistics_import/data_import/data_import_profiles.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace {
const QString HelpPicture = QStringLiteral("calventoweb/images/selfinphelp.jpg");
} // namespace

TFmHumDataInportCur::TFmHumDataInportCur(QWidget *parent) : TFmExcelImportBase(parent)
{
    setObjectName(QStringLiteral("FmHumDataInportCur"));
    setWindowTitle(QStringLiteral("数据导入"));
    // The help link sits to the right of a shorter progress bar.
    Lbl_selfinphelp->setText(QStringLiteral("自定义信息导入帮助"));
    Lbl_selfinphelp->setStyleSheet(QStringLiteral(
        "color: #0000ff; background-color: #ffffff; font-weight: bold; text-decoration: underline;"));
    // If Pnl_Top's layout is a grid, the progress bar moves from it into a row shared with the
    // help link, at grid row 3, column 1. With any other layout both stay where they are.
    if (auto *top = qobject_cast<QGridLayout *>(Pnl_Top->layout())) {
        top->removeWidget(PB_Main);
        auto *progressRow = new QHBoxLayout;
        progressRow->addWidget(PB_Main, 1);
        Lbl_selfinphelp->setParent(Pnl_Top);
        progressRow->addWidget(Lbl_selfinphelp);
        top->addLayout(progressRow, 3, 1);
    }
    // The link stays hidden until FormShow. It shows only in custom-field mode, and only when the
    // help picture is in the program folder.
    Lbl_selfinphelp->hide();
    resize(750, 500);
}

void TFmHumDataInportCur::showEvent(QShowEvent *event)
{
    TFmExcelImportBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TFmHumDataInportCur::FormShow()
{
    const std::optional<statistics_import::ImportProfile> profile = data_import::importProfileFor(InportMode);
    // When assertions are off, an unknown mode returns here and leaves the base window without a
    // profile.
    Q_ASSERT_X(profile, "TFmHumDataInportCur", "only the three import modes open this window");
    if (!profile)
        return;
    applyProfile(*profile);
    Lbl_selfinphelp->setVisible(InportMode == data_import::CustomFields
                                && QFileInfo::exists(platform::ProgramFolder::file(HelpPicture)));
}

void TFmHumDataInportCur::Lbl_selfinphelpClick() { ShowImportHelpPicture(); }
