#pragma once
// One ball skin: what the shop shows and sells, and what the ball takes when it is worn.
#include <string>
#include <string_view>
#include <vector>

struct SkinSerial {
    std::string icon;     // texture name of the shop picture
    int price = 0;        // gold
    int speed = 0;        // the ball's forward speed while worn
    int awardGold = 0;    // base gold of the ball while worn
    std::string texture;  // texture name of the ball while worn
};

// Overwrites price, speed and award gold of the records from the "datas/skinData" text: a header
// line, then one line per skin "id,price,speed+17,awardGold,...". Stops at the first empty line,
// at the end of the text or once every record is filled; a malformed line is logged and ends the
// read, so it and the records after it keep their values. Returns how many records were filled.
int ReadSkinData(std::string_view text, std::vector<SkinSerial>& skins);

// The skin lines of a "datas/skinData" text: the lines after the header up to the first empty one.
int CountSkinLines(std::string_view text);
