// The scheme of a server host setting. A host is written with "http://" or "https://" (in any
// letter case, with blanks around it ignored) or bare ("api.example.org:8080"); a bare host is
// reached over plain HTTP unless the server's TLS switch moves it to HTTPS. Any other scheme is
// no server host: the build refuses such a setting.
#pragma once

#include <string>
#include <string_view>

namespace hostscheme {

enum class Scheme { Bare, Http, Https, Other };

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

constexpr std::string_view trimmed(std::string_view host) {
    while (!host.empty() && isBlank(host.front())) host.remove_prefix(1);
    while (!host.empty() && isBlank(host.back())) host.remove_suffix(1);
    return host;
}

constexpr char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != prefix[i]) return false;
    return true;
}

// The scheme of the trimmed host.
constexpr Scheme schemeOf(std::string_view host) {
    host = trimmed(host);
    if (startsWithNoCase(host, "https://")) return Scheme::Https;
    if (startsWithNoCase(host, "http://")) return Scheme::Http;
    return host.find("://") == std::string_view::npos ? Scheme::Bare : Scheme::Other;
}

// The host without its blanks and its scheme ("HTTPS://h " -> "h"); an unknown scheme is kept.
constexpr std::string_view withoutScheme(std::string_view host) {
    host = trimmed(host);
    switch (schemeOf(host)) {
        case Scheme::Https: return host.substr(8);
        case Scheme::Http: return host.substr(7);
        default: return host;
    }
}

constexpr bool isServerHostSetting(std::string_view host) { return schemeOf(host) != Scheme::Other; }

// The one spelling of a host, as the build writes its own host settings (cmake/HostSettings.cmake):
// the blanks around it dropped, its scheme in lower case, no slash at its end, so that it meets a
// path (which begins with one) at exactly one; a folder (a resource URL, to which file names are
// added) ends in exactly one. A bare host stays bare and an empty one empty; another scheme is
// kept as written (isServerHostSetting tells it).
inline std::string spelt(std::string_view host, bool folder = false) {
    const Scheme scheme = schemeOf(host);
    std::string_view rest = withoutScheme(host);
    while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    std::string out = scheme == Scheme::Https ? "https://" : scheme == Scheme::Http ? "http://" : "";
    out += rest;
    if (folder && !out.empty()) out += '/';
    return out;
}

}  // namespace hostscheme
