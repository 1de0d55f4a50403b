#pragma once
// Between the quiz and its history: every judged answer goes to the store, in the round it
// belongs to. The history is an extra, so nothing here ever fails a handler: the store is
// opened when first needed (never at start-up), a fault of it is told once in a message and
// the quiz goes on, answers another copy of the program holds up are kept and written with
// the next one.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "questions/FilePath.h"
#include "questions/HistoryStore.h"
#include "questions/LineList.h"
#include "questions/QuestionFile.h"
#include "questions/Review.h"
#include "questions/StudyHistory.h"

namespace platform {
class Form;
}

class StudyRecorder {
public:
    using Record = std::array<std::string, questions::kRecordLineCount>;

    StudyRecorder();
    ~StudyRecorder();

    // The menu's check mark, kept across runs in the settings.
    bool Recording() const { return recording_; }
    void SetRecording(bool on);

    // A file was loaded (its lines already read): what follows is recorded under it.
    void FileLoaded(const questions::FilePath& file, const std::string& title);
    // The answers to come are to `lines`, read from `file`: when that is not the file the
    // history records under, it is loaded now (nothing when `file` is empty).
    void FollowFile(const questions::FilePath& file, const questions::LineList& lines);
    bool HasFile() const { return !file_.empty(); }
    const std::string& File() const { return file_; }
    const std::string& Title() const { return title_; }
    // The next answer begins a round of this kind; a round ends with its last answer.
    void RoundBegins(questions::RoundKind kind);
    void RoundEnds();
    // A question went on show: its answer time counts from now.
    void QuestionShown();
    // The verdict on the question on show (CP932 lines as the list holds them), which allowed
    // `timeLimit` seconds (the file's header).
    void Answered(const std::string& question, const std::string& correct,
                  const std::optional<std::string>& chosen, questions::Verdict verdict, int32_t timeLimit);

    // Whether a record of `lines` has been missed (answered wrong or timed out) anywhere.
    bool HasMisses(const questions::LineList& lines);
    // Whether HasMisses held when last asked, or a miss of this file was recorded since.
    bool KnownMisses() const { return knownMisses_; }
    // The records of `lines` weakest first, with their figures.
    std::vector<questions::RankedQuestion> Ranked(const questions::LineList& lines);
    // The round of the weakest records of `lines`, as many as `perRound`.
    std::vector<Record> WeakestRecords(const questions::LineList& lines, int32_t perRound);
    // Today, the user's local day (the services' clock; Fsrs.h day numbers).
    int64_t Today() const;
    // The records of `lines` whose question is due for review today, in file order.
    std::vector<questions::DueRecord> Due(const questions::LineList& lines);
    // Today's review round of `lines`: its due records, the lowest chance of recall first (then
    // the earliest due, then file order), as many as `perRound`.
    std::vector<Record> ReviewRecords(const questions::LineList& lines, int32_t perRound);
    // The editor changed a record of `file` from one question line and correct answer to
    // another: the history of that file's record follows it.
    void RecordChanged(const questions::FilePath& file, const std::string& oldQuestion,
                       const std::string& oldCorrect, const std::string& newQuestion,
                       const std::string& newCorrect);

    // The store, opened now if it has not been (and upgraded, with a progress window when that
    // takes a while); nullptr when it cannot be.
    questions::HistoryStore* Store();
    // A failure of the store met by the windows (the history window's clear, say).
    void Failed(const questions::HistoryError& e);
    // Shows what went wrong with the history since the last call, once per kind of fault.
    void TellProblems(platform::Form* owner);

private:
    // An answer waiting for the store, with the round it belongs to (counted here, since
    // the store gives a round its id only with its first answer).
    struct Pending {
        int64_t localRound;
        questions::RoundRecord round;
        questions::AnswerRecord answer;
    };
    void Flush();
    void Note(const platform::Bytes& text, int kind);

    bool recording_ = true;
    bool tried_ = false;
    bool damageSeen_ = false;
    std::unique_ptr<questions::HistoryStore> store_;
    std::string path_;
    std::string file_;   // the loaded file's path as recorded (absolute)
    std::string title_;  // its first line, UTF-8
    questions::RoundKind kind_ = questions::RoundKind::Normal;
    int64_t localRound_ = 0;  // the round under way, counted from 1; 0: none yet
    questions::RoundRecord roundInfo_;
    std::map<int64_t, int64_t> storeIds_;  // local round -> the store's id
    std::deque<Pending> pending_;
    std::chrono::steady_clock::time_point shownAt_ = std::chrono::steady_clock::now();
    bool knownMisses_ = false;
    std::array<bool, 6> told_{};
    std::vector<platform::Bytes> toTell_;
};
