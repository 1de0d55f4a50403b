#pragma once
// The program's four windows, created once in order: main, version, result, editor.
namespace forms {

// Sets the application title and creates the windows (the main window shown).
void CreateWindowSet();
// Destroys them, in reverse order. The question list is shared by the main window and the
// editor, so it goes with the last of them, whichever order they go in.
void DestroyWindowSet();

}  // namespace forms
