/*
 * Decides whether a bundle link stays inside the bundle. It walks the target text part by part
 * from the link's folder, and puts the target of any bundle link met on the way in place of that
 * link's name.
 */
#include "engine/signature/BundleLinks.h"

#include "engine/signature/EntryNames.h"

#include <deque>

namespace engine {

namespace {

// Real bundles chain a few links (Versions/Current); more than this is a loop.
constexpr int linkHopLimit = 40;

} // namespace

std::optional<std::string> linkFault(const Manifest& sorted, const ManifestEntry& link) {
    if (link.target.empty()) {
        return "is a link without a target";
    }
    if (link.target.front() == '/') {
        return "is a link with an absolute target";
    }
    std::vector<std::string> folder;
    for (auto part : pathComponents(link.path)) {
        folder.emplace_back(part);
    }
    folder.pop_back();
    std::deque<std::string> pending;
    for (auto part : pathComponents(link.target)) {
        pending.emplace_back(part);
    }
    int hops = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") {
            continue;
        }
        // Going up from an empty folder means going above the bundle's root: link a/l with target
        // ../../x drops a, then has nothing left to drop.
        if (part == "..") {
            if (folder.empty()) {
                return "is a link that leads outside the bundle";
            }
            folder.pop_back();
            continue;
        }
        folder.push_back(std::move(part));
        std::string here;
        for (const auto& name : folder) {
            here += here.empty() ? name : "/" + name;
        }
        const ManifestEntry* entry = findEntry(sorted, here);
        if (!entry || entry->kind != ManifestEntry::Kind::link) {
            continue;
        }
        // Each link expanded counts as a hop; without the limit, a -> b with b -> a would loop
        // forever.
        if (++hops > linkHopLimit) {
            return "is a link in a loop of links";
        }
        if (entry->target.empty() || entry->target.front() == '/') {
            return "is a link that leads outside the bundle";
        }
        // The link's own name leaves folder, and its target's parts go to the front of pending in
        // their order, so they resolve from the link's folder before the rest of the path.
        folder.pop_back();
        const auto next = pathComponents(entry->target);
        for (auto part = next.rbegin(); part != next.rend(); ++part) {
            pending.emplace_front(*part);
        }
    }
    return std::nullopt;
}

} // namespace engine
