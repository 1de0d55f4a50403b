/*
 * Rewrites the text instead of refusing it, so the result is always Acceptable.
 */
#include "platform/OneLine.h"

namespace platform {

OneLine::State OneLine::validate(QString& input, int& pos) const {
    QString out;
    out.reserve(input.size());
    int newPos = pos;
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c == QChar('\r') && i + 1 < input.size() && input.at(i + 1) == QChar('\n')) {
            // In "ab\r\ncd" a cursor at 4 moves to 3, still before "c"; one at 3, inside the pair,
            // stays and ends up after the blank.
            if (i + 1 < pos) --newPos;  // the pair shrinks to one character
            ++i;
            out += QChar(' ');
        } else if (c == QChar('\r') || c == QChar('\n') || c == QChar(0x2028) || c == QChar(0x2029) ||
                   c == QChar(0)) {
            out += QChar(' ');
        } else {
            out += c;
        }
    }
    if (out.size() != input.size()) pos = newPos;
    input = out;
    return Acceptable;
}

}  // namespace platform
