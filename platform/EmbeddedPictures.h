#pragma once
// The program's pictures, compiled in as pixels when it is built (resources/tools/
// embed_pictures.cpp makes the table from the PNG files in resources/).
#include <cstdint>

namespace platform {

struct EmbeddedPicture {
    const char* name;  // what the program asks for: ":/glyphs/start.png"
    int width;
    int height;
    const std::uint32_t* pixels;  // premultiplied ARGB32, row after row
};

extern const EmbeddedPicture kEmbeddedPictures[];
extern const int kEmbeddedPictureCount;

}  // namespace platform
