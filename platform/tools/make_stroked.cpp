// SPDX-License-Identifier: MIT
// Build tool: turns a Hershey font (.jhf, characters 32 to 126 in order) into stroke tables in C++.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Each record's strokes go into one shared point list, and its glyph keeps only its side bounds
// and its slice of that list. Nothing is written until all 95 glyphs have been read.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_stroked FONT.jhf OUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "make_stroked: cannot open %s\n", argv[1]);
    return 1;
  }
  struct glyph {
    int left, right;
    size_t first, count;
  };
  std::vector<glyph> glyphs;
  std::vector<std::pair<int, int>> points;  // (-50, -50) lifts the pen
  std::string record;
  while (std::getline(in, record) && glyphs.size() < 95) {
    // Eight header columns and the first pair need ten characters; shorter lines, blank ones
    // included, are skipped.
    if (record.size() < 10) continue;
    // The count includes the pair of side bounds, so a count of 9 gives 8 points.
    int pairs = std::stoi(record.substr(5, 3));
    std::string body = record.substr(8);
    while (body.size() < size_t(pairs) * 2 && std::getline(in, record)) body += record;
    // Coordinates are letters measured from R: M gives -5, W gives 5. The slice starts at the
    // list's present end, so this must precede the pushes.
    glyph g{body[0] - 'R', body[1] - 'R', points.size(), 0};
    for (int i = 1; i < pairs; ++i) {
      char cx = body[2 * i], cy = body[2 * i + 1];
      if (cx == ' ' && cy == 'R')
        points.push_back({-50, -50});
      else
        points.push_back({cx - 'R', cy - 'R'});
    }
    g.count = points.size() - g.first;
    glyphs.push_back(g);
  }
  // Characters 32 to 126 make 95, the size of the table written below.
  if (glyphs.size() != 95) {
    std::fprintf(stderr, "make_stroked: %s holds %zu glyphs, not 95\n", argv[1], glyphs.size());
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Generated at build time from " << argv[1] << "; not to be edited.\n"
      << "#include \"platform/picture/stroked.h\"\nnamespace pastolovina::platform {\n"
      << "const stroked_point stroked_points[] = {\n";
  for (auto [x, y] : points) out << "  {" << x << ", " << y << "},\n";
  out << "};\nconst stroked_glyph stroked_glyphs[95] = {\n";
  for (const glyph& g : glyphs)
    out << "  {" << g.left << ", " << g.right << ", " << g.first << ", " << g.count << "},\n";
  out << "};\n}  // namespace pastolovina::platform\n";
  return out ? 0 : 1;
}
