#ifndef FOREIGN_PLUGIN_H
#define FOREIGN_PLUGIN_H

#include <QObject>

// A toolkit plug-in of another kind: it does not answer the zov plug-in identifier.
class ForeignPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.example.SomethingElse/1.0")
};

#endif
