// Reads a zip archive back with Python's zipfile module, so that the tests
// judge our archives by a reader that shares no code with the writer. The
// test target defines ROL_PYTHON3 as the interpreter's path.
#pragma once

#include "support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace rol::test {

struct ZipEntry {
    int compression = -1; // 0 stored, 8 deflated
    std::string data;
};

struct ZipListing {
    bool bOpened = false; // the reader accepted the file as a zip archive
    bool bIntact = false; // every entry's CRC matched
    std::map<std::string, ZipEntry> entries;
    std::string order; // entry names in archive order, one per line
};

inline int hexDigit(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Lists every entry of the archive with its compression method and content.
inline ZipListing readZipArchive(const std::string &archivePath)
{
    TempDir work;
    const std::string script = work.file("read.py");
    const std::string output = work.file("out.txt");
    {
        std::ofstream py(script);
        py << "import sys, zipfile\n"
              "out = open(sys.argv[2], 'w')\n"
              "try:\n"
              "    z = zipfile.ZipFile(sys.argv[1])\n"
              "except Exception:\n"
              "    out.write('NOZIP\\n')\n"
              "    sys.exit(0)\n"
              "out.write('OK\\n' if z.testzip() is None else 'BAD\\n')\n"
              "for i in z.infolist():\n"
              "    out.write('%s\\t%d\\t%s\\n' % (i.filename.encode('utf-8').hex(), i.compress_type,\n"
              "                               z.read(i).hex()))\n";
    }
    const std::string command =
        std::string("\"") + ROL_PYTHON3 + "\" \"" + script + "\" \"" + archivePath + "\" \"" + output + "\"";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("the zip reader did not run: " + command);

    auto unhex = [](const std::string &hex) {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<char>(hexDigit(hex[i]) * 16 + hexDigit(hex[i + 1])));
        return bytes;
    };

    ZipListing listing;
    std::ifstream in(output);
    std::string status;
    std::getline(in, status);
    if (status == "NOZIP")
        return listing;
    listing.bOpened = true;
    listing.bIntact = status == "OK";
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name, method, data;
        std::getline(fields, name, '\t');
        std::getline(fields, method, '\t');
        std::getline(fields, data, '\t');
        const std::string entryName = unhex(name);
        listing.entries[entryName] = ZipEntry{std::stoi(method), unhex(data)};
        listing.order += entryName + "\n";
    }
    return listing;
}

} // namespace rol::test
