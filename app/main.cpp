#include <QApplication>

#include <clocale>

#include "CoinRuntime.h"
#include "Scenelet.h"
#include "ZovMainWidget.h"
#include "ZovStandardOutput.h"

int main(int argc, char** argv)
{
    lineBufferStandardOutput();
    QApplication application(argc, argv);
    // QApplication adopts the user's locale; files and POV-Ray texts need a decimal point.
    std::setlocale(LC_NUMERIC, "C");
    CoinRuntime::init();
    Scenelet::initClass();
    {
        ZovMainWidget mainWidget(argc, argv, nullptr);
        mainWidget.show();
        application.exec();
    }
    return 0;
}
