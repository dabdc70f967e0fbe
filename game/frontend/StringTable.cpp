/*
 * Loads the string table once, in the constructor, and answers lookups from memory. ReadTable
 * fills the language list first, because the position of a language in it is also the slot of its
 * text in each entry and the index the settings keep. A fault in the overall shape rejects the
 * whole table, while a bad single text is only skipped with a warning.
 */
#include "game/frontend/StringTable.hpp"

#include <memory>

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/log/Log.hpp"
#include "engine/reflect/JsonSource.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/SettingsKeys.hpp"

namespace spn::game {

namespace {

// {"languages": [{"code": "en", "name": "English"}, ...], "strings": {"Play": {"de": "Spielen"}, ...}}
bool ReadTable(const JsonSource& source, std::vector<StringTable::Language>& languages,
               std::map<std::string, std::vector<std::string>, std::less<>>& entries) {
    const Json& root = source.root;
    const Json* list = root.is_object() && root.contains("languages") ? &root["languages"] : nullptr;
    if (!list || !list->is_array() || list->empty()) {
        LogError(source.Message(&root, "\"languages\" must be a list of {\"code\", \"name\"}, English first"));
        return false;
    }
    for (const Json& entry : *list) {
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string() || !entry.contains("name") ||
            !entry["name"].is_string()) {
            LogError(source.Message(&entry, "a language is {\"code\": \"de\", \"name\": \"Deutsch\"}"));
            return false;
        }
        languages.push_back({entry["code"].get<std::string>(), entry["name"].get<std::string>()});
    }
    const Json* strings = root.contains("strings") ? &root["strings"] : nullptr;
    if (!strings || !strings->is_object()) {
        LogError(source.Message(&root, "\"strings\" must be an object of English texts"));
        return false;
    }
    for (auto it = strings->begin(); it != strings->end(); ++it) {
        // One empty slot per language: with en, de and fr, an entry that gives only "de" ends as
        // "", "Spielen", "".
        std::vector<std::string> texts(languages.size());
        if (!it->is_object()) {
            LogWarning(source.Message(&*it, std::string("the texts of \"").append(it.key()).append("\" must be an object by language code")));
            continue;
        }
        for (auto t = it->begin(); t != it->end(); ++t) {
            // Starts at 1 because the key itself is the English text; reaching the end of the list
            // means the code is unknown.
            size_t i = 1;
            while (i < languages.size() && languages[i].code != t.key()) ++i;
            if (i == languages.size() || !t->is_string()) {
                LogWarning(source.Message(&*t, std::string("\"").append(t.key()).append("\" is not a language of the list, or not a text")));
                continue;
            }
            texts[i] = t->get<std::string>();
        }
        entries.emplace(it.key(), std::move(texts));
    }
    return true;
}

}  // namespace

StringTable::StringTable(World& world) : world_(world) {
    const auto path = world.Get<AssetCache>().Resolve(kFile);
    std::string error;
    std::unique_ptr<JsonSource> source = path ? ReadJsonSource(*path, kFile, error) : nullptr;
    if (!path) error = std::string(kFile) + ": no string table there";
    if (!source || !ReadTable(*source, languages_, entries_)) {
        // Only a file that could not be found or read leaves a message here; ReadTable logs its
        // own.
        if (!error.empty()) LogError(error);
        LogError("texts are shown in English only");
        // ReadTable may have added languages before it failed, so both containers are emptied
        // together.
        languages_.clear();
        entries_.clear();
    }
    if (languages_.empty()) languages_.push_back({"en", "English"});
}

std::string StringTable::Translate(std::string_view english, int language) const {
    // Each entry has as many slots as there are languages, so this one range check also covers the
    // indexing below.
    if (language <= 0 || language >= static_cast<int>(languages_.size())) return std::string(english);
    auto it = entries_.find(english);
    if (it == entries_.end() || it->second[static_cast<size_t>(language)].empty()) return std::string(english);
    return it->second[static_cast<size_t>(language)];
}

std::string StringTable::Translate(std::string_view english) const {
    // The choice is read anew on each call, so a change of language reaches the next text asked
    // for, not those already written.
    return Translate(english, world_.prefs().GetInt(keys::kLanguageIndex));
}

std::string StringTable::Tr(World& world, std::string_view english) {
    return world.Get<StringTable>().Translate(english);
}

}  // namespace spn::game
