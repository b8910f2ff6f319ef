#include <QApplication>

#include "view/desktop/home/home_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    HomeWindow window;
    window.show();
    return app.exec();
}
