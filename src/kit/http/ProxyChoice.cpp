#include "kit/http/ProxyChoice.h"

#include "kit/http/Libproxy.h"
#include "kit/http/PacFileCheck.h"

#include <QUrl>

namespace kit {

std::string routeKey(const std::string& url) {
    const QUrl parsed(QString::fromStdString(url));
    const QString scheme = parsed.scheme().toLower();
    const int port = parsed.port(scheme == QLatin1String("https") ? 443 : 80);
    return (scheme + QLatin1String("://") + parsed.host(QUrl::FullyEncoded) + QLatin1Char(':') +
            QString::number(port))
        .toStdString();
}

ProxyChoice::ProxyChoice(Resolver resolver, DirectCheck directCheck)
    : resolver_(std::move(resolver)), directCheck_(std::move(directCheck)) {}

const std::shared_ptr<ProxyChoice>& ProxyChoice::shared() {
    // Never destroyed: transfers may still ask as the process ends.
    static const auto* const choice = new std::shared_ptr<ProxyChoice>(
        std::make_shared<ProxyChoice>(&askLibproxy, PacFileCheck{}));
    return *choice;
}

void ProxyChoice::setFixedProxy(std::optional<ProxyAddress> proxy) {
    std::lock_guard lock(mutex_);
    fixed_ = std::move(proxy);
}

void ProxyChoice::setDefaultCredentials(ProxyCredentials credentials) {
    std::lock_guard lock(mutex_);
    defaultCredentials_ = std::move(credentials);
}

void ProxyChoice::remember(const std::string& endpoint, ProxyCredentials credentials) {
    std::lock_guard lock(mutex_);
    signIns_[endpoint] = std::move(credentials);
}

std::optional<ProxyCredentials> ProxyChoice::credentialsFor(const ProxyAddress& proxy) const {
    std::lock_guard lock(mutex_);
    if (const auto found = signIns_.find(proxy.endpoint()); found != signIns_.end()) {
        return found->second;
    }
    if (proxy.user) {
        return ProxyCredentials{*proxy.user, proxy.password};
    }
    return defaultCredentials_;
}

void ProxyChoice::setLog(std::function<void(const std::string&)> log) {
    std::vector<std::string> waiting;
    {
        std::lock_guard lock(mutex_);
        log_ = log;
        waiting.swap(unlogged_);
    }
    if (log) {
        for (const auto& message : waiting) {
            log(message);
        }
    }
}

void ProxyChoice::log(const std::string& message) const {
    std::function<void(const std::string&)> log;
    {
        std::lock_guard lock(mutex_);
        log = log_;
        if (!log) {
            // Said before the program had its log: kept for it.
            unlogged_.push_back(message);
            return;
        }
    }
    log(message);
}

std::optional<ProxyRoute> ProxyChoice::routeFor(const std::string& url) {
    const std::string key = routeKey(url);
    {
        std::lock_guard lock(mutex_);
        if (fixed_) {
            return ProxyRoute{*fixed_};
        }
        if (const auto found = routes_.find(key); found != routes_.end()) {
            return found->second;
        }
    }
    std::lock_guard resolving(resolving_);
    {
        // Another thread may have asked while this one waited.
        std::lock_guard lock(mutex_);
        if (const auto found = routes_.find(key); found != routes_.end()) {
            return found->second;
        }
    }
    auto route = resolver_ ? resolver_(url) : std::nullopt;
    // Only a choice the system's settings made is worth a line: without one the
    // transfer goes as the proxy variables say, and a request sent while the
    // application closes (the quit event) must not write after the log's last line.
    if (route) {
        log("Proxies for " + key + ": " + describeRoute(*route));
    } else if (!directFailure_) {
        // Written only under resolving_, read under mutex_ too.
        auto failure = directCheck_ ? directCheck_() : std::nullopt;
        if (failure) {
            log(failure->description());
        }
        std::lock_guard lock(mutex_);
        directFailure_ = std::move(failure);
    }
    std::lock_guard lock(mutex_);
    routes_.emplace(key, route);
    return route;
}

std::optional<ProxyFailure> ProxyChoice::failureFor(const std::string& url) const {
    std::lock_guard lock(mutex_);
    if (fixed_ || !directFailure_) {
        return std::nullopt;
    }
    const auto found = routes_.find(routeKey(url));
    if (found == routes_.end() || found->second) {
        return std::nullopt;
    }
    return *directFailure_;
}

void ProxyChoice::forgetRoutes() {
    std::lock_guard lock(mutex_);
    // The direct check stays: it is about the desktop's settings, not the
    // network (and it is written while a resolver runs, under the other lock).
    routes_.clear();
}

void ProxyChoice::noteCarried(const std::string& url, const std::optional<ProxyAddress>& way) {
    const std::string key = routeKey(url);
    const std::string name = way ? "the proxy " + way->displayName() : std::string("no proxy");
    {
        std::lock_guard lock(mutex_);
        auto& last = carried_[key];
        if (last == name) {
            return;
        }
        last = name;
    }
    log("Connected to " + key + " through " + name);
}

} // namespace kit
