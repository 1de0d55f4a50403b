#pragma once
// One question as it goes into the result window's two logs: what the main window shows of
// it when it is judged.
#include <array>

#include "platform/Text.h"

namespace forms {

struct LogEntry {
    enum class Verdict { Correct, Wrong, TimeOut };
    Verdict verdict = Verdict::Correct;
    platform::Bytes number;    // the entry's number in the round, as text
    platform::Bytes question;  // as the question area shows it
    platform::Bytes correct;   // the correct answer
    platform::Bytes hint;
    std::array<platform::Bytes, 4> choices;  // the four buttons' captions
    platform::Bytes chosen;                  // the answer given (a wrong one)
};

}  // namespace forms
