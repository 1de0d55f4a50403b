#pragma once
// The application's style: the desktop's own, except that the icons a widget asks for when it
// is made, and shows only in rare cases, are loaded when first drawn.
namespace platform {

// Wraps the application's style (the desktop's, or the one chosen with -style or
// QT_STYLE_OVERRIDE). Call once, after the Qt application exists and before any widget.
void InstallStyle();

}  // namespace platform
