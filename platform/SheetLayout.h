#pragma once
// A question sheet on paper: the questions numbered under the title and a line for the
// pupil's name, date and score, each with its choices ア イ ウ エ; then, on pages of their
// own, the answer key in two columns; the page number at the foot of every page.
//
// A question is never split across pages unless it is taller than a page; then it goes on
// over the next page line by line, so nothing is ever cut off. The pages are laid out twice:
// once to count them (for the "1 / 3" at the foot), once to paint them.
#include <cstdint>
#include <functional>

#include "questions/QuestionSheet.h"

class QPagedPaintDevice;
class QPainter;

namespace platform {

// Told how many steps of the total are done; false stops the work.
using SheetProgress = std::function<bool(int64_t done, int64_t total)>;

struct SheetReport {
    bool finished = false;  // false: stopped through the progress
    int32_t pages = 0;
    int32_t questionsPlaced = 0;  // questions painted whole, every line of them
    int32_t keyRowsPlaced = 0;
    // Lines that reach beyond the printable area: only a single line taller than a page
    // could (text at a size no sheet uses), and it is then painted as far as it goes.
    int32_t linesOutside = 0;
};

// Paints the sheet with `painter`, begun on `device`, whose page size and margins are set;
// every page but the first is begun here. The painter is left begun, for the caller to end
// (or to abort a print it stopped).
SheetReport PaintSheet(const questions::QuestionSheet& sheet, QPagedPaintDevice& device, QPainter& painter,
                       const SheetProgress& progress);

}  // namespace platform
