/*
 * Builds, copies and edits materials, and turns a JSON document into one. The asset loader reads
 * the JSON and hands ParseMaterial a callback that fetches textures through the cache.
 * ParseMaterial goes key by key and returns either a complete material, or null with a reason and
 * the offending value. Its helpers report a wrong shape by returning false, while the number
 * readers throw LoadError, which it catches. The setters raise the version counter; parsing writes
 * the fields directly and leaves it at 0.
 */
#include "engine/render/Material.hpp"

#include <cctype>
#include <string>

#include "engine/assets/AssetCache.hpp"
#include "engine/assets/AssetLoad.hpp"
#include "engine/assets/AssetLoaders.hpp"
#include "engine/reflect/FieldCodec.hpp"

namespace spn {

std::shared_ptr<Material> Material::Create(const glm::vec4& colour) {
    auto m = std::make_shared<Material>();
    m->color = colour;
    return m;
}

// Copies the parameter maps too, so later changes to one material's parameters leave the other
// alone. The version restarts at 0, as for a new material.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->name = name + " (Instance)";
    copy->version = 0;
    return copy;
}

void Material::SetColor(const glm::vec4& colour) {
    color = colour;
    ++version;
}

void Material::SetTexture(std::shared_ptr<Texture> texture) {
    mainTexture = std::move(texture);
    ++version;
}

// The map compares with std::less<>, so the lookup takes the string_view as it is, without
// building a string. A missing key gives the fallback and adds nothing to the map.
float Material::GetFloat(std::string_view key, float fallback) const {
    auto it = floats.find(key);
    return it != floats.end() ? it->second : fallback;
}

void Material::SetFloat(std::string_view key, float value) {
    floats.insert_or_assign(std::string(key), value);
    ++version;
}

glm::vec4 Material::GetColor(std::string_view key, const glm::vec4& fallback) const {
    auto it = colors.find(key);
    return it != colors.end() ? it->second : fallback;
}

void Material::SetColor(std::string_view key, const glm::vec4& colour) {
    colors.insert_or_assign(std::string(key), colour);
    ++version;
}

// `out` is written only on success, so a refused colour leaves the caller's value as it was.
// `error` may be null. A number that ReadFloat refuses leaves as a LoadError instead of a false.
bool ParseColor(const Json& json, glm::vec4& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (json.is_string()) {
        const std::string s = json.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return fail("a colour is \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        // The digits are checked first because std::stoi would throw on "GG" and quietly accept a
        // sign, as in "+F". The cast is needed because isxdigit is undefined for negative char
        // values.
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return fail("\"" + s + "\" is not a hex colour");
        // Reads the two hex digits starting at `at`: "#FF8800" gives 255/255 = 1, 136/255 = about
        // 0.533 and 0, with alpha 1 as there is no fourth pair.
        auto channel = [&](size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        out = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
        return true;
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        // Starts at 1 so that [r, g, b] comes out opaque.
        glm::vec4 c(1.0f);
        for (size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number()) return fail("a colour's entries are numbers from 0 to 1");
            c[static_cast<int>(i)] = ReadFloat(json[i], "a number");
        }
        out = c;
        return true;
    }
    return fail("a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
}

namespace {

bool ParseVec2(const Json& json, glm::vec2& out) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return false;
    out = {ReadFloat(json[0], "a number"), ReadFloat(json[1], "a number")};
    return true;
}

// A whole number is taken in the enum's order, from 0 for Opaque to 3 for Additive; the range
// given to ReadWholeNumber must grow with the enum. Names have to match exactly, capitals
// included.
bool ParseRenderMode(const Json& json, RenderMode& out) {
    if (json.is_number_integer()) {
        out = static_cast<RenderMode>(ReadWholeNumber(json, 0, 3));
        return true;
    }
    if (!json.is_string()) return false;
    const std::string s = json.get<std::string>();
    if (s == "Opaque")
        out = RenderMode::Opaque;
    else if (s == "Cutout")
        out = RenderMode::Cutout;
    else if (s == "Transparent")
        out = RenderMode::Transparent;
    else if (s == "Additive")
        out = RenderMode::Additive;
    else
        return false;
    return true;
}

}  // namespace

std::shared_ptr<Material> ParseMaterial(const Json& json, const TextureLookup& loadTexture, std::string* error,
                                        const Json** at) {
    // Follows the value being read, starting with the whole document, so that fail() can point at
    // it. The pointer handed out through `at` lies inside `json` and is good only as long as that
    // document lives.
    const Json* current = &json;
    auto fail = [&](const std::string& why) -> std::shared_ptr<Material> {
        if (error) *error = why;
        if (at) *at = current;
        return nullptr;
    };
    if (!json.is_object()) return fail("a material is a JSON object");
    auto m = std::make_shared<Material>();
    std::string why;
    for (const auto& [key, value] : json.items()) {
        current = &value;
        try {
            if (key == "name") {
                if (!value.is_string()) return fail("\"name\" expects a string");
                m->name = value.get<std::string>();
            } else if (key == "color") {
                if (!ParseColor(value, m->color, &why)) return fail("\"color\": " + why);
            } else if (key == "texture") {
                // null means the same as leaving the key out.
                if (value.is_null()) continue;
                if (!value.is_string()) return fail("\"texture\" expects a path");
                // Without a callback the path is only checked to be a string; nothing is loaded
                // and the material stays untextured.
                if (loadTexture) {
                    m->mainTexture = loadTexture(value.get<std::string>(), why);
                    if (!m->mainTexture) return fail("\"texture\": " + why);
                }
            } else if (key == "renderMode") {
                if (!ParseRenderMode(value, m->renderMode))
                    return fail("\"renderMode\" is one of \"Opaque\", \"Cutout\", \"Transparent\", \"Additive\"");
            } else if (key == "textureScale" || key == "textureOffset") {
                if (!ParseVec2(value, key == "textureScale" ? m->textureScale : m->textureOffset))
                    return fail("\"" + std::string(key) + "\" expects [x, y]");
            } else if (key == "cutoff") {
                if (!value.is_number()) return fail("\"cutoff\" expects a number");
                m->cutoff = ReadFloat(value, "a number");
            } else if (key == "unlit") {
                if (!value.is_boolean()) return fail("\"unlit\" expects true or false");
                m->unlit = value.get<bool>();
            } else if (key == "floats") {
                if (!value.is_object()) return fail("\"floats\" expects an object of numbers");
                for (const auto& [name, f] : value.items()) {
                    if (!f.is_number()) return fail("\"floats\".\"" + std::string(name) + "\" expects a number");
                    m->floats[std::string(name)] = ReadFloat(f, "a number");
                }
            } else if (key == "colors") {
                if (!value.is_object()) return fail("\"colors\" expects an object of colours");
                for (const auto& [name, c] : value.items()) {
                    glm::vec4 colour;
                    if (!ParseColor(c, colour, &why)) return fail("\"colors\".\"" + std::string(name) + "\": " + why);
                    m->colors[std::string(name)] = colour;
                }
            } else {
                return fail("unknown key \"" + std::string(key) +
                            "\" (known: name, color, texture, renderMode, textureScale, "
                            "textureOffset, cutoff, unlit, floats, colors)");
            }
        } catch (const LoadError& e) {
            // The number readers throw, naming the range; the message points at the number refused.
            if (e.where) current = e.where;
            return fail("\"" + std::string(key) + "\": " + e.what());
        }
    }
    return m;
}

}  // namespace spn

SPN_REGISTER_ASSET_LOADER(spn::Material, [](spn::AssetLoad& load) -> std::shared_ptr<spn::Material> {
    const spn::Json* json = load.ReadJson();
    if (!json) return nullptr;
    // The cache answers with a plain Asset. The cast gives null both when nothing was loaded and
    // when the asset is not a Texture, and ParseMaterial then fails the whole material.
    auto texture = [&load](const std::string& path, std::string& error) -> std::shared_ptr<spn::Texture> {
        std::shared_ptr<spn::Asset> asset = load.cache().Load(typeid(spn::Texture), path, error);
        return std::dynamic_pointer_cast<spn::Texture>(asset);
    };
    std::string error;
    const spn::Json* at = nullptr;
    auto material = spn::ParseMaterial(*json, texture, &error, &at);
    if (!material) {
        load.Fail(error, at);
        return nullptr;
    }
    // A document without a name takes its file's: "red" for "red.json".
    if (material->name.empty()) material->name = load.file().stem().string();
    return material;
})
