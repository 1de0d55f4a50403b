/*
 * Queues judged answers for a history store, writes them there, and uses that history to pick out
 * records of a question file. Answered pairs an answer with a copy of its round and calls Flush,
 * which gets the store from Store and writes from the front of the queue. HasMisses, Ranked and
 * Due go through Store too, and match its history to the file's lines. A HistoryError ends in
 * Failed, and Note holds one message for each kind of fault until TellProblems is called. Answers
 * are taken only once FileLoaded or FollowFile has named a file.
 */
#include "forms/StudyRecorder.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Progress.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "questions/Cp932.h"
#include "questions/DueRecords.h"

using platform::sj;
using questions::HistoryError;
using questions::kCorrectOffset;
using questions::kFirstRecordLine;
using questions::kQuestionOffset;
using questions::kRecordLineCount;

namespace {
constexpr const char* kRecordingKey = "history/record";

// Kinds of fault, each told once.
enum Fault { kCannotOpen, kCannotWrite, kMovedAside, kNewer, kReadOnlyFile, kNotUpgraded };

// The progress window of opening the history: work under half a second goes without one.
constexpr int kProgressAfterMs = 500;

platform::Bytes shownPath(const std::string& native) {
    return questions::FilePath::FromNative(native).Shown();
}
platform::Bytes reasonText(const std::exception& e) { return questions::utf8ToCp932(e.what()); }
}  // namespace

StudyRecorder::StudyRecorder() : recording_(platform::ReadSetting(kRecordingKey, true)) {}

StudyRecorder::~StudyRecorder() {
    // Answers another copy held up get one last chance.
    try {
        // An exception leaving a destructor would end the program, so a failure here is dropped
        // without a message.
        Flush();
    } catch (...) {}
}

// Turning recording off stops only new answers. Those already waiting stay queued until Flush runs
// again, at an answer with recording back on or in the destructor.
void StudyRecorder::SetRecording(bool on) {
    recording_ = on;
    platform::WriteSetting(kRecordingKey, on);
}

questions::HistoryStore* StudyRecorder::Store() {
    if (store_ || tried_) return store_.get();
    // Set before the attempt, so that a failed opening is not repeated at every answer: later
    // calls return the null store_ at once. Only Failed, on damage, clears it.
    tried_ = true;
    path_ = questions::HistoryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // Upgrading a big history made by an earlier version, or working out the schedule of one
    // this version may only read, takes a few seconds: a window shows how far it has come.
    std::unique_ptr<platform::Progress> progress;
    const auto report = [&](int64_t done, int64_t total) {
        platform::Form* owner = platform::Form::Main();
        if (!progress && owner)
            progress = std::make_unique<platform::Progress>(
                *owner, sj("学習記録"), sj("学習記録を準備しています…"), total, false, kProgressAfterMs);
        if (progress) progress->Step(done);
    };
    try {
        using Why = questions::HistoryStore::Opening::ReadOnly;
        questions::HistoryStore::Opening opening;
        // The store may come back for reading only, as opening.why tells below, so whoever writes
        // must check ReadOnly as well as null. If Open throws, store_ stays null.
        store_ = questions::HistoryStore::Open(path_, opening, damageSeen_, report);
        progress.reset();
        if (!opening.movedAside.empty())
            Note(sj("学習記録のファイルが壊れていたので、そのまま別の名前で残し、新しい記録を始めました。") +
                     "\r\n" + sj("元のファイル: ") + shownPath(opening.movedAside),
                 kMovedAside);
        if (opening.why == Why::Newer)
            Note(sj("学習記録のファイルは新しい版のプログラムで作られています。読むだけにして、書き込みはしま"
                    "せん。") +
                     "\r\n" + shownPath(path_),
                 kNewer);
        if (opening.why == Why::File)
            Note(sj("学習記録のファイルに書き込めないので、読むだけにします。問題はこれまでどおり出題されます"
                    "が、"
                    "記録は残りません。") +
                     "\r\n" + shownPath(path_),
                 kReadOnlyFile);
        if (opening.why == Why::NotUpgraded)
            Note(sj("学習記録のファイルを新しい形に直せませんでした。今回は読むだけにして、記録は残しません"
                    "。") +
                     "\r\n" + shownPath(path_) + "\r\n" + questions::utf8ToCp932(opening.reason),
                 kNotUpgraded);
    } catch (const std::exception& e) {
        progress.reset();
        Note(sj("学習記録を開けません。問題はこれまでどおり出題されますが、記録は残りません。") + "\r\n" +
                 shownPath(path_) + "\r\n" + reasonText(e),
             kCannotOpen);
    }
    return store_.get();
}

// `kind` is an index into told_, whose six places match the six values of Fault; a seventh needs a
// longer array. The marks are not cleared when the store is opened again.
void StudyRecorder::Note(const platform::Bytes& text, int kind) {
    if (told_[static_cast<size_t>(kind)]) return;
    told_[static_cast<size_t>(kind)] = true;
    toTell_.push_back(text);
}

void StudyRecorder::Failed(const HistoryError& e) {
    Note(sj("学習記録に書き込めません。問題はこれまでどおり出題されます。") + "\r\n" + shownPath(path_) +
             "\r\n" + reasonText(e),
         kCannotWrite);
    if (e.kind() == HistoryError::Kind::Damaged) {
        // Opened afresh, every page checked, at the next answer: the damaged file is then
        // moved aside.
        damageSeen_ = true;
        // The ids go with the store, as they name rounds in the file being given up. A pointer got
        // from Store earlier is invalid from here on.
        store_.reset();
        tried_ = false;
        storeIds_.clear();
    }
}

void StudyRecorder::TellProblems(platform::Form* owner) {
    // Taken out first, so that a note added while a message is on show waits for the next call and
    // does not change the list being walked.
    std::vector<platform::Bytes> texts = std::move(toTell_);
    toTell_.clear();
    for (const platform::Bytes& text : texts) {
        platform::MessageBoxRequest r;
        r.caption = platform::Application::Title();
        r.text = text;
        r.icon = platform::MsgIcon::Information;
        r.owner = owner;
        platform::services().ShowMessage(r);
    }
}

// Ending the round makes the next answer begin a new one under this file. KnownMisses keeps its
// former value until HasMisses is asked about the new lines.
void StudyRecorder::FileLoaded(const questions::FilePath& file, const std::string& title) {
    file_ = questions::AbsoluteFileName(file.Native());
    title_ = questions::cp932ToUtf8(title);
    RoundEnds();
    kind_ = questions::RoundKind::Normal;
}

void StudyRecorder::FollowFile(const questions::FilePath& file, const questions::LineList& lines) {
    // Both sides are absolute paths, so another spelling relative to the current folder does not
    // count as a new file and cut the round short.
    if (file.empty() || questions::AbsoluteFileName(file.Native()) == file_) return;
    FileLoaded(file, lines.Count() > 0 ? lines.Get(questions::kTitleLine) : std::string());
}

void StudyRecorder::RoundBegins(questions::RoundKind kind) {
    // RoundEnds sets the kind back to normal, so the new kind must be set after it.
    RoundEnds();
    kind_ = kind;
}

void StudyRecorder::RoundEnds() {
    localRound_ = 0;
    kind_ = questions::RoundKind::Normal;
}

void StudyRecorder::QuestionShown() { shownAt_ = std::chrono::steady_clock::now(); }

void StudyRecorder::Answered(const std::string& question, const std::string& correct,
                             const std::optional<std::string>& chosen, questions::Verdict verdict,
                             int32_t timeLimit) {
    if (!recording_ || file_.empty()) return;
    static int64_t rounds = 0;
    const std::string now = questions::IsoUtc(platform::services().Now());
    // A round gets its number and start time at its first answer, so one without answers leaves no
    // record. The first takes 1, and its later answers carry 1 too; after RoundEnds the next
    // answer takes 2.
    if (localRound_ == 0) {
        localRound_ = ++rounds;
        roundInfo_ = {now, file_, title_, kind_};
    }
    // The round is copied, so an answer still waiting keeps its own file, title and kind after
    // another file is loaded.
    Pending p{localRound_, roundInfo_, {}};
    p.answer.answeredAt = now;
    p.answer.file = file_;
    p.answer.key = questions::KeyOf(question, correct);
    if (chosen) p.answer.chosen = questions::cp932ToUtf8(*chosen);
    p.answer.verdict = verdict;
    p.answer.timeLimit = timeLimit;
    p.answer.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - shownAt_).count();
    pending_.push_back(std::move(p));
    if (verdict != questions::Verdict::Correct) knownMisses_ = true;
    Flush();
}

void StudyRecorder::Flush() {
    // With nothing waiting the store is not opened. Store() must stand before ReadOnly(), which
    // needs store_ to be set.
    if (pending_.empty() || !Store() || store_->ReadOnly()) {
        // Nowhere to write them: they are not kept for later, or they would pile up.
        if (!store_ || store_->ReadOnly()) pending_.clear();
        return;
    }
    while (!pending_.empty()) {
        Pending& p = pending_.front();
        try {
            const auto known = storeIds_.find(p.localRound);
            // A round the store has not seen is sent as 0, and the id that comes back is kept for
            // its later answers: if the first gets 7, the second is sent with 7.
            const int64_t id =
                store_->Record(known == storeIds_.end() ? 0 : known->second, p.round, p.answer);
            storeIds_[p.localRound] = id;
        } catch (const HistoryError& e) {
            // Another copy is writing: this answer and those behind it wait for the next.
            if (e.kind() == HistoryError::Kind::Busy) return;
            Failed(e);
            // Failed has let a damaged store go: the answer stays in front and is tried again at
            // the next Flush. After other failures it is removed below, so that it does not hold
            // up those behind it.
            if (!store_) return;
        }
        pending_.pop_front();
    }
    // Only the round under way can get more answers.
    for (auto i = storeIds_.begin(); i != storeIds_.end();)
        i = i->first == localRound_ ? std::next(i) : storeIds_.erase(i);
}

bool StudyRecorder::HasMisses(const questions::LineList& lines) {
    knownMisses_ = false;
    if (!Store()) return false;
    try {
        // The missed questions are few beside a big file's records: compare in the file's
        // own bytes rather than converting every record.
        const std::vector<questions::QuestionKey> missed = store_->MissedKeys();
        if (missed.empty()) return false;
        std::set<std::pair<std::string, std::string>> wanted;
        for (const auto& k : missed)
            wanted.emplace(questions::utf8ToCp932(k.question), questions::utf8ToCp932(k.correct));
        // The bound admits whole records only; lines left over at the end are skipped.
        for (int32_t i = kFirstRecordLine; i + kRecordLineCount <= lines.Count(); i += kRecordLineCount) {
            if (wanted.count({lines.Get(i + kQuestionOffset), lines.Get(i + kCorrectOffset)})) {
                knownMisses_ = true;
                break;
            }
        }
    } catch (const HistoryError& e) {
        Failed(e);
    }
    return knownMisses_;
}

// Without a store every whole record is still returned, only without figures. A fault midway ends
// the walk, and the records gathered so far are ranked; `store` must not be used after Failed,
// which may have destroyed it.
std::vector<questions::RankedQuestion> StudyRecorder::Ranked(const questions::LineList& lines) {
    std::vector<questions::RankedQuestion> ranked;
    questions::HistoryStore* store = Store();
    try {
        int32_t order = 0;
        for (int32_t i = kFirstRecordLine; i + kRecordLineCount <= lines.Count(); i += kRecordLineCount) {
            questions::RankedQuestion q;
            q.order = order++;
            q.key = questions::KeyOf(lines.Get(i + kQuestionOffset), lines.Get(i + kCorrectOffset));
            if (store) q.stats = store->Stats(q.key);
            ranked.push_back(std::move(q));
        }
    } catch (const HistoryError& e) {
        Failed(e);
    }
    questions::SortWeakestFirst(ranked);
    return ranked;
}

std::vector<StudyRecorder::Record> StudyRecorder::WeakestRecords(const questions::LineList& lines,
                                                                 int32_t perRound) {
    const std::vector<questions::RankedQuestion> ranked = Ranked(lines);
    std::vector<Record> records;
    for (size_t i : questions::WeakestRound(ranked, perRound)) {
        // WeakestRound gives places in the sorted list, not in the file, so the record is found by
        // its order: 0 starts at kFirstRecordLine, 2 starts two records further on.
        const int32_t first = kFirstRecordLine + ranked[i].order * kRecordLineCount;
        Record r;
        for (int32_t k = 0; k < kRecordLineCount; ++k) r[static_cast<size_t>(k)] = lines.Get(first + k);
        records.push_back(std::move(r));
    }
    return records;
}

int64_t StudyRecorder::Today() const { return questions::LocalDayNumber(platform::services().Now()); }

// Unlike Ranked, this gives an empty list when there is no store or it fails.
std::vector<questions::DueRecord> StudyRecorder::Due(const questions::LineList& lines) {
    if (!Store()) return {};
    try {
        return questions::DueRecords(lines, *store_, Today());
    } catch (const HistoryError& e) {
        Failed(e);
    }
    return {};
}

std::vector<StudyRecorder::Record> StudyRecorder::ReviewRecords(const questions::LineList& lines,
                                                                int32_t perRound) {
    std::vector<Record> records;
    for (const questions::DueRecord& d : questions::ReviewRound(Due(lines), Today(), perRound)) {
        const int32_t first = kFirstRecordLine + d.order * kRecordLineCount;
        Record r;
        for (int32_t k = 0; k < kRecordLineCount; ++k) r[static_cast<size_t>(k)] = lines.Get(first + k);
        records.push_back(std::move(r));
    }
    return records;
}

void StudyRecorder::RecordChanged(const questions::FilePath& file, const std::string& oldQuestion,
                                  const std::string& oldCorrect, const std::string& newQuestion,
                                  const std::string& newCorrect) {
    // With both texts unchanged the key is the same, so there is nothing to move and the store is
    // not opened.
    if (file.empty() || (oldQuestion == newQuestion && oldCorrect == newCorrect)) return;
    if (!Store() || store_->ReadOnly()) return;
    try {
        store_->Rename(questions::AbsoluteFileName(file.Native()), questions::KeyOf(oldQuestion, oldCorrect),
                       questions::KeyOf(newQuestion, newCorrect));
    } catch (const HistoryError& e) {
        Failed(e);
    }
}
