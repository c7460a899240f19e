#include "game/SkinSerial.h"

#include "core/TextTable.h"
#include <climits>
#include <optional>

#include "engine/Log.h"


int ReadSkinData(std::string_view text, std::vector<SkinSerial>& skins) {
    while (!text.empty() && datatext::IsSpace(text.back())) text.remove_suffix(1);
    const auto lines = datatext::Split(text, '\n');
    if (lines.front().empty()) return 0;  // not even a header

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
        if (!price || !speed || !gold || *speed < INT_MIN + 17) {
            eng::Log::Error("skinData line " + std::to_string(i + 1) + " is not \"id,price,speed,gold\": \"" +
                            std::string(line) + "\"; skins from " + std::to_string(i) + " keep their defaults");
            break;
        }
        skins[i].price = *price;
        skins[i].speed = *speed - 17;
        skins[i].awardGold = *gold;
        ++filled;
    }
    return filled;
}
