#include "kit/http/Libproxy.h"

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace kit {

namespace {

// libproxy's functions and the one factory of the process. A factory that is
// freed unloads its modules, and the PAC runner's JavaScript engine does not
// survive that: it is made once and kept.
struct Libproxy {
    void* factory = nullptr;
    char** (*getProxies)(void*, const char*) = nullptr;
    void (*freeProxies)(char**) = nullptr;
    std::mutex mutex;

    // nullptr when libproxy is not installed.
    static Libproxy* load() {
        static Libproxy* const loaded = []() -> Libproxy* {
            void* handle = dlopen("libproxy.so.1", RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) {
                return nullptr;
            }
            const auto factoryNew =
                reinterpret_cast<void* (*)()>(dlsym(handle, "px_proxy_factory_new"));
            auto* library = new Libproxy;
            library->getProxies = reinterpret_cast<char** (*)(void*, const char*)>(
                dlsym(handle, "px_proxy_factory_get_proxies"));
            library->freeProxies =
                reinterpret_cast<void (*)(char**)>(dlsym(handle, "px_proxy_factory_free_proxies"));
            if (factoryNew != nullptr) {
                library->factory = factoryNew();
            }
            if (library->factory == nullptr || !library->getProxies || !library->freeProxies) {
                return nullptr;
            }
            return library;
        }();
        return loaded;
    }
};

} // namespace

std::optional<ProxyRoute> askLibproxy(const std::string& url) {
    Libproxy* library = Libproxy::load();
    if (library == nullptr) {
        return std::nullopt;
    }
    std::vector<std::string> answers;
    {
        std::lock_guard lock(library->mutex);
        char** proxies = library->getProxies(library->factory, url.c_str());
        if (proxies == nullptr) {
            return std::nullopt;
        }
        for (char** entry = proxies; *entry != nullptr; ++entry) {
            answers.emplace_back(*entry);
        }
        library->freeProxies(proxies);
    }
    ProxyRoute route = routeFromAnswers(answers);
    // libproxy 0.4 does not read all_proxy, which curl does: its plain
    // "direct" leaves the choice to curl's reading of the variables.
    if (route.empty() || route == ProxyRoute{std::nullopt}) {
        return std::nullopt;
    }
    return route;
}

ProxyRoute routeFromAnswers(const std::vector<std::string>& answers) {
    ProxyRoute route;
    for (const auto& answer : answers) {
        // libproxy names a PAC file it could not run as "pac+http://…"; such
        // entries, like any other that is no proxy, are passed over.
        auto parsed = ProxyAddress::parse(answer);
        if (parsed && std::ranges::find(route, *parsed) == route.end()) {
            route.push_back(std::move(*parsed));
        }
    }
    return route;
}

} // namespace kit
