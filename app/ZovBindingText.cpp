/*
 * Converts mouse bindings between toolkit button and modifier flags and space-separated words;
 * both directions walk the one bindingWords table, so its order fixes the written order.
 */
#include "ZovBindingText.h"

#include <QStringList>

namespace
{
struct BindingWord
{
    const char* word;
    int flag;
    bool isButton;
};

// The written order of the words.
const BindingWord bindingWords[] = {
    {"SHIFT", Qt::ShiftModifier, false},  {"CTRL", Qt::ControlModifier, false},
    {"ALT", Qt::AltModifier, false},      {"LBUTTON", Qt::LeftButton, true},
    {"RBUTTON", Qt::RightButton, true},   {"MBUTTON", Qt::MiddleButton, true},
};
}

QString ZovBindingText::fromBinding(int buttons, int modifiers)
{
    QString text;
    // For buttons = Qt::LeftButton and modifiers = Qt::ShiftModifier the text is "SHIFT LBUTTON ",
    // trailing space included.
    for (const BindingWord& entry : bindingWords)
        if ((entry.isButton ? buttons : modifiers) & entry.flag)
            text += QLatin1String(entry.word) + QLatin1Char(' ');
    return text;
}

void ZovBindingText::addToBinding(const QString& text, int* buttons, int* modifiers)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const BindingWord& entry : bindingWords)
    {
        if (!words.contains(QLatin1String(entry.word), Qt::CaseSensitive))
            continue;
        // A null target skips words of its kind; flags already set are kept, since they are only
        // or-ed in.
        int* target = entry.isButton ? buttons : modifiers;
        if (target)
            *target |= entry.flag;
    }
}
