/*
 * Keeps the award tables, whose rows hold level, multiplier and gold price. Awake publishes the
 * instance, then sends each economy module's text resource through ImportData to ParseTable, which
 * overwrites rows already in that module's table. A missing resource or a bad line therefore
 * leaves the earlier values standing.
 */
#include "game/AwardValue.h"

#include "core/TextTable.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/Economy.h"

AwardValue* AwardValue::Instance = nullptr;
float AwardValue::affixedMultiple = 1;
float AwardValue::annuluMultiple = 1;
float AwardValue::goldAwardMultiple = 1;

namespace {

// The first three columns of a line; further columns are not looked at.
bool ParseRow(std::string_view line, AwardLevel& row) {
    int values[3];
    for (int& v : values) {
        const size_t comma = line.find(',');
        // Only the third column may end the line without a comma; "4,4" fails here at its second
        // value.
        if (&v != &values[2] && comma == std::string_view::npos) return false;
        const auto parsed = datatext::ParseInt(line.substr(0, comma));
        if (!parsed) return false;
        v = *parsed;
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
    }
    // Assigned only after all three values parse, so a failed line never leaves a half-filled row.
    row = AwardLevel(values[0], values[1], values[2]);
    return true;
}

}  // namespace

std::vector<AwardLevel> AwardValue::DefaultTable() {
    // Multiplier = level; prices follow the menu's affordability formula, row 0 buys nothing.
    std::vector<AwardLevel> rows;
    for (int i = 0; i < kRows; ++i) {
        // The price factor steps up every five rows: i = 5 gives 1 and costs 5000, i = 6 gives 2
        // and costs 14400.
        const int t = (i + 4) / 5;
        rows.emplace_back(i + 1, i + 1, i * i * (t < 1 ? 1 : t) * 200);
    }
    return rows;
}

void AwardValue::Awake() {
    Instance = this;
    // Ring table first, speed-up table last, as the tables have always been read.
    const auto modules = economy::Modules();
    for (auto m = modules.rbegin(); m != modules.rend(); ++m) ImportData(m->resource, this->*m->table);
}

void AwardValue::OnDestroy() {
    // A newer instance may have taken over in Awake; its pointer must survive this one's
    // destruction.
    if (Instance == this) Instance = nullptr;
}

void AwardValue::ImportData(const std::string& _fileName, std::vector<AwardLevel>& _list) {
    std::string text;
    try {
        text = eng::Resources::LoadText(_fileName);
    } catch (const eng::ResourceError& e) {
        eng::Log::Error("award table " + _fileName + " not read, built-in rows kept: " + e.what());
        return;
    }
    ParseTable(text, _list, _fileName);
}

int AwardValue::ParseTable(std::string_view text, std::vector<AwardLevel>& _list, std::string_view source) {
    while (!text.empty() && datatext::IsSpace(text.back())) text.remove_suffix(1);
    int written = 0;
    size_t i = 0;
    // The table never grows: its size on entry caps the lines read, and an empty table takes none.
    while (!text.empty() && i < _list.size()) {
        const size_t lf = text.find('\n');
        const std::string_view line = text.substr(0, lf);
        if (line.empty()) break;  // an empty line ends the table
        AwardLevel row;
        if (!ParseRow(line, row)) {
            eng::Log::Error("award table " + std::string(source) + " line " + std::to_string(i) + " is not " +
                            "level,multiplier,gold; the row keeps its value: " + std::string(line));
        } else if (row.gold < 0) {
            // A negative price would pay the player for the level.
            eng::Log::Error("award table " + std::string(source) + " line " + std::to_string(i) +
                            " has a negative price " + std::to_string(row.gold) + "; the row keeps its value");
        } else {
            _list[i] = row;
            ++written;
        }
        // A rejected line still uses up its index, so the lines after it land on their own rows.
        ++i;
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
    // Also reached when every line was rejected, not just for empty text.
    if (written == 0)
        eng::Log::Error("award table " + std::string(source) + " has no rows; the built-in rows are kept");
    return written;
}

const AwardLevel& AwardValue::Row(const std::vector<AwardLevel>& table, int index) {
    return economy::Row(table, index);
}
