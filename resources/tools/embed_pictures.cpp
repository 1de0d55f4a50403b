// Build tool: writes the program's PNG pictures into a C++ source as arrays of pixels, so
// that the program shows them without Qt's picture reader. The reader's first use looks
// through every image format plugin on the system before it decodes anything: most of a
// millisecond of start-up, before the first window, for a few small pictures.
//
//   embed_pictures OUT.cpp NAME=FILE.png [NAME=FILE.png ...]
//
// NAME is what the program asks for (":/glyphs/start.png"). The pixels are premultiplied
// ARGB32 words, written as numbers, so the source means the same on any byte order.
#include <QImage>
#include <QString>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: embed_pictures OUT.cpp NAME=FILE.png...\n");
        return 2;
    }
    std::ostringstream out;
    out << "// Made by embed_pictures from the program's PNG files when it is built.\n"
           "#include \"platform/EmbeddedPictures.h\"\n\n"
           "namespace platform {\n\nnamespace {\n";
    std::ostringstream table;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "embed_pictures: '%s' is not NAME=FILE\n", argv[i]);
            return 2;
        }
        const std::string name = arg.substr(0, eq);
        const std::string file = arg.substr(eq + 1);
        QImage image(QString::fromStdString(file), "PNG");
        if (image.isNull()) {
            std::fprintf(stderr, "embed_pictures: cannot read %s as PNG\n", file.c_str());
            return 1;
        }
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        out << "// " << name << "\nconst std::uint32_t pixels" << i << "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if ((y * image.width() + x) % 6 == 0) out << "\n   ";
                char word[16];
                std::snprintf(word, sizeof word, " 0x%08xu,", static_cast<unsigned>(line[x]));
                out << word;
            }
        }
        out << "\n};\n";
        table << "    {\"" << name << "\", " << image.width() << ", " << image.height() << ", pixels" << i
              << "},\n";
    }
    out << "}  // namespace\n\nconst EmbeddedPicture kEmbeddedPictures[] = {\n"
        << table.str() << "};\nconst int kEmbeddedPictureCount = " << (argc - 2)
        << ";\n\n}  // namespace platform\n";
    // Written whole or not at all, so a failed run never leaves half a source behind.
    const std::string path = argv[1];
    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << out.str();
        if (!f.flush()) {
            std::fprintf(stderr, "embed_pictures: cannot write %s\n", temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        return 1;
    }
    return 0;
}
