#pragma once
// The program's four windows, created once in order: main, version, result, editor.
namespace app {

// Sets the application title and creates the windows (the main window shown).
void CreateWindowSet();
// Destroys them, in reverse order (the main window's destroy handler frees its list).
void DestroyWindowSet();

}  // namespace app
