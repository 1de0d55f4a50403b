#pragma once
// The verdict on one answer, as the quiz judges it and the study history keeps it. A header of
// its own so that the memory model (Fsrs.h), which grades verdicts, and the history's rules
// (StudyHistory.h), which hold the model's state, need not include each other.

namespace questions {

enum class Verdict { Correct, Wrong, TimeOut };

// "correct", "wrong", "timeout": the words the store keeps.
inline const char* VerdictName(Verdict v) {
    switch (v) {
    case Verdict::Correct:
        return "correct";
    case Verdict::Wrong:
        return "wrong";
    case Verdict::TimeOut:
        return "timeout";
    }
    return "wrong";
}

}  // namespace questions
