#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace spn {
class World;
}

namespace spn::game {

// The game's texts in the languages of the language list (assets/strings/strings.json): the
// English text is the key, each entry gives the other languages'. A text without an entry for
// a language is shown in English. Language i is the i-th button of the menu's language list,
// chosen under "Language_Index". A world service: world.Get<StringTable>(), read on first use;
// a missing or broken file is reported and every text stays English.
class StringTable {
public:
    static constexpr const char* kFile = "strings/strings.json";

    explicit StringTable(World& world);

    struct Language {
        std::string code;  // "en"
        std::string name;  // as the language list shows it, in that language
    };
    const std::vector<Language>& languages() const { return languages_; }

    // `english` in language `language`; English for index 0, an unknown index or a missing entry.
    std::string Translate(std::string_view english, int language) const;
    // In the language the player chose.
    std::string Translate(std::string_view english) const;

    // The same, for code that writes texts: StringTable::Tr(world, "Cash : ").
    static std::string Tr(World& world, std::string_view english);

private:
    World& world_;
    std::vector<Language> languages_;
    // english -> one text per language (index 0 unused); "" where the file gives none.
    std::map<std::string, std::vector<std::string>, std::less<>> entries_;
};

}  // namespace spn::game
