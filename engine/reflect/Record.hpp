#pragma once
#include <string>
#include <type_traits>

#include "engine/reflect/FieldBinding.hpp"
#include "engine/reflect/FieldInfo.hpp"

namespace spn {

// Describes the fields of a nested record (a conversation line, a blend entry...):
//     struct Line { std::string text; static void Describe(spn::RecordBuilder<Line>& r) { r.Field("text", &Line::text);
//     } };
template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}

    template <class V, class C>
    RecordBuilder& Field(std::string name, V C::*member) {
        AddUniqueField(info_.fields, MakeMemberField<RecordOwner<R>, R>(std::move(name), member), TypeName<R>());
        return *this;
    }
    template <class G, class S>
    RecordBuilder& Field(std::string name, G getter, S setter) {
        AddUniqueField(info_.fields, MakeAccessorField<RecordOwner<R>, R>(std::move(name), getter, setter),
                       TypeName<R>());
        return *this;
    }

    // Bounds the field registered last (see LimitField).
    RecordBuilder& Limit(double lo, double hi) {
        LimitField(info_.fields.back(), lo, hi);
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class R>
concept DescribedRecord = std::is_class_v<R> && requires(RecordBuilder<R>& r) {
    R::Describe(r);
};

// The record's fields, described once on first use.
template <class R>
requires DescribedRecord<R>
const RecordInfo& RecordInfoOf() {
    static const RecordInfo info = [] {
        RecordInfo made;
        RecordBuilder<R> builder(made);
        R::Describe(builder);
        return made;
    }();
    return info;
}

// Reads the fields an object names into `record`, keeping the others; throws LoadError for
// unknown fields and bad values.
void ReadRecordFields(const RecordInfo& info, const Json& j, void* record, LoadContext& ctx);
JsonValue WriteRecordFields(const RecordInfo& info, const void* record);
void CopyRecordFields(const RecordInfo& info, void* to, const void* from, const CopyRemap& remap);

template <class R>
requires DescribedRecord<R>
struct FieldCodec<R> {
    static void Read(const Json& j, R& out, LoadContext& ctx) { ReadRecordFields(RecordInfoOf<R>(), j, &out, ctx); }
    static JsonValue Write(const R& value) { return WriteRecordFields(RecordInfoOf<R>(), &value); }
    // Whole first, so members the record does not describe come along too.
    static void Copy(const R& from, R& to, const CopyRemap& remap) {
        if constexpr (std::is_copy_assignable_v<R>) to = from;
        CopyRecordFields(RecordInfoOf<R>(), &to, &from, remap);
    }
};

}  // namespace spn
