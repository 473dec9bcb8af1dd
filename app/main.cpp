#include "core/datamodule/dm_hrms.h"
#include "core/shell/frm_shell_main.h"
#include "core/shell/program_icon.h"
#include "core/startup/startup.h"
#include "platform/ui/application.h"
#include "platform/ui/translations.h"
#include "every_window.h"
#include "startup_probe.h"

int main(int argc, char *argv[])
{
    platform::useChineseLocale();
    platform::Application app(argc, argv);
    installStartupProbe(app);
    QApplication::setOrganizationName(QStringLiteral("plenvora"));
    QApplication::setApplicationName(QStringLiteral("Calvento"));
    platform::installChineseTranslations();
    QApplication::setWindowIcon(programIcon());

    TDMhrms dataModule;
    DMhrms = &dataModule;
    if (!PrepareDatabase(dataModule))
        return 1;

    RegisterEveryWindow();

    // The main window logs the user in when it is first shown; closing it
    // (or a cancelled login) ends the program.
    auto *shell = new TfrmShellMain;
    shell->setAttribute(Qt::WA_DeleteOnClose);
    frmShellMain = shell;
    shell->showMaximized();
    const int result = app.exec();
    DMhrms = nullptr;
    return result;
}
