#pragma once
// The three award tables of the upgrade modules: per level a gold multiplier and a price.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

struct AwardLevel {
    int level = 0;
    int mutli = 0;
    int gold = 0;

    AwardLevel() = default;
    AwardLevel(int _level, int _multi, int _gold) : level(_level), mutli(_multi), gold(_gold) {}
};

class AwardValue : public eng::Component {
public:
    static AwardValue* Instance;  // the newest one
    static float affixedMultiple, annuluMultiple, goldAwardMultiple;

    // Built-in rows, so a missing or broken table still leaves a playable economy.
    std::vector<AwardLevel> annuluGolds = DefaultTable();
    std::vector<AwardLevel> unAffixedGolds = DefaultTable();
    std::vector<AwardLevel> affixedGolds = DefaultTable();

    void Awake() override;
    void OnDestroy() override;

    // Overwrites the rows of _list from a text resource; never adds or removes a row.
    void ImportData(const std::string& _fileName, std::vector<AwardLevel>& _list);
    // The parsing half of ImportData, for text already in hand. Returns the rows written.
    static int ParseTable(std::string_view text, std::vector<AwardLevel>& _list, std::string_view source);

    // Forwards to economy::Row.
    static const AwardLevel& Row(const std::vector<AwardLevel>& table, int index);

    static std::vector<AwardLevel> DefaultTable();
    static constexpr int kRows = 16;
};
