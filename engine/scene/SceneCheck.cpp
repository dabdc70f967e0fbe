/*
 * Each build-list entry goes through the same path: its file is resolved in the asset folders,
 * read as JSON, expanded and checked by a DocumentReader, then handed to CheckNeeds. All the steps
 * append to one findings vector, so faults of different scenes end up in a single list in
 * build-list order. A scene that cannot be found or read adds its finding and the loop moves on;
 * only a missing build list ends the run early.
 */
#include "engine/scene/SceneCheck.hpp"

#include "engine/assets/AssetCache.hpp"
#include "engine/core/World.hpp"
#include "engine/reflect/TypeInfo.hpp"
#include "engine/scene/DocumentReader.hpp"
#include "engine/scene/SceneManager.hpp"

namespace spn {

void CheckNeeds(const SceneDocument& doc, std::vector<std::string>& findings) {
    // One scratch serves all the objects: Spec may return a reference to it, so what it returned
    // holds only until the next call.
    ObjectSpec scratch;
    for (size_t i = 0; i < doc.objects.size(); ++i) {
        const ObjectSpec& object = doc.Spec(i, scratch);
        for (const ComponentSpec& component : object.components) {
            const std::vector<const SceneNeed*> needs = component.type->AllNeeds();
            if (needs.empty()) continue;
            // The values as the file gives them, overrides applied.
            GivenValues given;
            for (const FieldValue& f : object.FieldsOf(component)) given.Add(f.field->name, *f.value);
            for (const SceneNeed* need : needs) {
                // A need answers with the text of what is missing, and an empty string means it is
                // met.
                const std::string unmet = (*need)(given);
                if (unmet.empty()) continue;
                const std::string reason = component.type->name + " on \"" +
                                           (object.id.empty() ? object.name : object.id) +
                                           "\": the scene must supply " + unmet;
                // Only a component that knows its source gets a message placed in the file;
                // otherwise the bare reason is kept.
                findings.push_back(component.source ? component.source->Message(component.at, reason) : reason);
            }
        }
    }
}

std::vector<std::string> CheckScenes(World& world) {
    std::vector<std::string> findings;
    const BuildList* list = world.Get<SceneManager>().List();
    if (!list) {
        findings.push_back("the build list cannot be read (see the log)");
        return findings;
    }
    AssetCache& assets = world.Get<AssetCache>();
    for (const BuildList::Entry& entry : list->entries()) {
        const auto path = assets.Resolve(entry.file);
        if (!path) {
            findings.push_back(entry.file + ": no such scene file (scene \"" + entry.name + "\" of the build list)");
            continue;
        }
        std::string error;
        std::shared_ptr<const JsonSource> source = ReadJsonSource(*path, entry.file, error);
        if (!source) {
            findings.push_back(error);
            continue;
        }
        // Unlike a load, values are checked even after the tree had faults, so that one run
        // lists everything.
        DocumentReader reader(assets, findings);
        reader.ReadScene(source);
        reader.Check();
        // Without a document there are no specs to walk, so the needs are skipped and the reader's
        // findings stand alone.
        if (std::shared_ptr<SceneDocument> doc = reader.Take()) CheckNeeds(*doc, findings);
    }
    return findings;
}

}  // namespace spn
