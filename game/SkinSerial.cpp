#include "game/SkinSerial.h"

#include <climits>
#include <optional>

#include "core/TextTable.h"
#include "engine/Log.h"

int ReadSkinData(std::string_view text, std::vector<SkinSerial>& skins) {
    while (!text.empty() && datatext::IsSpace(text.back())) text.remove_suffix(1);
    const auto lines = datatext::Split(text, '\n');
    if (lines.front().empty() || lines.size() < 2) {
        eng::Log::Error("datas/skinData has no skin lines; the skins keep their built-in values");
        return 0;
    }

    int filled = 0;
    for (size_t i = 0; i < skins.size() && i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i + 1];
        if (line.empty()) break;
        const auto columns = datatext::Split(line, ',');
        std::optional<int> price, speed, gold;
        if (columns.size() >= 4) {
            price = datatext::ParseInt(columns[1]);
            speed = datatext::ParseInt(columns[2]);
            gold = datatext::ParseInt(columns[3]);
        }
        // Too few columns leave the optionals empty and fail here too; the INT_MIN bound keeps the
        // subtraction of 17 below from overflowing.
        if (!price || !speed || !gold || *speed < INT_MIN + 17) {
            eng::Log::Error("datas/skinData line " + std::to_string(i + 1) + " is not \"id,price,speed,gold\": \"" +
                            std::string(line) + "\"; skins from " + std::to_string(i) + " keep their defaults");
            break;
        }
        if (*price < 0) {
            // A negative price would pay the player for the skin.
            eng::Log::Error("datas/skinData line " + std::to_string(i + 1) + " has a negative price " +
                            std::to_string(*price) + "; skin " + std::to_string(i) + " keeps its built-in values");
            // Unlike a malformed line, this one costs only its own record: later lines still match
            // their skins by position.
            continue;
        }
        skins[i].price = *price;
        // A listed 27 becomes a speed of 10.
        skins[i].speed = *speed - 17;
        skins[i].awardGold = *gold;
        ++filled;
    }
    return filled;
}

int CountSkinLines(std::string_view text) {
    while (!text.empty() && datatext::IsSpace(text.back())) text.remove_suffix(1);
    const auto lines = datatext::Split(text, '\n');
    int count = 0;
    for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) ++count;
    return lines.front().empty() ? 0 : count;
}
