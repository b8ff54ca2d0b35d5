#ifndef ZOV_BINDING_TEXT_H
#define ZOV_BINDING_TEXT_H

#include <QString>

// The text form of a mouse binding, as the preferences dialog shows and reads it: words
// separated by spaces from "SHIFT", "CTRL", "ALT" (modifiers) and "LBUTTON", "RBUTTON",
// "MBUTTON" (buttons). Buttons and modifiers are the toolkit's flag values.
namespace ZovBindingText
{
// Each set flag's word followed by one space, in the order SHIFT, CTRL, ALT, LBUTTON,
// RBUTTON, MBUTTON; no flags give the empty text.
QString fromBinding(int buttons, int modifiers);

// Or-s the flags named in text into buttons and modifiers. Words are case-sensitive;
// unknown words are ignored, order and repetition do not matter.
void addToBinding(const QString& text, int* buttons, int* modifiers);
}

#endif
