#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace spn {

struct JsonSource;

// The identifiers of a build: app keys, ad unit and placement ids, store addresses. They are
// settings of the build, kept in the "identifiers" object of the build-settings files, never
// in code:
//     "identifiers": { "SecondaryInterstitialId": "...", "VersionCode": 3 }
// Secrets (the signing key's password) are never among them; whatever needs one reads it from
// the environment.
class BuildIdentifiers {
public:
    // Takes the "identifiers" object of a parsed file; values read later replace earlier ones.
    // Entries that are not strings or whole numbers are logged as warnings with file and line.
    // Returns how many entries it could not use.
    int Read(const JsonSource& source);

    bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
    // The value; "" and a warning naming the files read when no file sets it.
    std::string Get(std::string_view key) const;
    // A whole-number value (a version code); 0 and a warning when it is missing or not a number.
    int GetInt(std::string_view key) const;
    void Set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::string Sources() const;

    std::map<std::string, std::string, std::less<>> values_;
    std::vector<std::string> files_;  // as messages name them
};

}  // namespace spn
