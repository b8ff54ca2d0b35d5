#ifndef CONSOLETEXT_H
#define CONSOLETEXT_H

#include <QPlainTextEdit>
#include <QStringList>

/// The paragraphs of a text view.
inline QStringList paragraphs(const QPlainTextEdit* view)
{
  const QString text = view->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

#endif
