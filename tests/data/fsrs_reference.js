// Prints tests/data/fsrs_reference.tsv from ts-fsrs, the memory model's reference
// implementation. Run by hand, never by the build or the tests, from a scratch folder outside
// the source tree:
//
//   cp fsrs_reference.js /tmp/ref && cd /tmp/ref && npm install ts-fsrs@6.0.1
//   node fsrs_reference.js > fsrs_reference.tsv
//
// Only the model's own functions are used (step, nextInterval, forgettingCurve), with the
// default FSRS-6 weights, short-term stability on, no fuzz; the interval is capped at the
// scheduler's maximum_interval as its schedule does. The scheduler's learning steps (minutes)
// play no part: every answer here moves the memory state, whatever the gap.
"use strict";
const fsrs = require("ts-fsrs");
const version = JSON.parse(require("fs").readFileSync(require.resolve("ts-fsrs").replace(/dist[\\/].*$/, "package.json"))).version;

const params = fsrs.generatorParameters({ enable_fuzz: false, enable_short_term: true, request_retention: 0.9 });
const model = fsrs.fsrs(params).model;
const retention = params.request_retention;
const cap = params.maximum_interval;

const expectedWeights = [0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
                         1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542];
if (JSON.stringify(Array.from(model.config.weights)) !== JSON.stringify(expectedWeights)) {
  throw new Error("unexpected default weights: " + model.config.weights);
}

const interval = (state) => Math.min(model.nextInterval(state, retention), cap);
const out = [];
const row = (...cells) => out.push(cells.map(String).join("\t"));

out.push(`# ts-fsrs ${version}, FSRS-6 default weights, retention ${retention}, short-term on, no fuzz, cap ${cap}`);
out.push("# step  CASE DAY GRADE -> STABILITY DIFFICULTY INTERVAL DUE   (answers of one question in order)");
out.push("# next  STABILITY DIFFICULTY ELAPSED GRADE -> STABILITY DIFFICULTY");
out.push("# curve STABILITY ELAPSED -> RETRIEVABILITY");
out.push("# interval STABILITY -> DAYS");

// A question's answers, [day, grade] in order; days never go back here.
function steps(name, answers) {
  let state = null;
  let last = null;
  for (const [day, grade] of answers) {
    if (last !== null && day < last) throw new Error(name + ": days go back");
    state = model.step({ memoryState: state, rating: grade, elapsedDays: last === null ? 0 : day - last });
    last = day;
    const days = interval(state);
    row("step", name, day, grade, state.stability, state.difficulty, days, day + days);
  }
}

// Answers each on the day the last one made due.
function onDue(name, start, grades) {
  let state = null;
  let day = start;
  const answers = [];
  for (const grade of grades) {
    answers.push([day, grade]);
    state = model.step({ memoryState: state, rating: grade, elapsedDays: answers.length === 1 ? 0 : day - answers[answers.length - 2][0] });
    day += interval(state);
  }
  steps(name, answers);
}

const D = 20455;  // 2026-01-02
steps("first_again", [[D, 1]]);
steps("first_hard", [[D, 2]]);
steps("first_good", [[D, 3]]);
steps("same_day_goods", [[D, 3], [D, 3], [D, 3], [D, 3], [D, 3]]);
steps("same_day_mixed", [[D, 1], [D, 2], [D, 3], [D, 1], [D, 3], [D, 2]]);
// Misses the same day drive the stability to its floor (the eighth reaches it).
steps("same_day_agains_to_floor", [...Array.from({ length: 10 }, () => [D, 1]), [D + 1, 3], [D + 2, 3], [D + 30, 3]]);
onDue("goods_on_due_to_cap", D, Array(14).fill(3));
onDue("hards_on_due", D, Array(12).fill(2));
onDue("good_hard_alternating", D, [3, 2, 3, 2, 3, 2, 3, 2]);
steps("long_gaps", [[D, 3], [D + 400, 3], [D + 3400, 2], [D + 13400, 3], [D + 113400, 3], [D + 213400, 1]]);
{
  // Goods on due up to a long interval, then a miss on the due day, relearning the same day
  // and the days after.
  let state = null;
  let day = D;
  const answers = [];
  for (let i = 0; i < 6; ++i) {
    answers.push([day, 3]);
    state = model.step({ memoryState: state, rating: 3, elapsedDays: i === 0 ? 0 : day - answers[i - 1][0] });
    day += interval(state);
  }
  answers.push([day, 1], [day, 3], [day + 1, 3], [day + 3, 2], [day + 10, 3]);
  steps("lapse_then_relearn", answers);
}
steps("early_and_late", [[D, 3], [D + 1, 3], [D + 2, 3], [D + 900, 3], [D + 901, 1], [D + 5000, 2]]);
steps("day_zero_epoch", [[0, 3], [1, 3], [3, 1], [3, 3]]);
steps("again_each_day", [[D, 1], [D + 1, 1], [D + 2, 1], [D + 3, 1], [D + 4, 3]]);

// States the answers above rarely reach: the stability and difficulty bounds.
const nexts = [
  [0.001, 10, 0, 1], [0.001, 10, 0, 2], [0.001, 10, 0, 3], [0.001, 10, 1, 1], [0.001, 10, 1, 3],
  [0.001, 1, 100000, 3], [0.001, 1, 100000, 1], [36500, 1, 0, 3], [36500, 1, 0, 1], [36500, 1, 36500, 3],
  [36500, 1, 100000, 2], [36500, 1, 100000, 1], [36500, 10, 1, 1], [20000, 1.5, 20000, 3],
  [1, 1, 1, 3], [1, 1, 0, 3], [1.0000001, 1, 5, 3], [100, 10, 10, 1], [100, 10, 10, 2], [100, 10, 0, 1],
  [2.3065, 2.11810397, 5, 2], [5, 5, 1, 1], [5, 5, 1000, 1], [0.5, 7, 3, 3],
];
for (const [s, d, t, g] of nexts) {
  const next = model.step({ memoryState: { stability: s, difficulty: d }, rating: g, elapsedDays: t });
  row("next", s, d, t, g, next.stability, next.difficulty);
}

const curves = [
  [0.001, 0], [0.001, 1], [0.001, 100000], [1, 1], [2.3065, 2], [2.3065, 3], [10, 9], [10, 11], [36500, 0],
  [36500, 36500], [36500, 100000], [100, 1000], [5, 100000], [0.5, 7],
];
for (const [s, t] of curves) row("curve", s, t, model.forgettingCurve({ stability: s, difficulty: 5 }, t));

const intervals = [0.001, 0.5, 1, 1.4999, 1.5, 2.3065, 2.5, 10, 100.4, 100.6, 1000, 36499, 36500, 40000, 1e9];
for (const s of intervals) row("interval", s, interval({ stability: s, difficulty: 5 }));

process.stdout.write(out.join("\n") + "\n");
