/*
 * Checks how the JSON text of an Android message is turned into a numeric type and a text msg, or
 * refused with a reason. Tables of inputs go through ParseAndroidMessage: accepted ones are
 * compared with the expected pair, refused ones must leave an error text. Further tests hold the
 * limit on nesting and keep the values of refused messages out of that error text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sdk/AndroidMessage.h"

namespace {

struct Good {
    const char* json;
    int32_t type;
    const char* msg;
};

TEST(AndroidMessage, AcceptsTheFormsTheAndroidSideSends) {
    // Type may be a number or a quoted decimal, and a numeric msg becomes its text, so 1.5 arrives
    // as "1.5". Key order, outer white space and extra members make no difference. The two ends of
    // the int32 range are still accepted.
    const Good cases[] = {
        {R"({"type":7,"msg":"1"})", 7, "1"},
        {R"({"type":"2","msg":""})", 2, ""},
        {R"({"msg":"0","type":7})", 7, "0"},
        {R"({"type":7,"msg":1})", 7, "1"},
        {R"({"type":12,"msg":-3})", 12, "-3"},
        {R"({"type":12,"msg":1.5})", 12, "1.5"},
        {R"({"type":-5,"msg":"x"})", -5, "x"},
        {R"({"type":"-2147483648","msg":""})", INT32_MIN, ""},
        {R"({"type":2147483647,"msg":""})", INT32_MAX, ""},
        {R"({"type":2,"msg":"登录成功","extra":[1,2]})", 2, "登录成功"},
        {R"({"type":2,"msg":"\u767b\ud83d\ude00"})", 2, "登\xF0\x9F\x98\x80"},
        {" \n{\"type\" : 0 , \"msg\" : \"\"}\n", 0, ""},
    };
    for (const Good& c : cases) {
        std::string error;
        const auto parsed = ParseAndroidMessage(c.json, &error);
        ASSERT_TRUE(parsed) << c.json << ": " << error;
        EXPECT_EQ(*parsed, (AndroidMessage{c.type, c.msg})) << c.json;
    }
}

TEST(AndroidMessage, RejectsEverythingElseWithAReason) {
    // The cases run from broken JSON and wrong outer kinds to missing members, wrong member kinds
    // and numbers out of range. 4294967298 is 2^32 + 2, which would pass as type 2 if it were cut
    // to 32 bits; 18446744073709551616 is 2^64 and fits no 64-bit integer. The last case is not
    // valid UTF-8.
    const char* cases[] = {
        "",
        "not json",
        R"({"type":7,"msg":"1")",
        R"([7,"1"])",
        R"("text")",
        "null",
        R"({"msg":"1"})",
        R"({"type":7})",
        R"({"type":7,"msg":null})",
        R"({"type":7,"msg":true})",
        R"({"type":7,"msg":{"a":1}})",
        R"({"type":7,"msg":["1"]})",
        R"({"type":"abc","msg":""})",
        R"({"type":"","msg":""})",
        R"({"type":" 7","msg":""})",
        R"({"type":"7x","msg":""})",
        R"({"type":"2147483648","msg":""})",
        R"({"type":4294967298,"msg":""})",
        R"({"type":-2147483649,"msg":""})",
        R"({"type":18446744073709551616,"msg":""})",
        R"({"type":7.5,"msg":""})",
        R"({"type":null,"msg":""})",
        R"({"type":true,"msg":""})",
        "{\"type\":7,\"msg\":\"\xFF\"}",
    };
    for (const char* json : cases) {
        std::string error;
        EXPECT_FALSE(ParseAndroidMessage(json, &error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    EXPECT_FALSE(ParseAndroidMessage("[]", nullptr));  // the reason is optional
}

// Nested(2) gives "[[]]".
std::string Nested(size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Printing or copying a deep value recurses once per level: a small stack overflows long before
// the message is large.
TEST(AndroidMessage, RefusesDeepNestingWhileReadingIt) {
    const std::string deep = Nested(100000);
    // The depth sits in type, in msg, in a member the result does not use, in arrays that never
    // close and in nested objects. The limit must act during reading in each place, since a check
    // of the finished value would come too late.
    const std::string cases[] = {
        R"({"type":)" + deep + R"(,"msg":""})",
        R"({"type":7,"msg":)" + deep + "}",
        R"({"type":7,"msg":"1","extra":)" + deep + "}",
        std::string(1 << 20, '['),  // 1 MB that never closes
        Repeat(R"({"a":)", 100000),
    };
    for (const std::string& json : cases) {
        std::string error;
        // Prints the first 40 characters, as the inputs run to a megabyte.
        EXPECT_FALSE(ParseAndroidMessage(json, &error)) << json.substr(0, 40);
        EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    }
    // The bound counts the message object itself: 31 levels inside it still read.
    std::string error;
    // The object is level 1 and the arrays add 31, which makes 32 and is accepted; one array more
    // makes 33 and is refused.
    EXPECT_TRUE(ParseAndroidMessage(R"({"type":7,"msg":"1","extra":)" + Nested(31) + "}", &error)) << error;
    EXPECT_FALSE(ParseAndroidMessage(R"({"type":7,"msg":"1","extra":)" + Nested(32) + "}", &error));
}

// The receiver logs refusals; the channel's values may carry account data and stay out of it.
TEST(AndroidMessage, RefusalsNameTheKindNotTheValue) {
    const struct {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"type":"account-4711","msg":""})", "a string of 12 bytes"},
        {R"({"type":["account-4711"],"msg":""})", "an array of 1"},
        {R"({"type":7,"msg":{"token":"account-4711"}})", "an object of 1"},
        {R"({"type":4294967298,"msg":""})", "an integer"},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_FALSE(ParseAndroidMessage(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find("4711"), std::string::npos) << error;
    }
}

}  // namespace
