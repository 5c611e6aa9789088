// A benchmark's game server in this process: an httplib server listening on a free loopback port
// on a thread of its own, with every server address of the game pointed at it.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/Manager.h"

namespace benchserver {

// Starts server (its routes set already) on a free port of 127.0.0.1 in thread, waits until it
// listens and points the game's API, resource and web hosts at it; answers its address.
inline std::string serveAndPointTheGameAtIt(httplib::Server& server, std::thread& thread) {
    server.set_tcp_nodelay(true);
    const int port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    Manager::setEnvHostsOverride(url, url + "/res/", url + "/web");
    return url;
}

}  // namespace benchserver
