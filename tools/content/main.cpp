// sevenlane_content: writes master tables and charts in the game's encrypted data-pair form.
//
//   sevenlane_content keygen  PRIVATE.pem PUBLIC.pem [BITS]
//   sevenlane_content pubkey  PRIVATE.pem PUBLIC.pem
//   sevenlane_content table   PRIVATE.pem IN.json OUT.json [--lower]   (writes OUT.json and OUT.c)
//   sevenlane_content onefile PRIVATE.pem IN.json OUT.plist [--lower]  (one-file chart form)
//   sevenlane_content dense   PRIVATE.pem CHART.json BUTTONS.json
//       the dense chart (DenseChart.h) as a chart table and its lanes as the button table
//   sevenlane_content song    PRIVATE.pem N CHART.json
//       the chart of the development content's song N (1 to 3, DenseChart.h) as a chart table
//   sevenlane_content pictures LIST ROOT
//       a plain PNG under ROOT for every "PATH WIDTH HEIGHT" line of LIST ('#' lines skipped);
//       PATH is relative and stays below ROOT
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ContentWriter.h"
#include "DenseChart.h"
#include "PngWriter.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: sevenlane_content keygen PRIVATE.pem PUBLIC.pem [BITS]\n"
                 "       sevenlane_content pubkey PRIVATE.pem PUBLIC.pem\n"
                 "       sevenlane_content table PRIVATE.pem IN.json OUT.json [--lower]\n"
                 "       sevenlane_content onefile PRIVATE.pem IN.json OUT.plist [--lower]\n"
                 "       sevenlane_content dense PRIVATE.pem CHART.json BUTTONS.json\n"
                 "       sevenlane_content song PRIVATE.pem N CHART.json\n"
                 "       sevenlane_content pictures LIST ROOT\n");
    return 2;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const std::string command = argv[1];
    if (command == "pictures") {
        if (argc != 4) return usage();
        std::string list, error;
        if (!readFile(argv[2], list)) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 1;
        }
        if (!content::writePictureList(list, argv[3], error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        return 0;
    }
    if (command == "keygen") {
        int bits = argc > 4 ? std::atoi(argv[4]) : 2048;
        content::KeyPair pair = content::generateKeyPair(bits);
        if (pair.privatePem.empty()) {
            std::fprintf(stderr, "key generation failed\n");
            return 1;
        }
        if (!content::writeFile(argv[2], pair.privatePem) || !content::writeFile(argv[3], pair.publicPem)) {
            std::fprintf(stderr, "cannot write the key files\n");
            return 1;
        }
        return 0;
    }
    std::string privatePem;
    if (!readFile(argv[2], privatePem)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    if (command == "pubkey") {
        std::string pub = content::publicPemOf(privatePem);
        if (pub.empty() || !content::writeFile(argv[3], pub)) {
            std::fprintf(stderr, "cannot derive or write the public key\n");
            return 1;
        }
        return 0;
    }
    if ((command != "table" && command != "onefile" && command != "dense" && command != "song") || argc < 5)
        return usage();
    content::ContentWriter writer(privatePem);
    if (!writer.valid()) {
        std::fprintf(stderr, "%s holds no usable private key\n", argv[2]);
        return 1;
    }
    if (command == "dense") {
        if (!writer.writeTable(argv[3], densechart::json()) || !writer.writeTable(argv[4], densechart::lanesJson())) {
            std::fprintf(stderr, "cannot write %s or %s\n", argv[3], argv[4]);
            return 1;
        }
        return 0;
    }
    if (command == "song") {
        const std::string song = argv[3];
        if (song.size() != 1 || song[0] < '1' || song[0] > char('0' + densechart::kContentSongs)) return usage();
        if (!writer.writeTable(argv[4], densechart::songJson(song[0] - '0'))) {
            std::fprintf(stderr, "cannot write %s\n", argv[4]);
            return 1;
        }
        return 0;
    }
    std::string plain;
    if (!readFile(argv[3], plain)) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    content::PairOptions options;
    options.upperCase = !(argc > 5 && std::string(argv[5]) == "--lower");
    bool ok = command == "table" ? writer.writeTable(argv[4], plain, options)
                                 : writer.writeOneFile(argv[4], plain, options);
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
