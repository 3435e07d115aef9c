// How much of a font file a process holds resident once FreeType has drawn some characters:
// the font's mapping in /proc/self/smaps after opening the face, then after rendering each
// distinct character of a UTF-8 text file once, only the `limit` lowest when given.
//
//   font_pages FONT_FILE FACE_INDEX PIXEL_SIZE TEXT_FILE [LIMIT]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

// Resident KiB of every mapping of `path`.
long ResidentKib(const std::string& path) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  long total = 0;
  while (std::getline(smaps, line)) {
    if (line.rfind("Rss:", 0) == 0) {
      if (inside) total += std::atol(line.c_str() + 4);
    } else if (line.find('-') != std::string::npos && line.find(':') > line.find(' ')) {
      inside = line.size() >= path.size() &&
               line.compare(line.size() - path.size(), path.size(), path) == 0;
    }
  }
  return total;
}

// The code points of a UTF-8 text above the blank, each once, in code-point order.
std::set<char32_t> CodePoints(const std::string& text) {
  std::set<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < text.size(); ++k)
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (point > 0x20) points.insert(point);
    i += length;
  }
  return points;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: font_pages FONT_FILE FACE_INDEX PIXEL_SIZE TEXT_FILE [LIMIT]\n");
    return 2;
  }
  const std::string font = argv[1];
  std::ifstream in(argv[4], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const long limit = argc > 5 ? std::atol(argv[5]) : -1;

  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, font.c_str(), std::atol(argv[2]), &face)) {
    std::fprintf(stderr, "font_pages: cannot open %s\n", font.c_str());
    return 1;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::atoi(argv[3])));
  const long opened = ResidentKib(font);
  long drawn = 0;
  for (char32_t point : CodePoints(text)) {
    if (limit >= 0 && drawn >= limit) break;
    const FT_UInt glyph = FT_Get_Char_Index(face, point);
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT)) continue;
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    ++drawn;
  }
  std::printf("%ld characters drawn: %ld KiB of the font resident (%ld KiB once opened)\n", drawn,
              ResidentKib(font), opened);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
