// SPDX-License-Identifier: MIT
// Build tool: makes the page in one file, for the disk (file://) and for frames sandboxed
// without an origin, where the browser fetches nothing. It takes the site's index.html
// and puts the program into it in place of the page's script of the program (which the
// site names by its contents, pastolovina.HASH.js): pastolovina.js and pastolovina.wasm
// as the linker made them, each gzip-compressed
// and written in a base-85 alphabet that HTML leaves alone inside a data <script>, with a
// loader that unpacks them (DecompressionStream) and hands the module its wasm bytes. The
// manifest and the service worker are left out; the icon and any other script the page
// names (a file beside index.html) are inlined.
// Usage: make_single INDEX.html PROGRAM.js PROGRAM.wasm ICON.png OUT.html
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string gzip(const std::string& data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib: deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// 85 printable ASCII characters without < & ' " \ and `: nothing in them can end the
// <script> element or needs escaping. The loader holds the same alphabet.
const std::string& alphabet() {
  static const std::string a = [] {
    std::string s;
    for (char c = '!'; c <= '~' && s.size() < 85; ++c)
      if (std::string("<&'\"\\`").find(c) == std::string::npos) s += c;
    return s;
  }();
  return a;
}

// Four bytes as five digits, most significant first; a last group of n < 4 bytes is
// padded with zeros and written as n + 1 digits.
std::string base85(const std::string& bytes) {
  const std::string& a = alphabet();
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 4) {
    const std::size_t n = std::min<std::size_t>(4, bytes.size() - i);
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k)
      v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    char digits[5];
    for (int k = 4; k >= 0; --k) digits[k] = a[v % 85], v /= 85;
    out.append(digits, n + 1);
  }
  return out;
}

std::string base64(const std::string& bytes) {
  static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t v = 0;
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? a[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Every <script src="NAME"></script> left becomes the script itself; "</script" inside
// it is written "<\/script", which means the same in JavaScript's strings and patterns.
void inline_scripts(std::string& page, const std::string& folder) {
  const std::string open = "<script src=\"", close = "\"></script>";
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
    const std::size_t end = page.find(close, at + open.size());
    if (end == std::string::npos) throw std::runtime_error("a <script src= without its end");
    const std::string name = page.substr(at + open.size(), end - at - open.size());
    if (name.empty() || name.find('/') != std::string::npos || name.find(':') != std::string::npos)
      throw std::runtime_error("a script not beside index.html: " + name);
    std::string code = read_file((folder + "/" + name).c_str());
    for (std::size_t i = code.find("</script"); i != std::string::npos; i = code.find("</script", i + 2))
      code.replace(i, 2, "<\\/");
    const std::string script = "<script>\n" + code + "\n</script>";
    page.replace(at, end + close.size() - at, script);
    at += script.size();
  }
}

void replace(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("index.html has no " + from);
  text.replace(at, from.size(), to);
}

// The page's element loading the program's script: <script src="STEM.js"></script>, or
// the site's STEM.NAME.js, NAME without a slash or a quote.
void replace_program_script(std::string& page, const std::string& stem, const std::string& by) {
  const std::string open = "<script src=\"" + stem + ".", close = ".js\"></script>";
  const std::size_t at = page.find(open);
  if (at == std::string::npos) throw std::runtime_error("index.html loads no " + stem + " script");
  const std::size_t end = page.find(close, at + open.size() - 1);
  if (end == std::string::npos || page.find_first_of("/\"", at + open.size()) < end)
    throw std::runtime_error("index.html's " + stem + " script is not beside it");
  page.replace(at, end + close.size() - at, by);
}

std::string stem_of(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".js") == 0) name.resize(name.size() - 3);
  return name;
}

// Defines Pastolovina(options) before the page's own script calls it: the call unpacks
// the program, runs it at the top level and starts it with the wasm bytes.
std::string loader(const std::string& js, const std::string& wasm) {
  std::ostringstream s;
  s << "<script type=\"text/plain\" id=\"program-js\">" << base85(gzip(js)) << "</script>\n"
    << "<script type=\"text/plain\" id=\"program-wasm\">" << base85(gzip(wasm)) << "</script>\n"
    << "<script>\n'use strict';\n"
    << "// The program inside this file, unpacked when the page starts it.\n"
    << "window.Pastolovina = options => {\n"
    << "  const digits = '" << alphabet() << "';\n"
    << "  const unpack = async id => {\n"
    << "    const text = document.getElementById(id).textContent.trim(), n = text.length;\n"
    << "    const out = new Uint8Array(Math.floor(n / 5) * 4 + Math.max(0, n % 5 - 1));\n"
    << "    for (let i = 0, o = 0; i < n; i += 5) {\n"
    << "      let v = 0;\n"
    << "      for (let k = 0; k < 5; ++k) v = v * 85 + (i + k < n ? digits.indexOf(text[i + k]) : 84);\n"
    << "      for (let k = 0; k < 4 && o < out.length && k < Math.min(4, n - i - 1); ++k) out[o++] = (v >>> (24 - 8 * k)) & 255;\n"
    << "    }\n"
    << "    const stream = new Blob([out]).stream().pipeThrough(new DecompressionStream('gzip'));\n"
    << "    return new Uint8Array(await new Response(stream).arrayBuffer());\n"
    << "  };\n"
    << "  Promise.all([unpack('program-js'), unpack('program-wasm')]).then(([js, wasm]) => {\n"
    << "    (0, eval)(new TextDecoder().decode(js));\n"
    << "    window.Pastolovina(Object.assign({}, options, {wasmBinary: wasm}));\n"
    << "  }).catch(e => { document.body.insertAdjacentText('afterbegin', 'The game cannot start here: ' + e); });\n"
    << "};\n"
    << "</script>";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: make_single INDEX.html PROGRAM.js PROGRAM.wasm ICON.png OUT.html\n");
    return 2;
  }
  try {
    std::string page = read_file(argv[1]);
    const std::string js = read_file(argv[2]), wasm = read_file(argv[3]), icon = read_file(argv[4]);
    replace(page, "<link rel=\"manifest\" href=\"manifest.webmanifest\">\n", "");
    replace(page, "<link rel=\"apple-touch-icon\" href=\"icon-192.png\">\n", "");  // no home screen from a file
    replace(page, "<script src=\"offline.js\"></script>\n", "");
    replace(page, "href=\"favicon.png\"", "href=\"data:image/png;base64," + base64(icon) + "\"");
    replace_program_script(page, stem_of(argv[2]), loader(js, wasm));
    inline_scripts(page, folder_of(argv[1]));
    std::ofstream out(argv[5], std::ios::binary);
    out << page;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[5]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_single: %s\n", e.what());
    return 1;
  }
  return 0;
}
