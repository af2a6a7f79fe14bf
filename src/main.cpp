#include "app/app_startup.h"
#include "platform/platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::keepFreedMemory();
    QApplication app(argc, argv);
    AppStartup startup;
    startup.start();
    return app.exec();
}
