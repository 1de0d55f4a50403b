#pragma once
// The colours the windows name. Turned into screen colours by ToQColor (QtText.h); the last
// three follow the desktop's palette.
namespace platform {

enum class Color { Black, Navy, Red, Green, Teal, Purple, Blue, Aqua, BtnFace, WindowText, Window };

}  // namespace platform
