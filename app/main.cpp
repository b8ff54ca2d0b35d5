#include <QApplication>

#include <clocale>
#include <cstdio>

#include "CoinRuntime.h"
#include "Scenelet.h"
#include "ZovMainWidget.h"

int main(int argc, char** argv)
{
    // Progress reaches a pipe or a log file line by line while the program runs,
    // not in blocks (the default off a terminal) that end mid-word.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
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
