#include "app/app_startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStartup startup;
    startup.start();
    return app.exec();
}
