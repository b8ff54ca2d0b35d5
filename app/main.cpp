#include <QApplication>

#include "CoinRuntime.h"
#include "Scenelet.h"
#include "ZovMainWidget.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CoinRuntime::init();
    Scenelet::initClass();
    {
        ZovMainWidget mainWidget(argc, argv, nullptr);
        mainWidget.show();
        application.exec();
    }
    return 0;
}
