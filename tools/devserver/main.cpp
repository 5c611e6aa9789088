// sevenlane_devserver: the development game server and its profile.
//
//   sevenlane_devserver serve --key PRIVATE.pem [--port-file FILE] [--year-old]
//       serves on 127.0.0.1 at a free port, prints "listening on http://127.0.0.1:PORT" and then
//       one line per request, until SIGINT or SIGTERM; --port-file also writes the port there;
//       --year-old answers as the server of the year-old player (its friends and requests)
//   sevenlane_devserver profile --home DIR --assets DIR [--ended-cheer-events] [--year-old
//                               [--board-messages N]]
//       prepares a returning player's writable directory (DevProfile.h) in a new or empty folder
//       (a used one is refused, naming what it holds), its days in the game's zone (UTC+9)
//       whatever the machine's; --ended-cheer-events
//       makes it a player who took part in the content's ended cheer ranking events (the tour's
//       result pop-up at the home); --year-old a player of a year at the game's own limits
//       (990 cards, 10,000 messages on the team board, ...; serve it with --year-old);
//       --board-messages N puts N messages on its board in place of 10,000
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "DevProfile.h"
#include "DevServer.h"
#include "platform/UserDefault.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: sevenlane_devserver serve --key PRIVATE.pem [--port-file FILE] [--year-old]\n"
                 "       sevenlane_devserver profile --home DIR --assets DIR [--ended-cheer-events] [--year-old\n"
                 "                                   [--board-messages N]]\n");
    return 2;
}

bool flag(int argc, char** argv, const char* name) {
    for (int i = 2; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

bool option(int argc, char** argv, const char* name, std::string& value) {
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) {
            value = argv[i + 1];
            return true;
        }
    return false;
}

int serve(const std::string& keyPath, const std::string& portFile, bool yearOld) {
    std::ifstream in(keyPath, std::ios::binary);
    std::string pem((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (pem.empty()) {
        std::fprintf(stderr, "sevenlane_devserver: cannot read %s\n", keyPath.c_str());
        return 1;
    }
    // The signals are taken by sigwait below, on this thread only.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    devserver::DevServer::Options options;
    options.privateKeyPem = pem;
    options.yearOld = yearOld;
    options.onLog = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    devserver::DevServer server(options);
    if (!server.writer().valid()) {
        std::fprintf(stderr, "sevenlane_devserver: %s holds no usable private key\n", keyPath.c_str());
        return 1;
    }
    std::printf("listening on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    if (!portFile.empty()) {
        std::ofstream out(portFile + ".tmp");
        out << server.port() << "\n";
        out.close();
        std::rename((portFile + ".tmp").c_str(), portFile.c_str());
    }
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "serve") {
        std::string key, portFile;
        if (!option(argc, argv, "--key", key)) return usage();
        option(argc, argv, "--port-file", portFile);
        return serve(key, portFile, flag(argc, argv, "--year-old"));
    }
    if (command == "profile") {
        std::string home, assets, error;
        if (!option(argc, argv, "--home", home) || !option(argc, argv, "--assets", assets)) return usage();
        devserver::ProfileOptions profile;
        profile.endedCheerEvents = flag(argc, argv, "--ended-cheer-events");
        profile.yearOld = flag(argc, argv, "--year-old");
        std::string messages;
        if (option(argc, argv, "--board-messages", messages)) {
            char* end = nullptr;
            const long n = std::strtol(messages.c_str(), &end, 10);
            if (!profile.yearOld || end == messages.c_str() || *end != '\0' || n < 1 || n > 1000000) return usage();
            profile.boardMessages = static_cast<int>(n);
        }
        if (!devserver::profileFolderIsFree(home, error) || !devserver::prepareProfile(home, assets, error, profile)) {
            std::fprintf(stderr, "sevenlane_devserver: %s\n", error.c_str());
            return 1;
        }
        // The settings store closed, its log checkpointed into its file: the profile is left as
        // plain files (the player database closes itself at the process's end).
        engine::UserDefault::closeForRestart();
        return 0;
    }
    return usage();
}
