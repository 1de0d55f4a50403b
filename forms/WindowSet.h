#pragma once
// The program's windows, created once in order: main, version, result, editor; the history
// and question sheet windows when first asked for. The window set owns what they share (the
// open document, the round, the study history) and wires them: a window that opens another
// does it through what the window set hands it.

namespace forms {

// Sets the application title and creates the windows (the main window shown).
void CreateWindowSet();
// Destroys them, in reverse order, and then what they shared.
void DestroyWindowSet();

}  // namespace forms
