// The three award tables, read from the assets as the controller reads them: any text leaves
// sixteen rows. The input holds the three files one after another, separated by NUL bytes.
#include <cstdint>
#include <string_view>

#include "engine/Scene.h"
#include "game/AwardValue.h"
#include "tests/reliability/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& assets = fuzzworld::Assets("award_tables");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    static const char* const kFiles[] = {"AnnuluData", "UnAffixedData", "AffixedGolds"};
    for (const char* file : kFiles)
        fuzzworld::Write(assets, std::string("resources/datas/") + file + ".txt", fuzzworld::NextPiece(input));

    testsupport::ResetWorld();
    auto& award = eng::Scene::Current().CreateObject("Controller").AddComponent<AwardValue>();
    for (auto* table : {&award.annuluGolds, &award.unAffixedGolds, &award.affixedGolds}) {
        if (table->size() != AwardValue::kRows) __builtin_trap();
        // A second read through the public entry point must hold the row count too.
        award.ImportData("datas/AffixedGolds", *table);
        if (table->size() != AwardValue::kRows) __builtin_trap();
        for (int level = -1; level <= AwardValue::kRows; ++level) (void)AwardValue::Row(*table, level);
    }
    return 0;
}
