// The yardstick of the start-up benchmark: the plainest Qt Widgets program with one window, built
// with the same compiler and flags as the app.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Vestrel"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
