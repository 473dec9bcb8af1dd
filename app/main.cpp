#include "core/dm_hrms.h"
#include "core/startup.h"
#include "platform/application.h"

#include <QMainWindow>

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("plenvora"));
    QApplication::setApplicationName(QStringLiteral("Calvento"));

    TDMhrms dataModule;
    DMhrms = &dataModule;
    if (!PrepareDatabase(dataModule))
        return 1;

    if (!dataModule.Login())
        return 0;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Calvento"));
    window.resize(800, 600);
    window.show();
    const int result = app.exec();
    DMhrms = nullptr;
    return result;
}
