/*
 * Checks the three steps behind an expectation: parseExpectation() splits a line into query,
 * operator and JSON value, compareJson() holds a reply against that value, and tidy() rounds
 * numbers so that replies read cleanly. Each test walks a table and names the failing row. Nothing
 * is shared between rows, so they can be added or moved freely.
 */
#include "app/driver/json_match.h"

#include <gtest/gtest.h>

namespace {

using curbside::Json;

// The value takes in as much of the end as still parses as one JSON text: in pos Player[0] !=
// [1.0, 2.0, 3.0] it starts at the second bracket, since from the first one on the rest is not
// JSON. Without an operator before the value, == is meant.
TEST(ParseExpectationTest, ValueIsTheLongestJsonAtTheEnd) {
    struct Case {
        const char* line;
        const char* query;
        const char* op;
        const char* value;
    };
    for (const Case& c : {
             Case{"key Coins 5", "key Coins", "==", "5"},
             Case{"active Failed_PopUp true", "active Failed_PopUp", "==", "true"},
             Case{"text Timeremain \"02:30\"", "text Timeremain", "==", "\"02:30\""},
             Case{"events [\"Level_Mode Skip_Level_No=6\"]", "events",
                  "==", "[\"Level_Mode Skip_Level_No=6\"]"},
             Case{"probe GameManager.timeleft < 10.5", "probe GameManager.timeleft", "<", "10.5"},
             Case{"log has \"Proceed to level : 3\"", "log", "has", "\"Proceed to level : 3\""},
             Case{"pos Player[0] != [1.0, 2.0, 3.0]", "pos Player[0]", "!=", "[1.0,2.0,3.0]"},
             Case{"keys has {\"Level\": 2}", "keys", "has", "{\"Level\":2}"},
             Case{"urls lacks \" \"", "urls", "lacks", "\" \""},
         }) {
        const auto parsed = curbside::parseExpectation(c.line);
        ASSERT_TRUE(parsed) << c.line;
        EXPECT_EQ(parsed->query, c.query) << c.line;
        EXPECT_EQ(parsed->op, c.op) << c.line;
        EXPECT_EQ(parsed->value, Json::parse(c.value)) << c.line;
    }
    // An expectation needs both a query and a value: "5" and "== 5" lack the query, "key Coins"
    // the value.
    for (const char* bad : {"", "5", "key Coins", "== 5", "has \"x\""}) {
        EXPECT_FALSE(curbside::parseExpectation(bad)) << bad;
    }
}

TEST(CompareJsonTest, OperatorsFollowTheProtocol) {
    struct Case {
        const char* reply;
        const char* op;
        const char* value;
        // Empty when the operator does not fit the two types, which is not the same as a
        // comparison that fails.
        std::optional<bool> holds;
    };
    // 0.2 and 0.2005 differ by 0.0005 and count as equal, 0.21 is too far off. As ordering has no
    // such tolerance, 3 == 3.0004 holds while 3 >= 3.0004 does not.
    for (const Case& c : {
             Case{"0.2", "==", "0.2005", true},
             Case{"0.2", "==", "0.21", false},
             Case{"{\"a\":1,\"b\":[1,2]}", "==", "{\"b\":[1.0,2.0],\"a\":1}", true},
             Case{"[1,2]", "==", "[2,1]", false},
             Case{"\"05:00\"", "<", "\"06:00\"", true},
             // Only equality has the tolerance; ordering is exact.
             Case{"3", "==", "3.0004", true},
             Case{"3", ">=", "3.0004", false},
             Case{"3", ">", "3.0004", false},
             Case{"3", "<", "3.0004", true},
             Case{"3.0004", "<=", "3", false},
             Case{"3", "<=", "3", true},
             Case{"0", "<", "0.001", true},
             Case{"0.001", "<", "0.001", false},
             Case{"0.0005", ">", "0", true},
             Case{"[\"a\",\"b\"]", "has", "\"b\"", true},
             Case{"[{\"clip\":\"touch\",\"volume\":0.8}]", "has", "{\"clip\":\"touch\"}", true},
             Case{"[{\"clip\":\"touch\"}]", "has", "{\"clip\":\"win\"}", false},
             Case{"\"Proceed to level : 3\"", "has", "\"level : 3\"", true},
             Case{"{\"Level\":2,\"Coins\":5}", "has", "{\"Coins\":5}", true},
             Case{"null", "==", "null", true},
             Case{"null", "!=", "0", true},
             Case{"true", "<", "1", std::nullopt},
             Case{"5", "has", "5", std::nullopt},
             // A text value also matches list elements that contain it.
             Case{"[\"Level_Mode Skip_Level_No=6\"]", "has", "\"Skip_Level\"", true},
             Case{"[\"market://x\",\"https://y\"]", "lacks", "\" \"", true},
             Case{"[\"market://x\",\"https://a b\"]", "lacks", "\" \"", false},
             Case{"\"05:00\"", "lacks", "\"06\"", true},
             Case{"{\"Level\":2}", "lacks", "{\"Level\":2}", false},
             Case{"5", "lacks", "5", std::nullopt},
         }) {
        EXPECT_EQ(curbside::compareJson(Json::parse(c.reply), c.op, Json::parse(c.value)), c.holds)
            << c.reply << " " << c.op << " " << c.value;
    }
}

TEST(TidyTest, RepliesReadAsWrittenAndNeverAsNegativeZero) {
    struct Case {
        double value;
        const char* reads;
    };
    for (const Case& c : {
             Case{0.2f, "0.2"},
             Case{-4.4e-8, "0.0"},
             Case{-0.000004, "0.0"},
             Case{-0.00001, "-1e-05"},
             Case{11.180339887, "11.18034"},
         }) {
        // The written text is compared, because as numbers -0.0 and 0.0 are equal. The rows fit
        // rounding to five decimals: -0.000004 becomes zero and loses its sign, -0.00001 stays.
        EXPECT_EQ(Json(curbside::tidy(c.value)).dump(), c.reads) << c.value;
    }
}

}  // namespace
