#pragma once
// The question editor's tests: a question file whose lines name themselves, and a fixture that
// opens it through the editor's own Open button and reads back the lines, fields and names.
#include <initializer_list>
#include <string>

#include "support/Act.h"
#include "support/Lines.h"
#include "support/WindowSetTest.h"

namespace editor {

// A header (title "T", weight line as given) and `records` records whose lines name
// themselves: record k is "k.0" .. "k.5".
inline Lines SetLines(int records, const std::string& weight = "") {
    Lines lines{"T", "h1", "h2", "h3", weight, "h5", "h6"};
    for (int k = 0; k < records; ++k)
        for (int j = 0; j < 6; ++j) lines.push_back(std::to_string(k) + "." + std::to_string(j));
    return lines;
}

class EditorTest : public WindowSetTest {
protected:
    // Opens a file with these lines through the editor's own Open button, in the editor's
    // window on screen (the user types into its fields afterwards).
    std::string Open(const Lines& lines) {
        Form1->Show();
        const std::string path = TempDir() + "/set.kqb";
        WriteFile(path, Joined(lines));
        fake().dialogAnswers.push_back(DialogPath(path));
        Click(Form1->BitBtn2);
        return path;
    }

    static Lines Bank() { return linesOf(*Form1->GetEditBank()); }

    static Lines Fields() {
        TForm1& e = *Form1;
        return {e.Edit1.Text(), e.Edit2.Text(), e.Edit3.Text(), e.Edit4.Text(),
                e.Edit5.Text(), e.Edit6.Text(), e.Edit7.Text()};
    }

    static Lines FieldNames() {
        TForm1& e = *Form1;
        return {e.Label5.Caption(), e.Label6.Caption(), e.Label7.Caption(), e.Label8.Caption()};
    }

    static void TypeGroup(const Lines& six) {
        TForm1& e = *Form1;
        TypeInto(e.Edit2, six[0]);
        TypeInto(e.Edit3, six[1]);
        TypeInto(e.Edit4, six[2]);
        TypeInto(e.Edit5, six[3]);
        TypeInto(e.Edit6, six[4]);
        TypeInto(e.Edit7, six[5]);
    }

    static Lines HeaderNames() { return {"FontSize", "Font", "Time", "BorR"}; }
    static Lines RecordNames() { return {S("ヒント"), S("問 題"), S("正 答"), S("誤答1")}; }
};

// Runs editor commands named by letters: N next, P previous, L last.
inline void Press(const std::string& keys) {
    for (char k : keys) {
        if (k == 'N') Click(Form1->BitBtn4);
        if (k == 'P') Click(Form1->BitBtn8);
        if (k == 'L') Click(Form1->BitBtn7);
    }
}

// Six record lines to type, and several groups of lines as one.
inline const Lines kAbcdef{"a", "b", "c", "d", "e", "f"};

inline Lines Concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace editor
