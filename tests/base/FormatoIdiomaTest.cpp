/*
 * Checks Formatea_Idioma against a table of formats, argument lists and expected texts. Only a
 * bare %s or %d/%i whose next argument is of the matching kind is replaced, and %% gives one
 * percent sign; other conversions come out as written.
 */
#include "base/FormatoIdioma.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(FormatoIdiomaTest, FillsTextsAndIntegersInOrderAndCopiesEverythingElse)
{
    const DString nombre("NMEA");
    struct Case { const char* name; DString got; const char* expected; };
    // A conversion that doesn't match leaves its argument for the next one: in "%d %s" with {"a",
    // 5}, %d meets "a" and is copied, then %s takes "a", giving "%d a" with 5 unused.
    const Case cases[] = {
        {"one text", Formatea_Idioma("%s on", {"NMEA"}), "NMEA on"},
        {"a DString", Formatea_Idioma("[%s]", {nombre}), "[NMEA]"},
        {"text and integers", Formatea_Idioma("%s: %d of %i", {"File", 3, -7}), "File: 3 of -7"},
        {"limits", Formatea_Idioma("%d %d", {INT32_MIN, INT32_MAX}), "-2147483648 2147483647"},
        {"percent", Formatea_Idioma("100%% %s", {"done"}), "100% done"},
        {"no arguments", Formatea_Idioma("%s and %d", {}), "%s and %d"},
        {"past the arguments", Formatea_Idioma("%s %s", {"a"}), "a %s"},
        {"out of order", Formatea_Idioma("%d %s", {"a", 5}), "%d a"},
        {"integer for a text", Formatea_Idioma("%s", {5}), "%s"},
        {"%n", Formatea_Idioma("%n%s", {"a"}), "%na"},
        {"other kinds", Formatea_Idioma("%x %f %p %c %u %s", {"a"}), "%x %f %p %c %u a"},
        {"widths and flags", Formatea_Idioma("%5s|%-d|%.3s|%05d|%ld|%*d", {"a", 1}), "%5s|%-d|%.3s|%05d|%ld|%*d"},
        {"positional", Formatea_Idioma("%1$s", {"a"}), "%1$s"},
        {"percent at the end", Formatea_Idioma("50%", {"a"}), "50%"},
        {"flags at the end", Formatea_Idioma("x%-5", {}), "x%-5"},
        {"null text", Formatea_Idioma("<%s>", {static_cast<const char*>(nullptr)}), "<>"},
        {"null format", Formatea_Idioma(nullptr, {"a"}), ""},
        {"an argument's own %", Formatea_Idioma("%s %d", {"%d%s", 1}), "%d%s 1"},
        {"line break", Formatea_Idioma("%s\r%s", {"a", "b"}), "a\rb"},
    };
    // The calls already ran while the table was built; EXPECT keeps going after a mismatch, so one
    // run reports each failing row by name.
    for (const Case& c : cases) EXPECT_STREQ(c.got.c_str(), c.expected) << c.name;
}

}  // namespace
