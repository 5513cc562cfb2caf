/*
 * Pins the exact text of a mailto link: encoding of the subject and body fields, the looser
 * encoding of the address, then the whole link assembled from both.
 */
#include "game/rating/mail_link.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"

namespace {

TEST(MailLinkTest, FieldsArePercentEncodedSoThatTheyStayInsideTheirKey) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Any line break, whether LF, CR or CRLF, comes out as a single %0D%0A, so a CRLF must not be
    // doubled. Other characters go byte by byte: é is two UTF-8 bytes, hence %C3%A9.
    for (const Case& c :
         {Case{"two words", "two%20words"}, Case{"a&body=b", "a%26body%3Db"},
          Case{"why?", "why%3F"}, Case{"#1 fan", "%231%20fan"}, Case{"50% off", "50%25%20off"},
          Case{"line\nnext", "line%0D%0Anext"}, Case{"dos\r\nline", "dos%0D%0Aline"},
          Case{"mac\rline", "mac%0D%0Aline"}, Case{"café", "caf%C3%A9"}, Case{"a+b", "a%2Bb"},
          Case{"keep-._~AZaz09", "keep-._~AZaz09"}, Case{"", ""}}) {
        EXPECT_EQ(game::encodeMailField(c.text), c.encoded) << c.text;
    }
}

TEST(MailLinkTest, TheAddressKeepsItsMailboxCharactersAndEncodesTheRest) {
    EXPECT_EQ(game::encodeMailAddress("help+taxi@curbside.example"), "help+taxi@curbside.example");
    // A raw ? would start the query and a raw # the fragment, cutting the address short; @ and +
    // stay literal here, though a field encodes +.
    EXPECT_EQ(game::encodeMailAddress("a?b#c@x.example"), "a%3Fb%23c@x.example");
    EXPECT_EQ(game::encodeMailAddress("a b&c=d%/@x"), "a%20b%26c%3Dd%25%2F@x");
}

TEST(MailLinkTest, TheLinkHoldsItsThreeKeysInOrderEvenWithEmptyTexts) {
    EXPECT_EQ(game::feedbackMailLink("a@b.example", "Hi & bye", "Line one\nTwo?"),
              "mailto:a@b.example?subject=Hi%20%26%20bye&body=Line%20one%0D%0ATwo%3F");
    EXPECT_EQ(game::feedbackMailLink("a@b.example", "", ""), "mailto:a@b.example?subject=&body=");
    // Whatever the texts hold, the link is one the application lets through.
    EXPECT_TRUE(engine::isOpenableUrl(
        game::feedbackMailLink("x@y.example", "?&#%\t\"<>", "\n\r\n\x01 ünïcode")));
}

}  // namespace
