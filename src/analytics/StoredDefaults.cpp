/*
 * Reads the Measurement Protocol client's stored values back from QSettings and turns each
 * QVariant into the form StoredDefaults holds. A value of any type other than the one expected
 * becomes nullopt rather than an error. Texts, dictionaries and switches each have their own
 * converter, and dictionary entries go through the same scalar conversion as everything else.
 * readStoredDefaults reads the six keys one by one, so one bad entry leaves the others as they
 * are.
 */
#include "analytics/StoredDefaults.h"

#include "analytics/GA4MPClient.h"

#include <QSettings>
#include <QVariant>
#include <limits>

namespace analytics {

namespace {

// Maps one stored scalar to a ParameterValue by its type id, and every signed integer width
// becomes int64. Nothing here yields NullMarker: a stored null is not a known type id, so it is
// dropped.
std::optional<ParameterValue> valueFromVariant(const QVariant& variant) {
    switch (variant.typeId()) {
    case QMetaType::QString:
        return variant.toString().toStdString();
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        return static_cast<std::int64_t>(variant.toLongLong());
    case QMetaType::ULong:
    // An unsigned value above the int64 maximum, such as 2^63, becomes a double instead of
    // wrapping to a negative number; past 2^53 it is no longer exact.
    case QMetaType::ULongLong: {
        const qulonglong number = variant.toULongLong();
        if (number <= static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
            return static_cast<std::int64_t>(number);
        }
        return static_cast<double>(number);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return variant.toDouble();
    default:
        return std::nullopt;
    }
}

// A stored dictionary; entries of a kind no event can carry (lists, dates, data,
// nested dictionaries) are left out rather than sent as something else.
std::optional<Parameters> dictionaryFromVariant(const QVariant& variant) {
    QVariantMap map;
    // A map and a hash are both accepted. Hash entries are copied into a QVariantMap, and keys in
    // the hash are already unique, so no entry overwrites another.
    if (variant.typeId() == QMetaType::QVariantMap) {
        map = variant.toMap();
    } else if (variant.typeId() == QMetaType::QVariantHash) {
        const QVariantHash hash = variant.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it) {
            map.insert(it.key(), it.value());
        }
    } else {
        return std::nullopt;
    }
    Parameters parameters;
    for (auto it = map.begin(); it != map.end(); ++it) {
        // Entries that valueFromVariant refuses, such as a nested list, are skipped and their
        // siblings are kept.
        if (auto value = valueFromVariant(it.value())) {
            parameters.emplace(it.key().toStdString(), std::move(*value));
        }
    }
    // A stored dictionary whose entries were all dropped still gives an empty Parameters, not
    // nullopt, so it stays distinct from a key that is absent.
    return parameters;
}

std::optional<std::string> textFromVariant(const QVariant& variant) {
    // Only a real QString counts; a stored number is not turned into text.
    if (variant.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return variant.toString().toStdString();
}

// Only the exact words count; "TRUE", "1" or a stored boolean do not.
std::optional<bool> switchFromVariant(const QVariant& variant) {
    // A nullopt text compares unequal to both words, so a non-text value falls through to nullopt.
    const auto text = textFromVariant(variant);
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

} // namespace

// An absent key gives an invalid QVariant, which every converter turns into nullopt.
StoredDefaults readStoredDefaults(const QSettings& settings) {
    StoredDefaults stored;
    stored.deviceID = textFromVariant(settings.value(GA4MPClient::defaultsKeyDeviceID));
    stored.userID = textFromVariant(settings.value(GA4MPClient::defaultsKeyUserID));
    stored.userProperties =
        dictionaryFromVariant(settings.value(GA4MPClient::defaultsKeyUserProperties));
    stored.defaultParameters =
        dictionaryFromVariant(settings.value(GA4MPClient::defaultsKeyDefaultParameters));
    stored.analyticsCollectionEnabled =
        switchFromVariant(settings.value(GA4MPClient::defaultsKeyAnalyticsCollectionEnabled));
    stored.nonPersonalizedAds =
        switchFromVariant(settings.value(GA4MPClient::defaultsKeyNonPersonalizedAds));
    return stored;
}

} // namespace analytics
