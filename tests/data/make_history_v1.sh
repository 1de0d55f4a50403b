#!/usr/bin/env bash
# Makes tests/data/history-v1.sqlite3: a study history as version 1 of the store (commit
# 678ed2e, PRAGMA user_version 1) writes it, for the tests of the upgrade to version 2. The
# answers go through that version's own HistoryStore: a few rounds of every kind on several
# days, two files sharing a question, wrong answers, time-outs and a clock set back.
# Usage: tests/data/make_history_v1.sh     (needs git, cmake, ninja and a C++ compiler)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kiptest-v1.XXXXXX")
trap 'git -C "$root" worktree remove --force "$work/src" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
git -C "$root" worktree add --detach "$work/src" 678ed2e >/dev/null 2>&1
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIPTEST_TESTS=OFF >/dev/null
ninja -C "$work/build" libquestions.a >/dev/null
cat >"$work/make.cpp" <<'EOF'
#include <cstdio>
#include <string>

#include "questions/HistoryStore.h"

using namespace questions;

int main(int, char** argv) {
    HistoryStore::Opening opening;
    auto store = HistoryStore::Open(argv[1], opening);
    const std::string set = "/home/user/kiptest/set.kqb", other = "/home/user/kiptest/other.kqb";
    // One round: its kind, file, day and the answers "question:verdict:seconds", a minute apart.
    auto round = [&](RoundKind kind, const std::string& file, const std::string& day, int hour,
                     std::initializer_list<const char*> answers) {
        int64_t id = 0;
        int minute = 0;
        char at[32];
        std::snprintf(at, sizeof at, "%sT%02d:00:00Z", day.c_str(), hour);
        const RoundRecord r{at, file, file == set ? "Title" : "別のファイル", kind};
        for (const char* spec : answers) {
            const std::string s = spec;
            const size_t a = s.find(':'), b = s.rfind(':');
            const std::string q = s.substr(0, a), v = s.substr(a + 1, b - a - 1);
            AnswerRecord rec;
            std::snprintf(at, sizeof at, "%sT%02d:%02d:%02dZ", day.c_str(), hour, minute / 60, minute % 60);
            minute += 7;
            rec.answeredAt = at;
            rec.file = file;
            rec.key = q[0] == 'q' ? QuestionKey{q, "c" + q.substr(1)} : QuestionKey{q, "正解" + q.substr(q.size() - 3)};
            rec.verdict = v == "c" ? Verdict::Correct : v == "w" ? Verdict::Wrong : Verdict::TimeOut;
            if (v == "c") rec.chosen = rec.key.correct;
            else if (v == "w") rec.chosen = "w" + q.substr(1) + "a";
            rec.seconds = std::stod(s.substr(b + 1));
            id = store->Record(id, r, rec);
        }
    };
    round(RoundKind::Normal, set, "2026-01-05", 9,
          {"q1:c:2.5", "q2:c:3", "q3:w:4.25", "q4:c:1.5", "q5:c:9.5", "q6:c:2", "q7:t:12", "q8:c:3.5",
           "q9:c:2", "q10:c:11"});
    round(RoundKind::Mistakes, set, "2026-01-05", 10, {"q7:w:5", "q3:c:3"});
    round(RoundKind::Weakest, set, "2026-01-06", 20, {"q3:c:2", "q7:c:7.5"});
    round(RoundKind::Normal, other, "2026-01-07", 8, {"q1:c:1.5", "問/題一:w:6", "問/題二:c:2"});
    round(RoundKind::Normal, set, "2026-01-08", 23,
          {"q1:c:2", "q2:w:8", "q3:c:2.5", "q4:c:3", "q5:t:12", "q6:c:1", "q7:c:6.5", "q8:c:2", "q9:w:3",
           "q10:c:4"});
    // The clock set back a few days, then right again.
    round(RoundKind::Normal, set, "2026-01-03", 12, {"q2:c:3", "q9:c:2"});
    round(RoundKind::Mistakes, set, "2026-01-12", 7, {"q2:c:2", "q5:c:10", "q9:c:1.25"});
    round(RoundKind::Normal, other, "2026-01-15", 18, {"問/題一:c:3", "問/題二:c:1", "q1:w:4"});
    std::printf("%s\n", opening.movedAside.c_str());
    return 0;
}
EOF
c++ -std=c++20 -O1 -I"$work/src" "$work/make.cpp" "$work/build/libquestions.a" -lsqlite3 -o "$work/make"
rm -f "$work/history.sqlite3"
"$work/make" "$work/history.sqlite3" >/dev/null
# One file: the WAL folded in (the last connection closing does it; this makes sure).
sqlite3 "$work/history.sqlite3" 'PRAGMA wal_checkpoint(TRUNCATE);' >/dev/null
cp "$work/history.sqlite3" "$root/tests/data/history-v1.sqlite3"
rm -f "$root/tests/data/history-v1.sqlite3-wal" "$root/tests/data/history-v1.sqlite3-shm"
echo "tests/data/history-v1.sqlite3: $(sqlite3 "$root/tests/data/history-v1.sqlite3" \
  'SELECT (SELECT count(*) FROM rounds) || " rounds, " || (SELECT count(*) FROM answers) || " answers, user_version " || user_version FROM pragma_user_version')"
